// The profile functions on real files: reading anew each time, writing by replacement,
// and what a failed or killed write leaves behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/error.h"
#include "platform/profile.h"
#include "support/error_of.h"

namespace zellupo {
namespace {

using testing::errorOf;

namespace fs = std::filesystem;

class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "Zellupo.ini").string();
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
    std::string m_path;
};

TEST_F(ProfileFile, ReadsTheFileAnewOnEveryCallAndNeverCreatesIt) {
    const Profile profile(m_path);
    EXPECT_EQ(profile.readText("Options", "Pick", "none"), "none");
    EXPECT_EQ(profile.readInteger("Options", "Pick", 42), 42);
    EXPECT_FALSE(fs::exists(m_path));

    put(m_path, "[Options]\nPick=0x7\nRandom=4a\n");
    EXPECT_EQ(profile.readText("Options", "Pick", "none"), "0x7");
    EXPECT_EQ(profile.readInteger("Options", "Pick", 42), 7);
    EXPECT_EQ(profile.readInteger("Options", "Random", 42), 42);
    EXPECT_EQ(profile.readInteger("Options", "Selection", 42), 42);

    put(m_path, "[Options]\nPick=3\n");
    EXPECT_EQ(profile.readInteger("Options", "Pick", 42), 3);
}

TEST_F(ProfileFile, WritesCreateTheFileWithCrLfAndUsualPermissions) {
    const mode_t previous = ::umask(022);
    const Profile profile(m_path);
    profile.writeInteger("Options", "Pick", 6);
    profile.writeInteger("Options", "Random", -2147483648);
    profile.writeText("Options", "Selection", "5");
    ::umask(previous);

    EXPECT_EQ(contentOf(m_path), "[Options]\r\nPick=6\r\nRandom=-2147483648\r\nSelection=5\r\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0644));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

TEST_F(ProfileFile, AWriteKeepsTheFilesPermissionsAndOtherLines) {
    put(m_path, "; mine\n[Options]\nPick=0x7\n[Other]\nA=1\n");
    fs::permissions(m_path, fs::perms(0600));
    Profile(m_path).writeInteger("Options", "Pick", 7);
    EXPECT_EQ(contentOf(m_path), "; mine\r\n[Options]\r\nPick=7\r\n[Other]\r\nA=1\r\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0600));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

TEST_F(ProfileFile, AWriteThroughALinkReplacesTheFileItPointsTo) {
    fs::create_directory(m_folder / "real");
    const std::string real = (m_folder / "real" / "settings.ini").string();
    put(real, "[Options]\nPick=1\n");
    fs::create_symlink(real, m_path);

    Profile(m_path).writeInteger("Options", "Pick", 2);
    EXPECT_TRUE(fs::is_symlink(m_path));
    EXPECT_EQ(contentOf(real), "[Options]\r\nPick=2\r\n");
}

TEST_F(ProfileFile, AWriteThatCannotBeDoneNamesTheFullPath) {
    // Paths that even root cannot write: a missing folder and a folder in the file's place.
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    const Profile relative("missing/Zellupo.ini");
    fs::current_path(before);
    EXPECT_EQ(relative.fullPath(), (m_folder / "missing" / "Zellupo.ini").string());
    EXPECT_EQ(errorOf([&] { relative.writeInteger("Options", "Pick", 6); }),
              "Unable to write to " + relative.fullPath());

    fs::create_directory(m_path);
    EXPECT_EQ(errorOf([&] { Profile(m_path).writeInteger("Options", "Pick", 6); }),
              "Unable to write to " + m_path);
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_EQ(Profile(m_path).readInteger("Options", "Pick", 42), 42);
}

// A settings file large enough that no write of it fits under a 1 KiB file size limit.
std::string largeSettings() {
    std::string text = "[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n";
    for (int i = 0; i < 100; ++i) text += "; a note that makes the file larger than 1 KiB\r\n";
    return text;
}

void limitFileSize(rlim_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Writes with a 1 KiB file size limit in force and its signal at its default action,
// which kills the process at the first write past the limit.
void writeUnderFileSizeSignal(const std::string& path) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_DFL);
    limitFileSize(1024);
    Profile(path).writeInteger("Options", "Pick", 7);
    std::_Exit(0);
}

TEST_F(ProfileFile, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
    const std::string old = largeSettings();
    put(m_path, old);

    // With the signal ignored, writing past the limit fails (EFBIG) after the first KiB.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    limitFileSize(1024);
    const std::string error = errorOf([&] { Profile(m_path).writeInteger("Options", "Pick", 7); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previous);

    EXPECT_EQ(error, "Unable to write to " + m_path);
    EXPECT_EQ(contentOf(m_path), old);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

TEST_F(ProfileFile, KillingTheProgramDuringAWriteLeavesTheOldFileWhole) {
    const std::string old = largeSettings();
    put(m_path, old);

    // The child is killed by SIGXFSZ in the middle of writing the new text.
    EXPECT_EXIT(writeUnderFileSizeSignal(m_path), ::testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_EQ(contentOf(m_path), old);
    // What the killed write left is a partial temporary file beside it, never the file.
    const std::vector<std::string> entries = folderEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(fs::file_size(m_folder / entries[0]), 1024u);
    EXPECT_EQ(entries[1], "Zellupo.ini");

    Profile(m_path).writeInteger("Options", "Pick", 7);
    EXPECT_EQ(Profile(m_path).readInteger("Options", "Pick", 0), 7);
}

}  // namespace
}  // namespace zellupo
