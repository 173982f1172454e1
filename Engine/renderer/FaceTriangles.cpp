#include "Engine/renderer/FaceTriangles.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

#include <glm/vec3.hpp>

#include "Engine/renderer/PolygonTriangles.h"

namespace Engine {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The words of a line, as the reader takes them: they end at a NUL byte.
std::vector<std::string_view> Words(std::string_view words)
{
    words = words.substr(0, words.find('\0'));
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (at < words.size()) {
        while (at < words.size() && IsBlank(words[at]))
            ++at;
        const std::size_t begin = at;
        while (at < words.size() && !IsBlank(words[at]))
            ++at;
        if (at > begin)
            found.push_back(words.substr(begin, at - begin));
    }
    return found;
}

// The words after `keyword` when the line is such a statement (the keyword
// and a blank after any blanks), as the reader tells its lines apart.
bool StatementWords(std::string_view line, char keyword, std::string_view& words)
{
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at]))
        ++at;
    if (line.size() - at < 2 || line[at] != keyword || !IsBlank(line[at + 1]))
        return false;
    words = line.substr(at + 2);
    return true;
}

// Whether the words hold at least `count` words, without splitting them all.
bool HasWords(std::string_view words, std::size_t count)
{
    std::size_t found = 0;
    bool inWord = false;
    for (const char c : words) {
        if (c == '\0')
            return false;
        if (!IsBlank(c) && !inWord && ++found >= count)
            return true;
        inWord = !IsBlank(c);
    }
    return false;
}

// Where each line ends, at the next LF or CR: each is looked for once and
// its place kept until the lines pass it, so a file of lone CRs (or one of
// LFs) is searched once through, not once a line.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : m_Text(text) {}

    std::size_t After(std::size_t at)
    {
        if (at > m_Feed || m_Feed == Unknown)
            m_Feed = Next('\n', at);
        if (at > m_Return || m_Return == Unknown)
            m_Return = Next('\r', at);
        return std::min(m_Feed, m_Return);
    }

private:
    static constexpr std::size_t Unknown = std::string_view::npos;

    std::size_t Next(char c, std::size_t at) const
    {
        const void* found = std::memchr(m_Text.data() + at, c, m_Text.size() - at);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - m_Text.data()) : m_Text.size();
    }

    std::string_view m_Text;
    std::size_t m_Feed = Unknown;
    std::size_t m_Return = Unknown;
};

// The position a corner ("7", "-2", "7/2/3") names, from 0, as the reader
// finds it: a number at the word's start, counted back from the vertices read
// so far when it is negative; nothing for 0, no number, or one past the
// vertices.
std::optional<std::size_t> PositionOf(std::string_view corner, std::size_t verticesSoFar, std::size_t vertices)
{
    long long index = 0;
    const char* begin = corner.data() + (!corner.empty() && corner[0] == '+' ? 1 : 0);
    const auto [end, problem] = std::from_chars(begin, corner.data() + corner.size(), index);
    if (problem != std::errc() || index == 0 || index > INT_MAX || index < INT_MIN)
        return std::nullopt;
    const long long position = index > 0 ? index - 1 : static_cast<long long>(verticesSoFar) + index;
    if (position < 0 || static_cast<std::size_t>(position) >= vertices)
        return std::nullopt;
    return static_cast<std::size_t>(position);
}

// The number the reader's atoi takes from the start of `digits`: blanks and
// the like skipped, a sign, digits held at the largest long and then cut to
// an int, as glibc does.
int ReaderNumber(std::string_view digits)
{
    std::size_t at = 0;
    while (at < digits.size() && std::isspace(static_cast<unsigned char>(digits[at])))
        ++at;
    const bool negative = at < digits.size() && digits[at] == '-';
    if (at < digits.size() && (digits[at] == '-' || digits[at] == '+'))
        ++at;
    unsigned long long value = 0;
    constexpr unsigned long long Largest = static_cast<unsigned long long>(LONG_MAX);
    const unsigned long long limit = negative ? Largest + 1 : Largest;
    for (; at < digits.size() && std::isdigit(static_cast<unsigned char>(digits[at])); ++at) {
        const auto digit = static_cast<unsigned long long>(digits[at] - '0');
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    const long number = negative ? (value > Largest ? LONG_MIN : -static_cast<long>(value)) : static_cast<long>(value);
    return static_cast<int>(number);
}

// A corner word written short: each of its numbers ("7", "7/2", "7//3",
// "7/2/3") as the number the reader takes from it, so that a word padded
// with zeros or other characters, repeated in each triangle, does not make
// the text many times longer than the face. A number the reader would look
// for after the word's end (the word ends in '/' or in blanks of other
// kinds) is left for it to find there, as before; what the reader would
// still find after the corner (a further '/', which it refuses) is kept as
// one '/'.
std::string ShortCorner(std::string_view word)
{
    std::string out;
    std::size_t at = 0;
    // A number, up to the next '/' as the reader skips it.
    auto number = [&] {
        std::size_t first = at;
        while (first < word.size() && std::isspace(static_cast<unsigned char>(word[first])))
            ++first;
        if (first == word.size()) {
            out.append(word.substr(at, std::min<std::size_t>(1, word.size() - at)));
            at = word.size();
            return;
        }
        out += std::to_string(ReaderNumber(word.substr(at)));
        at = std::min(word.find('/', at), word.size());
    };
    auto slash = [&] {
        if (at == word.size() || word[at] != '/')
            return false;
        out += '/';
        ++at;
        return true;
    };
    number();
    if (slash()) {
        if (slash()) {
            number();
        } else {
            number();
            if (slash())
                number();
        }
    }
    if (at < word.size())
        out += '/';
    return out;
}

// A vertex line's position: its first three numbers, 0 where one is missing
// or not a number, as the reader takes them.
glm::dvec3 PositionOfLine(std::string_view words)
{
    glm::dvec3 position(0.0);
    const std::vector<std::string_view> numbers = Words(words);
    for (std::size_t axis = 0; axis < 3 && axis < numbers.size(); ++axis) {
        std::string_view number = numbers[axis];
        if (!number.empty() && number[0] == '+')
            number.remove_prefix(1);
        double value = 0.0;
        if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc())
            position[static_cast<int>(axis)] = value;
    }
    return position;
}

