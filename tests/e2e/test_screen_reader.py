"""A screen reader drives Zellupo through the accessibility bus (AT-SPI): its Toggle on a
"You Pick" item is a choice like a click, and the choice is the one saved at exit."""
import os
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
    def setUp(self):
        self.desktop = Desktop()
        self.folder = tempfile.mkdtemp(prefix="zellupo-e2e-")
        # The accessibility bus is started on demand through the private session bus.
        self.desktop.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.desktop.env["NO_AT_BRIDGE"] = "0"
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.desktop.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ["DISPLAY"] = self.desktop.env["DISPLAY"]
        self.app = Zellupo(self.desktop, EXECUTABLE, self.folder)

    def tearDown(self):
        self.app.close()
        self.desktop.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def find(self, name, role):
        import pyatspi

        def search():
            for app in pyatspi.Registry.getDesktop(0):
                if app is None or app.name.lower() != "zellupo":
                    continue
                found = pyatspi.findDescendant(
                    app, lambda node: node is not None and node.name == name
                    and node.getRoleName() == role)
                if found is not None:
                    return found
            return None
        return wait_for(search, 20.0, f"the {role} '{name}' on the accessibility bus")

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
