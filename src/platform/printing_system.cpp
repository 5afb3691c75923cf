// The printing system through the CUPS library, on a connection of our own: the library's
// shared default connection waits on a silent scheduler for minutes, ours gives up once
// the print's patience is used up.
#include "platform/printing_system.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>

#include "core/error.h"

namespace zellupo {
namespace {

// The CUPS library is loaded when the program first prints, not when it starts: it brings
// a dozen libraries of its own (TLS, Kerberos, service discovery) that a run which never
// prints would load for nothing. Inside this file each name below is a pointer to the
// library's function of that name, looked up once.
// clang-format off
#define ZELLUPO_CUPS_FUNCTIONS(X) \
    X(cupsDoRequest) \
    X(cupsEncryption) \
    X(cupsFreeDests) \
    X(cupsGetNamedDest) \
    X(cupsGetOption) \
    X(cupsGetResponse) \
    X(cupsLastError) \
    X(cupsLastErrorString) \
    X(cupsSendRequest) \
    X(cupsServer) \
    X(cupsSetPasswordCB2) \
    X(cupsUser) \
    X(cupsWriteRequestData) \
    X(httpAssembleURIf) \
    X(httpClose) \
    X(httpConnect2) \
    X(httpError) \
    X(httpSetTimeout) \
    X(ippAddBoolean) \
    X(ippAddInteger) \
    X(ippAddString) \
    X(ippAddStrings) \
    X(ippDelete) \
    X(ippErrorString) \
    X(ippFindAttribute) \
    X(ippGetCollection) \
    X(ippGetInteger) \
    X(ippGetStatusCode) \
    X(ippGetString) \
    X(ippNewRequest) \
    X(ippPort) \
    X(pwgMediaForPWG)
// clang-format on

// The macros take a function's name, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define ZELLUPO_CUPS_POINTER(name) decltype(&::name) name = nullptr;
ZELLUPO_CUPS_FUNCTIONS(ZELLUPO_CUPS_POINTER)
#undef ZELLUPO_CUPS_POINTER

constexpr const char* kCupsLibrary = "libcups.so.2";

// Whether the library and every function above could be found.
bool cupsLoaded() {
    static const bool loaded = [] {
        void* library = dlopen(kCupsLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) return false;
        bool found = true;
#define ZELLUPO_CUPS_LOOKUP(name)                                   \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name)); \
    found = found && name != nullptr;
        ZELLUPO_CUPS_FUNCTIONS(ZELLUPO_CUPS_LOOKUP)
#undef ZELLUPO_CUPS_LOOKUP
        // NOLINTEND(bugprone-macro-parentheses)
        return found;
    }();
    return loaded;
}

}  // namespace

using Clock = std::chrono::steady_clock;

namespace {

std::atomic<std::chrono::milliseconds::rep> patienceMs{kPrintingSystemPatience.count()};

}  // namespace

void setPrintingSystemPatience(std::chrono::milliseconds patience) {
    patienceMs = patience.count();
}

std::chrono::milliseconds printingSystemPatience() {
    return std::chrono::milliseconds(patienceMs.load());
}

struct PrintingConnection {
    http_t* http = nullptr;
    std::chrono::milliseconds patienceLeft{0};
    Clock::time_point deadline;  // of the exchange under way
    bool timedOut = false;
};

namespace {

// Requests go to the scheduler itself, which finds the printer by the printer-uri.
constexpr const char* kResource = "/";

// Before it waits for an answer to a request, the library waits up to a second of its own
// for an early one (a "100 Continue"), a wait that asks nothing of the deadline below.
constexpr std::chrono::milliseconds kLibrarysOwnWait{1000};

// The time from now to the exchange's deadline less `already`, in seconds, at least a
// millisecond (the library takes no time at all for a minute).
double secondsLeft(const PrintingConnection& connection, std::chrono::milliseconds already) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(connection.deadline -
                                                                            Clock::now() - already);
    return static_cast<double>(std::max<std::chrono::milliseconds::rep>(left.count(), 1)) / 1000;
}

int keepWaiting(http_t* http, void* data);

// Every wait on the connection lasts until the scheduler answers or the deadline of the
// exchange comes: the thread sleeps through it, with no wake-up on the way. An exchange's
// first wait is shorter by the library's own second, so that the two end at the deadline;
// a wait that then ends early sleeps the rest in one more.
void waitUntilDeadline(PrintingConnection& connection,
                       std::chrono::milliseconds already = std::chrono::milliseconds{0}) {
    httpSetTimeout(connection.http, secondsLeft(connection, already), keepWaiting, &connection);
}

// The library asks this when a wait on the connection has lasted the time set above.
int keepWaiting(http_t*, void* data) {
    auto* connection = static_cast<PrintingConnection*>(data);
    if (Clock::now() < connection->deadline) {
        waitUntilDeadline(*connection);
        return 1;
    }
    connection->timedOut = true;
    return 0;
}

// A scheduler that asks for a password gets none, rather than a prompt on a terminal.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
    return nullptr;
}

