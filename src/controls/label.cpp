/*
 * Lays a text label out from its design rectangle by one of five rules. The constructor and
 * setText() both go through fit(), which starts from the design rectangle each time, so growth for
 * a long text does not linger after a short one. A hidden wrapped label only notes that a fit is
 * due, and showEvent() carries it out.
 */
#include "controls/label.h"

namespace zellupo {

Label::Label(QWidget* parent, const QString& caption, const QRect& geometry, Sizing sizing)
    : QLabel(caption, parent), m_design(geometry), m_sizing(sizing) {
    if (sizing == Sizing::Centred) setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (sizing == Sizing::Wrapped || sizing == Sizing::WrappedInBox) setWordWrap(true);
    setTextFormat(Qt::PlainText);
    fit();
}

void Label::setText(const QString& caption) {
    QLabel::setText(caption);
    fit();
}

void Label::showEvent(QShowEvent* event) {
    if (m_fitPending) {
        m_fitPending = false;
        fitWrapped();
    }
    QLabel::showEvent(event);
}

void Label::fit() {
    switch (m_sizing) {
        case Sizing::ToText:
            setGeometry(QRect(m_design.topLeft(), sizeHint()));
            break;
        case Sizing::Fixed:
            setGeometry(m_design);
            break;
        case Sizing::Centred: {
            const QSize hint = sizeHint();
            QRect box = m_design;
            box.setHeight(std::max(box.height(), hint.height()));
            // For a hint 7 pixels wider than the box, the left edge moves out by 4 and the right
            // by 3.
            if (hint.width() > box.width()) {
                const int grow = hint.width() - box.width();
                box.adjust(-(grow + 1) / 2, 0, grow / 2, 0);
            }
            setGeometry(box);
            break;
        }
        case Sizing::Wrapped:
        case Sizing::WrappedInBox:
            // Laying out wrapped text is the dearest part of a label: a hidden one waits
            // until it is shown.
            setGeometry(m_design);
            // isVisible() is also false while a parent is hidden, so labels built before their
            // window is shown wait too.
            if (isVisible()) {
                fitWrapped();
            } else {
                m_fitPending = true;
            }
            break;
    }
}

void Label::fitWrapped() {
    if (m_sizing == Sizing::Wrapped) {
        int widest = 0;
        for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            widest = std::max(widest, fontMetrics().horizontalAdvance(word));
        }
        QRect box = m_design;
        box.setWidth(std::max(box.width(), widest + 1));
        box.setHeight(std::max(box.height(), heightForWidth(box.width())));
        setGeometry(box);
        return;
    }
    // Restarting from the parent's font undoes an earlier shrink. From 8 points the loop tries
    // 7.5, 7, 6.5 and 6, then stops even if the text is still too tall.
    QFont smaller = parentWidget() ? parentWidget()->font() : font();
    setFont(smaller);
    while (heightForWidth(m_design.width()) > m_design.height() && smaller.pointSizeF() > 6.0) {
        smaller.setPointSizeF(smaller.pointSizeF() - 0.5);
        setFont(smaller);
    }
}

}  // namespace zellupo
