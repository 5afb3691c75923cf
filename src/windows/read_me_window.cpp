/*
 * Builds the text of the note and the fixed-size modal window that shows it. readMeNote() returns
 * the lines, and buildControls() joins them with line breaks into a read-only editor above a strip
 * with the Return button. The editor has no scroll bars, so text and window size depend on each
 * other.
 */
#include "windows/read_me_window.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/version.h"
#include "widgets/fixed_colours.h"
#include "windows/about_settings.h"

namespace zellupo {

// The lines are broken by hand to suit the width of the note. There are 22 of them, two blank, and
// the tests check that number, so a change of text has to keep the count and the fit in step.
QStringList readMeNote() {
    const QString email = QString::fromUtf8(about::kEmailAddress);
    const QString site = QString::fromUtf8(about::kWebSiteCaption);
    return {
        QStringLiteral("For my family, who put up with me and my"),
        QStringLiteral("keyboard through many long evenings."),
        QString(),
        QStringLiteral("Zellupo began as a few lines that picked the"),
        QStringLiteral("numbers for my own weekly ticket. Release by"),
        QStringLiteral("release it has grown, and version ") + QLatin1String(kVersion) +
            QStringLiteral(" now"),
        QStringLiteral("has favourite numbers, a log of every draw,"),
        QStringLiteral("printing and saving."),
        QStringLiteral("If your lottery uses a selection that Zellupo"),
        QStringLiteral("does not offer yet, e-mail me the details (how"),
        QStringLiteral("many numbers are drawn, and the highest) at"),
        email + QStringLiteral(" and I will try to add it"),
        QStringLiteral("to the next release."),
        QString(),
        QStringLiteral("Many thanks to all of you who sent me your"),
        QStringLiteral("suggestions, and to those who sent gifts: you"),
        QStringLiteral("keep this program growing."),
        QStringLiteral("Do visit my web site at ") + site,
        QStringLiteral("for news and new releases, and join the"),
        QStringLiteral("mailing list there to hear of them first."),
        QStringLiteral("Good luck with your numbers!"),
        QStringLiteral("    ") + QString::fromUtf8(about::kAuthor),
    };
}

ReadMeWindow::ReadMeWindow()
    : FixedWindow(QStringLiteral("Additional Stuff I Want You To Read"), 304, 364,
                  Border::ToolWindow) {
    // Set before the window is first shown, because changing the flags of a visible widget hides
    // it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    fixTextColour(this, Qt::black);
}

void ReadMeWindow::buildControls() {
    auto* buttonPanel = new QFrame(this);
    buttonPanel->setObjectName("buttonPanel");
    buttonPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    buttonPanel->setLineWidth(1);
    // The strip fills the rest of the window below the note: 331 + 33 = 364, the full height.
    buttonPanel->setGeometry(0, 331, 304, 33);
    auto* returnButton = new QPushButton(QStringLiteral("Return"), buttonPanel);
    returnButton->setObjectName("returnButton");
    returnButton->setGeometry(100, 8, 101, 21);

    auto* note = new QPlainTextEdit(this);
    note->setObjectName("note");
    note->setGeometry(0, 0, 304, 331);
    note->setReadOnly(true);
    note->setAccessibleName(QStringLiteral("Read me"));
    note->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With both bars off, a line too many would be cut off with nothing to show that more follows.
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets Tab move on to the button instead of being taken by the editor.
    note->setTabChangesFocus(true);
    note->setPlainText(readMeNote().join(QLatin1Char('\n')));
    setTabOrder(returnButton, note);
    // Only the button closes the window: there is no default button for Enter in the note.
    returnButton->setAutoDefault(false);
    // The keyboard starts on the button rather than in the note, which also accepts focus.
    setInitialFocus(returnButton);

    connect(returnButton, &QPushButton::clicked, this, [this] { done(1); });
}

}  // namespace zellupo
