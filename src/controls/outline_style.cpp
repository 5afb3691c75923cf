#include "controls/outline_style.h"

#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

namespace zellupo {
namespace {

// Outlines must stand out by 3:1; they are drawn at 4.5:1, so that the edge of a round one,
// which smoothing lightens, keeps 3:1.
constexpr double kOutlineContrast = 3.0;
constexpr double kDrawnContrast = 4.5;

double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// Fusion's outline: the window colour, darkened.
QColor fusionOutline(const QPalette& palette) {
    return palette.color(QPalette::Window).darker(140);
}

class OutlineStyle : public QProxyStyle {
public:
    OutlineStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (!needsOutline(option->palette)) return;
        QRect edge = option->rect;
        switch (element) {
            case PE_IndicatorRadioButton:
            case PE_IndicatorCheckBox:
            case PE_PanelButtonCommand:
            case PE_PanelButtonTool:
            case PE_FrameLineEdit:
            case PE_FrameGroupBox:
            case PE_Frame:
                break;
            default:
                return;
        }
        if (element == PE_PanelButtonTool && !(option->state & (State_Raised | State_Sunken))) {
            return;  // a flat tool button has no outline
        }
        // Fusion draws a group's frame below its caption.
        if (element == PE_FrameGroupBox) edge.setTop(edge.top() + groupFrameTop(option, widget));
        drawOutline(painter, edge, option->palette, element == PE_IndicatorRadioButton);
    }

private:
    int groupFrameTop(const QStyleOption* option, const QWidget* widget) const {
        return qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                    option->fontMetrics.height()) +
               3;
    }
};

}  // namespace

void drawOutline(QPainter* painter, const QRect& rect, const QPalette& palette, bool round) {
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, round);
    painter->setPen(QPen(outlineColour(palette), 1));
    painter->setBrush(Qt::NoBrush);
    if (round) {
        painter->drawEllipse(edge);
    } else {
        painter->drawRect(edge);
    }
    painter->restore();
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool needsOutline(const QPalette& palette) {
    return contrastRatio(fusionOutline(palette), palette.color(QPalette::Window)) <
           kOutlineContrast;
}

QColor outlineColour(const QPalette& palette) {
    if (!needsOutline(palette)) return fusionOutline(palette);
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(window.redF() + (text.redF() - window.redF()) * t),
            static_cast<float>(window.greenF() + (text.greenF() - window.greenF()) * t),
            static_cast<float>(window.blueF() + (text.blueF() - window.blueF()) * t));
        if (contrastRatio(mixed, window) >= kDrawnContrast) return mixed;
    }
    return text;
}

QStyle* makeOutlineStyle() {
    return new OutlineStyle;
}

}  // namespace zellupo
