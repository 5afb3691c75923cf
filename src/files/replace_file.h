// Replacing a file whole, so that a reader sees its old content or its new content and never
// a mix or a part: the new content goes to a temporary file in the same folder, is flushed to
// disk, and is then renamed over the old file in one step. The settings file and a saved log
// are both written this way.
//
// Where a rename cannot stand in for the file as it is, the file itself is written over in
// place instead: its folder takes no new file, the file belongs to someone else (in a
// sticky folder, or the new file could not be given its owner and group), or it has more
// than one name (a hard link), which a rename would part. In place, the whole new text is
// written first and the rest cut off after, so that a full disk ends in an error, not in a
// shortened file that looks complete; the room for the text is taken before the first byte
// is written where the file system allows it, so that a full disk usually leaves the old
// text whole. The file keeps its owner, group and mode.
//
// A temporary file is named "." + the file's name + ".tmp" + process id + "-" + a counter
// ("Zellupo.ini" -> ".Zellupo.ini.tmp4242-0") and is locked (flock) by the save that writes it
// for as long as that save runs. A save that is killed leaves its temporary file behind,
// unlocked: the next replacement of the same file removes every unlocked file of that exact
// naming pattern and nothing else. The lock, not the process id, tells a live save from a
// dead one, because process ids are reused and differ between process namespaces; a file
// system without locks keeps its leftovers rather than risk removing a live save's file.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zellupo {

// An open file descriptor that is closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    // Closes now and tells whether that went well (the last buffered data may fail here).
    bool close();
    // Hands the descriptor over to the caller, who closes it.
    int release();

private:
    int m_fd;
};

// How long a write waits for a pipe or device that takes no more data for the moment.
inline constexpr int kWriteStallMs = 5000;

// Writes all of data, going on after interruptions; false when the system refuses. On a
// descriptor opened without blocking, waits up to kWriteStallMs each time the other end
// takes nothing, then gives up.
bool writeAll(int fd, std::string_view data);

// The path a write through `path` reaches: symbolic links are followed, also one whose
// target does not exist yet, so that the link itself stays a link. Nothing when the links
// form a loop or a chain longer than the system allows.
[[nodiscard]] std::optional<std::string> linkTarget(const std::string& path);

// Whether the existing file at `path` may itself be written. A replacement only needs a
// writable folder, so it would get round a read-only file in a writable folder: callers ask
// this first, as a write in place would.
[[nodiscard]] bool writableInPlace(const std::string& path);

// The steps of one replacement, in the order they are taken.
enum class ReplaceStep {
    CreateTemporary,  // the temporary file is created beside the target
    Write,            // the new content goes into it
    Sync,             // it is flushed to disk
    Rename,           // it takes the target's place
    SyncFolder,       // the folder's new entry is flushed to disk
};

// Tests only: called before every step of every replacement. Returning false makes that
// step fail as if the system had refused it; ending the process there stands for a crash.
using ReplaceStepHook = std::function<bool(ReplaceStep)>;
void setReplaceStepHook(ReplaceStepHook hook);

// Removes the temporary files that killed replacements of `target` left beside it: every
// file of the naming pattern above for this target that no live save holds locked.
void removeStaleTemporaries(const std::string& target);

enum class ReplaceResult {
    Replaced,
    CannotCreate,  // no temporary file could be made, nor the old file opened in place
    CannotWrite,   // writing, flushing or renaming failed
};

// Replaces `target`, a path that is no symbolic link, with a file holding `content`. `old`
// is the target's status when it exists (a regular file the caller may write): the new file
// then takes its permissions and owner, and where the rename cannot give it those or
// cannot replace the file at all (see above) the old file is written in place; else the
// new file's mode is 0666 less the umask. Before anything is written, temporary files that
// killed replacements of the same target left behind are removed. On a failure of the
// rename path the target stays as it was; no temporary file ever remains.
[[nodiscard]] ReplaceResult replaceFile(const std::string& target, std::string_view content,
                                        const struct stat* old);

}  // namespace zellupo
