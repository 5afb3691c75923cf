// The profile functions: named values in sections of a small INI text file. A Profile
// remembers only its file name; every read opens the file anew and every write replaces it
// whole, so nothing is held open or cached. A ProfileEdit makes several writes to one file
// reach it as one replacement, and readIntegers reads several keys from one read. A read
// may keep what it found (ProfileSnapshot) for a later edit of the same file, which then
// reads the file again only when it is no longer the version that was read.
//
// The INI text reads as Windows reads it, so that a file written or hand-edited there
// reads the same here:
//   - a UTF-8 byte-order mark at the start is skipped; LF, CR LF and CR end lines alike;
//   - a file that starts with a UTF-16 byte-order mark (little or big endian) is UTF-16
//     text, read as the same text in UTF-8 and written back in its own encoding with its
//     mark; a file without a mark is taken byte for byte;
//   - space, tab, vertical tab and form feed around section names, keys and values are
//     trimmed, inner ones kept; one matching outer pair of " or ' is then taken off a value;
//   - a line whose first non-blank is ";" is a comment ("#" is nothing special);
//   - "[" up to the last "]" of the line is a section header; without a "]" it is none;
//   - any other line with "=" is a key, the rest of the line after the first "=" its
//     value (a ";" there is part of it); any other line that is not blank is a key
//     without a value: it reads as missing, yet it is the key;
//   - names compare without regard to ASCII letter case; the first matching section
//     is the section (a repeated one is not merged) and its first matching key the key;
//   - a present but empty value is the empty text.
// A write sets the value of an existing key in place (a key without a value gets one),
// keeping every other line as it was; a new key goes right after the last key line of its
// section (directly after the header in a section without keys), so a comment that closes
// a section stays with what follows it; a missing section is added at the end, after one
// blank line when the file does not already end with one. The file is written with CR LF.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "safe_save/rollback_copy.h"

namespace zellupo {

// Read text hands out at most this many characters (the profile read buffer holds 1024
// bytes with the terminating zero).
inline constexpr std::size_t kProfileTextLimit = 1023;

// The values of several keys of one section, found in one pass over the text: element i
// is the value of keys[i], or nothing when the section or that key is absent.
[[nodiscard]] std::vector<std::optional<std::string>> findProfileValues(
    std::string_view text, std::string_view section, const std::vector<std::string_view>& keys);

// The number that read integer takes from a value's text, or nothing when the text is
// not one. "0x"/"0X" before more text stands for "$". After leading spaces (spaces only):
// an optional sign and decimal digits within -2147483648 ... 2147483647, or "$" and hex
// digits within 32 bits taken as two's complement ($FFFFFFFF is -1). Nothing may follow.
[[nodiscard]] std::optional<std::int32_t> profileInteger(std::string_view text);

// One write: `value` for `key` in `section`. Names and value are written as given: a line
// break in them starts a new line of the file, and blanks or quotes around them are taken
// off again when the file is read.
struct ProfileWrite {
    std::string section;
    std::string key;
    std::string value;
};

// The INI text after the writes, made in order: each write is made on the text that the
// writes before it left, as if that text were read anew. The text is parsed into its
// lines once; each write then sees the lines as the writes before it left them.
[[nodiscard]] std::string withProfileValues(std::string_view text,
                                            const std::vector<ProfileWrite>& writes);
// Whether the writes leave the text as it is (withProfileValues gives the text itself),
// found without making the new text.
[[nodiscard]] bool holdsProfileValues(std::string_view text,
                                      const std::vector<ProfileWrite>& writes);

// The largest file the profile functions read or write: a thousand times any settings file
// a person writes, yet small enough to read in well under a second. A larger file is taken
// as one that cannot be read, and is never written; so a file of any size - a sparse one of
// a terabyte, say - costs neither time nor memory.
inline constexpr std::uint64_t kProfileFileLimit = kInPlaceFileLimit;

// The size of the regular file at `path` when it is larger than kProfileFileLimit, else
// nothing.
[[nodiscard]] std::optional<std::uint64_t> oversizeProfileFile(const std::string& path);

// How long before a read a file must have last changed for the read to be kept in a
// snapshot. A change made after the read must leave the file with other change times than
// the read saw, and file systems keep those times only to a tick of their own (two seconds
// on FAT) taken from a clock that lags by up to one tick of the system's.
inline constexpr std::chrono::milliseconds kProfileSettleTime{3000};

// A profile file as one read found it: its bytes, and the marks that tell whether the file
// is still that version (device, inode, size, modification and change times). Empty when
// there was no file to read, or when the file changed less than the settle time before the
// read began; then an edit reads the file itself. (The settle time can be given because a
// test would otherwise wait three seconds before each file it reads to be old enough to
// keep; the program always uses kProfileSettleTime.)
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(std::chrono::milliseconds settleTime = kProfileSettleTime)
        : m_settleTime(settleTime) {}

