// The main window, the first window of the set: from here the user shapes and makes
// draws and opens the other windows. Closing it ends the program.
#pragma once

#include <QPushButton>

#include "engine/draw_session.h"
#include "platform/form.h"

namespace zellupo {

class TForm1 : public Form {
    Q_OBJECT

public:
    explicit TForm1(DrawSession& session);

    // The windows that the navigation buttons show; the window set hands them over once
    // it has created them.
    struct Windows {
        Form* aboutBox = nullptr;
        Form* favourites = nullptr;
    };
    void setWindows(const Windows& windows) { m_windows = windows; }

    void FormCreate();
    void FormDestroy();

    void Button1Click();  // About
    void Button2Click();  // Exit
    void Button5Click();  // Favourite

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button5 = nullptr;

private:
    DrawSession& m_session;
    Windows m_windows;
};

}  // namespace zellupo
