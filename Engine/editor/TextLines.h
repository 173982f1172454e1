#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace EditorUI {

// The text in lines no wider than `width` in the current ImGui font, broken
// at blanks, and inside a word only when it is wider than a whole line (after
// a slash where it can, so a path keeps its folders and its file's name
// whole); a line break in the text is kept. Not ImGui's own wrapping: it also
// breaks after a full stop, which splits a number such as -0.0791269 in two.
std::vector<std::string> LinesAtBlanks(const std::string& text, float width);

// A path broken into lines as LinesAtBlanks breaks it, in at most `mostLines`
// lines where it can be: a longer one is shown by its longest end, from a
// folder on, after "..." (Shown), and where no end fits, by the end that takes
// the fewest lines.
struct PathLines {
    std::string Shown;
    std::vector<std::string> Lines;
};
// The rows that show a path are drawn every frame, and breaking a long path
// measures its characters many times over; the last few answers are kept, for
// the current font, until the width or the path changes.
const PathLines& LinesOfPath(const std::string& path, float width, std::size_t mostLines);

} // namespace EditorUI
