// The printing system against stand-in schedulers: none at all, a killed one's socket, one
// that takes the connection but never answers, one that drops it, and one that stalls once it
// has the whole document.
#include "platform/printing_system.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "support/error_of.h"

namespace zellupo {
namespace {

using test_support::errorOf;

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
        m_dropper = std::jthread([listener = m_listener](const std::stop_token& stop) {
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

// A print waiting on a scheduler that never answers sleeps until its patience ends: the
// waiting thread blocks once for the answer and is not woken on the way (each wake-up is a
// voluntary switch of the thread, counted by the system).
TEST_F(PrintingSystemTest, AWaitForASilentSchedulerSleepsUntilThePatienceEnds) {
    startSilentScheduler();
    const auto switches = [] {
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    const long before = switches();
    EXPECT_EQ(
        errorOf([] { (void)PrintingSystem(std::chrono::milliseconds(2000)).defaultPrinter(); }),
        kPrintingSystemNoAnswer);
    // A wait woken four times a second would switch eight times in those two seconds.
    EXPECT_LE(switches() - before, 3);
}

TEST_F(PrintingSystemTest, ASchedulerThatDropsTheConnectionEndsThePrintWithItsOwnMessage) {
    startDroppingScheduler();
    const PrinterQueue queue{"queue", "ipp://localhost/printers/queue"};
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem().defaultPrinter(); }), kPrintingSystemLost);
    EXPECT_EQ(errorOf([&] { (void)PrintingSystem().paperOf(queue); }), kPrintingSystemLost);
    EXPECT_EQ(errorOf([&] { PrintingSystem().print(queue, "%PDF-1.4\n"); }), kPrintingSystemLost);
}

// One HTTP request as the stand-in reads it: the IPP message and what follows it.
struct Request {
    ipp_op_t operation = IPP_OP_CUPS_NONE;
    int jobId = 0;
    std::size_t documentBytes = 0;
    ipp_t* ipp = nullptr;
};

// Reads from a connection until `wanted` more bytes are buffered; false when it closes or
// the stop is requested.
bool fill(int connection, std::string& buffer, std::size_t wanted, const std::stop_token& stop) {
    while (buffer.size() < wanted) {
        pollfd ready{connection, POLLIN, 0};
        if (stop.stop_requested()) return false;
        if (::poll(&ready, 1, 50) <= 0) continue;
        char chunk[65536];
        const ssize_t count = ::read(connection, chunk, sizeof chunk);
        if (count <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(count));
    }
    return true;
}

// Takes one line ending in CR LF off the front of the buffer, reading more as needed.
std::optional<std::string> line(int connection, std::string& buffer, const std::stop_token& stop) {
    std::size_t end;
    while ((end = buffer.find("\r\n")) == std::string::npos) {
        if (!fill(connection, buffer, buffer.size() + 1, stop)) return std::nullopt;
    }
    std::string text = buffer.substr(0, end);
    buffer.erase(0, end + 2);
    return text;
}

// Reads one request: headers, then the body by its length or in chunks.
std::optional<Request> readRequest(int connection, std::string& buffer,
                                   const std::stop_token& stop) {
    std::size_t length = 0;
    bool chunked = false;
    for (;;) {
        const std::optional<std::string> header = line(connection, buffer, stop);
        if (!header) return std::nullopt;
        if (header->empty()) break;
        std::string lower = *header;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.starts_with("content-length:")) length = std::stoul(lower.substr(15));
        if (lower.starts_with("transfer-encoding:") && lower.find("chunked") != std::string::npos) {
            chunked = true;
        }
        if (lower.starts_with("expect:") && lower.find("100-continue") != std::string::npos) {
            const std::string_view go = "HTTP/1.1 100 Continue\r\n\r\n";
            if (::write(connection, go.data(), go.size()) < 0) return std::nullopt;
        }
    }
    std::string body;
    if (chunked) {
        for (;;) {
            const std::optional<std::string> size = line(connection, buffer, stop);
            if (!size) return std::nullopt;
            const std::size_t count = std::stoul(*size, nullptr, 16);
            if (!fill(connection, buffer, count + 2, stop)) return std::nullopt;
            body.append(buffer, 0, count);
            buffer.erase(0, count + 2);
            if (count == 0) break;
        }
    } else {
        if (!fill(connection, buffer, length, stop)) return std::nullopt;
        body = buffer.substr(0, length);
        buffer.erase(0, length);
    }
    struct Source {
        const std::string& body;
        std::size_t offset = 0;
    } source{body};
    Request request;
    request.ipp = ippNew();
    ippReadIO(
        &source,
        [](void* data, ipp_uchar_t* into, std::size_t bytes) -> ssize_t {
            auto* from = static_cast<Source*>(data);
            const std::size_t count = std::min(bytes, from->body.size() - from->offset);
            std::copy_n(from->body.data() + from->offset, count, into);
            from->offset += count;
            return static_cast<ssize_t>(count);
        },
        1, nullptr, request.ipp);
    request.operation = ippGetOperation(request.ipp);
    if (ipp_attribute_t* job = ippFindAttribute(request.ipp, "job-id", IPP_TAG_INTEGER)) {
        request.jobId = ippGetInteger(job, 0);
    }
    request.documentBytes = body.size() - source.offset;
    return request;
}

void answer(int connection, ipp_t* request, int jobId) {
    ipp_t* response = ippNewResponse(request);
    if (jobId != 0) ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", jobId);
    std::string data;
    ippWriteIO(
        &data,
        [](void* to, ipp_uchar_t* bytes, std::size_t count) -> ssize_t {
            static_cast<std::string*>(to)->append(reinterpret_cast<const char*>(bytes), count);
            return static_cast<ssize_t>(count);
        },
        1, nullptr, response);
    ippDelete(response);
    const std::string message =
        "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
        std::to_string(data.size()) + "\r\n\r\n" + data;
    [[maybe_unused]] const ssize_t sent = ::write(connection, message.data(), message.size());
}

// A scheduler that makes job 7 when asked, takes its whole document and then stops answering
// on that connection, as a spooler that stalls once it has the document. A request to cancel
// the job, on another connection, is answered or not as the test says.
class StallingScheduler {
public:
    StallingScheduler(const std::string& socket, bool answersCancel)
        : m_answersCancel(answersCancel) {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        socket.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 8) != 0) {
            ADD_FAILURE() << "cannot listen on " << socket;
        }
        m_accepting = std::jthread([this](const std::stop_token& stop) {
            while (!stop.stop_requested()) {
                pollfd waiting{m_listener, POLLIN, 0};
                if (::poll(&waiting, 1, 50) <= 0) continue;
                const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0) continue;
                const std::lock_guard lock(m_mutex);
                m_connections.emplace_back([this, connection](const std::stop_token& stopServing) {
                    serve(connection, stopServing);
                    ::close(connection);
                });
            }
        });
    }
    StallingScheduler(const StallingScheduler&) = delete;
    StallingScheduler& operator=(const StallingScheduler&) = delete;
    ~StallingScheduler() {
        m_accepting = {};
        const std::lock_guard lock(m_mutex);
        m_connections.clear();
        ::close(m_listener);
    }

    std::atomic<std::size_t> documentBytes{0};
    std::atomic<int> cancelledJob{0};

