#include "widgets/label.h"

#include <QEvent>
#include <algorithm>

namespace zellupo {
namespace {

constexpr qreal kSmallestPointSize = 6;

}  // namespace

void fitFontSize(QWidget* widget, QFont font, const std::function<bool()>& fits) {
    for (qreal size = font.pointSizeF(); size > kSmallestPointSize; size -= 0.5) {
        font.setPointSizeF(size);
        widget->setFont(font);
        if (fits()) return;
    }
    font.setPointSizeF(kSmallestPointSize);
    widget->setFont(font);
}

Label::Label(QWidget* parent, const QString& caption, const QRect& geometry, Sizing sizing)
    : QLabel(caption, parent), m_design(geometry), m_sizing(sizing) {
    if (sizing == Sizing::Centred) setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (sizing == Sizing::Wrapped || sizing == Sizing::WrappedInBox) setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setGeometry(m_design);
    // Laying out its text is the dearest part of a label, and many a label gets another text
    // or stays hidden before it is first seen: each takes its place when it is shown.
    if (parent != nullptr) parent->installEventFilter(this);
}

// QLabel::setText() asks the label's parent to lay its children out again, once both are on
// screen; the label takes its new place then, before it is painted. Out of sight, it waits
// until it is shown.
bool Label::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::LayoutRequest && isVisible()) {
        fitNewText();
    }
    return QLabel::eventFilter(watched, event);
}

void Label::showEvent(QShowEvent* event) {
    fitNewText();
    QLabel::showEvent(event);
}

void Label::fitNewText() {
    if (!m_fitted || text() != m_fittedText) fit();
}

void Label::fit() {
    m_fitted = true;
    m_fittedText = text();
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
            if (hint.width() > box.width()) {
                const int grow = hint.width() - box.width();
                box.adjust(-(grow + 1) / 2, 0, grow / 2, 0);
            }
            setGeometry(box);
            break;
        }
        case Sizing::Wrapped: {
            int widest = 0;
            for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                widest = std::max(widest, fontMetrics().horizontalAdvance(word));
            }
            QRect box = m_design;
            box.setWidth(std::max(box.width(), widest + 1));
            box.setHeight(std::max(box.height(), heightForWidth(box.width())));
            setGeometry(box);
            break;
        }
        case Sizing::WrappedInBox:
            setGeometry(m_design);
            fitFontSize(this, parentWidget() ? parentWidget()->font() : font(),
                        [this] { return heightForWidth(m_design.width()) <= m_design.height(); });
            break;
    }
}

}  // namespace zellupo
