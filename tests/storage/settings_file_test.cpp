// Load and save of the settings file, with a recording stand-in for the selection group.
#include "storage/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/error.h"
#include "safe_save/replace_file.h"
#include "support/error_of.h"
#include "support/fault.h"

namespace zellupo {
namespace {

using test_support::errorOf;

// What the session held when the load assigned the group's index.
struct Assignment {
    // The load's order is part of what is tested: the two session values are copied when the index
    // is assigned, so comparing a whole Assignment also shows that they had already been loaded by
    // then.
    std::int32_t index;
    std::int32_t pickCount;
    std::int32_t randomBound;
    bool operator==(const Assignment&) const = default;
};

// GoogleTest finds this operator when it prints a failed comparison, so a mismatch shows the three
// numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Assignment& a) {
    return out << "{" << a.index << ", " << a.pickCount << ", " << a.randomBound << "}";
}

// GoogleTest builds a new fixture for each test, so folder, path, selection and record start
// afresh there. Within one test they persist, which is why the loops below clear m_assignments
// before each load.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_path = m_folder.filePath(QStringLiteral("Zellupo.ini"));
    }

    // Opening for writing only truncates the file, and without the Text flag the bytes go out
    // unchanged, so the line ends and zero bytes in a test's content are exactly what the load
    // meets.
    void put(const QByteArray& content) {
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The marker keeps a file that cannot be opened apart from an empty one, which gives "".
    std::string content() const {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<none>";
    }

    // A group that only records the assignments the load makes.
    SelectionGroup recordingGroup(DrawSession& session) {
        // The session is captured by reference: it must be the one handed to loadSettings and must
        // outlive the group. Assigning an index is recorded but does not change m_selection, so
        // the group keeps reporting the same current index.
        return SelectionGroup{
            [this] { return m_selection; },
            [this, &session](std::int32_t index) {
                m_assignments.push_back({index, session.pickCount, session.randomBound});
            },
        };
    }

    QTemporaryDir m_folder;
    QString m_path;
    std::int32_t m_selection = 5;
    std::vector<Assignment> m_assignments;
};

TEST_F(SettingsFile, LivesBesideTheExecutableWhateverTheCurrentFolder) {
    const QString expected = QCoreApplication::applicationDirPath() + "/Zellupo.ini";
    EXPECT_EQ(settingsFilePath(), expected);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow. The check in between is an EXPECT, which does not leave the test early when it
    // fails.
    const QString before = QDir::currentPath();
    QDir::setCurrent(m_folder.path());
    EXPECT_EQ(settingsFilePath(), expected);
    QDir::setCurrent(before);
}

struct LoadCase {
    const char* what;
    std::optional<QByteArray> file;  // none: no file at all
    std::int32_t pickCount;
    std::int32_t randomBound;
    // Empty means that the load must not assign the index at all, as opposed to assigning the
    // current one again.
    std::vector<Assignment> assignments;
};

