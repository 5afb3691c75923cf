// The registered owner of this copy of the program: on Linux, the user running it. Nothing
// is ever created or written to find it.
#pragma once

#include <optional>
#include <string>

namespace zellupo {

// An account as the password database knows it.
struct Account {
    std::string login;
    std::string gecos;  // the comment field: the full name, then office and telephone numbers
};

// The account of the user running the program, read from the password database once per
// process; nothing when the user has no entry there.
[[nodiscard]] const std::optional<Account>& runningAccount();

// The full name of `account`, that is the first comma-separated field of its GECOS entry, or
// its login name when that field is empty. Without an account, the login name the
// environment gives (LOGNAME, else USER); nothing when no name is known.
[[nodiscard]] std::optional<std::string> registeredOwner(
    const std::optional<Account>& account = runningAccount());

}  // namespace zellupo
