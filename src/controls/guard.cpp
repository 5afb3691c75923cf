#include "controls/guard.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace zellupo {
namespace {

// The error boxes, also written to the standard error stream for whoever runs the program
// from a terminal or a script. QT_LOGGING_RULES="zellupo.guard.critical=false" silences them.
Q_LOGGING_CATEGORY(lcGuard, "zellupo.guard")

ErrorBoxRecorder& recorder() {
    static ErrorBoxRecorder instance;
    return instance;
}

QtMessageHandler& previousHandler() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The error box's line reads as the box does, "caption: text.", without the category name
// that Qt's messages of a named category carry: it goes on as a message of Qt's default
// category, written as the message handler in place writes those (pattern and all).
void writeGuardMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool guard =
        context.category != nullptr && qstrcmp(context.category, lcGuard().categoryName()) == 0;
    const QMessageLogContext plain(context.file, context.line, context.function, "default");
    const QMessageLogContext& written = guard ? plain : context;
    if (previousHandler() != nullptr) return previousHandler()(type, written, message);
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, written, message).toLocal8Bit().constData());
}

void logErrorBox(const QString& caption, const std::string& text) {
    static const bool installed = [] {
        previousHandler() = qInstallMessageHandler(writeGuardMessages);
        return true;
    }();
    (void)installed;
    qCCritical(lcGuard).noquote() << caption + QStringLiteral(": ") + QString::fromStdString(text);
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
    logErrorBox(caption, text);
    QMessageBox box(QMessageBox::Critical, caption, QString::fromStdString(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setIcon(QIcon());  // a plain "OK", as in every window
    box.exec();
}

}  // namespace zellupo