TEST_F(SettingsFile, LoadsPickRandomThenSelectionFromWhateverTheFileHolds) {
    // With no file the load sets 6 and 50 and leaves the index alone. With a file, a key that is
    // missing or unusable keeps the session's 0, or has the current index 5 assigned again. "$32"
    // is hexadecimal, 3 * 16 + 2 = 50. 2147483648 is one more than 32 signed bits hold, so Random
    // stays 0; -2147483648 would fit, yet for Random it counts as missing too.
    const LoadCase cases[] = {
        {"no file", std::nullopt, 6, 50, {}},
        {"only the section", "[Options]\r\n", 0, 0, {{5, 0, 0}}},
        {"saved file", "[Options]\r\nPick=4\r\nRandom=43\r\nSelection=3\r\n", 4, 43, {{3, 4, 43}}},
        {"other notations", "[Options]\nPick=0x7\nRandom=$32\nSelection=+4\n", 7, 50, {{4, 7, 50}}},
        {"hand-edited",
         "\xEF\xBB\xBF; mine\n[options]\n pick = \"3\" \nSELECTION=9",
         3,
         0,
         {{9, 3, 0}}},
        {"not numbers", "[Options]\nPick=-0x5\nRandom=$\nSelection=4a\n", 0, 0, {{5, 0, 0}}},
        {"beyond 32 bits", "[Options]\nRandom=2147483648\nSelection=-3\n", 0, 0, {{-3, 0, 0}}},
        {"Random -2147483648",
         "[Options]\nPick=9\nRandom=-2147483648\nSelection=5\n",
         9,
         0,
         {{5, 9, 0}}},
        {"Random 500", "[Options]\nRandom=500\n", 0, 500, {{5, 0, 500}}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file; otherwise one with no content of its own would load
        // what the case before it left.
        QFile::remove(m_path);
        if (c.file) put(*c.file);
        m_assignments.clear();
        DrawSession session;  // as at start-up: pickCount 0, randomBound 0
        loadSettings(m_path, session, recordingGroup(session));
        EXPECT_EQ(session.pickCount, c.pickCount);
        EXPECT_EQ(session.randomBound, c.randomBound);
        EXPECT_EQ(m_assignments, c.assignments);
    }
}

// The starting values 2, 31 and 1 differ from the first-run 6 and 50 and from the fixture's index
// 5, so the result can only be what was held before the load. Pick and Selection are absent, and
// Random holds the number that counts as absent.
TEST_F(SettingsFile, AMissingKeyKeepsTheValueOfTheMoment) {
    put("[Options]\nRandom=-2147483648\n");
    DrawSession session;
    session.pickCount = 2;
    session.randomBound = 31;
    m_selection = 1;
    loadSettings(m_path, session, recordingGroup(session));
    EXPECT_EQ(session.pickCount, 2);
    EXPECT_EQ(session.randomBound, 31);
    EXPECT_EQ(m_assignments, (std::vector<Assignment>{{1, 2, 31}}));
}

TEST_F(SettingsFile, AFolderInThePlaceOfTheFileCountsAsNoFile) {
    ASSERT_TRUE(QDir().mkdir(m_path));
    DrawSession session;
    loadSettings(m_path, session, recordingGroup(session));
    EXPECT_EQ(session.pickCount, 6);
    EXPECT_EQ(session.randomBound, 50);
    EXPECT_TRUE(m_assignments.empty());
}

TEST_F(SettingsFile, AFileFarTooLargeToBeOneIsNamedLeftAsItIsAndNeverRead) {
    // Sparse: a hundred gigabytes that take no room on disk, beginning with real settings.
    put("[Options]\r\nPick=3\r\nRandom=21\r\nSelection=2\r\n");
    // 100 * 2^30 = 107374182400, the byte count expected in the message. The real settings at the
    // start would load as 3 and 21, so getting 6 and 50 shows that they were not used.
    const std::uint64_t size = 100ULL << 30;
    ASSERT_EQ(::truncate(QFile::encodeName(m_path).constData(), static_cast<off_t>(size)), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &before), 0);

    EXPECT_EQ(errorOf([&] { checkSettingsFileSize(m_path); }),
              m_path.toStdString() + " is too large to be a settings file (107374182400 bytes): " +
                  "Zellupo leaves it as it is and starts with its first-run settings");
    DrawSession session;
    loadSettings(m_path, session, recordingGroup(session));
    EXPECT_EQ(session.pickCount, 6);
    EXPECT_EQ(session.randomBound, 50);
    EXPECT_TRUE(m_assignments.empty());
    EXPECT_EQ(errorOf([&] { saveSettings(m_path, session, 5); }),
              "Unable to write to " + m_path.toStdString());

    // Each field rules out another kind of change: the size a truncation, the blocks a filling of
    // the hole, the time a write, and the inode a replacement by a new file.
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(m_path).constData(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_blocks, before.st_blocks);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A file of settings size is no such case.
    ASSERT_EQ(::truncate(QFile::encodeName(m_path).constData(), 41), 0);
    // The text put at the start is 43 bytes long, so cutting at 41 drops just the last line break
    // and leaves ordinary settings.
    EXPECT_EQ(errorOf([&] { checkSettingsFileSize(m_path); }), "");
}

