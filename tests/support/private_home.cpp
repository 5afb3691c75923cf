/*
 * Creates a uniquely named folder, then points each variable at a directory made inside it, and
 * deletes the whole tree on destruction.
 */
#include "support/private_home.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zellupo::test_support {

PrivateHome::PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zellupo-test-home-XXXXXX");
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a private home folder for the tests");
    }
    m_path = pattern;
    const auto set = [](const char* name, const std::filesystem::path& value) {
        std::filesystem::create_directories(value);
        setenv(name, value.c_str(), 1);
    };
    set("HOME", m_path);
    set("XDG_CONFIG_HOME", m_path / ".config");
    set("XDG_CACHE_HOME", m_path / ".cache");
    set("XDG_DATA_HOME", m_path / ".local/share");
    set("XDG_STATE_HOME", m_path / ".local/state");
}

PrivateHome::~PrivateHome() {
    std::error_code ignored;
    // With the error_code overload, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace zellupo::test_support
