/*
 * Overrides four colour roles in a copy of the widget's palette.
 */
#include "widgets/fixed_colours.h"

#include <QPalette>
#include <QWidget>

namespace zellupo {

void fixTextColour(QWidget* widget, const QColor& text) {
    QPalette palette = widget->palette();
    // Naming no colour group covers disabled and inactive states too.
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Window, QColor(kLightFace));
    palette.setColor(QPalette::Base, QColor(kLightBase));
    widget->setPalette(palette);
    // Otherwise a plain child widget shows its parent's background.
    widget->setAutoFillBackground(true);
}

}  // namespace zellupo
