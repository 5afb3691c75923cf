#include "storage/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <sstream>
#include <thread>

#include "core/error.h"
#include "safe_save/replace_file.h"
#include "safe_save/rollback_copy.h"
#include "storage/path_bytes.h"
#include "storage/profile.h"
#include "support/fault.h"
#include "support/in_child.h"

namespace zellupo {
namespace {

QByteArray contents(const QString& fileName) {
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return file.readAll();
}

std::string errorOf(const QString& fileName, std::string_view text) {
    try {
        saveTextFile(fileName, text);
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

// Every entry of a folder, hidden ones included.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

TEST(TextFile, CreatesOrReplacesAndWritesTheBytesAsGiven) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("log.TXT"));
    const std::string text("a\r\nb\0c\r\n", 8);
    saveTextFile(name, text);
    EXPECT_EQ(contents(name), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    saveTextFile(name, "x\r\n");
    EXPECT_EQ(contents(name), QByteArray("x\r\n"));
    saveTextFile(name, "");
    EXPECT_EQ(contents(name), QByteArray());
    EXPECT_EQ(entries(dir.path()), QStringList{"log.TXT"});
}

// A name with a byte that is no part of valid UTF-8 comes from pathFromBytes; the file is
// saved under exactly those bytes, not under a look-alike.
TEST(TextFile, ANameNotInUtf8IsSavedUnderItsOwnBytes) {
    QTemporaryDir dir;
    const std::string name = pathBytes(dir.path()) + "/log\xff.TXT";
    saveTextFile(pathFromBytes(name), "x\r\n");
    std::ifstream saved(name, std::ios::binary);
    std::ostringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str(), "x\r\n");
    // Nothing else: Qt, which reads names as UTF-8, would neither list nor remove it.
    const auto folder = std::filesystem::directory_iterator(pathBytes(dir.path()));
    EXPECT_EQ(std::distance(begin(folder), end(folder)), 1);
    ::unlink(name.c_str());
}

TEST(TextFile, FileThatCannotBeCreatedNamesTheFullName) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("missing/log.TXT"));
    EXPECT_EQ(errorOf(name, "x"), "Cannot create file " + name.toStdString());
    EXPECT_EQ(errorOf(dir.path(), "x"), "Cannot create file " + dir.path().toStdString());
    const QString loop = dir.filePath(QStringLiteral("loop.TXT"));
    ASSERT_TRUE(QFile::link(loop, loop));
    EXPECT_EQ(errorOf(loop, "x"), "Cannot create file " + loop.toStdString());
}

TEST(TextFile, WriteThatCannotCompleteIsAStreamWriteError) {
    ASSERT_TRUE(QFile::exists(QStringLiteral("/dev/full")));
    EXPECT_EQ(errorOf(QStringLiteral("/dev/full"), "x\r\n"), kStreamWriteError);
    // Nothing to write, nothing to fail.
    EXPECT_EQ(errorOf(QStringLiteral("/dev/full"), ""), "no error");
}

