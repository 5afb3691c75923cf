/*
 * Turns registry values and raw system answers into display texts. The SystemFacts constructor
 * drives everything: it reads two names through RegistryReader, then passes each query result to a
 * small formatting function and stores the text. Missing registry entries yield a fallback word,
 * while unreadable or wrongly typed ones raise an error that ends construction.
 */
#include "about/system_facts.h"

#include "engine/draw.h"
#include "engine/error.h"

namespace zellupo {
namespace {

constexpr std::string_view kWindowsKeyPath = "\\SOFTWARE\\Microsoft\\Windows";
constexpr std::string_view kCurrentVersionSection = "CurrentVersion";
const std::string kFailure = "Failure";

// "%d" of a 32-bit value.
std::string signedText(std::uint32_t value) {
    // Values above 2147483647 come out negative: 4294967295 gives "-1".
    return decimalText(static_cast<std::int32_t>(value));
}

}  // namespace

// The registry is held by reference and must outlive the reader.
RegistryReader::RegistryReader(const Registry& registry, RootKey root, std::string_view keyPath)
    : m_registry(registry), m_root(root), m_key(registry.openKey(root, keyPath)) {}

std::string RegistryReader::readString(std::string_view section, std::string_view name,
                                       const std::string& defaultValue) const {
    const std::string sectionPath =
        m_key ? joinKeyPath(m_key->path, section) : trimKeyPath(section);
    const auto sectionKey = m_registry.openKey(m_root, sectionPath);
    if (!sectionKey) return defaultValue;
    const auto info = m_registry.queryValue(*sectionKey, name);
    if (!info) return defaultValue;
    // Tested before the type, so an empty value of any type gives "" rather than an error.
    if (info->size == 0) return {};
    const auto data = m_registry.readValue(*sectionKey, name);
    if (!data) throw Error("Failed to get data for '" + std::string(name) + "'");
    // Expandable strings are accepted, but no variables are expanded here.
    if (info->type != RegistryType::String && info->type != RegistryType::ExpandString) {
        throw Error("Invalid data type for '" + std::string(name) + "'");
    }
    // Without a NUL, find returns npos and substr keeps the whole text.
    return data->substr(0, data->find('\0'));
}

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
    // Drops the high half: 0x040003B6 becomes 0x03B6, shown as "950".
    return signedText(buildNumber & 0xFFFF);
}

std::string memoryText(std::uint64_t bytes) {
    // Division rounds down, so 2047 bytes give "1 KB".
    return std::to_string(bytes / 1024) + " KB";
}

std::string driveText(std::optional<std::uint64_t> bytes) {
    // An unknown size gives an empty text, whereas a known size below one megabyte gives "0 MB".
    if (!bytes) return {};
    return std::to_string(*bytes / 1024 / 1024) + " MB";
}

SystemFacts::SystemFacts(const Registry& registry, const SystemQueries& queries) {
    {
        const RegistryReader reader(registry, RootKey::LocalMachine, kWindowsKeyPath);
        m_organisation =
            reader.readString(kCurrentVersionSection, "RegisteredOrganization", kFailure);
        m_owner = reader.readString(kCurrentVersionSection, "RegisteredOwner", kFailure);
    }
    m_cpu = processorText(queries.processorType());
    // Asked once, so family, version and build all come from the same answer.
    const SystemVersion version = queries.version();
    m_operatingSystem = platformText(version.platformId);
    m_version = versionText(version.majorVersion, version.minorVersion);
    m_build = buildText(version.buildNumber);
    m_totalMemory = memoryText(queries.totalPhysicalMemory());
    m_driveSize = driveText(queries.systemDriveSize());
}

}  // namespace zellupo
