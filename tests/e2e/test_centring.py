"""Every window is centred on the screen from the first frame in which it is seen and never
moves while it is open - at every start and every opening, with the machine idle and while it
is busy - and is mapped at its own size from the start. This holds under window managers that
frame the windows (openbox, KWin, mutter), under one that draws no frame and with no window
manager at all; KWin runs both with its own decoration, Breeze, and with none. Each window opened from another is a dialog that stays in front of it (the
window manager knows it as that window's transient), and the windows carry their icon at
the sizes a window shows, 16 to 64 (the larger ones are in the installed icon theme).

The display is watched from this process: the test sees the geometry each window had when
it was mapped and every geometry it had while on screen, not only where it ends up."""
import os
import subprocess
import tempfile
import unittest

from desktop import Desktop, ProgramFolder, Zellupo, stop
from xsession import TimedOut, XSession

EXECUTABLE = os.environ["ZELLUPO"]
# Enough starts and openings to catch a window manager placing a window before the program's
# wish is known (that showed in more than one start in three), few enough for the test suite.
STARTS = int(os.environ.get("ZELLUPO_CENTRING_STARTS", "4"))
OPENINGS = int(os.environ.get("ZELLUPO_CENTRING_OPENINGS", "3"))
SIZES = {
    "Zellupo": (334, 308),
    "About Zellupo": (229, 259),
    "Additional Stuff I Want You To Read": (304, 364),
    "Enter Favourite Numbers": (165, 166),
    "Draws Data": (237, 335),
}
ICON_SIZES = [(size, size) for size in (16, 24, 32, 48, 64)]

# Openbox with no decoration and no border on any window.
UNDECORATED = """<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <theme><keepBorder>no</keepBorder></theme>
  <applications><application class="*"><decor>no</decor></application></applications>
</openbox_config>
"""


