// A two-digit number display cut from the digit strip image (eleven 14 x 20 cells: the
// digits 0 to 9 and a blank). Setting the value redraws at once; stepUp counts on by one,
// wrapping from 99 to 00, and rolls each changed digit upwards in five frames 50 ms apart.
//
// A screen reader reads the value last set (its two-digit text), not the numbers it counts
// through: counting on never renames the display, so a reader is not flooded while the
// displays spin.
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

namespace zellupo {

class DigitDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellWidth = 14;
    static constexpr int kCellHeight = 20;
    static constexpr int kDigitCount = 2;
    static constexpr int kRollFrames = 5;
    static constexpr int kRollIntervalMs = 50;

    explicit DigitDisplay(QWidget* parent);

    [[nodiscard]] int value() const { return m_value; }
    // Negative values show as 0; the display is redrawn at once, without a roll.
    void setValue(int value);
    void stepUp();
    // Shows 00 at once, as a spin does after the highest number; the reader's value stays.
    void rewind();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advanceRoll();
    void showValue(int value);
    void nameValue();
    [[nodiscard]] static std::array<int, kDigitCount> cellsOf(int value);

    int m_value = 0;
    int m_previous = 0;
    int m_frame = 0;
    QTimer m_rollTimer;
};

}  // namespace zellupo
