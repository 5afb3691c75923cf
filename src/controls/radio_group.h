// A captioned group of radio items laid out in columns, filled top to bottom. currentIndex is
// the selected item (0 ..) or -1 for none. Assigning an index that moves the selection runs
// onItemChosen at once, nested, and lets its errors reach the code that assigned; a user's
// choice runs it through the error guard.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

namespace zellupo {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, int columns);

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    // Clamps to -1 .. count - 1; runs onItemChosen when the selection moves to an item.
    void setCurrentIndex(int index);
    [[nodiscard]] QRadioButton* button(int index) const { return m_buttons.at(index); }

    std::function<void()> onItemChosen;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSelection();
    void layoutItems();

    std::vector<QRadioButton*> m_buttons;
    int m_columns;
    int m_currentIndex = -1;
};

}  // namespace zellupo
