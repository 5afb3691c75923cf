// Where a window opens, and how the desktop is asked to activate one.
//
// Where a window opens: centred on its screen, frame included, decided before the window is
// first seen, so that it never moves once it is on screen.
//
// Under X11 the window manager adds the frame when it maps the window. A window whose frame
// is known beforehand is mapped with the frame's top-left corner as its position (ICCCM's
// NorthWest gravity, which Qt writes for a position set as a frame position): every window
// manager puts the frame there as it maps the window, whenever that is. The frame is known
//  - without a window manager: there is none;
//  - once the window manager has framed a window of the same kind (main window or dialog):
//    it says so on the window (_NET_FRAME_EXTENTS), and the program keeps it;
//  - where the window manager offers it (_NET_REQUEST_FRAME_EXTENTS): the program asks for
//    the window's frame, and the showing waits for the answer without holding up the
//    program, since the answer arrives as an event;
//  - else, for a dialog, from the main window's frame.
// Where none of these tells (the first window under a window manager that cannot be
// asked), the client is centred (Static gravity). Other platforms have no frame for the
// program to allow for, or (Wayland) place the windows themselves.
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
// that cannot be known: at once, or (where the window manager is asked) once it has answered.
// `place` is not called when the window is destroyed before that.
void whenFrameKnown(QWindow& window, std::function<void(std::optional<QMargins>)> place);

// Asks the desktop to activate `window` for the user, who has just clicked a window that
// `window` blocks: a window manager that refuses a program's own request for activation (KWin
// does) grants one made for the user.
void activateForUser(QWindow& window);

// Whether the native event `message` of type `type` gives a window the keyboard focus.
[[nodiscard]] bool receivedFocus(const QByteArray& type, const void* message);

// Puts the hidden top-level `widget` where its frame - `frame`, or none known - is centred in
// `area`, before it is shown.
void placeCentred(QWidget& widget, const QRect& area, const std::optional<QMargins>& frame);

}  // namespace zellupo
