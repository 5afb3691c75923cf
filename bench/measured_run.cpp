// Runs one program and reports what it alone cost: its wall time, its peak resident memory
// and the bytes it read. A process that starts another passes on its own peak memory (the
// child starts as a copy of it, and exec keeps the mark), so a benchmark written in a
// language with a large interpreter would count the interpreter's memory as the program's;
// this launcher is small, and the program is its child.
//
// Usage: measured_run PROGRAM [ARGUMENTS...]
// Prints "<wall nanoseconds> <peak RSS KiB> <bytes read>" (the bytes read are -1 where the
// system does not count them); the program's own output goes to /dev/null, its errors stay.
// Exits with the program's status, or 128 + the signal that ended it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The "rchar" count of an ended but not yet reaped process, or -1.
long long bytesRead(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/io", static_cast<int>(pid));
    FILE* io = std::fopen(path, "r");
    if (io == nullptr) return -1;
    long long count = -1;
    char line[128];
    while (std::fgets(line, sizeof line, io) != nullptr) {
        if (std::sscanf(line, "rchar: %lld", &count) == 1) break;
    }
    std::fclose(io);
    return count;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: measured_run PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const long long start = nowNs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDOUT_FILENO);
        execv(argv[1], argv + 1);
        std::perror(argv[1]);
        _exit(127);
    }
    // Ended, but left unreaped for a moment so that its counts can still be read.
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0) {
        std::perror("waitid");
        return 1;
    }
    const long long elapsed = nowNs() - start;
    const long long read = bytesRead(child);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return 1;
    }
    std::printf("%lld %ld %lld\n", elapsed, usage.ru_maxrss, read);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
