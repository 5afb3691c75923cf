// Replays the fuzz target's seed corpus and every input the fuzzer once caught
// (fuzz/regressions) through the same property checks the fuzzer runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "profile_checks.h"

namespace zellupo {
namespace {

namespace fs = std::filesystem;

int replayFolder(const fs::path& folder) {
    int count = 0;
    if (!fs::is_directory(folder)) return count;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        const std::string input = bytes.str();
        EXPECT_EQ(fuzz::checkProfileInput(reinterpret_cast<const std::uint8_t*>(input.data()),
                                          input.size()),
                  "")
            << entry.path();
        ++count;
    }
    return count;
}

TEST(ProfileFuzzReplay, SeedCorpusAndCaughtInputsKeepEveryProperty) {
    EXPECT_GT(replayFolder(fs::path(ZELLUPO_FUZZ_DIR) / "corpus"), 0);
    replayFolder(fs::path(ZELLUPO_FUZZ_DIR) / "regressions");
}

}  // namespace
}  // namespace zellupo
