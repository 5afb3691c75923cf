// Properties of the profile functions that must hold for any input at all. The fuzz
// target runs them on generated inputs; the test suite replays the seed corpus and every
// input the fuzzer once caught.
//
// An input is one line "section|key|value" (fields may be missing; a further
// "|section|key|value" names a second write for the writes made together) followed by the
// bytes of an INI file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zellupo::fuzz {

// What went wrong on this input, or the empty text when every property holds.
[[nodiscard]] std::string checkProfileInput(const std::uint8_t* data, std::size_t size);

}  // namespace zellupo::fuzz
