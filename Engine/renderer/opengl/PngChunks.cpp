#include "Engine/renderer/opengl/PngChunks.h"

#include <cstring>
#include <utility>

namespace Engine::OpenGL {

std::optional<std::vector<std::uint8_t>> WithoutLeadingEmptyImageData(const std::uint8_t* bytes, std::size_t size)
{
    constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof Signature || std::memcmp(bytes, Signature, sizeof Signature) != 0)
        return std::nullopt;

    // Each chunk: its data's length (4 bytes, big-endian), its type (4), the
    // data and a check sum (4). The decoder takes the data once it has read
    // the length and the type, so a chunk cut short after them counts too.
    // Only those after the header go: the decoder refuses a file whose first
    // chunk is not the header, and so it stays.
    std::vector<std::pair<std::size_t, std::size_t>> empty; // from, to
    bool afterHeader = false;
    std::size_t at = sizeof Signature;
    while (size - at >= 8) {
        const std::size_t length = (std::size_t(bytes[at]) << 24) | (std::size_t(bytes[at + 1]) << 16) |
                                   (std::size_t(bytes[at + 2]) << 8) | std::size_t(bytes[at + 3]);
        const bool imageData = std::memcmp(bytes + at + 4, "IDAT", 4) == 0;
        if (imageData && length > 0)
            break;
        const std::size_t end = size - at - 8 >= length + 4 ? at + 12 + length : size;
        if (imageData && afterHeader)
            empty.emplace_back(at, end);
        afterHeader = afterHeader || std::memcmp(bytes + at + 4, "IHDR", 4) == 0;
        at = end;
    }
    if (empty.empty())
        return std::nullopt;

    std::vector<std::uint8_t> kept;
    kept.reserve(size);
    std::size_t from = 0;
    for (const auto& [begin, end] : empty) {
        kept.insert(kept.end(), bytes + from, bytes + begin);
        from = end;
    }
    kept.insert(kept.end(), bytes + from, bytes + size);
    return kept;
}

} // namespace Engine::OpenGL
