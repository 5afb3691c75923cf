/*
 * Answers the questions about the computer from CPUID, uname, sysconf and statvfs. Each call asks
 * the system afresh, as the query object holds no state. A failed query yields a fallback value
 * and not an exception: zeros, the 386 code, or no drive size.
 */
#include "platform/system_queries.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace zellupo {
namespace {

// Reads a run of decimal digits at the front of `text` and drops it and one following
// '.'; a part without digits reads as 0.
std::uint32_t takeNumber(std::string_view& text) {
    std::uint64_t value = 0;
    std::size_t length = 0;
    while (length < text.size() && text[length] >= '0' && text[length] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text[length] - '0');
        // Clamping at every digit keeps the next multiplication within 64 bits, however long the
        // run is: "99999999999" reads as 4294967295.
        if (value > UINT32_MAX) value = UINT32_MAX;
        ++length;
    }
    text.remove_prefix(length);
    if (length > 0 && !text.empty() && text.front() == '.') {
        text.remove_prefix(1);
    } else {
        // Clearing the view makes later calls return 0, so "6-rc1.2" gives 6, 0, 0 and digits
        // after the suffix are not picked up.
        text = {};  // the release's numbers end here
    }
    return static_cast<std::uint32_t>(value);
}

class LinuxSystemQueries final : public SystemQueries {
public:
    std::uint32_t processorType() const override {
#if defined(__i386__) || defined(__x86_64__)
        unsigned eax = 0;
        unsigned ebx = 0;
        unsigned ecx = 0;
        unsigned edx = 0;
        // CPUID leaf 1 carries the family; a processor that cannot answer it counts as a 386.
        if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return kProcessorIntel386;
        std::uint32_t family = (eax >> 8) & 0xF;
        // The extended family counts only when the base field is 15: 15 + 8 gives family 23, which
        // maps to 586.
        if (family == 0xF) family += (eax >> 20) & 0xFF;
        return x86ProcessorType(family);
#else
        return 0;
#endif
    }

    SystemVersion version() const override {
        utsname names{};
        KernelRelease release;
        if (uname(&names) == 0) release = parseKernelRelease(names.release);
        return {kPlatformLinux, release.major, release.minor, release.patch};
    }

    std::uint64_t totalPhysicalMemory() const override {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGE_SIZE);
        if (pages <= 0 || pageSize <= 0) return 0;
        // Both factors are widened first, since the product can exceed a 32-bit long.
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    }

    std::optional<std::uint64_t> systemDriveSize() const override {
        struct statvfs fileSystem {};
        if (statvfs("/", &fileSystem) != 0) return std::nullopt;
        // f_blocks is counted in units of f_frsize, not of f_bsize.
        return static_cast<std::uint64_t>(fileSystem.f_blocks) *
               static_cast<std::uint64_t>(fileSystem.f_frsize);
    }
};

}  // namespace

std::uint32_t x86ProcessorType(std::uint32_t family) {
    if (family <= 3) return kProcessorIntel386;
    if (family == 4) return kProcessorIntel486;
    return kProcessorIntelPentium;
}

KernelRelease parseKernelRelease(std::string_view release) {
    KernelRelease result;
    // The order matters: each call consumes its number from the front of release.
    result.major = takeNumber(release);
    result.minor = takeNumber(release);
    result.patch = takeNumber(release);
    return result;
}

const SystemQueries& linuxSystemQueries() {
    static const LinuxSystemQueries instance;
    return instance;
}

}  // namespace zellupo
