#pragma once

#include <string>
#include <vector>

namespace EditorUI {

// The text in lines no wider than `width` in the current ImGui font, broken
// at blanks, and inside a word only when it is wider than a whole line (after
// a slash where it can, so a path keeps its folders and its file's name
// whole); a line break in the text is kept. Not ImGui's own wrapping: it also
// breaks after a full stop, which splits a number such as -0.0791269 in two.
std::vector<std::string> LinesAtBlanks(const std::string& text, float width);

} // namespace EditorUI
