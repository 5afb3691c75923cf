/*
 * Answers registry queries on Linux from a small fixed tree instead of a store: the CurrentVersion
 * key, the keys above it, and two text values. A caller opens a key with openKey and passes it to
 * queryValue or readValue, which compare names without regard to ASCII case. The owner's name is
 * looked up in the system again at each read, so the shared instance holds no data of its own.
 */
#include "system/registry.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "system/environment.h"

namespace zellupo {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view kCurrentVersionPath = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kOwnerName = "RegisteredOwner";
constexpr std::string_view kOrganisationName = "RegisteredOrganization";

// The name of the user running the program, as the passwd database knows it; the
// login name from the environment when the account has no entry there.
std::optional<std::string> runningUserName() {
    // sysconf gives -1 when it has no limit to report, hence the fallback size.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means that the entry did not fit, so the buffer doubles and the call repeats; any
    // other failure leaves found null and leads to the environment. The entry's strings lie inside
    // buffer, so they must be copied before it goes.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found != nullptr) {
        return registeredOwnerText(found->pw_gecos != nullptr ? found->pw_gecos : "",
                                   found->pw_name != nullptr ? found->pw_name : "");
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        std::string value = environmentVariable(variable);
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

// Stored text as the registry keeps it: the characters and a closing NUL.
std::string storedText(std::string_view text) {
    // The NUL counts towards the size that queryValue reports: a three-letter name takes 4 bytes.
    std::string data(text);
    data.push_back('\0');
    return data;
}

class LinuxRegistry final : public Registry {
public:
    std::optional<RegistryKey> openKey(RootKey root, std::string_view path) const override {
        const std::string trimmed = trimKeyPath(path);
        // An empty path, or one of backslashes alone, opens the root itself, whichever root it is.
        if (trimmed.empty()) return RegistryKey{root, ""};
        if (root != RootKey::LocalMachine) return std::nullopt;
        // The key CurrentVersion and every key above it.
        std::string_view known = kCurrentVersionPath;
        // Drops the last component after each mismatch: "software\microsoft" fails twice, then
        // matches "SOFTWARE\Microsoft" and is returned in that spelling. The search ends once
        // "SOFTWARE" has failed too.
        for (;;) {
            if (sameRegistryName(trimmed, known)) return RegistryKey{root, std::string(known)};
            const auto last = known.rfind('\\');
            if (last == std::string_view::npos) return std::nullopt;
            known = known.substr(0, last);
        }
    }

    std::optional<RegistryValueInfo> queryValue(const RegistryKey& key,
                                                std::string_view name) const override {
        const auto data = readValue(key, name);
        if (!data) return std::nullopt;
        return RegistryValueInfo{RegistryType::String, data->size()};
    }

    std::optional<std::string> readValue(const RegistryKey& key,
                                         std::string_view name) const override {
        if (key.root != RootKey::LocalMachine || !sameRegistryName(key.path, kCurrentVersionPath)) {
            return std::nullopt;
        }
        if (sameRegistryName(name, kOrganisationName)) return storedText("");
        if (sameRegistryName(name, kOwnerName)) {
            // When no name is found, the value is reported as missing, not as empty text.
            if (auto owner = runningUserName()) return storedText(*owner);
        }
        return std::nullopt;
    }
};

}  // namespace

std::string trimKeyPath(std::string_view path) {
    const auto first = path.find_first_not_of('\\');
    if (first == std::string_view::npos) return {};
    // A character other than a backslash is known to exist by now, so this search can't fail.
    // Doubled backslashes inside the path stay.
    const auto last = path.find_last_not_of('\\');
    return std::string(path.substr(first, last - first + 1));
}

std::string joinKeyPath(std::string_view path, std::string_view subKey) {
    const std::string parent = trimKeyPath(path);
    const std::string child = trimKeyPath(subKey);
    if (parent.empty()) return child;
    if (child.empty()) return parent;
    return parent + '\\' + child;
}

bool sameRegistryName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

std::string registeredOwnerText(std::string_view gecos, std::string_view login) {
    // Only the part before the first comma is the name: "Full Name,Room 5" gives "Full Name", and
    // ",Room 5" gives the login. Without a comma, find returns npos and substr keeps the whole
    // text.
    const std::string_view fullName = gecos.substr(0, gecos.find(','));
    return std::string(fullName.empty() ? login : fullName);
}

const Registry& linuxRegistry() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const LinuxRegistry instance;
    return instance;
}

}  // namespace zellupo
