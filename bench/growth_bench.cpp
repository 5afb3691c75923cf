// How the costs of the log view and of printing grow with the log: each is measured at a
// small and a large log and printed as a ratio on a "growth:" line of its own.
//
// The program's own window set is made as the program makes it (on the display's own
// platform when bench/startup_bench.py runs this under its Xvfb; offscreen when no platform
// is chosen), and the functions that the buttons and the cycle call are timed: a draw's
// log update (the Draws Data window's appendLine, after the window was built by a View), a
// later View (the Draws Data window's showLog, the window closed once it has painted), the first
// View against one setPlainText of the same lines into a bare text view, and the print
// layout of the log per line with the printing font's real measurements, and the longest
// stall of the GUI thread during a whole print. Lines of 7 numbers of 99. Every figure is a
// median.
//
// The memory that the log view costs is the peak resident memory of two separate runs of
// this program, each started by bench/measured_run (which counts the run's own memory): one
// makes the draws with the Draws Data window viewed before and after them, so that the view
// is built and then shows every line, one views it only after them, so that the view is
// first built then, and one makes them with the window never built.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/window_set.h"
#include "core/draw.h"
#include "platform/off_gui_thread.h"
#include "platform/text_printer.h"
#include "windows/draws_data_window.h"

namespace zellupo {
namespace {

// Milliseconds that `work` takes, the median of `runs`.
double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

void printGrowth(const char* what, double ratio) {
    std::printf("growth: %s = %.2f\n", what, ratio);
    std::fflush(stdout);
}

// Closes a window at the first turn of the event loop after it has painted.
class ClosedAfterPaint : public QObject {
public:
    explicit ClosedAfterPaint(QWidget& window) : m_window(window) {
        m_window.installEventFilter(this);
    }
    ClosedAfterPaint(const ClosedAfterPaint&) = delete;
    ClosedAfterPaint& operator=(const ClosedAfterPaint&) = delete;
    ~ClosedAfterPaint() override { m_window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, &m_window, [this] { m_window.close(); });
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_painted = false;
};

// The program's windows with a log of `draws` lines of 7 numbers of 99.
class Run {
public:
    Run(const QString& settingsPath, int draws)
        : m_windows(std::make_unique<WindowSet>(m_session,
                                                StartupOptions{settingsPath, LocaleSettings{}})) {
        m_session.pickCount = 7;
        m_session.randomBound = 100;
        for (int i = 0; i < draws; ++i) draw();
    }

    DrawsDataWindow& drawsData() const { return m_windows->drawsDataWindow(); }

    // A draw and its line in the log, as the end of a cycle makes them.
    void draw() {
        makeDraw(m_session);
        ++m_session.drawNumber;
        drawsData().appendLine(makeResultLine(m_session));
    }

    // Ten draws of which only the log updates are timed, per draw.
    double timedLogUpdates() {
        std::vector<std::string> lines;
        for (int i = 0; i < 10; ++i) {
            makeDraw(m_session);
            ++m_session.drawNumber;
            lines.push_back(makeResultLine(m_session));
        }
        return medianMs(1,
                        [&] {
                            for (const std::string& line : lines) drawsData().appendLine(line);
                        }) /
               10;
    }

