#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine::OpenGL {

// Whether a Radiance HDR file ("#?RADIANCE" or "#?RGBE") holds the pixel data
// its header promises. The decoder reads zeros past the end of a file cut
// short, so such a file would pass as a picture dark or grey below the cut,
// and a run of length 0 in run-length coded data would keep it reading
// forever. Empty when the data is whole (or when the header is not one this
// walk understands: the decoder then refuses it itself); otherwise what is
// wrong, in words.
std::string RadianceDataFault(const std::uint8_t* bytes, std::size_t size);

} // namespace Engine::OpenGL
