// Saves where a rename cannot replace the file, for the settings save and the log save
// alike: the file itself is written, keeps its owner, group, mode and every name it has,
// and no temporary file stays behind. Permissions mean nothing to root, and a file of
// someone else needs two users: the folders are made as root, and each save runs in a
// child process that has become the user nobody.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QString>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "core/error.h"
#include "safe_save/replace_file.h"
#include "safe_save/rollback_copy.h"
#include "storage/profile.h"
#include "storage/text_file.h"
#include "support/error_of.h"
#include "support/files_log_lines.h"
#include "support/in_child.h"

namespace zellupo {
namespace {

namespace fs = std::filesystem;
using test_support::errorOf;

struct User {
    uid_t uid = 0;
    gid_t gid = 0;
};

std::optional<User> nobody() {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return User{entry->pw_uid, entry->pw_gid};
}

// The error text that `save` raises when run as `user` in a child process ("" for none),
// with `state` as the user's state folder. `prepare` runs in the child first, as root.
std::string errorAsUser(const User& user, const fs::path& state, const std::function<void()>& save,
                        const std::function<void()>& prepare = {}) {
    return test_support::textFromChild([&]() -> std::string {
        if (prepare) prepare();
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) {
            return "could not become the user";
        }
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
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
    std::error_code missing;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, missing)) {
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

// One of the two saves: what it writes over the old text, what the file then holds, and
// how its error names a file it may not write.
struct Save {
    const char* name;
    std::function<void(const std::string& path)> run;
    std::string expected;
    const char* failure;
};

constexpr const char* kOld = "[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n";

const Save kSaves[] = {
    {"Settings",
     [](const std::string& path) {
         ProfileEdit edit{Profile(path)};
         edit.writeInteger("Options", "Pick", 6);
         edit.commit();
     },
     "[Options]\r\nPick=6\r\nRandom=43\r\nSelection=3\r\n", "Unable to write to "},
    {"Log", [](const std::string& path) { saveTextFile(QString::fromStdString(path), "log\r\n"); },
     "log\r\n", "Cannot create file "},
};

// A folder of root's for the test, and the user nobody.
class TwoUsers : public ::testing::Test {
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
        m_state = m_root / "state";
        fs::create_directory(m_state);
        ASSERT_EQ(::chown(m_state.c_str(), m_user.uid, m_user.gid), 0);
    }
    void TearDown() override {
        if (!m_root.empty()) fs::remove_all(m_root);
    }

    // What a save of `user` raises ("" for none).
    std::string saveAs(const User& user, const Save& save, const fs::path& file,
                       const std::function<void()>& prepare = {}) const {
        return errorAsUser(
            user, m_state, [&] { save.run(file.string()); }, prepare);
    }

    // A folder that everyone may add files to, as /tmp.
    fs::path sharedFolder(const std::string& name, const User& owner) const {
        fs::path folder = m_root / name;
        fs::create_directory(folder);
        EXPECT_EQ(::chown(folder.c_str(), owner.uid, owner.gid), 0);
        EXPECT_EQ(::chmod(folder.c_str(), 01777), 0);
        return folder;
    }

    User m_user;
    fs::path m_root;
    fs::path m_state;  // the user's state folder, for rollback copies
};

class RenameCannotReplace : public TwoUsers, public ::testing::WithParamInterface<Situation> {};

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

