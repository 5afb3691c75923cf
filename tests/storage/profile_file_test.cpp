// The profile functions on real files: reading anew each time, writing by replacement, an
// edit that takes the file from an earlier read, and what a failed or killed write leaves
// behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "core/error.h"
#include "safe_save/replace_file.h"
#include "safe_save/rollback_copy.h"
#include "storage/profile.h"
#include "support/error_of.h"
#include "support/fault.h"
#include "support/files_log_lines.h"
#include "support/one_key.h"

namespace zellupo {
namespace {

using test_support::errorOf;
using test_support::readInteger;
using test_support::readText;
using test_support::writeInteger;
using test_support::writeText;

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
    EXPECT_EQ(readText(profile, "Options", "Pick", "none"), "none");
    EXPECT_EQ(readInteger(profile, "Options", "Pick", 42), 42);
    EXPECT_FALSE(fs::exists(m_path));

    put(m_path, "[Options]\nPick=0x7\nRandom=4a\n");
    EXPECT_EQ(readText(profile, "Options", "Pick", "none"), "0x7");
    EXPECT_EQ(readInteger(profile, "Options", "Pick", 42), 7);
    EXPECT_EQ(readInteger(profile, "Options", "Random", 42), 42);
    EXPECT_EQ(readInteger(profile, "Options", "Selection", 42), 42);

    put(m_path, "[Options]\nPick=3\n");
    EXPECT_EQ(readInteger(profile, "Options", "Pick", 42), 3);
}

TEST_F(ProfileFile, ReadsSeveralKeysAsReadIntegerReadsEach) {
    using Numbers = std::vector<std::optional<std::int32_t>>;
    const Profile profile(m_path);
    EXPECT_EQ(profile.readIntegers("Options", {"Pick", "Random"}), (Numbers{{}, {}}));
    put(m_path, "[Options]\nPick=0x7\nRandom=4a\nSelection=" + std::string(1022, '0') + "12\n");
    // A value is cut to 1023 characters before it is converted, as read text cuts it.
    EXPECT_EQ(profile.readIntegers("Options", {"Pick", "Random", "Selection", "Missing"}),
              (Numbers{7, {}, 1, {}}));
}

TEST_F(ProfileFile, WritesCreateTheFileWithCrLfAndUsualPermissions) {
    const mode_t previous = ::umask(022);
    const Profile profile(m_path);
    writeInteger(profile, "Options", "Pick", 6);
    writeInteger(profile, "Options", "Random", -2147483648);
    writeText(profile, "Options", "Selection", "5");
    ::umask(previous);

    EXPECT_EQ(contentOf(m_path), "[Options]\r\nPick=6\r\nRandom=-2147483648\r\nSelection=5\r\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0644));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

TEST_F(ProfileFile, AWriteKeepsTheFilesPermissionsAndOtherLines) {
    put(m_path, "; mine\n[Options]\nPick=0x7\n[Other]\nA=1\n");
    fs::permissions(m_path, fs::perms(0600));
    writeInteger(Profile(m_path), "Options", "Pick", 7);
    EXPECT_EQ(contentOf(m_path), "; mine\r\n[Options]\r\nPick=7\r\n[Other]\r\nA=1\r\n");
    EXPECT_EQ(fs::status(m_path).permissions(), fs::perms(0600));
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

TEST_F(ProfileFile, AWriteThroughALinkReplacesTheFileItPointsTo) {
    fs::create_directory(m_folder / "real");
    const std::string real = (m_folder / "real" / "settings.ini").string();
    put(real, "[Options]\nPick=1\n");
    fs::create_symlink(real, m_path);

    writeInteger(Profile(m_path), "Options", "Pick", 2);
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
    EXPECT_EQ(errorOf([&] { writeInteger(relative, "Options", "Pick", 6); }),
              "Unable to write to " + relative.fullPath());

    fs::create_directory(m_path);
    EXPECT_EQ(errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 6); }),
              "Unable to write to " + m_path);
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_EQ(readInteger(Profile(m_path), "Options", "Pick", 42), 42);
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
    writeInteger(Profile(path), "Options", "Pick", 7);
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
    const std::string error = errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 7); });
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

    // The next write removes what the killed one left.
    writeInteger(Profile(m_path), "Options", "Pick", 7);
    EXPECT_EQ(readInteger(Profile(m_path), "Options", "Pick", 0), 7);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

