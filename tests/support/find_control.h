// A window's controls, and the parts of a control, reached as Qt's own tests reach them: by
// type and object name.
#pragma once

#include <QLineEdit>
#include <QObject>
#include <QRadioButton>
#include <QString>
#include <stdexcept>

namespace zellupo::test_support {

// The child of `window` of this type and object name. A missing one fails the test: the
// exception ends it and GoogleTest reports it.
template <typename Control>
Control* findControl(const QObject& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        throw std::logic_error("no control named " + name.toStdString() + " in " +
                               window.objectName().toStdString() + " " +
                               window.metaObject()->className());
    }
    return control;
}

// The editor of a spin box (a SpinEdit), which holds its number and takes its keys.
inline QLineEdit* spinEditor(const QObject& spinBox) {
    return findControl<QLineEdit>(spinBox, QStringLiteral("editor"));
}

// Item `index` (0 ..) of a radio group (a RadioGroup).
inline QRadioButton* groupItem(const QObject& group, int index) {
    return findControl<QRadioButton>(group, QStringLiteral("item%1").arg(index));
}

}  // namespace zellupo::test_support
