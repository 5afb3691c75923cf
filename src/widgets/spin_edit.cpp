#include "widgets/spin_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace zellupo {
namespace {

// The editor, seen by a screen reader as the box itself from the start.
QLineEdit* makeEditor(QWidget* parent) {
    return new QLineEdit(parent);
}

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setObjectName(arrow == Qt::UpArrow ? "upButton" : "downButton");
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(SpinEdit::kRepeatDelayMs);
    button->setAutoRepeatInterval(SpinEdit::kRepeatIntervalMs);
    button->setAccessibleName(arrow == Qt::UpArrow ? QObject::tr("Up") : QObject::tr("Down"));
    return button;
}

// Whether the window holding `widget` has a default button that Enter presses.
bool windowHasDefaultButton(const QWidget* widget) {
    const auto buttons = widget->window()->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) {
        return b->isDefault() && b->isVisible() && b->isEnabled();
    });
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent, int minValue, int maxValue, int value, DeleteKey deleteKey)
    : QWidget(parent),
      m_minValue(minValue),
      m_maxValue(maxValue),
      m_deleteKey(deleteKey),
      m_edit(makeEditor(this)),
      m_up(makeArrow(this, Qt::UpArrow)),
      m_down(makeArrow(this, Qt::DownArrow)) {
    m_edit->setObjectName("editor");
    m_edit->setText(QString::number(std::clamp(value, minValue, maxValue)));
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setAcceptDrops(false);
    m_edit->setDragEnabled(false);
    m_edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_edit->installEventFilter(this);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);

    // value() +/- 1 cannot overflow: value() lies within minimum .. maximum or is the
    // minimum, and the limits are small.
    connect(m_up, &QToolButton::clicked, this, [this] { editValue(this->value() + 1); });
    connect(m_down, &QToolButton::clicked, this, [this] { editValue(this->value() - 1); });
}

void SpinEdit::setName(const QString& name) {
    setAccessibleName(name);
    m_edit->setAccessibleName(name);
}

int SpinEdit::value() const {
    bool ok = false;
    const int value = m_edit->text().toInt(&ok, 10);
    return ok ? value : m_minValue;
}

bool SpinEdit::setValue(int value) {
    const QString text = QString::number(std::clamp(value, m_minValue, m_maxValue));
    if (text == m_edit->text()) return false;
    m_edit->setText(text);
    // The reader hears the new value from the editor, which has the focus, and the box.
    if (QAccessible::isActive()) {
        for (QObject* box : {static_cast<QObject*>(m_edit), static_cast<QObject*>(this)}) {
            QAccessibleValueChangeEvent changed(box, this->value());
            QAccessible::updateAccessibility(&changed);
        }
    }
    return true;
}

void SpinEdit::editValue(int value) {
    if (setValue(value)) Q_EMIT valueEdited();
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            return handleKey(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // The middle button would paste the selection.
            return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
        default:
            return false;
    }
}

// Decides what a key does in the editor: true when the key is used up here.
bool SpinEdit::handleKey(QKeyEvent* key) {
    const int k = key->key();
    if (k == Qt::Key_Up || k == Qt::Key_Down) {
        editValue(k == Qt::Key_Up ? value() + 1 : value() - 1);
        return true;
    }
    if (k == Qt::Key_Delete && m_deleteKey == DeleteKey::RemovesDigits &&
        key->modifiers() == Qt::NoModifier) {
        const QString before = m_edit->text();
        m_edit->event(key);
        if (m_edit->text() != before) Q_EMIT valueEdited();
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (windowHasDefaultButton(this)) return false;  // the editor passes it to the window
        QApplication::beep();
        return true;
    }
    // Keys that move the cursor, select, copy or leave the box go on as usual.
    const bool harmless = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home ||
                          k == Qt::Key_End || k == Qt::Key_Tab || k == Qt::Key_Backtab ||
                          k == Qt::Key_Escape || key->matches(QKeySequence::Copy) ||
                          key->matches(QKeySequence::SelectAll);
    if (harmless) return false;
    // Every other key is refused; one that would type or erase sounds the beep.
    const bool typing = (!key->text().isEmpty() && key->text().at(0).isPrint()) ||
                        k == Qt::Key_Backspace || k == Qt::Key_Delete;
    if (typing && !key->modifiers().testFlag(Qt::ControlModifier)) QApplication::beep();
    return true;
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int arrowWidth = 15;
    const int half = height() / 2;
    m_edit->setGeometry(rect());
    m_edit->setTextMargins(0, 0, arrowWidth - 2, 0);
    m_up->setGeometry(width() - arrowWidth - 1, 1, arrowWidth, half - 1);
    m_down->setGeometry(width() - arrowWidth - 1, half, arrowWidth, height() - half - 1);
}

}  // namespace zellupo
