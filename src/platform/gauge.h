// A horizontal progress gauge: a bar in the highlight colour with its percentage as text.
// Progress is clamped to MinValue .. MaxValue when set and reads back clamped.
#pragma once

#include <QWidget>

namespace zellupo {

class Gauge : public QWidget {
    Q_OBJECT

public:
    explicit Gauge(QWidget* parent, int minValue = 0, int maxValue = 100);

    [[nodiscard]] int Progress() const { return m_progress; }
    void setProgress(int progress);
    [[nodiscard]] int PercentDone() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_minValue;
    int m_maxValue;
    int m_progress;
};

}  // namespace zellupo
