// Faults injected into a test process from outside the program: preloaded (LD_PRELOAD)
// into the test, this library stands in front of the C library's file calls and, while
// the environment variable ZELLUPO_FAULT is set, makes the chosen one fail or stops the
// process there. ZELLUPO_FAULT is "CALL:N:ACTION":
//   CALL    create (open or openat with O_CREAT), write and pwrite (to a regular file),
//           fsync (of a file), fsync-dir (of a folder), ftruncate, fallocate
//           (posix_fallocate), rename, unlink (unlink or unlinkat), flock, or any (each of
//           those);
//   N       which of those calls, counted from 1 since ZELLUPO_FAULT took its value; 0 for
//           every one;
//   ACTION  fail: the call does nothing and fails with EIO (posix_fallocate with
//           EOPNOTSUPP, as a file system that takes no room ahead, and flock with ENOLCK, as
//           a file system that takes no locks); kill: SIGKILL, as a
//           crash; cut (write and pwrite only): half the bytes are written, then SIGKILL,
//           as a crash in the middle of a write; stop: SIGSTOP, and the call goes on once
//           the process is continued.
// Unset, every call goes straight through. Tests set it in a child process that runs one
// save (tests/support/fault.h). A sanitizer build preloads its runtime ahead of this
// library, as the runtime must come first (tests/CMakeLists.txt).
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};
char seen[128] = "";  // the ZELLUPO_FAULT the count belongs to

enum class Action { None, Fail, Cut };

// Whether ZELLUPO_FAULT is set; once unset, the count starts again at its next value.
bool armed() {
    if (std::getenv("ZELLUPO_FAULT") != nullptr) return true;
    seen[0] = '\0';
    return false;
}

// What to do at this call of kind `kind`.
Action faultAt(const char* kind) {
    const char* rule = std::getenv("ZELLUPO_FAULT");
    if (rule == nullptr) return Action::None;
    if (std::strncmp(rule, seen, sizeof seen) != 0) {
        std::strncpy(seen, rule, sizeof seen - 1);
        calls = 0;
    }
    const char* colon = std::strchr(rule, ':');
    if (colon == nullptr) return Action::None;
    const std::size_t length = static_cast<std::size_t>(colon - rule);
    const bool any = length == 3 && std::strncmp(rule, "any", 3) == 0;
    if (!any && (std::strlen(kind) != length || std::strncmp(rule, kind, length) != 0)) {
        return Action::None;
    }
    char* rest = nullptr;
    const long wanted = std::strtol(colon + 1, &rest, 10);
    const long count = ++calls;
    if (*rest != ':' || (wanted != 0 && wanted != count)) return Action::None;
    const char* action = rest + 1;
    if (std::strcmp(action, "kill") == 0) ::raise(SIGKILL);
    if (std::strcmp(action, "stop") == 0) ::raise(SIGSTOP);
    if (std::strcmp(action, "cut") == 0) return Action::Cut;
    return std::strcmp(action, "fail") == 0 ? Action::Fail : Action::None;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));  // NOLINT
}

bool isFolder(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
}

bool isFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

Action faultOpening(int flags) {
    return (flags & O_CREAT) != 0 ? faultAt("create") : Action::None;
}

mode_t modeOf(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

int failing() {
    errno = EIO;
    return -1;
}

// A write of `size` bytes, made by `writeSome` (the real call for a given length), under the
// fault for calls of kind `kind`: refused, or half written and then killed.
template <typename Write>
ssize_t faultedWrite(int fd, size_t size, const char* kind, Write writeSome) {
    const Action action = armed() && isFile(fd) ? faultAt(kind) : Action::None;
    if (action == Action::Fail) return failing();
    if (action == Action::Cut) {
        writeSome(size / 2);
        ::raise(SIGKILL);
    }
    return writeSome(size);
}

}  // namespace

extern "C" {

// NOLINTBEGIN: the C library's own signatures

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (armed() && faultOpening(flags) == Action::Fail) return failing();
    static const auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (armed() && faultOpening(flags) == Action::Fail) return failing();
    static const auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (armed() && faultOpening(flags) == Action::Fail) return failing();
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

int openat64(int folder, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (armed() && faultOpening(flags) == Action::Fail) return failing();
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return faultedWrite(fd, size, "write", [&](size_t length) { return real(fd, data, length); });
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return faultedWrite(fd, size, "pwrite",
                        [&](size_t length) { return real(fd, data, length, offset); });
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return faultedWrite(fd, size, "pwrite",
                        [&](size_t length) { return real(fd, data, length, offset); });
}

int fsync(int fd) {
    if (armed() && faultAt(isFolder(fd) ? "fsync-dir" : "fsync") == Action::Fail) {
        return failing();
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int ftruncate(int fd, off_t length) {
    if (armed() && faultAt("ftruncate") == Action::Fail) {
        return failing();
    }
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    return real(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (armed() && faultAt("ftruncate") == Action::Fail) {
        return failing();
    }
    static const auto real = next<int (*)(int, off_t)>("ftruncate64");
    return real(fd, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    if (armed() && faultAt("fallocate") == Action::Fail) {
        return EOPNOTSUPP;
    }
    static const auto real = next<int (*)(int, off_t, off_t)>("posix_fallocate");
    return real(fd, offset, length);
}

int posix_fallocate64(int fd, off_t offset, off_t length) {
    if (armed() && faultAt("fallocate") == Action::Fail) {
        return EOPNOTSUPP;
    }
    static const auto real = next<int (*)(int, off_t, off_t)>("posix_fallocate64");
    return real(fd, offset, length);
}

int rename(const char* from, const char* to) {
    if (armed() && faultAt("rename") == Action::Fail) return failing();
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int unlink(const char* path) {
    if (armed() && faultAt("unlink") == Action::Fail) return failing();
    static const auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

int unlinkat(int folder, const char* path, int flags) {
    if (armed() && faultAt("unlink") == Action::Fail) return failing();
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    return real(folder, path, flags);
}

int flock(int fd, int operation) {
    if (armed() && faultAt("flock") == Action::Fail) {
        errno = ENOLCK;
        return -1;
    }
    static const auto real = next<int (*)(int, int)>("flock");
    return real(fd, operation);
}

// Tells a test that this library is loaded.
int zellupo_fault_injector_loaded() {
    return 1;
}

// NOLINTEND

}  // extern "C"
