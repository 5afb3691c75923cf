#!/usr/bin/env bash
# Prints the draw log through a real CUPS spooler and reads the paper back.
#
# Starts a CUPS scheduler of its own (private configuration, spool, socket), then:
#   1. with no queue at all, and with a queue that is not the default, Print shows "There
#      is no default printer currently selected." and nothing is printed;
#   2. with a cups-pdf queue as the default, a log with an over-long line and two pages'
#      worth of draws prints as one job whose PDF reads, page by page, as laid out;
#   3. with the queue set to reject jobs, Print names the refusal in its error box and
#      nothing is printed;
#   4. with the scheduler stopped (SIGSTOP), Print gives up after its bound with its own message
#      (the bound is made short here, so as not to wait out the five seconds; "timeout" only
#      guards against a hang: the time is not measured);
#   5. once the printer of the first print is gone, Print shows "Printer selected is not
#      valid." and prints nothing;
#   6. once the scheduler of a first print is killed, Print shows "The printing system stopped
#      answering." (not that there is no default printer).
# The scheduler is stopped and every file it needed is removed, whatever happens.
#
# Usage: print_cups_test.sh PRINT_TOOL       (exit 77: skipped, the machine cannot run it)
set -euo pipefail

tool=$1
skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

[[ $(id -u) -eq 0 ]] || skip "needs root: the cups-pdf backend and its queue configuration"
for command in cupsd lpadmin lpstat pdftotext pdfinfo; do
    command -v "$command" > /dev/null || skip "$command is not installed"
done
backend=/usr/lib/cups/backend/cups-pdf
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -x $backend && -f $ppd ]] || skip "printer-driver-cups-pdf is not installed"

