// The save-file dialog: a title, a file name that is offered and afterwards holds the chosen
// full path, a default extension for names typed without one, a file-type filter, and a
// question before an existing file is replaced or a new one created. It is the desktop's own
// file chooser where the desktop offers one (a GTK or KDE platform theme, a portal), else the
// toolkit's widget-based dialog. The two questions are the program's own either way: asked
// while the widget-based dialog stays open, or once a desktop's chooser has closed, which
// then opens again on the same name when the answer is No.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zellupo {

class SaveDialog {
public:
    QString title;
    // The name offered; after a completed dialog, the chosen file's full path.
    QString fileName;
    // Appended with a dot to a name typed without an extension ("TXT" gives ".TXT").
    QString defaultSuffix;
    // Pairs of description and pattern, all separated by "|": "Text Files|*.txt".
    QString filter;
    bool confirmOverwrite = true;  // ask before replacing an existing file
    bool confirmCreate = true;     // ask before creating a file that does not exist yet

    // Runs the dialog; true when the user chose a file (its full path is then in fileName).
    bool exec(QWidget* parent = nullptr);
};

// The filter in the file dialog's own form: "Text Files|*.txt;*.log" gives
// {"Text Files (*.txt *.log)"}.
[[nodiscard]] QStringList nameFilters(const QString& filter);

// Asks the question that the chosen file calls for (replace an existing file, create a
// missing one), where `settings` asks for it; true when the file may be written.
[[nodiscard]] bool confirmSaveTarget(QWidget* parent, const SaveDialog& settings,
                                     const QString& chosen);

// Texts of the two questions for a file's full name.
[[nodiscard]] QString replaceQuestion(const QString& fileName);
[[nodiscard]] QString createQuestion(const QString& fileName);

}  // namespace zellupo
