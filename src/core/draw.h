// The draw: turns the selection held in a DrawSession into pickCount distinct numbers in
// ascending order with their two-digit texts, and describes it in one result line.
#pragma once

#include <cstdint>
#include <string>

#include "core/draw_session.h"
#include "core/generator.h"
#include "core/number_text.h"

namespace zellupo {

// Fills picks[1..7] and pickTexts[1..7]; one generator step per candidate. Raises
// "Range check error" for a pickCount outside 1..7.
//
// Favourites in use take the place of the random candidate at their position. Two rules
// keep every draw finite where a favourite repeats a number of the same draw: a random
// candidate equal to a favourite still to come is rejected like a repeat, and a favourite
// equal to a number already placed is dropped for this draw, its position taking the
// random candidates instead.
void makeDraw(DrawSession& session, Generator& generator = processGenerator());

// "6/49 : [03] - [11] - [17] - [25] - [38] - [44]"
[[nodiscard]] std::string makeResultLine(const DrawSession& session);

// The main window's selection caption: "6 Numbers Drawn From 1 - 49 inclusive".
[[nodiscard]] std::string selectionCaption(std::int32_t pickCount, std::int32_t randomBound);

}  // namespace zellupo
