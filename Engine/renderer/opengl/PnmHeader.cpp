#include "Engine/renderer/opengl/PnmHeader.h"

namespace Engine::OpenGL {

namespace {

// The decoder's way through the bytes: a byte read at the end is 0, and the
// end is reached once the last byte has been read, so the last byte of the
// file never counts as a digit, a blank or a comment's character.
struct Cursor {
    const std::uint8_t* Bytes;
    std::size_t Size;
    std::size_t At = 0;

    char Next() { return At < Size ? static_cast<char>(Bytes[At++]) : '\0'; }
    bool AtEnd() const { return At >= Size; }
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void SkipBlanksAndComments(Cursor& in, char& c)
{
    for (;;) {
        while (!in.AtEnd() && IsBlank(c))
            c = in.Next();
        if (in.AtEnd() || c != '#')
            return;
        while (!in.AtEnd() && c != '\n' && c != '\r')
            c = in.Next();
    }
}

// Digits kept of a number: far past any int, and short enough for the line
// that refuses it. A longer number ends in "..." (and so fits no int).
constexpr std::size_t KeptDigits = 40;

std::string Number(Cursor& in, char& c)
{
    std::string digits;
    bool cut = false;
    while (!in.AtEnd() && c >= '0' && c <= '9') {
        if (digits.size() == KeptDigits)
            cut = true;
        else if (!(digits.empty() && c == '0'))
            digits += c;
        c = in.Next();
    }
    if (digits.empty())
        return "0";
    return cut ? digits + "..." : digits;
}

} // namespace

std::optional<PnmHeader> ReadPnmHeader(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6'))
        return std::nullopt;
    Cursor in{bytes, size, 2};
    PnmHeader header;
    header.Channels = bytes[1] == '6' ? 3 : 1;
    char c = in.Next();
    SkipBlanksAndComments(in, c);
    header.Width = Number(in, c);
    SkipBlanksAndComments(in, c);
    header.Height = Number(in, c);
    SkipBlanksAndComments(in, c);
    header.MaxValue = Number(in, c);
    // The byte after the last digit (one blank, by the format) has been read.
    header.PixelsFrom = in.At;
    return header;
}

bool FitsInInt(std::string_view digits)
{
    constexpr std::string_view Largest = "2147483647";
    return digits.size() < Largest.size() || (digits.size() == Largest.size() && digits <= Largest);
}

} // namespace Engine::OpenGL
