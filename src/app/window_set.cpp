#include "app/window_set.h"

#include "about/about_box.h"
#include "about/read_me_window.h"
#include "controls/application.h"
#include "controls/guard.h"
#include "draws/draws_data_window.h"
#include "favourites/favourites_window.h"
#include "mainwindow/main_window.h"
#include "mainwindow/settings_file.h"

namespace zellupo {

StartupOptions systemStartupOptions() {
    return {settingsFilePath(), readLocaleSettings(QLocale::system())};
}

WindowSet::WindowSet(DrawSession& session, const StartupOptions& options) {
    m_mainWindow = std::make_unique<MainWindow>(
        session, MainWindow::Startup{options.settingsPath, options.locale});
    runGuarded([this] { m_mainWindow->onCreated(); });
    m_aboutBox = std::make_unique<AboutBox>();
    m_readMeWindow = std::make_unique<ReadMeWindow>();
    m_drawsDataWindow = std::make_unique<DrawsDataWindow>(session);
    m_favouritesWindow = std::make_unique<FavouritesWindow>(session);
    runGuarded([this] { m_favouritesWindow->onCreated(); });

    // Each secondary window stays in front of the window it is opened from.
    m_aboutBox->setOpener(m_mainWindow.get());
    m_readMeWindow->setOpener(m_aboutBox.get());
    m_drawsDataWindow->setOpener(m_mainWindow.get());
    m_favouritesWindow->setOpener(m_mainWindow.get());
    m_aboutBox->setReadMeWindow(m_readMeWindow.get());
    m_mainWindow->setWindows({.aboutBox = m_aboutBox.get(),
                              .favourites = m_favouritesWindow.get(),
                              .drawsData = m_drawsDataWindow.get()});
    m_drawsDataWindow->setMainWindowControls(m_mainWindow->drawNumberLabel,
                                             m_mainWindow->viewButton);
    m_favouritesWindow->setMainWindowLabel(m_mainWindow->favouritesInUseLabel);
    QObject::connect(m_mainWindow.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
}

WindowSet::~WindowSet() {
    runGuarded([this] { m_mainWindow->onDestroying(); });
    m_mainWindow.reset();
}

int WindowSet::run() {
    m_mainWindow->show();
    return QApplication::exec();
}

}  // namespace zellupo