        EXPECT_EQ(saveAs(m_user, save, file), "");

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
        EXPECT_EQ(entriesOf(m_state / "zellupo"), std::set<std::string>{});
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

TEST_F(TwoUsers, NamesPlantedBesideTheTargetCannotBlockASave) {
    const User root{};
    const fs::path shared = sharedFolder("shared", root);
    for (const Save& save : kSaves) {
        SCOPED_TRACE(save.name);
        const fs::path file = shared / (std::string(save.name) + ".ini");
        // Another user (root) plants the names that a save of this process would have tried,
        // and a few more.
        const auto plant = [&file] {
            std::string stem = ".";
            stem += file.filename().string();
            stem += ".tmp";
            for (int i = 0; i < 100; ++i) {
                std::ofstream(file.parent_path() /
                              (stem + std::to_string(::getpid()) + "-" + std::to_string(i)));
            }
            std::ofstream(file.parent_path() / (stem + "000000000000"));
        };
        EXPECT_EQ(saveAs(m_user, save, file, plant), "");
        EXPECT_EQ(contentOf(file),
                  save.name == std::string("Log") ? save.expected : "[Options]\r\nPick=6\r\n");
    }
}

// The kernel's rule for links in shared folders (fs.protected_symlinks), set to a value while
// this lives and put back after. Tests that run at the same time take turns (a lock file), so
// that each puts back the value it found.
class LinkRule {
public:
    explicit LinkRule(int value)
        : m_lock(::open("/tmp/zellupo-link-rule.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        ::flock(m_lock.get(), LOCK_EX);
        m_saved = current();
        set(value);
    }
    LinkRule(const LinkRule&) = delete;
    LinkRule& operator=(const LinkRule&) = delete;
    ~LinkRule() { set(m_saved); }

    static int current() {
        std::ifstream in(kSetting);
        int value = -1;
        in >> value;
        return value;
    }
    // Both values where this process may change the setting, else the one in force.
    static std::vector<int> values() {
        const int now = current();
        if (now < 0) return {};
        std::ofstream out(kSetting);
        out << now << std::flush;
        if (!out) return {now};
        return {0, 1};
    }

private:
    static void set(int value) { std::ofstream(kSetting) << value << std::flush; }

    static constexpr const char* kSetting = "/proc/sys/fs/protected_symlinks";
    FileDescriptor m_lock;
    int m_saved = 0;
};

// A link in a folder that everyone may add files to, and who follows it.
struct PlantedLink {
    const char* name;
    bool linkIsTheUsers;     // else root's
    bool folderIsTheUsers;   // else root's
    bool savedByTheUser;     // else by root
    bool followedUnderRule;  // with fs.protected_symlinks = 1
};

void PrintTo(const PlantedLink& link, std::ostream* out) {
    *out << link.name;
}

class LinkInASharedFolder : public TwoUsers, public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(LinkInASharedFolder, IsFollowedExactlyWhereTheKernelWouldFollowIt) {
    const PlantedLink& link = GetParam();
    const User root{};
    const User& linkOwner = link.linkIsTheUsers ? m_user : root;
    const User& saver = link.savedByTheUser ? m_user : root;
    const fs::path shared = sharedFolder("shared", link.folderIsTheUsers ? m_user : root);
    // The saver's own files, which the link points to: one there, one not yet.
    const fs::path own = m_root / "own";
    fs::create_directory(own);
    ASSERT_EQ(::chown(own.c_str(), saver.uid, saver.gid), 0);
    const std::vector<int> values = LinkRule::values();
    ASSERT_FALSE(values.empty()) << "fs.protected_symlinks cannot be read";
    for (const int rule : values) {
        const LinkRule setting(rule);
        const bool followed = rule == 0 || link.followedUnderRule;
        for (const Save& save : kSaves) {
            SCOPED_TRACE(::testing::Message()
                         << "fs.protected_symlinks=" << rule << ", " << save.name);
            const fs::path target = own / (std::string(save.name) + ".ini");
            const fs::path created = own / (std::string(save.name) + "-new.ini");
            const fs::path planted = shared / (std::string(save.name) + ".ini");
            const fs::path dangling = shared / (std::string(save.name) + "-new.ini");
            fs::remove(created);
            std::ofstream(target, std::ios::binary) << kOld;
            ASSERT_EQ(::chown(target.c_str(), saver.uid, saver.gid), 0);
            for (const auto& [from, to] :
                 {std::pair{planted, target}, std::pair{dangling, created}}) {
                fs::remove(from);
                fs::create_symlink(to, from);
                ASSERT_EQ(::lchown(from.c_str(), linkOwner.uid, linkOwner.gid), 0);
            }

            // What the kernel itself lets the saver do through the link.
            const std::string kernel = test_support::textFromChild([&]() -> std::string {
                if (::setgid(saver.gid) != 0 || ::setuid(saver.uid) != 0) return "no user";
                const int fd = ::open(planted.c_str(), O_WRONLY | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
                return fd >= 0 ? "followed" : "refused";
            });
            EXPECT_EQ(kernel, followed ? "followed" : "refused");

            EXPECT_EQ(saveAs(saver, save, planted),
                      followed ? "" : save.failure + planted.string());
            EXPECT_EQ(contentOf(target), followed ? save.expected : kOld);
            EXPECT_EQ(saveAs(saver, save, dangling),
                      followed ? "" : save.failure + dangling.string());
            EXPECT_EQ(fs::exists(created), followed);
            EXPECT_TRUE(fs::is_symlink(planted));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LinkInASharedFolder,
    ::testing::Values(
        // Someone else's link, in root's /tmp, that would make root write a file of root's.
        PlantedLink{"PlantedByAnotherUser", true, false, false, false},
        // The same in a shared folder of the user's, by root, against the user.
        PlantedLink{"PlantedInTheUsersFolder", false, true, true, false},
        // A link of the folder's owner is trusted, and so is the user's own.
        PlantedLink{"TheFolderOwnersLink", false, false, true, true},
        PlantedLink{"TheUsersOwnLink", true, false, true, true}),
    [](const ::testing::TestParamInfo<PlantedLink>& info) { return info.param.name; });

// A rollback copy as the program's first version wrote it: the old content only.
std::string firstFormatCopy(const FileIdentity& identity, const std::string& path,
                            const std::string& content) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : path + content) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    char header[200];
    std::snprintf(header, sizeof header,
                  "zellupo-rollback 1 %016" PRIx64 " %016" PRIx64 " %016llx %016" PRIx64
                  " %016" PRIx64 " %08" PRIx32 "\n",
                  static_cast<std::uint64_t>(identity.device),
                  static_cast<std::uint64_t>(identity.inode), identity.birthNs,
                  static_cast<std::uint64_t>(content.size()), hash,
                  static_cast<std::uint32_t>(path.size()));
    return header + path + content;
}

// Where the copies of a planted state folder are, and who made them.
struct PlantedState {
    const char* name;
    enum {
        SharedFolder,
        LinkToOthersFolder,
        FolderOthersMayWrite,
        OthersCopy,
        CopyOthersMayRead,
        CopyWithASecondName
    } kind;
    bool inPlaceSaveRefused;  // no private folder for a copy of the save's own
    const char* reason;       // how the refusal ends, where it is told
};

void PrintTo(const PlantedState& state, std::ostream* out) {
    *out << state.name;
}

class PlantedCopy : public TwoUsers, public ::testing::WithParamInterface<PlantedState> {};

// Another user's copies, in a state folder the user (root here) does not alone control,
// name the user's file and hold content of that user's choosing, in the first format and in
// the present one (whose new content is what the file holds and more, as a save cut short
// would have left it). The start puts none of them back and deletes none.
TEST_P(PlantedCopy, IsNeverPutBackNorDeleted) {
    const PlantedState& planted = GetParam();
    const User root{};
    const fs::path own = m_root / "own";
    fs::create_directory(own);
    const fs::path file = own / "Zellupo.ini";
    std::ofstream(file, std::ios::binary) << kOld;
    fs::create_hard_link(file, own / "second name");
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::optional<FileIdentity> identity = identityOf(fd);
    ::close(fd);
    ASSERT_TRUE(identity);
    const std::string evil = "[Options]\r\nPick=1\r\n; another user's\r\n";
    const std::vector<std::pair<std::string, std::string>> copies = {
        {"rollback-planted00001", firstFormatCopy(*identity, file.string(), evil)},
        {"rollback-planted00002",
         rollbackCopyText({*identity, file.string(), evil, kOld + std::string("x")})},
    };

    // The state folder, and the folder the copies are planted in.
    fs::path state = m_root / "root-state";
    fs::create_directory(state);
    fs::path copiesFolder = state / "zellupo";
    bool byTheOtherUser = true;
    switch (planted.kind) {
        case PlantedState::SharedFolder:
            state = sharedFolder("shared", root);  // as XDG_STATE_HOME=/tmp
            copiesFolder = state / "zellupo";
            break;
        case PlantedState::LinkToOthersFolder:
            copiesFolder = m_root / "others";
            fs::create_directory(copiesFolder);
            ASSERT_EQ(::chown(copiesFolder.c_str(), m_user.uid, m_user.gid), 0);
            fs::create_directory_symlink(copiesFolder, state / "zellupo");
            break;
        case PlantedState::FolderOthersMayWrite:
            fs::create_directory(copiesFolder);
            ASSERT_EQ(::chmod(copiesFolder.c_str(), 0777), 0);
            break;
        default:
            fs::create_directory(copiesFolder);
            ASSERT_EQ(::chmod(copiesFolder.c_str(), 0700), 0);
            byTheOtherUser = false;
            break;
    }
    const std::string made = test_support::textFromChild([&]() -> std::string {
        if (byTheOtherUser && (::setgroups(0, nullptr) != 0 || ::setgid(m_user.gid) != 0 ||
                               ::setuid(m_user.uid) != 0)) {
            return "could not become the user";
        }
        ::umask(077);
        std::error_code exists;
        fs::create_directory(copiesFolder, exists);
        for (const auto& [name, text] : copies) {
            std::ofstream out(copiesFolder / name, std::ios::binary);
            out << text;
            if (!out.flush()) return "cannot plant " + name;
        }
        return "planted";
    });
    ASSERT_EQ(made, "planted");
    for (const auto& [name, text] : copies) {
        const fs::path copy = copiesFolder / name;
        if (planted.kind == PlantedState::OthersCopy) {
            ASSERT_EQ(::chown(copy.c_str(), m_user.uid, m_user.gid), 0);
        } else if (planted.kind == PlantedState::CopyOthersMayRead) {
            ASSERT_EQ(::chmod(copy.c_str(), 0644), 0);
        } else if (planted.kind == PlantedState::CopyWithASecondName) {
            fs::create_hard_link(copy, m_root / name);
        }
    }
    const std::set<std::string> names = entriesOf(copiesFolder);
    ASSERT_EQ(names.size(), 2u);

    // The next start of the user's program, and a save of the file in place.
    const std::string started = test_support::textFromChild([&]() -> std::string {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        settleRollbackCopies();
        return "started";
    });
    EXPECT_EQ(started, "started");
    EXPECT_EQ(contentOf(file), kOld);
    EXPECT_EQ(entriesOf(copiesFolder), names);
    for (const auto& [name, text] : copies) EXPECT_EQ(contentOf(copiesFolder / name), text);

    const std::string saved = test_support::textFromChild([&]() -> std::string {
        ::setenv("XDG_STATE_HOME", state.c_str(), 1);
        test_support::FilesLogLines told;
        const std::string error = errorOf([&] { kSaves[1].run(file.string()); });
        const std::vector<std::string> lines = told.take();
        return error + "|" + (lines.size() == 1 ? lines.front() : std::to_string(lines.size()));
    });
    const std::string error = saved.substr(0, saved.find('|'));
    const std::string told = saved.substr(saved.find('|') + 1);
    EXPECT_EQ(error, planted.inPlaceSaveRefused ? "Cannot create file " + file.string() : "");
    if (planted.inPlaceSaveRefused) {
        EXPECT_TRUE(told.starts_with("Cannot write " + file.string() +
                                     " in place: no copy of it can be kept in "))
            << told;
        EXPECT_TRUE(told.ends_with(planted.reason)) << told;
    } else {
        EXPECT_EQ(told, "0");
    }
    EXPECT_EQ(contentOf(file), planted.inPlaceSaveRefused ? kOld : kSaves[1].expected);
    EXPECT_EQ(entriesOf(copiesFolder), names);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedCopy,
    ::testing::Values(
        // The state folder is a shared one, as XDG_STATE_HOME=/tmp, where the other user
        // made the program's folder.
        PlantedState{"InASharedFolder", PlantedState::SharedFolder, true,
                     "/shared/zellupo belongs to another user"},
        // ~/.local/state/zellupo is a link to a folder of the other user's.
        PlantedState{"BehindALinkToAnotherUsersFolder", PlantedState::LinkToOthersFolder, true,
                     "/others belongs to another user"},
        // The user's folder, but one that others may write.
        PlantedState{"InAFolderOthersMayWrite", PlantedState::FolderOthersMayWrite, true,
                     "/root-state/zellupo may be written by others"},
        // In the user's own folder: a copy of another user's, one that others could have
        // read or written, one with a second name elsewhere.
        PlantedState{"OwnedByAnotherUser", PlantedState::OthersCopy, false, ""},
        PlantedState{"OpenToOthers", PlantedState::CopyOthersMayRead, false, ""},
        PlantedState{"WithASecondName", PlantedState::CopyWithASecondName, false, ""}),
    [](const ::testing::TestParamInfo<PlantedState>& info) { return info.param.name; });

// Test accounts made for one test and removed after it.
class TestAccounts {
public:
    TestAccounts() = default;
    TestAccounts(const TestAccounts&) = delete;
    TestAccounts& operator=(const TestAccounts&) = delete;
    // Removed in the reverse order, so that a group goes with the account it belongs to.
    ~TestAccounts() {
        for (auto name = m_names.rbegin(); name != m_names.rend(); ++name) {
            [[maybe_unused]] const int removed =
                std::system(("env -u LD_PRELOAD userdel " + *name + " 2>/dev/null").c_str());
        }
    }