// One exchange with the scheduler: the clock of the print's patience runs only while it
// lasts, and it raises kPrintingSystemNoAnswer when a wait in it ran out of time.
class Exchange {
public:
    explicit Exchange(PrintingConnection& connection)
        : m_connection(connection), m_start(Clock::now()) {
        m_connection.deadline = m_start + m_connection.patienceLeft;
        if (m_connection.http != nullptr) waitUntilDeadline(m_connection, kLibrarysOwnWait);
        // The library keeps this for each thread, and each exchange may run on another one.
        cupsSetPasswordCB2(noPassword, nullptr);
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_start);
        m_connection.patienceLeft =
            std::max(m_connection.patienceLeft - spent, std::chrono::milliseconds{0});
    }

    [[nodiscard]] int millisecondsLeft() const {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            m_connection.deadline - Clock::now());
        return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 1));
    }
    [[nodiscard]] bool deadlinePassed() const { return Clock::now() >= m_connection.deadline; }
    void throwIfTimedOut() const {
        if (m_connection.timedOut) throw Error(kPrintingSystemNoAnswer);
    }

private:
    PrintingConnection& m_connection;
    Clock::time_point m_start;
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

Ipp newRequest(ipp_op_t operation, const PrinterQueue& printer) {
    Ipp request(ippNewRequest(operation));
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printer.uri.c_str());
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    return request;
}

// Whether the last request got no answer because the connection to the scheduler broke
// (the connection holds the system's error for that), rather than an answer that said no.
bool connectionLost(http_t* http) {
    const ipp_status_t status = cupsLastError();
    return httpError(http) != 0 || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

bool succeeded(const Ipp& response) {
    return response && ippGetStatusCode(response.get()) <= IPP_STATUS_OK_CONFLICTING;
}

int integerIn(ipp_t* collection, const char* name, int fallback) {
    ipp_attribute_t* attribute = ippFindAttribute(collection, name, IPP_TAG_INTEGER);
    return attribute != nullptr ? ippGetInteger(attribute, 0) : fallback;
}

// The paper of a printer's "media-col-default", else of its "media-default" name.
Paper paperIn(ipp_t* attributes) {
    Paper paper = kFallbackPaper;
    if (ipp_attribute_t* media =
            ippFindAttribute(attributes, "media-col-default", IPP_TAG_BEGIN_COLLECTION)) {
        ipp_t* collection = ippGetCollection(media, 0);
        if (ipp_attribute_t* size =
                ippFindAttribute(collection, "media-size", IPP_TAG_BEGIN_COLLECTION)) {
            ipp_t* dimensions = ippGetCollection(size, 0);
            paper.width = integerIn(dimensions, "x-dimension", 0);
            paper.length = integerIn(dimensions, "y-dimension", 0);
        }
        paper.left = integerIn(collection, "media-left-margin", 0);
        paper.top = integerIn(collection, "media-top-margin", 0);
        paper.right = integerIn(collection, "media-right-margin", 0);
        paper.bottom = integerIn(collection, "media-bottom-margin", 0);
    } else if (ipp_attribute_t* name =
                   ippFindAttribute(attributes, "media-default", IPP_TAG_ZERO)) {
        if (const pwg_media_t* size = pwgMediaForPWG(ippGetString(name, 0, nullptr))) {
            paper = {size->width, size->length, 0, 0, 0, 0};
        }
    }
    const bool usable = paper.width > 0 && paper.length > 0 && paper.left >= 0 &&
                        paper.right >= 0 && paper.top >= 0 && paper.bottom >= 0 &&
                        paper.left + paper.right < paper.width &&
                        paper.top + paper.bottom < paper.length;
    return usable ? paper : kFallbackPaper;
}

// The scheduler's own words for a refusal, without a closing full stop (the error box
// adds one).
std::string reasonIn(const Ipp& response) {
    std::string reason = cupsLastErrorString();
    if (response) {
        if (ipp_attribute_t* message =
                ippFindAttribute(response.get(), "status-message", IPP_TAG_TEXT)) {
            reason = ippGetString(message, 0, nullptr);
        } else {
            reason = ippErrorString(ippGetStatusCode(response.get()));
        }
    }
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    return reason;
}

}  // namespace

PrintingSystem::PrintingSystem(std::chrono::milliseconds patience, PrinterFound printerFound)
    : m_connection(std::make_unique<PrintingConnection>()), m_patience(patience) {
    // Without the library there is no printing system, so no printer either.
    if (!cupsLoaded()) throw Error(kNoDefaultPrinter);
    m_connection->patienceLeft = patience;
    const Exchange exchange(*m_connection);
    m_connection->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                      1, exchange.millisecondsLeft(), nullptr);
    if (m_connection->http == nullptr) {
        if (exchange.deadlinePassed()) throw Error(kPrintingSystemNoAnswer);
        throw Error(printerFound == PrinterFound::Earlier ? kPrintingSystemLost
                                                          : kNoDefaultPrinter);
    }
    waitUntilDeadline(*m_connection);
}

