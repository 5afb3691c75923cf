// The fixed set of windows: one of each, created at start-up in a fixed order, kept
// (hidden when not shown) until the program ends, and wired to one another here: a window
// asks for another or tells what happened with a signal, and the set connects each signal
// to the window that acts on it.
#pragma once

#include <QApplication>
#include <memory>

#include "core/draw_session.h"
#include "platform/locale_texts.h"

namespace zellupo {

class MainWindow;
class AboutBox;
class ReadMeWindow;
class DrawsDataWindow;
class FavouritesWindow;

// Where the program finds what it reads at start-up.
struct StartupOptions {
    QString settingsPath;   // the settings file
    LocaleSettings locale;  // date and time texts
};

// The program's own: the settings file beside the executable, the user's locale.
[[nodiscard]] StartupOptions systemStartupOptions();

class WindowSet {
public:
    // Gathers the system facts, then creates the windows in order - main window, About box,
    // read-me window, Draws Data window, favourite numbers window - each followed by its
    // creation handler.
    WindowSet(DrawSession& session, const StartupOptions& options);
    // Destroys the windows; the main window's destroy handler runs first.
    ~WindowSet();

    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Shows the main window and runs the event loop until it is closed.
    int run();

    [[nodiscard]] MainWindow& mainWindow() const { return *m_mainWindow; }
    [[nodiscard]] AboutBox& aboutBox() const { return *m_aboutBox; }
    [[nodiscard]] ReadMeWindow& readMeWindow() const { return *m_readMeWindow; }
    [[nodiscard]] DrawsDataWindow& drawsDataWindow() const { return *m_drawsDataWindow; }
    [[nodiscard]] FavouritesWindow& favouritesWindow() const { return *m_favouritesWindow; }

private:
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<AboutBox> m_aboutBox;
    std::unique_ptr<ReadMeWindow> m_readMeWindow;
    std::unique_ptr<DrawsDataWindow> m_drawsDataWindow;
    std::unique_ptr<FavouritesWindow> m_favouritesWindow;
};

}  // namespace zellupo
