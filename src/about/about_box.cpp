/*
 * Builds a fixed-size dialog with an identity panel, a panel of machine facts and two buttons. The
 * fact texts are gathered once, when the dialog is constructed; buildControls only creates empty
 * value labels for them, and showFacts copies the texts in later, on showing and on activation.
 * One table pairs each row's caption with the accessor that supplies its text, so captions, value
 * labels and facts share a single row index. The value labels are null until buildControls has
 * run, so showFacts must not be called before it.
 */
#include "about/about_box.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "about/about_settings.h"
#include "controls/fixed_colours.h"
#include "controls/guard.h"

namespace zellupo {
namespace {

// The identity rows' values stand here, their captions at least a small gap to the left.
constexpr int kIdentityValueLeft = 88;
constexpr int kCaptionGap = 4;
// The caption labels of the fact rows end a few pixels left of their values.
constexpr int kFactCaptionRight = 93;
constexpr int kFactValueLeft = 96;

// A panel framed by a lowered outer and a raised inner bevel.
QFrame* makePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setMidLineWidth(0);
    panel->setGeometry(left, top, width, height);
    return panel;
}

// A label as tall and wide as its text.
template <typename LabelType = QLabel>
LabelType* makeLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new LabelType(parent);
    label->setText(caption);
    label->move(left, top);
    // Sizing comes after setText because the callers place captions by the width measured here.
    label->adjustSize();
    return label;
}

// A caption of an identity row: at `left`, or further left where its text would reach the
// row's value.
QLabel* makeRowCaption(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = makeLabel(parent, caption, left, top);
    // The right edge may reach 84 at most (88 - 4). A caption 50 wide asked for at 40 moves to 84
    // - 50 = 34, while one 30 wide stays at 40. The floor of 2 keeps a very wide caption from
    // starting outside the panel.
    label->move(std::max(2, std::min(left, kIdentityValueLeft - kCaptionGap - label->width())),
                top);
    return label;
}

QLabel* makeFactCaption(QWidget* parent, const char* caption, int top) {
    auto* label = makeLabel(parent, QString::fromUtf8(caption), 0, top);
    // Right-aligned: the label is first made at 0 to learn its width, so a caption 60 wide ends up
    // at 33 and ends at 93.
    label->move(kFactCaptionRight - label->width(), top);
    return label;
}

QString valueText(const char* value) {
    return QStringLiteral(":  ") + QString::fromUtf8(value);
}

// The fact rows: caption and fact, top to bottom, one row every kFactRowHeight pixels.
struct FactRow {
    const char* caption;
    // A pointer to a SystemFacts accessor, so the table is constant and is applied to whichever
    // object the dialog holds.
    const std::string& (SystemFacts::*fact)() const;
};
// Table order is display order. Keep kFactCount equal to the number of entries: a missing one
// would leave a null accessor that showFacts then calls.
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

void showFact(QLabel* label, const std::string& fact) {
    label->setText(QString::fromStdString(fact));
    // The label was sized for its earlier text, so without this a longer fact would be cut off.
    label->adjustSize();
}

}  // namespace

// Gathering the facts is not guarded here, so an error raised by the registry reader leaves this
// constructor as well.
AboutBox::AboutBox(const Registry& registry, const SystemQueries& queries)
    : FixedWindow(QStringLiteral("About Zellupo"), 229, 259, Border::ToolWindow),
      systemFacts(registry, queries) {}

void AboutBox::buildControls() {
    // Positions of the labels below are relative to their panel, not to the dialog. Each control
    // gets a Qt parent, which deletes it.
    identityPanel = makePanel(this, 8, 4, 213, 105);
    fixTextColour(identityPanel, Qt::black);
    productNameCaption = makeRowCaption(identityPanel, QStringLiteral("Program Name"), 8, 8);
    productNameLabel =
        makeLabel(identityPanel, valueText(about::kProductName), kIdentityValueLeft, 8);
    versionCaption = makeRowCaption(identityPanel, QStringLiteral("Version"), 40, 24);
    versionLabel = makeLabel(identityPanel, valueText(about::kVersion), kIdentityValueLeft, 24);
    authorCaption = makeRowCaption(identityPanel, QString::fromUtf8(about::kAuthorCaption), 32, 40);
    authorLabel = makeLabel(identityPanel, valueText(about::kAuthor), kIdentityValueLeft, 40);
    releasedCaption = makeRowCaption(identityPanel, QStringLiteral("Released"), 32, 56);
    releaseDateLabel =
        makeLabel(identityPanel, valueText(about::kReleaseDate), kIdentityValueLeft, 56);
    emailLabel =
        makeLabel(identityPanel,
                  QStringLiteral("Email  :  ") + QString::fromUtf8(about::kEmailAddress), 20, 72);
    webSiteLink =
        makeLabel<LinkLabel>(identityPanel, QString::fromUtf8(about::kWebSiteCaption), 24, 88);
    // Replaces the size measured from the caption, so the link covers 163 by 14 pixels whatever
    // its text.
    webSiteLink->resize(163, 14);
    webSiteLink->setUrl(QString::fromUtf8(about::kWebSiteUrl));
    fixTextColour(webSiteLink, Qt::blue);

    factsPanel = makePanel(this, 8, 112, 213, 121);
    // Rows start at 4 and step by 16, so the seventh is at 4 + 6 * 16 = 100, inside the panel's
    // height of 121.
    for (int row = 0; row < kFactCount; ++row) {
        factCaptions[row] =
            makeFactCaption(factsPanel, kFactRows[row].caption, kFactTop + row * kFactRowHeight);
    }
    for (int row = 0; row < kFactCount; ++row) {
        factValues[row] =
            makeLabel(factsPanel, QString(), kFactValueLeft, kFactTop + row * kFactRowHeight);
    }

    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setGeometry(23, 236, 70, 21);
    okButton->setDefault(true);
    readMeButton = new QPushButton(QStringLiteral("&Read Me"), this);
    readMeButton->setGeometry(136, 236, 69, 21);
    setTabOrder(okButton, readMeButton);
    setInitialFocus(okButton);

    connect(okButton, &QPushButton::clicked, this, [this] { setModalResult(1); });
    onClick(readMeButton, &AboutBox::showReadMe);
}

void AboutBox::showFacts() {
    for (int row = 0; row < kFactCount; ++row) {
        // Row 3, for example, calls owner() and writes the result into factValues[3]. The stored
        // text is copied; the system is not asked again.
        showFact(factValues[row], (systemFacts.*kFactRows[row].fact)());
    }
}

void AboutBox::showReadMe() {
    // Until setReadMeWindow has supplied a window, the button does nothing.
    if (m_readMe != nullptr) m_readMe->showModal();
}

bool AboutBox::event(QEvent* event) {
    // The isBuilt test keeps an activation that arrives before the controls exist from reaching
    // null labels. The event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate && isBuilt()) runGuarded([this] { showFacts(); });
    return FixedWindow::event(event);
}

void AboutBox::showEvent(QShowEvent* event) {
    // The base handler runs first; showFacts has no check of its own, so the controls must exist
    // once it returns.
    FixedWindow::showEvent(event);
    runGuarded([this] { showFacts(); });
}

}  // namespace zellupo
