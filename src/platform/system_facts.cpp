/*
 * Turns raw numbers about the computer into display texts. Small converters each handle one value,
 * and gatherSystemFacts calls them on the answers of the SystemQueries it is given. A code without
 * a known name, or a missing drive size, becomes an empty text and not an error.
 */
#include "platform/system_facts.h"

#include "core/number_text.h"

namespace zellupo {
namespace {

// "%d" of a 32-bit value.
std::string signedText(std::uint32_t value) {
    // The cast reinterprets the upper half of the range as negative: 0xFFFFFFFF becomes -1.
    return decimalText(static_cast<std::int32_t>(value));
}

}  // namespace

std::string processorText(std::uint32_t processorType) {
    switch (processorType) {
        case kProcessorIntel386:
            return "Intel 386";
        case kProcessorIntel486:
            return "Intel 486";
        case kProcessorIntelPentium:
            return "Intel Pentium";
        default:
            return {};
    }
}

std::string platformText(std::uint32_t platformId) {
    switch (platformId) {
        case 0:
            return "Windows 3.1";
        case 1:
            return "Windows 95";
        case 2:
            return "Windows NT";
        default:
            return {};
    }
}

std::string versionText(std::uint32_t major, std::uint32_t minor) {
    return signedText(major) + "." + signedText(minor);
}

std::string buildText(std::uint32_t buildNumber) {
    // The mask leaves 0 to 65535, so no minus sign can appear: 0x040003B6 gives 0x03B6, "950".
    return signedText(buildNumber & 0xFFFF);
}

std::string memoryText(std::uint64_t bytes) {
    return std::to_string(bytes / 1024) + " KB";
}

std::string driveText(std::optional<std::uint64_t> bytes) {
    if (!bytes) return {};
    return std::to_string(*bytes / 1024 / 1024) + " MB";
}

SystemFacts gatherSystemFacts(const std::optional<std::string>& owner,
                              const SystemQueries& queries) {
    SystemFacts facts;
    // Only a missing owner becomes "Failure"; an empty string would stay empty.
    facts.owner = owner.value_or("Failure");
    facts.cpu = processorText(queries.processorType());
    const SystemVersion version = queries.version();
    // kPlatformLinux has no case in platformText, so on Linux this text is empty.
    facts.operatingSystem = platformText(version.platformId);
    facts.version = versionText(version.majorVersion, version.minorVersion);
    facts.build = buildText(version.buildNumber);
    facts.totalMemory = memoryText(queries.totalPhysicalMemory());
    facts.driveSize = driveText(queries.systemDriveSize());
    return facts;
}

}  // namespace zellupo
