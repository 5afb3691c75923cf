"""The X display as this test process sees it through its own connection (python3-xlib):
every top-level window from the moment it is mapped - with the geometry its frame had when
it was first seen and every geometry it had while on screen - its properties, the active
window, and keys typed through the XTEST extension.

Nothing here starts a process or sleeps a fixed time: each wait reads the display's events
until its condition holds, within a bound."""
import select
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest


class TimedOut(AssertionError):
    pass


class Seen:
    """One showing of a top-level window: `frame` is the window the window manager put
    around the client (the client itself without a window manager)."""

    def __init__(self, frame, client, title, geometry):
        self.frame = frame
        self.client = client
        self.title = title
        # (x, y, width, height) of the frame, border included, from the first one seen.
        self.geometries = [geometry]
        self.mapped = True

    @property
    def first(self):
        return self.geometries[0]

    def __repr__(self):
        return f"<{self.title!r} {self.client:#x} {self.geometries}>"


class XSession:
    def __init__(self, display_name):
        self.display = display.Display(display_name)
        # A window may go before a request about it arrives; that is no error here.
        self.display.set_error_handler(lambda *args: None)
        self.screen = self.display.screen()
        self.root = self.screen.root
        self.root.change_attributes(
            event_mask=X.SubstructureNotifyMask | X.PropertyChangeMask)
        self.atoms = {}
        self.geometry = {}   # root child -> (x, y, width, height)
        self.client_of = {}  # frame -> client
        self.mapped = {}     # frame -> Seen
        self.seen = []       # every showing, in order
        self.activations = []  # every window the window manager has named active, in order
        self.display.sync()

    def close(self):
        self.display.close()

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.display.intern_atom(name)
        return self.atoms[name]

    @property
    def size(self):
        return self.screen.width_in_pixels, self.screen.height_in_pixels

    # Events.

    def pump(self, timeout):
        """Handles the events that arrive within `timeout` seconds (at least those already
        there)."""
        deadline = time.monotonic() + timeout
        while True:
            self.handle_pending()
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return
            self.await_events(remaining)

    def wait(self, condition, timeout, what):
        """Handles events until `condition` gives something true, and returns that; fails
        after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            self.handle_pending()
            result = condition()
            if result:
                return result
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                raise TimedOut(f"timed out after {timeout:.0f} s waiting for {what}")
            self.await_events(remaining)

    def handle_pending(self):
        while self.display.pending_events():
            self.handle(self.display.next_event())

    def await_events(self, timeout):
        """Waits at most `timeout` seconds (and never long) for events. A reply read for a
        request may have brought events into the library's queue, where the socket no
        longer shows them: those are looked for first."""
        if self.display.pending_events():
            return
        select.select([self.display.fileno()], [], [], min(timeout, 0.1))

    def handle(self, event):
        if event.type == X.PropertyNotify:
            if event.window == self.root and event.atom == self.atom("_NET_ACTIVE_WINDOW"):
                self.activations.append(self.active())
            return
        # Events about the root window's children: CreateNotify names the root as the
        # parent, the others as the window they were reported on.
        if getattr(event, "event", getattr(event, "parent", None)) != self.root:
            return
        if event.type in (X.CreateNotify, X.ConfigureNotify):
            border = 2 * event.border_width
            geometry = (event.x, event.y, event.width + border, event.height + border)
            self.geometry[event.window.id] = geometry
            seen = self.mapped.get(event.window.id)
            if seen is not None and geometry != seen.geometries[-1]:
                seen.extents = self.frame_extents(seen.client)
                if self.building(seen):
                    seen.geometries[0] = geometry
                else:
                    seen.geometries.append(geometry)
        elif event.type == X.ReparentNotify and event.parent != self.root:
            frame = self.top_level(event.parent)
            if frame is not None:
                self.client_of[frame] = event.window.id
        elif event.type == X.MapNotify:
            frame = event.window.id
            client = self.client_of.get(frame, frame)
            title = self.title(client)
            if title is not None and frame in self.geometry:
                seen = Seen(frame, client, title, self.geometry[frame])
                seen.extents = self.frame_extents(client)
                seen.client_size = self.client_size(client) if frame != client else None
                self.mapped[frame] = seen
                self.seen.append(seen)
        elif event.type == X.UnmapNotify:
            seen = self.mapped.pop(event.window.id, None)
            if seen is not None:
                seen.mapped = False
        elif event.type == X.DestroyNotify:
            self.geometry.pop(event.window.id, None)
            self.client_of.pop(event.window.id, None)

    def building(self, seen):
        """Whether the window manager is still building the frame it has mapped: a frame
        without its client mapped in it, or smaller than the client with its frame extents,
        shows nothing of the window yet (KWin maps a frame of one pixel and sizes it once
        the client is in it; mutter maps its frame before the client and sizes it first)."""
        if seen.client_size is None:
            return False
        left, right, top, bottom = seen.extents
        width, height = seen.client_size
        return (seen.first[2] < width + left + right or seen.first[3] < height + top + bottom
                or not self.viewable(seen.client))

    def top_level(self, window):
        """The child of the root that holds `window`."""
        try:
            while True:
                parent = window.query_tree().parent
                if parent == self.root:
                    return window.id
                window = parent
        except error.XError:
            return None

    # Windows.

    def resource(self, window_id):
        return self.display.create_resource_object("window", window_id)

    def property(self, window_id, name, kind):
        try:
            found = self.resource(window_id).get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return found.value if found is not None else None

    def title(self, window_id):
        value = self.property(window_id, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        if value is None:
            value = self.property(window_id, "WM_NAME", Xatom.STRING)
        return value.decode() if value is not None else None

    def window_types(self, window_id):
        """The names of the window's _NET_WM_WINDOW_TYPE values."""
        values = self.property(window_id, "_NET_WM_WINDOW_TYPE", Xatom.ATOM) or []
        return [self.display.get_atom_name(value) for value in values]

    def frame_extents(self, window_id):
        """The frame the window manager says it put around the window (left, right, top,
        bottom), none where it says nothing."""
        value = self.property(window_id, "_NET_FRAME_EXTENTS", Xatom.CARDINAL)
        return tuple(value) if value is not None and len(value) == 4 else (0, 0, 0, 0)

    def transient_for(self, window_id):
        value = self.property(window_id, "WM_TRANSIENT_FOR", Xatom.WINDOW)
        return value[0] if value is not None and len(value) else None

    def windows(self, title):
        """The showings of windows named `title` on screen, once their frame is built."""
        return [seen for seen in self.mapped.values()
                if seen.title == title and not self.building(seen)]

    def wait_window(self, title, timeout=20.0):
        return self.wait(lambda: (self.windows(title) or [None])[-1], timeout,
                         f"window '{title}'")

    def wait_gone(self, seen, timeout=20.0):
        self.wait(lambda: not seen.mapped, timeout, f"window '{seen.title}' to close")

    def centre_offset(self, geometry):
        """How far the centre of a frame lies from the centre of the screen (x, y)."""
        x, y, width, height = geometry
        return x + width / 2 - self.size[0] / 2, y + height / 2 - self.size[1] / 2

    def client_size(self, window_id):
        try:
            geometry = self.resource(window_id).get_geometry()
        except error.XError:
            return None
        return geometry.width, geometry.height

    def viewable(self, window_id):
        try:
            return self.resource(window_id).get_attributes().map_state == X.IsViewable
        except error.XError:
            return False

    def icon_sizes(self, window_id):
        """The sizes of the images in the window's _NET_WM_ICON."""
        data = self.property(window_id, "_NET_WM_ICON", Xatom.CARDINAL) or []
        sizes, index = [], 0
        while index + 2 <= len(data):
            width, height = data[index], data[index + 1]
            sizes.append((width, height))
            index += 2 + width * height
        return sizes

    def pixel(self, window_id, x, y):
        """The colour of one pixel of a window's client area, as (red, green, blue)."""
        image = self.resource(window_id).get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        blue, green, red = image.data[0], image.data[1], image.data[2]
        return red, green, blue

    # Input.

    def active(self):
        value = self.property(self.root.id, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value is not None and len(value) else None

    def activate(self, window_id, timeout=20.0):
        """Has the window manager give `window_id` the keyboard (or gives it the focus
        directly where no window manager runs) and waits until it has it."""
        if self.active() == window_id and self.focused() == window_id:
            return
        if self.property(self.root.id, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW) is None:
            self.display.set_input_focus(window_id, X.RevertToParent, X.CurrentTime)
            self.display.sync()
            return
        from Xlib.protocol import event
        request = event.ClientMessage(window=self.resource(window_id),
                                      client_type=self.atom("_NET_ACTIVE_WINDOW"),
                                      data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(request,
                             event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.display.flush()
        # Keys typed through XTEST go to the window with the server's input focus.
        self.wait(lambda: self.active() == window_id and self.focused() == window_id,
                  timeout, f"the keyboard on window {window_id:#x}")

    def focused(self):
        focus = self.display.get_input_focus().focus
        return getattr(focus, "id", focus)

    def keycode(self, name):
        names = {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L"}
        keysym = XK.string_to_keysym(names.get(name, name))
        code = self.display.keysym_to_keycode(keysym)
        if not code:
            raise ValueError(f"no key for '{name}'")
        return code

    def click(self, x, y):
        """Clicks the first button at (x, y) of the screen."""
        xtest.fake_input(self.display, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()

    def keys(self, window_id, *combinations):
        """Types each combination ("alt+a", "Return") into the window, once it has the
        keyboard."""
        self.activate(window_id)
        self.type(*combinations)

    def type(self, *combinations):
        """Types each combination into whichever window has the keyboard."""
        for combination in combinations:
            codes = [self.keycode(name) for name in combination.split("+")]
            for code in codes:
                xtest.fake_input(self.display, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()