// The preloaded fault injector must be there for the tests that use it.
class FaultyProfileFile : public ProfileFile {
protected:
    void SetUp() override {
        ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest: it preloads "
                                                            "libzellupo_fault_injector.so";
        ProfileFile::SetUp();
    }
};

TEST_F(FaultyProfileFile, AFailureAtAnyStepOfAWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "; mine\r\n[Options]\r\nPick=4\r\n";
    const std::string updated = "; mine\r\n[Options]\r\nPick=7\r\n";
    // Creating the temporary file, writing and flushing it, renaming it over the old one,
    // flushing the folder.
    for (const char* failing :
         {"create:1:fail", "write:1:fail", "fsync:1:fail", "rename:1:fail", "fsync-dir:1:fail"}) {
        SCOPED_TRACE(failing);
        put(m_path, old);
        std::string error;
        {
            const test_support::Fault fault(failing);
            error = errorOf([&] { writeInteger(Profile(m_path), "Options", "Pick", 7); });
        }
        // Once the new file is in place, flushing the folder is only for durability.
        const bool replaced = std::string(failing) == "fsync-dir:1:fail";
        EXPECT_EQ(error, replaced ? "" : "Unable to write to " + m_path);
        EXPECT_EQ(contentOf(m_path), replaced ? updated : old);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
    }
}

