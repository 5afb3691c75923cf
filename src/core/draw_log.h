// The log of the run's draws: a five-line header block followed by one result line per
// draw. Plain text lines, no widgets; the Draws Data window shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zellupo {

class DrawLog {
public:
    // The lines that refreshTotals rewrites.
    static constexpr int kTotalsLine = 2;
    static constexpr int kGeneratedLine = 3;

    // Starts with the initial header block.
    DrawLog();

    // Adds a line at the end.
    void appendLine(const std::string& line);
    // Rewrites the totals line (index 2) and the generated line (index 3).
    void refreshTotals(std::int32_t drawCount, const std::string& dateText,
                       const std::string& timeText);
    // Leaves only the header block, its totals and generated lines reading "Cleared".
    void reset();
    // Every line followed by CR LF, the last one included.
    [[nodiscard]] std::string text() const;

    [[nodiscard]] int count() const { return static_cast<int>(m_lines.size()); }
    [[nodiscard]] const std::string& line(int index) const { return m_lines.at(index); }
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace zellupo
