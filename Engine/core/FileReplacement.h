#pragma once

#include <string>

namespace Engine {

// Writes the text to a temporary file beside `path` and renames it over
// `path` only once all of it was written, so that a failed save logs an error
// ("<writer>: cannot write <path>: <why>; the file is left as it was") and
// leaves the old file as it was. The new file keeps the old one's
// permissions. A symbolic link is followed: its target is replaced and the
// link kept; links that loop are an error, and every link is left as it was.
// Only a regular file is replaced: a folder, a named pipe or a device at the
// path (or where its links lead) is an error and stays what it was.
// Returns whether the file was replaced.
bool ReplaceFile(const std::string& writer, const std::string& path, const std::string& text);

} // namespace Engine
