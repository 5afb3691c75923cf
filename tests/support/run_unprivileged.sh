#!/usr/bin/env bash
# Runs a test binary so that file permissions apply to it: as the user nobody when started
# as root (root may write anywhere), as it is otherwise. Fails unless a test ran and passed.
# Usage: run_unprivileged.sh BINARY [ARGUMENTS...]
set -euo pipefail

binary=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

as_user=()
if [[ $(id -u) -eq 0 ]]; then
    # The build folder may be closed to other users: run a copy from a folder they can read.
    chmod 755 "$work"
    cp "$binary" "$work/"
    binary="$work/$(basename "$binary")"
    chown nobody:nogroup "$work/home"
    # A sanitizer build reads its suppressions at start-up: give it a copy it can read.
    if [[ ${LSAN_OPTIONS:-} =~ suppressions=([^:]+) ]]; then
        cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
        chmod 644 "$work/lsan.supp"
        export LSAN_OPTIONS=${LSAN_OPTIONS//${BASH_REMATCH[1]}/$work/lsan.supp}
    fi
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

status=0
output=$(env -u XDG_RUNTIME_DIR HOME="$work/home" QT_QPA_PLATFORM=offscreen \
    ZELLUPO_UNPRIVILEGED_RUN=1 "${as_user[@]}" "$binary" "$@" 2>&1) || status=$?
printf '%s\n' "$output"
[[ $status -eq 0 ]] || exit "$status"
if ! grep -q '^\[       OK \]' <<<"$output" || grep -q '^\[  SKIPPED \]' <<<"$output"; then
    echo "run_unprivileged.sh: the test did not run" >&2
    exit 1
fi
