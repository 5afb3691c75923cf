/*
 * Asks the user where to save a file and writes the choice back into the SaveDialog. exec builds a
 * PromptingFileDialog from the settings, and its accept override puts the replace or create
 * question before the dialog may close. fileName changes only once a file is chosen; on cancel
 * exec gives false and leaves it alone.
 */
#include "controls/save_dialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace zellupo {
namespace {

// Standard buttons can get icons from the style; a null icon clears them. The buttons must already
// exist when this runs.
void removeButtonIcons(QWidget* parent) {
    for (QPushButton* button : parent->findChildren<QPushButton*>()) button->setIcon(QIcon());
}

bool askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& text,
              QMessageBox::StandardButton defaultButton) {
    QMessageBox box(icon, parent->windowTitle(), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(defaultButton);
    // Escape or closing the box answers No, even where Yes is the default button.
    box.setEscapeButton(QMessageBox::No);
    removeButtonIcons(&box);
    return box.exec() == QMessageBox::Yes;
}

// The file dialog with the two questions asked when the user accepts a file name.
class PromptingFileDialog : public QFileDialog {
public:
    PromptingFileDialog(QWidget* parent, const SaveDialog& settings)
        : QFileDialog(parent, settings.title), m_settings(settings) {}

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo file(files.first());
            const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
            // An existing file can get only the replace question, a new name only the create
            // question; a folder gets neither and is left to the base class.
            if (!file.isDir()) {
                if (file.exists() && m_settings.confirmOverwrite &&
                    !askYesNo(this, QMessageBox::Warning, replaceQuestion(name), QMessageBox::No)) {
                    // Returning without the base accept keeps the dialog open, so the user can
                    // pick another name.
                    return;
                }
                if (!file.exists() && m_settings.confirmCreate &&
                    !askYesNo(this, QMessageBox::Question, createQuestion(name),
                              QMessageBox::Yes)) {
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    // A reference, not a copy: the settings must outlive the dialog, as they do in exec, where the
    // dialog is a local.
    const SaveDialog& m_settings;
};

}  // namespace

bool SaveDialog::exec(QWidget* parent) {
    PromptingFileDialog dialog(parent, *this);
    // A native dialog would not go through the accept override, and neither question would be
    // asked.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The questions are asked above, both in the same way.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(nameFilters(filter));
    dialog.setDefaultSuffix(defaultSuffix);
    if (!fileName.isEmpty()) dialog.selectFile(fileName);
    removeButtonIcons(&dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    fileName = QFileInfo(chosen.first()).absoluteFilePath();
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
