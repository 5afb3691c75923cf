#!/usr/bin/env python3
"""Zellupo's start-up, peak memory and idle CPU, measured against the smallest Qt Widgets
program (one empty window of the main window's size that quits after its first paint), and
against the same window with one line of text, which pays what every program that draws
text pays for its fonts.

First runs bench/growth_bench (the log view and printing as the log grows) on that display.
Both start alternately under one Xvfb (started with -noreset, so that it does not reset
after every client) with a private session bus, each from the small launcher measured_run,
which counts the program's own time, memory and reads. Prints the median ratios of
whole-process wall time and peak memory; then Zellupo's start-up with a 10 MB settings file
against a small one (time as a "growth:" line, and peak memory and the bytes read as
multiples of the file's size); then the instructions that each start-up runs to the end of
its first paint, counted by valgrind's callgrind, which no load on the machine changes; then
Zellupo's CPU use over 10 s idle before its first draw and 10 s after it.

Usage: startup_bench.py [BUILD_DIR]   (RUNS=n sets the number of start-ups of each)
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from desktop import start_xvfb  # noqa: E402  (the tests' way of starting a private display)

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
RUNS = int(os.environ.get("RUNS", "21"))
IDLE_SECONDS = 10.0


def start_session_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, text=True, env=env)
    return bus, bus.stdout.readline().strip()


def one_run(command, env, cwd):
    """Wall time (s), peak resident memory (KiB) and bytes read of one whole process, as
    bench/measured_run counts them: this interpreter's own memory is not counted."""
    launcher = os.path.join(BUILD, "bench", "measured_run")
    run = subprocess.run([launcher] + command, env=env, cwd=cwd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{command[0]} ended with status {run.returncode}: {run.stderr}")
    elapsed_ns, peak, read = (int(field) for field in run.stdout.split())
    return elapsed_ns / 1e9, peak, read


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_for_window(env, name):
    for _ in range(200):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.05)
    sys.exit("the main window did not appear")


def idle_cpu(env, workdir):
    """Zellupo's CPU seconds over IDLE_SECONDS before the first draw and after it."""
    program = os.path.join(workdir, "zellupo")
    shutil.copy(os.path.join(BUILD, "zellupo"), program)
    process = subprocess.Popen([program], env=env, cwd=workdir, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(env, "^Zellupo$")
        time.sleep(1.0)
        before = cpu_seconds(process.pid)
        time.sleep(IDLE_SECONDS)
        idle_before = cpu_seconds(process.pid) - before
        # Generate is the default button: Enter starts a cycle, which takes about 2.75 s.
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Return"], env=env,
                       check=True)
        time.sleep(5.0)
        before = cpu_seconds(process.pid)
        time.sleep(IDLE_SECONDS)
        idle_after = cpu_seconds(process.pid) - before
    finally:
        process.terminate()
        process.wait()
    return idle_before, idle_after


def instructions(command, env, workdir):
    """The instructions that one start-up runs until the first turn of its event loop after
    the first paint (bench/first_paint.h stops the count there), or None without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    out = os.path.join(workdir, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out] + command,
                   env=env, cwd=workdir, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    with open(out) as counts:
        total = next(int(m.group(1)) for line in counts
                     if (m := re.match(r"totals: (\d+)", line)))
    os.remove(out)
    return total


def run_growth_bench(env):
    """The log view and printing as the log grows, on this display's X11 platform."""
    sys.stdout.flush()
    subprocess.run([os.path.join(BUILD, "bench", "growth_bench")], env=env, check=True)


SETTINGS_SIZE = 10 * 1024 * 1024


def write_settings(folder, size):
    """Zellupo.ini in folder: the three keys of a save, after other sections filling about
    `size` bytes, every line ending in CR LF as a save writes it (so the save at exit finds
    nothing to change)."""
    lines = []
    written = 0
    section = 0
    while written < size:
        line = f"[Other {section}]\r\n" if len(lines) % 100 == 0 else \
            f"Key{len(lines)}=some text that a program kept here {section}\r\n"
        section += line.startswith("[")
        lines.append(line)
        written += len(line)
    lines.append("[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n")
    with open(os.path.join(folder, "Zellupo.ini"), "w", newline="") as settings:
        settings.write("".join(lines))


# How long before a run the settings file must have been written for the run to keep what
# its start-up read for the save at exit (storage/profile.h, kProfileSettleTime, with room).
SETTINGS_SETTLE_SECONDS = 3.5


