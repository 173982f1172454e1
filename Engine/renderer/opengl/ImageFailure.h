#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::OpenGL {

// The picture format a file's first bytes announce ("PNG", "JPEG", "GIF",
// "BMP", "PSD", "HDR", "PIC", "PNM"), or "" when they announce none (TGA has
// no signature, and neither has a file of anything else).
std::string_view ImageFormatOf(const std::uint8_t* bytes, std::size_t size);

// What the image decoder's short failure code ("bad dist", "no SOI", "IDA")
// means, in words a player can act on, with the code kept in brackets for
// whoever reports the fault.
std::string DescribeDecoderFailure(std::string_view code, std::string_view format);

} // namespace Engine::OpenGL
