#include "Engine/editor/FailedFileLines.h"

#include <algorithm>
#include <deque>
#include <optional>

#include <imgui.h>
#include <imgui_internal.h>

#include "Engine/editor/TextLines.h"

namespace EditorUI {

namespace {

// The name shortened in its middle with "..." so that it fits with `after`
// behind it: as many of its first and last characters as fit, the extension
// kept whole; where not even the extension fits, the end of the name after
// "...", and where nothing does, the start of all of it cut at its end.
std::string ShortenedName(const std::string& name, const std::string& after, float width)
{
    if (TextWidth(name + after) <= width)
        return name + after;
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::vector<std::size_t> starts = CharacterStarts(stem);
    const std::size_t characters = starts.size() - 1;
    // Each of these grows with the characters it keeps, so the most that
    // fit are found by halving.
    const auto shortened = [&](std::size_t count) {
        const std::size_t head = (count + 1) / 2;
        const std::size_t tail = count - head;
        return stem.substr(0, starts[head]) + "..." + stem.substr(starts[characters - tail]) + extension + after;
    };
    if (characters > 0)
        if (const auto count = LargestFitting(0, characters - 1, [&](std::size_t count) {
                return TextWidth(shortened(count)) <= width;
            }))
            return shortened(*count);
    const std::vector<std::size_t> nameStarts = CharacterStarts(name);
    const std::size_t nameCharacters = nameStarts.size() - 1;
    const auto end = [&](std::size_t count) {
        return "..." + name.substr(nameStarts[nameCharacters - count]) + after;
    };
    if (nameCharacters > 1)
        if (const auto count = LargestFitting(1, nameCharacters - 1, [&](std::size_t count) {
                return TextWidth(end(count)) <= width;
            }))
            return end(*count);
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
        if (!line.empty() && TextWidth(line + piece.Before + piece.Text) <= width) {
            line += piece.Before + piece.Text;
            continue;
        }
        if (TextWidth(piece.Text) > width)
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
        TextWidth(reason) <= width && !reason.empty() ? std::vector<Piece>{{reason, " "}} : WordsOf(reason);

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
        const bool nameFits = TextWidth(name + colon + " " + reasonStart + "...") <= width;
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
        if (!line.empty() && TextWidth(line + " " + word.Text) <= width) {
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
