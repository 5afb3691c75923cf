#include "controls/group_frame_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "controls/images.h"
#include "controls/outline_style.h"

namespace zellupo {
namespace {

constexpr QLatin1StringView kFusion("fusion");
// Fusion's frame image (the build copies it from the toolkit's resources into the
// program's), its border, and the gap Fusion leaves between the caption and the top of the
// frame.
constexpr QLatin1StringView kFrameImage(":/zellupo/fusion_groupbox.pixels");
constexpr int kFrameBorder = 6;
constexpr int kCaptionGap = 3;

class GroupFrameStyle : public QProxyStyle {
public:
    GroupFrameStyle() : QProxyStyle(makeOutlineStyle()), m_frame(resourcePixmap(kFrameImage)) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameGroupBox && !m_frame.isNull()) {
            const int top = qMax(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget),
                                 option->fontMetrics.height()) +
                            kCaptionGap;
            const QMargins border(kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder);
            const QRect frame = option->rect.adjusted(0, top, 0, 0);
            qDrawBorderPixmap(painter, frame, border, m_frame);
            // The image is faint on most palettes: an outline that stands out goes over it.
            if (needsOutline(option->palette)) drawOutline(painter, frame, option->palette, false);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    const QPixmap m_frame;
};

}  // namespace

QStyle* groupFrameStyle() {
    static QPointer<QStyle> style;
    // The application's style is Fusion, or Fusion under the program's outlines.
    const QStyle* application = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(application)) {
        application = proxy->baseStyle();
    }
    if (style.isNull() && application->name().compare(kFusion, Qt::CaseInsensitive) == 0) {
        style = new GroupFrameStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace zellupo