    // View, the window closed once it has painted.
    void view() {
        ClosedAfterPaint closer(drawsData());
        drawsData().showLog(m_session.drawNumber, "12/31/97", "11:58:07 PM");
    }

private:
    DrawSession m_session;
    std::unique_ptr<WindowSet> m_windows;
};

double logUpdateMs(const QString& settingsPath, int draws) {
    Run run(settingsPath, draws);
    run.view();
    std::vector<double> times;
    times.reserve(101);
    for (int i = 0; i < 101; ++i) times.push_back(run.timedLogUpdates());
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

double laterViewMs(const QString& settingsPath, int draws) {
    Run run(settingsPath, draws);
    run.view();
    return medianMs(11, [&] { run.view(); });
}

double firstViewMs(const QString& settingsPath, int draws) {
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        Run run(settingsPath, draws);
        times.push_back(medianMs(1, [&] { run.view(); }));
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

// One setPlainText of the lines of a log of `draws` lines into a bare text view.
double setPlainTextMs(const QString& settingsPath, int draws) {
    Run run(settingsPath, draws);
    QStringList lines;
    for (const std::string& line : run.drawsData().log().lines()) {
        lines << QString::fromStdString(line);
    }
    const QString text = lines.join(QLatin1Char('\n'));
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit view;
        view.setLineWrapMode(QPlainTextEdit::NoWrap);
        times.push_back(medianMs(1, [&] { view.setPlainText(text); }));
    }
    std::sort(times.begin(), times.end());
    return times[1];
}

// The print layout of a log of `draws` lines, per line, measured with the printing font on
// a page of the size the printer's paper gives (A4 here).
double printLayoutPerLineUs(const QString& settingsPath, int draws) {
    Run run(settingsPath, draws);
    const std::vector<std::string>& lines = run.drawsData().log().lines();
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPrintResolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    const TextWidth textWidth = usePrintFont(painter);
    const PrintMetrics page{writer.width(), writer.height(), painter.fontMetrics().height()};
    const double ms = medianMs(5, [&] { (void)layoutPages(lines, textWidth, page); });
    painter.end();
    return 1000 * ms / static_cast<double>(lines.size());
}

// The longest stall of the GUI thread during a whole print of `count` lines of a log, and the
// whole print's time, in milliseconds: the pages laid out and drawn as a print draws them, on
// A4 paper, and the document handed, as the printer would take it, to a file (so no printing
// system is needed). A timer of 1 ms on the GUI thread marks each turn of its event loop; a
// stall is the time from one turn to the next, or from the start to the first, or from the
// last to the end.
struct PrintStall {
    double longestMs = 0;
    double wholeMs = 0;
};

PrintStall printStall(const QString& settingsPath, int count) {
    const Run run(settingsPath, count);
    const std::vector<std::string>& log = run.drawsData().log().lines();
    const std::vector<std::string> lines(log.begin(), log.begin() + count);
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("print.pdf"));
    std::vector<PrintStall> stalls;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        qint64 lastTurn = 0;
        qint64 longest = 0;
        const auto turn = [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - lastTurn);
            lastTurn = now;
        };
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, turn);
        ticker.start();
        clock.start();
        {
            const PrintDocument document = drawPrintDocument(lines, pageLayoutOf(kFallbackPaper));
            runOffGuiThread([&] {
                QFile output(file);
                if (!output.open(QIODevice::WriteOnly) ||
                    output.write(document.pdf) != document.pdf.size()) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    std::exit(1);
                }
            });
        }
        turn();
        ticker.stop();
        stalls.push_back(
            {static_cast<double>(longest) / 1e6, static_cast<double>(clock.nsecsElapsed()) / 1e6});
    }
    std::sort(stalls.begin(), stalls.end(), [](const PrintStall& a, const PrintStall& b) {
        return a.longestMs / a.wholeMs < b.longestMs / b.wholeMs;
    });
    return stalls[1];
}

// When the runs that the memory figures measure view the log: never, before the draws and
// after them, or only after them (the view first built then).
enum class Viewed { Never, BeforeAndAfter, After };
constexpr const char* kViewedNames[] = {"never", "before-and-after", "after"};

// The run that a memory figure measures: `draws` draws, viewed as `viewed` says.
void memoryRun(const QString& settingsPath, Viewed viewed, int draws) {
    Run run(settingsPath, 0);
    if (viewed == Viewed::BeforeAndAfter) run.view();
    for (int i = 0; i < draws; ++i) run.draw();
    if (viewed != Viewed::Never) run.view();
}

constexpr const char* kMemoryRunOption = "--memory-run";

