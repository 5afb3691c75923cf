// Prints a draw log from the Draws Data window, as a user would with its Print button, for
// the real-spooler print test (print_cups_test.sh).
//
//   draws_print_tool --expect DIR    builds a log with one over-long line and as many draws as
//                                    it takes to fill the default printer's first page and
//                                    part of a second; writes DIR/long.txt (the long line) and
//                                    DIR/page-N.txt (the lines each page should read); prints.
//   draws_print_tool --lose-printer QUEUE
//                                    prints once, removes QUEUE from the spooler, prints again.
//   draws_print_tool --lose-scheduler PID
//                                    prints once, kills the scheduler PID and waits until it
//                                    has ended, prints again.
//   draws_print_tool --print         prints the log of a fresh window once.
//
// ZELLUPO_PRINT_PATIENCE_MS, when set, is the printing system's patience in milliseconds
// instead of the five seconds, so that a test of a silent spooler need not wait them out.
//
// The texts of the error boxes go to standard output, one a line; the exit status is 3 when
// there was one, 0 otherwise, 2 on bad arguments.
#include <sys/types.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include "core/number_text.h"
#include "platform/text_printer.h"
#include "widgets/guard.h"
#include "windows/draws_data_window.h"

namespace {

using zellupo::DrawLog;
using zellupo::PrintedPage;
using zellupo::twoDigitText;

const std::string kLongLine =
    "Long:0123456789012345678901234567890123456789012345678901234567890123456789"
    "012345678901234567890123456789012345678901234567890123456789END";

std::string resultLine(int draw) {
    std::string line = "6/49 : [";
    for (int k = 0; k < 6; ++k) {
        const int number = 1 + (draw + k * 8) % 49;  // a different line for every draw
        if (k > 0) line += "] - [";
        line += twoDigitText(number);
    }
    return line + "]";
}

// The default printer's page as the printing system describes its paper, or nothing
// without a default printer.
std::optional<QPageLayout> defaultPage() {
    zellupo::PrintingSystem printing;
    const std::optional<zellupo::PrinterQueue> printer = printing.defaultPrinter();
    if (!printer) return std::nullopt;
    return zellupo::pageLayoutOf(printing.paperOf(*printer));
}

// The pages a printer with this page should get for these lines: the same resolution,
// paper and font that printing uses, laid out independently of the window.
std::vector<PrintedPage> expectedPages(const std::vector<std::string>& lines,
                                       const QPageLayout& page) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(zellupo::kPrintResolution);
    writer.setPageLayout(page);
    QFont font;
    font.setPointSize(zellupo::kPrintPointSize);
    const QFontMetrics metrics(font, &writer);
    const auto width = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    return zellupo::layoutPages(lines, width, {writer.width(), writer.height(), metrics.height()});
}

bool writeFile(const QString& name, const std::string& text) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

// A log that needs two pages, the second partly filled: draws are added until it does.
DrawLog twoPageLog(const QPageLayout& page) {
    DrawLog log;
    log.appendLine(kLongLine);
    for (int draw = 1; draw < 1000; ++draw) {
        log.appendLine(resultLine(draw));
        log.refreshTotals(draw + 1, "12/31/97", "11:58:07 PM");
        const std::vector<PrintedPage> pages = expectedPages(log.lines(), page);
        if (pages.size() > 2 || (pages.size() == 2 && pages[1].size() >= 3)) break;
    }
    return log;
}

bool writeExpectations(const QString& folder, const DrawLog& log, const QPageLayout& page) {
    if (!writeFile(folder + QStringLiteral("/long.txt"), kLongLine + "\n")) return false;
    const std::vector<PrintedPage> pages = expectedPages(log.lines(), page);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        std::string text;
        for (const auto& line : pages[page]) text += line.text + "\n";
        if (!writeFile(folder + QStringLiteral("/page-%1.txt").arg(page + 1), text)) return false;
    }
    return true;
}

// Kills a process and waits until it has ended (it may stay a zombie of its parent's).
bool killProcess(pid_t pid) {
    if (::kill(pid, SIGKILL) != 0) return false;
    for (int check = 0; check < 500; ++check) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string field;
        // pid, (name), state: a name holds no blank in the scheduler's case.
        if (!(stat >> field >> field >> field) || field == "Z") return true;
        QThread::msleep(20);
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const QString mode = arguments.value(1);
    const bool expect = mode == QLatin1String("--expect");
    const bool losePrinter = mode == QLatin1String("--lose-printer");
    const bool loseScheduler = mode == QLatin1String("--lose-scheduler");
    if (arguments.size() != ((expect || losePrinter || loseScheduler) ? 3 : 2) ||
        !(expect || losePrinter || loseScheduler || mode == QLatin1String("--print"))) {
        std::fprintf(stderr,
                     "usage: draws_print_tool --expect DIR | --lose-printer QUEUE | "
                     "--lose-scheduler PID | --print\n");
        return 2;
    }

    if (const char* patience = std::getenv("ZELLUPO_PRINT_PATIENCE_MS")) {
        zellupo::setPrintingSystemPatience(std::chrono::milliseconds(std::atol(patience)));
    }

    int errorBoxes = 0;
    zellupo::setErrorBoxRecorder([&errorBoxes](const std::string&, const std::string& text) {
        std::printf("%s\n", text.c_str());
        ++errorBoxes;
    });

    zellupo::DrawSession session;
    zellupo::DrawsDataWindow form(session);
    if (expect) {
        const std::optional<QPageLayout> page = defaultPage();
        const DrawLog log =
            twoPageLog(page.value_or(zellupo::pageLayoutOf(zellupo::kFallbackPaper)));
        for (int index = 5; index < log.count(); ++index) form.appendLine(log.line(index));
        session.drawNumber = log.count() - 5;
        form.refreshTotals(session.drawNumber, "12/31/97", "11:58:07 PM");
        if (form.log().lines() != log.lines()) {
            std::fprintf(stderr, "the window's log differs from the planned log\n");
            return 1;
        }
        if (page && !writeExpectations(arguments[2], log, *page)) {
            std::fprintf(stderr, "cannot write into %s\n", qPrintable(arguments[2]));
            return 1;
        }
    }

    form.show();
    auto* printButton = form.findChild<QPushButton*>(QStringLiteral("printButton"));
    if (printButton == nullptr) {
        std::fprintf(stderr, "the window has no Print button\n");
        return 1;
    }
    printButton->click();
    if (losePrinter) {
        const int removed =
            QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), arguments[2]});
        if (removed != 0) {
            std::fprintf(stderr, "lpadmin -x failed\n");
            return 1;
        }
        printButton->click();
    }
    if (loseScheduler) {
        if (!killProcess(static_cast<pid_t>(arguments[2].toLong()))) {
            std::fprintf(stderr, "the scheduler did not end\n");
            return 1;
        }
        printButton->click();
    }
    std::fflush(stdout);
    return errorBoxes > 0 ? 3 : 0;
}
