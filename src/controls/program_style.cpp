#include "controls/program_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace zellupo {

void useFusionStyle() {
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        return;
    }
    // The colours the chosen style shows: the desktop theme's palette as that style
    // completes it, or the style's own.
    const QPalette chosen = QApplication::palette();
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Set only where Fusion would show other colours: a palette set here no longer follows
    // the desktop theme.
    if (QApplication::palette() != chosen) QApplication::setPalette(chosen);
}

}  // namespace zellupo
