"""Every window is centred on the screen from the first moment it is seen and never moves
while it is open - at every start and every opening, also while the machine is busy - and is
mapped at its own size from the start; each window opened from another stays in front of it
(the window manager knows it as that window's transient).

The display is watched from this process: the test sees every geometry a window's frame has
while the window is on screen, not only where it ends."""
import os
import subprocess
import time
import unittest

from desktop import Desktop, ProgramFolder, Zellupo, stop
from xsession import XSession

EXECUTABLE = os.environ["ZELLUPO"]
OPENINGS = int(os.environ.get("ZELLUPO_CENTRING_OPENINGS", "30"))
STARTS = int(os.environ.get("ZELLUPO_CENTRING_STARTS", "10"))
SIZES = {
    "Zellupo": (334, 308),
    "About Zellupo": (229, 259),
    "Additional Stuff I Want You To Read": (304, 364),
    "Enter Favourite Numbers": (165, 166),
    "Draws Data": (237, 335),
}


class CentringTest(ProgramFolder, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        cls.x = XSession(cls.desktop.env["DISPLAY"])
        # Two busy loops keep both cores of a small machine occupied.
        cls.load = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(2)]

    @classmethod
    def tearDownClass(cls):
        for loop in cls.load:
            stop(loop)
        cls.x.close()
        cls.desktop.close()

    def start(self):
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, wait=False)
        return self.x.wait_window("Zellupo")

    def assertStayedCentred(self, seen, what):
        """The window's frame was centred in every geometry it had on screen, from the
        first, and kept one size; its client has the window's own size."""
        for geometry in seen.geometries:
            x, y = self.x.centre_offset(geometry)
            self.assertLessEqual(max(abs(x), abs(y)), 1,
                                 f"{what}: frame {x:+.1f}, {y:+.1f} px off the screen's "
                                 f"centre (geometries on screen: {seen.geometries})")
        self.assertEqual(len(set(g[2:] for g in seen.geometries)), 1,
                         f"{what}: the frame changed its size on screen: {seen.geometries}")

    def close(self, seen, keys):
        self.x.keys(seen.client, keys)
        self.x.wait_gone(seen)

    def open_centred(self, opener, keys, title, count):
        """Opens the window `count` times from `opener`, checks each showing and leaves
        the last one open."""
        for opening in range(1, count + 1):
            self.x.keys(opener.client, keys)
            seen = self.x.wait_window(title)
            # The window has the keyboard: it is on screen for the user.
            self.x.activate(seen.client)
            self.assertEqual(self.x.client_size(seen.client), SIZES[title], title)
            self.assertEqual(self.x.transient_for(seen.client), opener.client,
                             f"{title} is not a transient of the window it opened from")
            if opening < count:
                self.close(seen, "alt+F4")
                self.assertStayedCentred(seen, f"{title}, opening {opening}")
        return seen

    def test_every_showing_of_every_window_is_centred_from_its_first_frame(self):
        x = self.x
        for start in range(1, STARTS + 1):
            main = self.start()
            x.activate(main.client)
            self.assertEqual(x.client_size(main.client), SIZES["Zellupo"])
            if start < STARTS:
                x.keys(main.client, "alt+e")
                self.app.wait_exit()
                self.app.close()
                x.wait_gone(main)
                self.assertStayedCentred(main, f"main window, start {start}")

        about = self.open_centred(main, "alt+a", "About Zellupo", OPENINGS)
        read_me = self.open_centred(about, "alt+r", "Additional Stuff I Want You To Read",
                                    OPENINGS)
        self.close(read_me, "alt+F4")
        self.assertStayedCentred(read_me, "read-me window, last opening")
        self.close(about, "alt+F4")
        self.assertStayedCentred(about, "About box, last opening")

        favourites = self.open_centred(main, "alt+f", "Enter Favourite Numbers", OPENINGS)
        self.close(favourites, "alt+F4")
        self.assertStayedCentred(favourites, "favourites, last opening")

        # View opens the log once the first draw has ended.
        x.keys(main.client, "alt+g")
        deadline = time.monotonic() + 20.0
        while not x.windows("Draws Data"):
            self.assertLess(time.monotonic(), deadline, "the draw did not end")
            x.keys(main.client, "alt+v")
            x.pump(0.3)
        self.close(x.wait_window("Draws Data"), "alt+e")
        draws = self.open_centred(main, "alt+v", "Draws Data", OPENINGS)
        self.close(draws, "alt+e")
        self.assertStayedCentred(draws, "Draws Data, last opening")
        x.keys(main.client, "alt+e")
        self.app.wait_exit()
        x.wait_gone(main)
        self.assertStayedCentred(main, "main window, last start")


if __name__ == "__main__":
    unittest.main(verbosity=2)
