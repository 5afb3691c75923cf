#include "widgets/radio_group.h"

#include <algorithm>

namespace zellupo {

RadioGroup::RadioGroup(QWidget* parent, const QString& caption, const QStringList& items,
                       int columns)
    : QGroupBox(caption, parent), m_columns(std::max(columns, 1)) {
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        button->setAccessibleName(caption + QLatin1Char(' ') + items[i]);
        // The user's choice, by mouse, by the arrow keys that move between items, or by a
        // screen reader's toggle: each checks the item. The group checks its items itself
        // only once its index has moved, so those never count as a choice.
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) {
            if (!checked || i == m_currentIndex) return;
            setCurrentIndex(i);
            Q_EMIT itemChosen(i);
        });
        m_buttons.push_back(button);
    }
}

bool RadioGroup::setCurrentIndex(int index) {
    index = std::clamp(index, -1, static_cast<int>(m_buttons.size()) - 1);
    const bool moved = index != m_currentIndex;
    m_currentIndex = index;
    showSelection();
    return moved && index >= 0;
}

void RadioGroup::showSelection() {
    for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
        QRadioButton* button = m_buttons[i];
        const bool selected = i == m_currentIndex;
        // Tab enters the group at its selected item (the first when none is); the arrow
        // keys move between the items.
        const bool tabStop = selected || (m_currentIndex < 0 && i == 0);
        button->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (button->isChecked() == selected) continue;
        // Auto-exclusive buttons cannot be unchecked directly; "no item" needs that.
        button->setAutoExclusive(false);
        button->setChecked(selected);
        button->setAutoExclusive(true);
    }
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    layoutItems();
}

void RadioGroup::layoutItems() {
    const int count = static_cast<int>(m_buttons.size());
    if (count == 0) return;
    const int rows = (count + m_columns - 1) / m_columns;
    const QRect area = contentsRect().adjusted(6, 0, -2, -2);
    const int columnWidth = area.width() / m_columns;
    const int rowHeight = area.height() / rows;
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        m_buttons[i]->setGeometry(area.left() + column * columnWidth, area.top() + row * rowHeight,
                                  columnWidth, rowHeight);
    }
}

}  // namespace zellupo