TEST(TextFile, APipeIsWrittenForItsReaderAndNeverWaitsForOne) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    const QByteArray path = QFile::encodeName(pipe);
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);

    // Nobody reads it. Should the save wait for a reader, one comes after a long while to
    // end the wait, and the test fails instead of hanging.
    std::future<std::string> save =
        std::async(std::launch::async, [&] { return errorOf(pipe, "x\r\n"); });
    if (save.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        const FileDescriptor rescue(::open(path.constData(), O_RDONLY | O_NONBLOCK));
        save.wait();
    }
    EXPECT_EQ(save.get(), "Cannot create file " + pipe.toStdString());

    // With a reader there, the text goes to it.
    const FileDescriptor reader(::open(path.constData(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(errorOf(pipe, "log\r\n"), "no error");
    char buffer[16] = {};
    EXPECT_EQ(::read(reader.get(), buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "log\r\n");
}

TEST(TextFile, AReaderThatLeavesAPipeMidSaveIsAStreamWriteError) {
    // As in the program, a reader that leaves raises no signal but fails the write.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    const QByteArray path = QFile::encodeName(pipe);
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    FileDescriptor reader(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_TRUE(reader.valid());
    // The reader takes one byte and leaves; the save has far more than a pipe holds.
    std::thread leaving([&reader] {
        pollfd ready{reader.get(), POLLIN, 0};
        ::poll(&ready, 1, 60000);
        char byte = 0;
        [[maybe_unused]] const ssize_t count = ::read(reader.get(), &byte, 1);
        reader.close();
    });
    const std::string error = errorOf(pipe, std::string(1 << 20, 'x'));
    leaving.join();
    ::signal(SIGPIPE, previous);
    EXPECT_EQ(error, kStreamWriteError);
}

TEST(TextFile, ALinkSavesToTheFileItPointsToWhichKeepsItsPermissions) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString real = dir.filePath(QStringLiteral("real/notes.txt"));
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("my notes\n");
    }
    std::filesystem::permissions(real.toStdString(), std::filesystem::perms(0640));
    // A relative link, reached through a second link.
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    const QString outer = dir.filePath(QStringLiteral("outer.txt"));
    ASSERT_EQ(::symlink("real/notes.txt", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(QFile::link(link, outer));

    saveTextFile(outer, "log\r\n");
    EXPECT_EQ(contents(real), "log\r\n");
    EXPECT_EQ(std::filesystem::status(real.toStdString()).permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(QFileInfo(outer).symLinkTarget(), link);
    EXPECT_EQ(entries(dir.filePath(QStringLiteral("real"))), QStringList{"notes.txt"});

    // A link to a file that does not exist yet creates that file.
    const QString dangling = dir.filePath(QStringLiteral("new.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real/new.txt")), dangling));
    saveTextFile(dangling, "new\r\n");
    EXPECT_EQ(contents(dir.filePath(QStringLiteral("real/new.txt"))), "new\r\n");
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
}

// A folder where saves meet a full disk at 64 KiB: a tmpfs of that size, mounted in a mount
// namespace of this process's own where the system allows it (as root); elsewhere a plain
// folder whose saves run in a child process under a 64 KiB file size limit, with the limit's
// signal ignored so that the write fails instead.
class FullDisk {
public:
    FullDisk() {
        m_mounted = ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                            "size=64k") == 0;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() {
        if (m_mounted) ::umount(QFile::encodeName(m_dir.path()).constData());
    }

    [[nodiscard]] QString path() const { return m_dir.path(); }
    [[nodiscard]] bool mounted() const { return m_mounted; }

    // The error that saving text as fileName raises there.
    std::string errorOfSave(const QString& fileName, std::string_view text) const {
        if (m_mounted) return errorOf(fileName, text);
        return test_support::textFromChild([&fileName, text] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return errorOf(fileName, text);
        });
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

TEST(TextFile, AFullDiskLeavesTheOldFileByteForByteAndNoPartialFile) {
    const FullDisk disk;
    const QString existing = disk.path() + QStringLiteral("/existing.txt");
    const QByteArray notes = "my notes, 33 bytes, not to lose\r\n";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(notes), 33);
    }
    const std::string log(std::size_t{96} * 1024, 'x');

    EXPECT_EQ(disk.errorOfSave(existing, log), kStreamWriteError);
    EXPECT_EQ(contents(existing), notes);
    EXPECT_EQ(disk.errorOfSave(disk.path() + QStringLiteral("/new.txt"), log), kStreamWriteError);
    EXPECT_EQ(entries(disk.path()), QStringList{"existing.txt"});
    // What fits is saved.
    EXPECT_EQ(disk.errorOfSave(existing, "short log\r\n"), "no error");
    EXPECT_EQ(contents(existing), "short log\r\n");
}

TEST(TextFile, AFullDiskPartWayThroughASaveInPlacePutsTheOldTextBack) {
    const FullDisk disk;
    const QString existing = disk.path() + QStringLiteral("/existing.txt");
    const QString second = disk.path() + QStringLiteral("/second name");
    const QByteArray notes = "my notes, 33 bytes, not to lose\r\n";
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(notes), 33);
    }
    // A second name keeps the save in place; a file system that takes no room ahead (as a
    // copy-on-write one may need new room for every block written over) meets the full disk
    // after the first bytes.
    ASSERT_EQ(
        ::link(QFile::encodeName(existing).constData(), QFile::encodeName(second).constData()), 0);
    ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest, which preloads it";
    std::string error;
    {
        // Where no small disk could be mounted, the write fails as it would on one (a file
        // size limit would stop the copy of the new text before the text itself).
        const test_support::Fault fault(disk.mounted() ? "fallocate:0:fail" : "write:1:fail");
        error = errorOf(existing, std::string(std::size_t{96} * 1024, 'x'));
    }

    EXPECT_EQ(error, kStreamWriteError);
    EXPECT_EQ(contents(existing), notes);
    EXPECT_EQ(contents(second), notes);
    EXPECT_EQ(entries(disk.path()), (QStringList{"existing.txt", "second name"}));
}

