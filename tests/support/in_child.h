// Runs a piece of a test in a child process of its own - as another user, or under a
// limit that must not reach the test itself - and brings back the text it gives.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace zellupo::test_support {

// What `work` writes to the descriptor it is given, in a forked child that ends when `work`
// returns ("no pipe" when no child could be started).
inline std::string outputOfChild(const std::function<void(int out)>& work) {
    int channel[2];
    if (::pipe(channel) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        work(channel[1]);
        std::_Exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[256];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

// What `work` returns in a forked child ("no pipe" when no child could be started).
inline std::string textFromChild(const std::function<std::string()>& work) {
    return outputOfChild([&work](int out) {
        const std::string text = work();
        [[maybe_unused]] const ssize_t sent = ::write(out, text.data(), text.size());
    });
}

}  // namespace zellupo::test_support
