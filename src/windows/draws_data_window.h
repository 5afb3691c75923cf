// The Draws Data window: shows the draw log and lets the user print it, save it to a text
// file or clear it. The log lives here for the whole run: each draw's line is appended as it
// is made, and View shows the window modally with the lines drawn since the last View and
// the totals brought into its view. Clear reports
// logCleared(), which the window set passes on to the main window.
//
// Keyboard: Tab cycles the four buttons, and each opening starts on Exit; Alt+L takes the
// focus into the log, where the arrow and page keys move through it line by line.
#pragma once

#include <cstdint>
#include <string>

#include "core/draw_log.h"
#include "core/draw_session.h"
#include "platform/text_printer.h"
#include "widgets/fixed_window.h"
#include "windows/save_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace zellupo {

class DrawsDataWindow : public FixedWindow {
    Q_OBJECT

public:
    explicit DrawsDataWindow(DrawSession& session);

    [[nodiscard]] const DrawLog& log() const { return m_log; }

    // Log operations; the log view shows the whole log whenever the window is open.
    void appendLine(const std::string& line);
    void refreshTotals(std::int32_t drawCount, const std::string& dateText,
                       const std::string& timeText);
    // View: Print, Save and Clear enabled again, the totals refreshed, the window shown
    // modally.
    void showLog(std::int32_t drawCount, const std::string& dateText, const std::string& timeText);

Q_SIGNALS:
    // Clear emptied the log and set the session's draw number back to 0.
    void logCleared();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls() override;
    void printLog();
    void saveLog();
    void clearLog();
    void fitLogFont();
    void showLines();
    void showWaitingLines();
    void showFromTheTop();

    DrawSession& m_session;
    DrawLog m_log;
    TextPrinter m_printer;
    SaveDialog m_saveDialog;
    QPlainTextEdit* m_logView = nullptr;
    // Whether the view has been shown: it holds no lines before (see showEvent).
    bool m_viewShown = false;
    // How many of the log's lines the view shows; the rest wait for the next View.
    int m_shownLines = 0;
    QPushButton* m_printButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_clearButton = nullptr;
};

}  // namespace zellupo
