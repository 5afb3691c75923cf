// The printing system against stand-in schedulers: none at all, a killed one's socket, one
// that takes the connection but never answers, and one that drops it.
#include "printing/printing_system.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stop_token>
#include <thread>

#include "support/error_of.h"

namespace zellupo {
namespace {

using testing::errorOf;

namespace fs = std::filesystem;

class PrintingSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "printing-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_socket = (m_folder / "cups.sock").string();
        cupsSetServer(m_socket.c_str());
    }
    void TearDown() override {
        if (m_dropper.joinable()) {
            m_dropper.request_stop();
            m_dropper.join();
        }
        cupsSetServer(nullptr);
        if (m_listener >= 0) ::close(m_listener);
        fs::remove_all(m_folder);
    }

    // A scheduler that accepts connections (the system queues them) and never answers.
    void startSilentScheduler() {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(m_listener, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(m_socket.size(), sizeof address.sun_path);
        m_socket.copy(address.sun_path, m_socket.size());
        ASSERT_EQ(::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::listen(m_listener, 8), 0);
    }

    // The socket a killed scheduler leaves behind: there, but nobody listens on it.
    void leaveDeadSocket() {
        const int dead = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(dead, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(m_socket.size(), sizeof address.sun_path);
        m_socket.copy(address.sun_path, m_socket.size());
        ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(dead);
    }

    // A scheduler that takes each connection and drops it again at once, as one that is
    // stopped or killed in the middle of a print does.
    void startDroppingScheduler() {
        startSilentScheduler();
        m_dropper = std::jthread([listener = m_listener](std::stop_token stop) {
            while (!stop.stop_requested()) {
                pollfd waiting{listener, POLLIN, 0};
                if (::poll(&waiting, 1, 50) <= 0) continue;
                const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection >= 0) ::close(connection);
            }
        });
    }

    fs::path m_folder;
    std::string m_socket;
    int m_listener = -1;
    std::jthread m_dropper;
};

TEST_F(PrintingSystemTest, WithoutASchedulerThereIsNoDefaultPrinter) {
    EXPECT_EQ(errorOf([] { PrintingSystem printing; }), kNoDefaultPrinter);
}

// No scheduler to connect to means no printer until a print has found one; after that it
// means the printing system went away.
TEST_F(PrintingSystemTest, WithoutASchedulerAPrinterFoundEarlierIsOutOfReach) {
    struct Case {
        bool socketLeftBehind;
        PrinterFound printerFound;
        const char* message;
    };
    const Case cases[] = {
        {false, PrinterFound::NotYet, kNoDefaultPrinter},
        {true, PrinterFound::NotYet, kNoDefaultPrinter},
        {false, PrinterFound::Earlier, kPrintingSystemLost},
        {true, PrinterFound::Earlier, kPrintingSystemLost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.socketLeftBehind ? "a killed scheduler's socket" : "no socket")
                     << (c.printerFound == PrinterFound::Earlier ? ", printer found earlier"
                                                                 : ", no printer found yet"));
        fs::remove(m_socket);
        if (c.socketLeftBehind) leaveDeadSocket();
        EXPECT_EQ(
            errorOf([&] { PrintingSystem printing(kPrintingSystemPatience, c.printerFound); }),
            c.message);
    }
}

TEST_F(PrintingSystemTest, ASchedulerThatDoesNotAnswerEndsThePrintWithItsOwnMessage) {
    startSilentScheduler();
    const PrinterQueue queue{"queue", "ipp://localhost/printers/queue"};
    // Each call on its own connection; a short patience keeps the test quick.
    const auto patience = std::chrono::milliseconds(300);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem(patience).defaultPrinter(); }),
              kPrintingSystemNoAnswer);
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem(patience).paperOf(queue); }),
              kPrintingSystemNoAnswer);
    EXPECT_EQ(errorOf([&] { PrintingSystem(patience).print(queue, "%PDF-1.4\n"); }),
              kPrintingSystemNoAnswer);
    // Only a guard against hanging: the library alone would wait for minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST_F(PrintingSystemTest, ASchedulerThatDropsTheConnectionEndsThePrintWithItsOwnMessage) {
    startDroppingScheduler();
    const PrinterQueue queue{"queue", "ipp://localhost/printers/queue"};
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem().defaultPrinter(); }), kPrintingSystemLost);
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem().paperOf(queue); }), kPrintingSystemLost);
    EXPECT_EQ(errorOf([&] { PrintingSystem().print(queue, "%PDF-1.4\n"); }), kPrintingSystemLost);
}

}  // namespace
}  // namespace zellupo
