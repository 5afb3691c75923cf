"""A screen reader drives Zellupo through the accessibility bus (AT-SPI): the main window is a
frame; its Toggle on a "You Pick" item is a choice like a click, and the choice is the one saved
at exit; a draw's numbers stand in a notification it can read again; the number box is one
spin box whose value it sets through the box's rules and never writes as text; the gauge
offers nothing to do; the About box reads as a form, each row once, caption then value."""
import os
import re
import shutil
import tempfile
import unittest

from desktop import main_unless_missing, Desktop, Zellupo, wait_for

EXECUTABLE = os.environ["ZELLUPO"]


def reader_missing():
    try:
        import pyatspi  # noqa: F401
    except Exception:
        return "pyatspi (python3-pyatspi) is not installed"
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        return "the accessibility bus (at-spi2-core) is not installed"
    return None


class ScreenReaderTest(unittest.TestCase):
    # One desktop for all the tests (the bindings keep their first accessibility bus for the
    # whole process), and a run of the program of its own for each.
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        # The accessibility bus is started on demand through the private session bus.
        cls.desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        cls.desktop.env["NO_AT_BRIDGE"] = "0"
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = cls.desktop.env["DISPLAY"]

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zellupo-e2e-")
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder)

    def tearDown(self):
        self.app.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def find_all(self, matches):
        """The nodes of this test's own run of the program that match."""
        import pyatspi
        found = []
        for app in pyatspi.Registry.getDesktop(0):
            if app is None or app.get_process_id() != self.app.process.pid:
                continue
            found += pyatspi.findAllDescendants(app, lambda node: node is not None
                                                and matches(node))
        return found

    def find(self, name, role, timeout=20.0):
        def search():
            found = self.find_all(lambda node: node.name == name and node.getRoleName() == role)
            return found[0] if found else None
        return wait_for(search, timeout, f"the {role} '{name}' on the accessibility bus")

    def caption(self):
        found = self.find_all(lambda node: node.getRoleName() == "label"
                              and node.name.endswith(" inclusive"))
        return found[0].name if found else None

    def test_the_main_window_is_a_frame(self):
        self.find("Zellupo", "frame")

    def test_a_draw_leaves_its_numbers_in_a_notification(self):
        import pyatspi
        self.find("Progress", "progress bar")
        self.desktop.keys(self.app.main, "alt+g")

        def notice():
            found = self.find_all(lambda node: node.getRoleName() == "notification"
                                  and node.name.startswith("Draw Number 1 : "))
            return found[0] if found else None
        result = wait_for(notice, 20.0, "the draw's notification")
        self.assertRegex(result.name, r"^Draw Number 1 : \d\d(, \d\d){5}$")
        self.assertTrue(result.getState().contains(pyatspi.STATE_SHOWING))
        numbers = result.name.split(" : ")[1].split(", ")
        # The displays read the same numbers once the draw has ended.
        shown = [node.name for node in self.find_all(
            lambda node: node.name in numbers and node.getRoleName() != "notification")]
        self.assertEqual(sorted(set(shown)), sorted(set(numbers)))

    def test_the_number_box_is_one_spin_box_without_writable_text(self):
        boxes = wait_for(lambda: self.find_all(
            lambda node: node.name == "Highest number") or None, 20.0, "the number box")
        for box in boxes:
            self.assertEqual(box.getRoleName(), "spin button")
            self.assertNotIn("EditableText", __import__("pyatspi").listInterfaces(box))
        value = boxes[-1].queryValue()
        self.assertEqual(value.currentValue, 49)
        value.currentValue = 17
        wait_for(lambda: self.caption() == "6 Numbers Drawn From 1 - 17 inclusive", 5.0,
                 "the caption to follow the value")

    def test_the_gauge_offers_nothing_to_do(self):
        import pyatspi
        gauge = self.find("Progress", "progress bar")
        interfaces = pyatspi.listInterfaces(gauge)
        self.assertNotIn("Value", interfaces)
        if "Action" in interfaces:
            actions = gauge.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            self.assertNotIn("Increase", names)
            self.assertNotIn("Decrease", names)

    def test_the_about_box_reads_each_row_once_on_opening_and_in_review(self):
        import pyatspi
        self.desktop.keys(self.app.main, "alt+a")
        self.desktop.wait_window("About Zellupo")
        dialog = self.find("About Zellupo", "dialog")
        texts = ("label", "link")
        shown = wait_for(lambda: self.showing_texts(dialog, texts), 10.0, "the About box's rows")

        # In review, line by line as they stand (the texts whose extents share a line, left to
        # right), each row reads its caption once, then its value.
        lines = []
        for node, box in sorted(shown, key=lambda item: (item[1].y, item[1].x)):
            if lines and box.y < lines[-1][1].y + lines[-1][1].height:
                lines[-1][0].append(node.name)
            else:
                lines.append(([node.name], box))
        review = [" ".join(" ".join(names).split()) for names, _ in lines]
        self.assertEqual(review[:6], ["Program Name : Zellupo", "Version : 2.21",
                                      "Author : Orrelby", "Released : 14 March 1999",
                                      "Email : orrelby@example.org", "www.example.org/zellupo"])
        captions = ["O.S", "Version", "Build", "User", "Organisation", "C.P.U", "Total Memory"]
        self.assertEqual(len(review), 6 + len(captions), review)
        for caption, line in zip(captions, review[6:]):
            self.assertRegex(line, rf"^{re.escape(caption)} :( \S.*)?$")
        self.assertRegex(review[-1], r"^Total Memory : \d+ KB$")

        # On opening, a reader speaks the box's labels that label nothing, of three words or
        # more, top to bottom: every row with a value, as review reads it.
        def unrelated(node):
            return (node.getRoleName() == "label" and not node.getRelationSet()
                    and len(node.name.split()) >= 3)
        spoken = [" ".join(node.name.split()) for node, box in
                  sorted(shown, key=lambda item: (item[1].y, item[1].x)) if unrelated(node)]
        self.assertEqual(spoken, [line for line in review
                                  if len(line.split()) >= 3 and line != review[5]])

    def showing_texts(self, root, roles):
        """The showing nodes under `root` with one of `roles`, each with its extents."""
        import pyatspi
        found = pyatspi.findAllDescendants(
            root, lambda node: node is not None and node.getRoleName() in roles
            and node.getState().contains(pyatspi.STATE_SHOWING))
        return [(node, node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
                for node in found]

    def test_toggle_on_an_item_is_the_selection_saved_at_exit(self):
        item = self.find("You Pick 3", "radio button")
        actions = item.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        self.assertIn("Toggle", names)
        actions.doAction(names.index("Toggle"))
        wait_for(lambda: item.getState().contains(__import__("pyatspi").STATE_CHECKED), 5.0,
                 "the item to be checked")
        self.desktop.keys(self.app.main, "alt+e")
        self.assertEqual(self.app.wait_exit(), 0)
        with open(os.path.join(self.folder, "Zellupo.ini"), "rb") as file:
            saved = file.read()
        self.assertIn(b"Pick=3\r\n", saved)
        self.assertIn(b"Selection=2\r\n", saved)


if __name__ == "__main__":
    main_unless_missing(reader_missing())
