// A captioned group of radio items laid out in columns, filled top to bottom. currentIndex is
// the selected item (0 ..) or -1 for none; item i is the radio button named "item<i>". The user's
// choice of another item emits itemChosen(); an index assigned in code emits nothing, and
// setCurrentIndex() tells the assigning code whether the selection moved to an item.
#pragma once

#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <vector>

namespace zellupo {

class RadioGroup : public QGroupBox {
    Q_OBJECT

public:
    RadioGroup(QWidget* parent, const QString& caption, const QStringList& items, int columns);

    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    // Clamps to -1 .. count - 1; true when the selection moved to an item.
    bool setCurrentIndex(int index);

Q_SIGNALS:
    // The user chose the item `index`, by mouse, by the arrow keys that move between the
    // items, or by a screen reader's toggle.
    void itemChosen(int index);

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