    // Makes the account `name` with useradd's `options`; its user and primary group.
    std::optional<User> add(const std::string& name, const std::string& options) {
        if (std::system(
                ("env -u LD_PRELOAD useradd -M -s /usr/sbin/nologin " + options + " " + name)
                    .c_str()) != 0) {
            return std::nullopt;
        }
        m_names.push_back(name);
        const passwd* entry = ::getpwnam(name.c_str());
        if (entry == nullptr) return std::nullopt;
        return User{entry->pw_uid, entry->pw_gid};
    }

private:
    std::vector<std::string> m_names;
};

// A private group, as several systems give each user: a state folder that the user's own
// group may write is the user's alone - unless another account has that group too.
TEST_F(TwoUsers, AFolderThatOnlyTheUsersPrivateGroupMayWriteIsTheUsers) {
    TestAccounts accounts;
    const std::string name = "zlpg" + std::to_string(::getpid());
    const std::optional<User> user = accounts.add(name, "-U");
    ASSERT_TRUE(user) << "useradd failed";
    const std::string group = std::to_string(user->gid);
    struct Case {
        const char* name;
        std::string otherAccount;  // useradd's options for another account, "" for none
    };
    const Case cases[] = {
        {"the group is the user's alone", ""},
        {"another account's primary group too", "-N -g " + group},
        {"another account a member of it", "-N -G " + group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAccounts others;  // for this case only
        if (!c.otherAccount.empty()) {
            ASSERT_TRUE(others.add(name + "o", c.otherAccount));
        }
        // ~/.local/state made 0775 by another program, with the user's group; the file has
        // a second name, so it is written in place.
        const fs::path home = m_root / c.name;
        const fs::path state = home / "state";
        const fs::path file = home / "Zellupo.ini";
        fs::create_directories(state);
        std::ofstream(file, std::ios::binary) << kOld;
        fs::create_hard_link(file, home / "second name");
        for (const fs::path& path : {home, state, file}) {
            ASSERT_EQ(::chown(path.c_str(), user->uid, user->gid), 0);
        }
        ASSERT_EQ(::chmod(state.c_str(), 0775), 0);
        const bool alone = c.otherAccount.empty();
        const std::string saved = test_support::textFromChild([&]() -> std::string {
            if (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
                ::setuid(user->uid) != 0) {
                return "could not become the user";
            }
            ::umask(002);
            ::setenv("XDG_STATE_HOME", state.c_str(), 1);
            test_support::FilesLogLines told;
            const std::string error = errorOf([&] { kSaves[1].run(file.string()); });
            const std::vector<std::string> lines = told.take();
            return error + "|" + (lines.empty() ? "" : lines.front());
        });
        EXPECT_EQ(saved, alone ? "|"
                               : "Cannot create file " + file.string() + "|Cannot write " +
                                     file.string() + " in place: no copy of it can be kept in " +
                                     state.string() + "/zellupo: " + state.string() +
                                     " may be written by others and is not sticky");
        EXPECT_EQ(contentOf(file), alone ? kSaves[1].expected : kOld);
    }
}

}  // namespace
}  // namespace zellupo
