// The facts about the computer that the main window and the About box show: registered
// organisation and owner, processor class, system family, version and build, total
// memory and drive size, gathered once as texts when a SystemFacts is constructed and never
// refreshed. Each window holds its own SystemFacts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "system/registry.h"
#include "system/system_queries.h"

namespace zellupo {

// Reads texts from a registry key given by its root and an absolute path. The key is
// opened for reading only; a key that cannot be opened leaves the reader without one,
// and sections are then looked up directly under the root.
class RegistryReader {
public:
    RegistryReader(const Registry& registry, RootKey root, std::string_view keyPath);

    // The text of value `name` of subkey `section`: `defaultValue` when the subkey or
    // the value is missing, "" for a value without data, a string value's characters up
    // to its first NUL. Raises "Invalid data type for '<name>'" for a value of another
    // type and "Failed to get data for '<name>'" when its data cannot be read.
    [[nodiscard]] std::string readString(std::string_view section, std::string_view name,
                                         const std::string& defaultValue) const;

private:
    const Registry& m_registry;
    RootKey m_root;
    std::optional<RegistryKey> m_key;
};

// Fact texts from the raw answers of the system.
[[nodiscard]] std::string processorText(std::uint32_t processorType);  // 586 -> "Intel Pentium"
[[nodiscard]] std::string platformText(std::uint32_t platformId);      // 1 -> "Windows 95"
[[nodiscard]] std::string versionText(std::uint32_t major, std::uint32_t minor);  // "4.0"
[[nodiscard]] std::string buildText(std::uint32_t buildNumber);           // low 16 bits: "950"
[[nodiscard]] std::string memoryText(std::uint64_t bytes);                // whole KB: "15876 KB"
[[nodiscard]] std::string driveText(std::optional<std::uint64_t> bytes);  // "1035 MB", or ""

class SystemFacts {
public:
    // Gathers the facts, in order: organisation and owner from the registry, processor,
    // system family with version and build, memory, drive. A registry error leaves the
    // constructor.
    explicit SystemFacts(const Registry& registry = linuxRegistry(),
                         const SystemQueries& queries = linuxSystemQueries());

    [[nodiscard]] const std::string& organisation() const { return m_organisation; }
    [[nodiscard]] const std::string& owner() const { return m_owner; }
    [[nodiscard]] const std::string& cpu() const { return m_cpu; }
    [[nodiscard]] const std::string& operatingSystem() const { return m_operatingSystem; }
    [[nodiscard]] const std::string& version() const { return m_version; }
    [[nodiscard]] const std::string& build() const { return m_build; }
    [[nodiscard]] const std::string& totalMemory() const { return m_totalMemory; }
    [[nodiscard]] const std::string& driveSize() const { return m_driveSize; }

    // The facts describe the machine the program runs on: a value written to any of them
    // (a window's stored description, say) is dropped.
    void setOrganisation(const std::string& /*value*/) {}
    void setOwner(const std::string& /*value*/) {}
    void setCpu(const std::string& /*value*/) {}
    void setOperatingSystem(const std::string& /*value*/) {}
    void setVersion(const std::string& /*value*/) {}
    void setBuild(const std::string& /*value*/) {}
    void setTotalMemory(const std::string& /*value*/) {}
    void setDriveSize(const std::string& /*value*/) {}

private:
    std::string m_organisation;
    std::string m_owner;
    std::string m_cpu;
    std::string m_operatingSystem;
    std::string m_version;
    std::string m_build;
    std::string m_totalMemory;
    std::string m_driveSize;
};

}  // namespace zellupo
