// The whole program as main() runs it, on the offscreen platform, in a child process each:
// what holds from its start to its end, whatever the windows do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "app/zellupo_main.h"
#include "core/error.h"
#include "safe_save/replace_file.h"
#include "storage/profile.h"
#include "storage/text_file.h"
#include "support/error_of.h"
#include "support/fault.h"
#include "support/in_child.h"
#include "support/one_key.h"

namespace zellupo {
namespace {

using test_support::errorOf;
using test_support::writeInteger;

// Runs the program in a child process; `started` sees it once its windows are made and
// reports a text, after which the child ends at once (the settings beside the test program
// are never written). The text; none when the child did not get that far.
std::string runProgram(const std::function<std::string()>& started) {
    return test_support::outputOfChild([&started](int out) {
        char program[] = "zellupo";
        char platform[] = "-platform";
        char offscreen[] = "offscreen";
        char* argv[] = {program, platform, offscreen, nullptr};
        runZellupo(3, argv, [&](WindowSet&) {
            const std::string text = started();
            [[maybe_unused]] const ssize_t sent = ::write(out, text.data(), text.size());
            std::_Exit(0);
        });
    });
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ProgramRun, AReaderThatLeavesAPipeIsAWriteErrorAndTheProgramGoesOn) {
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const std::string outcome = runProgram([&pipe] {
        const FileDescriptor reader(
            ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        // The reader takes one byte and leaves, while the log is still being saved to it.
        std::thread leaving([fd = reader.get()] {
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, 60000);
            char byte = 0;
            [[maybe_unused]] const ssize_t count = ::read(fd, &byte, 1);
            ::close(fd);
        });
        const std::string error =
            errorOf([&pipe] { saveTextFile(pipe, std::string(1 << 20, 'x')); });
        leaving.join();
        return error + ", and the program goes on";
    });
    EXPECT_EQ(outcome, std::string(kStreamWriteError) + ", and the program goes on");
}

TEST(ProgramRun, TheStartPutsBackWhatAKilledSaveInPlaceLeft) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("settings.ini")).toStdString();
    const std::string old = "; mine\r\n[Options]\r\nPick=4444\r\n[Other]\r\nA=1\r\n";
    std::ofstream(path, std::ios::binary) << old;
    ASSERT_EQ(::link(path.c_str(), (path + ".second").c_str()), 0);  // keeps the save in place
    // A save killed after it wrote its shorter text, before it cut off the old rest.
    ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest, which preloads it";
    EXPECT_EQ(
        test_support::endingOf("ftruncate:1:kill",
                               [&path] { writeInteger(Profile(path), "Options", "Pick", 7); }),
        test_support::Ending::Killed);
    ASSERT_NE(contentOf(path), old);

    EXPECT_EQ(runProgram([&path] { return contentOf(path); }), old);
}

}  // namespace
}  // namespace zellupo
