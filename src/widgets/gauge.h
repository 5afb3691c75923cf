// A horizontal progress gauge: a bar in the highlight colour with its percentage as text, in a
// sunken bevel whose every side stands out from the window by 3:1.
// The value is clamped to minimum .. maximum when set and reads back clamped. A screen
// reader sees a progress bar with its percentage (also its description), which it only reads.
#pragma once

#include <QWidget>

namespace zellupo {

class Gauge : public QWidget {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent, int minValue = 0, int maxValue = 100);

    [[nodiscard]] int minimum() const { return m_minValue; }
    [[nodiscard]] int maximum() const { return m_maxValue; }
    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);
    [[nodiscard]] int percentDone() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_minValue;
    int m_maxValue;
    int m_value;
};

}  // namespace zellupo