struct FaceLine {
    std::size_t Number;
    std::size_t Begin, End; // of the line, without its end
    std::string_view Words;
    std::size_t VerticesSoFar;
};

} // namespace

FaceTriangles::FaceTriangles(std::string_view text)
{
    // The faces of four corners or more, and the words of every vertex line:
    // a face may name vertices that come after it.
    std::vector<FaceLine> faces;
    std::vector<std::string_view> vertexLines;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    LineEnds lineEnds(text);
    while (at < text.size()) {
        ++lineNumber;
        const std::size_t begin = at;
        at = lineEnds.After(at);
        const std::size_t end = at;
        if (at < text.size())
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;

        const std::string_view line = text.substr(begin, end - begin);
        std::string_view words;
        if (StatementWords(line, 'v', words))
            vertexLines.push_back(words);
        else if (StatementWords(line, 'f', words) && HasWords(words, 4))
            faces.push_back({lineNumber, begin, end, words, vertexLines.size()});
    }
    if (faces.empty())
        return;

    std::vector<std::optional<glm::dvec3>> positions(vertexLines.size());
    auto position = [&](std::size_t index) {
        if (!positions[index])
            positions[index] = PositionOfLine(vertexLines[index]);
        return *positions[index];
    };

    std::size_t copiedUpTo = 0;
    std::size_t extraLines = 0;
    std::vector<glm::dvec3> corners;
    for (const FaceLine& face : faces) {
        const std::vector<std::string_view> words = Words(face.Words);
        corners.clear();
        for (const std::string_view word : words) {
            const std::optional<std::size_t> index = PositionOf(word, face.VerticesSoFar, vertexLines.size());
            if (!index)
                break;
            corners.push_back(position(*index));
        }

        std::optional<std::vector<PolygonTriangle>> triangles;
        bool tooLarge = false;
        if (corners.size() < words.size()) {
            // The reader names the corner that is not there, and refuses a
            // quadrilateral with it whole.
            if (words.size() == 4)
                continue;
            triangles = FanTriangles(words.size());
        } else {
            const ProjectedPolygon polygon = Project(corners);
            if (IsConvex(polygon)) {
                if (words.size() == 4)
                    continue;
                triangles = FanTriangles(words.size());
            } else if (words.size() > MaxConcaveCorners) {
                tooLarge = true;
            } else {
                triangles = EarTriangles(polygon, WorkPerCorner);
            }
        }

        m_Changed = true;
        m_Text.append(text.substr(copiedUpTo, face.Begin - copiedUpTo));
        copiedUpTo = face.End; // the line's own end follows the last triangle
        if (!triangles) {
            m_Refused.push_back({face.Number, words.size(), tooLarge});
            continue;
        }
        std::vector<std::string> shortCorners(words.size());
        for (std::size_t i = 0; i < words.size(); ++i)
            shortCorners[i] = ShortCorner(words[i]);
        for (std::size_t i = 0; i < triangles->size(); ++i) {
            const PolygonTriangle& triangle = (*triangles)[i];
            if (i > 0)
                m_Text += '\n';
            m_Text.append("f ")
                .append(shortCorners[triangle[0]])
                .append(" ")
                .append(shortCorners[triangle[1]])
                .append(" ")
                .append(shortCorners[triangle[2]]);
        }
        if (triangles->size() > 1) {
            m_Cuts.push_back({face.Number, face.Number + extraLines, triangles->size() - 1});
            extraLines += triangles->size() - 1;
        }
    }
    if (m_Changed)
        m_Text.append(text.substr(copiedUpTo));
}

std::size_t FaceTriangles::OriginalLine(std::size_t line) const
{
    // The last cut that starts at or before the line.
    const auto after = std::upper_bound(m_Cuts.begin(), m_Cuts.end(), line,
                                        [](std::size_t l, const Cut& cut) { return l < cut.FirstLine; });
    if (after == m_Cuts.begin())
        return line;
    const Cut& cut = *(after - 1);
    if (line <= cut.FirstLine + cut.ExtraLines)
        return cut.OriginalLine;
    return cut.OriginalLine + (line - cut.FirstLine - cut.ExtraLines);
}

std::string FaceTriangles::WithOriginalLines(const std::string& message) const
{
    if (m_Cuts.empty())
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
