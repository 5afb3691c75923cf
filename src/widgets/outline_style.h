// The program's style: Fusion, whose control outlines (radio and check indicators, button
// and box frames) stand out from the window by at least 3:1 under any palette. Fusion draws
// them a shade darker than the window: about 2:1 on its own light grey, next to nothing on
// black. Where that is below 3:1 they are drawn again, in a colour between the window's and
// its text's that keeps the ratio. The bevels of boxes and panels are drawn in edges found the
// same way. A captioned group's frame is Fusion's own image, read from the program's resources
// rather than by Fusion's file name (which would load every image-format plug-in installed).
#pragma once

#include <QColor>
#include <QPalette>

class QPainter;
class QRect;
class QStyle;

namespace zellupo {

// WCAG 2's contrast ratio of two colours, 1 to 21.
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);

// The colour control outlines take under `palette`: Fusion's own where it stands out from the
// window by 3:1, else the first colour from the window towards the window text that stands
// out by 4.5:1 (a margin for smoothed edges).
[[nodiscard]] QColor outlineColour(const QPalette& palette);
// Whether Fusion's own outline is too faint under `palette`.
[[nodiscard]] bool needsOutline(const QPalette& palette);

// Which edges of a bevel must stand out: the one on the window text's side (the shadow under
// a light window, the highlight under a dark one), or both.
enum class BevelEdges { TextSide, Both };

// `palette` with the shadow and highlight (Dark and Light) a bevel is drawn in: each `edges`
// asks for stands out from the window by 3:1, the palette's own where it does, else the first
// colour from it towards the window text that does, as the control outlines are found. A box
// and a panel step the text's side only and keep the other edge as it is, the classic bevel:
// a box, which draws both edges on every side, stands out on every side, a panel on two.
[[nodiscard]] QPalette bevelPalette(const QPalette& palette, BevelEdges edges);

// Draws the outline of `rect` (round: the ellipse in it) in outlineColour(palette).
void drawOutline(QPainter* painter, const QRect& rect, const QPalette& palette, bool round);

// A new Fusion style with those outlines and that frame; the caller owns it.
[[nodiscard]] QStyle* makeOutlineStyle();

}  // namespace zellupo
