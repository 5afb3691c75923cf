"""A private desktop for whole-program tests: Xvfb (on a free display, no TCP), a small
window manager for real placement and focus, and a private session bus; and the program
itself, started from a folder of its own and driven with xdotool as a user would.

Everything waits for a condition with a bound instead of sleeping a fixed time, and every
process started here is stopped again by its id."""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest


class TimedOut(AssertionError):
    pass


def wait_for(condition, timeout=10.0, what="condition"):
    """Polls `condition` until it gives something true; returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TimedOut(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(0.05)


def stop(process, timeout=5.0):
    if process is None or process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def owns_lock(number, pid):
    """Whether the display's lock file names this server, not another one."""
    try:
        with open(f"/tmp/.X{number}-lock") as lock:
            return int(lock.read().strip()) == pid
    except (OSError, ValueError):
        return False


def start_xvfb():
    """Starts Xvfb (no TCP, no reset after the last client) on a free display and returns
    the process and the display's name once a client can reach it. Each candidate display
    is tried in turn: a server started on a display that is taken ends at once (its lock
    file names a live server), and the next one is tried. (Letting Xvfb choose with
    -displayfd proved unreliable when two start at the same moment.)"""
    for number in range(random.randrange(20, 80), 100):
        display = f":{number}"
        xvfb = subprocess.Popen(["Xvfb", display, "-noreset", "-nolisten", "tcp",
                                 "-screen", "0", "1024x768x24"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def ready():
            if xvfb.poll() is not None:
                return "taken"
            reached = subprocess.run(["xdpyinfo", "-display", display],
                                     stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL).returncode == 0
            return "ready" if reached else None
        try:
            state = wait_for(ready, 10.0, f"display {display}")
        except TimedOut:
            state = "timed out"
        if state == "ready" and xvfb.poll() is None and owns_lock(number, xvfb.pid):
            return xvfb, display
        stop(xvfb)
    raise RuntimeError("Xvfb did not start on any display")


class Desktop:
    def __init__(self, window_manager=("openbox", "--sm-disable")):
        """Starts the desktop with `window_manager` (a command), or with none."""
        self.processes = []
        self.runtime = tempfile.mkdtemp(prefix="zellupo-e2e-run-")
        os.chmod(self.runtime, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER")}
        self.env.update(XDG_RUNTIME_DIR=self.runtime, LANG="C.UTF-8", LC_ALL="C.UTF-8",
                        QT_QPA_PLATFORM="xcb")
        try:
            xvfb, self.env["DISPLAY"] = start_xvfb()
        except BaseException:
            self.close()
            raise
        self.processes.append(xvfb)
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                               env=self.env)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if window_manager is None:
            return
        self.wm_log = os.path.join(self.runtime, "window-manager.log")
        with open(self.wm_log, "wb") as log:
            wm = subprocess.Popen(list(window_manager), env=self.env,
                                  stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(wm)

        def managed():
            if wm.poll() is not None:
                with open(self.wm_log, errors="replace") as log:
                    raise RuntimeError(f"{window_manager[0]} ended ({wm.returncode}) on {self.env['DISPLAY']}: {log.read()}")
            return "window id" in self.run_quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        try:
            wait_for(managed, 30.0, "the window manager")
        except BaseException:
            self.close()
            raise

    def run_quiet(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def xdotool(self, *args):
        result = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                text=True)
        return result.stdout.split()

    def windows(self, title):
        """Visible windows whose title is exactly `title`."""
        return self.xdotool("search", "--onlyvisible", "--name", f"^{title}$")

    def wait_window(self, title, timeout=10.0):
        return wait_for(lambda: (self.windows(title) or [None])[-1], timeout,
                        f"window '{title}'")

    def wait_gone(self, title, timeout=10.0):
        wait_for(lambda: not self.windows(title), timeout, f"window '{title}' to close")

    def focus(self, window):
        self.xdotool("windowactivate", "--sync", window)
        wait_for(lambda: self.xdotool("getactivewindow") == [window], 5.0,
                 f"focus on window {window}")

    def keys(self, window, *keys):
        self.focus(window)
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def type_text(self, window, text):
        self.focus(window)
        self.xdotool("type", "--delay", "20", text)

    def click(self, window, x, y):
        """Clicks at (x, y) of the window's client area."""
        self.focus(window)
        self.xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")

    def frame_offset(self, window):
        """How far the centre of the window's frame (the client with the window manager's
        frame extents) lies from the centre of the screen, in pixels (x, y)."""
        info = self.run_quiet(["xwininfo", "-id", window])
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)",
                                 info, re.MULTILINE))
        extents = self.run_quiet(["xprop", "-id", window, "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (
            [int(n) for n in extents.split("=")[1].split(",")] if "=" in extents else [0] * 4)
        screen = re.search(r"dimensions:\s+(\d+)x(\d+)", self.run_quiet(["xdpyinfo"]))
        width = int(values["Width"]) + left + right
        height = int(values["Height"]) + top + bottom
        x = int(values["Absolute upper-left X"]) - left + width / 2
        y = int(values["Absolute upper-left Y"]) - top + height / 2
        return x - int(screen.group(1)) / 2, y - int(screen.group(2)) / 2

    def pixel(self, window, x, y):
        """The colour of one pixel of the window's client area, as "#RRGGBB"."""
        text = subprocess.run(["import", "-window", window, "-crop", f"1x1+{x}+{y}",
                               "-depth", "8", "txt:-"], env=self.env, capture_output=True,
                              text=True).stdout
        match = re.search(r"#[0-9A-Fa-f]{6}", text)
        return match.group(0).upper() if match else None

    def screenshot(self, window, path):
        subprocess.run(["import", "-window", window, path], env=self.env, check=True)

    def close(self):
        for process in reversed(self.processes):
            stop(process)
        shutil.rmtree(getattr(self, "runtime", ""), ignore_errors=True)


def main_unless_missing(missing):
    """Runs the module's tests, or reports them skipped (status 77) when `missing` names
    something the machine lacks."""
    if missing:
        print(f"skipped: {missing}")
        sys.exit(77)
    unittest.main(verbosity=2)


class ProgramFolder:
    """A test case's own folder for the program and its settings (self.folder), and the
    program started there (self.app), closed and removed after each test."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zellupo-e2e-")
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def readable_sanitizer_options(env, folder):
    """A sanitizer build reads its suppressions file at start-up; an unprivileged user may
    not reach the tree it lives in, so it gets a copy in a folder of its own."""
    options = env.get("LSAN_OPTIONS", "")
    match = re.search(r"suppressions=([^:]+)", options)
    if not match:
        return env
    copy = os.path.join(folder, os.path.basename(match.group(1)))
    shutil.copy(match.group(1), copy)
    os.chmod(copy, 0o644)
    return dict(env, LSAN_OPTIONS=options.replace(match.group(1), copy))


class Zellupo:
    """The built program, copied into a folder of its own so that its settings file is
    the test's; HOME points there too, so nothing of the user's is read or written."""

    def __init__(self, desktop, executable, folder, settings=None, as_nobody=False, cwd=None,
                 wait=True):
        self.desktop = desktop
        self.folder = folder
        self.program = os.path.join(folder, "zellupo")
        if not os.path.exists(self.program):
            shutil.copy(executable, self.program)
        if settings is not None:
            with open(self.settings_path, "wb") as file:
                file.write(settings)
        env = dict(desktop.env, HOME=folder)
        command = [self.program]
        if as_nobody:
            # Root ignores permission bits; an unprivileged user does not.
            runtime = tempfile.mkdtemp(prefix="zellupo-e2e-nobody-")
            shutil.chown(runtime, "nobody", "nogroup")
            os.chmod(runtime, 0o700)
            env["XDG_RUNTIME_DIR"] = runtime
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            env = readable_sanitizer_options(env, runtime)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                       *command]
        self.process = subprocess.Popen(command, cwd=cwd or folder, env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        self.main = desktop.wait_window("Zellupo") if wait else None

    @property
    def settings_path(self):
        return os.path.join(self.folder, "Zellupo.ini")

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimedOut("the program did not end")

    def close(self):
        stop(self.process)
        if self.process.stdout:
            self.process.stdout.close()
