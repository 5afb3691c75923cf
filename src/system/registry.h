// Read-only access to the system's registry hive: keys below a root, each holding named
// values with a type code and raw data. Keys are only ever opened for reading; nothing
// is created or written. On Linux the hive is a small fixed one (linuxRegistry()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zellupo {

enum class RootKey {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
};

// The registry's value type codes.
enum class RegistryType : std::uint32_t {
    None = 0,
    String = 1,        // text ending in a NUL
    ExpandString = 2,  // text with unexpanded environment references
    Binary = 3,
    DWord = 4,
    DWordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    QWord = 11,
};

// An open key: its root and its path below the root, with the names separated by single
// backslashes and no backslash at either end ("SOFTWARE\Microsoft").
struct RegistryKey {
    RootKey root = RootKey::LocalMachine;
    std::string path;
};

// What a lookup tells of a value without reading its data.
struct RegistryValueInfo {
    RegistryType type = RegistryType::None;
    std::size_t size = 0;  // bytes of data
};

class Registry {
public:
    virtual ~Registry() = default;

    // Opens the key at `path` below `root` for reading; backslashes at either end of the
    // path are ignored, and names compare without regard to letter case. Nothing when
    // there is no such key. Never creates a key.
    [[nodiscard]] virtual std::optional<RegistryKey> openKey(RootKey root,
                                                             std::string_view path) const = 0;
    // Type and size of the value `name` of an open key; nothing when the key has no
    // such value.
    [[nodiscard]] virtual std::optional<RegistryValueInfo> queryValue(
        const RegistryKey& key, std::string_view name) const = 0;
    // The raw data of a value; nothing when it cannot be read.
    [[nodiscard]] virtual std::optional<std::string> readValue(const RegistryKey& key,
                                                               std::string_view name) const = 0;
};

// `path` without backslashes at either end; "" for the root itself.
[[nodiscard]] std::string trimKeyPath(std::string_view path);

// The path of `subKey` below the key at `path` (either may be empty).
[[nodiscard]] std::string joinKeyPath(std::string_view path, std::string_view subKey);

// Registry names compare without regard to the case of ASCII letters.
[[nodiscard]] bool sameRegistryName(std::string_view a, std::string_view b);

// The registered owner on Linux: the full name, that is the first comma-separated field
// of the account's GECOS entry, or the login name when that field is empty.
[[nodiscard]] std::string registeredOwnerText(std::string_view gecos, std::string_view login);

// The Linux hive. HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion (and the
// keys above it) exist; CurrentVersion holds two text values: RegisteredOwner, the name
// of the user running the program, and RegisteredOrganization, empty.
[[nodiscard]] const Registry& linuxRegistry();

}  // namespace zellupo
