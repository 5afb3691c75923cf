// One key at a time through the profile functions, which read and write several keys
// together: for tests that read back or write a single key.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "storage/profile.h"

namespace zellupo::test_support {

// The value of `key` in `section` of an INI text, or nothing when either is absent.
inline std::optional<std::string> findProfileValue(std::string_view text, std::string_view section,
                                                   std::string_view key) {
    return std::move(findProfileValues(text, section, {key}).front());
}

// What a read of the key's text gives: its value, or `defaultText` when the section or key
// is absent; either cut to kProfileTextLimit characters.
inline std::string profileText(std::string_view text, std::string_view section,
                               std::string_view key, std::string_view defaultText) {
    const std::optional<std::string> value = findProfileValue(text, section, key);
    return std::string(
        (value ? std::string_view(*value) : defaultText).substr(0, kProfileTextLimit));
}

// The INI text after one write.
inline std::string withProfileValue(std::string_view text, std::string_view section,
                                    std::string_view key, std::string_view value) {
    return withProfileValues(text, {{std::string(section), std::string(key), std::string(value)}});
}

// The key's text in the file as it is now, or `defaultText` (profileText).
inline std::string readText(const Profile& profile, std::string_view section, std::string_view key,
                            std::string_view defaultText) {
    std::ifstream in(profile.fullPath(), std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    return profileText(content.str(), section, key, defaultText);
}

// The number that the key reads as, or `defaultValue`.
inline std::int32_t readInteger(const Profile& profile, std::string_view section,
                                std::string_view key, std::int32_t defaultValue) {
    return profile.readIntegers(section, {key}).front().value_or(defaultValue);
}

// Writes the one key: an edit of its own.
inline void writeText(const Profile& profile, std::string_view section, std::string_view key,
                      std::string_view value) {
    ProfileEdit edit(profile);
    edit.writeText(section, key, value);
    edit.commit();
}

// Writes the number's decimal text to the one key: an edit of its own.
inline void writeInteger(const Profile& profile, std::string_view section, std::string_view key,
                         std::int32_t value) {
    ProfileEdit edit(profile);
    edit.writeInteger(section, key, value);
    edit.commit();
}

}  // namespace zellupo::test_support
