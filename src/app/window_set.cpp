#include "app/window_set.h"

#include "about/about_box.h"
#include "about/readme.h"
#include "draws/draws_form.h"
#include "favour/favour_form.h"
#include "mainwindow/main_form.h"
#include "mainwindow/settings_file.h"
#include "platform/application.h"
#include "platform/guard.h"

namespace zellupo {

StartupOptions systemStartupOptions() {
    return {settingsFilePath(), readLocaleSettings(QLocale::system())};
}

WindowSet::WindowSet(DrawSession& session, const StartupOptions& options) {
    m_form1 =
        std::make_unique<TForm1>(session, TForm1::Startup{options.settingsPath, options.locale});
    runGuarded([this] { m_form1->FormCreate(); });
    m_aboutBox = std::make_unique<TAboutBox>();
    m_form2 = std::make_unique<TForm2>();
    m_form3 = std::make_unique<TForm3>(session);
    m_form4 = std::make_unique<Tform4>(session);
    runGuarded([this] { m_form4->FormCreate(); });

    m_aboutBox->setReadMeWindow(m_form2.get());
    m_form1->setWindows(
        {.aboutBox = m_aboutBox.get(), .favourites = m_form4.get(), .drawsData = m_form3.get()});
    m_form3->setMainWindowControls(m_form1->Label6, m_form1->Button4);
    m_form4->setMainWindowLabel(m_form1->Label10);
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
