#include "widgets/accessible_controls.h"

#include <QAccessibleWidget>

#include "widgets/fixed_window.h"
#include "widgets/gauge.h"
#include "widgets/guard.h"
#include "widgets/link_label.h"
#include "widgets/notice.h"
#include "widgets/spin_edit.h"

namespace zellupo {
namespace {

// A progress bar whose percentage the reader only reads. It offers no value to set: a
// value interface would come with Increase and Decrease actions that could do nothing.
class AccessibleGauge : public QAccessibleWidget {
public:
    explicit AccessibleGauge(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return QString::number(static_cast<Gauge*>(object())->percentDone()) + u'%';
        }
        return QAccessibleWidget::text(t);
    }
};

// A spin box whose value the reader sets or steps as the user does, within its limits and
// in steps of 1. Both the box and its editor, which holds the focus, are seen so; neither
// offers its text to be read or written as text, so the number changes only by the box's
// own rules.
class AccessibleSpinEdit : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleSpinEdit(QWidget* widget, SpinEdit* box)
        : QAccessibleWidget(widget, QAccessible::SpinBox), m_box(box) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return control()->value(); }
    QVariant maximumValue() const override { return control()->maximum(); }
    QVariant minimumValue() const override { return control()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(control()->value());
        return QAccessibleWidget::text(t);
    }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int number = value.toInt(&ok);
        SpinEdit* box = control();
        if (ok && box->isEnabled()) box->editValue(number);
    }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction()) {
            control()->upButton()->click();
        } else if (action == decreaseAction()) {
            control()->downButton()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    SpinEdit* control() const { return m_box; }

    SpinEdit* m_box;
};

// A link whose Press action clicks it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        const auto* link = static_cast<const LinkLabel*>(object());
        if (t == QAccessible::Name && link->accessibleName().isEmpty()) return link->text();
        if (t == QAccessible::Value) return linkTarget(link->url(), link->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        auto* link = static_cast<LinkLabel*>(object());
        runGuarded([link] { link->click(); });
    }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String(FixedWindow::staticMetaObject.className())) {
        // The main window is a frame, the windows opened from it are dialogs.
        auto* window = static_cast<FixedWindow*>(object);
        return new QAccessibleWidget(
            window, window->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
    }
    if (className == QLatin1String(LinkLabel::staticMetaObject.className())) {
        return new AccessibleLink(static_cast<LinkLabel*>(object));
    }
    if (className == QLatin1String(SpinEdit::staticMetaObject.className())) {
        auto* box = static_cast<SpinEdit*>(object);
        return new AccessibleSpinEdit(box, box);
    }
    if (className == QLatin1String("QLineEdit")) {
        // A line edit in a SpinEdit is its editor.
        auto* box = qobject_cast<SpinEdit*>(object->parent());
        if (box != nullptr) {
            return new AccessibleSpinEdit(static_cast<QWidget*>(object), box);
        }
        return nullptr;
    }
    if (className == QLatin1String(Gauge::staticMetaObject.className())) {
        return new AccessibleGauge(static_cast<Gauge*>(object));
    }
    if (className == QLatin1String(Notice::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<Notice*>(object), QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void installAccessibleControls() {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}

}  // namespace zellupo
