#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Engine::OpenGL {

// A PNG's bytes without the IDAT chunks of no data that come after its header
// and before its first IDAT chunk with data; nothing when there is none (or
// the bytes are not a PNG). Such a chunk is allowed (the picture's data is
// that of its IDAT chunks joined), but the decoder copies an empty first one
// into a buffer it has not made yet, from a null pointer. Without them the
// picture is the same. One before the header stays: the decoder refuses it.
std::optional<std::vector<std::uint8_t>> WithoutLeadingEmptyImageData(const std::uint8_t* bytes, std::size_t size);

} // namespace Engine::OpenGL
