// Saves where a rename cannot replace the file, for the settings save and the log save
// alike: the file itself is written, keeps its owner, group, mode and every name it has,
// and no temporary file stays behind. Permissions mean nothing to root, and a file of
// someone else needs two users: the folders are made as root, and each save runs in a
// child process that has become the user nobody.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/error.h"
#include "files/profile.h"
#include "files/text_file.h"
#include "support/error_of.h"
#include "support/in_child.h"

namespace zellupo {
namespace {

namespace fs = std::filesystem;
using testing::errorOf;

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<User> nobody() {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return User{entry->pw_uid, entry->pw_gid};
}

// The error text that `save` raises when run as `user` in a child process ("" for none).
std::string errorAsUser(const User& user, const std::function<void()>& save) {
    return testing::textFromChild([&user, &save]() -> std::string {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
            return "could not become the user";
        }
        return errorOf(save);
    });
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> entriesOf(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A folder and a file in it, and who owns them.
struct Situation {
    const char* name;
    bool folderIsTheUsers;
    mode_t folderMode;
    bool fileIsTheUsers;
    mode_t fileMode;
    bool secondName;
};

void PrintTo(const Situation& situation, std::ostream* out) {
    *out << situation.name;
}

// One of the two saves: what it writes over the old text and what the file then holds.
struct Save {
    const char* name;
    std::function<void(const std::string& path)> run;
    std::string expected;
};

constexpr const char* kOld = "[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n";

const Save kSaves[] = {
    {"Settings",
     [](const std::string& path) {
         ProfileEdit edit{Profile(path)};
         edit.writeInteger("Options", "Pick", 6);
         edit.commit();
     },
     "[Options]\r\nPick=6\r\nRandom=43\r\nSelection=3\r\n"},
    {"Log", [](const std::string& path) { saveTextFile(QString::fromStdString(path), "log\r\n"); },
     "log\r\n"},
};

class RenameCannotReplace : public ::testing::TestWithParam<Situation> {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to make files of two users";
        const std::optional<User> user = nobody();
        ASSERT_TRUE(user) << "no user nobody";
        m_user = *user;
        std::string pattern = (fs::temp_directory_path() / "in-place-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::permissions(m_root, fs::perms(0755));
    }
    void TearDown() override {
        if (!m_root.empty()) fs::remove_all(m_root);
    }

    User m_user;
    fs::path m_root;
};

TEST_P(RenameCannotReplace, TheFileItselfIsWrittenAndKeepsOwnerModeAndNames) {
    const Situation& situation = GetParam();
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.name);
        const fs::path folder = m_root / save.name;
        const fs::path file = folder / "Zellupo.ini";
        const fs::path second = folder / "second name";
        fs::create_directory(folder);
        std::ofstream(file, std::ios::binary) << kOld;
        if (situation.secondName) fs::create_hard_link(file, second);
        const User owner{};  // root
        const User& folderOwner = situation.folderIsTheUsers ? m_user : owner;
        const User& fileOwner = situation.fileIsTheUsers ? m_user : owner;
        ASSERT_EQ(::chown(folder.c_str(), folderOwner.uid, folderOwner.gid), 0);
        ASSERT_EQ(::chmod(folder.c_str(), situation.folderMode), 0);
        ASSERT_EQ(::chown(file.c_str(), fileOwner.uid, fileOwner.gid), 0);
        ASSERT_EQ(::chmod(file.c_str(), situation.fileMode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::set<std::string> names = entriesOf(folder);

        EXPECT_EQ(errorAsUser(m_user, [&] { save.run(file.string()); }), "");

        EXPECT_EQ(contentOf(file), save.expected);
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced, not written";
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        if (situation.secondName) {
            EXPECT_EQ(contentOf(second), save.expected);
        }
        EXPECT_EQ(entriesOf(folder), names);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, RenameCannotReplace,
    ::testing::Values(
        // The user's file in a folder of root's that takes no new file from the user.
        Situation{"FolderNotWritable", false, 0755, true, 0640, false},
        // Anyone may add files to a sticky folder, but only rename over their own.
        Situation{"SomeoneElsesFileInAStickyFolder", false, 01777, false, 0666, false},
        // A rename would give the saved name a new file and leave the old text to the other.
        Situation{"FileWithASecondName", true, 0755, true, 0640, true}),
    [](const ::testing::TestParamInfo<Situation>& info) { return info.param.name; });

}  // namespace
}  // namespace zellupo
