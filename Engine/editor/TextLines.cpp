#include "Engine/editor/TextLines.h"

#include <algorithm>
#include <cctype>
#include <deque>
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

namespace {

float WidthOf(const std::string& text)
{
    return ImGui::CalcTextSize(text.data(), text.data() + text.size()).x;
}

// The places where each UTF-8 character of the text starts, and its end.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at))
        starts.push_back(at);
    starts.push_back(text.size());
    return starts;
}


// The name shortened in its middle with "..." so that it fits with `after`
// behind it: as many of its first and last characters as fit, the extension
// kept whole; where not even the extension fits, the end of the name after
// "...", and where nothing does, the start of all of it cut at its end.
std::string ShortenedName(const std::string& name, const std::string& after, float width)
{
    if (WidthOf(name + after) <= width)
        return name + after;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::vector<std::size_t> starts = CharacterStarts(stem);
    const std::size_t characters = starts.size() - 1;
    for (std::size_t count = characters; count-- > 0;) {
        const std::size_t head = (count + 1) / 2;
        const std::size_t tail = count - head;
        const std::string shortened =
            stem.substr(0, starts[head]) + "..." + stem.substr(starts[characters - tail]) + extension + after;
        if (WidthOf(shortened) <= width)
            return shortened;
    }
    const std::vector<std::size_t> nameStarts = CharacterStarts(name);
    const std::size_t nameCharacters = nameStarts.size() - 1;
    for (std::size_t count = nameCharacters; count-- > 1;) {
        const std::string end = "..." + name.substr(nameStarts[nameCharacters - count]) + after;
        if (WidthOf(end) <= width)
            return end;
    }
    return CutAtEnd(name + after, width);
}

// One piece of a row's text, and what stands between it and the piece
// before it when both are on one line ("" after a slash, a blank between
// the reason's words).
struct Piece {
    std::string Text;
    std::string Before;
};

// The pieces in lines no wider than `width`, each line as full as it can be;
// nothing when a piece is wider than a line or more lines are needed.
std::optional<std::vector<std::string>> Fill(const std::vector<Piece>& pieces, float width, std::size_t mostLines)
{
    std::vector<std::string> lines;
    std::string line;
    for (const Piece& piece : pieces) {
        if (!line.empty() && WidthOf(line + piece.Before + piece.Text) <= width) {
            line += piece.Before + piece.Text;
            continue;
        }
        if (WidthOf(piece.Text) > width)
            return std::nullopt;
        if (!line.empty())
            lines.push_back(line);
        line = piece.Text;
        if (lines.size() >= mostLines)
            return std::nullopt;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string Joined(const std::vector<Piece>& pieces)
{
    std::string text;
    for (const Piece& piece : pieces)
        text += (text.empty() ? "" : piece.Before) + piece.Text;
    return text;
}

std::vector<Piece> WordsOf(const std::string& text)
{
    std::vector<Piece> words;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back({text.substr(start, end - start), " "});
        at = end;
    }
    return words;
}

FileLines BreakFailedFile(const std::string& path, const std::string& reason, float width, std::size_t mostLines)
{
    mostLines = std::max<std::size_t>(mostLines, 1);
    // The name is what follows the last slash (a trailing one aside: a
    // folder's path names the folder); the folders before it each end in
    // their slash, a leading slash going with the first of them, so that no
    // line is a lone "/".
    // "/arena.scene": the root alone is no folder of a line of its own.
    const std::size_t lastSlash = path.size() > 1 ? path.rfind('/', path.size() - 2) : std::string::npos;
    const bool hasFolder = lastSlash != std::string::npos && lastSlash > 0;
    const std::string name = hasFolder ? path.substr(lastSlash + 1) : path;
    std::vector<std::string> folders;
    if (hasFolder) {
        std::size_t start = 0;
        for (std::size_t slash = path.find('/', path[0] == '/' ? 1 : 0); slash <= lastSlash;
             slash = path.find('/', slash + 1)) {
            folders.push_back(path.substr(start, slash + 1 - start));
            start = slash + 1;
        }
    }
    const std::string colon = reason.empty() ? "" : ":";
    // A reason that fits a line is kept on one, rather than begun behind the
    // name and ended below it.
    const std::vector<Piece> words =
        WidthOf(reason) <= width && !reason.empty() ? std::vector<Piece>{{reason, " "}} : WordsOf(reason);

    // The whole path, then fewer and fewer of its folders after "...", then
    // the name alone: the first that fits.
    for (std::size_t kept = folders.size() + 1; kept-- > 0;) {
        std::vector<Piece> pieces;
        for (std::size_t i = folders.size() - kept; i < folders.size(); ++i)
            pieces.push_back({(pieces.empty() && kept < folders.size() ? ".../" : "") + folders[i], ""});
        pieces.push_back({name + colon, ""});
        pieces.insert(pieces.end(), words.begin(), words.end());
        if (std::optional<std::vector<std::string>> lines = Fill(pieces, width, mostLines))
            return {Joined(pieces), std::move(*lines)};
    }

    // The name does not fit whole: shortened, on a line of its own, and the
    // reason below it, cut at its end where it needs more lines than are left.
    // In one line the name stays whole while the start of the reason fits
    // behind it; otherwise it gives way to the reason.
    if (mostLines == 1) {
        const std::string whole = name + colon + (reason.empty() ? "" : " " + reason);
        const std::string reasonStart = reason.substr(0, std::min<std::size_t>(reason.size(), 3));
        const bool nameFits = WidthOf(name + colon + " " + reasonStart + "...") <= width;
        const std::string line = nameFits ? CutAtEnd(whole, width)
                                          : ShortenedName(name, colon + (reason.empty() ? "" : " " + reason), width);
        return {line, {line}};
    }
    FileLines shown;
    shown.Lines.push_back(ShortenedName(name, colon, width));
    shown.Shown = shown.Lines.front();
    // The reason's words as full lines as they make; what does not fit the
    // lines left is cut at the end of the last one.
    std::vector<std::string> reasonLines;
    std::string line;
    for (const Piece& word : words) {
        if (!line.empty() && WidthOf(line + " " + word.Text) <= width) {
            line += " " + word.Text;
            continue;
        }
        if (!line.empty())
            reasonLines.push_back(line);
        line = word.Text;
    }
    if (!line.empty())
        reasonLines.push_back(line);
    const std::size_t room = mostLines - 1;
    if (reasonLines.size() > room) {
        std::string rest;
        for (std::size_t i = room - 1; i < reasonLines.size(); ++i)
            rest += (rest.empty() ? "" : " ") + reasonLines[i];
        reasonLines.resize(room - 1);
        reasonLines.push_back(rest);
    }
    for (std::string& reasonLine : reasonLines)
        reasonLine = CutAtEnd(reasonLine, width);
    for (const std::string& reasonLine : reasonLines) {
        shown.Lines.push_back(reasonLine);
        shown.Shown += " " + reasonLine;
    }
    return shown;
}

} // namespace

