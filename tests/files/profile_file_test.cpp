// The profile functions on real files: reading anew each time, writing by replacement,
// and what a failed or killed write leaves behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/error.h"
#include "files/profile.h"
#include "files/replace_file.h"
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

    // The next write removes what the killed one left.
    Profile(m_path).writeInteger("Options", "Pick", 7);
    EXPECT_EQ(Profile(m_path).readInteger("Options", "Pick", 0), 7);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
}

// Makes one step of every replacement fail while it lives.
class FailingStep {
public:
    explicit FailingStep(ReplaceStep failing) {
        setReplaceStepHook([failing](ReplaceStep step) { return step != failing; });
    }
    FailingStep(const FailingStep&) = delete;
    FailingStep& operator=(const FailingStep&) = delete;
    ~FailingStep() { setReplaceStepHook({}); }
};

TEST_F(ProfileFile, AFailureAtAnyStepOfAWriteLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old = "; mine\r\n[Options]\r\nPick=4\r\n";
    const std::string updated = "; mine\r\n[Options]\r\nPick=7\r\n";
    const ReplaceStep steps[] = {ReplaceStep::CreateTemporary, ReplaceStep::Write,
                                 ReplaceStep::Sync, ReplaceStep::Rename, ReplaceStep::SyncFolder};
    for (const ReplaceStep failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        put(m_path, old);
        std::string error;
        {
            const FailingStep failure(failing);
            error = errorOf([&] { Profile(m_path).writeInteger("Options", "Pick", 7); });
        }
        // Once the new file is in place, flushing the folder is only for durability.
        const bool replaced = failing == ReplaceStep::SyncFolder;
        EXPECT_EQ(error, replaced ? "" : "Unable to write to " + m_path);
        EXPECT_EQ(contentOf(m_path), replaced ? updated : old);
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"Zellupo.ini"});
    }
}

TEST_F(ProfileFile, AWriteRemovesTheTemporaryFilesOfKilledSavesAndNothingElse) {
    const std::vector<std::string> stale = {".Zellupo.ini.tmp999999-0", ".Zellupo.ini.tmp1-12"};
    const std::vector<std::string> others = {
        ".Zellupo.ini.tmp12-x", ".Zellupo.ini.tmp-3", ".Zellupo.ini.tmp12-", "Zellupo.ini.tmp1-2",
        ".Zellupo.ini.tmp1-2~", ".Other.ini.tmp1-2",  ".zellupo.ini.tmp1-2", "notes.txt",
    };
    const std::string live = ".Zellupo.ini.tmp4-4";  // held by a save that is still writing
    const std::string link = ".Zellupo.ini.tmp5-5";
    const std::string folder = ".Zellupo.ini.tmp6-6";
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

    Profile(m_path).writeInteger("Options", "Pick", 7);
    EXPECT_EQ(folderEntries(), kept);
    // A write that finds the value already there rewrites nothing, and still cleans up.
    makeFiles();
    Profile(m_path).writeInteger("Options", "Pick", 7);
    EXPECT_EQ(folderEntries(), kept);
    EXPECT_EQ(contentOf((m_folder / "notes.txt").string()), "keep");
    EXPECT_EQ(contentOf(m_path), "[Options]\r\nPick=7\r\n");

    // Once its save is gone, the live one's file is stale too.
    ::close(liveFd);
    Profile(m_path).writeInteger("Options", "Pick", 8);
    EXPECT_FALSE(fs::exists(m_folder / live));
}

}  // namespace
}  // namespace zellupo
