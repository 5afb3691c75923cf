/*
 * Shows a draw log in a small fixed window and acts on it through four buttons. The log in m_log
 * is the source: each method that changes it then calls showLog to refill the text view, while
 * printing and saving read the log and not the view. Clearing also resets the shared session's
 * DrawNumber and changes two controls of the main window, if they were handed over.
 */
#include "draws/draws_form.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <functional>

#include "platform/guard.h"
#include "platform/text_file.h"

namespace zellupo {
namespace {

constexpr int kClientWidth = 237;
constexpr int kPanelHeight = 29;
constexpr int kMemoMargin = 2;
constexpr qreal kWindowPointSize = 8;
constexpr qreal kSmallestPointSize = 6;

// The widest line a draw can add to the log.
constexpr const char* kWidestResultLine = "7/99 : [99] - [99] - [99] - [99] - [99] - [99] - [99]";

// The font at the largest size from kWindowPointSize down, in half points, at which the
// widget's text fits its fixed box, so that nothing is clipped whatever the screen's dots
// per inch.
void fitFont(QWidget* widget, const std::function<bool()>& fits) {
    // The font goes onto the widget before each test because fits measures through the widget's
    // own metrics. The sizes tested are 8, 7.5, 7 and 6.5; 6 is set untested when none of them
    // fits.
    QFont font = widget->font();
    for (qreal size = kWindowPointSize; size > kSmallestPointSize; size -= 0.5) {
        font.setPointSizeF(size);
        widget->setFont(font);
        if (fits()) return;
    }
    font.setPointSizeF(kSmallestPointSize);
    widget->setFont(font);
}

// The window's buttons, in tab order.
struct ButtonPlace {
    QPushButton* TForm3::*member;
    const char* caption;
    int left;
    void (TForm3::*handler)();
};
// Table order is tab order, so Button4 precedes Button3. Each 45-wide button starts 53 after the
// one before, which leaves gaps of 8.
constexpr ButtonPlace kButtons[] = {
    {&TForm3::Button1, "&Print", 16, &TForm3::Button1Click},
    {&TForm3::Button2, "&Save", 69, &TForm3::Button2Click},
    {&TForm3::Button4, "&Clear", 122, &TForm3::Button4Click},
    {&TForm3::Button3, "&Exit", 175, &TForm3::Button3Click},
};

}  // namespace

TForm3::TForm3(DrawSession& session)
    : Form(QStringLiteral("Draws Data"), kClientWidth, 335, Border::ToolWindow),
      m_session(session) {
    QFont windowFont = font();
    windowFont.setPointSizeF(kWindowPointSize);
    setFont(windowFont);

    Label1 = new Label(
        this,
        QStringLiteral("On this page you are able to view previous draw data (this session only) "
                       "and print or save it out for later use. You can also clear the contents "
                       "of this box to start a fresh list. Its all very simple. Just click Exit "
                       "when your done."),
        {0, 0, kClientWidth, 69}, Label::Sizing::WrappedInBox);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 72, kClientWidth, 233);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Draws data"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // An ever-present vertical bar keeps the text width the same however long the log grows. With
    // no horizontal bar, a line has to fit by its font size, which showEvent chooses.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Click focus keeps the view out of the Tab chain, which then runs through the buttons.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    Memo1->document()->setDocumentMargin(kMemoMargin);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(0, height() - kPanelHeight, kClientWidth, kPanelHeight);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    QWidget* previous = nullptr;
    for (const ButtonPlace& place : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(place.caption), Panel1);
        button->setGeometry(place.left, 4, 45, 21);
        button->setAutoDefault(false);
        onClick(button, place.handler);
        if (previous != nullptr) setTabOrder(previous, button);
        previous = button;
        // The member pointer stores the button in its named field, so the first pass fills
        // Button1.
        this->*place.member = button;
    }

    SaveDialog1.Title = QStringLiteral("Save Zellupo Data File");
    SaveDialog1.FileName = QStringLiteral("Zellupo.txt");
    SaveDialog1.DefaultExt = QStringLiteral("TXT");
    SaveDialog1.Filter = QStringLiteral("Zellupo Data Files|*.TXT*");
    SaveDialog1.OverwritePrompt = true;
    SaveDialog1.CreatePrompt = true;
    showLog();
}

// Both pointers are borrowed and may be null; Button4Click tests them before use.
void TForm3::setMainWindowControls(QLabel* drawCaption, QPushButton* viewButton) {
    m_mainDrawCaption = drawCaption;
    m_mainViewButton = viewButton;
}

void TForm3::AppendLine(const std::string& line) {
    m_log.AppendLine(line);
    showLog();
}

void TForm3::RefreshTotals(std::int32_t drawCount, const std::string& dateText,
                           const std::string& timeText) {
    m_log.RefreshTotals(drawCount, dateText, timeText);
    showLog();
}

void TForm3::Button1Click() {
    m_printer.print(m_log.lines());
}

void TForm3::Button2Click() {
    if (!SaveDialog1.Execute(this)) return;
    saveTextFile(SaveDialog1.FileName, m_log.LogText());
}

void TForm3::Button4Click() {
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Button4->setEnabled(false);
    m_log.ResetLog();
    showLog();
    // DrawNumber is the only session field that clearing resets.
    m_session.DrawNumber = 0;
    if (m_mainDrawCaption != nullptr) m_mainDrawCaption->setText(QStringLiteral("Draws Cleared"));
    if (m_mainViewButton != nullptr) m_mainViewButton->setEnabled(false);
}

void TForm3::Button3Click() {
    Close();
}

// The memo's font is fitted when the window is first shown: measuring text in several
// sizes is too dear to pay at start-up for a window that may never open.
void TForm3::showEvent(QShowEvent* event) {
    if (!m_memoFontFitted) {
        m_memoFontFitted = true;
        Memo1->ensurePolished();
        // With a frame of 1 and a scroll bar of 16, for example, this leaves 237 - 2 - 4 - 16 =
        // 215 for the text.
        const int textWidth = Memo1->width() - 2 * Memo1->frameWidth() - 2 * kMemoMargin -
                              Memo1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          Memo1->verticalScrollBar());
        fitFont(Memo1, [this, textWidth] {
            return Memo1->fontMetrics().horizontalAdvance(QLatin1String(kWidestResultLine)) <
                   textWidth;
        });
    }
    Form::showEvent(event);
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The cast gives null when nothing, or something other than a push button, has the focus; the
    // key then goes to the base class.
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    // Enter on the keypad carries KeypadModifier, so that bit is masked out; Enter with Shift or
    // Ctrl still goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && button != nullptr && button->isEnabled()) {
        button->click();
        return;
    }
    Form::keyPressEvent(event);
}

// The lines are joined without a final newline, so the view gets no empty block after the last log
// line. setPlainText replaces the whole text and puts the cursor back at the start.
void TForm3::showLog() {
    QStringList lines;
    for (const auto& line : m_log.lines()) lines << QString::fromStdString(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace zellupo
