#include "Engine/renderer/LargeFaceFans.h"

#include <cctype>

namespace Engine {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The words of a face line after its "f", as the reader takes them: each is
// one corner ("7", "7/2", "7//3", "7/2/3" or something it refuses), and its
// words end at a NUL byte.
std::vector<std::string_view> Corners(std::string_view words)
{
    words = words.substr(0, words.find('\0'));
    std::vector<std::string_view> corners;
    std::size_t at = 0;
    while (at < words.size()) {
        while (at < words.size() && IsBlank(words[at]))
            ++at;
        const std::size_t begin = at;
        while (at < words.size() && !IsBlank(words[at]))
            ++at;
        if (at > begin)
            corners.push_back(words.substr(begin, at - begin));
    }
    return corners;
}

// The words after "f" when the line is a face ("f" and a blank after any
// blanks and tabs), as the reader tells a face line.
bool FaceWords(std::string_view line, std::string_view& words)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (line.size() - at < 2 || line[at] != 'f' || !IsBlank(line[at + 1]))
        return false;
    words = line.substr(at + 2);
    return true;
}

} // namespace

LargeFaceFans::LargeFaceFans(std::string_view text)
{
    // A face of MinCorners corners takes at least a digit and a blank each.
    constexpr std::size_t ShortestLine = 2 * MinCorners;
    std::size_t copiedUpTo = 0;
    std::size_t lineNumber = 0;
    std::size_t extraLines = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        ++lineNumber;
        const std::size_t begin = at;
        while (at < text.size() && text[at] != '\n' && text[at] != '\r')
            ++at;
        const std::size_t end = at;
        if (at < text.size())
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;

        std::string_view words;
        if (end - begin < ShortestLine || !FaceWords(text.substr(begin, end - begin), words))
            continue;
        const std::vector<std::string_view> corners = Corners(words);
        if (corners.size() < MinCorners)
            continue;

        m_Text.append(text.substr(copiedUpTo, begin - copiedUpTo));
        for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
            if (i > 1)
                m_Text += '\n';
            m_Text.append("f ").append(corners[0]).append(" ").append(corners[i]).append(" ").append(corners[i + 1]);
        }
        copiedUpTo = end; // the line's own end follows the last triangle
        m_Faces.push_back({lineNumber, corners.size()});
        m_Fans.push_back({lineNumber, lineNumber + extraLines, corners.size() - 3});
        extraLines += corners.size() - 3;
    }
    if (!m_Faces.empty())
        m_Text.append(text.substr(copiedUpTo));
}

std::size_t LargeFaceFans::OriginalLine(std::size_t line) const
{
    std::size_t extraBefore = 0;
    for (const Fan& fan : m_Fans) {
        if (line < fan.FirstLine)
            break;
        if (line <= fan.FirstLine + fan.ExtraLines)
            return fan.OriginalLine;
        extraBefore += fan.ExtraLines;
    }
    return line - extraBefore;
}

std::string LargeFaceFans::WithOriginalLines(const std::string& message) const
{
    if (m_Fans.empty())
        return message;
    // The reader ends a message with "line 12.)", or with "line: 12" and a
    // line feed.
    std::string told;
    std::size_t at = 0;
    for (std::size_t word = message.find("line", at); word != std::string::npos; word = message.find("line", at)) {
        const bool colon = message.compare(word + 4, 2, ": ") == 0;
        const bool blank = !colon && message.compare(word + 4, 1, " ") == 0;
        const std::size_t digits = word + 4 + (colon ? 2 : blank ? 1 : 0);
        std::size_t end = digits;
        while (end < message.size() && end - digits < 18 && std::isdigit(static_cast<unsigned char>(message[end])))
            ++end;
        const bool lineNumber = end > digits && (colon ? end == message.size() || message[end] == '\n'
                                                       : blank && message.compare(end, 2, ".)") == 0);
        if (!lineNumber) {
            told.append(message, at, word + 4 - at);
            at = word + 4;
            continue;
        }
        const std::size_t line = std::stoull(message.substr(digits, end - digits));
        told.append(message, at, digits - at).append(std::to_string(OriginalLine(line)));
        at = end;
    }
    return told.append(message, at, std::string::npos);
}

} // namespace Engine
