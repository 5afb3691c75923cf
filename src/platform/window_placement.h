// Where a window opens, and how the desktop is asked to activate one.
//
// Where a window opens: centred on its screen, frame included, decided before the window is
// first seen, so that it never moves once it is on screen.
//
// Under X11 the window manager adds the frame when it maps the window. Where the window
// manager can be asked for the frame it will draw (_NET_REQUEST_FRAME_EXTENTS: openbox,
// mutter), the program asks, the showing waits for the answer without holding up the
// program (it arrives as an event), and the window is mapped with the frame's top-left
// corner as its position (ICCCM's NorthWest gravity, which Qt writes for a position set as
// a frame position). Where it cannot be asked (KWin), the client is centred and its size
// hints ask for ICCCM's Center gravity: the window manager puts the frame's centre where the
// client's centre is. (Openbox reads Center gravity otherwise: its frame's centre would lie
// a title bar's height low.) Without a window manager there is no frame. Other platforms
// have no frame for the program to allow for, or (Wayland) place the windows themselves.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QByteArray;
class QWidget;
class QWindow;

namespace zellupo {

// Where the client area of `client` size goes so that its frame - the client grown by `frame`
// - is centred in `area`.
[[nodiscard]] QPoint centredClientPosition(const QRect& area, const QSize& client,
                                           const QMargins& frame);

// Calls `place` with the frame the created, hidden `window` will get, or with nothing where
// the window manager cannot be asked: at once, or (where the window manager is asked) once it has
// answered. `place` is not called when the window is destroyed before that.
void whenFrameKnown(QWindow& window, std::function<void(std::optional<QMargins>)> place);

// Asks the desktop to activate `window` for the user, who has just clicked a window that
// `window` blocks: a window manager that refuses a program's own request for activation (KWin
// does) grants one made for the user.
void activateForUser(QWindow& window);

// Whether the native event `message` of type `type` gives a window the keyboard focus.
[[nodiscard]] bool receivedFocus(const QByteArray& type, const void* message);

// Puts the hidden top-level `widget`, whose native window is made, where its frame - `frame`,
// or one the window manager could not tell - is centred in `area`, and shows it with `show`.
void placeCentred(QWidget& widget, const QRect& area, const std::optional<QMargins>& frame,
                  const std::function<void()>& show);

}  // namespace zellupo