def prepare_settings(workdir):
    """A copy of Zellupo's start-up beside a settings file of SETTINGS_SIZE bytes, and one
    beside a small one; the commands that start them. Written before anything is timed: the
    files are then as old as any user's settings file from an earlier day."""
    commands = {}
    for name, size in (("small", 0), ("large", SETTINGS_SIZE)):
        folder = os.path.join(workdir, name)
        os.mkdir(folder)
        shutil.copy(os.path.join(BUILD, "bench", "startup_zellupo"), folder)
        write_settings(folder, size)
        commands[name] = [os.path.join(folder, "startup_zellupo")]
    return commands, time.monotonic()


def median_runs(commands, env, workdir):
    """Median wall time, peak memory and bytes read of each command, started RUNS times in
    turn after one run each that warms the caches."""
    for command in commands.values():
        one_run(command, env, workdir)
    runs = {name: [] for name in commands}
    for _ in range(RUNS):
        for name, command in commands.items():
            runs[name].append(one_run(command, env, workdir))
    return tuple({name: statistics.median(figures[i] for figures in values)
                  for name, values in runs.items()} for i in range(3))


def main():
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    bus, address = start_session_bus(env)
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    workdir = tempfile.mkdtemp(prefix="zellupo-bench-")
    try:
        run_growth_bench(env)
        settings, written = prepare_settings(workdir)
        programs = {name: [os.path.join(BUILD, "bench", "startup_" + name)]
                    for name in ("empty", "text", "zellupo")}
        t, m, _ = median_runs(programs, env, workdir)
        print(f"start-up   empty {t['empty'] * 1000:6.1f} ms   text {t['text'] * 1000:6.1f} ms"
              f"   zellupo {t['zellupo'] * 1000:6.1f} ms")
        print(f"           ratio to empty {t['zellupo'] / t['empty']:.2f} (budget 1.25)"
              f"   to text {t['zellupo'] / t['text']:.2f}")
        print(f"peak RSS   empty {m['empty'] / 1024:6.1f} MiB  text {m['text'] / 1024:6.1f} MiB"
              f"  zellupo {m['zellupo'] / 1024:6.1f} MiB")
        print(f"           ratio to empty {m['zellupo'] / m['empty']:.2f}"
              f"   to text {m['zellupo'] / m['text']:.2f} (budget 1.08)")
        time.sleep(max(0.0, written + SETTINGS_SETTLE_SECONDS - time.monotonic()))
        t, m, r = median_runs(settings, env, workdir)
        print(f"settings   small {t['small'] * 1000:6.1f} ms   10 MB {t['large'] * 1000:6.1f} ms"
              f"   peak RSS {(m['large'] - m['small']) / 1024:.1f} MiB above a small start-up"
              f" = {(m['large'] - m['small']) * 1024 / SETTINGS_SIZE:.2f} x the file's size"
              f" (budget 3)")
        if r['large'] >= 0 and r['small'] >= 0:
            print(f"           bytes read above a small start-up"
                  f" = {(r['large'] - r['small']) / SETTINGS_SIZE:.2f} x the file's size"
                  f" (the file read once a run: 1)")
        print("growth: start-up with a 10 MB settings file / with a small one = "
              f"{t['large'] / t['small']:.2f}")
        counts = {name: instructions(programs[name], env, workdir) for name in ("text", "zellupo")}
        if None in counts.values():
            print("start-up instructions: not counted (valgrind is not installed)")
        else:
            print(f"start-up instructions: zellupo {counts['zellupo'] / 1e6:.1f} M"
                  f" / text {counts['text'] / 1e6:.1f} M"
                  f" = {counts['zellupo'] / counts['text']:.2f} (budget 1.15)")
        before, after = idle_cpu(env, workdir)
        print(f"idle CPU   before the first draw {before:.3f} s in {IDLE_SECONDS:.0f} s"
              f" = {100 * before / IDLE_SECONDS:.2f} % of a core   (budget 0.30 %)")
        print(f"           after it              {after:.3f} s in {IDLE_SECONDS:.0f} s"
              f" = {100 * after / IDLE_SECONDS:.2f} % of a core   (budget about 0)")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
        bus.terminate()
        xvfb.terminate()
        bus.wait()
        xvfb.wait()


if __name__ == "__main__":
    main()