// A save in place copies the old text first; never more than the settings file limit.
TEST(TextFile, ASaveInPlaceOverTheLimitIsRefusedBeforeAnythingIsCopied) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("log.TXT"));
    const std::string path = pathBytes(name);
    const std::string second = path + ".second";
    const std::string error = "Cannot create file " + name.toStdString();
    struct Case {
        const char* what;
        off_t oldLength;
        std::size_t newLength;
    };
    const Case cases[] = {
        {"a sparse file of 100 GB", off_t{100} << 30, 10},
        {"a file one byte over the limit", static_cast<off_t>(kProfileFileLimit) + 1, 10},
        {"a text one byte over the limit", 10, kProfileFileLimit + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary) << "my log";
        ASSERT_EQ(::truncate(path.c_str(), c.oldLength), 0);
        ::unlink(second.c_str());
        ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);  // keeps the save in place

        EXPECT_EQ(errorOf(name, std::string(c.newLength, 'x')), error);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, c.oldLength);
        std::ifstream in(path, std::ios::binary);
        std::string start(6, '\0');
        in.read(start.data(), 6);
        EXPECT_EQ(start, "my log");
        std::error_code missing;
        EXPECT_TRUE(std::filesystem::is_empty(rollbackFolder(), missing) || missing);
    }
}

// Runs only as an unprivileged user (root writes anywhere); text_file_unprivileged runs it
// as nobody.
TEST(TextFile, PermissionsDecideAsForAWriteInPlace) {
    if (::geteuid() == 0) {
        ASSERT_EQ(std::getenv("ZELLUPO_UNPRIVILEGED_RUN"), nullptr) << "still root";
        GTEST_SKIP() << "root can write anywhere; text_file_unprivileged runs this as nobody";
    }
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("read-only.txt"));
    const QString writable = dir.filePath(QStringLiteral("writable.txt"));
    for (const QString& name : {readOnly, writable}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\r\n");
    }
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(readOnly, readable));
    // Replacing the read-only file by a rename would get round its permissions.
    EXPECT_EQ(errorOf(readOnly, "new\r\n"), "Cannot create file " + readOnly.toStdString());
    EXPECT_EQ(contents(readOnly), "old\r\n");

    // A folder that takes no new files: an existing writable file is still saved.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const QString created = dir.filePath(QStringLiteral("new.txt"));
    const std::string newError = errorOf(created, "new\r\n");
    const std::string writableError = errorOf(writable, "new and longer\r\n");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(newError, "Cannot create file " + created.toStdString());
    EXPECT_EQ(writableError, "no error");
    EXPECT_EQ(contents(writable), "new and longer\r\n");
    EXPECT_EQ(entries(dir.path()), (QStringList{"read-only.txt", "writable.txt"}));
}

}  // namespace
}  // namespace zellupo
