#include "draws/draws_data_window.h"

#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <functional>

#include "controls/guard.h"
#include "files/text_file.h"

namespace zellupo {
namespace {

constexpr int kClientWidth = 237;
constexpr int kPanelHeight = 29;
constexpr int kLogViewMargin = 2;
constexpr qreal kWindowPointSize = 8;
constexpr qreal kSmallestPointSize = 6;

// The widest line a draw can add to the log.
constexpr const char* kWidestResultLine = "7/99 : [99] - [99] - [99] - [99] - [99] - [99] - [99]";

// The font at the largest size from kWindowPointSize down, in half points, at which the
// widget's text fits its fixed box, so that nothing is clipped whatever the screen's dots
// per inch.
void fitFont(QWidget* widget, const std::function<bool()>& fits) {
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
    QPushButton* DrawsDataWindow::*member;
    const char* caption;
    int left;
    void (DrawsDataWindow::*handler)();
};
constexpr ButtonPlace kButtons[] = {
    {&DrawsDataWindow::printButton, "&Print", 16, &DrawsDataWindow::printLog},
    {&DrawsDataWindow::saveButton, "&Save", 69, &DrawsDataWindow::saveLog},
    {&DrawsDataWindow::clearButton, "&Clear", 122, &DrawsDataWindow::clearLog},
    {&DrawsDataWindow::exitButton, "&Exit", 175, &DrawsDataWindow::exitWindow},
};

}  // namespace

DrawsDataWindow::DrawsDataWindow(DrawSession& session)
    : FixedWindow(QStringLiteral("Draws Data"), kClientWidth, 335, Border::ToolWindow),
      m_session(session) {
    saveDialog.title = QStringLiteral("Save Zellupo Data File");
    saveDialog.fileName = QStringLiteral("Zellupo.txt");
    saveDialog.defaultSuffix = QStringLiteral("TXT");
    saveDialog.filter = QStringLiteral("Zellupo Data Files|*.TXT*");
    saveDialog.confirmOverwrite = true;
    saveDialog.confirmCreate = true;
}

void DrawsDataWindow::buildControls() {
    QFont windowFont = font();
    windowFont.setPointSizeF(kWindowPointSize);
    setFont(windowFont);

    introLabel = new Label(
        this,
        QStringLiteral("On this page you are able to view previous draw data (this session only) "
                       "and print or save it out for later use. You can also clear the contents "
                       "of this box to start a fresh list. Its all very simple. Just click Exit "
                       "when your done."),
        {0, 0, kClientWidth, 69}, Label::Sizing::WrappedInBox);
    introLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    logView = new QPlainTextEdit(this);
    logView->setGeometry(0, 72, kClientWidth, 233);
    logView->setReadOnly(true);
    logView->setAccessibleName(QStringLiteral("Draws data"));
    logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    logView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    logView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    logView->setFocusPolicy(Qt::ClickFocus);
    logView->document()->setDocumentMargin(kLogViewMargin);
    // Nothing in a read-only view is undone: its changes keep no history.
    logView->document()->setUndoRedoEnabled(false);
    fitLogFont();

    buttonPanel = new QFrame(this);
    buttonPanel->setGeometry(0, height() - kPanelHeight, kClientWidth, kPanelHeight);
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

    QWidget* previous = nullptr;
    for (const ButtonPlace& place : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(place.caption), buttonPanel);
        button->setGeometry(place.left, 4, 45, 21);
        // No default button: Enter presses the button that has the focus.
        button->setAutoDefault(false);
        onClick(button, place.handler);
        if (previous != nullptr) setTabOrder(previous, button);
        previous = button;
        this->*place.member = button;
    }
    showLines();
}

void DrawsDataWindow::setMainWindowControls(QLabel* drawCaption, QPushButton* viewButton) {
    m_mainDrawCaption = drawCaption;
    m_mainViewButton = viewButton;
}

// Once the view is built it follows the log line by line: a draw adds its line, View
// rewrites the two totals lines, and the rest of the view is left as it is.
void DrawsDataWindow::appendLine(const std::string& line) {
    m_log.appendLine(line);
    if (!isBuilt()) return;
    QTextCursor end(logView->document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(QString::fromStdString(line));
    showFromTheTop();
}

void DrawsDataWindow::refreshTotals(std::int32_t drawCount, const std::string& dateText,
                                    const std::string& timeText) {
    m_log.refreshTotals(drawCount, dateText, timeText);
    if (!isBuilt()) return;
    for (const int index : {DrawLog::kTotalsLine, DrawLog::kGeneratedLine}) {
        QTextCursor line(logView->document()->findBlockByNumber(index));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.insertText(QString::fromStdString(m_log.line(index)));
    }
    showFromTheTop();
}

void DrawsDataWindow::enableLogButtons() {
    ensureBuilt();
    for (QPushButton* button : {printButton, saveButton, clearButton}) button->setEnabled(true);
}

void DrawsDataWindow::printLog() {
    m_printer.print(m_log.lines());
}

void DrawsDataWindow::saveLog() {
    if (!saveDialog.exec(this)) return;
    saveTextFile(saveDialog.fileName, m_log.text());
}

void DrawsDataWindow::clearLog() {
    printButton->setEnabled(false);
    saveButton->setEnabled(false);
    clearButton->setEnabled(false);
    m_log.reset();
    showLines();
    m_session.drawNumber = 0;
    if (m_mainDrawCaption != nullptr) m_mainDrawCaption->setText(QStringLiteral("Draws Cleared"));
    if (m_mainViewButton != nullptr) m_mainViewButton->setEnabled(false);
}

void DrawsDataWindow::exitWindow() {
    close();
}

// The log view's font: the largest from the window's size down at which the widest result
// line fits without a horizontal scroll bar.
void DrawsDataWindow::fitLogFont() {
    logView->ensurePolished();
    const int textWidth = logView->width() - 2 * logView->frameWidth() - 2 * kLogViewMargin -
                          logView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                        logView->verticalScrollBar());
    fitFont(logView, [this, textWidth] {
        return logView->fontMetrics().horizontalAdvance(QLatin1String(kWidestResultLine)) <
               textWidth;
    });
}

// The whole log into the view: when it is built and after Clear.
void DrawsDataWindow::showLines() {
    QString text;
    for (const auto& line : m_log.lines()) {
        if (!text.isEmpty()) text += QLatin1Char('\n');
        text += QString::fromStdString(line);
    }
    logView->setPlainText(text);
}

// What a view filled afresh shows: the top of the log, the cursor before its first
// character, nothing selected.
void DrawsDataWindow::showFromTheTop() {
    logView->moveCursor(QTextCursor::Start);
    logView->horizontalScrollBar()->setValue(0);
    logView->verticalScrollBar()->setValue(0);
}

}  // namespace zellupo
