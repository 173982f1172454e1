#include "Engine/renderer/opengl/JpegTables.h"

namespace Engine::OpenGL {

namespace {

constexpr std::uint8_t Marker = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t HuffmanTables = 0xC4;
constexpr std::size_t MaxCodes = 256;

// Markers that stand alone, without a length: the restart markers and TEM.
bool HasNoLength(std::uint8_t code)
{
    return (code >= 0xD0 && code <= 0xD7) || code == 0x01 || code == StartOfImage || code == EndOfImage;
}

// One DHT segment's tables: a class/slot byte, 16 counts, then that many symbols.
bool TablesFit(const std::uint8_t* segment, std::size_t length)
{
    std::size_t at = 0;
    while (at + 17 <= length) {
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i)
            codes += segment[at + i];
        if (codes > MaxCodes)
            return false;
        at += 17 + codes;
    }
    return true;
}

} // namespace

bool JpegHuffmanTablesFit(const std::uint8_t* bytes, std::size_t size)
{
    if (size < 2 || bytes[0] != Marker || bytes[1] != StartOfImage)
        return true;
    std::size_t at = 2;
    while (at + 1 < size) {
        if (bytes[at] != Marker) {
            ++at; // entropy-coded data, or padding
            continue;
        }
        const std::uint8_t code = bytes[at + 1];
        // Inside a scan FF 00 is a data byte and FF FF fill; restarts stand alone.
        if (code == 0x00 || code == Marker || HasNoLength(code)) {
            at += 2;
            if (code == EndOfImage)
                return true;
            continue;
        }
        if (at + 3 >= size)
            return true;
        const std::size_t length = (std::size_t(bytes[at + 2]) << 8) | bytes[at + 3];
        if (length < 2)
            return true;
        const std::size_t body = at + 4;
        const std::size_t bodyLength = length - 2;
        if (code == HuffmanTables && !TablesFit(bytes + body, body + bodyLength <= size ? bodyLength : size - body))
            return false;
        at = body + bodyLength;
    }
    return true;
}

} // namespace Engine::OpenGL