// The names in the state folder: rollback copies and kept old contents.
std::vector<std::string> rollbackCopies() {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(rollbackFolder(), missing)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Saves in place: a second name (a hard link) keeps a rename from replacing the file.
class InPlaceProfileFile : public FaultyProfileFile {
protected:
    // The settings before and after the write below: the new text is shorter, so that a
    // write that stops before the cut leaves a mix of both.
    static constexpr const char* kOld = "; mine\r\n[Options]\r\nPick=4444\r\n[Other]\r\nA=1\r\n";
    static constexpr const char* kNew = "; mine\r\n[Options]\r\nPick=7\r\n[Other]\r\nA=1\r\n";

    void SetUp() override {
        FaultyProfileFile::SetUp();
        m_second = (m_folder / "second name").string();
    }
    void putOld() {
        fs::remove(m_second);
        put(m_path, kOld);
        fs::create_hard_link(m_path, m_second);
    }
    void write() const { writeInteger(Profile(m_path), "Options", "Pick", 7); }
    // A save in a child process under the fault `rule`; whether it was killed.
    bool killedWriting(const std::string& rule) const {
        return test_support::endingOf(rule, [this] { write(); }) == test_support::Ending::Killed;
    }
    // What both names hold, when they agree.
    std::string content() const {
        const std::string text = contentOf(m_path);
        return text == contentOf(m_second) ? text : "the two names differ";
    }
    // A start of the program: what it tells of the copies it settles.
    static std::vector<std::string> start() {
        test_support::FilesLogLines told;
        settleRollbackCopies();
        return told.take();
    }
    // The old contents kept for the user, and what each holds.
    static std::vector<std::string> keptContents() {
        std::vector<std::string> kept;
        for (const std::string& name : rollbackCopies()) {
            if (name.starts_with("kept-")) kept.push_back(contentOf(rollbackFolder() + "/" + name));
        }
        return kept;
    }
    // What a start says of a copy it keeps for the user, when the one copy kept is named.
    std::string toldKept() const {
        const std::vector<std::string> names = rollbackCopies();
        if (names.size() != 1) return "not one name in the state folder";
        return m_path +
               " holds neither what it held before a save in place nor what that save wrote (the "
               "save was cut short, or the file was changed since): what it held before is kept "
               "in " +
               rollbackFolder() + "/" + names.front();
    }

    std::string m_second;
};

TEST_F(InPlaceProfileFile, AFailureAtAnyStepPutsTheOldContentBackOrRefusesTheSave) {
    struct Step {
        const char* failing;
        bool saved;
    };
    const Step steps[] = {
        // The copy: made, written, flushed, and its folder flushed; none of them may fail.
        {"create:1:fail", false},
        {"pwrite:1:fail", false},
        {"fsync:1:fail", false},
        {"fsync-dir:1:fail", false},
        // A file system that takes no room ahead still gets the whole text.
        {"fallocate:1:fail", true},
        // The file itself: written, cut, flushed.
        {"write:1:fail", false},
        {"ftruncate:1:fail", false},
        {"fsync:2:fail", false},
        // The copy cannot be removed once the new text is flushed: the save is done.
        {"unlink:1:fail", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.failing);
        putOld();
        std::string error;
        {
            const test_support::Fault fault(step.failing);
            error = errorOf([this] { write(); });
        }
        EXPECT_EQ(error, step.saved ? "" : "Unable to write to " + m_path);
        EXPECT_EQ(content(), step.saved ? kNew : kOld);
        EXPECT_EQ(folderEntries(), (std::vector<std::string>{"Zellupo.ini", "second name"}));
        // A save that is done never comes undone, even where its copy stayed behind.
        EXPECT_EQ(start(), std::vector<std::string>{});
        EXPECT_EQ(content(), step.saved ? kNew : kOld);
        EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
    }
}

TEST_F(InPlaceProfileFile, AKillAtAnyStepLeavesTheOldOrTheNewContentOrTheOldKeptBeside) {
    bool endedOld = false;
    bool endedNew = false;
    bool endedTorn = false;
    for (int call = 1;; ++call) {
        SCOPED_TRACE(call);
        putOld();
        if (!killedWriting("any:" + std::to_string(call) + ":kill")) break;
        const std::string left = content();
        const std::vector<std::string> told = start();  // the next start
        EXPECT_EQ(content(), left) << "a start wrote over the file";
        if (left == kOld || left == kNew) {
            EXPECT_EQ(told, std::vector<std::string>{});
            EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
        } else {
            // Torn: the old content is kept beside it, and the start says where.
            EXPECT_EQ(told, std::vector<std::string>{toldKept()});
            EXPECT_EQ(keptContents(), std::vector<std::string>{kOld});
            fs::remove_all(rollbackFolder());
        }
        endedOld = endedOld || left == kOld;
        endedNew = endedNew || left == kNew;
        endedTorn = endedTorn || (left != kOld && left != kNew);
        ASSERT_LT(call, 50) << "a save of a few calls never finishes";
    }
    EXPECT_EQ(content(), kNew);  // the save that ran to its end
    EXPECT_TRUE(endedOld && endedNew && endedTorn);

    // Killed after the text was written, before the rest of the old was cut off: the file
    // stays as the save left it, and the start tells of the old content once.
    putOld();
    ASSERT_TRUE(killedWriting("ftruncate:1:kill"));
    const std::string torn = kNew + std::string(kOld).substr(std::string(kNew).size());
    EXPECT_EQ(contentOf(m_path), torn);
    const std::vector<std::string> told = start();
    EXPECT_EQ(told, std::vector<std::string>{toldKept()});
    EXPECT_EQ(start(), std::vector<std::string>{});
    EXPECT_EQ(content(), torn);
    EXPECT_EQ(keptContents(), std::vector<std::string>{kOld});
}

TEST_F(InPlaceProfileFile, AKillInTheMiddleOfTheTextLeavesTheOldContentKeptBeside) {
    // Half the new text written over the old: a shorter text over the old, and a longer one
    // over the old and the zero bytes of the room taken for it.
    for (const std::size_t noteLength : {std::size_t{0}, std::size_t{2000}}) {
        SCOPED_TRACE(noteLength);
        fs::remove_all(rollbackFolder());
        putOld();
        const auto writeNote = [&] {
            if (noteLength > 0) {
                writeText(Profile(m_path), "Options", "Note", std::string(noteLength, 'n'));
            } else {
                write();
            }
        };
        ASSERT_EQ(test_support::endingOf("write:1:cut", writeNote), test_support::Ending::Killed);
        EXPECT_EQ(rollbackCopies().size(), 1u);
        // (Half of the shorter text is what the old one held there.)
        const std::string left = content();
        EXPECT_EQ(left == kOld, noteLength == 0);
        const std::vector<std::string> told = start();
        EXPECT_EQ(content(), left);
        if (left != kOld) {
            EXPECT_EQ(told, std::vector<std::string>{toldKept()});
            EXPECT_EQ(keptContents(), std::vector<std::string>{kOld});
        } else {
            EXPECT_EQ(told, std::vector<std::string>{});
            EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
        }
    }
}

// A copy is deleted only where the file holds exactly its old or its new content; for
// anything else - torn, edited since, even into a state a cut-short save could have left -
// the start writes nothing and keeps the old content for the user.
TEST_F(InPlaceProfileFile, AStartDeletesACopyOnlyWhereTheFileHoldsOneContentWhole) {
    struct Case {
        const char* name;
        std::string file;
        std::string old;
        std::string updated;
        bool deleted;
    };
    const std::string old = "; mine\r\n[Options]\r\nPick=4\r\n";
    const std::string updated = "; mine\r\n[Options]\r\nPick=7\r\nRandom=50\r\n";
    const Case cases[] = {
        {"the old content", old, old, updated, true},
        {"the new content", updated, old, updated, true},
        {"the new written over the old as far as it reached", "; mine\r\n[Options]\r\nPick=7\r\n",
         old, updated, false},
        {"a zero-filled room", old + std::string(12, '\0'), old, updated, false},
        // Edited by hand since: the last line deleted, a prefix of the new content longer
        // than the old (the old an empty file).
        {"a prefix of the new, edited", "; mine\r\n[Options]\r\nPick=7\r\n", "", updated, false},
        {"edited into something else", "; by hand\r\n", old, updated, false},
        {"longer than both", updated + "Selection=2\r\n", old, updated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(rollbackFolder());
        putOld();
        put(m_path, c.file);
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::optional<FileIdentity> identity = identityOf(fd);
        ::close(fd);
        ASSERT_TRUE(identity);
        fs::create_directories(rollbackFolder());
        const std::string copy = rollbackFolder() + "/rollback-abcdefABCDEF";
        put(copy, rollbackCopyText({*identity, m_path, c.old, c.updated}));
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);

        const std::vector<std::string> told = start();
        EXPECT_EQ(content(), c.file);
        if (c.deleted) {
            EXPECT_EQ(told, std::vector<std::string>{});
            EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
        } else {
            EXPECT_EQ(told, std::vector<std::string>{toldKept()});
            EXPECT_EQ(keptContents(), std::vector<std::string>{c.old});
        }
    }
}

// A start cut short by a fault of its own, then the next start: neither writes over the
// file, and the old content stays kept, however the first one ended.
TEST_F(InPlaceProfileFile, AStartThatIsKilledLosesNothing) {
    const std::string torn = kNew + std::string(kOld).substr(std::string(kNew).size());
    for (const char* killing :
         {"pwrite:1:cut", "ftruncate:1:kill", "fsync:1:kill", "unlink:1:kill", "any:1:kill"}) {
        SCOPED_TRACE(killing);
        fs::remove_all(rollbackFolder());
        putOld();
        ASSERT_TRUE(killedWriting("ftruncate:1:kill"));
        ASSERT_EQ(content(), torn);
        (void)test_support::endingOf(killing, [] { settleRollbackCopies(); });
        (void)start();
        EXPECT_EQ(content(), torn);
        const std::vector<std::string> kept = keptContents();
        EXPECT_NE(std::find(kept.begin(), kept.end(), kOld), kept.end());
        EXPECT_EQ(start(), std::vector<std::string>{});  // told once
    }
}

TEST_F(InPlaceProfileFile, AFileChangedSinceTheKilledSaveIsKeptAsItIsWithTheOldBeside) {
    const std::string edited = "; mine\r\n[Options]\r\nPick=9\r\n";
    // Killed once the new text was flushed, and killed with the old text's rest still
    // there; then the file is edited through its other name.
    for (const char* killing : {"unlink:1:kill", "ftruncate:1:kill"}) {
        SCOPED_TRACE(killing);
        fs::remove_all(rollbackFolder());
        putOld();
        ASSERT_TRUE(killedWriting(killing));
        ASSERT_EQ(rollbackCopies().size(), 1u);
        put(m_second, edited);
        const std::vector<std::string> told = start();
        EXPECT_EQ(told, std::vector<std::string>{toldKept()});
        EXPECT_EQ(content(), edited);
        EXPECT_EQ(keptContents(), std::vector<std::string>{kOld});
    }
}

TEST_F(InPlaceProfileFile, ACopyWhoseFileIsNoLongerAtItsPathIsKept) {
    putOld();
    ASSERT_TRUE(killedWriting("ftruncate:1:kill"));
    const std::string torn = contentOf(m_path);
    const std::vector<std::string> copy = rollbackCopies();
    ASSERT_EQ(copy.size(), 1u);
    // The file was replaced meanwhile (as an editor saves); its second name still holds
    // the torn text, of which the copy is the only good one.
    put(m_path + ".new", "mine now\r\n");
    fs::rename(m_path + ".new", m_path);
    EXPECT_EQ(start(), std::vector<std::string>{});
    EXPECT_EQ(contentOf(m_path), "mine now\r\n");
    EXPECT_EQ(contentOf(m_second), torn);
    EXPECT_EQ(rollbackCopies(), copy);
    fs::remove(m_path);  // and gone
    EXPECT_EQ(start(), std::vector<std::string>{});
    EXPECT_EQ(rollbackCopies(), copy);
}

TEST_F(InPlaceProfileFile, KeptCopiesAreBoundedTheOldestGoFirst) {
    // Copies of files that are gone and old contents kept, each a minute older than the one
    // before.
    fs::create_directories(rollbackFolder());
    const auto now = fs::file_time_type::clock::now();
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        const std::string number = std::string(i < 10 ? "000" : "00") + std::to_string(i);
        const std::string name =
            i % 2 == 0 ? "rollback-keptcopy" + number : "kept-keptcopy" + number + "-Zellupo.ini";
        const fs::path copy = fs::path(rollbackFolder()) / name;
        const std::string target = (m_folder / ("gone" + std::to_string(i))).string();
        put(copy.string(), rollbackCopyText({FileIdentity{1, 2, 3}, target, "old", "new"}));
        fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write);
        fs::last_write_time(copy, now - std::chrono::minutes(i));
        names.push_back(name);
    }
    EXPECT_EQ(start(), std::vector<std::string>{});
    std::vector<std::string> expected(names.begin(), names.begin() + 16);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rollbackCopies(), expected);
}

