#include "widgets/gauge.h"

#include <qdrawutil.h>

#include <QPainter>
#include <algorithm>

#include "widgets/outline_style.h"

namespace zellupo {

Gauge::Gauge(QWidget* parent, int minValue, int maxValue)
    : QWidget(parent), m_minValue(minValue), m_maxValue(maxValue), m_value(minValue) {
    setAccessibleName(tr("Progress"));
    setAccessibleDescription(QStringLiteral("0%"));
}

void Gauge::setValue(int value) {
    value = std::clamp(value, m_minValue, m_maxValue);
    if (value == m_value) return;
    m_value = value;
    setAccessibleDescription(QString::number(percentDone()) + QLatin1Char('%'));
    update();
}

int Gauge::percentDone() const {
    const long long range = static_cast<long long>(m_maxValue) - m_minValue;
    return range <= 0 ? 100 : static_cast<int>((m_value - m_minValue) * 100LL / range);
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A sunken bevel whose every side stands out from the window, as a box's outline does.
    const QRect frame = rect();
    qDrawShadePanel(&painter, frame, bevelPalette(palette(), BevelEdges::Both), true, 1);
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(inner, palette().base());

    const int barWidth = inner.width() * percentDone() / 100;
    const QRect bar(inner.left(), inner.top(), barWidth, inner.height());
    painter.fillRect(bar, palette().highlight());

    // The percentage reads in the text colour over the empty part and in the highlighted
    // text colour over the bar; a part with no width shows nothing of it.
    const QString text = QString::number(percentDone()) + QLatin1Char('%');
    if (barWidth < inner.width()) {
        painter.setClipRect(inner.adjusted(barWidth, 0, 0, 0));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(inner, Qt::AlignCenter, text);
    }
    if (barWidth > 0) {
        painter.setClipRect(bar);
        painter.setPen(palette().color(QPalette::HighlightedText));
        painter.drawText(inner, Qt::AlignCenter, text);
    }
}

}  // namespace zellupo
