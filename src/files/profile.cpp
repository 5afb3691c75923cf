// The profile functions on a file: a fresh read for every call, and writes that replace
// the file whole through a temporary file, so a failed or interrupted save loses nothing.
#include "files/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "engine/error.h"
#include "files/replace_file.h"

namespace zellupo {
namespace {

// The whole content of a regular file; nothing when it is absent, not a regular file or
// cannot be read. Never waits on a pipe or device.
std::optional<std::string> readFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0) return content;
        if (count < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

}  // namespace

Profile::Profile(const std::string& fileName) : m_fullPath(fileName) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
    if (!error) m_fullPath = absolute.string();
}

std::string Profile::readText(std::string_view section, std::string_view key,
                              std::string_view defaultText) const {
    const std::optional<std::string> content = readFile(m_fullPath);
    if (!content) return profileText({}, section, key, defaultText);
    return profileText(*content, section, key, defaultText);
}

std::int32_t Profile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    return profileInteger(readText(section, key, "")).value_or(defaultValue);
}

void Profile::writeText(std::string_view section, std::string_view key,
                        std::string_view value) const {
    ProfileEdit edit(*this);
    edit.writeText(section, key, value);
    edit.commit();
}

void Profile::writeInteger(std::string_view section, std::string_view key,
                           std::int32_t value) const {
    writeText(section, key, std::to_string(value));
}

void ProfileEdit::writeText(std::string_view section, std::string_view key,
                            std::string_view value) {
    m_writes.push_back({std::string(section), std::string(key), std::string(value)});
}

void ProfileEdit::writeInteger(std::string_view section, std::string_view key, std::int32_t value) {
    writeText(section, key, std::to_string(value));
}

void ProfileEdit::commit() const {
    const Error failure("Unable to write to " + m_fullPath);

    const std::optional<std::string> target = linkTarget(m_fullPath);
    if (!target) throw failure;

    std::string content;
    struct stat status {};
    const bool exists = ::stat(target->c_str(), &status) == 0;
    if (exists) {
        if (!S_ISREG(status.st_mode)) throw failure;
        if (!writableInPlace(*target)) throw failure;
        std::optional<std::string> old = readFile(*target);
        if (!old) throw failure;  // its other lines would be lost
        content = std::move(*old);
    } else if (errno != ENOENT) {
        throw failure;
    }

    std::string updated = content;
    for (const Write& write : m_writes) {
        updated = withProfileValue(updated, write.section, write.key, write.value);
    }
    if (exists && updated == content) {
        // The file already says so: it stays untouched, saving a needless rewrite and
        // flush to disk. It may be written (checked above), in place if not otherwise.
        removeStaleTemporaries(*target);
        return;
    }
    if (replaceFile(*target, updated, exists ? &status : nullptr) != ReplaceResult::Replaced) {
        throw failure;
    }
}

}  // namespace zellupo
