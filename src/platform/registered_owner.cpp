/*
 * Works out the name shown as the owner, preferring the password database, whose answer is kept
 * for the whole process, over the login variables of the environment.
 */
#include "platform/registered_owner.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace zellupo {
namespace {

std::optional<Account> readRunningAccount() {
    const long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize > 0 ? bufferSize : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry's strings did not fit, so the buffer doubles and the lookup repeats.
    // Any other failure leaves found null, just like a missing entry.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
        buffer.resize(buffer.size() * 2);
    }
    if (found == nullptr) return std::nullopt;
    return Account{found->pw_name != nullptr ? found->pw_name : "",
                   found->pw_gecos != nullptr ? found->pw_gecos : ""};
}

}  // namespace

const std::optional<Account>& runningAccount() {
    static const std::optional<Account> account = readRunningAccount();
    return account;
}

std::optional<std::string> registeredOwner(const std::optional<Account>& account) {
    if (account) {
        const std::string_view gecos = account->gecos;
        // Without a comma, find gives npos and the whole field is taken. "Ann Lee,Room 5" gives
        // "Ann Lee"; ",,," gives an empty name, hence the login.
        const std::string_view fullName = gecos.substr(0, gecos.find(','));
        return std::string(fullName.empty() ? std::string_view(account->login) : fullName);
    }
    for (const char* variable : {"LOGNAME", "USER"}) {
        std::string login = environmentVariable(variable);
        if (!login.empty()) return login;
    }
    return std::nullopt;
}

}  // namespace zellupo
