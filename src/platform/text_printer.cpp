#include "platform/text_printer.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

#include "core/error.h"
#include "platform/off_gui_thread.h"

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
// wider than width. A text that fits whole is measured once; only a wider one is searched
// for its break.
std::size_t fittingLength(std::string_view text, const TextWidth& textWidth, int width) {
    if (textWidth(text) <= width) return text.size();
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

TextWidth usePrintFont(QPainter& painter) {
    QFont font = painter.font();
    font.setPointSize(kPrintPointSize);
    painter.setFont(font);
    return [metrics = painter.fontMetrics()](std::string_view text) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    };
}

QPageLayout pageLayoutOf(const Paper& paper) {
    const auto millimetres = [](int hundredths) { return hundredths / 100.0; };
    return QPageLayout(QPageSize(QSizeF(millimetres(paper.width), millimetres(paper.length)),
                                 QPageSize::Millimeter),
                       QPageLayout::Portrait,
                       QMarginsF(millimetres(paper.left), millimetres(paper.top),
                                 millimetres(paper.right), millimetres(paper.bottom)),
                       QPageLayout::Millimeter);
}

namespace {

// Draws the lines, laid out on the page, into a PDF document; returns the pages.
std::vector<PrintedPage> drawDocument(const std::vector<std::string>& lines,
                                      const QPageLayout& page, QByteArray& document) {
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kPrintResolution);
    writer.setTitle(QString());
    if (!writer.setPageLayout(page)) throw Error(kPrinterNotValid);
    QPainter painter;
    if (!painter.begin(&writer)) throw Error(kPrinterNotValid);

    const TextWidth textWidth = usePrintFont(painter);
    // Without any font the text would be drawn as nothing at all: a blank page.
    if (QFontInfo(painter.font()).family().isEmpty()) throw Error(kNoPrintFont);
    const QFontMetrics metrics = painter.fontMetrics();
    std::vector<PrintedPage> pages =
        layoutPages(lines, textWidth, {writer.width(), writer.height(), metrics.height()});

    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (index > 0) writer.newPage();
        for (const PrintedLine& line : pages[index]) {
            painter.drawText(0, line.y + metrics.ascent(), QString::fromStdString(line.text));
        }
    }
    if (!painter.end()) throw Error(kPrinterNotValid);
    return pages;
}

}  // namespace

PrintDocument drawPrintDocument(const std::vector<std::string>& lines, const QPageLayout& page) {
    // Qt paints on a PDF writer, text included, on any thread: a font is looked up in the
    // font database under its lock, and each thread keeps a font cache of its own.
    PrintDocument document;
    runOffGuiThread([&] { document.pages = drawDocument(lines, page, document.pdf); });
    return document;
}

std::vector<PrintedPage> TextPrinter::print(const std::vector<std::string>& lines) {
    // Every wait on the printing system, and the drawing of the pages, runs off the GUI
    // thread.
    const BusyCursor busy;
    std::optional<PrintingSystem> printing;
    std::optional<PrinterQueue> printer = m_printer;
    runOffGuiThread([&] {
        printing.emplace(printingSystemPatience(),
                         printer ? PrinterFound::Earlier : PrinterFound::NotYet);
        if (!printer) printer = printing->defaultPrinter();
    });
    if (!printer) throw Error(kNoDefaultPrinter);
    m_printer = printer;
    Paper paper;
    runOffGuiThread([&] { paper = printing->paperOf(*printer); });
    PrintDocument document = drawPrintDocument(lines, pageLayoutOf(paper));
    runOffGuiThread([&] {
        printing->print(*printer, std::string_view(document.pdf.constData(),
                                                   static_cast<std::size_t>(document.pdf.size())));
    });
    return std::move(document.pages);
}

std::optional<std::string> TextPrinter::printerName() const {
    if (!m_printer) return std::nullopt;
    return m_printer->name;
}

}  // namespace zellupo
