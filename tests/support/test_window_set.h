// The program's window set as the program makes it, over a session of its own and a
// settings file in a temporary folder of its own, which goes with it. The set is made at the
// first call of windows(), so that a test may prepare the session or the file before;
// endRun() ends it as the program ends (the settings are written), and the next windows()
// starts the program again on the same file. Tests that use it link zellupo_app.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include "app/window_set.h"
#include "core/draw_session.h"

namespace zellupo::test_support {

class TestWindowSet {
public:
    [[nodiscard]] QString settingsPath() const {
        return m_folder.filePath(QStringLiteral("Zellupo.ini"));
    }
    WindowSet& windows() {
        if (!m_windows)
            m_windows.emplace(session, StartupOptions{settingsPath(), LocaleSettings{}});
        return *m_windows;
    }
    void endRun() { m_windows.reset(); }

private:
    QTemporaryDir m_folder;

public:
    DrawSession session;

private:
    std::optional<WindowSet> m_windows;  // ends before the session and the folder
};

}  // namespace zellupo::test_support
