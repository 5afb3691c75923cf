// Where a window opens: centred on its screen, frame included, decided before the window is
// first seen, so that it never jumps once it is on screen.
//
// Under X11 the window manager adds the frame, and only once the window is mapped; before
// that, the program asks it what the frame will be (where it can tell), or has the frame
// centred wherever the client alone would be centred (ICCCM's centre gravity, where it
// cannot). Without a window manager there is no frame. Other platforms have no frame for the
// program to allow for, or (Wayland) place the windows themselves.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

class QWindow;

namespace zellupo {

// Where the client area of `client` size goes so that its frame - the client grown by `frame`
// - is centred in `area`.
[[nodiscard]] QPoint centredClientPosition(const QRect& area, const QSize& client,
                                           const QMargins& frame);

// Whether a window manager adds frames to the windows, so that a shown window's frame is
// known only once the window manager has framed it.
[[nodiscard]] bool windowManagerFrames();

// The frame `window` (created, not yet shown) will get: none without a window manager; the
// window manager's own estimate where it gives one (waiting a short while for its answer);
// nothing where it cannot tell.
[[nodiscard]] std::optional<QMargins> expectedFrame(QWindow& window);

// Runs `show`, which maps `window`, so that the window manager places the frame centred on
// where the client was asked to be: the window manager is held until it can see that wish.
void showWithFrameCentredOnClient(QWindow& window, const std::function<void()>& show);

}  // namespace zellupo
