#include "controls/accessible_controls.h"

#include <QAccessibleWidget>

#include "controls/gauge.h"
#include "controls/guard.h"
#include "controls/spin_edit.h"

namespace zellupo {
namespace {

// A value that the reader only reads.
class AccessibleGauge : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleGauge(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(gauge()->percentDone()) + u'%';
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return gauge()->value(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return gauge()->maximum(); }
    QVariant minimumValue() const override { return gauge()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    Gauge* gauge() const { return static_cast<Gauge*>(object()); }
};

// A value that the reader sets or steps as the user does: through the error guard, with
// the box's handler running when the number changes.
class AccessibleSpinEdit : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSpinEdit(SpinEdit* box) : QAccessibleWidget(box, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(box()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return box()->value(); }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (ok && box()->isEnabled()) runGuarded([this, number] { box()->setValue(number); });
    }
    QVariant maximumValue() const override { return box()->maximum(); }
    QVariant minimumValue() const override { return box()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override {
        return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == increaseAction()) {
            box()->upButton()->click();
        } else if (action == decreaseAction()) {
            box()->downButton()->click();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    SpinEdit* box() const { return static_cast<SpinEdit*>(object()); }
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    if (className == QLatin1String(SpinEdit::staticMetaObject.className())) {
        return new AccessibleSpinEdit(static_cast<SpinEdit*>(object));
    }
    if (className == QLatin1String(Gauge::staticMetaObject.className())) {
        return new AccessibleGauge(static_cast<Gauge*>(object));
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
