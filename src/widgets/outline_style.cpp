#include "widgets/outline_style.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <cmath>

#include "widgets/images.h"

namespace zellupo {
namespace {

// Outlines must stand out by 3:1; they are drawn at 4.5:1, so that the edge of a round one,
// which smoothing lightens, keeps 3:1.
constexpr double kOutlineContrast = 3.0;
constexpr double kDrawnContrast = 4.5;

// Fusion's group frame image (the build copies it from the toolkit's resources into the
// program's), its border, and the gap Fusion leaves between the caption and the frame.
constexpr QLatin1StringView kFrameImage(":/zellupo/fusion_groupbox.pixels");
constexpr int kFrameBorder = 6;
constexpr int kCaptionGap = 3;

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

void drawOutlineIn(QPainter* painter, const QRect& rect, const QColor& colour, bool round) {
    const QRectF edge = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, round);
    painter->setPen(QPen(colour, 1));
    painter->setBrush(Qt::NoBrush);
    if (round) {
        painter->drawEllipse(edge);
    } else {
        painter->drawRect(edge);
    }
    painter->restore();
}

class OutlineStyle : public QProxyStyle {
public:
    OutlineStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))),
          m_frame(resourcePixmap(kFrameImage)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QRect edge = option->rect;
        if (element == PE_FrameGroupBox) {
            // Fusion draws a group's frame below its caption. It reads its image by file
            // name, which makes the toolkit load every image-format plug-in installed to
            // tell what kind of file it is: the same image comes from the program's own.
            edge.setTop(edge.top() +
                        qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                             option->fontMetrics.height()) +
                        kCaptionGap);
            if (m_frame.isNull()) {
                QProxyStyle::drawPrimitive(element, option, painter, widget);
            } else {
                const QMargins border(kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder);
                qDrawBorderPixmap(painter, edge, border, m_frame);
            }
        } else {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        switch (element) {
            case PE_IndicatorRadioButton:
            case PE_IndicatorCheckBox:
            case PE_PanelButtonCommand:
            case PE_FrameLineEdit:
            case PE_FrameGroupBox:
            case PE_Frame:
                break;
            case PE_PanelButtonTool:
                // A flat tool button has no outline.
                if (option->state & (State_Raised | State_Sunken)) break;
                return;
            default:
                return;
        }
        const Outline& outline = outlineFor(option->palette);
        if (outline.drawn) {
            drawOutlineIn(painter, edge, outline.colour, element == PE_IndicatorRadioButton);
        }
    }

private:
    // Whether the outline is drawn over Fusion's, and in which colour, for one pair of
    // window and text colours: worked out when the palette changes, not for every control.
    struct Outline {
        QRgb window = 0;
        QRgb text = 0;
        bool known = false;
        bool drawn = false;
        QColor colour;
    };

    const Outline& outlineFor(const QPalette& palette) const {
        const QRgb window = palette.color(QPalette::Window).rgba();
        const QRgb text = palette.color(QPalette::WindowText).rgba();
        if (!m_outline.known || m_outline.window != window || m_outline.text != text) {
            m_outline = {window, text, true, needsOutline(palette), outlineColour(palette)};
        }
        return m_outline;
    }

    const QPixmap m_frame;
    mutable Outline m_outline;
};

}  // namespace

void drawOutline(QPainter* painter, const QRect& rect, const QPalette& palette, bool round) {
    drawOutlineIn(painter, rect, outlineColour(palette), round);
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
