// Questions the program asks the operating system about the computer: the processor
// class, the system's family and version, the physical memory and the size of the
// system drive. linuxSystemQueries() answers them on Linux.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zellupo {

// The processor type codes of Intel processors as a 32-bit Windows program is told them.
inline constexpr std::uint32_t kProcessorIntel386 = 386;
inline constexpr std::uint32_t kProcessorIntel486 = 486;
inline constexpr std::uint32_t kProcessorIntelPentium = 586;

// The platform id that Linux reports: no Windows family has it.
inline constexpr std::uint32_t kPlatformLinux = 3;

struct SystemVersion {
    std::uint32_t platformId = 0;
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t buildNumber = 0;
};

class SystemQueries {
public:
    virtual ~SystemQueries() = default;

    // Processor type code (386, 486, 586, or another code for other processors).
    [[nodiscard]] virtual std::uint32_t processorType() const = 0;
    [[nodiscard]] virtual SystemVersion version() const = 0;
    // Total physical memory in bytes.
    [[nodiscard]] virtual std::uint64_t totalPhysicalMemory() const = 0;
    // Total size in bytes of the system drive; nothing when it cannot be queried.
    [[nodiscard]] virtual std::optional<std::uint64_t> systemDriveSize() const = 0;
};

// The code for an x86 processor of the given family: 386 up to family 3, 486 for
// family 4, 586 for family 5 and later.
[[nodiscard]] std::uint32_t x86ProcessorType(std::uint32_t family);

struct KernelRelease {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
};

// The leading numbers of a kernel release text: "6.1.0-18-amd64" -> 6, 1, 0. Parts
// that are missing or not a number read as 0.
[[nodiscard]] KernelRelease parseKernelRelease(std::string_view release);

// Linux: the processor code from the CPU's family on x86 and x86-64 (0 elsewhere),
// platform id 3 with the kernel's major.minor as version and its patch number as build,
// the physical memory, and the size of the file system that holds "/" as system drive.
[[nodiscard]] const SystemQueries& linuxSystemQueries();

}  // namespace zellupo
