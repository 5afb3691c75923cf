#include "widgets/guard.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace zellupo {
namespace {

ErrorBoxRecorder& recorder() {
    static ErrorBoxRecorder instance;
    return instance;
}

}  // namespace

void setErrorBoxRecorder(ErrorBoxRecorder recorder_) {
    recorder() = std::move(recorder_);
}

void showErrorBox(const std::string& message) {
    const QString caption = QGuiApplication::applicationDisplayName();
    const std::string text = message + ".";
    if (recorder()) {
        recorder()(caption.toStdString(), text);
        return;
    }
    // Also on the standard error stream, as the box reads, for whoever runs the program from
    // a terminal or a script.
    qCritical().noquote() << caption + QStringLiteral(": ") + QString::fromStdString(text);
    QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as in every window
    box.exec();
}

}  // namespace zellupo
