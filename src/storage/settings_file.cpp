#include "storage/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/error.h"
#include "platform/environment.h"
#include "platform/home_folder.h"
#include "storage/path_bytes.h"
#include "storage/profile.h"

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

// Whether there is no settings file to read at path: nothing at all, a folder, or a file
// far too large to be one.
bool noFileAt(const QString& path) {
    struct stat status {};
    return ::stat(pathBytes(path).c_str(), &status) != 0 || S_ISDIR(status.st_mode) ||
           oversizeProfileFile(pathBytes(path));
}

// The folders down to the file's, made where missing; what fails shows when the file is
// written. (By the path's bytes: a folder name need not be valid UTF-8.)
void makeFolderOf(const QString& path) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(pathBytes(path)).parent_path(),
                                        ignored);
}

// Whether folder is one that an installation puts the program in, by whatever name it is
// reached. The build names those folders, separated by ':'.
bool isInstalledFolder(const std::string& folder) {
    const std::string_view installed = ZELLUPO_INSTALLED_FOLDERS;
    for (std::size_t start = 0; start < installed.size();) {
        const std::size_t end = std::min(installed.find(':', start), installed.size());
        std::error_code missing;
        if (std::filesystem::equivalent(installed.substr(start, end - start), folder, missing)) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

QString settingsFilePath(const std::string& executable) {
    const std::string folder = executable.substr(0, executable.rfind('/') + 1);
    if (!isInstalledFolder(folder)) return pathFromBytes(folder + kFileName);
    std::string config = environmentVariable("XDG_CONFIG_HOME");
    if (!config.starts_with('/')) config = homeFolder() + "/.config";
    return pathFromBytes(config + "/zellupo/" + kFileName);
}

QString settingsFilePath() {
    // The running program as the system names it; the application object's name for it
    // would lose a folder name that is not valid UTF-8.
    std::string executable(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length > 0 && static_cast<std::size_t>(length) < executable.size()) {
        executable.resize(static_cast<std::size_t>(length));
    } else {
        executable = pathBytes(QCoreApplication::applicationFilePath());
    }
    return settingsFilePath(executable);
}

ProfileSnapshot loadSettings(const QString& path, DrawSession& session,
                             const SelectionGroup& group) {
    ProfileSnapshot read;
    if (noFileAt(path)) {
        session.setRandomBound(50);
        session.setPickCount(6);
        return read;
    }
    // The three keys from one read of the file.
    const std::vector<std::optional<std::int32_t>> values =
        profileAt(path).readIntegers(kSection, {kPick, kRandom, kSelection}, &read);
    // Another program is writing it in place and has not ended: as without a file.
    if (read.locked()) {
        session.setRandomBound(50);
        session.setPickCount(6);
        return read;
    }
    session.setPickCount(values[0].value_or(session.pickCount));
    const std::int32_t random = values[1].value_or(session.randomBound);
    if (random != INT32_MIN) session.setRandomBound(random);
    group.setCurrentIndex(values[2].value_or(group.currentIndex()));
    return read;
}

void checkSettingsFileSize(const QString& path) {
    if (const std::optional<std::uint64_t> size = oversizeProfileFile(pathBytes(path))) {
        throw Error(pathBytes(path) + " is too large to be a settings file (" +
                    std::to_string(*size) +
                    " bytes): Zellupo leaves it as it is and starts with its first-run settings");
    }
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