PrintingSystem::~PrintingSystem() {
    if (m_connection->http != nullptr) httpClose(m_connection->http);
}

std::optional<PrinterQueue> PrintingSystem::defaultPrinter() {
    const Exchange exchange(*m_connection);
    cups_dest_t* destination = cupsGetNamedDest(m_connection->http, nullptr, nullptr);
    std::optional<PrinterQueue> printer;
    if (destination != nullptr) {
        printer = PrinterQueue{destination->name, ""};
        if (const char* uri = cupsGetOption("printer-uri-supported", destination->num_options,
                                            destination->options)) {
            printer->uri = uri;
        } else {
            char assembled[1024];
            httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr,
                             "localhost", ippPort(), "/printers/%s", destination->name);
            printer->uri = assembled;
        }
        cupsFreeDests(1, destination);
    }
    exchange.throwIfTimedOut();
    if (!printer && connectionLost(m_connection->http)) throw Error(kPrintingSystemLost);
    return printer;
}

Paper PrintingSystem::paperOf(const PrinterQueue& printer) {
    const Exchange exchange(*m_connection);
    Ipp request = newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, printer);
    const char* const wanted[] = {"media-col-default", "media-default"};
    ippAddStrings(request.get(), IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                  nullptr, wanted);
    const Ipp response(cupsDoRequest(m_connection->http, request.release(), kResource));
    exchange.throwIfTimedOut();
    if (!response && connectionLost(m_connection->http)) throw Error(kPrintingSystemLost);
    if (!succeeded(response)) throw Error(kPrinterNotValid);
    return paperIn(response.get());
}

namespace {

// The error for a request about a job that got no successful answer.
Error jobRefusal(const PrinterQueue& printer, const Ipp& response, http_t* http) {
    if (!response && connectionLost(http)) return Error(kPrintingSystemLost);
    const ipp_status_t status = response ? ippGetStatusCode(response.get()) : cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        return Error("The printer " + printer.name + " is not accepting print jobs");
    }
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return Error(kPrinterNotValid);
    return Error("The printing system refused the print job: " + reasonIn(response));
}

void addJobId(const Ipp& request, int job) {
    ippAddInteger(request.get(), IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
}

}  // namespace

int PrintingSystem::createJob(const PrinterQueue& printer) {
    const Exchange exchange(*m_connection);
    Ipp request = newRequest(IPP_OP_CREATE_JOB, printer);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
    const Ipp response(cupsDoRequest(m_connection->http, request.release(), kResource));
    exchange.throwIfTimedOut();
    ipp_attribute_t* job =
        succeeded(response) ? ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    if (job == nullptr) {
        if (succeeded(response)) throw Error("The printing system refused the print job: no job");
        throw jobRefusal(printer, response, m_connection->http);
    }
    return ippGetInteger(job, 0);
}

void PrintingSystem::sendDocument(const PrinterQueue& printer, int job, std::string_view pdf) {
    const Exchange exchange(*m_connection);
    const Ipp request = newRequest(IPP_OP_SEND_DOCUMENT, printer);
    addJobId(request, job);
    ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 "application/pdf");
    ippAddBoolean(request.get(), IPP_TAG_OPERATION, "last-document", 1);
    Ipp response;
    if (cupsSendRequest(m_connection->http, request.get(), kResource, CUPS_LENGTH_VARIABLE) ==
        HTTP_STATUS_CONTINUE) {
        // Whatever the upload ends with, the scheduler's answer says what became of the job.
        cupsWriteRequestData(m_connection->http, pdf.data(), pdf.size());
        response.reset(cupsGetResponse(m_connection->http, kResource));
    }
    exchange.throwIfTimedOut();
    if (!succeeded(response)) throw jobRefusal(printer, response, m_connection->http);
}

bool PrintingSystem::cancelJob(const PrinterQueue& printer, int job) const {
    try {
        // The connection of the print still waits for its answer: a new one asks.
        PrintingSystem again(m_patience, PrinterFound::Earlier);
        const Exchange exchange(*again.m_connection);
        Ipp request = newRequest(IPP_OP_CANCEL_JOB, printer);
        addJobId(request, job);
        const Ipp response(cupsDoRequest(again.m_connection->http, request.release(), kResource));
        return !again.m_connection->timedOut && succeeded(response);
    } catch (const Error&) {
        return false;
    }
}

void PrintingSystem::print(const PrinterQueue& printer, std::string_view pdf) {
    const int job = createJob(printer);
    try {
        sendDocument(printer, job, pdf);
    } catch (const Error& error) {
        // The job is made, and a printing system that has the document may print it once it
        // answers again: it is called back. Where the scheduler refused the document, the
        // job has none and never prints, but goes all the same.
        const std::string_view message = error.what();
        const bool unanswered =
            message == kPrintingSystemNoAnswer || message == kPrintingSystemLost;
        if (!cancelJob(printer, job) && unanswered) {
            throw Error(std::string(message) + kPrintMayStillComeOut);
        }
        throw;
    }
}

}  // namespace zellupo
