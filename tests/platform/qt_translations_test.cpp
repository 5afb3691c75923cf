// Under a German locale (ctest runs this binary with LANG and LC_ALL de_DE.UTF-8) Qt's own
// dialog texts and buttons speak German, while every text of the program stays as it is.
#include "platform/qt_translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <algorithm>
#include <string>

#include "app/window_set.h"
#include "support/modal_driver.h"
#include "support/test_window_set.h"
#include "windows/save_dialog.h"

namespace zellupo {
namespace {

using test_support::driveModals;

// Takes out the ampersand that marks a keyboard shortcut, so that a label compares by its words
// alone.
QString plain(QString text) {
    return text.remove(QLatin1Char('&'));
}

// Every text property that is not empty, of every window and of everything in it, in a
// fixed order: the windows by caption, their contents in the order they were made. Digits
// are left out, so that the start time the main window shows does not count.
QStringList everyText() {
    QWidgetList windows = QApplication::topLevelWidgets();
    // Qt promises no order for the top-level widgets, and two snapshots can only be compared entry
    // by entry when both list the windows alike.
    std::sort(windows.begin(), windows.end(), [](const QWidget* a, const QWidget* b) {
        return a->windowTitle() < b->windowTitle();
    });
    QStringList texts;
    for (QWidget* window : windows) {
        // The window goes in first by hand, because findChildren returns only what is below it, at
        // any depth.
        QObjectList objects{window};
        for (QObject* child : window->findChildren<QObject*>()) objects.append(child);
        for (const QObject* object : objects) {
            const QMetaObject* meta = object->metaObject();
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                const QVariant value = property.read(object);
                const bool text = value.typeId() == QMetaType::QString ||
                                  value.typeId() == QMetaType::QStringList;
                // A plain string converts to a list of one, so both kinds of property take the
                // same path. A list whose entries are all empty counts as empty too.
                if (!text || value.toStringList().join(QString()).isEmpty()) continue;
                // The window, class, object name and property in front of the value tell where a
                // difference sits when the comparison fails.
                texts << window->windowTitle() + " / " + meta->className() + " " +
                             object->objectName() + " " + property.name() + ": " +
                             value.toStringList().join('|').remove(QRegularExpression("[0-9]"));
            }
        }
    }
    return texts;
}

// The windows as the program makes them, each shown once so that it makes its controls.
QStringList textsOfTheWindows() {
    // The set is local, so a second call builds its windows anew; texts set while a window is made
    // then pass through whatever translators are installed by that time.
    test_support::TestWindowSet program;
    program.windows();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->show();
        window->hide();
    }
    // Must be read here, while the set still exists.
    return everyText();
}

class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QLocale::system().name(), "de_DE") << "ctest runs this with LANG=de_DE.UTF-8";
    }
    void TearDown() override {
        // The translators are found as children of the application object. Left installed, they
        // would also be active in the next test's first snapshot, which has to be taken without
        // them.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
};

TEST_F(GermanLocale, TheSaveDialogSpeaksGermanAroundTheProgramsOwnTexts) {
    ASSERT_TRUE(installQtTranslations(QLocale::system()));
    QTemporaryDir dir;
    // Has no suffix and does not exist yet, so accepting it brings in both the default suffix and
    // the question whether to create the file.
    const QString chosen = dir.filePath("Ziehungen");
    QStringList dialogTexts;
    QString title;
    QStringList filters;
    QString offered;
    QStringList questionTexts;
    SaveDialog dialog;
    dialog.title = "Save Zellupo Data File";
    dialog.fileName = "Zellupo.txt";
    dialog.defaultSuffix = "TXT";
    dialog.filter = "Zellupo Data Files|*.TXT*";
    // The steps are handed over before exec(), which blocks while the dialogs are open. The first
    // step meets the file dialog, the second the question that follows its Save button.
    driveModals({[&](QWidget* modal) {
                     auto* files = qobject_cast<QFileDialog*>(modal);
                     // A failed ASSERT here leaves only this step, not the whole test.
                     ASSERT_NE(files, nullptr) << "no file dialog";
                     title = files->windowTitle();
                     filters = files->nameFilters();
                     // This object name, like those of the labels and the button box below, is
                     // given by Qt's own file dialog, not by the program.
                     auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
                     offered = edit->text();
                     // The three labels and then the two buttons are collected in the order in
                     // which the expected list names them.
                     for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                         dialogTexts << plain(files->findChild<QLabel*>(label)->text());
                     }
                     auto* buttons = files->findChild<QDialogButtonBox*>("buttonBox");
                     dialogTexts << plain(buttons->button(QDialogButtonBox::Save)->text())
                                 << plain(buttons->button(QDialogButtonBox::Cancel)->text());
                     edit->setText(chosen);
                     QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
                 },
                 [&](QWidget* modal) {
                     auto* question = qobject_cast<QMessageBox*>(modal);
                     ASSERT_NE(question, nullptr) << "no question";
                     questionTexts << question->windowTitle() << question->text()
                                   << plain(question->button(QMessageBox::Yes)->text())
                                   << plain(question->button(QMessageBox::No)->text());
                     QTest::mouseClick(question->button(QMessageBox::Yes), Qt::LeftButton);
                 }});
    // Yes to the question makes exec() return true; the strings collected by the steps are
    // compared only after that.
    ASSERT_TRUE(dialog.exec());

    EXPECT_EQ(
        dialogTexts,
        (QStringList{"Suchen in:", "Dateiname:", "Dateien des Typs:", "Speichern", "Abbrechen"}));
    EXPECT_EQ(title, "Save Zellupo Data File");
    // The filter given as "name|pattern" reaches Qt in its own form, with the pattern in
    // parentheses.
    EXPECT_EQ(filters, QStringList{"Zellupo Data Files (*.TXT*)"});
    EXPECT_EQ(offered, "Zellupo.txt");
    // The question's title and text stay the program's own, and the text already names the path
    // with the suffix added; only its buttons are German.
    EXPECT_EQ(questionTexts, (QStringList{"Save Zellupo Data File", createQuestion(chosen + ".TXT"),
                                          "Ja", "Nein"}));
    // fileName serves both ways: it held the suggested name before exec() and holds the chosen
    // full path after it.
    EXPECT_EQ(dialog.fileName, chosen + ".TXT");
}

TEST_F(GermanLocale, NoTextOfTheProgramsWindowsIsTranslated) {
    // Has to be taken before the translators are installed, as it is the measure for the second
    // snapshot.
    const QStringList untranslated = textsOfTheWindows();
    ASSERT_TRUE(installQtTranslations(QLocale::system()));
    const QStringList translated = textsOfTheWindows();
    // Two empty snapshots would be equal as well, so this and the next check make sure that the
    // windows' contents were really collected.
    EXPECT_GT(untranslated.size(), 100);
    EXPECT_TRUE(untranslated.join('\n').contains("&Generate"));
    // Where they differ, the first difference shows.
    const auto [left, right] = std::mismatch(untranslated.begin(), untranslated.end(),
                                             translated.begin(), translated.end());
    // When one list is longer, its first extra entry is set against an empty string. That cannot
    // pass as equal, because each entry holds at least its separators.
    EXPECT_EQ(left == untranslated.end() ? std::string() : left->toStdString(),
              right == translated.end() ? std::string() : right->toStdString());
}

}  // namespace
}  // namespace zellupo