class Centring(ProgramFolder):
    """Starts the program and opens every window on a desktop of its own (`window_manager`,
    a command or None), first with the machine idle, then while two busy loops keep both
    cores of a small machine occupied. Every window is closed with its own button, so that
    the same keys work under every window manager and without one."""
    window_manager = ("openbox", "--sm-disable")
    # Whether the window manager draws a frame around the main window (None: not checked).
    framed = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(cls.window_manager_command())
        try:
            cls.x = XSession(cls.desktop.env["DISPLAY"])
        except BaseException:
            cls.desktop.close()
            raise

    @classmethod
    def window_manager_command(cls):
        return cls.window_manager

    @classmethod
    def tearDownClass(cls):
        cls.x.close()
        cls.desktop.close()

    def test_every_window_is_centred_from_its_first_frame_on_an_idle_machine(self):
        self.tour()

    def test_every_window_is_centred_from_its_first_frame_on_a_busy_machine(self):
        for _ in range(2):
            loop = subprocess.Popen(["sh", "-c", "while :; do :; done"])
            self.addCleanup(stop, loop)
        self.tour()

    def tour(self):
        x = self.x
        for start in range(1, STARTS + 1):
            main = self.start(f"main window, start {start}")
            x.activate(main.client)
            if start < STARTS:
                self.end(main)
                self.assertStayedCentred(main, f"main window, start {start}")
        self.assertEqual(x.icon_sizes(main.client), ICON_SIZES)

        about = self.open_centred(main, "alt+a", "About Zellupo", OPENINGS, "alt+o")
        # The read-me window's Return button has the focus.
        read_me = self.open_centred(about, "alt+r", "Additional Stuff I Want You To Read",
                                    OPENINGS, "Return")
        self.close(read_me, "Return")
        self.assertStayedCentred(read_me, "read-me window, last opening")
        self.close(about, "alt+o")
        self.assertStayedCentred(about, "About box, last opening")

        favourites = self.open_centred(main, "alt+f", "Enter Favourite Numbers", OPENINGS,
                                       "alt+c")
        self.close(favourites, "alt+c")
        self.assertStayedCentred(favourites, "favourites, last opening")

        # View opens the log once the first draw has ended.
        x.keys(main.client, "alt+g")
        x.wait(lambda: self.viewed(main), 30.0, "the end of the draw")
        self.close(x.wait_window("Draws Data"), "alt+e")
        draws = self.open_centred(main, "alt+v", "Draws Data", OPENINGS, "alt+e")
        self.close(draws, "alt+e")
        self.assertStayedCentred(draws, "Draws Data, last opening")
        self.end(main)
        self.assertStayedCentred(main, "main window, last start")

    def viewed(self, main):
        """Presses View and tells whether the log opened."""
        self.x.keys(main.client, "alt+v")
        self.x.pump(0.3)
        return self.x.windows("Draws Data")

    def start(self, what):
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, wait=False)
        main = self.x.wait_window("Zellupo")
        if self.framed is not None:
            self.assertEqual(any(main.extents), self.framed,
                             f"{what}: frame extents {main.extents}")
        self.assertCentred(main, main.first, what)
        return main

    def assertCentred(self, seen, geometry, what):
        x, y = self.x.centre_offset(geometry)
        self.assertLessEqual(max(abs(x), abs(y)), 1,
                             f"{what}: frame {x:+.1f}, {y:+.1f} px off the screen's "
                             f"centre (geometries on screen: {seen.geometries})")

    def assertStayedCentred(self, seen, what):
        """The window's frame was centred in every geometry it had on screen, from the
        first, and kept the size of the window's client area and its frame throughout."""
        self.assertEqual(len(seen.geometries), 1,
                         f"{what}: the window moved or changed its size after it was first "
                         f"seen: {seen.geometries}")
        left, right, top, bottom = seen.extents
        width, height = SIZES[seen.title]
        # Mutter's frame window has an invisible border of a pixel around what it draws.
        border = {(seen.first[2] - width - left - right) / 2,
                  (seen.first[3] - height - top - bottom) / 2}
        self.assertTrue(border in ({0}, {1}),
                        f"{what}: a frame of another size than the window's on screen: "
                        f"{seen.geometries}, frame extents {seen.extents}")

    def close(self, seen, keys):
        self.x.keys(seen.client, keys)
        self.x.wait_gone(seen)

    def end(self, main):
        """Ends the program from its main window and checks the main window's showing."""
        self.close(main, "alt+e")
        self.assertEqual(self.app.wait_exit(), 0)
        self.app.close()
        self.app = None

    def open_centred(self, opener, keys, title, count, close_keys):
        """Opens the window `count` times from `opener`, checks each showing and leaves
        the last one open."""
        for opening in range(1, count + 1):
            self.x.keys(opener.client, keys)
            seen = self.x.wait_window(title)
            self.assertCentred(seen, seen.first, f"{title}, opening {opening}")
            self.assertEqual(self.x.transient_for(seen.client), opener.client,
                             f"{title} is not a transient of the window it opened from")
            self.assertEqual(self.x.window_types(seen.client)[:1],
                             ["_NET_WM_WINDOW_TYPE_DIALOG"], title)
            # The window has the keyboard: it is on screen for the user.
            self.x.activate(seen.client)
            if opening < count:
                self.close(seen, close_keys)
                self.assertStayedCentred(seen, f"{title}, opening {opening}")
        return seen


