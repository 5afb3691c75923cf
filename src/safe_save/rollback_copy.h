// The rollback copy of a file written in place: the old content, kept on disk until the new
// content is, so that a save in place is all or nothing as a replacement by rename is. A
// save makes the copy and flushes it, with its folder, before it writes the first byte in
// place, puts the old content back itself when a write fails part-way, and removes the copy
// once the new content is flushed. A save that is killed leaves the copy for the next start
// of the program, which settles it before it reads its settings (settleRollbackCopies
// below). A start never writes over a file: it only deletes a copy that is of no more use,
// and keeps, and tells of, the old content of a file that holds anything else.
//
// The copies live in the user's state folder, $XDG_STATE_HOME/zellupo when that is an
// absolute path, else ~/.local/state/zellupo, and only where that is a folder of the user's
// that no one else may write, reached through folders and links of root's or the user's
// (private_folder.h): a copy is trusted as the user's own save, so nothing another user could
// have written is ever read as one. Where no such folder can be had, no copy is made and
// the save in place is refused. A copy is a file "rollback-" + twelve random letters and
// digits, of the user's, mode 0600, with one name; any other file there is left alone. It
// holds one header line, the file's path, its old content and the new content:
//
//   "zellupo-rollback 2" and six fields of 16 lowercase hex digits, each after one blank:
//   device, inode, birth time (nanoseconds since 1970; 0 where the file system keeps none),
//   length of the old content, length of the new content, FNV-1a 64 hash of the path, the
//   old and the new content; then the length of the path in 8 hex digits after a blank, and
//   "\n" (130 bytes in all); then the path's, the old content's and the new content's bytes.
//
// The whole copy is flushed before the first byte in place, so a copy whose lengths or hash
// do not agree was cut short before anything was written in place, and is removed. Copies
// of the first format ("zellupo-rollback 1", which held no new content) are left alone. No
// copy is made of a file, or for a content, larger than the settings file limit
// (kInPlaceFileLimit): such a save in place is refused before anything is copied. A save
// holds its copy locked (flock) while it runs: a locked copy belongs to a live save and is
// left alone.
//
// The old content a start keeps for the user is a plain file beside the copies, "kept-" +
// twelve random letters and digits + "-" + the file's name, holding that content alone, so
// that it can be copied back as it is.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "safe_save/file_descriptor.h"

namespace zellupo {

// The largest file that is written in place or kept in a rollback copy (and the largest
// settings file, storage/profile.h).
inline constexpr std::uint64_t kInPlaceFileLimit = 64ULL << 20;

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

// What a rollback copy holds.
struct RollbackRecord {
    FileIdentity identity;  // of the file written in place
    std::string target;     // its path
    std::string old;        // its content before the save
    std::string updated;    // the content the save writes
};

// A copy's bytes, as above.
[[nodiscard]] std::string rollbackCopyText(const RollbackRecord& record);

class RollbackCopy {
public:
    // Copies what `file` (open for reading and writing, named `path`) holds, with `updated`,
    // the content about to be written over it, into a new copy, flushed to disk with its
    // folder and locked while this lives. Nothing when no copy can be made (no private
    // state folder, a file or content over the limit, a full disk, a failed flush, a lock
    // that fails); the reason goes to the files layer's diagnostics, and nothing made for
    // the copy stays.
    [[nodiscard]] static std::optional<RollbackCopy> make(int file, const std::string& path,
                                                          std::string_view updated);

    // Writes the old content back over `file` from its start, cuts off the rest and flushes
    // it; the copy is then removed. False when that failed: the copy stays for the next start.
    // Only the save itself puts back, in the same process, before it reports its failure.
    [[nodiscard]] bool putBack(int file);
    // Removes the copy, once the new content is flushed. Should that fail, the next start
    // finds the new content in the file and only removes the copy.
    void discard();

private:
    RollbackCopy(FileDescriptor folder, FileDescriptor copy, std::string name, std::string old);

    FileDescriptor m_folder;
    FileDescriptor m_copy;
    std::string m_name;
    std::string m_old;
};

// Settles every rollback copy that no live save holds, each by the rule in
// rollback_copy.cpp (settle): a copy whose file holds its old or its new content whole is
// deleted; one whose file is no longer at its path is kept; one whose file another program
// holds locked is left for a later start; for any other, the old content
// is kept in a file of its own and the user is told where, once, through the files layer's
// diagnostics. Never writes over a file. At most the newest kKeptCopies of the copies and
// files kept are kept.
void settleRollbackCopies();

// How many copies and files of old content are kept at most.
inline constexpr std::size_t kKeptCopies = 16;

}  // namespace zellupo