// The peak resident memory in KiB of a memory run of this program, the median of three, each
// started by measured_run.
long memoryRunPeakKiB(Viewed viewed, int draws) {
    const QString launcher =
        QCoreApplication::applicationDirPath() + QStringLiteral("/measured_run");
    std::vector<long> peaks;
    for (int i = 0; i < 3; ++i) {
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(launcher,
                  {QCoreApplication::applicationFilePath(), QLatin1String(kMemoryRunOption),
                   QLatin1String(kViewedNames[static_cast<int>(viewed)]), QString::number(draws)});
        if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit ||
            run.exitCode() != 0) {
            std::fprintf(stderr, "the memory run did not end well\n");
            std::exit(1);
        }
        // "<wall nanoseconds> <peak RSS KiB> <bytes read>"
        const QList<QByteArray> fields = run.readAllStandardOutput().simplified().split(' ');
        bool number = false;
        const long peak = fields.size() == 3 ? fields[1].toLong(&number) : 0;
        if (!number) {
            std::fprintf(stderr, "measured_run printed no peak memory\n");
            std::exit(1);
        }
        peaks.push_back(peak);
    }
    std::sort(peaks.begin(), peaks.end());
    return peaks[1];
}

}  // namespace
}  // namespace zellupo

int main(int argc, char* argv[]) {
    using namespace zellupo;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The offscreen platform's complaints (raising windows, no runtime folder) are no figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    initialiseApplicationObject(application);
    const QTemporaryDir settingsDir;
    const QString settings = settingsDir.filePath(QStringLiteral("Zellupo.ini"));
    if (argc == 4 && std::strcmp(argv[1], kMemoryRunOption) == 0) {
        for (int i = 0; i < static_cast<int>(std::size(kViewedNames)); ++i) {
            if (std::strcmp(argv[2], kViewedNames[i]) == 0) {
                memoryRun(settings, static_cast<Viewed>(i), std::atoi(argv[3]));
                return 0;
            }
        }
        return 2;
    }

    const auto growth = [&settings](const char* what, double (*measure)(const QString&, int)) {
        const double small = measure(settings, 100);
        const double large = measure(settings, 100000);
        std::printf("%-13s at 100 %8.3f ms   at 100000 %8.3f ms\n", what, small, large);
        printGrowth((std::string(what) + " at 100000 / at 100").c_str(), large / small);
    };
    growth("log update", logUpdateMs);
    growth("later View", laterViewMs);

    const double first = firstViewMs(settings, 100000);
    const double yardstick = setPlainTextMs(settings, 100000);
    std::printf("first View    at 100000 %8.1f ms   one setPlainText %8.1f ms\n", first, yardstick);
    printGrowth("first View at 100000 / one setPlainText", first / yardstick);

    const double layoutSmall = printLayoutPerLineUs(settings, 1000);
    const double layoutLarge = printLayoutPerLineUs(settings, 10000);
    std::printf("print layout  at 1000 %8.2f us/line   at 10000 %8.2f us/line\n", layoutSmall,
                layoutLarge);
    printGrowth("print layout per line at 10000 / at 1000", layoutLarge / layoutSmall);

    const PrintStall print = printStall(settings, 100000);
    std::printf("whole print   at 100000 %8.1f ms   longest stall of the GUI thread %8.1f ms\n",
                print.wholeMs, print.longestMs);
    printGrowth("longest stall of the GUI thread / the whole print, at 100000 lines",
                print.longestMs / print.wholeMs);

    const long viewedKiB = memoryRunPeakKiB(Viewed::BeforeAndAfter, 100000);
    const long lateKiB = memoryRunPeakKiB(Viewed::After, 100000);
    const long neverKiB = memoryRunPeakKiB(Viewed::Never, 100000);
    std::printf(
        "peak memory   at 100000 draws: log view built before %7.1f MB   first built at"
        " 100000 %7.1f MB   never built %7.1f MB\n",
        static_cast<double>(viewedKiB) / 1024, static_cast<double>(lateKiB) / 1024,
        static_cast<double>(neverKiB) / 1024);
    printGrowth("memory with the log view built / never built, at 100000 draws",
                static_cast<double>(viewedKiB) / static_cast<double>(neverKiB));
    printGrowth("memory with the log view first built at 100000 draws / never built",
                static_cast<double>(lateKiB) / static_cast<double>(neverKiB));
    return 0;
}