std::string CutAtEnd(const std::string& text, float width)
{
    if (WidthOf(text) <= width)
        return text;
    const std::vector<std::size_t> starts = CharacterStarts(text);
    for (std::size_t count = starts.size() - 1; count-- > 0;) {
        std::string cut = text.substr(0, starts[count]) + "...";
        if (WidthOf(cut) <= width)
            return cut;
    }
    return text.substr(0, starts.size() > 1 ? starts[1] : 0);
}

namespace {

struct FileAnswer {
    std::string Path;
    std::string Reason;
    float Width;
    std::size_t MostLines;
    const ImFont* Font;
    float FontSize;
    FileLines Lines;
};

// A window shows a few such rows at once; more than that are never drawn in
// one frame.
constexpr std::size_t KeptAnswers = 8;
std::deque<FileAnswer> s_Answers;
// The context the answers were measured in: its fonts go with it, and a later
// context may have others at the same addresses.
ImGuiContext* s_AnswersContext = nullptr;

void ForgetAnswers(ImGuiContext*, ImGuiContextHook*)
{
    s_Answers.clear();
    s_AnswersContext = nullptr;
}

} // namespace

const FileLines& LinesOfFailedFile(const std::string& path, const std::string& reason, float width,
                                   std::size_t mostLines)
{
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (context != s_AnswersContext) {
        s_Answers.clear();
        s_AnswersContext = context;
        ImGuiContextHook atShutdown;
        atShutdown.Type = ImGuiContextHookType_Shutdown;
        atShutdown.Callback = ForgetAnswers;
        ImGui::AddContextHook(context, &atShutdown);
    }
    const ImFont* font = ImGui::GetFont();
    const float fontSize = ImGui::GetFontSize();
    for (const FileAnswer& answer : s_Answers)
        if (answer.Path == path && answer.Reason == reason && answer.Width == width &&
            answer.MostLines == mostLines && answer.Font == font && answer.FontSize == fontSize)
            return answer.Lines;
    if (s_Answers.size() == KeptAnswers)
        s_Answers.pop_front();
    s_Answers.push_back(
        {path, reason, width, mostLines, font, fontSize, BreakFailedFile(path, reason, width, mostLines)});
    return s_Answers.back().Lines;
}

} // namespace EditorUI
