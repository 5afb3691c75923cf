/*
 * Keeps the draw log as a vector of text lines: a five-line header, then the appended results.
 * refreshTotals takes out the two changing header lines and puts new ones in their place, and text
 * joins everything with CR LF.
 */
#include "draws/draw_log.h"

#include "engine/draw.h"

namespace zellupo {
namespace {

constexpr const char* kTitleLine = "Zellupo  Ver  2.21  By  Orrelby";
constexpr const char* kRuleLine = "=====================================";
// Must match the place of the totals line in the constructor's and reset's lists; the generated
// line follows it directly.
constexpr int kTotalsIndex = 2;

}  // namespace

DrawLog::DrawLog()
    : m_lines{kTitleLine, kRuleLine, "Total Draw Results :", "Generated On :", kRuleLine} {}

void DrawLog::appendLine(const std::string& line) {
    m_lines.push_back(line);
}

void DrawLog::refreshTotals(std::int32_t drawCount, const std::string& dateText,
                            const std::string& timeText) {
    // Works out a fresh iterator for each step, because erase and insert invalidate earlier ones.
    const auto at = [this](int index) { return m_lines.begin() + index; };
    m_lines.erase(at(kTotalsIndex));
    // The same index again: after the first erase the generated line has moved up from 3 to 2.
    m_lines.erase(at(kTotalsIndex));
    m_lines.insert(at(kTotalsIndex), "Total Draw Results : " + decimalText(drawCount) +
                                         (drawCount == 1 ? " draw" : " draws"));
    // With both lines back in, the results that had moved up by two stand at their old indices
    // again.
    m_lines.insert(at(kTotalsIndex + 1), "Generated On : " + dateText + " At " + timeText);
}

void DrawLog::reset() {
    m_lines = {kTitleLine, kRuleLine, "Total Draw Results : Cleared", "Generated On : Cleared",
               kRuleLine};
}

std::string DrawLog::text() const {
    std::string text;
    for (const auto& line : m_lines) text += line + "\r\n";
    return text;
}

}  // namespace zellupo
