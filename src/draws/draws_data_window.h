// The Draws Data window: shows the draw log and lets the user print it, save it to a text
// file or clear it. The log lives here for the whole run; the main window appends each
// draw's line and refreshes the totals before showing the window modally. Clear reaches
// back to the main window's draw caption and View button, which the window set hands over.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls/fixed_window.h"
#include "controls/label.h"
#include "controls/save_dialog.h"
#include "draws/draw_log.h"
#include "engine/draw_session.h"
#include "printing/text_printer.h"

namespace zellupo {

class DrawsDataWindow : public FixedWindow {
    Q_OBJECT

public:
    explicit DrawsDataWindow(DrawSession& session);

    // The main window's controls that Clear changes.
    void setMainWindowControls(QLabel* drawCaption, QPushButton* viewButton);

    // Log operations that keep the log view showing the log.
    void appendLine(const std::string& line);
    void refreshTotals(std::int32_t drawCount, const std::string& dateText,
                       const std::string& timeText);
    [[nodiscard]] const DrawLog& log() const { return m_log; }
    // Print, Save and Clear enabled again (View does this before it shows the log).
    void enableLogButtons();

    void printLog();
    void saveLog();
    void clearLog();
    void exitWindow();

    Label* introLabel = nullptr;
    QPlainTextEdit* logView = nullptr;
    QFrame* buttonPanel = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* exitButton = nullptr;
    SaveDialog saveDialog;

private:
    void buildControls() override;
    void fitLogFont();
    void showLines();
    void showFromTheTop();

    DrawSession& m_session;
    DrawLog m_log;
    TextPrinter m_printer;
    QLabel* m_mainDrawCaption = nullptr;
    QPushButton* m_mainViewButton = nullptr;
};

}  // namespace zellupo
