// Texts whose colour the windows fix (black, or the link's blue) stand on a background fixed
// with them, the classic light face, so that they keep their contrast under any palette the
// desktop sets: a dark one included. Every other text follows the palette.
#pragma once

#include <QColor>

class QWidget;

namespace zellupo {

inline constexpr QRgb kLightFace = 0xF0F0F0;  // behind labels and panels
inline constexpr QRgb kLightBase = 0xFFFFFF;  // behind text views

// Gives `widget` and its children `text` as their text colour, over the light face (and the
// light base in text views); the widget fills its background itself.
void fixTextColour(QWidget* widget, const QColor& text);

}  // namespace zellupo
