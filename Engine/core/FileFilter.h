#pragma once

#include <string>
#include <vector>

namespace Engine {

// A file dialog filter in the common dialogs' form: pairs of description and
// pattern, each followed by a NUL, with one more NUL after the last pair:
//
//     "Scene (*.scene)\0*.scene\0"      (the literal adds the final NUL)
//
// A pattern may list several globs separated by ';' ("*.png;*.jpg"); "*.*"
// stands for every file. The first pair is the one selected.
struct FileFilter {
    struct Entry {
        std::string Description;
        // Globs as the chooser programs take them; "*.*" already became "*".
        std::vector<std::string> Patterns;
    };

    // Reads pairs up to the empty description that ends the list. A null
    // filter, or a description without a pattern at the end, adds nothing.
    static FileFilter Parse(const char* filter);

    // The extension a save dialog appends to a typed name without one: the
    // first pattern of the first pair without its "*." ("scene" for "*.scene"),
    // or empty when that pattern is not of that shape ("*.*", "*", "level?.txt").
    std::string DefaultExtension() const;

    std::vector<Entry> Entries;
};

} // namespace Engine
