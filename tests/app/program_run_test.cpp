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
#include <vector>

#include "app/zellupo_main.h"
#include "core/error.h"
#include "safe_save/replace_file.h"
#include "safe_save/rollback_copy.h"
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
// are never written). The text; none when the child did not get that far. With `errors`,
// the program's standard error goes to that file.
std::string runProgram(const std::function<std::string()>& started,
                       const std::string& errors = {}) {
    return test_support::outputOfChild([&started, &errors](int out) {
        if (!errors.empty()) {
            const int file = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (file < 0 || ::dup2(file, STDERR_FILENO) < 0) return;
        }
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

// A start writes over no file: where a killed save in place left its file torn, the file
// stays as it is, and the start says on standard error where the old content is kept.
TEST(ProgramRun, TheStartKeepsWhatAKilledSaveInPlaceLeftAndSaysWhere) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("settings.ini")).toStdString();
    const std::string errors = dir.filePath(QStringLiteral("errors")).toStdString();
    const std::string old = "; mine\r\n[Options]\r\nPick=4444\r\n[Other]\r\nA=1\r\n";
    std::ofstream(path, std::ios::binary) << old;
    ASSERT_EQ(::link(path.c_str(), (path + ".second").c_str()), 0);  // keeps the save in place
    // A save killed after it wrote its shorter text, before it cut off the old rest.
    ASSERT_TRUE(test_support::faultInjectorLoaded()) << "run through ctest, which preloads it";
    EXPECT_EQ(
        test_support::endingOf("ftruncate:1:kill",
                               [&path] { writeInteger(Profile(path), "Options", "Pick", 7); }),
        test_support::Ending::Killed);
    const std::string torn = contentOf(path);
    ASSERT_NE(torn, old);

    EXPECT_EQ(runProgram([&path] { return contentOf(path); }, errors), torn);
    // The files layer's lines among whatever else went to standard error.
    std::vector<std::string> told;
    std::istringstream lines(contentOf(errors));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("zellupo.files: ")) told.push_back(line);
    }
    ASSERT_EQ(told.size(), 1u);
    const std::string kept = rollbackFolder() + "/kept-";
    const std::size_t at = told.front().find(kept);
    ASSERT_NE(at, std::string::npos) << told.front();
    EXPECT_TRUE(told.front().starts_with("zellupo.files: " + path + " holds neither"));
    EXPECT_TRUE(told.front().ends_with("-settings.ini")) << told.front();
    EXPECT_EQ(contentOf(told.front().substr(at)), old);
}

}  // namespace
}  // namespace zellupo
