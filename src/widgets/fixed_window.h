// A window of the fixed window set: caption, fixed client size, border style, centred on
// its screen (its opener's screen, for a window opened from another) from the first moment
// it is seen, shown modally by exec() and closed with a result by done(), or by close() with
// the result 0.
//
// The layouts are made for one font: every window keeps its design font, whatever font the
// desktop's theme sets for the application before or after start-up. A window opened from
// another one (its opener) is a dialog that stays in front of it: the desktop knows it as
// its transient. While a modal window is open the keyboard stays with it: a window it blocks
// that the desktop activates or focuses (on a click) hands the activation on to it.
//
// Keys work as the program's users expect of a dialog: Enter presses the button that has the
// focus, else the window's default button if it has one; Escape closes nothing. A window may
// name the control that has the focus whenever it opens.
//
// A window's controls cost time and memory to make, and most windows are not on screen
// when the program starts: each window makes its controls in buildControls(), which runs
// once, when the window is first shown or when something first needs its controls
// (ensureBuilt()). A window that is on screen from the start calls ensureBuilt() itself.
#pragma once

#include <QDialog>
#include <QFont>
#include <QMargins>
#include <QString>
#include <optional>

namespace zellupo {

// The font the windows are laid out for: the desktop's sans-serif face at 8 points, with
// every property fixed, so that no font set for the whole application replaces it.
[[nodiscard]] QFont designFont();

enum class Border {
    Single,      // main window: system menu, minimise box, no maximise box, not resizable
    ToolWindow,  // a dialog with a caption and a close box only
};

class FixedWindow : public QDialog {
    Q_OBJECT

public:
    FixedWindow(const QString& caption, int clientWidth, int clientHeight, Border border);

    // The window this one is opened from; it stays in front of it while open.
    void setOpener(QWidget* opener) { m_opener = opener; }

    // Makes the window's controls now, unless they are made already.
    void ensureBuilt();
    [[nodiscard]] bool isBuilt() const { return m_built; }
    // Showing the window makes its controls first.
    void setVisible(bool visible) override;

protected:
    // Makes the window's controls; runs once, from ensureBuilt().
    virtual void buildControls() {}

    // The control that takes the focus each time the window opens.
    void setInitialFocus(QWidget* control) { m_initialFocus = control; }

    // Escape closes nothing: no window of the program has a cancel button.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Hands an activation of this window on to the modal window that blocks it.
    void handOnToModal();
    void showCentred(const std::optional<QMargins>& frame);

    bool m_built = false;
    // Shown once its frame is known (window_placement.h); hiding it before that cancels.
    bool m_showPending = false;
    QWidget* m_initialFocus = nullptr;
    QWidget* m_opener = nullptr;
};

}  // namespace zellupo
