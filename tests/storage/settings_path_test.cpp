// Where a program keeps its settings file: beside itself, unless it runs from the folder
// the package installs it in; then in the configuration folder that the environment names,
// taken byte for byte, and the account's home folder when HOME is unset.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "core/draw_session.h"
#include "storage/path_bytes.h"
#include "storage/settings_file.h"

namespace zellupo {
namespace {

namespace fs = std::filesystem;

// The program as the package installs it.
const std::string kInstalledProgram = "/usr/games/zellupo";

void setOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

// HOME and XDG_CONFIG_HOME as the test's main set them, put back at the end.
class InstalledSettingsPath : public ::testing::Test {
protected:
    void SetUp() override {
        m_home = std::getenv("HOME");
        m_config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_FALSE(m_home.empty());
        m_folder = m_home + "/installed";
        fs::create_directory(m_folder);
    }
    void TearDown() override {
        ::setenv("HOME", m_home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        fs::remove_all(m_folder);
    }

    std::string m_home;
    std::string m_config;
    std::string m_folder;
};

struct PathCase {
    const char* what;
    std::optional<std::string> home;    // below the test's folder; none: unset
    std::optional<std::string> config;  // XDG_CONFIG_HOME below the folder; none: unset
    std::string expected;               // below the folder
};

TEST_F(InstalledSettingsPath, FollowsTheEnvironmentByItsBytesAndSavesThere) {
    const PathCase cases[] = {
        {"HOME not UTF-8", "/home\xff", std::nullopt, "/home\xff/.config/zellupo/Zellupo.ini"},
        {"XDG_CONFIG_HOME not UTF-8", "/home", "/config\xfe", "/config\xfe/zellupo/Zellupo.ini"},
        {"UTF-8 names", "/h\xc3\xa9", std::nullopt, "/h\xc3\xa9/.config/zellupo/Zellupo.ini"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        setOrUnset("HOME", c.home ? std::optional(m_folder + *c.home) : std::nullopt);
        setOrUnset("XDG_CONFIG_HOME",
                   c.config ? std::optional(m_folder + *c.config) : std::nullopt);
        const std::string expected = m_folder + c.expected;
        const QString path = settingsFilePath(kInstalledProgram);
        EXPECT_EQ(pathBytes(path), expected);

        DrawSession session;
        session.pickCount = 4;
        session.randomBound = 43;
        saveSettings(path, session, 3);
        struct stat status {};
        EXPECT_EQ(::stat(expected.c_str(), &status), 0) << "the file is where the path says";
        DrawSession loaded;
        loadSettings(path, loaded, {[] { return 0; }, [](std::int32_t) {}});
        EXPECT_EQ(loaded.pickCount, 4);
        EXPECT_EQ(loaded.randomBound, 43);
        fs::remove_all(m_folder);
        fs::create_directory(m_folder);
    }
}

TEST_F(InstalledSettingsPath, WithoutHomeTakesTheAccountsHomeFolder) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string expected = std::string(account->pw_dir) + "/.config/zellupo/Zellupo.ini";
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        setOrUnset("HOME", home);
        ::unsetenv("XDG_CONFIG_HOME");
        // Only the path: the account's real home folder is never written by a test.
        EXPECT_EQ(pathBytes(settingsFilePath(kInstalledProgram)), expected);
    }
}

// Only the installed folder itself counts, by whatever name it is reached; every other
// program keeps the file beside itself, whatever the environment says.
TEST_F(InstalledSettingsPath, AnyOtherProgramKeepsItBesideItself) {
    const std::string link = m_folder + "/games-link";
    fs::create_directory_symlink("/usr/games", link);
    const std::string config = m_folder + "/config";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const struct {
        std::string executable;
        std::string expected;
    } cases[] = {
        {link + "/zellupo", config + "/zellupo/Zellupo.ini"},
        {"/usr/games/../games/zellupo", config + "/zellupo/Zellupo.ini"},
        {"/usr/games/sub/zellupo", "/usr/games/sub/Zellupo.ini"},
        {"/usr/gamesx/zellupo", "/usr/gamesx/Zellupo.ini"},
        {"/usr/zellupo", "/usr/Zellupo.ini"},
        {m_folder + "/build\xff/zellupo", m_folder + "/build\xff/Zellupo.ini"},
    };
    for (const auto& [executable, expected] : cases) {
        EXPECT_EQ(pathBytes(settingsFilePath(executable)), expected) << executable;
    }
}

}  // namespace
}  // namespace zellupo
