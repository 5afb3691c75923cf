#include "windows/draws_data_window.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <array>

#include "storage/text_file.h"
#include "widgets/connect_guarded.h"
#include "widgets/label.h"

namespace zellupo {
namespace {

constexpr int kFormClientWidth = 237;
constexpr int kPanelHeight = 29;
constexpr int kLogViewMargin = 2;
constexpr qreal kWindowPointSize = 8;

// The widest line a draw can add to the log.
constexpr const char* kWidestResultLine = "7/99 : [99] - [99] - [99] - [99] - [99] - [99] - [99]";

// The window's buttons, in tab order: Print, Save, Clear and Exit.
struct ButtonPlace {
    const char* name;
    const char* caption;
    int left;
};
constexpr ButtonPlace kButtons[] = {
    {"printButton", "&Print", 16},
    {"saveButton", "&Save", 69},
    {"clearButton", "&Clear", 122},
    {"exitButton", "&Exit", 175},
};

}  // namespace

DrawsDataWindow::DrawsDataWindow(DrawSession& session)
    : FixedWindow(QStringLiteral("Draws Data"), kFormClientWidth, 335, Border::ToolWindow),
      m_session(session) {
    m_saveDialog.title = QStringLiteral("Save Zellupo Data File");
    m_saveDialog.fileName = QStringLiteral("Zellupo.txt");
    m_saveDialog.defaultSuffix = QStringLiteral("TXT");
    m_saveDialog.filter = QStringLiteral("Zellupo Data Files|*.TXT*");
    m_saveDialog.confirmOverwrite = true;
    m_saveDialog.confirmCreate = true;
}

void DrawsDataWindow::buildControls() {
    QFont windowFont = font();
    windowFont.setPointSizeF(kWindowPointSize);
    setFont(windowFont);

    auto* introLabel = new Label(
        this,
        QStringLiteral("On this page you are able to view previous draw data (this session only) "
                       "and print or save it out for later use. You can also clear the contents "
                       "of this box to start a fresh list. Its all very simple. Just click Exit "
                       "when your done."),
        {0, 0, kFormClientWidth, 69}, Label::Sizing::WrappedInBox);
    introLabel->setObjectName("introLabel");
    introLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_logView = new QPlainTextEdit(this);
    m_logView->setObjectName("logView");
    m_logView->setGeometry(0, 72, kFormClientWidth, 233);
    m_logView->setReadOnly(true);
    m_logView->setAccessibleName(QStringLiteral("Draws data"));
    m_logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_logView->setFocusPolicy(Qt::ClickFocus);
    // Outside the buttons' Tab cycle, the log is reached with Alt+L; there the keys move a
    // caret line by line, which scrolls the view and lets a screen reader read each line.
    m_logView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_logView->setAccessibleDescription(QStringLiteral("Alt+L"));
    auto* toLog = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_L), this);
    connect(toLog, &QShortcut::activated, m_logView,
            [this] { m_logView->setFocus(Qt::ShortcutFocusReason); });
    m_logView->document()->setDocumentMargin(kLogViewMargin);
    // Nothing in a read-only view is undone: its changes keep no history.
    m_logView->document()->setUndoRedoEnabled(false);
    fitLogFont();

    auto* buttonPanel = new QFrame(this);
    buttonPanel->setObjectName("buttonPanel");
    buttonPanel->setGeometry(0, height() - kPanelHeight, kFormClientWidth, kPanelHeight);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    std::array<QPushButton*, std::size(kButtons)> buttons{};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new QPushButton(QString::fromUtf8(kButtons[i].caption), buttonPanel);
        buttons[i]->setObjectName(kButtons[i].name);
        buttons[i]->setGeometry(kButtons[i].left, 4, 45, 21);
        // No default button: Enter presses the button that has the focus.
        buttons[i]->setAutoDefault(false);
        if (i > 0) setTabOrder(buttons[i - 1], buttons[i]);
    }
    m_printButton = buttons[0];
    m_saveButton = buttons[1];
    m_clearButton = buttons[2];
    connectGuarded(m_printButton, &QPushButton::clicked, this, &DrawsDataWindow::printLog);
    connectGuarded(m_saveButton, &QPushButton::clicked, this, &DrawsDataWindow::saveLog);
    connectGuarded(m_clearButton, &QPushButton::clicked, this, &DrawsDataWindow::clearLog);
    connect(buttons[3], &QPushButton::clicked, this, &DrawsDataWindow::close);
    // Each opening starts on Exit, whichever button was used last: Enter at once never
    // clears, prints or saves.
    setInitialFocus(buttons[3]);
}

