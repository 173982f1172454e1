#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace EditorUI {

// The text in lines no wider than `width` in the current ImGui font, broken
// at blanks, and inside a word only when it is wider than a whole line (after
// a slash where it can, so a path keeps its folders and its file's name
// whole); a line break in the text is kept. Not ImGui's own wrapping: it also
// breaks after a full stop, which splits a number such as -0.0791269 in two.
std::vector<std::string> LinesAtBlanks(const std::string& text, float width);

// The longest start of the text that fits `width` with "..." after it; the
// text itself when it fits whole. In a column narrower than "..." its first
// character alone.
std::string CutAtEnd(const std::string& text, float width);

// The width of the text in the current ImGui font.
float TextWidth(const std::string& text);

// The places where each UTF-8 character of the text starts, and its end.
std::vector<std::size_t> CharacterStarts(const std::string& text);

// The largest count from `first` to `last` for which `fits` holds, where it
// holds up to some count and no further (a longer text is never narrower);
// none when it holds for none. Found by halving.
template <typename Fits>
std::optional<std::size_t> LargestFitting(std::size_t first, std::size_t last, Fits&& fits)
{
    if (last < first || !fits(first))
        return std::nullopt;
    while (first < last) {
        const std::size_t middle = first + (last - first + 1) / 2;
        if (fits(middle))
            first = middle;
        else
            last = middle - 1;
    }
    return first;
}

} // namespace EditorUI
