// The Draws Data window: shows the draw log and lets the user print, save or clear it.
// The log lives here for the whole run; the main window appends each draw's line and
// refreshes the totals before showing the window. Clear reaches back to the main
// window's draw caption and View button, which the window set hands over.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "draws/draw_log.h"
#include "engine/draw_session.h"
#include "platform/form.h"

namespace zellupo {

class TForm3 : public Form {
    Q_OBJECT

public:
    explicit TForm3(DrawSession& session);

    // The main window's controls that Clear changes.
    void setMainWindowControls(QLabel* drawCaption, QPushButton* viewButton);

    // Log operations that keep the memo showing the log.
    void AppendLine(const std::string& line);
    void RefreshTotals(std::int32_t drawCount, const std::string& dateText,
                       const std::string& timeText);
    [[nodiscard]] const DrawLog& Log() const { return m_log; }

    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;  // Print
    QPushButton* Button2 = nullptr;  // Save
    QPushButton* Button4 = nullptr;  // Clear
    QPushButton* Button3 = nullptr;  // Exit

private:
    void showLog();

    DrawSession& m_session;
    DrawLog m_log;
    QLabel* m_mainDrawCaption = nullptr;
    QPushButton* m_mainViewButton = nullptr;
};

}  // namespace zellupo
