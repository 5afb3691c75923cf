// The fixed set of windows: one of each, created at start-up in a fixed order, kept
// (hidden when not shown) until the program ends, and wired to one another here.
#pragma once

#include <QApplication>
#include <memory>

#include "engine/draw_session.h"
#include "platform/locale_texts.h"

namespace zellupo {

class TForm1;
class TAboutBox;
class TForm2;
class TForm3;
class Tform4;

// Where the program finds what it reads at start-up.
struct StartupOptions {
    QString settingsPath;   // the settings file
    LocaleSettings locale;  // date and time texts
};

// The program's own: the settings file beside the executable, the user's locale.
[[nodiscard]] StartupOptions systemStartupOptions();

class WindowSet {
public:
    // Creates the windows in order - main window, About box, read-me window, Draws Data
    // window, favourite numbers window - each followed by its creation handler.
    WindowSet(DrawSession& session, const StartupOptions& options);
    // Destroys the windows; the main window's destroy handler runs first.
    ~WindowSet();

    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Shows the main window and runs the event loop until it is closed.
    int run();

    [[nodiscard]] TForm1& Form1() const { return *m_form1; }
    [[nodiscard]] TAboutBox& AboutBox() const { return *m_aboutBox; }
    [[nodiscard]] TForm2& Form2() const { return *m_form2; }
    [[nodiscard]] TForm3& Form3() const { return *m_form3; }
    [[nodiscard]] Tform4& form4() const { return *m_form4; }

private:
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TAboutBox> m_aboutBox;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<Tform4> m_form4;
};

}  // namespace zellupo
