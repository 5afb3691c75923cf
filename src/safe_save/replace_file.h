// Replacing a file whole, so that a reader sees its old content or its new content and never
// a mix or a part: the new content goes to a temporary file in the same folder, is flushed to
// disk, and is then renamed over the old file in one step. The settings file and a saved log
// are both written this way.
//
// Where a rename cannot stand in for the file as it is, the file itself is written over in
// place instead: its folder takes no new file, the file belongs to someone else (in a
// sticky folder, or the new file could not be given its owner and group), or it has more
// than one name (a hard link), which a rename would part. Before the first byte is written
// in place, the old content is kept as a rollback copy in the user's state folder
// (rollback_copy.h), with the new content, flushed to disk: an error part-way puts the old
// content back, and a save that is killed leaves the copy for the next start, which keeps
// the old content and says where when the file holds neither content whole. Where no
// rollback copy can be made (also for a file or a content over the settings file limit),
// nothing is written in place. A save in place holds the file itself locked (flock,
// exclusive) for its whole write, so that another program's read of it (which takes a
// shared lock) sees the file before or after the save, never half written; the rename
// never changes a file that is there, so it needs no lock. Where the lock cannot be had,
// nothing is written in place. In place, the whole new text is written
// first and the rest cut off after; the room for the text is taken before the first byte
// is written where the file system allows it. The file keeps its owner, group and mode.
// Every refusal says why through the files layer's diagnostics (files_log.h).
//
// A temporary file is named "." + the file's name + ".tmp" + twelve random letters and
// digits ("Zellupo.ini" -> ".Zellupo.ini.tmpq3ZrT0aKx9Lm"), so that nobody can foresee the
// name and plant a file under it, and is locked (flock) by the save that writes it for as
// long as that save runs. A save that is killed leaves its temporary file behind, unlocked:
// the next replacement of the same file removes every unlocked file of that naming pattern
// (and of the pattern of earlier versions, ".tmp" + digits + "-" + digits) and nothing
// else. The lock, not a process id, tells a live save from a dead one; a file system
// without locks keeps its leftovers rather than risk removing a live save's file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "safe_save/file_descriptor.h"

namespace zellupo {

// How long a write waits for a pipe or device that takes no more data for the moment.
inline constexpr int kWriteStallMs = 5000;

// How long a save in place, or a read of a file, waits for another program's lock on the
// file to end: a save in place holds it for milliseconds.
inline constexpr int kLockWaitMs = 2000;

enum class LockResult {
    Locked,
    Busy,         // another program still held a lock that conflicts
    Unsupported,  // the file system takes no locks
};

// Takes the lock `operation` (LOCK_SH or LOCK_EX, see flock) on fd, trying again every few
// milliseconds for up to `waitMs` while another program holds a lock that conflicts.
[[nodiscard]] LockResult lockFile(int fd, int operation, int waitMs = kLockWaitMs);

// Writes all of data, going on after interruptions; false when the system refuses. On a
// descriptor opened without blocking, waits up to kWriteStallMs each time the other end
// takes nothing, then gives up.
bool writeAll(int fd, std::string_view data);

// What the kernel's rule for symbolic links in shared folders (fs.protected_symlinks)
// looks at when a user follows a link.
struct LinkFollowing {
    bool ruleOn = true;   // the rule is switched on (fs.protected_symlinks = 1)
    uid_t follower = 0;   // the user who follows the link
    uid_t linkOwner = 0;  // who made the link
    uid_t folderOwner = 0;
    mode_t folderMode = 0;  // of the folder that holds the link
};

// Whether the kernel lets the user follow the link: always while the rule is off; with it
// on, in a sticky folder that everyone may write (such as /tmp), only a link of the user's
// own or of the folder's owner - so that nobody can plant a link there that makes another
// user write a file of the planter's choosing.
[[nodiscard]] bool mayFollowLink(const LinkFollowing& link);

// The path a save through `path` writes to: symbolic links at its end are followed where
// the kernel would follow them for this user (mayFollowLink, with the system's setting),
// also one whose target does not exist yet, so that the link itself stays a link. Nothing
// when a link may not be followed, or the links form a loop or a chain longer than the
// system allows.
[[nodiscard]] std::optional<std::string> pathToWrite(const std::string& path);

// Whether the existing file at `path` may itself be written. A replacement only needs a
// writable folder, so it would get round a read-only file in a writable folder: callers ask
// this first, as a write in place would.
[[nodiscard]] bool writableInPlace(const std::string& path);

// Removes the temporary files that killed replacements of `target` left beside it: every
// file of the naming pattern above for this target that no live save holds locked.
void removeStaleTemporaries(const std::string& target);

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // no temporary file could be made, nor the old file opened in place and
                   // given a rollback copy
    CannotWrite,   // writing, flushing or renaming failed
};

// Replaces `target`, a path that is no symbolic link, with a file holding `content`. `old`
// is the target's status when it exists (a regular file the caller may write): the new file
// then takes its permissions and owner, and where the rename cannot give it those or
// cannot replace the file at all (see above) the old file is written in place; else the
// new file's mode is 0666 less the umask. Before anything is written, temporary files that
// killed replacements of the same target left behind are removed. On any failure the
// target holds its old content; no temporary file remains (a rollback copy only where
// putting the old content back failed too, for the next start).
[[nodiscard]] ReplaceResult replaceFile(const std::string& target, std::string_view content,
                                        const struct stat* old);

}  // namespace zellupo
