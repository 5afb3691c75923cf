// The rollback copy of a file written in place: the old content, kept on disk until the new
// content is, so that a save in place is all or nothing as a replacement by rename is. A
// save makes the copy and flushes it before it writes the first byte in place, puts the old
// content back itself when a write fails part-way, and removes the copy once the new
// content is flushed. A save that is killed leaves the copy; the next start of the program
// puts every such copy back before it reads its settings, and only onto the very file it
// was taken from.
//
// The copies live in the user's state folder, $XDG_STATE_HOME/zellupo when that is an
// absolute path, else ~/.local/state/zellupo, as files named "rollback-" + twelve random
// letters and digits, mode 0600. Each is one header line, the file's path and the old
// content:
//
//   "zellupo-rollback 1" and five fields of 16 lowercase hex digits, each after one blank:
//   device, inode, birth time (nanoseconds since 1970; 0 where the file system keeps none),
//   length of the content, FNV-1a 64 hash of the path followed by the content; then the
//   length of the path in 8 hex digits after a blank, and "\n" (113 bytes in all);
//   then the path's bytes and the content's bytes.
//
// The header is written last and the whole flushed before the first byte in place, so a
// copy whose header, lengths or hash do not agree was cut short before anything was
// written in place, and is dropped. A save holds its copy locked (flock) while it runs:
// a locked copy belongs to a live save and is left alone.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "files/replace_file.h"

namespace zellupo {

// The folder of the rollback copies (see above); the home folder is HOME or, when that is
// unset or empty, the account's.
[[nodiscard]] std::string rollbackFolder();

// Twelve random letters and digits from the system's random source, for names that
// nobody can foresee.
[[nodiscard]] std::string unpredictableName();

// What tells one file from every other, also from a later file that reuses its inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    unsigned long long birthNs = 0;  // 0: the file system keeps no birth time

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of an open file; nothing when it cannot be asked.
[[nodiscard]] std::optional<FileIdentity> identityOf(int fd);

class RollbackCopy {
public:
    // Copies what `file` (open for reading and writing, named `path`) holds into a new copy,
    // flushed to disk and locked while this lives. Nothing when no copy can be made (no
    // state folder, a full disk, a file that cannot be read).
    [[nodiscard]] static std::optional<RollbackCopy> make(int file, const std::string& path);

    // Writes the old content back over `file` from its start, cuts off the rest and flushes
    // it; the copy is then removed. False when that failed: the copy stays for the next start.
    [[nodiscard]] bool putBack(int file);
    // Removes the copy, once the new content is flushed.
    void discard();

private:
    RollbackCopy(FileDescriptor copy, std::string copyPath);

    FileDescriptor m_copy;
    std::string m_copyPath;
};

// A rollback copy that could not be put back; it is kept for the next try.
struct UnrestoredCopy {
    std::string target;  // the file it belongs to
    std::string copy;    // the copy itself
};

// Puts back every rollback copy that no live save holds: onto its file when that is still
// the very file it was taken from, then removes the copy. Copies that were cut short or
// whose file is gone or replaced are removed. With `onlyPath`, only the copies taken of the
// file at that path. Returns the copies that could not be put back.
std::vector<UnrestoredCopy> restoreRollbackCopies(const std::string* onlyPath = nullptr);

}  // namespace zellupo
