#include "platform/text_printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "engine/error.h"

namespace zellupo {
namespace {

// The byte offsets at which a UTF-8 text may be cut: after each character, in order.
std::vector<std::size_t> characterEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const bool continuation =
            i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation) ends.push_back(i);
    }
    return ends;
}

// Length in bytes of the longest leading part of text (at least one character) that is no
// wider than width.
std::size_t fittingLength(std::string_view text, const TextWidth& textWidth, int width) {
    const std::vector<std::size_t> ends = characterEnds(text);
    // The widths of the leading parts grow with their length: find the last that fits.
    const auto firstTooWide = std::partition_point(
        ends.begin() + 1, ends.end(),
        [&](std::size_t end) { return textWidth(text.substr(0, end)) <= width; });
    return *(firstTooWide - 1);
}

}  // namespace

std::vector<PrintedPage> layoutPages(const std::vector<std::string>& lines,
                                     const TextWidth& textWidth, const PrintMetrics& metrics) {
    std::vector<PrintedPage> pages(1);
    int y = 0;
    int lineHeight = 0;  // of the printed line so far; 0 while nothing is printed on it
    const auto newLine = [&] {
        y += lineHeight > 0 ? lineHeight : metrics.fontHeight;
        if (y > metrics.pageHeight - 2 * lineHeight) {
            pages.emplace_back();
            y = 0;
        }
        lineHeight = 0;
    };
    for (const std::string& line : lines) {
        std::string_view rest = line;
        while (!rest.empty()) {
            const std::size_t length = fittingLength(rest, textWidth, metrics.pageWidth);
            pages.back().push_back({y, std::string(rest.substr(0, length))});
            lineHeight = std::max(lineHeight, metrics.fontHeight + 2);
            rest.remove_prefix(length);
            if (!rest.empty()) newLine();
        }
        newLine();
    }
    if (pages.size() > 1 && pages.back().empty()) pages.pop_back();
    return pages;
}

std::vector<PrintedPage> TextPrinter::print(const std::vector<std::string>& lines) {
    if (!m_printerName) {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) throw Error(kNoDefaultPrinter);
        m_printerName = defaultPrinter.printerName();
    }
    if (QPrinterInfo::printerInfo(*m_printerName).isNull()) throw Error(kPrinterNotValid);

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(*m_printerName);
    if (!printer.isValid() || printer.printerName() != *m_printerName ||
        printer.outputFormat() != QPrinter::NativeFormat) {
        throw Error(kPrinterNotValid);
    }
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer)) throw Error(kPrinterNotValid);

    QFont font = painter.font();
    font.setPointSize(kPrintPointSize);
    painter.setFont(font);
    const QFontMetrics metrics = painter.fontMetrics();
    const auto textWidth = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
    const std::vector<PrintedPage> pages =
        layoutPages(lines, textWidth, {printer.width(), printer.height(), metrics.height()});

    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) printer.newPage();
        for (const PrintedLine& line : pages[page]) {
            painter.drawText(0, line.y + metrics.ascent(), QString::fromStdString(line.text));
        }
    }
    painter.end();
    return pages;
}

}  // namespace zellupo