TEST_F(InPlaceProfileFile, WithoutARollbackCopyNothingIsWrittenInPlaceAndTheReasonIsTold) {
    putOld();
    const std::string saved = std::getenv("XDG_STATE_HOME");
    const std::string notAFolder = (m_folder / "not a folder").string();
    const std::string othersWrite = (m_folder / "others write").string();
    const std::string stateFolder = notAFolder + "/zellupo";
    fs::create_directory(othersWrite);
    fs::permissions(othersWrite, fs::perms::all);
    put(notAFolder, "");
    struct Case {
        std::string state;
        std::string why;
    };
    // A state folder that cannot be made (a file stands where its parent should be), and
    // one that others may write.
    const Case cases[] = {
        {notAFolder, "no copy of it can be kept in " + notAFolder + "/zellupo: " + notAFolder +
                         " cannot be opened: Not a directory"},
        {othersWrite, "no copy of it can be kept in " + othersWrite + "/zellupo: " + othersWrite +
                          " may be written by others and is not sticky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ::setenv("XDG_STATE_HOME", c.state.c_str(), 1);
        test_support::FilesLogLines told;
        const std::string error = errorOf([this] { write(); });
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
        EXPECT_EQ(error, "Unable to write to " + m_path);
        EXPECT_EQ(content(), kOld);
        EXPECT_EQ(told.take(),
                  std::vector<std::string>{"Cannot write " + m_path + " in place: " + c.why});
    }
}

// A file system where locks fail: the save in place is refused, says why, and leaves
// nothing behind, whichever lock fails (the file's own, or its copy's).
TEST_F(InPlaceProfileFile, ASaveWhoseLockFailsLeavesNothingBehindAndSaysWhy) {
    const std::string copyLockFails = "flock:3:fail";  // after the read's and the file's
    for (const std::string& failing : {std::string("flock:0:fail"), copyLockFails}) {
        SCOPED_TRACE(failing);
        putOld();
        test_support::FilesLogLines told;
        std::string error;
        {
            const test_support::Fault fault(failing);
            error = errorOf([this] { write(); });
        }
        EXPECT_EQ(error, "Unable to write to " + m_path);
        EXPECT_EQ(content(), kOld);
        EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
        const std::vector<std::string> lines = told.take();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines.front().starts_with("Cannot write " + m_path + " in place: "));
        EXPECT_TRUE(lines.front().ends_with("cannot be locked: No locks available"))
            << lines.front();
    }
}

