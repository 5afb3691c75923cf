#include "widgets/outline_style.h"

#include <qdrawutil.h>

#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The first colour from `from` towards the window text, in tenths of the way, that stands out
// from the window by `contrast`: `from` itself where it does, the text colour where none does.
QColor towardsText(const QColor& from, const QPalette& palette, double contrast) {
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    if (contrastRatio(from, window) >= contrast) return from;
    for (int step = 1; step <= 10; ++step) {
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(
            static_cast<float>(from.redF() + (text.redF() - from.redF()) * t),
            static_cast<float>(from.greenF() + (text.greenF() - from.greenF()) * t),
            static_cast<float>(from.blueF() + (text.blueF() - from.blueF()) * t));
        if (contrastRatio(mixed, window) >= contrast) return mixed;
    }
    return text;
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

    // A box's or a panel's bevel, its edge on the text's side stepped to stand out.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element == CE_ShapedFrame && frame != nullptr &&
            (frame->state & (State_Sunken | State_Raised)) &&
            (frame->frameShape == QFrame::Box || frame->frameShape == QFrame::Panel)) {
            QStyleOptionFrame bevel(*frame);
            bevel.palette = bevelPalette(frame->palette, BevelEdges::TextSide);
            QProxyStyle::drawControl(element, &bevel, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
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
    return towardsText(palette.color(QPalette::Window), palette, kDrawnContrast);
}

QPalette bevelPalette(const QPalette& palette, BevelEdges edges) {
    // The edges for the last few palettes, worked out once each rather than for every bevel
    // painted: the colours the palette gives, and the edges drawn.
    struct Known {
        std::array<QRgb, 4> given;
        BevelEdges edges;
        QColor light;
        QColor dark;
    };
    static std::vector<Known> known;
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const std::array<QRgb, 4> given = {window.rgba(), text.rgba(), light.rgba(), dark.rgba()};
    auto found = std::find_if(known.begin(), known.end(), [&](const Known& entry) {
        return entry.given == given && entry.edges == edges;
    });
    if (found == known.end()) {
        const bool both = edges == BevelEdges::Both;
        const bool darkText = luminance(text) < luminance(window);
        if (known.size() >= 8) known.clear();
        known.push_back({given, edges,
                         both || !darkText ? towardsText(light, palette, kOutlineContrast) : light,
                         both || darkText ? towardsText(dark, palette, kOutlineContrast) : dark});
        found = known.end() - 1;
    }
    QPalette bevel = palette;
    bevel.setColor(QPalette::Light, found->light);
    bevel.setColor(QPalette::Dark, found->dark);
    return bevel;
}

QStyle* makeOutlineStyle() {
    return new OutlineStyle;
}

}  // namespace zellupo
