// libFuzzer target for the INI reader and writer and the integer conversion.
#include <cstdio>
#include <cstdlib>

#include "profile_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string failure = zellupo::fuzz::checkProfileInput(data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "profile property broken: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
