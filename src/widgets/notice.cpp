#include "widgets/notice.h"

#include <QAccessible>

namespace zellupo {

Notice::Notice(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

// A reader speaks a notification as it comes into sight: the first announcement shows the
// notice, each later one tells the reader that it is in sight again.
void Notice::announce(const QString& text) {
    setAccessibleName(text);
    if (isHidden()) {
        show();
        return;
    }
    if (QAccessible::isActive()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

}  // namespace zellupo