// Two instances of the program: one is held up half-way through its save in place while
// the other starts.
TEST_F(InPlaceProfileFile, AStartReadsNothingOfAFileThatAnotherProgramIsWritingInPlace) {
    putOld();
    // Held with the new text written and the old text's rest not yet cut off.
    const pid_t saving = ::fork();
    ASSERT_GE(saving, 0);
    if (saving == 0) {
        const test_support::Fault hold("ftruncate:1:stop");
        write();
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saving, &status, WUNTRACED), saving);
    ASSERT_TRUE(WIFSTOPPED(status));
    ASSERT_NE(contentOf(m_path), kOld);

    // The start leaves the live save's copy alone, and reads nothing of the file.
    EXPECT_EQ(start(), std::vector<std::string>{});
    ProfileSnapshot read;
    test_support::FilesLogLines told;
    EXPECT_EQ(Profile(m_path).readIntegers("Options", {"Pick"}, &read),
              std::vector<std::optional<std::int32_t>>{std::nullopt});
    EXPECT_TRUE(read.locked());
    EXPECT_EQ(told.take(), std::vector<std::string>{m_path + " is not read: another program "
                                                             "holds it locked"});
    // Nor is it written in place meanwhile.
    const std::string refused = errorOf([this] { write(); });
    EXPECT_EQ(refused, "Unable to write to " + m_path);

    ::kill(saving, SIGCONT);
    ASSERT_EQ(::waitpid(saving, &status, 0), saving);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(content(), kNew);
    EXPECT_EQ(Profile(m_path).readIntegers("Options", {"Pick"}),
              std::vector<std::optional<std::int32_t>>{7});
    EXPECT_EQ(rollbackCopies(), std::vector<std::string>{});
}