class ModalActivation:
    """A window manager that activates the windows: clicking a window that a modal window
    blocks leaves the modal window active, as the desktop shows it."""

    def test_a_click_on_a_blocked_window_leaves_the_modal_window_active(self):
        x = self.x
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, wait=False)
        main = x.wait_window("Zellupo")
        x.keys(main.client, "alt+a")
        about = x.wait_window("About Zellupo")
        x.activate(about.client)
        del x.activations[:]
        # The main window's frame reaches left of the About box.
        left, top, _, height = main.geometries[-1]
        x.click(left + 20, top + height // 2)
        # A window manager may activate the main window first (KWin does), or keep the
        # About box active throughout (mutter may).
        try:
            x.wait(lambda: main.client in x.activations, 2.0, "the main window's activation")
        except TimedOut:
            pass
        x.wait(lambda: x.active() == about.client, 10.0,
               f"the About box to be active again (active: {x.activations})")
        x.pump(0.5)
        self.assertEqual(x.active(), about.client, f"activations: {x.activations}")
        self.close(about, "alt+o")
        self.end(main)


class KeyboardAfterSave:
    """After every question and chooser that Draws Data's Save opens, the keyboard is back
    on Draws Data: Alt+E, typed without asking for any window's activation, closes it.
    Save offers the name saved last (the first time Zellupo.txt in the program's folder),
    which Return accepts; the chooser is Qt's own."""
    ROUNDS = int(os.environ.get("ZELLUPO_SAVE_ROUNDS", "10"))
    TITLE = "Save Zellupo Data File"

    def test_the_keyboard_is_back_on_draws_data_after_every_answer_to_save(self):
        x = self.x
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder, wait=False)
        main = x.wait_window("Zellupo")
        x.keys(main.client, "alt+g")
        x.wait(lambda: self.viewed(main), 30.0, "the end of the draw")
        draws = x.wait_window("Draws Data")
        path = os.path.join(self.folder, "Zellupo.txt")
        # Each answer: whether the file is there first, the keys that answer the question
        # (none: the chooser is cancelled at once), and whether the file is saved.
        answers = {
            "create, Yes": (False, "Return", True),
            "create, No": (False, "alt+n", False),
            "replace, Yes": (True, "alt+y", True),
            "replace, No": (True, "alt+n", False),
            "chooser, Cancel": (True, None, False),
        }
        for round_ in range(1, self.ROUNDS + 1):
            for what, (exists, answer, saves) in answers.items():
                what = f"{what}, round {round_}"
                if exists:
                    with open(path, "w") as file:
                        file.write("old")
                elif os.path.exists(path):
                    os.remove(path)
                x.keys(draws.client, "alt+s")
                chooser = x.wait_window(self.TITLE)
                if answer is not None:
                    x.keys(chooser.client, "Return")
                    question = x.wait(lambda: [seen for seen in x.windows(self.TITLE)
                                               if seen is not chooser], 20.0,
                                      f"the question ({what})")[-1]
                    x.keys(question.client, answer)
                    x.wait_gone(question)
                if not saves:
                    x.keys(chooser.client, "Escape")
                x.wait_gone(chooser)
                # The log is written once the chooser has closed.
                if saves:
                    x.wait(lambda: self.saved(path), 10.0, f"the saved log ({what})")
                self.assertEqual(self.saved(path), saves, what)
                try:
                    x.wait(lambda: x.focused() == draws.client, 5.0, "the keyboard")
                except TimedOut:
                    self.fail(f"{what}: the keyboard is not on Draws Data {draws.client:#x} "
                              f"(focus {x.focused():#x}, active window {x.active()})")
                x.type("alt+e")
                x.wait_gone(draws, 5.0)
                x.keys(main.client, "alt+v")
                draws = x.wait_window("Draws Data")
        self.close(draws, "alt+e")
        self.end(main)

    @staticmethod
    def saved(path):
        """Whether the log was saved to `path`, over nothing or over the old file."""
        if not os.path.exists(path):
            return False
        with open(path) as file:
            return file.read() != "old"


class OpenboxTest(KeyboardAfterSave, ModalActivation, Centring, unittest.TestCase):
    framed = True


class KWin:
    """KDE's window manager cannot be asked for a frame before it frames a window, and
    refuses a program's own request to activate one of its windows after a click on
    another. It reads its settings, the decoration among them, from a folder of the
    test's own."""
    settings = ""

    @classmethod
    def window_manager_command(cls):
        cls.config = tempfile.TemporaryDirectory(prefix="zellupo-kwin-")
        with open(os.path.join(cls.config.name, "kwinrc"), "w") as file:
            file.write(cls.settings)
        return ("env", f"XDG_CONFIG_HOME={cls.config.name}", "kwin_x11", "--replace")

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.config.cleanup()


class KWinTest(KWin, KeyboardAfterSave, ModalActivation, Centring, unittest.TestCase):
    """KWin without a decoration: no frame at all."""
    settings = "[org.kde.kdecoration2]\nNoPlugin=true\n"
    framed = False


class KWinBreezeTest(KWin, KeyboardAfterSave, ModalActivation, Centring, unittest.TestCase):
    """KWin with Breeze, as KDE Plasma has it: a title bar and no side borders."""
    settings = "[org.kde.kdecoration2]\nlibrary=org.kde.breeze\n"
    framed = True


class MutterTest(KeyboardAfterSave, ModalActivation, Centring, unittest.TestCase):
    window_manager = ("mutter", "--x11", "--replace")
    framed = True


class UndecoratedTest(Centring, unittest.TestCase):
    """A window manager that draws no frame: the client alone is centred."""
    framed = False

    @classmethod
    def window_manager_command(cls):
        cls.config = tempfile.NamedTemporaryFile("w", suffix=".xml", prefix="zellupo-rc-")
        cls.config.write(UNDECORATED)
        cls.config.flush()
        return ("openbox", "--sm-disable", "--config-file", cls.config.name)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.config.close()


class NoWindowManagerTest(Centring, unittest.TestCase):
    window_manager = None
    framed = False


if __name__ == "__main__":
    unittest.main(verbosity=2)
