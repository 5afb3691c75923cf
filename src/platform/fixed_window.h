// A window of the fixed window set: caption, fixed client size, border style, centred on
// the screen when shown, shown modally with a modal result, closed by close().
#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QString>

#include "platform/guard.h"

namespace zellupo {

enum class Border {
    Single,      // main window: system menu, minimise box, no maximise box, not resizable
    ToolWindow,  // slim caption bar with a close box only
};

class FixedWindow : public QDialog {
    Q_OBJECT

public:
    FixedWindow(const QString& caption, int clientWidth, int clientHeight, Border border);

    // Shows the window modally and returns its modal result once it is closed
    // (0 when it was closed by close() or its close box).
    int showModal();

    // 1 for the first window the program made, 2 for the next, and so on.
    [[nodiscard]] int creationNumber() const { return m_creationNumber; }
    // Closes a modally shown window with this result.
    void setModalResult(int result);

protected:
    // Runs `handler` of this window when the user clicks `button`, through the error guard.
    template <typename Window>
    void onClick(QAbstractButton* button, void (Window::*handler)()) {
        auto* window = static_cast<Window*>(this);
        connect(button, &QAbstractButton::clicked, this,
                [window, handler] { runGuarded([window, handler] { (window->*handler)(); }); });
    }

    // Escape closes nothing: no window of the program has a cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_creationNumber;
};

}  // namespace zellupo
