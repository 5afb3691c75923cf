/*
 * Makes the gauge and the spin edit readable to assistive tools through Qt's accessibility
 * interfaces. Once the factory is installed, Qt calls it with a class name and an object, and gets
 * back the matching interface or null. A shared template answers for the number and its limits
 * straight from the control, so no copy of the value can go stale; the two derived classes add the
 * spoken text and what a reader may change.
 */
#include "controls/accessible_controls.h"

#include <QAccessibleWidget>

#include "controls/gauge.h"
#include "controls/spin_edit.h"

namespace zellupo {
namespace {

// A control with a number that the reader sees with its limits and its step of 1.
template <typename Control>
class AccessibleNumber : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    AccessibleNumber(Control* control, QAccessible::Role role) : QAccessibleWidget(control, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the value interface is the second base, at another address than the
        // object itself, and the caller gets only a void pointer to it.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return control()->value(); }
    QVariant maximumValue() const override { return control()->maximum(); }
    QVariant minimumValue() const override { return control()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }

protected:
    // The cast is unchecked and relies on the factory having matched the class name first.
    Control* control() const { return static_cast<Control*>(object()); }
};

// A progress bar whose value the reader only reads.
class AccessibleGauge : public AccessibleNumber<Gauge> {
public:
    explicit AccessibleGauge(Gauge* gauge) : AccessibleNumber(gauge, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text t) const override {
        // The spoken value is the percentage, while currentValue gives the gauge's own number.
        if (t == QAccessible::Value) return QString::number(control()->percentDone()) + u'%';
        return QAccessibleWidget::text(t);
    }
    // The interface demands this method; doing nothing keeps the gauge read-only.
    void setCurrentValue(const QVariant&) override {}
};

// A spin box whose value the reader sets or steps as the user does.
class AccessibleSpinEdit : public AccessibleNumber<SpinEdit> {
public:
    explicit AccessibleSpinEdit(SpinEdit* box) : AccessibleNumber(box, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(control()->value());
        return QAccessibleWidget::text(t);
    }
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const int number = value.toInt(&ok);
        SpinEdit* box = control();
        // A value that does not convert, such as the text "abc", leaves the box as it was, and so
        // does a disabled box; "12" arrives as 12.
        if (ok && box->isEnabled()) box->editValue(number);
    }

    QStringList actionNames() const override {
        // The inherited actions stay on offer after the two steps, and doAction passes them on to
        // the base class.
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
};

QAccessibleInterface* accessibleControl(const QString& className, QObject* object) {
    // Qt asks again with each base class's name while it gets null, so a class derived from one of
    // these controls is served too.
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
    // The static's initialiser runs once, so further calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}

}  // namespace zellupo
