/*
 * Supplies the text of a read-only note and the window that displays it. The constructor creates
 * all controls at once: the text area fills the space above a bottom panel holding the button, and
 * the lines from readMeNote are joined into one text for it. The button ends the modal run through
 * setModalResult.
 */
#include "about/readme.h"

#include <QApplication>

#include "about/about_settings.h"

namespace zellupo {

QStringList readMeNote() {
    const QString email = QString::fromUtf8(about::kEmailAddress);
    const QString site = QString::fromUtf8(about::kWebSiteCaption);
    // The e-mail address, site caption and author come from the about settings, but the version
    // number in the text is a literal and has to be edited by hand. Empty entries become blank
    // lines.
    return {
        QStringLiteral("For my family, who put up with me and my"),
        QStringLiteral("keyboard through many long evenings."),
        QString(),
        QStringLiteral("Zellupo began as a few lines that picked the"),
        QStringLiteral("numbers for my own weekly ticket. Release by"),
        QStringLiteral("release it has grown, and version 2.21 now"),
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

TForm2::TForm2()
    : Form(QStringLiteral("Additional Stuff I Want You To Read"), 304, 364, Border::ToolWindow) {
    // Changing a window flag hides a window that is already visible, so this is done before the
    // first show.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Starts from the current palette and replaces only the two text roles; the other colours stay
    // as they were.
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    black.setColor(QPalette::Text, Qt::black);
    setPalette(black);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    // The panel's top, 331, is also the text area's height, and 331 + 33 gives the window's 364.
    // Change these together.
    Panel1->setGeometry(0, 331, 304, 33);
    Button1 = new QPushButton(QStringLiteral("Return"), Panel1);
    Button1->setGeometry(100, 8, 101, 21);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 0, 304, 331);
    Memo1->setReadOnly(true);
    Memo1->setAccessibleName(QStringLiteral("Read me"));
    // Lines too wide for the window wrap. With both scroll bars off nothing shows that text lies
    // below the edge, so check the fit when lengthening the note.
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlainText(readMeNote().join(QLatin1Char('\n')));
    setTabOrder(Button1, Memo1);

    connect(Button1, &QPushButton::clicked, this, [this] { setModalResult(1); });
}

}  // namespace zellupo
