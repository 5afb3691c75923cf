// The printed document: drawn off the GUI thread, which meanwhile goes on with its events.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "platform/text_printer.h"

namespace zellupo {
namespace {

std::vector<std::string> resultLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        lines.push_back("7/99 : [" + std::to_string(1 + i % 99) + "] - [42] - [07] - [13]");
    }
    return lines;
}

TEST(PrintDocument, IsDrawnOffTheGuiThreadWhileItsEventsGoOn) {
    const std::vector<std::string> lines = resultLines(200);
    // An event posted before the drawing starts is handled before the drawing ends only
    // when the GUI thread turns its event loop meanwhile.
    bool handledDuringTheDrawing = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { handledDuringTheDrawing = true; },
        Qt::QueuedConnection);
    const PrintDocument document = drawPrintDocument(lines, pageLayoutOf(kFallbackPaper));
    EXPECT_TRUE(handledDuringTheDrawing);

    // Every line on the pages, and every page in the document.
    EXPECT_GT(document.pages.size(), 1u);
    std::size_t printed = 0;
    for (const PrintedPage& page : document.pages) printed += page.size();
    EXPECT_EQ(printed, lines.size());
    EXPECT_TRUE(document.pdf.startsWith("%PDF-"));
    EXPECT_EQ(document.pdf.count("/Type /Page\n"), static_cast<qsizetype>(document.pages.size()));
}

}  // namespace
}  // namespace zellupo