    [[nodiscard]] bool empty() const { return m_version == nullptr; }
    // Whether the read found the file held locked by another program's save in place past
    // the wait (kLockWaitMs): then it read nothing.
    [[nodiscard]] bool locked() const { return m_locked; }

private:
    friend class Profile;
    friend class ProfileEdit;
    struct Version;

    std::chrono::milliseconds m_settleTime;
    std::shared_ptr<const Version> m_version;
    bool m_locked = false;
};

class Profile {
public:
    // Remembers the file's full path (relative names are taken from the current folder
    // now) and touches nothing on disk.
    explicit Profile(const std::string& fileName);

    [[nodiscard]] const std::string& fullPath() const { return m_fullPath; }

    // Several keys of one section from one read of the file: element i is the number
    // (profileInteger) that the value of keys[i], cut to kProfileTextLimit characters,
    // stands for; nothing when the file, the section or the key is absent, the file cannot
    // be read (or is larger than kProfileFileLimit) or the value is no number. The file is
    // read under a shared lock, so a save in place of another program is not read half
    // written; one that holds it past kLockWaitMs leaves the read with nothing. With
    // `keep`, the file as this read found it goes there.
    [[nodiscard]] std::vector<std::optional<std::int32_t>> readIntegers(
        std::string_view section, const std::vector<std::string_view>& keys,
        ProfileSnapshot* keep = nullptr) const;

private:
    std::string m_fullPath;
};

// Several writes to one profile file that reach the disk together. The writes are collected;
// commit() reads the file once, applies them in order to its text and replaces the file
// once, so that a reader at any moment sees the file as it was or with every write made,
// and two programs saving at the same moment leave one of their saves whole, never a mix.
class ProfileEdit {
public:
    // With `earlier`, what an earlier read of the file found: the commit takes the file's
    // text from there instead of reading it again, as long as the file is still the version
    // that was read.
    explicit ProfileEdit(const Profile& profile, ProfileSnapshot earlier = ProfileSnapshot())
        : m_fullPath(profile.fullPath()), m_earlier(std::move(earlier)) {}

    void writeText(std::string_view section, std::string_view key, std::string_view value);
    // Writes the number's decimal text.
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);

    // Makes the writes, creating the file and its sections as needed. Through a symbolic
    // link the file it points to is replaced and the link stays, where the kernel would
    // follow the link for this user (replace_file.h). The new text goes to a temporary file
    // in the same folder, flushed to disk and then renamed over the old file, which keeps
    // its owner and permissions; where a rename cannot replace the file, it is written in
    // place behind a rollback copy, holding the file locked (replace_file.h); a refusal says
    // why in the files layer's diagnostics (files_log.h). Temporary files that killed saves left
    // beside it are removed. A text that the writes leave unchanged is not written again. A
    // file that cannot be written itself, a file that cannot be read (its other lines would
    // be lost) or is larger than kProfileFileLimit, a link that may not be followed or, for
    // a new file, a folder that cannot be written raises Error("Unable to write to <full
    // path>"), and the file stays as it was.
    void commit() const;

private:
    std::string m_fullPath;
    ProfileSnapshot m_earlier;
    std::vector<ProfileWrite> m_writes;
};

}  // namespace zellupo