TEST_F(SettingsFile, TheFirstSaveWritesTheSectionAndThreeKeys) {
    DrawSession session;
    session.pickCount = 6;
    session.randomBound = 50;
    saveSettings(m_path, session, 5);
    EXPECT_EQ(content(), "[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n");
}

TEST_F(SettingsFile, ASavedFileLoadsBackToTheSameValues) {
    struct Values {
        std::int32_t pickCount, randomBound, selection;
    };
    // INT_MIN is tried as Pick and not as Random, since Random does not load that number. None of
    // the selections is 5, the index the group reports, so a selection that was not read from the
    // file would show.
    for (const Values v : {Values{4, 43, 3}, Values{9, 100, -1}, Values{-7, INT_MAX, 6},
                           Values{INT_MIN, 11, INT_MAX}}) {
        SCOPED_TRACE(v.pickCount);
        DrawSession saved;
        saved.pickCount = v.pickCount;
        saved.randomBound = v.randomBound;
        saveSettings(m_path, saved, v.selection);

        DrawSession loaded;
        m_assignments.clear();
        loadSettings(m_path, loaded, recordingGroup(loaded));
        EXPECT_EQ(loaded.pickCount, v.pickCount);
        EXPECT_EQ(loaded.randomBound, v.randomBound);
        // The size must be checked fatally, because the next line reads the first element.
        ASSERT_EQ(m_assignments.size(), 1u);
        EXPECT_EQ(m_assignments[0].index, v.selection);
    }
}

// Comment, section name, key spelling and the foreign section survive. The values become decimal
// (0x7 is 7, $32 is 50), the spaces around "=" go, line ends become CR LF, and the missing
// Selection is added at the end of its own section, before the blank line.
TEST_F(SettingsFile, SavingAHandEditedFileChangesOnlyItsValues) {
    put("; my settings\n[options]\nPick=0x7\nrandom = $32\n\n[Window]\nLeft=10\n");
    DrawSession session;
    loadSettings(m_path, session, recordingGroup(session));
    saveSettings(m_path, session, 4);
    EXPECT_EQ(content(),
              "; my settings\r\n[options]\r\nPick=7\r\nrandom=50\r\nSelection=4\r\n\r\n"
              "[Window]\r\nLeft=10\r\n");
}

// All three values differ from those the tests below save, so a file mixing old and new lines
// matches neither expected text.
constexpr const char* kOldSettings =
    "; my numbers\r\n[Options]\r\nPick=6\r\nRandom=50\r\nSelection=5\r\n";

