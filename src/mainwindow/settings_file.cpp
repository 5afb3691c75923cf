#include "mainwindow/settings_file.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <climits>
#include <filesystem>
#include <string>

#include "files/path_bytes.h"
#include "files/profile.h"
#include "system/environment.h"

namespace zellupo {
namespace {

constexpr const char* kSection = "Options";
constexpr const char* kPick = "Pick";
constexpr const char* kRandom = "Random";
constexpr const char* kSelection = "Selection";

constexpr const char* kFileName = "Zellupo.ini";

Profile profileAt(const QString& path) {
    return Profile(pathBytes(path));
}

// Whether there is no file to read at path: nothing at all, or a folder.
bool noFileAt(const QString& path) {
    struct stat status {};
    return ::stat(pathBytes(path).c_str(), &status) != 0 || S_ISDIR(status.st_mode);
}

// The folders down to the file's, made where missing; what fails shows when the file is
// written.
void makeFolderOf(const QString& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(pathBytes(path)).parent_path(),
                                        ignored);
}

// The user's home folder: HOME, else the account's entry in the password database.
std::string homeFolder() {
    std::string home = environmentVariable("HOME");
    if (home.empty()) {
        if (const passwd* account = ::getpwuid(::getuid())) home = account->pw_dir;
    }
    return home;
}

}  // namespace

QString settingsFileBesideExecutable() {
    // The running program as the system names it; the application object's name for it
    // would lose a folder name that is not valid UTF-8.
    std::string executable(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length > 0 && static_cast<std::size_t>(length) < executable.size()) {
        executable.resize(static_cast<std::size_t>(length));
    } else {
        executable = pathBytes(QCoreApplication::applicationFilePath());
    }
    return pathFromBytes(executable.substr(0, executable.rfind('/') + 1) + kFileName);
}

QString settingsFileInConfigFolder() {
    std::string config = environmentVariable("XDG_CONFIG_HOME");
    if (!config.starts_with('/')) config = homeFolder() + "/.config";
    return pathFromBytes(config + "/zellupo/" + kFileName);
}

QString settingsFilePath() {
#ifdef ZELLUPO_INSTALLED
    // An installed program's folder belongs to the system: the file lives in the user's
    // own configuration folder instead, in the same format.
    return settingsFileInConfigFolder();
#else
    return settingsFileBesideExecutable();
#endif
}

ProfileSnapshot loadSettings(const QString& path, DrawSession& session,
                             const SelectionGroup& group) {
    ProfileSnapshot read;
    if (noFileAt(path)) {
        session.randomBound = 50;
        session.pickCount = 6;
        return read;
    }
    // The three keys from one read of the file.
    const std::vector<std::optional<std::int32_t>> values =
        profileAt(path).readIntegers(kSection, {kPick, kRandom, kSelection}, &read);
    session.pickCount = values[0].value_or(session.pickCount);
    const std::int32_t random = values[1].value_or(session.randomBound);
    if (random != INT32_MIN) session.randomBound = random;
    group.setCurrentIndex(values[2].value_or(group.currentIndex()));
    return read;
}

void saveSettings(const QString& path, const DrawSession& session, std::int32_t selection,
                  ProfileSnapshot loaded) {
    // The user's configuration folder may not exist yet (an installed program's first run).
    makeFolderOf(path);
    // One replacement of the file for all three keys: a save that is cut short, or two
    // programs ending at the same moment, never leave a file that mixes old and new values.
    ProfileEdit save(profileAt(path), std::move(loaded));
    save.writeInteger(kSection, kPick, session.pickCount);
    save.writeInteger(kSection, kRandom, session.randomBound);
    save.writeInteger(kSection, kSelection, selection);
    save.commit();
}

}  // namespace zellupo
