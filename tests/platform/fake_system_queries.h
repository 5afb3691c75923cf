// A stand-in for the system queries: answers that a test sets up as it needs them.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/system_queries.h"

namespace zellupo::test_support {

struct FakeSystemQueries final : SystemQueries {
    std::uint32_t processor = 0;
    SystemVersion systemVersion;
    std::uint64_t memory = 0;
    std::optional<std::uint64_t> drive;

    std::uint32_t processorType() const override { return processor; }
    SystemVersion version() const override { return systemVersion; }
    std::uint64_t totalPhysicalMemory() const override { return memory; }
    std::optional<std::uint64_t> systemDriveSize() const override { return drive; }
};

}  // namespace zellupo::test_support
