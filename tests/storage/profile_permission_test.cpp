// Files and folders that the user may not write, as an unprivileged user sees them (root
// ignores permission bits, so run_unprivileged.sh starts this binary as nobody).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/error.h"
#include "storage/profile.h"
#include "support/error_of.h"
#include "support/one_key.h"

namespace zellupo {
namespace {

using test_support::errorOf;
using test_support::readInteger;
using test_support::writeInteger;

namespace fs = std::filesystem;

class UnwritableProfile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::geteuid(), 0u) << "run this test as an unprivileged user";
        std::string pattern = (fs::temp_directory_path() / "profile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_path = (m_folder / "Zellupo.ini").string();
        std::ofstream(m_path, std::ios::binary) << kOld;
    }
    void TearDown() override {
        fs::permissions(m_folder, fs::perms::owner_all);
        fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);
        fs::remove_all(m_folder);
    }

    std::string content() const {
        std::ifstream in(m_path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::size_t entryCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), {}));
    }

    static constexpr const char* kOld = "[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n";
    fs::path m_folder;
    std::string m_path;
};

TEST_F(UnwritableProfile, AReadOnlyFileInAWritableFolderIsNotReplaced) {
    fs::permissions(m_path, fs::perms(0444));
    const Profile profile(m_path);
    EXPECT_EQ(errorOf([&] { writeInteger(profile, "Options", "Pick", 6); }),
              "Unable to write to " + m_path);
    EXPECT_EQ(content(), kOld);
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0444));
    EXPECT_EQ(entryCount(), 1u);
    EXPECT_EQ(readInteger(profile, "Options", "Pick", 0), 4);
}

TEST_F(UnwritableProfile, AReadOnlyFolderGetsNoNewFileButItsFileIsWrittenInPlace) {
    fs::permissions(m_folder, fs::perms(0555));
    const std::string other = (m_folder / "Other.ini").string();
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(other), "Options", "Pick", 6); }),
              "Unable to write to " + other);
    EXPECT_EQ(entryCount(), 1u);
    // The file itself may be written, and is.
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 6); }), "");
    EXPECT_EQ(content(), "[Options]\r\nPick=6\r\nRandom=43\r\nSelection=3\r\n");
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(UnwritableProfile, AWriteThatChangesNothingStillFailsWhereItCouldNotBeMade) {
    // Pick=4 is what the file already holds: no rewrite is needed, yet the save must
    // report the read-only file as a real rewrite would.
    fs::permissions(m_path, fs::perms(0444));
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 4); }),
              "Unable to write to " + m_path);
    // In a read-only folder a writable file could be written in place: nothing to report.
    fs::permissions(m_path, fs::perms(0644));
    fs::permissions(m_folder, fs::perms(0555));
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 4); }), "");
    EXPECT_EQ(content(), kOld);
}

TEST_F(UnwritableProfile, AnUnreadableFileReadsAsDefaultsAndIsNotOverwritten) {
    fs::permissions(m_path, fs::perms(0200));
    const Profile profile(m_path);
    EXPECT_EQ(readInteger(profile, "Options", "Pick", 42), 42);
    // Its other lines cannot be kept, so the write must not replace it.
    EXPECT_EQ(errorOf([&] { writeInteger(profile, "Options", "Pick", 6); }),
              "Unable to write to " + m_path);
    fs::permissions(m_path, fs::perms(0600));
    EXPECT_EQ(content(), kOld);
    EXPECT_EQ(entryCount(), 1u);
}

TEST_F(UnwritableProfile, ASaveInPlaceKeepsItsCopyOnlyInAFolderOfTheUsersAlone) {
    fs::permissions(m_folder, fs::perms(0555));  // the file is written in place
    const char* state = std::getenv("XDG_STATE_HOME");
    ASSERT_NE(state, nullptr);
    const fs::path copies = fs::path(state) / "zellupo";
    fs::remove_all(copies);  // as an earlier save in place made it
    fs::create_directories(copies.parent_path());
    // The user's own link to a folder of the user's: followed.
    const fs::path elsewhere = fs::path(state) / "elsewhere";
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, copies);
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 6); }), "");
    EXPECT_EQ(content(), "[Options]\r\nPick=6\r\nRandom=43\r\nSelection=3\r\n");
    // The user's own link to a folder that everyone may write: no copy, no save in place.
    fs::remove(copies);
    fs::create_directory_symlink(fs::temp_directory_path(), copies);
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 7); }),
              "Unable to write to " + m_path);
    EXPECT_EQ(content(), "[Options]\r\nPick=6\r\nRandom=43\r\nSelection=3\r\n");
    fs::remove(copies);
}

}  // namespace
}  // namespace zellupo
