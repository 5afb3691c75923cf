"""Every window opens centred on the screen, every time, also while the machine is busy and
the window manager is slow to frame it; and each window opened from another stays in front
of it (the window manager knows it as that window's transient)."""
import os
import subprocess
import unittest

from desktop import Desktop, ProgramFolder, Zellupo, stop, wait_for
from test_zellupo import EXECUTABLE, wait_for_quietly

OPENINGS = int(os.environ.get("ZELLUPO_CENTRING_OPENINGS", "30"))
STARTS = int(os.environ.get("ZELLUPO_CENTRING_STARTS", "10"))


class CentringTest(ProgramFolder, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        # Two busy loops keep both cores of a small machine occupied.
        cls.load = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]

    @classmethod
    def tearDownClass(cls):
        for loop in cls.load:
            stop(loop)
        cls.desktop.close()

    def offset(self, window):
        return max(abs(n) for n in self.desktop.frame_offset(window))

    def assertCentred(self, window, what):
        if not wait_for_quietly(lambda: self.offset(window) <= 2, 5.0):
            x, y = self.desktop.frame_offset(window)
            self.fail(f"{what}: frame {x:+.1f}, {y:+.1f} px off the screen's centre")

    def transient_for(self, window):
        text = self.desktop.run_quiet(["xprop", "-id", window, "WM_TRANSIENT_FOR"])
        return int(text.split("#")[1], 16) if "#" in text else None

    def open_centred(self, opener, keys, title, count):
        """Opens the window `count` times from `opener`, checks each opening and leaves it
        open the last time."""
        for opening in range(1, count + 1):
            self.desktop.keys(opener, keys)
            window = self.desktop.wait_window(title)
            self.assertCentred(window, f"{title}, opening {opening}")
            self.assertEqual(self.transient_for(window), int(opener),
                             f"{title} is not a transient of the window it opened from")
            if opening < count:
                self.desktop.keys(window, "alt+F4")
                self.desktop.wait_gone(title)
        return window

    def test_every_opening_of_every_window_is_centred(self):
        desktop = self.desktop
        for start in range(1, STARTS + 1):
            self.app = Zellupo(desktop, EXECUTABLE, self.folder)
            self.assertCentred(self.app.main, f"main window, start {start}")
            if start < STARTS:
                desktop.keys(self.app.main, "alt+e")
                self.app.wait_exit()
                self.app.close()
        main = self.app.main

        about = self.open_centred(main, "alt+a", "About Zellupo", OPENINGS)
        read_me = self.open_centred(about, "alt+r", "Additional Stuff I Want You To Read",
                                    OPENINGS)
        desktop.keys(read_me, "alt+F4")
        desktop.wait_gone("Additional Stuff I Want You To Read")
        desktop.keys(about, "alt+F4")
        desktop.wait_gone("About Zellupo")

        favourites = self.open_centred(main, "alt+f", "Enter Favourite Numbers", OPENINGS)
        desktop.keys(favourites, "alt+F4")
        desktop.wait_gone("Enter Favourite Numbers")

        # View opens the log once the first draw has ended.
        desktop.keys(main, "alt+g")

        def viewed():
            desktop.keys(main, "alt+v")
            return wait_for_quietly(lambda: desktop.windows("Draws Data"), 0.3)
        wait_for(viewed, 20.0, "the end of the draw")
        desktop.keys(desktop.wait_window("Draws Data"), "alt+e")
        desktop.wait_gone("Draws Data")
        draws = self.open_centred(main, "alt+v", "Draws Data", OPENINGS)
        desktop.keys(draws, "alt+e")
        desktop.wait_gone("Draws Data")


if __name__ == "__main__":
    unittest.main(verbosity=2)
