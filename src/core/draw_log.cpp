/*
 * Keeps the log as a vector of lines, the first five being the header, and joins them on request.
 * appendLine leaves the totals as they are; the new count reaches the header only through
 * refreshTotals.
 */
#include "core/draw_log.h"

#include "core/number_text.h"
#include "core/version.h"

namespace zellupo {
namespace {

constexpr const char* kRuleLine = "=====================================";

std::string titleLine() {
    return std::string("Zellupo  Ver  ") + kVersion + "  By  Orrelby";
}

}  // namespace

// The order matters: kTotalsLine and kGeneratedLine are the indices of the third and fourth
// entries, here and in reset.
DrawLog::DrawLog()
    : m_lines{titleLine(), kRuleLine, "Total Draw Results :", "Generated On :", kRuleLine} {}

void DrawLog::appendLine(const std::string& line) {
    m_lines.push_back(line);
}

void DrawLog::refreshTotals(std::int32_t drawCount, const std::string& dateText,
                            const std::string& timeText) {
    // The two lines are rewritten where they stand; every other line keeps its index.
    m_lines.at(kTotalsLine) =
        "Total Draw Results : " + decimalText(drawCount) + (drawCount == 1 ? " draw" : " draws");
    m_lines.at(kGeneratedLine) = "Generated On : " + dateText + " At " + timeText;
}

// Assigning the whole vector drops the result lines along with the old header.
void DrawLog::reset() {
    m_lines = {titleLine(), kRuleLine, "Total Draw Results : Cleared", "Generated On : Cleared",
               kRuleLine};
}

std::string DrawLog::text() const {
    std::string text;
    for (const auto& line : m_lines) text += line + "\r\n";
    return text;
}

}  // namespace zellupo
