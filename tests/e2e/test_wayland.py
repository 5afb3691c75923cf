"""Zellupo as a native Wayland client: weston, nested in a private X display, is the
compositor. Each window opened from another names that window as its parent, so a click
on the main window leaves an open modal window in front; and the program has nothing to
say on its error stream about placing its windows, which the compositor decides."""
import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import TimedOut, main_unless_missing, start_xvfb, stop, wait_for

EXECUTABLE = os.environ["ZELLUPO"]
# The main window's frame as Qt draws it: the client area with a 30-pixel title bar and a
# 3-pixel border. The compositor's output is just that large, so the main window fills it.
OUTPUT = (334 + 6, 308 + 33)
LINK_BLUE = b"\x00\x00\xff"


def wayland_missing():
    if shutil.which("weston") is None:
        return "weston is not installed"
    if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
        return "Qt's Wayland platform plug-in (qt6-wayland) is not installed"
    return None


class WaylandTest(unittest.TestCase):
    def setUp(self):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="zellupo-wayland-")
        runtime = os.path.join(self.folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DISPLAY")}
        env.update(XDG_RUNTIME_DIR=runtime, HOME=self.folder, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        xvfb, env["DISPLAY"] = start_xvfb()
        self.processes.append(xvfb)
        config = os.path.join(self.folder, "weston.ini")
        with open(config, "w") as file:
            file.write("[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                       "background-color=0xff204060\n")
        self.weston_log = os.path.join(self.folder, "weston.log")
        with open(self.weston_log, "wb") as log:
            self.processes.append(subprocess.Popen(
                ["weston", "--backend=x11-backend.so", "--use-pixman", f"--config={config}",
                 f"--width={OUTPUT[0]}", f"--height={OUTPUT[1]}", "--socket=zellupo-test"],
                env=env, stdout=log, stderr=subprocess.STDOUT))
        wait_for(lambda: os.path.exists(os.path.join(runtime, "zellupo-test")), 20.0,
                 "the compositor")
        self.output = int(wait_for(self.output_window, 20.0, "the compositor's window"))
        self.env = env
        self.x11 = dict(env)
        app_env = dict(env, WAYLAND_DISPLAY="zellupo-test", QT_QPA_PLATFORM="wayland",
                       WAYLAND_DEBUG="1")
        del app_env["DISPLAY"]
        shutil.copy(EXECUTABLE, os.path.join(self.folder, "zellupo"))
        self.app_log = os.path.join(self.folder, "zellupo.log")
        with open(self.app_log, "wb") as log:
            self.app = subprocess.Popen([os.path.join(self.folder, "zellupo")], cwd=self.folder,
                                        env=app_env, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(self.app)
        self.wait_title("Zellupo")
        # Keys go to the window that has the keyboard: wait until the compositor gives it.
        wait_for(self.focus_moves, 15.0, "the keyboard on the main window")

    def tearDown(self):
        if os.environ.get("KEEP_LOG"):
            shutil.copy(self.app_log, "/tmp/zellupo-wayland.log")
        for process in reversed(self.processes):
            stop(process)
        shutil.rmtree(self.folder, ignore_errors=True)

    def output_window(self):
        with open(self.weston_log, errors="replace") as log:
            match = re.search(r"x11 output \d+x\d+, window id (\d+)", log.read())
        return match.group(1) if match else None

    def protocol(self):
        with open(self.app_log, errors="replace") as log:
            return log.read().splitlines()

    def wait_title(self, title):
        needle = f'.set_title("{title}")'
        wait_for(lambda: sum(needle in line for line in self.protocol()), 15.0,
                 f"window '{title}'")
        time.sleep(0.5)  # its first frame

    def keyboard_held(self):
        """Whether a window of the program has the keyboard: the compositor's last word on
        it was an enter, not a leave."""
        held = False
        for line in self.protocol():
            if "wl_keyboard@" in line and (".enter(" in line or ".leave(" in line):
                held = ".enter(" in line
        return held

    def keys(self, *keys):
        subprocess.run(["xdotool", "mousemove", "--window", str(self.output), "1", "1"],
                       env=self.x11, check=True)
        # Focusing the compositor's output window can make weston take the keyboard from
        # the program and, on a busy machine, not give it back: it is focused only when it
        # does not have the focus already, and again until the program has the keyboard.
        for attempt in range(5):
            focused = subprocess.run(["xdotool", "getwindowfocus"], env=self.x11,
                                     capture_output=True, text=True).stdout.strip()
            if focused != str(self.output):
                subprocess.run(["xdotool", "windowfocus", str(self.output)], env=self.x11,
                               check=True)
                time.sleep(0.2)
            try:
                wait_for(self.keyboard_held, 3.0, "the keyboard on a window of the program")
                break
            except TimedOut:
                if attempt == 4:
                    raise
        for key in keys:
            subprocess.run(["xdotool", "key", key], env=self.x11, check=True)
            time.sleep(0.1)

    def focus_moves(self):
        return sum(".enter(" in line and "wl_keyboard@" in line for line in self.protocol())

    def close_with(self, *keys):
        """Closes the window that has the keyboard and waits until the compositor gives the
        keyboard to the window below it."""
        moves = self.focus_moves()
        self.keys(*keys)
        wait_for(lambda: self.focus_moves() > moves, 10.0, "the keyboard to move on")
        time.sleep(0.2)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--window", str(self.output), str(x), str(y),
                        "click", "1"], env=self.x11, check=True)

    def screen(self):
        """The compositor's output as rows of RGB bytes."""
        data = subprocess.run(["import", "-window", str(self.output), "-depth", "8", "rgb:-"],
                              env=self.x11, capture_output=True, check=True).stdout
        width = OUTPUT[0]
        return [data[y * width * 3:(y + 1) * width * 3] for y in range(OUTPUT[1])]

    def parents(self):
        """Each window's title, and the title of the window it named as its parent."""
        titles, pending, parents = {}, {}, {}
        for line in self.protocol():
            if "-> xdg_toplevel@" not in line:
                continue
            toplevel = re.search(r"xdg_toplevel@(\d+)\.", line).group(1)
            if ".set_title(" in line:
                titles[toplevel] = re.search(r'set_title\("(.*)"\)', line).group(1)
                if toplevel in pending:
                    parents[titles[toplevel]] = pending.pop(toplevel)
            elif ".set_parent(" in line:
                parent = re.search(r"set_parent\(xdg_toplevel@(\d+)\)", line)
                pending[toplevel] = titles.get(parent.group(1)) if parent else None
            elif ".destroy(" in line:
                titles.pop(toplevel, None)
        return parents

    def test_windows_name_their_parent_and_a_modal_window_stays_in_front(self):
        # The About box goes where the compositor puts it: inside the main window, which
        # fills the output. Its link is the only pure blue on the screen.
        self.keys("alt+a")
        self.wait_title("About Zellupo")
        before = self.screen()
        blue = [(x // 3, y) for y, row in enumerate(before)
                for x in range(0, len(row), 3) if row[x:x + 3] == LINK_BLUE]
        self.assertTrue(blue, "the About box's link is not on screen")
        left = min(x for x, _ in blue) - 40   # the About box's frame, with room to spare
        right = left + 235 + 40
        # A click on the main window, beside the About box, as a user tries to reach it.
        x = 20 if left > 20 else OUTPUT[0] - 20
        self.assertFalse(left <= x <= right)
        self.click(x, OUTPUT[1] // 2)
        time.sleep(1.0)
        after = self.screen()
        top = min(y for _, y in blue) - 80
        region = lambda rows: [row[max(left, 0) * 3:right * 3] for row in rows[top:top + 100]]
        self.assertTrue(region(after) == region(before),
                        "the main window came up over the open About box")

        # The read-me window from the About box, the others from the main window.
        self.keys("alt+r")
        self.wait_title("Additional Stuff I Want You To Read")
        self.close_with("Return")
        self.close_with("alt+o")
        self.keys("alt+f")
        self.wait_title("Enter Favourite Numbers")
        self.close_with("alt+o")
        self.keys("alt+g")

        def draws_data():
            self.keys("alt+v")
            return any('.set_title("Draws Data")' in line for line in self.protocol())
        wait_for(draws_data, 20.0, "the Draws Data window after a draw")
        self.assertEqual(self.parents(), {
            "About Zellupo": "Zellupo",
            "Additional Stuff I Want You To Read": "About Zellupo",
            "Enter Favourite Numbers": "Zellupo",
            "Draws Data": "Zellupo",
        })
        said = [line for line in self.protocol() if line and not line.startswith("[")]
        self.assertEqual(said, [], "the program wrote to its error stream")


if __name__ == "__main__":
    main_unless_missing(wayland_missing())
