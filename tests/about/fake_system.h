// Stand-ins for the registry and the system queries: a hive and answers that a test
// sets up as it needs them.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>

#include "system/registry.h"
#include "system/system_queries.h"

namespace zellupo::testing {

class FakeRegistry final : public Registry {
public:
    struct Value {
        RegistryType type = RegistryType::String;
        std::string data;
        bool readable = true;
    };

    // Adds the key and every key above it.
    void addKey(RootKey root, std::string_view path) {
        std::string key = fold(trimKeyPath(path));
        for (;;) {
            m_keys.insert({root, key});
            const auto last = key.rfind('\\');
            if (last == std::string::npos) break;
            key.erase(last);
        }
    }

    void setValue(RootKey root, std::string_view path, std::string_view name, Value value) {
        addKey(root, path);
        m_values[{root, fold(trimKeyPath(path)), fold(name)}] = std::move(value);
    }

    // A text value stored as the registry keeps text: its characters and a closing NUL.
    void setText(RootKey root, std::string_view path, std::string_view name,
                 std::string_view text) {
        setValue(root, path, name, {RegistryType::String, std::string(text) + '\0'});
    }

    std::optional<RegistryKey> openKey(RootKey root, std::string_view path) const override {
        const std::string key = trimKeyPath(path);
        if (!key.empty() && !m_keys.contains({root, fold(key)})) return std::nullopt;
        return RegistryKey{root, key};
    }

    std::optional<RegistryValueInfo> queryValue(const RegistryKey& key,
                                                std::string_view name) const override {
        const Value* value = find(key, name);
        if (value == nullptr) return std::nullopt;
        return RegistryValueInfo{value->type, value->data.size()};
    }

    std::optional<std::string> readValue(const RegistryKey& key,
                                         std::string_view name) const override {
        const Value* value = find(key, name);
        if (value == nullptr || !value->readable) return std::nullopt;
        return value->data;
    }

private:
    static std::string fold(std::string_view text) {
        std::string folded(text);
        std::ranges::transform(folded, folded.begin(), [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        });
        return folded;
    }

    const Value* find(const RegistryKey& key, std::string_view name) const {
        const auto found = m_values.find({key.root, fold(key.path), fold(name)});
        return found == m_values.end() ? nullptr : &found->second;
    }

    std::set<std::pair<RootKey, std::string>> m_keys;
    std::map<std::tuple<RootKey, std::string, std::string>, Value> m_values;
};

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

inline constexpr std::string_view kCurrentVersionKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace zellupo::testing
