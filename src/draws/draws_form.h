// The Draws Data window: shows the draw log and lets the user print it, save it to a text
// file or clear it. The log lives here for the whole run; the main window appends each
// draw's line and refreshes the totals before showing the window modally. Clear reaches
// back to the main window's draw caption and View button, which the window set hands over.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "draws/draw_log.h"
#include "engine/draw_session.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/save_dialog.h"
#include "platform/text_printer.h"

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

    void Button1Click();  // Print
    void Button2Click();  // Save
    void Button4Click();  // Clear
    void Button3Click();  // Exit

    Label* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;  // Print
    QPushButton* Button2 = nullptr;  // Save
    QPushButton* Button4 = nullptr;  // Clear
    QPushButton* Button3 = nullptr;  // Exit
    SaveDialog SaveDialog1;

protected:
    // Return and Enter press the button that has the focus; there is no default button.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLog();

    DrawSession& m_session;
    DrawLog m_log;
    bool m_memoFontFitted = false;
    TextPrinter m_printer;
    QLabel* m_mainDrawCaption = nullptr;
    QPushButton* m_mainViewButton = nullptr;
};

}  // namespace zellupo
