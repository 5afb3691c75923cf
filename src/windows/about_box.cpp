#include "windows/about_box.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <algorithm>

#include "core/version.h"
#include "widgets/fixed_colours.h"
#include "widgets/guard.h"
#include "widgets/link_label.h"
#include "windows/about_settings.h"

namespace zellupo {
namespace {

// The identity rows' values stand here, their captions at least a small gap to the left.
constexpr int kIdentityValueLeft = 88;
constexpr int kRowCaptionGap = 4;
// The caption labels of the fact rows end a few pixels left of their values.
constexpr int kFactCaptionRight = 93;
constexpr int kFactValueLeft = 96;

// A panel framed by a lowered outer and a raised inner bevel.
QFrame* makePanel(QWidget* parent, QAnyStringView name, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(left, top, width, height);
    return panel;
}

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

// A caption of an identity row: at `left`, or further left where its text would reach the
// row's value.
QLabel* makeRowCaption(QWidget* parent, QAnyStringView name, const QString& caption, int left,
                       int top) {
    auto* label = makeLabel(parent, name, caption, left, top);
    label->move(std::max(2, std::min(left, kIdentityValueLeft - kRowCaptionGap - label->width())),
                top);
    return label;
}

// A row is read once, caption and value together: the value carries the row's text as its
// name, and the caption, which names itself, is its label (a reader does not read a label of
// another control on its own).
void nameRow(QLabel* caption, QLabel* value) {
    caption->setBuddy(value);
    const QString row = QString(caption->text() + QLatin1Char(' ') + value->text()).simplified();
    if (value->accessibleName() != row) value->setAccessibleName(row);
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
    QFrame* identity = makePanel(this, "identityPanel", 8, 4, 213, 105);
    fixTextColour(identity, Qt::black);
    nameRow(makeRowCaption(identity, "productNameCaption", QStringLiteral("Program Name"), 8, 8),
            makeLabel(identity, "productNameLabel", valueText(about::kProductName),
                      kIdentityValueLeft, 8));
    nameRow(makeRowCaption(identity, "versionCaption", QStringLiteral("Version"), 40, 24),
            makeLabel(identity, "versionLabel", valueText(kVersion), kIdentityValueLeft, 24));
    nameRow(
        makeRowCaption(identity, "authorCaption", QString::fromUtf8(about::kAuthorCaption), 32, 40),
        makeLabel(identity, "authorLabel", valueText(about::kAuthor), kIdentityValueLeft, 40));
    nameRow(makeRowCaption(identity, "releasedCaption", QStringLiteral("Released"), 32, 56),
            makeLabel(identity, "releaseDateLabel", valueText(about::kReleaseDate),
                      kIdentityValueLeft, 56));
    makeLabel(identity, "emailLabel",
              QStringLiteral("Email  :  ") + QString::fromUtf8(about::kEmailAddress), 20, 72);
    auto* webSiteLink = makeLabel<LinkLabel>(identity, "webSiteLink",
                                             QString::fromUtf8(about::kWebSiteCaption), 24, 88);
    webSiteLink->resize(163, 14);
    webSiteLink->setUrl(QString::fromUtf8(about::kWebSiteUrl));
    fixTextColour(webSiteLink, Qt::blue);

    QFrame* facts = makePanel(this, "factsPanel", 8, 112, 213, 121);
    // Caption and value row by row: the reader's order of the box's children.
    for (int row = 0; row < kFactCount; ++row) {
        const int top = kFactTop + row * kFactRowHeight;
        auto* caption = makeLabel(facts, QStringLiteral("factCaption%1").arg(row + 1),
                                  QString::fromUtf8(kFactRows[row].caption), 0, top);
        caption->move(kFactCaptionRight - caption->width(), top);
        m_factCaptions[row] = caption;
        m_factValues[row] = makeLabel(facts, QStringLiteral("factValue%1").arg(row + 1), QString(),
                                      kFactValueLeft, top);
        nameRow(caption, m_factValues[row]);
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
        nameRow(m_factCaptions[row], m_factValues[row]);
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
