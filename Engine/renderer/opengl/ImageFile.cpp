#include "Engine/renderer/opengl/ImageFile.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glad/gl.h>
#include <stb_image.h>

#include "Engine/core/RegularFile.h"
#include "Engine/renderer/opengl/ImageFailure.h"
#include "Engine/renderer/opengl/JpegTables.h"
#include "Engine/renderer/opengl/PngChunks.h"
#include "Engine/renderer/opengl/PnmHeader.h"
#include "Engine/renderer/opengl/RadianceData.h"

namespace Engine::OpenGL {

namespace {

// The largest texture side OpenGL 4.5 must take, and a bound on the pixels of
// one picture (256 MB decoded): a broken header of a few bytes may claim far
// more, which would be decoded for seconds before the upload refused it.
constexpr int MaxSide = 16384;
constexpr long long MaxPixels = 64ll * 1024 * 1024;
// Twice what the largest picture takes decoded: room for any file format that
// stores it plainly, and far more than a compressed one needs.
constexpr FileLimit PictureFiles{Megabytes(512), "a picture file"};

// What stb_image's failure means, in words. It gives up on some broken files
// (a 16-bit PNG whose pixel data is short, for one) without a reason of its
// own; the log still says something.
std::string FailureReason(const std::vector<stbi_uc>& bytes)
{
    const char* reason = stbi_failure_reason();
    if (!reason || !*reason)
        return "its pixels could not be decoded";
    return DescribeDecoderFailure(reason, ImageFormatOf(bytes.data(), bytes.size()));
}

// The size a PNG's header claims. stb_image refuses the header of a picture
// too large to decode, then tries the other formats and reports the file as
// of an unknown type; the size is read here so that it is called too large.
bool PngClaimedSize(const std::vector<stbi_uc>& bytes, long long& width, long long& height)
{
    // Signature (8), the first chunk's length (4) and type "IHDR" (4), then
    // width and height, big-endian.
    if (bytes.size() < 24 || ImageFormatOf(bytes.data(), bytes.size()) != "PNG" ||
        std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [&](size_t at) {
        return (static_cast<long long>(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

bool TooLarge(long long width, long long height)
{
    return width > MaxSide || height > MaxSide || width * height > MaxPixels;
}

std::string TooLargeReason(const std::string& width, const std::string& height)
{
    return "the picture is too large: it claims " + width + " x " + height + " pixels, more than a texture takes (" +
           std::to_string(MaxSide) + " a side, " + std::to_string(MaxPixels / (1024 * 1024)) + " M pixels in all)";
}

std::string TooLargeReason(long long width, long long height)
{
    return TooLargeReason(std::to_string(width), std::to_string(height));
}

// The decoder reads a PNM header's numbers into ints without a check, so they
// are read here first: a width or height past an int is refused as too large,
// and so is a largest channel value past 16 bits (which the decoder would
// refuse without words once it fits an int). It also takes the pixel data
// without looking at its length: of a file cut short it gives a picture of
// whatever its memory held before.
std::string PnmFault(const std::vector<stbi_uc>& bytes)
{
    const std::optional<PnmHeader> header = ReadPnmHeader(bytes.data(), bytes.size());
    if (!header)
        return {};
    if (!FitsInInt(header->Width) || !FitsInInt(header->Height))
        return TooLargeReason(header->Width, header->Height);
    if (!FitsInInt(header->MaxValue) || std::stoi(header->MaxValue) > 65535)
        return "it is a PNM picture, but its header gives a largest channel value of " + header->MaxValue +
               ", more than the 65535 that 16 bits a channel hold";
    const long long width = std::stoi(header->Width), height = std::stoi(header->Height);
    // A picture too large or of 16 bits a channel is refused further on.
    if (TooLarge(width, height) || std::stoi(header->MaxValue) > 255)
        return {};
    const auto rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(header->Channels);
    const std::size_t held = bytes.size() - std::min(bytes.size(), header->PixelsFrom);
    if (rowBytes > 0 && held < rowBytes * static_cast<std::size_t>(height))
        return "it is a PNM picture, but its pixel data is cut short: it ends in row " +
               std::to_string(held / rowBytes + 1) + " of " + std::to_string(height);
    return {};
}

} // namespace

uint32_t ImageFile::InternalFormat() const
{
    return Channels == 3 ? GL_RGB8 : GL_RGBA8;
}

uint32_t ImageFile::DataFormat() const
{
    return Channels == 3 ? GL_RGB : GL_RGBA;
}

ImageFile ImageFile::Load(const std::string& path, std::string& error)
{
    ImageFile image;
    std::optional<std::vector<stbi_uc>> read = RegularFile::ReadBytes(path, PictureFiles, error);
    if (!read)
        return image;
    if (std::optional<std::vector<stbi_uc>> mended = WithoutLeadingEmptyImageData(read->data(), read->size()))
        read = std::move(mended);
    const std::vector<stbi_uc>& bytes = *read;
    if (!JpegHuffmanTablesFit(bytes.data(), bytes.size())) {
        error = "a JPEG Huffman table with more than 256 codes";
        return image;
    }
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    stbi_set_flip_vertically_on_load(1);

    int width = 0, height = 0, fileChannels = 0;
    long long claimedWidth = 0, claimedHeight = 0;
    if (PngClaimedSize(bytes, claimedWidth, claimedHeight) && TooLarge(claimedWidth, claimedHeight)) {
        error = TooLargeReason(claimedWidth, claimedHeight);
        return image;
    }
    if (const std::string fault = PnmFault(bytes); !fault.empty()) {
        error = fault;
        return image;
    }
    if (!stbi_info_from_memory(bytes.data(), size, &width, &height, &fileChannels)) {
        error = FailureReason(bytes);
        return image;
    }
    // stb_image converts the channels of a 16-bit PNM as if it were 8-bit
    // and writes past its buffer.
    const bool pnm = bytes.size() > 1 && bytes[0] == 'P' && (bytes[1] == '5' || bytes[1] == '6');
    if (pnm && stbi_is_16_bit_from_memory(bytes.data(), size)) {
        error = "a PNM picture of 16 bits a channel, which is not read";
        return image;
    }
    if (TooLarge(width, height)) {
        error = TooLargeReason(width, height);
        return image;
    }
    if (ImageFormatOf(bytes.data(), bytes.size()) == "HDR") {
        const std::string fault = RadianceDataFault(bytes.data(), bytes.size());
        if (!fault.empty()) {
            error = "it is an HDR picture, but " + fault;
            return image;
        }
    }
    int channels = fileChannels == 3 ? 3 : 4;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &width, &height, &fileChannels, channels);
    if (!pixels) {
        error = FailureReason(bytes);
        return image;
    }
    // stb_image lets a PNM header of no rows through.
    if (width <= 0 || height <= 0) {
        stbi_image_free(pixels);
        error = "it has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return image;
    }
    image.Width = static_cast<uint32_t>(width);
    image.Height = static_cast<uint32_t>(height);
    image.Channels = static_cast<uint32_t>(channels);
    image.Pixels = {pixels, stbi_image_free};
    return image;
}

TightUnpackAlignment::TightUnpackAlignment()
{
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_Previous);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

TightUnpackAlignment::~TightUnpackAlignment()
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, m_Previous);
}

} // namespace Engine::OpenGL