// One instance settles the copy a dead save left while the other saves the same file: the
// other's save stays.
TEST_F(InPlaceProfileFile, AStartNeverWritesOverASaveOfAnotherInstance) {
    putOld();
    ASSERT_TRUE(killedWriting("ftruncate:1:kill"));
    // The starting instance, held at its first write.
    const pid_t starting = ::fork();
    ASSERT_GE(starting, 0);
    if (starting == 0) {
        const test_support::Fault hold("pwrite:1:stop");
        settleRollbackCopies();
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(starting, &status, WUNTRACED), starting);
    // The other instance saves meanwhile.
    writeText(Profile(m_path), "Other", "B", "2");
    const std::string saved = content();
    EXPECT_NE(saved.find("B=2"), std::string::npos);
    if (WIFSTOPPED(status)) {
        ::kill(starting, SIGCONT);
        ASSERT_EQ(::waitpid(starting, &status, 0), starting);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(content(), saved);
    EXPECT_EQ(start(), std::vector<std::string>{});
    EXPECT_EQ(content(), saved);
    EXPECT_EQ(keptContents(), std::vector<std::string>{kOld});
}

TEST_F(ProfileFile, AWriteRemovesTheTemporaryFilesOfKilledSavesAndNothingElse) {
    const std::vector<std::string> stale = {".Zellupo.ini.tmpq3ZrT0aKx9Lm",
                                            ".Zellupo.ini.tmp999999-0", ".Zellupo.ini.tmp1-12"};
    const std::vector<std::string> others = {
        ".Zellupo.ini.tmp12-x",         ".Zellupo.ini.tmp-3",
        ".Zellupo.ini.tmp12-",          "Zellupo.ini.tmp1-2",
        ".Zellupo.ini.tmp1-2~",         ".Other.ini.tmp1-2",
        ".zellupo.ini.tmp1-2",          "notes.txt",
        ".Zellupo.ini.tmpq3ZrT0aKx9L",  ".Zellupo.ini.tmpq3ZrT0aKx9Lm0",
        ".Zellupo.ini.tmpq3ZrT0a-x9Lm", ".Other.ini.tmpq3ZrT0aKx9Lm",
    };
    const std::string live = ".Zellupo.ini.tmpLiveSave0004";  // held by a save still writing
    const std::string link = ".Zellupo.ini.tmp5-5";
    const std::string folder = ".Zellupo.ini.tmpFolder000006";
    const auto makeFiles = [&] {
        for (const std::string& name : stale) put((m_folder / name).string(), "partial");
        for (const std::string& name : others) put((m_folder / name).string(), "keep");
    };
    makeFiles();
    put((m_folder / live).string(), "partial");
    const int liveFd = ::open((m_folder / live).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
    fs::create_symlink(m_folder / "notes.txt", m_folder / link);
    fs::create_directory(m_folder / folder);

    std::vector<std::string> kept = others;
    kept.insert(kept.end(), {live, link, folder, "Zellupo.ini"});
    std::sort(kept.begin(), kept.end());

    writeInteger(Profile(m_path), "Options", "Pick", 7);
    EXPECT_EQ(folderEntries(), kept);
    // A write that finds the value already there rewrites nothing, and still cleans up.
    makeFiles();
    writeInteger(Profile(m_path), "Options", "Pick", 7);
    EXPECT_EQ(folderEntries(), kept);
    EXPECT_EQ(contentOf((m_folder / "notes.txt").string()), "keep");
    EXPECT_EQ(contentOf(m_path), "[Options]\r\nPick=7\r\n");

    // Once its save is gone, the live one's file is stale too.
    ::close(liveFd);
    writeInteger(Profile(m_path), "Options", "Pick", 8);
    EXPECT_FALSE(fs::exists(m_folder / live));
}

// The bytes this process has read so far ("rchar"), or nothing where the system does not
// count them.
std::optional<long long> bytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long count = 0;
    while (io >> name >> count) {
        if (name == "rchar:") return count;
    }
    return std::nullopt;
}

TEST_F(ProfileFile, AnEditTakesTheFileFromAnEarlierReadWhileTheFileIsStillThatVersion) {
    if (!bytesReadSoFar()) GTEST_SKIP() << "the system does not count the bytes read";
    // A megabyte of other lines, which the edit keeps, and the key it changes.
    std::string others = "[Other]\r\n";
    while (others.size() < (1u << 20)) others += "Key=some text kept here\r\n";
    const std::string options = "[Options]\r\nPick=6\r\n";
    const auto sameSizeOthers = [&] {
        std::string changed = others;
        changed.replace(changed.find("some"), 4, "SOME");
        return changed;
    };
    // What happens to the file between the read and the edit, and the other lines it has then.
    using Change = std::function<std::string()>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"nothing", [&] { return others; }},
        {"replaced by a file of the same size",
         [&] {
             std::string changed = sameSizeOthers();
             const std::string next = m_path + ".next";
             put(next, changed + options);
             fs::rename(next, m_path);
             return changed;
         }},
        {"rewritten in place, same size, another modification time",
         [&] {
             struct stat before {};
             EXPECT_EQ(::stat(m_path.c_str(), &before), 0);
             std::string changed = sameSizeOthers();
             std::fstream(m_path, std::ios::in | std::ios::out | std::ios::binary) << changed;
             const timespec times[2] = {before.st_atim, {before.st_mtim.tv_sec + 1, 0}};
             EXPECT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
             return changed;
         }},
        {"grown in place",
         [&] {
             std::ofstream(m_path, std::ios::app | std::ios::binary) << "\r\n";
             return others;
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        put(m_path, others + options);
        const Profile profile(m_path);
        // The file is new; a file saved in an earlier run has long settled.
        ProfileSnapshot read(std::chrono::milliseconds(0));
        EXPECT_EQ(profile.readIntegers("Options", {"Pick"}, &read),
                  std::vector<std::optional<std::int32_t>>{6});
        ASSERT_FALSE(read.empty());
        const std::string expectedOthers = change();
        const bool unchanged = std::string_view(what) == "nothing";

        const long long start = *bytesReadSoFar();
        ProfileEdit edit(profile, read);
        edit.writeInteger("Options", "Pick", 7);
        edit.commit();
        const long long readByTheEdit = *bytesReadSoFar() - start;
        if (unchanged) {
            EXPECT_LT(readByTheEdit, 4096) << "the edit read the file again";
        } else {
            EXPECT_GE(readByTheEdit, static_cast<long long>(others.size()));
        }
        EXPECT_EQ(contentOf(m_path),
                  expectedOthers + "[Options]\r\nPick=7\r\n" +
                      (std::string_view(what) == "grown in place" ? "\r\n" : ""));
    }
}

TEST_F(ProfileFile, AReadKeepsNothingOfAFileThatChangedTooShortlyBefore) {
    const Profile profile(m_path);
    ProfileSnapshot read;
    (void)profile.readIntegers("Options", {"Pick"}, &read);
    EXPECT_TRUE(read.empty()) << "no file";

    // Just written: a change right after the read could leave the same change time.
    put(m_path, "[Options]\r\nPick=6\r\n");
    (void)profile.readIntegers("Options", {"Pick"}, &read);
    EXPECT_TRUE(read.empty());
}

}  // namespace
}  // namespace zellupo