private:
    void serve(int connection, const std::stop_token& stop) {
        std::string buffer;
        while (const std::optional<Request> request = readRequest(connection, buffer, stop)) {
            const ipp_op_t operation = request->operation;
            if (operation == IPP_OP_CREATE_JOB) {
                answer(connection, request->ipp, 7);
            } else if (operation == IPP_OP_SEND_DOCUMENT) {
                documentBytes = request->documentBytes;
            } else if (operation == IPP_OP_CANCEL_JOB) {
                if (m_answersCancel) {
                    cancelledJob = request->jobId;
                    answer(connection, request->ipp, 0);
                }
            } else {
                ADD_FAILURE() << "unexpected request " << ippOpString(operation);
            }
            ippDelete(request->ipp);
        }
    }

    bool m_answersCancel;
    int m_listener = -1;
    std::mutex m_mutex;
    std::vector<std::jthread> m_connections;
    std::jthread m_accepting;
};

TEST_F(PrintingSystemTest, APrintThatGotNoAnswerAfterTheDocumentIsCalledBack) {
    const PrinterQueue queue{"queue", "ipp://localhost/printers/queue"};
    const std::string pdf = "%PDF-1.4\n" + std::string(200000, 'x');
    const auto patience = std::chrono::milliseconds(300);
    for (const bool answersCancel : {true, false}) {
        SCOPED_TRACE(answersCancel ? "the cancel is answered"
                                   : "the cancel is not answered either");
        fs::remove(m_socket);
        const StallingScheduler scheduler(m_socket, answersCancel);
        const std::string error = errorOf([&] { PrintingSystem(patience).print(queue, pdf); });
        EXPECT_EQ(scheduler.documentBytes, pdf.size());
        if (answersCancel) {
            // The job will not come out: the user may print again without a second copy.
            EXPECT_EQ(error, kPrintingSystemNoAnswer);
            EXPECT_EQ(scheduler.cancelledJob, 7);
        } else {
            EXPECT_EQ(error, std::string(kPrintingSystemNoAnswer) + kPrintMayStillComeOut);
        }
    }
}

}  // namespace
}  // namespace zellupo
