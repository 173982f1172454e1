/*
 * Turns a NUL-separated filter string into pairs of a description and its globs, and derives a
 * default extension from the first pair. Parse walks the string and hands each pattern to
 * SplitPatterns. Pairs left without a glob are dropped, which is why DefaultExtension may take the
 * front pattern unchecked.
 */
#include "Engine/core/FileFilter.h"

#include <cstring>

namespace Engine {

namespace {

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitPatterns(const std::string& pattern)
{
    std::vector<std::string> globs;
    size_t start = 0;
    // An empty pattern or a trailing ';' gives one more, empty glob, which is dropped. "*.png;
    // *.jpg" gives "*.png" and "*.jpg".
    while (start <= pattern.size()) {
        size_t end = pattern.find(';', start);
        if (end == std::string::npos)
            end = pattern.size();
        std::string glob = Trim(pattern.substr(start, end - start));
        if (glob == "*.*")
            glob = "*";
        if (!glob.empty())
            globs.push_back(std::move(glob));
        start = end + 1;
    }
    return globs;
}

} // namespace

FileFilter FileFilter::Parse(const char* filter)
{
    FileFilter result;
    if (!filter)
        return result;
    const char* cursor = filter;
    while (*cursor != '\0') {
        std::string description = cursor;
        cursor += description.size() + 1;
        if (*cursor == '\0')
            break;
        std::string pattern = cursor;
        cursor += pattern.size() + 1;

        Entry entry{std::move(description), SplitPatterns(pattern)};
        if (!entry.Patterns.empty())
            result.Entries.push_back(std::move(entry));
    }
    return result;
}

std::string FileFilter::DefaultExtension() const
{
    if (Entries.empty())
        return {};
    const std::string& glob = Entries.front().Patterns.front();
    // Three characters guarantee something after the "*.".
    if (glob.size() < 3 || glob.compare(0, 2, "*.") != 0)
        return {};
    std::string extension = glob.substr(2);
    // "*.tar.gz" gives "tar.gz", while "*.[ch]" names no single extension and gives none.
    if (extension.find_first_of("*?[]/") != std::string::npos)
        return {};
    return extension;
}

} // namespace Engine
