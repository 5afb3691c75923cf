// The settings file "Zellupo.ini": the shape of a draw carried from one run to the next.
// The main window loads it once while it is created and saves it once when it is
// destroyed; in between nothing touches the file. The save takes the file as the load read
// it, so a run reads the file once, unless it changed in between.
//
//   [Options]
//   Pick=6          <- DrawSession::pickCount
//   Random=50       <- DrawSession::randomBound
//   Selection=5     <- the "You Pick" group's currentIndex
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

#include "core/draw_session.h"
#include "storage/profile.h"

namespace zellupo {

// Where the settings file of the program at `executable` lives (its full path as the system
// names it, symbolic links resolved). An installed program's folder belongs to the system,
// so a program in one of the folders an installation puts it in (the package's /usr/games)
// keeps the file in the user's configuration folder: $XDG_CONFIG_HOME/zellupo/Zellupo.ini
// when that is an absolute path, else ~/.config/zellupo/Zellupo.ini, the home folder being
// HOME or, when that is unset or empty, the one the password database gives the user.
// Any other program keeps Zellupo.ini beside itself. Paths here are file names carried
// byte for byte (storage/path_bytes.h), so that a folder whose name is not valid UTF-8 is
// still the folder meant.
[[nodiscard]] QString settingsFilePath(const std::string& executable);

// The same for the running program (never the current folder). Needs the application
// object.
[[nodiscard]] QString settingsFilePath();

// The selection group as the load sees it: its index, and the assignment that selects an
// item (clamping, and running the group's click handler when the selection moves).
struct SelectionGroup {
    std::function<std::int32_t()> currentIndex;
    std::function<void(std::int32_t)> setCurrentIndex;
};

// Without a file (or with one too large to be a settings file, see checkSettingsFileSize,
// or one that another program's save in place still holds locked after a short wait):
// randomBound 50, pickCount 6, the group untouched. With one: pickCount,
// randomBound, then the group's index, each from its key or, when the key is missing or
// no number, the value it has now. A "Random" of -2147483648 counts as missing (its
// highest number, one less, does not exist). Never reports a failure. Returns the file as
// it was read, for the save.
ProfileSnapshot loadSettings(const QString& path, DrawSession& session,
                             const SelectionGroup& group);

// Raises an error that names the file when it is too large to be a settings file
// (storage/profile.h, kProfileFileLimit): such a file is neither read nor written, and stays
// as it is. Start-up asks this before the settings are loaded.
void checkSettingsFileSize(const QString& path);

// Writes "Pick", "Random" and "Selection" as they stand, in one replacement of the file
// (ProfileEdit): a reader sees the old values or all three new ones. The file's other lines
// come from `loaded` when the file is still as the load read it, else from a read of the
// file. When the file cannot be written, raises Error("Unable to write to <full path>") and
// the file stays as it was.
void saveSettings(const QString& path, const DrawSession& session, std::int32_t selection,
                  ProfileSnapshot loaded = ProfileSnapshot());

}  // namespace zellupo