// The view takes the log's lines once it is first shown. Until then its width is not yet
// settled, and when it settles the view lays out every line it holds again, keeping a layout
// for each: a log of 100,000 lines put in earlier would cost the first View as much again in
// time and much more memory. From there on the view fills as it does for every later View.
void DrawsDataWindow::showEvent(QShowEvent* event) {
    FixedWindow::showEvent(event);
    if (m_viewShown) return;
    m_viewShown = true;
    showWaitingLines();
    showFromTheTop();
}

// A draw costs the view nothing while the window is closed: its line waits in the log, and
// the next View brings every waiting line into the view in one edit (the view's text in one
// piece grows little, where line after line it would grow by kilobytes a line) and rewrites
// the two totals lines where they stand. While the window is open a draw's line shows at
// once.
void DrawsDataWindow::appendLine(const std::string& line) {
    m_log.appendLine(line);
    if (!m_viewShown || !isVisible()) return;
    showWaitingLines();
    showFromTheTop();
}

void DrawsDataWindow::refreshTotals(std::int32_t drawCount, const std::string& dateText,
                                    const std::string& timeText) {
    m_log.refreshTotals(drawCount, dateText, timeText);
    if (!m_viewShown) return;
    showWaitingLines();
    for (const int index : {DrawLog::kTotalsLine, DrawLog::kGeneratedLine}) {
        QTextCursor line(m_logView->document()->findBlockByNumber(index));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(QString::fromStdString(m_log.line(index)));
    }
    showFromTheTop();
}

// The lines added to the log since the view last caught up, at the view's end in one edit.
void DrawsDataWindow::showWaitingLines() {
    const int count = m_log.count();
    if (m_shownLines >= count) return;
    std::size_t length = 0;
    for (int i = m_shownLines; i < count; ++i) length += 1 + m_log.line(i).size();
    QString text;
    text.reserve(static_cast<qsizetype>(length));
    for (int i = m_shownLines; i < count; ++i) {
        if (i > 0) text += QLatin1Char('\n');
        text += QString::fromStdString(m_log.line(i));
    }
    QTextCursor end(m_logView->document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertText(text);
    end.endEditBlock();
    m_shownLines = count;
}

void DrawsDataWindow::showLog(std::int32_t drawCount, const std::string& dateText,
                              const std::string& timeText) {
    ensureBuilt();
    for (QPushButton* button : {m_printButton, m_saveButton, m_clearButton}) {
        button->setEnabled(true);
    }
    refreshTotals(drawCount, dateText, timeText);
    exec();
}

void DrawsDataWindow::printLog() {
    m_printer.print(m_log.lines());
}

void DrawsDataWindow::saveLog() {
    if (!m_saveDialog.exec(this)) return;
    saveTextFile(m_saveDialog.fileName, m_log.text());
}

void DrawsDataWindow::clearLog() {
    m_printButton->setEnabled(false);
    m_saveButton->setEnabled(false);
    m_clearButton->setEnabled(false);
    m_log.reset();
    showLines();
    m_session.clearDrawCount();
    Q_EMIT logCleared();
}

// The log view's font: the largest from the window's size down at which the widest result
// line fits without a horizontal scroll bar, so that nothing is clipped whatever the
// screen's dots per inch.
void DrawsDataWindow::fitLogFont() {
    m_logView->ensurePolished();
    const int textWidth = m_logView->width() - 2 * m_logView->frameWidth() - 2 * kLogViewMargin -
                          m_logView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                          m_logView->verticalScrollBar());
    fitFontSize(m_logView, m_logView->font(), [this, textWidth] {
        return m_logView->fontMetrics().horizontalAdvance(QLatin1String(kWidestResultLine)) <
               textWidth;
    });
}

// The whole log into the view, after Clear.
void DrawsDataWindow::showLines() {
    QString text;
    for (const auto& line : m_log.lines()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromStdString(line);
    }
    m_logView->setPlainText(text);
    m_shownLines = m_log.count();
}

// What a view filled afresh shows: the top of the log, the cursor before its first
// character, nothing selected.
void DrawsDataWindow::showFromTheTop() {
    m_logView->moveCursor(QTextCursor::Start);
    m_logView->horizontalScrollBar()->setValue(0);
    m_logView->verticalScrollBar()->setValue(0);
}

}  // namespace zellupo
