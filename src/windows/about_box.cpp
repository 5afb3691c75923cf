#include "windows/about_box.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/version.h"
#include "platform/shell.h"
#include "widgets/fixed_colours.h"
#include "widgets/guard.h"
#include "widgets/link_label.h"
#include "windows/about_settings.h"

namespace zellupo {
namespace {

// The identity rows' values stand here, their captions at least a small gap to the left.
constexpr int kIdentityValueLeft = 88;
constexpr int kRowCaptionGap = 4;
// The fact rows' captions end a few pixels left of their values.
constexpr int kFactCaptionRight = 93;
constexpr int kFactValueLeft = 96;

// A row is read once, caption and value together, as it stands ("Version : 2.21"): its value
// label carries the row's text as its name.
void nameRow(const QString& caption, QLabel* value) {
    const QString row = QString(caption + QLatin1Char(' ') + value->text()).simplified();
    if (value->accessibleName() != row) value->setAccessibleName(row);
}

// A panel framed by a lowered outer and a raised inner bevel, which draws its rows' captions
// itself, where and as a label sized to each would (clipped to it). No caption is a label of
// its own: a screen reader meets each row once, as its value label, in review as on opening
// (when it speaks a dialog's labels that label nothing).
class RowPanel : public QFrame {
public:
    RowPanel(QWidget* parent, QAnyStringView name, const QRect& geometry) : QFrame(parent) {
        setObjectName(name);
        setFrameStyle(QFrame::Box | QFrame::Sunken);
        setLineWidth(1);
        setMidLineWidth(0);
        setGeometry(geometry);
    }

    // The box `caption` is drawn in, its top left corner at `topLeft`.
    [[nodiscard]] QRect captionBox(const QString& caption, QPoint topLeft) const {
        return {topLeft, fontMetrics().size(0, caption)};
    }
    // Adds a row: `caption` drawn in `box`, and its value label, named after the row.
    void addRow(const QString& caption, const QRect& box, QLabel* value) {
        m_captions.push_back({caption, box});
        nameRow(caption, value);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        for (const auto& [caption, box] : m_captions) {
            painter.setClipRect(box);
            style()->drawItemText(&painter, box, Qt::AlignLeft | Qt::AlignVCenter, palette(),
                                  isEnabled(), caption, foregroundRole());
        }
    }

private:
    std::vector<std::pair<QString, QRect>> m_captions;
};

// A label as tall and wide as its text.
template <typename LabelType = QLabel>
LabelType* makeLabel(QWidget* parent, QAnyStringView name, const QString& caption, int left,
                     int top) {
    auto* label = new LabelType(parent);
    label->setObjectName(name);
    label->setText(caption);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// An identity row: its value at kIdentityValueLeft, its caption at `left`, or further left
// where the caption would reach the value.
void addIdentityRow(RowPanel* panel, const QString& caption, int left, int top, QLabel* value) {
    QRect box = panel->captionBox(caption, QPoint(left, top));
    box.moveLeft(std::max(2, std::min(left, kIdentityValueLeft - kRowCaptionGap - box.width())));
    panel->addRow(caption, box, value);
}

QString valueText(const char* value) {
    return QStringLiteral(":  ") + QString::fromUtf8(value);
}

// The fact rows: caption and fact, top to bottom, one row every kFactRowHeight pixels.
struct FactRow {
    const char* caption;
    std::string SystemFacts::*fact;
};
constexpr FactRow kFactRows[AboutBox::kFactCount] = {
    {"O.S  :", &SystemFacts::operatingSystem},
    {"Version  :", &SystemFacts::version},
    {"Build  :", &SystemFacts::build},
    {"User  :", &SystemFacts::owner},
    {"Organisation  :", &SystemFacts::organisation},
    {"C.P.U  :", &SystemFacts::cpu},
    {"Total Memory  :", &SystemFacts::totalMemory},
};
constexpr int kFactTop = 4;
constexpr int kFactRowHeight = 16;

}  // namespace

AboutBox::AboutBox(SystemFacts facts)
    : FixedWindow(QStringLiteral("About Zellupo"), 229, 259, Border::ToolWindow),
      m_facts(std::move(facts)) {}

void AboutBox::buildControls() {
    auto* identity = new RowPanel(this, "identityPanel", {8, 4, 213, 105});
    fixTextColour(identity, Qt::black);
    const auto identityValue = [identity](QAnyStringView name, const char* value, int top) {
        return makeLabel(identity, name, valueText(value), kIdentityValueLeft, top);
    };
    addIdentityRow(identity, QStringLiteral("Program Name"), 8, 8,
                   identityValue("productNameLabel", about::kProductName, 8));
    addIdentityRow(identity, QStringLiteral("Version"), 40, 24,
                   identityValue("versionLabel", kVersion, 24));
    addIdentityRow(identity, QString::fromUtf8(about::kAuthorCaption), 32, 40,
                   identityValue("authorLabel", about::kAuthor, 40));
    addIdentityRow(identity, QStringLiteral("Released"), 32, 56,
                   identityValue("releaseDateLabel", about::kReleaseDate, 56));
    makeLabel(identity, "emailLabel",
              QStringLiteral("Email  :  ") + QString::fromUtf8(about::kEmailAddress), 20, 72);
    auto* webSiteLink = makeLabel<LinkLabel>(identity, "webSiteLink",
                                             QString::fromUtf8(about::kWebSiteCaption), 24, 88);
    webSiteLink->resize(163, 14);
    webSiteLink->setUrl(QString::fromUtf8(about::kWebSiteUrl));
    connect(webSiteLink, &LinkLabel::linkActivated, this, &Shell::open);
    fixTextColour(webSiteLink, Qt::blue);

    auto* facts = new RowPanel(this, "factsPanel", {8, 112, 213, 121});
    for (int row = 0; row < kFactCount; ++row) {
        const int top = kFactTop + row * kFactRowHeight;
        const QString caption = QString::fromUtf8(kFactRows[row].caption);
        QRect box = facts->captionBox(caption, QPoint(0, top));
        box.moveLeft(kFactCaptionRight - box.width());
        m_factValues[row] = makeLabel(facts, QStringLiteral("factValue%1").arg(row + 1), QString(),
                                      kFactValueLeft, top);
        facts->addRow(caption, box, m_factValues[row]);
    }

    auto* okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(23, 236, 70, 21);
    okButton->setDefault(true);
    auto* readMeButton = new QPushButton(QStringLiteral("&Read Me"), this);
    readMeButton->setObjectName("readMeButton");
    readMeButton->setGeometry(136, 236, 69, 21);
    setTabOrder(okButton, readMeButton);
    setInitialFocus(okButton);

    connect(okButton, &QPushButton::clicked, this, [this] { done(1); });
    connect(readMeButton, &QPushButton::clicked, this, &AboutBox::readMeRequested);
}

void AboutBox::showFacts() {
    for (int row = 0; row < kFactCount; ++row) {
        m_factValues[row]->setText(QString::fromStdString(m_facts.*kFactRows[row].fact));
        m_factValues[row]->adjustSize();
        nameRow(QString::fromUtf8(kFactRows[row].caption), m_factValues[row]);
    }
}

bool AboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isBuilt()) runGuarded([this] { showFacts(); });
    return FixedWindow::event(event);
}

void AboutBox::showEvent(QShowEvent* event) {
    FixedWindow::showEvent(event);
    runGuarded([this] { showFacts(); });
}

}  // namespace zellupo