# Queue settings left behind by runs that were killed.
for stale in /etc/cups/cups-pdf-zellupo_test_*.conf; do
    [[ -e $stale ]] || continue
    owner=${stale#/etc/cups/cups-pdf-zellupo_test_}
    kill -0 "${owner%%_*}" 2> /dev/null || rm -f "$stale"
done

work=$(mktemp -d /tmp/zellupo-print.XXXXXX)
queue="zellupo_test_$$_${RANDOM}"
# cups-pdf reads the settings of queue NAME from this fixed place.
queue_conf="/etc/cups/cups-pdf-${queue}.conf"
cupsd_pid=

cleanup() {
    local status=$?
    if [[ -n $cupsd_pid ]] && kill -0 "$cupsd_pid" 2> /dev/null; then
        kill -CONT "$cupsd_pid" 2> /dev/null || true
        kill -TERM "$cupsd_pid" 2> /dev/null || true
        for _ in $(seq 100); do
            kill -0 "$cupsd_pid" 2> /dev/null || break
            sleep 0.1
        done
        kill -KILL "$cupsd_pid" 2> /dev/null || true
        wait "$cupsd_pid" 2> /dev/null || true
    fi
    rm -f "$queue_conf"
    if [[ $status -ne 0 && -f $work/log/error_log ]]; then
        echo "--- scheduler log (last lines) ---"
        tail -n 40 "$work/log/error_log"
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $1 tenths of a second until the command that follows succeeds.
wait_until() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

# Filters run as the scheduler's user (lp): the spool must be reachable for it.
chmod 755 "$work"
mkdir -p "$work"/{conf,spool/tmp,cache,state,log,out,home,expect}
mkdir -m 700 "$work/runtime"
cat > "$work/conf/cupsd.conf" << EOF
Listen $work/cups.sock
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
EOF
cat > "$work/conf/cups-files.conf" << EOF
ServerRoot $work/conf
RequestRoot $work/spool
TempDir $work/spool/tmp
StateDir $work/state
CacheDir $work/cache
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
Printcap $work/printcap
SystemGroup root
EOF

# Everything below talks to this scheduler only, and no user setting picks a printer.
export CUPS_SERVER="$work/cups.sock"
export HOME="$work/home"
export XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=offscreen
unset PRINTER LPDEST

# The scheduler ends with this script even when the script is killed outright.
setpriv --pdeathsig TERM cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
cupsd_pid=$!
scheduler_up() { kill -0 "$cupsd_pid" 2> /dev/null && lpstat -r > /dev/null 2>&1; }
wait_until 150 scheduler_up || fail "the scheduler did not start"

no_jobs() { [[ -z $(lpstat -o 2> /dev/null) ]]; }
pdfs() { find "$work/out" -name '*.pdf' | sort; }

# Runs the tool and keeps its output and exit status; a tool that hangs fails the test.
run_tool() {
    tool_status=0
    tool_output=$(timeout 60 "$tool" "$@") || tool_status=$?
    printf 'draws_print_tool %s -> %s: %s\n' "$*" "$tool_status" "$tool_output"
    [[ $tool_status -ne 124 ]] || fail "draws_print_tool $* hung"
}

echo "== no printer"
run_tool --expect "$work/expect"
[[ $tool_status -eq 3 ]] || fail "printing without a printer did not end in an error box"
[[ $tool_output == "There is no default printer currently selected." ]] ||
    fail "wrong message without a printer"
[[ -z $(lpstat -W all -o 2> /dev/null) ]] || fail "a job was sent without a printer"

echo "== a PDF printer, first not the default, then the default"
cat > "$queue_conf" << EOF
Out $work/out
AnonDirName $work/out
EOF
# The PDF keeps its text only when rendered through cairo.
if ! added=$(lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" \
    -o pdftops-renderer-default=pdftocairo 2>&1); then
    echo "$added"
    fail "cannot add the PDF queue"
fi
[[ $(lpstat -d 2>&1) != *"$queue"* ]] || fail "the new queue became the default by itself"
run_tool --expect "$work/expect"
[[ $tool_output == "There is no default printer currently selected." ]] ||
    fail "wrong message with a printer that is not the default"
lpadmin -d "$queue"
[[ $(lpstat -d) == *"$queue"* ]] || fail "the queue is not the default"

run_tool --expect "$work/expect"
[[ $tool_status -eq 0 ]] || fail "printing failed"
wait_until 1200 no_jobs || fail "the job did not finish"
mapfile -t printed < <(pdfs)
[[ ${#printed[@]} -eq 1 ]] || fail "expected one PDF, found ${#printed[@]}"
pdf=${printed[0]}

# Page texts compared with blanks folded and blank lines dropped.
normalise() { tr -d '\f' | sed -E 's/[[:space:]]+/ /g; s/^ //; s/ $//' | sed '/^$/d'; }
expected_pages=$(find "$work/expect" -name 'page-*.txt' | wc -l)
pages=$(pdfinfo "$pdf" | sed -n 's/^Pages:[[:space:]]*//p')
echo "pages: $pages (laid out: $expected_pages)"
[[ $expected_pages -eq 2 ]] || fail "the tool did not lay out two pages"
[[ $pages -eq 2 ]] || fail "the PDF has $pages pages, not 2"
for page in $(seq "$pages"); do
    if ! diff -u <(normalise < "$work/expect/page-$page.txt") \
        <(pdftotext -f "$page" -l "$page" "$pdf" - | normalise); then
        fail "page $page does not read as laid out"
    fi
done

# Independent of the layout: every log line is on paper, in order, and the long one is
# split over consecutive printed lines.
text=$(pdftotext "$pdf" - | normalise)
long=$(cat "$work/expect/long.txt")
grep -qxF "$long" <<< "$text" && fail "the long line was printed on one line"
mapfile -t lines <<< "$text"
joined=
for ((i = 0; i < ${#lines[@]}; i++)); do
    if [[ $long == "${lines[i]}"* && ${#lines[i]} -lt ${#long} ]]; then
        joined=${lines[i]}
        while [[ ${#joined} -lt ${#long} && $((++i)) -lt ${#lines[@]} ]]; do
            joined+=${lines[i]}
        done
        break
    fi
done
[[ $joined == "$long" ]] || fail "the long line does not continue on the next printed lines"
[[ ${lines[0]} == "Zellupo Ver 2.21 By Orrelby" ]] || fail "the first printed line is wrong"
[[ ${lines[2]} == "Total Draw Results : "*" draws" ]] || fail "the totals line is wrong"
[[ ${lines[-1]} == "6/49 : ["*"]" ]] || fail "the last printed line is not a draw"

echo "== the queue rejects jobs"
cupsreject "$queue"
run_tool --print
[[ $tool_status -eq 3 ]] || fail "a refused job did not end in an error box"
[[ $tool_output == "The printer $queue is not accepting print jobs." ]] ||
    fail "wrong message for a refused job"
no_jobs || fail "a refused job is waiting in the queue"
[[ $(pdfs | wc -l) -eq 1 ]] || fail "a refused job was printed"
cupsaccept "$queue"

echo "== the scheduler does not answer"
kill -STOP "$cupsd_pid"
ZELLUPO_PRINT_PATIENCE_MS=500 run_tool --print
kill -CONT "$cupsd_pid"
[[ $tool_status -eq 3 ]] || fail "printing with a silent scheduler did not end in an error box"
[[ $tool_output == "The printing system did not answer within 5 seconds." ]] ||
    fail "wrong message for a silent scheduler"
wait_until 150 scheduler_up || fail "the scheduler did not come back"

echo "== no font to print with"
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n' \
    "$work/cache/fonts" > "$work/no-fonts.conf"
FONTCONFIG_FILE="$work/no-fonts.conf" run_tool --print
[[ $tool_status -eq 3 ]] || fail "printing without any font did not end in an error box"
[[ $tool_output == "There is no font to print the log with." ]] ||
    fail "wrong message for printing without a font"
no_jobs || fail "a print without a font is waiting in the queue"
[[ $(pdfs | wc -l) -eq 1 ]] || fail "a print without a font was sent"

echo "== the printer is gone"
run_tool --lose-printer "$queue"
[[ $tool_status -eq 3 ]] || fail "printing to a removed printer did not end in an error box"
[[ $tool_output == "Printer selected is not valid." ]] ||
    fail "wrong message for a removed printer"

echo "== the scheduler is killed after a first print"
lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" > /dev/null 2>&1 ||
    fail "cannot add the PDF queue again"
lpadmin -d "$queue"
# The first print finds the printer; the queue refuses the job, so that no job is left
# running when the scheduler dies.
cupsreject "$queue"
run_tool --lose-scheduler "$cupsd_pid"
wait "$cupsd_pid" 2> /dev/null || true
cupsd_pid=
[[ $tool_status -eq 3 ]] || fail "printing without the scheduler did not end in an error box"
refused="The printer $queue is not accepting print jobs."
[[ $tool_output == "$refused"$'\n'"The printing system stopped answering." ]] ||
    fail "wrong message for a killed scheduler"

echo "PASSED"
