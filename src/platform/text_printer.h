// The printer as a text device: lines of text go to the default printer one below the other,
// at 14 points in the default face, in one print job. The layout of the lines on the pages
// is a pure function (layoutPages) so that it can be checked without a printer;
// TextPrinter asks the printing system for the printer and its paper, measures with the
// font, lays the lines out, draws them into a PDF document on that paper and hands the
// document to the printer (printing_system.h), which bounds every wait. Those waits, and
// the laying out and drawing of the pages, run off the GUI thread: meanwhile the windows
// repaint under a busy cursor and take no input, however long the log.
#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QPainter>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printing_system.h"

namespace zellupo {

inline constexpr int kPrintPointSize = 14;
// The system has no font to draw the text with: the pages would come out blank.
inline constexpr const char* kNoPrintFont = "There is no font to print the log with";
// Dots per inch of the drawn pages, those of a high-resolution printer.
inline constexpr int kPrintResolution = 1200;

// Width of a text in device pixels in the printing font.
using TextWidth = std::function<int(std::string_view text)>;

// The printable area in device pixels and the height of the printing font.
struct PrintMetrics {
    int pageWidth = 0;
    int pageHeight = 0;
    int fontHeight = 0;
};

// One printed line: its text, drawn with its top-left corner at (0, y).
struct PrintedLine {
    int y = 0;
    std::string text;

    friend bool operator==(const PrintedLine&, const PrintedLine&) = default;
};
using PrintedPage = std::vector<PrintedLine>;

// Lays out lines (UTF-8) as the text device prints them. Each line starts at the left edge
// of a new printed line; a line wider than the page prints the longest leading part that
// fits and continues on the next printed line, cut at any character (at least one
// character per printed line). A printed line is the font height + 2 pixels high; an empty
// line advances by the font height. After each printed line y grows by that height, and
// when y then exceeds the page height less twice that height (0 for an empty line) the page
// ends and the next one starts at y = 0. A page break after the very last line starts no
// page of its own: no blank sheet comes out at the end. The result always holds at least
// one page.
[[nodiscard]] std::vector<PrintedPage> layoutPages(const std::vector<std::string>& lines,
                                                   const TextWidth& textWidth,
                                                   const PrintMetrics& metrics);

// Sets the painter's font to the printing font, the default face at kPrintPointSize, and
// gives the width of a text in it, as the layout measures.
[[nodiscard]] TextWidth usePrintFont(QPainter& painter);

// The page of a sheet of paper: its size, upright, with the printer's margins; what lies
// inside the margins is the printable area that lines are laid out on.
[[nodiscard]] QPageLayout pageLayoutOf(const Paper& paper);

// The document of a print: the pages as laid out, and the PDF document they are drawn in.
struct PrintDocument {
    std::vector<PrintedPage> pages;
    QByteArray pdf;
};

// Lays the lines out on the page in the printing font and draws them into a PDF document,
// off the GUI thread (off_gui_thread.h), so that the windows stay alive however many pages
// it takes; the lines must not change meanwhile. Raises kPrinterNotValid when the page cannot
// be set up and kNoPrintFont when no font can draw the text.
[[nodiscard]] PrintDocument drawPrintDocument(const std::vector<std::string>& lines,
                                              const QPageLayout& page);

class TextPrinter {
public:
    // Prints the lines as one job with an empty document name. The default printer is looked
    // up at the first print that finds one and kept for later prints. Raises
    // kNoDefaultPrinter when there is none yet, kPrinterNotValid when the printer is gone,
    // kNoPrintFont when no font can draw the text, and the printing system's errors when it refuses
    // the job or does not answer in time (printing_system.h); nothing is printed then. Returns the
    // pages as laid out and drawn.
    std::vector<PrintedPage> print(const std::vector<std::string>& lines);

    // The printer that later prints go to, once one was found.
    [[nodiscard]] std::optional<std::string> printerName() const;

private:
    std::optional<PrinterQueue> m_printer;
};

}  // namespace zellupo
