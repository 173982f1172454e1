#include "Engine/editor/TextLines.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

namespace EditorUI {

namespace {

// The length of the UTF-8 character that starts at `at`.
size_t CharacterLength(const std::string& text, size_t at)
{
    size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// A word wider than a whole line, in pieces that fit, each ending after a
// slash where it can, so that a path shows its folders whole
// (assets/ | MaterialLibrary.yaml), else before a capital letter
// (DynamicConvex / Component), else where the line is full; never inside a
// UTF-8 character. In a column narrower than one character each piece is one
// character. Never an empty piece, nor one of a lone slash.
std::vector<std::string> SplitLongWord(const std::string& word, float width)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < word.size()) {
        size_t fits = start;
        size_t capital = start;
        size_t slash = start;
        for (size_t end = start + CharacterLength(word, start); end <= word.size();
             end += end < word.size() ? CharacterLength(word, end) : 1) {
            if (ImGui::CalcTextSize(word.data() + start, word.data() + end).x > width)
                break;
            fits = end;
            if (end < word.size() && std::isupper(static_cast<unsigned char>(word[end])))
                capital = end;
            if (word[end - 1] == '/' && end > start + 1)
                slash = end;
        }
        if (fits == start) // not even one character fits
            fits = start + CharacterLength(word, start);
        const size_t cut = fits == word.size() ? fits : slash > start ? slash : capital > start ? capital : fits;
        pieces.push_back(word.substr(start, cut - start));
        start = cut;
    }
    return pieces;
}

// The lines of one line of text (no line break in it) no wider than `width`.
// Words are the runs between blanks; the blanks between two words on one line
// are kept as they are, so a text that fits is shown verbatim, while the
// blanks where a line ends are dropped. A word is cut only when it is wider
// than a whole line. A line of no words is one line of its blanks, or an
// empty one when they do not fit.
void BreakAtBlanks(const std::string& text, float width, std::vector<std::string>& lines)
{
    const auto fits = [width](const std::string& line) { return ImGui::CalcTextSize(line.c_str()).x <= width; };
    std::string line;
    size_t at = 0;
    while (at < text.size()) {
        const size_t wordStart = std::min(text.find_first_not_of(' ', at), text.size());
        const std::string blanks = text.substr(at, wordStart - at);
        if (wordStart == text.size()) { // trailing blanks: kept while they fit
            if (fits(line + blanks))
                line += blanks;
            break;
        }
        const size_t wordEnd = std::min(text.find(' ', wordStart), text.size());
        const std::string word = text.substr(wordStart, wordEnd - wordStart);
        at = wordEnd;
        // Blanks before the first word of the text are kept too, while they fit.
        if (fits(line + blanks + word)) {
            line += blanks + word;
            continue;
        }
        // Until the trailing blanks, a line holds a word whenever it holds anything.
        if (!line.empty())
            lines.push_back(line);
        if (fits(word)) {
            line = word;
            continue;
        }
        std::vector<std::string> pieces = SplitLongWord(word, width); // never empty: the word is not
        line = pieces.back();
        pieces.pop_back();
        lines.insert(lines.end(), pieces.begin(), pieces.end());
    }
    lines.push_back(line);
}

} // namespace

std::vector<std::string> LinesAtBlanks(const std::string& text, float width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        BreakAtBlanks(text.substr(start, end - start), width, lines);
        start = end + 1;
    }
    return lines;
}

float TextWidth(const std::string& text)
{
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}

std::string CutAtEnd(const std::string& text, float width)
{
    if (TextWidth(text) <= width)
        return text;
    // A longer start is never narrower, so the longest that fits is found by
    // halving: a long text (an entity's tag has no limit) is measured a few
    // dozen times, not once per character.
    const std::vector<std::size_t> starts = CharacterStarts(text);
    const std::optional<std::size_t> count = LargestFitting(0, starts.size() - 2, [&](std::size_t count) {
        return TextWidth(text.substr(0, starts[count]) + "...") <= width;
    });
    if (count)
        return text.substr(0, starts[*count]) + "...";
    return text.substr(0, starts.size() > 1 ? starts[1] : 0);
}

} // namespace EditorUI
