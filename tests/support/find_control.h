// A window's controls, reached as Qt's own tests reach them: by type and object name.
#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace zellupo::testing {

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

}  // namespace zellupo::testing
