#include "controls/outline_style.h"

#include <qdrawutil.h>

#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

#include "controls/images.h"
#include "controls/linear_channel.h"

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

// linearChannel() of each 8-bit channel value, written by the build.
#include "linear_channel_table.inc"

double luminanceOf(double red, double green, double blue) {
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

double luminance(const QColor& colour) {
    return luminanceOf(linearChannel(colour.redF()), linearChannel(colour.greenF()),
                       linearChannel(colour.blueF()));
}

double ratioOf(double la, double lb) {
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least and the greatest luminance `colour` can have, from the table: the luminance of the
// 8-bit values at or below and at or above each of its 16-bit channels (both its luminance
// itself where every channel is an 8-bit value), since a channel's linear value rises with it.
struct LuminanceBounds {
    double least;
    double greatest;
};

LuminanceBounds luminanceBounds(const QColor& colour) {
    const QRgba64 c = colour.rgba64();
    const auto below = [](quint16 v) { return kLinearChannel[v / 257]; };
    const auto above = [](quint16 v) { return kLinearChannel[(v + 256) / 257]; };
    return {luminanceOf(below(c.red()), below(c.green()), below(c.blue())),
            luminanceOf(above(c.red()), above(c.green()), above(c.blue()))};
}

// Whether the channels the contrast is worked out from (redF() and its kin) are the colour's
// 16-bit values, which the table's bounds are taken from: so for every colour but one of
// extended range.
bool onSixteenBitGrid(const QColor& colour) {
    const QRgba64 c = colour.rgba64();
    const auto same = [](float channel, quint16 value) {
        return channel == static_cast<float>(value) / 65535.0F;
    };
    return same(colour.redF(), c.red()) && same(colour.greenF(), c.green()) &&
           same(colour.blueF(), c.blue());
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
    return ratioOf(luminance(a), luminance(b));
}

bool reachesContrast(const QColor& a, const QColor& b, double limit) {
    // The ratio's bounds from the table decide, unless the limit lies between them.
    if (onSixteenBitGrid(a) && onSixteenBitGrid(b)) {
        const LuminanceBounds la = luminanceBounds(a);
        const LuminanceBounds lb = luminanceBounds(b);
        const double least = la.least > lb.greatest   ? ratioOf(la.least, lb.greatest)
                             : lb.least > la.greatest ? ratioOf(lb.least, la.greatest)
                                                      : 1.0;
        const double greatest =
            std::max(ratioOf(la.greatest, lb.least), ratioOf(lb.greatest, la.least));
        if (least >= limit) return true;
        if (greatest < limit) return false;
    }
    return contrastRatio(a, b) >= limit;
}

bool needsOutline(const QPalette& palette) {
    return !reachesContrast(fusionOutline(palette), palette.color(QPalette::Window),
                            kOutlineContrast);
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
        if (reachesContrast(mixed, window, kDrawnContrast)) return mixed;
    }
    return text;
}

QStyle* makeOutlineStyle() {
    return new OutlineStyle;
}

}  // namespace zellupo
