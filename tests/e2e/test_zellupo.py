"""Zellupo as a user meets it: the built program under a private X display, driven with
the keyboard through xdotool, and judged by what it leaves behind - the saved log, the
settings file, the error it reports and a screenshot."""
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from desktop import Desktop, ProgramFolder, TimedOut, Zellupo, wait_for

EXECUTABLE = os.environ["ZELLUPO"]
ARTIFACTS = os.environ.get("ZELLUPO_E2E_ARTIFACTS", tempfile.gettempdir())

HEADER = [b"Zellupo  Ver  2.21  By  Orrelby", b"=" * 37]


class ZellupoTest(ProgramFolder, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def start(self, settings=None):
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, settings)
        return self.app.main

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as file:
            return file.read()

    def open_window(self, parent, keys, title):
        self.desktop.keys(parent, keys)
        return self.desktop.wait_window(title)

    def view_when_cycle_ends(self, main):
        """View is enabled again only when the cycle has ended: press it until the Draws
        Data window opens."""
        def opened():
            self.desktop.keys(main, "alt+v")
            return wait_for_quietly(lambda: self.desktop.windows("Draws Data"), 0.3)
        wait_for(opened, 15.0, "the end of the cycle")
        return self.desktop.wait_window("Draws Data")

    def test_draws_saved_cleared_and_remembered_in_one_session(self):
        desktop = self.desktop
        main = self.start()

        # Four numbers up to 42: into the group at its selected "6", then left and down
        # to "4"; on to the spin box and seven steps down.
        desktop.keys(main, "Tab", "Left", "Down", "Down", "Tab", *["Down"] * 7)

        # Favourite 7 in the first box.
        favourites = self.open_window(main, "alt+f", "Enter Favourite Numbers")
        desktop.keys(favourites, "Tab", "Tab", "Tab", *["Up"] * 7, "alt+o")
        desktop.wait_gone("Enter Favourite Numbers")

        # A whole cycle, then a look at the window with its draw.
        desktop.keys(main, "alt+g")
        draws = self.view_when_cycle_ends(main)
        desktop.keys(draws, "alt+e")
        desktop.wait_gone("Draws Data")
        shot = os.path.join(ARTIFACTS, "zellupo-after-a-draw.png")
        desktop.screenshot(main, shot)
        colours = subprocess.run(["identify", "-format", "%k", shot], capture_output=True,
                                 text=True, check=True).stdout
        self.assertGreater(int(colours), 8, "the screenshot shows a drawn window")

        # A cycle stopped at once. A mnemonic presses its button only after a short
        # animation, so Generate is clicked with the mouse: Stop is then enabled before
        # the next key arrives.
        desktop.click(main, 62, 104)
        desktop.keys(main, "alt+s")
        draws = self.view_when_cycle_ends(main)

        # Save through the dialog; the file is new, so it asks before creating it.
        saved = os.path.join(self.folder, "mydraws")
        dialog = self.open_window(draws, "alt+s", "Save Zellupo Data File")
        desktop.keys(dialog, "ctrl+a")
        desktop.type_text(dialog, saved)
        desktop.keys(dialog, "Return")
        wait_for(lambda: len(desktop.windows("Save Zellupo Data File")) == 2, 10.0,
                 "the question before creating the file")
        desktop.keys(desktop.windows("Save Zellupo Data File")[-1], "Return")
        wait_for(lambda: os.path.exists(saved + ".TXT"), 10.0, "the saved log")
        desktop.wait_gone("Save Zellupo Data File")

        lines = self.read("mydraws.TXT").split(b"\r\n")
        self.assertEqual(lines[-1], b"", "every line ends with CR LF")
        self.assertEqual(len(lines), 8)
        self.assertEqual(lines[:2], HEADER)
        self.assertEqual(lines[2], b"Total Draw Results : 2 draws")
        self.assertRegex(lines[3], rb"^Generated On : \d{1,2}/\d{1,2}/\d\d At \d\d:\d\d:\d\d$")
        self.assertEqual(lines[4], HEADER[1])
        for line in lines[5:7]:
            self.assertRegex(line, rb"^4/42 : \[\d\d\] - \[\d\d\] - \[\d\d\] - \[\d\d\]$")
            self.assertIn(b"[07]", line)
            numbers = [int(n) for n in re.findall(rb"\d\d", line[7:])]
            self.assertEqual(numbers, sorted(set(numbers)))

        # Clear, and out of the window.
        desktop.keys(draws, "alt+c", "alt+e")
        desktop.wait_gone("Draws Data")

        # Favourite and About, opened and closed.
        favourites = self.open_window(main, "alt+f", "Enter Favourite Numbers")
        desktop.keys(favourites, "alt+c")
        desktop.wait_gone("Enter Favourite Numbers")
        about = self.open_window(main, "alt+a", "About Zellupo")
        desktop.keys(about, "alt+o")
        desktop.wait_gone("About Zellupo")

        # Exit writes the selection.
        desktop.keys(main, "alt+e")
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.read("Zellupo.ini"),
                         b"[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n")

    def test_closing_during_a_cycle_still_writes_the_settings(self):
        main = self.start(b"[Options]\r\nPick=2\r\nRandom=21\r\nSelection=1\r\n")
        self.desktop.keys(main, "alt+g")
        self.desktop.keys(main, "alt+F4")  # the window manager's close
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertEqual(self.read("Zellupo.ini"),
                         b"[Options]\r\nPick=2\r\nRandom=21\r\nSelection=1\r\n")
        self.assertNotIn(b"Zellupo:", self.app.process.stdout.read())

    def test_a_read_only_settings_file_is_reported_at_exit_and_kept(self):
        settings = b"[Options]\r\nPick=3\r\nRandom=21\r\nSelection=2\r\n"
        unprivileged = os.getuid() == 0
        if unprivileged:
            # Root may write any file: the program runs as nobody instead.
            os.chmod(self.folder, 0o755)
            shutil.copy(EXECUTABLE, os.path.join(self.folder, "zellupo"))
        path = os.path.join(self.folder, "Zellupo.ini")
        with open(path, "wb") as file:
            file.write(settings)
        os.chmod(path, 0o444)
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, None,
                           as_nobody=unprivileged)
        # Three numbers up to 20, then two steps up before leaving.
        self.desktop.keys(self.app.main, "Tab", "Tab", "Up", "Up", "alt+e")
        main = self.app.main
        error = wait_for(lambda: [w for w in self.desktop.windows("Zellupo") if w != main],
                         10.0, "the error box")
        self.desktop.keys(error[-1], "Return")
        status = self.app.wait_exit()
        output = self.app.process.stdout.read()
        self.assertEqual(status, 0, output.decode(errors="replace"))
        self.assertIn(f"Zellupo: Unable to write to {path}.".encode(), output)
        # The line as the error box reads, nothing before or after it.
        self.assertIn(f"Zellupo: Unable to write to {path}.".encode(), output.splitlines())
        self.assertEqual(self.read("Zellupo.ini"), settings)

    def test_the_settings_beside_a_program_in_a_folder_not_named_in_utf8(self):
        # "bad" and the byte 0xFF, which Python carries as the escape U+DCFF.
        folder = os.path.join(self.folder, "bad\udcff")
        os.mkdir(folder)
        self.app = Zellupo(self.desktop, EXECUTABLE, folder,
                           b"[Options]\r\nPick=3\r\nRandom=21\r\nSelection=2\r\n",
                           cwd=self.folder)
        # Three numbers up to 20, as the file says, then two steps up before leaving.
        self.desktop.keys(self.app.main, "Tab", "Tab", "Up", "Up", "alt+e")
        self.assertEqual(self.app.wait_exit(), 0)
        with open(os.path.join(folder, "Zellupo.ini"), "rb") as file:
            self.assertEqual(file.read(), b"[Options]\r\nPick=3\r\nRandom=23\r\nSelection=2\r\n")
        # Nothing in the current folder, nor in a folder of a look-alike name.
        self.assertEqual(sorted(os.listdir(self.folder)), ["bad\udcff"])
        self.assertEqual(sorted(os.listdir(folder)), ["Zellupo.ini", "zellupo"])

    def test_a_settings_file_far_too_large_is_named_and_left_as_it_is(self):
        # A hundred gigabytes, sparse: no room on disk, yet a size no settings file has.
        path = os.path.join(self.folder, "Zellupo.ini")
        with open(path, "wb") as file:
            file.write(b"[Options]\r\nPick=3\r\nRandom=21\r\nSelection=2\r\n")
            file.truncate(100 << 30)
        before = os.stat(path)
        # The error box comes before the main window; the program then starts as on a first
        # run and ends at once ("timeout" of each wait only guards against a hang).
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder)
        box = self.app.main
        self.desktop.keys(box, "Return")
        main = wait_for(lambda: [w for w in self.desktop.windows("Zellupo") if w != box], 10.0,
                        "the main window")[-1]
        self.desktop.keys(main, "alt+e")
        error = wait_for(lambda: [w for w in self.desktop.windows("Zellupo") if w != main],
                         10.0, "the error box at exit")
        self.desktop.keys(error[-1], "Return")
        self.assertEqual(self.app.wait_exit(), 0)
        output = self.app.process.stdout.read().decode(errors="replace")
        self.assertIn(f"Zellupo: {path} is too large to be a settings file (107374182400 bytes): "
                      "Zellupo leaves it as it is and starts with its first-run settings.", output)
        self.assertIn(f"Zellupo: {path} is too large to be a settings file (107374182400 bytes): "
                      "Zellupo leaves it as it is and starts with its first-run settings.",
                      output.splitlines())
        self.assertIn(f"Zellupo: Unable to write to {path}.", output)
        self.assertIn(f"Zellupo: Unable to write to {path}.", output.splitlines())
        after = os.stat(path)
        self.assertEqual((after.st_size, after.st_blocks, after.st_mtime_ns, after.st_ino),
                         (before.st_size, before.st_blocks, before.st_mtime_ns, before.st_ino))

    def assertCentred(self, window, what):
        """The window manager frames a window after it is mapped, and the program centres
        the frame then: wait a moment for that before judging."""
        def centred():
            return max(abs(n) for n in self.desktop.frame_offset(window)) <= 2
        if not wait_for_quietly(centred, 5.0):
            x, y = self.desktop.frame_offset(window)
            self.fail(f"{what}: frame {x:+.1f}, {y:+.1f} px off the screen's centre")

    def test_keyboard_only_with_every_window_centred(self):
        desktop = self.desktop
        main = self.start()
        self.assertCentred(main, "main window")

        # The favourites window opens on Ok: Enter closes it.
        favourites = self.open_window(main, "alt+f", "Enter Favourite Numbers")
        self.assertCentred(favourites, "favourites window")
        desktop.keys(favourites, "Return")
        desktop.wait_gone("Enter Favourite Numbers")

        # In the read-me note Enter does nothing; the Return button closes the window.
        about = self.open_window(main, "alt+a", "About Zellupo")
        self.assertCentred(about, "About box")
        read_me = self.open_window(about, "alt+r", "Additional Stuff I Want You To Read")
        self.assertCentred(read_me, "read-me window")
        desktop.keys(read_me, "Tab", "Return", "KP_Enter")
        # Give the keys time to arrive: the window must still be there afterwards.
        self.assertIsNone(wait_for_quietly(
            lambda: not desktop.windows("Additional Stuff I Want You To Read"), 1.0),
            "Enter in the note closed the read-me window")
        desktop.keys(read_me, "shift+Tab", "Return")
        desktop.wait_gone("Additional Stuff I Want You To Read")
        desktop.keys(about, "Return")
        desktop.wait_gone("About Zellupo")

        # After a draw the focus is back on Generate: Space starts the next one, which
        # empties the gauge again.
        def gauge_end():
            return desktop.pixel(main, 233, 283)  # the last pixels of the gauge's bar
        empty = gauge_end()
        desktop.keys(main, "alt+g")
        wait_for(lambda: gauge_end() not in (None, empty), 10.0, "the gauge to fill up")
        desktop.keys(main, "space")
        wait_for(lambda: gauge_end() == empty, 5.0, "Space to start the next draw")
        wait_for(lambda: gauge_end() not in (None, empty), 10.0, "the end of the next draw")

        draws = self.view_when_cycle_ends(main)
        self.assertCentred(draws, "Draws Data window")
        desktop.keys(draws, "alt+e")
        desktop.wait_gone("Draws Data")


def wait_for_quietly(condition, timeout):
    try:
        return wait_for(condition, timeout)
    except TimedOut:
        return None


if __name__ == "__main__":
    unittest.main(verbosity=2)
