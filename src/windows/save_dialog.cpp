#include "windows/save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

namespace zellupo {
namespace {

void removeButtonIcons(QWidget* parent) {
    for (QPushButton* button : parent->findChildren<QPushButton*>()) button->setIcon(QIcon());
}

// Runs a dialog opened from `parent` and gives the keyboard back to the parent once it has
// closed. The window manager alone may not: when a question and the chooser it was asked
// from close one after the other, openbox may leave the keyboard with neither the window
// they were opened from nor any other.
int execFrom(QWidget* parent, QDialog& dialog) {
    const int result = dialog.exec();
    if (parent != nullptr && parent->isVisible()) parent->activateWindow();
    return result;
}

bool askYesNo(QWidget* parent, const QString& title, QMessageBox::Icon icon, const QString& text,
              QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(QMessageBox::No);
    removeButtonIcons(&box);
    return execFrom(parent, box) == QMessageBox::Yes;
}

// Whether the dialog is the toolkit's own. Qt decides it as the dialog is shown (the
// platform theme's chooser, where the theme has one and it could be shown) and offers no
// public question for it; where the desktop's chooser came up, the file dialog marks itself
// as not shown on screen, the mark it keeps until it is shown again.
bool isWidgetBased(const QFileDialog& dialog) {
    return !dialog.testAttribute(Qt::WA_DontShowOnScreen);
}

// The file dialog that asks the two questions when the user accepts a file name in the
// toolkit's own dialog, which stays open after a No.
class PromptingFileDialog : public QFileDialog {
public:
    PromptingFileDialog(QWidget* parent, const SaveDialog& settings)
        : QFileDialog(parent, settings.title), m_settings(settings) {}

protected:
    // The toolkit's dialog makes its widgets only when it is first shown.
    void showEvent(QShowEvent* event) override {
        QFileDialog::showEvent(event);
        removeButtonIcons(this);
    }

    void accept() override {
        const QStringList files = selectedFiles();
        if (isWidgetBased(*this) && !files.isEmpty() &&
            !confirmSaveTarget(this, m_settings, files.first())) {
            return;
        }
        QFileDialog::accept();
    }

private:
    const SaveDialog& m_settings;
};

}  // namespace

bool SaveDialog::exec(QWidget* parent) {
    QString offered = fileName;
    while (true) {
        PromptingFileDialog dialog(parent, *this);
        // The questions are the program's own, in every dialog.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(nameFilters(filter));
        dialog.setDefaultSuffix(defaultSuffix);
        if (!offered.isEmpty()) dialog.selectFile(offered);
        if (execFrom(parent, dialog) != QDialog::Accepted) return false;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty()) return false;
        const QString path = QFileInfo(chosen.first()).absoluteFilePath();
        // A desktop's chooser has closed by now: its questions come after it, and a No
        // opens it again.
        if (!isWidgetBased(dialog) && !confirmSaveTarget(parent, *this, path)) {
            offered = path;
            continue;
        }
        fileName = path;
        return true;
    }
}

bool confirmSaveTarget(QWidget* parent, const SaveDialog& settings, const QString& chosen) {
    const QFileInfo file(chosen);
    if (file.isDir()) return true;
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    if (file.exists() && settings.confirmOverwrite) {
        return askYesNo(parent, settings.title, QMessageBox::Warning, replaceQuestion(name),
                        QMessageBox::No);
    }
    if (!file.exists() && settings.confirmCreate) {
        return askYesNo(parent, settings.title, QMessageBox::Question, createQuestion(name),
                        QMessageBox::Yes);
    }
    return true;
}

QStringList nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

QString replaceQuestion(const QString& fileName) {
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(fileName);
}

QString createQuestion(const QString& fileName) {
    return QStringLiteral("%1 does not exist.\nDo you want to create it?").arg(fileName);
}

}  // namespace zellupo
