/*
 * Builds the windows, joins them by signals and runs the event loop. The constructor makes them
 * one after another, sets which window each secondary one opens from, and only then connects their
 * signals. After that, run shows the main window and blocks until its finished signal quits the
 * application. The creation and destroy handlers go through runGuarded.
 */
#include "app/window_set.h"

#include "platform/system_facts.h"
#include "storage/settings_file.h"
#include "widgets/connect_guarded.h"
#include "windows/about_box.h"
#include "windows/draws_data_window.h"
#include "windows/favourites_window.h"
#include "windows/main_window.h"
#include "windows/read_me_window.h"

namespace zellupo {

StartupOptions systemStartupOptions() {
    return {settingsFilePath(), readLocaleSettings(QLocale::system())};
}

WindowSet::WindowSet(DrawSession& session, const StartupOptions& options) {
    SystemFacts facts = gatherSystemFacts();
    m_mainWindow = std::make_unique<MainWindow>(
        session, MainWindow::Startup{options.settingsPath, options.locale, facts.owner});
    // The other windows are neither made nor connected yet, so a signal sent from this handler
    // reaches none of them.
    runGuarded([this] { m_mainWindow->onCreated(); });
    // Moving the facts is allowed only here, after the main window's start-up data has taken the
    // owner from them.
    m_aboutBox = std::make_unique<AboutBox>(std::move(facts));
    m_readMeWindow = std::make_unique<ReadMeWindow>();
    m_drawsDataWindow = std::make_unique<DrawsDataWindow>(session);
    m_favouritesWindow = std::make_unique<FavouritesWindow>(session);
    runGuarded([this] { m_favouritesWindow->onCreated(); });

    MainWindow* main = m_mainWindow.get();
    AboutBox* about = m_aboutBox.get();
    ReadMeWindow* readMe = m_readMeWindow.get();
    DrawsDataWindow* drawsData = m_drawsDataWindow.get();
    FavouritesWindow* favourites = m_favouritesWindow.get();
    // Each secondary window stays in front of the window it is opened from.
    about->setOpener(main);
    readMe->setOpener(about);
    drawsData->setOpener(main);
    favourites->setOpener(main);

    connectGuarded(main, &MainWindow::aboutRequested, about, &QDialog::exec);
    connectGuarded(main, &MainWindow::favouritesRequested, favourites, &QDialog::exec);
    connectGuarded(main, &MainWindow::logRequested, drawsData, &DrawsDataWindow::showLog);
    connectGuarded(main, &MainWindow::drawMade, drawsData, &DrawsDataWindow::appendLine);
    connectGuarded(about, &AboutBox::readMeRequested, readMe, &QDialog::exec);
    connectGuarded(drawsData, &DrawsDataWindow::logCleared, main, &MainWindow::onLogCleared);
    connectGuarded(favourites, &FavouritesWindow::favouritesSwitched, main,
                   &MainWindow::onFavouritesSwitched);
    // QDialog sends finished whether it is accepted or rejected, so either way of closing ends the
    // loop in run.
    QObject::connect(main, &QDialog::finished, qApp, &QCoreApplication::quit);
}

WindowSet::~WindowSet() {
    runGuarded([this] { m_mainWindow->onDestroying(); });
    // Declared first, the main window would otherwise be destroyed last. Resetting it here ends it
    // while the windows its signals are connected to still exist.
    m_mainWindow.reset();
}

int WindowSet::run() {
    m_mainWindow->show();
    return QApplication::exec();
}

}  // namespace zellupo
