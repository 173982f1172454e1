#pragma once

#include <cstddef>
#include <cstdint>

namespace Engine::OpenGL {

// Whether every Huffman table of a JPEG file holds at most 256 codes, as the
// format allows. stb_image writes past the end of its table for one that
// claims more, so such a file is refused before it is decoded. Bytes that are
// no JPEG (no start-of-image marker) pass: the check is for JPEG files only.
bool JpegHuffmanTablesFit(const std::uint8_t* bytes, std::size_t size);

} // namespace Engine::OpenGL
