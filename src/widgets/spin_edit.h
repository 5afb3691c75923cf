// A numeric spin box whose number the user changes only with its up and down arrows or the
// Up and Down keys, one step of 1 per press, holding an arrow repeats (after 400 ms, then
// every 100 ms), never past its minimum or maximum. Typed characters are refused with a beep;
// cutting and pasting are ignored. Text that is not a whole number reads as the minimum.
//
// A change the user makes (a step, a digit deleted, a value a screen reader sets) emits
// valueEdited(); a value assigned in code emits nothing, and setValue() tells the assigning
// code whether the shown text changed. A screen reader sees a spin box with its value, and may
// set or step it as the user does.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace zellupo {

class SpinEdit : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    enum class DeleteKey { Refused, RemovesDigits };

    SpinEdit(QWidget* parent, int minValue, int maxValue, int value,
             DeleteKey deleteKey = DeleteKey::Refused);

    [[nodiscard]] int minimum() const { return m_minValue; }
    [[nodiscard]] int maximum() const { return m_maxValue; }
    // The number shown, or the minimum when the text is not a whole number.
    [[nodiscard]] int value() const;
    // Clamps to minimum .. maximum and shows it; true when the shown text changed.
    bool setValue(int value);
    // The same as the user's change: emits valueEdited() when the shown text changes.
    void editValue(int value);

    // What a screen reader calls the box (and its editor, which holds the focus).
    void setName(const QString& name);

    // The arrows ("upButton", "downButton"); the editor that holds the number is the child
    // named "editor".
    [[nodiscard]] QToolButton* upButton() const { return m_up; }
    [[nodiscard]] QToolButton* downButton() const { return m_down; }

Q_SIGNALS:
    // The user changed the number shown.
    void valueEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool handleKey(QKeyEvent* event);

    int m_minValue;
    int m_maxValue;
    DeleteKey m_deleteKey;
    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
};

}  // namespace zellupo
