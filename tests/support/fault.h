// Faults that the preloaded library (fault_injector.cpp) injects into the calls a save
// makes: a failing call, or a process that is killed or stopped at the chosen call.
#pragma once

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace zellupo::test_support {

// Whether the library is loaded; the tests that use it are registered with it preloaded.
inline bool faultInjectorLoaded() {
    return ::dlsym(RTLD_DEFAULT, "zellupo_fault_injector_loaded") != nullptr;
}

// Sets ZELLUPO_FAULT ("CALL:N:ACTION", see fault_injector.cpp) while it lives.
class Fault {
public:
    explicit Fault(const std::string& rule) { ::setenv("ZELLUPO_FAULT", rule.c_str(), 1); }
    Fault(const Fault&) = delete;
    Fault& operator=(const Fault&) = delete;
    ~Fault() { ::unsetenv("ZELLUPO_FAULT"); }
};

// How a child process that ran `work` under the fault `rule` ended.
enum class Ending { Finished, Killed, Other };

inline Ending endingOf(const std::string& rule, const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        const Fault fault(rule);
        work();
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return Ending::Other;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::Finished : Ending::Other;
}

}  // namespace zellupo::test_support
