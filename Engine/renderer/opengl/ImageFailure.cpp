/*
 * Turns a decoder's short failure code into a sentence a player can understand. ImageFormatOf
 * recognises the format from the file's first bytes, and its result serves as the format argument
 * of DescribeDecoderFailure, which looks the code up and adjusts the wording to the format. Both
 * work from constant tables and keep no state between calls.
 */
#include "Engine/renderer/opengl/ImageFailure.h"

#include <array>
#include <cstring>

namespace Engine::OpenGL {

namespace {

// A format may have several entries, as HDR does. No entry's bytes begin another's, so the order
// of the table does not affect the result.
struct Signature {
    std::string_view Format;
    // The view's length is the number of bytes compared, so a literal containing a zero byte would
    // need its length given, or it would be cut there.
    std::string_view Bytes;
};

// As stb_image tells its formats apart; PNM is "P5" or "P6" (the only kinds
// it reads).
constexpr std::array<Signature, 9> Signatures{{
    {"PNG", std::string_view("\x89PNG\r\n\x1a\n", 8)},
    {"JPEG", "\xFF\xD8"},
    {"GIF", "GIF8"},
    {"BMP", "BM"},
    {"PSD", "8BPS"},
    {"HDR", "#?RADIANCE"},
    {"HDR", "#?RGBE"},
    {"PIC", "\x53\x80\xF6\x34"},
    {"PNM", "P5"},
}};

struct Meaning {
    // Compared whole and case-sensitively with the decoder's code, so an entry must match its
    // spelling exactly.
    std::string_view Code;
    // A clause that has to read well both alone and after "it is a PNG picture, but".
    std::string_view Words;
};

// stb_image's codes, grouped by what they say about the file. Its every PNG
// code is here but one: a critical chunk of a type it does not know, whose
// type (up to its first zero byte) is the code. Any other code is told as
// damaged data of the file's format.
constexpr Meaning Meanings[] = {
    {"unknown image type", "it is not a picture of a format the game reads (PNG, JPEG, BMP, TGA, GIF, PSD, HDR, "
                           "PIC or PNM), or its header is damaged"},
    {"too large", "the picture is too large to decode"},
    {"outofmem", "there is not enough memory to decode it"},
    {"bad file", "the file is cut short"},
    {"outofdata", "its compressed pixel data is cut short"},
    {"read past buffer", "its pixel data is cut short"},
    {"not enough pixels", "its pixel data is cut short"},
    {"bad dist", "its compressed pixel data is damaged"},
    {"zlib corrupt", "its compressed pixel data is damaged"},
    {"bad huffman code", "its compressed pixel data is damaged"},
    {"bad codelengths", "its compressed pixel data is damaged"},
    {"bad code lengths", "its compressed pixel data is damaged"},
    {"bad zlib header", "its compressed pixel data is damaged"},
    {"bad compression", "its compressed pixel data is damaged or packed in a way the game does not read"},
    {"output buffer limit", "its compressed pixel data holds more than the picture"},
    {"invalid filter", "its pixel rows are damaged"},
    {"no IDAT", "it holds no pixel data"},
    {"no SOF", "it holds no frame header"},
    {"no SOI", "it lacks the marker every JPEG file begins with"},
    {"expected marker", "its data is damaged"},
    {"unknown marker", "its data is damaged"},
    {"first not IHDR", "its header is damaged"},
    {"bad IHDR len", "its header is damaged"},
    {"multiple IHDR", "its header is damaged"},
    {"bad png sig", "its header is damaged"},
    {"0-pixel image", "it has no pixels"},
    {"0 width", "it has no pixels"},
    {"invalid width", "its header is damaged"},
    {"bad sizes", "its header is damaged"},
    {"bad ctype", "its colour type is damaged"},
    {"1/2/4/8/16-bit only", "its colour depth is not one the game reads"},
    {"bad bits_per_channel", "its colour depth is not one the game reads"},
    {"only 8-bit", "its colour depth is not one the game reads (8 bits a channel only)"},
    {"unsupported bit depth", "its colour depth is not one the game reads"},
    {"no preset dict", "its compressed pixel data is damaged"},
    {"bad comp method", "its header names a compression method that does not exist"},
    {"bad filter method", "its header names a filter method that does not exist"},
    {"bad interlace method", "its header names an interlace method that does not exist"},
    {"bad tRNS len", "its transparency is damaged"},
    {"tRNS after IDAT", "its transparency is damaged"},
    {"tRNS before PLTE", "its transparency is damaged"},
    {"tRNS with alpha", "its transparency is damaged"},
    {"invalid PLTE", "its palette is damaged"},
    {"no PLTE", "it lacks its palette"},
    {"bad palette", "its palette is damaged"},
    {"missing color table", "it lacks its colour table"},
    {"no header height", "it gives its height only after the pixels, which the game does not read"},
};

} // namespace

// Gives the format whose signature starts the data, or an empty view when none does. The view
// points at a string literal, so it outlives the bytes passed in.
std::string_view ImageFormatOf(const std::uint8_t* bytes, std::size_t size)
{
    for (const Signature& signature : Signatures) {
        // The size test comes first so that memcmp never reads past the data: a 3-byte file cannot
        // match the 4-byte "GIF8", and an empty one is not read at all.
        if (size >= signature.Bytes.size() && std::memcmp(bytes, signature.Bytes.data(), signature.Bytes.size()) == 0)
            return signature.Format;
    }
    // The table holds only "P5" for PNM, so its second form is checked here.
    if (size >= 2 && bytes[0] == 'P' && bytes[1] == '6')
        return "PNM";
    // TGA files also end up here, since that format has no signature at its start.
    return "";
}

// Builds the sentence in steps: the table's words, corrections that depend on the format, a
// general fallback, then the format's name in front and the code behind. For "bad file" and "PNG"
// it gives: it is a PNG picture, but the file is cut short (the decoder says "bad file").
std::string DescribeDecoderFailure(std::string_view code, std::string_view format)
{
    std::string words;
    for (const Meaning& meaning : Meanings) {
        if (meaning.Code == code) {
            words = meaning.Words;
            break;
        }
    }
    // Every format's reader failed on the file: for one that announces its
    // format, the header after the signature was refused.
    if (code == "unknown image type" && !format.empty())
        words = "its header is damaged";
    // Words are still empty only if the table lacks the code. This must run before the general
    // fallback, which fills them for every format.
    if (words.empty() && format == "PNG")
        words = "it holds a chunk of a type the decoder does not know (a damaged file?)";
    if (words.empty())
        words = "its data is damaged or of a kind the game does not read";
    // HDR is the one format name from ImageFormatOf that takes "an". With no format known, the
    // words stand alone.
    if (!format.empty())
        words = (format == "HDR" ? "it is an " : "it is a ") + std::string(format) + " picture, but " + words;
    // The decoder's own code is kept word for word, so a failure that got only the general wording
    // can still be told apart.
    return words + " (the decoder says \"" + std::string(code) + "\")";
}

} // namespace Engine::OpenGL
