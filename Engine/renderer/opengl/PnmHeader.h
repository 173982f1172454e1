#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::OpenGL {

// The numbers of a binary PNM header ("P5" grey or "P6" RGB, then the width,
// the height and the largest channel value), read as the image decoder reads
// them: each after blanks and "#" comments, as a run of digits. They are kept
// as written (without leading zeros; "0" when there are no digits; past 40
// digits, the first 40 and "..."), because
// the decoder adds the digits up in an int without a check: a number past its
// range is undefined behaviour, and in practice wraps ("4294967297" becomes a
// width of 1).
struct PnmHeader {
    std::string Width;
    std::string Height;
    std::string MaxValue;
    int Channels = 1;           // 1 for "P5", 3 for "P6"
    std::size_t PixelsFrom = 0; // where the decoder takes the pixel data from
};

// Nothing when the bytes do not begin with "P5" or "P6".
std::optional<PnmHeader> ReadPnmHeader(const std::uint8_t* bytes, std::size_t size);

// Whether a number written as decimal digits (no sign, no leading zeros) is at
// most the largest int.
bool FitsInInt(std::string_view digits);

} // namespace Engine::OpenGL
