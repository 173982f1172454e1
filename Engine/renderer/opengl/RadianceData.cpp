#include "Engine/renderer/opengl/RadianceData.h"

#include <cstdlib>
#include <string_view>

namespace Engine::OpenGL {

namespace {

// Walks the bytes as the decoder takes them.
struct Cursor {
    const std::uint8_t* Bytes;
    std::size_t Size;
    std::size_t At = 0;

    bool Has(std::size_t count) const { return Size - At >= count; }
    std::uint8_t Next() { return Bytes[At++]; }

    // One header line, without its line feed; false at the end of the file.
    bool Line(std::string_view& line)
    {
        if (At >= Size)
            return false;
        const std::size_t begin = At;
        while (At < Size && Bytes[At] != '\n')
            ++At;
        line = std::string_view(reinterpret_cast<const char*>(Bytes) + begin, At - begin);
        if (At < Size)
            ++At;
        return true;
    }
};

std::string CutShort(long row, long height)
{
    return "its pixel data is cut short: it ends in row " + std::to_string(row + 1) + " of " + std::to_string(height);
}

} // namespace

std::string RadianceDataFault(const std::uint8_t* bytes, std::size_t size)
{
    Cursor in{bytes, size};
    std::string_view line;
    // The signature line, then header lines up to an empty one.
    if (!in.Line(line))
        return {};
    do {
        if (!in.Line(line))
            return "it ends in its header";
    } while (!line.empty());
    if (!in.Line(line))
        return "it ends before its size";

    // "-Y <height> +X <width>", the only layout the decoder reads.
    const std::string resolution(line);
    if (resolution.rfind("-Y ", 0) != 0)
        return {};
    char* end = nullptr;
    const long height = std::strtol(resolution.c_str() + 3, &end, 10);
    while (*end == ' ')
        ++end;
    if (std::string_view(end).rfind("+X ", 0) != 0)
        return {};
    const long width = std::strtol(end + 3, nullptr, 10);
    if (width <= 0 || height <= 0)
        return {};

    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto flatFrom = [&](std::size_t start) -> std::string {
        // Uncoded pixels of four bytes each, the whole picture from here.
        if (size - start >= pixels * 4)
            return {};
        return CutShort(static_cast<long>((size - start) / 4 / static_cast<std::size_t>(width)), height);
    };
    if (width < 8 || width >= 32768)
        return flatFrom(in.At);

    for (long row = 0; row < height; ++row) {
        const std::size_t rowStart = in.At;
        if (!in.Has(4))
            return CutShort(row, height);
        const std::uint8_t c1 = in.Next(), c2 = in.Next(), high = in.Next();
        if (c1 != 2 || c2 != 2 || (high & 0x80))
            return flatFrom(rowStart); // the decoder starts over, reading every pixel uncoded
        const long length = (long(high) << 8) | in.Next();
        if (length != width)
            return {}; // refused by the decoder
        for (int channel = 0; channel < 4; ++channel) {
            for (long x = 0; x < width;) {
                if (!in.Has(1))
                    return CutShort(row, height);
                std::uint8_t count = in.Next();
                if (count == 0)
                    return "its run-length coded data is damaged (a run of no pixels in row " + std::to_string(row + 1) +
                           ")";
                std::size_t needed = 1;
                if (count > 128)
                    count = static_cast<std::uint8_t>(count - 128);
                else
                    needed = count;
                // The decoder refuses such a row too, but only as "corrupt".
                if (count > width - x)
                    return "its run-length coded data is damaged (a span of " + std::to_string(count) + " pixels in row " +
                           std::to_string(row + 1) + " reaches past the row's end)";
                if (!in.Has(needed))
                    return CutShort(row, height);
                in.At += needed;
                x += count;
            }
        }
    }
    return {};
}

} // namespace Engine::OpenGL
