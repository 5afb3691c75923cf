#include "widgets/digit_display.h"

#include <QPainter>
#include <QPixmap>

#include "core/number_text.h"
#include "widgets/images.h"

namespace zellupo {
namespace {

// The strip at the resolution that suits the display's scaling.
// Each is read the first time a display needs it.
const QPixmap& digitStrip(qreal devicePixelRatio) {
    if (devicePixelRatio > 1.0) {
        static const QPixmap doubled = [] {
            QPixmap pixmap = resourcePixmap(QStringLiteral(":/zellupo/digits@2x.pixels"));
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }();
        return doubled;
    }
    static const QPixmap normal = resourcePixmap(QStringLiteral(":/zellupo/digits.pixels"));
    return normal;
}

}  // namespace

DigitDisplay::DigitDisplay(QWidget* parent) : QWidget(parent) {
    setFixedSize(kCellWidth * kDigitCount, kCellHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_rollTimer.setTimerType(Qt::PreciseTimer);
    m_rollTimer.setInterval(kRollIntervalMs);
    connect(&m_rollTimer, &QTimer::timeout, this, &DigitDisplay::advanceRoll);
    setValue(0);
}

void DigitDisplay::setValue(int value) {
    m_rollTimer.stop();
    m_frame = 0;
    showValue(value < 0 ? 0 : value);
    nameValue();
}

void DigitDisplay::rewind() {
    m_rollTimer.stop();
    m_frame = 0;
    showValue(0);
}

void DigitDisplay::stepUp() {
    m_previous = m_value;
    const int next = m_value + 1;
    showValue(next >= 100 ? 0 : next);
    m_frame = 1;
    m_rollTimer.start();
}

void DigitDisplay::advanceRoll() {
    if (++m_frame >= kRollFrames) m_rollTimer.stop();
    update();
}

void DigitDisplay::showValue(int value) {
    m_value = value;
    update();
}

// Every name set tells the reader of a change, so only a new text is set.
void DigitDisplay::nameValue() {
    const QString name = QString::fromStdString(twoDigitText(m_value % 100));
    if (name != accessibleName()) setAccessibleName(name);
}

std::array<int, DigitDisplay::kDigitCount> DigitDisplay::cellsOf(int value) {
    return {value / 10 % 10, value % 10};
}

void DigitDisplay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap& strip = digitStrip(devicePixelRatioF());
    const qreal scale = strip.devicePixelRatio();
    const auto source = [&](int cell, int top, int height) {
        return QRectF(cell * kCellWidth * scale, top * scale, kCellWidth * scale, height * scale);
    };

    const auto now = cellsOf(m_value);
    const auto before = cellsOf(m_previous);
    // Rolling: the old digit leaves at the top while the new one enters from below, a
    // fifth of the cell height further each frame.
    const int offset = m_frame == 0 ? kCellHeight : m_frame * kCellHeight / kRollFrames;
    for (int i = 0; i < kDigitCount; ++i) {
        const int x = i * kCellWidth;
        if (offset == kCellHeight || now[i] == before[i]) {
            painter.drawPixmap(QRectF(x, 0, kCellWidth, kCellHeight), strip,
                               source(now[i], 0, kCellHeight));
            continue;
        }
        painter.drawPixmap(QRectF(x, 0, kCellWidth, kCellHeight - offset), strip,
                           source(before[i], offset, kCellHeight - offset));
        painter.drawPixmap(QRectF(x, kCellHeight - offset, kCellWidth, offset), strip,
                           source(now[i], 0, offset));
    }
}

}  // namespace zellupo
