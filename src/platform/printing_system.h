// The printing system (the CUPS scheduler) as printing needs it: the default printer, the
// paper a printer takes, and the hand-over of one print job as a PDF document. One
// PrintingSystem is one connection to the scheduler for one print, and every wait on that
// connection counts against one bound, kPrintingSystemPatience: a scheduler that does not
// answer costs the window a few seconds and a message, never a freeze. Every refusal of the
// job comes back as an Error that names its cause; nothing fails in silence.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zellupo {

struct PrintingConnection;

// How long one print may wait for the printing system, in all. A local scheduler answers
// in milliseconds, and a busy one or a print server across a network still well within a
// second for each of the three requests of a print, so five seconds leave room for those
// several times over; yet a user who pressed Print is still looking at the window, not
// wondering whether the program hangs, when the message comes. The time taken to draw the
// pages does not count.
inline constexpr std::chrono::milliseconds kPrintingSystemPatience{5000};

inline constexpr const char* kNoDefaultPrinter = "There is no default printer currently selected";
inline constexpr const char* kPrinterNotValid = "Printer selected is not valid";
inline constexpr const char* kPrintingSystemNoAnswer =
    "The printing system did not answer within 5 seconds";
// Added to kPrintingSystemNoAnswer or kPrintingSystemLost when the print job had been made
// and calling it back failed too: the printing system may still print it once it answers.
inline constexpr const char* kPrintMayStillComeOut =
    "; the print could not be called back and may still come out";
// The scheduler closed the connection or went away while a print was under way.
inline constexpr const char* kPrintingSystemLost = "The printing system stopped answering";

// A print queue of the scheduler: its name and the address that requests name it by.
struct PrinterQueue {
    std::string name;
    std::string uri;
};

// A sheet of paper and the margins the printer cannot print on, in hundredths of a
// millimetre.
struct Paper {
    int width = 0;
    int length = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const Paper&, const Paper&) = default;
};

// The patience of every PrintingSystem that is not given one: kPrintingSystemPatience until
// set otherwise. The messages keep naming 5 seconds. (A test of a scheduler that never
// answers would otherwise wait out the whole 5 seconds, several times; and a window test
// reaches printing only through Draws Data's Print, which makes its PrintingSystem itself.)
void setPrintingSystemPatience(std::chrono::milliseconds patience);
[[nodiscard]] std::chrono::milliseconds printingSystemPatience();

// The paper taken when the printer names none: A4, printable to its edges.
inline constexpr Paper kFallbackPaper{21000, 29700, 0, 0, 0, 0};

// Whether an earlier print found the printer of this print already. That settles what a
// scheduler that takes no connection means: until a printer is found, that there is no
// printing system and so no printer; after, that the printing system has gone away.
enum class PrinterFound : bool { NotYet, Earlier };

// One PrintingSystem may be used from one thread after another, never from two at once.
class PrintingSystem {
public:
    // Connects to the scheduler. Raises kPrintingSystemNoAnswer when the connection is not
    // made in time. When there is no scheduler to connect to it raises kNoDefaultPrinter
    // (without a printing system there is no printer), or kPrintingSystemLost once a printer
    // was found earlier.
    explicit PrintingSystem(std::chrono::milliseconds patience = printingSystemPatience(),
                            PrinterFound printerFound = PrinterFound::NotYet);
    PrintingSystem(const PrintingSystem&) = delete;
    PrintingSystem& operator=(const PrintingSystem&) = delete;
    ~PrintingSystem();

    // The user's default printer (the PRINTER or LPDEST variable, the user's or the system's
    // lpoptions, else the scheduler's default), or nothing when there is none.
    [[nodiscard]] std::optional<PrinterQueue> defaultPrinter();

    // The printer's default paper. Raises kPrinterNotValid when the scheduler no longer
    // knows the printer.
    [[nodiscard]] Paper paperOf(const PrinterQueue& printer);

    // Hands a PDF document to the printer as one job with an empty name: the job is made
    // first (Create-Job), then the document sent to it (Send-Document). Raises an error that
    // names the cause when the job is not taken: "The printer <name> is not accepting print
    // jobs", kPrinterNotValid for a printer that is gone, else "The printing system refused
    // the print job: <the scheduler's reason>". When the printing system stops answering
    // once the job is made - after it has the whole document, say - the job is called back
    // (Cancel-Job, on a connection of its own with the same patience), so that a print the
    // user is told failed does not come out later; where that fails too, the message ends
    // with kPrintMayStillComeOut.
    void print(const PrinterQueue& printer, std::string_view pdf);

    // Every call above raises kPrintingSystemNoAnswer once the waits of this print have
    // used up the patience, and kPrintingSystemLost when the scheduler drops the
    // connection instead of answering (it stopped, or was killed).

private:
    // Makes the print job; its id.
    int createJob(const PrinterQueue& printer);
    void sendDocument(const PrinterQueue& printer, int job, std::string_view pdf);
    // Whether the printing system, on a new connection, took the job back.
    [[nodiscard]] bool cancelJob(const PrinterQueue& printer, int job) const;

    std::unique_ptr<PrintingConnection> m_connection;
    std::chrono::milliseconds m_patience;
};

}  // namespace zellupo
