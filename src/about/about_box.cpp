#include "about/about_box.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

#include "about/about_settings.h"
#include "platform/guard.h"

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
template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new Label(parent);
    label->setText(caption);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A caption of an identity row: at `left`, or further left where its text would reach the
// row's value.
QLabel* makeRowCaption(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = makeLabel(parent, caption, left, top);
    label->move(std::max(2, std::min(left, kIdentityValueLeft - kCaptionGap - label->width())),
                top);
    return label;
}

QLabel* makeFactCaption(QWidget* parent, const char* caption, int top) {
    auto* label = makeLabel(parent, QString::fromUtf8(caption), 0, top);
    label->move(kFactCaptionRight - label->width(), top);
    return label;
}

QString valueText(const char* value) {
    return QStringLiteral(":  ") + QString::fromUtf8(value);
}

void showFact(QLabel* label, const std::string& fact) {
    label->setText(QString::fromStdString(fact));
    label->adjustSize();
}

}  // namespace

TAboutBox::TAboutBox(const Registry& registry, const SystemQueries& queries)
    : Form(QStringLiteral("About Zellupo"), 229, 259, Border::ToolWindow),
      SysInfo1(registry, queries) {
    Panel1 = makePanel(this, 8, 4, 213, 105);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Panel1->setPalette(black);
    ProductName = makeRowCaption(Panel1, QStringLiteral("Program Name"), 8, 8);
    Label1 = makeLabel(Panel1, valueText(about::kProductName), kIdentityValueLeft, 8);
    Version = makeRowCaption(Panel1, QStringLiteral("Version"), 40, 24);
    Label2 = makeLabel(Panel1, valueText(about::kVersion), kIdentityValueLeft, 24);
    Author = makeRowCaption(Panel1, QString::fromUtf8(about::kAuthorCaption), 32, 40);
    Label3 = makeLabel(Panel1, valueText(about::kAuthor), kIdentityValueLeft, 40);
    Label4 = makeRowCaption(Panel1, QStringLiteral("Released"), 32, 56);
    Label5 = makeLabel(Panel1, valueText(about::kReleaseDate), kIdentityValueLeft, 56);
    Label6 = makeLabel(
        Panel1, QStringLiteral("Email  :  ") + QString::fromUtf8(about::kEmailAddress), 20, 72);
    UrlLabel1 = makeLabel<TUrlLabel>(Panel1, QString::fromUtf8(about::kWebSiteCaption), 24, 88);
    UrlLabel1->resize(163, 14);
    UrlLabel1->setURL(QString::fromUtf8(about::kWebSiteUrl));
    QPalette blue = UrlLabel1->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    UrlLabel1->setPalette(blue);

    Panel2 = makePanel(this, 8, 112, 213, 121);
    Label12 = makeFactCaption(Panel2, "O.S  :", 4);
    Label8 = makeFactCaption(Panel2, "Version  :", 20);
    Label7 = makeFactCaption(Panel2, "Build  :", 36);
    Label9 = makeFactCaption(Panel2, "User  :", 52);
    Label11 = makeFactCaption(Panel2, "Organisation  :", 68);
    Label10 = makeFactCaption(Panel2, "C.P.U  :", 84);
    Label13 = makeFactCaption(Panel2, "Total Memory  :", 100);
    QLabel** values[] = {&Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label20};
    int top = 4;
    for (QLabel** value : values) {
        *value = makeLabel(Panel2, QString(), kFactValueLeft, top);
        top += 16;
    }

    OKButton = new QPushButton(QStringLiteral("&Ok"), this);
    OKButton->setGeometry(23, 236, 70, 21);
    OKButton->setDefault(true);
    Button1 = new QPushButton(QStringLiteral("&Read Me"), this);
    Button1->setGeometry(136, 236, 69, 21);
    setTabOrder(OKButton, Button1);

    connect(OKButton, &QPushButton::clicked, this, [this] { setModalResult(1); });
    onClick(Button1, &TAboutBox::Button1Click);
}

void TAboutBox::FormActivate() {
    showFact(Label14, SysInfo1.OperatingSystem());
    showFact(Label15, SysInfo1.WinVersion());
    showFact(Label16, SysInfo1.Build());
    showFact(Label17, SysInfo1.Owner());
    showFact(Label18, SysInfo1.Organisation());
    showFact(Label19, SysInfo1.CPU());
    showFact(Label20, SysInfo1.TotalMemory());
}

void TAboutBox::Button1Click() {
    if (m_readMe != nullptr) m_readMe->ShowModal();
}

bool TAboutBox::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) runGuarded([this] { FormActivate(); });
    return Form::event(event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // Each showing starts on Ok, so that Enter closes the box (hiding it moved the focus on).
    OKButton->setFocus();
    runGuarded([this] { FormActivate(); });
}

}  // namespace zellupo
