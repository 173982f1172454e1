#pragma once

#include <cstddef>
#include <string>

#include "Engine/core/RegularFile.h"

namespace Engine {

// Writes the text to a temporary file beside `path` and renames it over
// `path` only once all of it was written, so that a failed save logs an error
// ("<writer>: cannot write <path>: <why>; the file is left as it was") and
// leaves the old file as it was. The new file keeps the old one's
// permissions. A symbolic link is followed: its target is replaced and the
// link kept; links that loop are an error, and every link is left as it was.
// Only a regular file is replaced: a folder, a named pipe or a device at the
// path (or where its links lead) is an error and stays what it was, and so is
// a file the user may not write (as a plain write would find it: the rename
// alone needs only the folder's permission; root may write anything).
// Returns whether the file was replaced.
bool ReplaceFile(const std::string& writer, const std::string& path, const std::string& text);
// The same for a file that its reader takes only up to `readersLimit`: a text
// larger than that is not written (the reader would refuse the file at its
// next reading), and the line names both sizes. When the file is not
// replaced, `shortReason` (when given) says why in a few words, for the
// editor's row ("a folder", "no room on the disk", "too large to read back").
bool ReplaceFile(const std::string& writer, const std::string& path, const std::string& text,
                 const FileLimit& readersLimit, std::string* shortReason = nullptr);

// Whether ReplaceFile with `readersLimit` would go as far as writing a text of
// `textBytes` to `path`: false, with `shortReason` (when given), for what it
// refuses before it writes (too large, links in a loop, no regular file, one
// the user may not write). Nothing is logged. A save that writes something
// else first (a backup of the file) asks this before, so that a save refused
// leaves that untouched too.
bool CanReplace(const std::string& path, size_t textBytes, const FileLimit& readersLimit,
                std::string* shortReason = nullptr);

} // namespace Engine