TEST_F(SettingsFile, ASaveKilledAtAnyStepLeavesTheOldOrTheNewSettingsWhole) {
    ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest, which preloads it";
    const std::string saved = "; my numbers\r\n[Options]\r\nPick=7\r\nRandom=43\r\nSelection=6\r\n";
    DrawSession session;
    session.pickCount = 7;
    session.randomBound = 43;

    // Killed at each call that writes, flushes, renames or removes a file, as a crash or
    // "kill -9" would end it, until the save runs to its end.
    int killAt = 1;
    for (;; ++killAt) {
        SCOPED_TRACE(killAt);
        // The old text is restored for each round, since the round before ended with a completed
        // save.
        put(kOldSettings);
        const test_support::Ending ending = test_support::endingOf(
            "any:" + std::to_string(killAt) + ":kill", [&] { saveSettings(m_path, session, 6); });
        // Read before the repairing save below, which would hide what the killed one left.
        const std::string left = content();
        if (ending == test_support::Ending::Finished) {
            EXPECT_EQ(left, saved);
            break;
        }
        ASSERT_EQ(ending, test_support::Ending::Killed);
        EXPECT_TRUE(left == kOldSettings || left == saved) << left;

        // The next run's save completes it and leaves no temporary file behind.
        saveSettings(m_path, session, 6);
        EXPECT_EQ(content(), saved);
        // Hidden entries are listed too, so a leftover temporary file with a dot name would be
        // noticed.
        EXPECT_EQ(
            QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Zellupo.ini"});
        ASSERT_LT(killAt, 50) << "a save of a few calls never finishes";
    }
    // The loop ends at the first number that no longer kills, so 5 or more means that at least
    // four steps were each interrupted.
    EXPECT_GT(killAt, 4);  // creating, writing, flushing, renaming: each was a step
}

TEST_F(SettingsFile, TwoProgramsSavingAtOnceLeaveOneSaveWholeNeverAMix) {
    ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest, which preloads it";
    DrawSession first;
    first.pickCount = 7;
    first.randomBound = 43;
    DrawSession second;
    second.pickCount = 2;
    second.randomBound = 99;
    const std::string firstSaved =
        "; my numbers\r\n[Options]\r\nPick=7\r\nRandom=43\r\nSelection=6\r\n";
    const std::string secondSaved =
        "; my numbers\r\n[Options]\r\nPick=2\r\nRandom=99\r\nSelection=1\r\n";

    // The first program's save is stopped at one step while the second saves from start to
    // end; then the first goes on. Until the first no longer stops: it has no such step.
    for (int holdAt = 1;; ++holdAt) {
        SCOPED_TRACE(holdAt);
        put(kOldSettings);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Created only in the child, after the fork, so the parent's own save below runs
            // without a stop.
            const test_support::Fault hold("any:" + std::to_string(holdAt) + ":stop");
            saveSettings(m_path, first, 6);
            // Ends the child without running destructors or exit handlers; otherwise its copy of
            // the fixture would remove the folder the parent still uses, and the child would go on
            // running tests.
            std::_Exit(0);
        }
        int status = 0;
        // WUNTRACED makes the wait return for a stopped child as well as for an ended one. The
        // answer is kept in wasHeld because the second wait overwrites status.
        ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
        const bool wasHeld = WIFSTOPPED(status);
        if (wasHeld) {
            saveSettings(m_path, second, 1);
            ::kill(child, SIGCONT);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const std::string left = content();
        // Either program may win, depending on the step at which the first was held; only a
        // mixture or the old text is wrong.
        EXPECT_TRUE(left == firstSaved || left == secondSaved) << left;
        EXPECT_EQ(
            QDir(m_folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Zellupo.ini"});
        if (!wasHeld) {
            EXPECT_GT(holdAt, 4);
            break;
        }
        ASSERT_LT(holdAt, 50) << "a save of a few calls never finishes";
    }
}

// The bytes of a text saved as "Unicode" by a Windows editor: UTF-16 with its byte-order mark.
QByteArray unicodeFile(const QString& text, bool bigEndian) {
    // The byte-order mark comes first in the encoded bytes, FF FE for little-endian and FE FF for
    // big-endian.
    QStringEncoder encoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

TEST_F(SettingsFile, AUnicodeFileLoadsLikeItsEightBitTwinAndStaysUnicode) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        put(unicodeFile(QStringLiteral("; M\u00FCller's numbers\r\n[Options]\r\nPick=4\r\n"
                                       "Random=43\r\nSelection=3\r\n"),
                        bigEndian));
        DrawSession session;
        m_assignments.clear();
        loadSettings(m_path, session, recordingGroup(session));
        EXPECT_EQ(session.pickCount, 4);
        EXPECT_EQ(session.randomBound, 43);
        EXPECT_EQ(m_assignments, (std::vector<Assignment>{{3, 4, 43}}));

        session.pickCount = 7;
        session.randomBound = 11;
        saveSettings(m_path, session, 6);
        // Compared by length and bytes, since UTF-16 text of this kind is full of zero bytes. The
        // expected side is encoded anew, so the mark, the byte order and the non-ASCII letter in
        // the comment must all have survived the save.
        EXPECT_EQ(QByteArray::fromStdString(content()),
                  unicodeFile(QStringLiteral("; M\u00FCller's numbers\r\n[Options]\r\nPick=7\r\n"
                                             "Random=11\r\nSelection=6\r\n"),
                              bigEndian));
    }
}

}  // namespace
}  // namespace zellupo
