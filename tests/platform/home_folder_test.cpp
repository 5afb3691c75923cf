/*
 * Checks that homeFolder() returns HOME when it has a value and otherwise the folder in the user's
 * password entry. A scoped helper changes the variable and puts it back, so the cases don't affect
 * each other.
 */
#include "platform/home_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zellupo {
namespace {

// Sets HOME (or unsets it, for none) for the life of the object.
class HomeVariable {
public:
    explicit HomeVariable(const std::optional<std::string>& value) {
        // Copied at once, because setenv and unsetenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv("HOME")) m_saved = old;
        if (value) {
            ::setenv("HOME", value->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    ~HomeVariable() {
        if (m_saved) {
            ::setenv("HOME", m_saved->c_str(), 1);
        } else {
            ::unsetenv("HOME");
        }
    }
    HomeVariable(const HomeVariable&) = delete;
    HomeVariable& operator=(const HomeVariable&) = delete;

private:
    // Empty when HOME was not set, in which case the destructor unsets it again.
    std::optional<std::string> m_saved;
};

TEST(HomeFolder, IsHomeWhenSetElseTheUsersPasswordEntry) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const std::string entry = account->pw_dir;
    // If both folders were equal, the checks could not tell the two sources apart.
    ASSERT_NE(entry, "/nowhere/home");
    {
        const HomeVariable home("/nowhere/home");
        EXPECT_EQ(homeFolder(), "/nowhere/home");
    }
    for (const std::optional<std::string>& unsetOrEmpty : {std::optional<std::string>(), {""}}) {
        const HomeVariable home(unsetOrEmpty);
        EXPECT_EQ(homeFolder(), entry) << (unsetOrEmpty ? "empty" : "unset");
    }
}

}  // namespace
}  // namespace zellupo
