// The facts about the computer that the main window and the About box show: registered
// organisation and owner, processor class, system family, version and build, total memory
// and drive size, as texts. The window set gathers them once, at start-up, and hands them to
// both windows; they are never refreshed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/registered_owner.h"
#include "platform/system_queries.h"

namespace zellupo {

struct SystemFacts {
    std::string organisation;
    std::string owner;
    std::string cpu;
    std::string operatingSystem;
    std::string version;
    std::string build;
    std::string totalMemory;
    std::string driveSize;  // gathered with the others; no window shows it
};

// Fact texts from the raw answers of the system.
[[nodiscard]] std::string processorText(std::uint32_t processorType);  // 586 -> "Intel Pentium"
[[nodiscard]] std::string platformText(std::uint32_t platformId);      // 1 -> "Windows 95"
[[nodiscard]] std::string versionText(std::uint32_t major, std::uint32_t minor);  // "4.0"
[[nodiscard]] std::string buildText(std::uint32_t buildNumber);           // low 16 bits: "950"
[[nodiscard]] std::string memoryText(std::uint64_t bytes);                // whole KB: "15876 KB"
[[nodiscard]] std::string driveText(std::optional<std::uint64_t> bytes);  // "1035 MB", or ""

// Gathers the facts, in order: organisation (none is registered: empty) and owner ("Failure"
// when no name is known), processor, system family with version and build, memory, drive.
[[nodiscard]] SystemFacts gatherSystemFacts(
    const std::optional<std::string>& owner = registeredOwner(),
    const SystemQueries& queries = linuxSystemQueries());

}  // namespace zellupo
