#include "app/window_set.h"

#include "about/about_box.h"
#include "about/readme.h"
#include "draws/draws_form.h"
#include "favour/favour_form.h"
#include "mainwindow/main_form.h"
#include "platform/guard.h"

namespace zellupo {

void initialiseApplication(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("Zellupo"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zellupo"));
    // Closing the main window ends the program; no other window does.
    application.setQuitOnLastWindowClosed(false);
}

WindowSet::WindowSet(DrawSession& session) {
    m_form1 = std::make_unique<TForm1>(session);
    runGuarded([this] { m_form1->FormCreate(); });
    m_aboutBox = std::make_unique<TAboutBox>();
    m_form2 = std::make_unique<TForm2>();
    m_form3 = std::make_unique<TForm3>(session);
    m_form4 = std::make_unique<Tform4>(session);
    runGuarded([this] { m_form4->FormCreate(); });

    m_aboutBox->setReadMeWindow(m_form2.get());
    m_form1->setWindows({.aboutBox = m_aboutBox.get(), .favourites = m_form4.get()});
    QObject::connect(m_form1.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
}

WindowSet::~WindowSet() {
    runGuarded([this] { m_form1->FormDestroy(); });
    m_form1.reset();
}

int WindowSet::run() {
    m_form1->show();
    return QApplication::exec();
}

}  // namespace zellupo
