#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/renderer/opengl/ImageFile.h"
#include "support/TempDir.h"

// Run-length coded Radiance HDR pictures built span by span: runs and literal
// spans of every count the format has (a run of 1 to 127 pixels, a literal
// span of 1 to 128), each row ending in a span that reaches its end exactly,
// read through the texture reader's decoding and compared pixel by pixel; the
// same rows cut short, or with a span past the row's end, are refused in
// words. No OpenGL is needed.

using Engine::OpenGL::ImageFile;

namespace {

// The exponent byte of every pixel: 2 to the power -7, so that a mantissa m
// stands for m / 128.
constexpr char Exponent = static_cast<char>(129);

// Mantissas and the 8-bit value each decodes to: (m / 128) to the power
// 1 / 2.2, times 255.
struct Level {
    std::uint8_t Mantissa;
    std::uint8_t Decoded;
};
constexpr Level Levels[] = {{0, 0}, {8, 72}, {16, 99}, {32, 136}, {64, 186}, {96, 224}, {128, 255}};
constexpr int LevelCount = 7;

// Pixel i of a literal span (every pixel of a run) takes level First + i in
// the red channel, one more in green, two more in blue.
struct Span {
    bool Run;
    int Count;
    int First;
};

Span RunSpan(int count, int first) { return {true, count, first}; }
Span LiteralSpan(int count, int first) { return {false, count, first}; }

const Level& LevelOf(const Span& span, int pixel, int channel)
{
    return Levels[(span.First + (span.Run ? 0 : pixel) + channel) % LevelCount];
}

using Row = std::vector<Span>;

// A row as the format codes it: 2, 2, the width in two bytes, then each
// channel's spans in turn (red, green, blue, exponent), a run as 128 + its
// count and one byte, a literal span as its count and its bytes.
std::string Coded(const Row& row, int width)
{
    std::string bytes = {2, 2, static_cast<char>(width >> 8), static_cast<char>(width & 0xff)};
    for (int channel = 0; channel < 4; ++channel) {
        for (const Span& span : row) {
            auto byte = [&](int pixel) {
                return channel == 3 ? Exponent : static_cast<char>(LevelOf(span, pixel, channel).Mantissa);
            };
            if (span.Run) {
                bytes += static_cast<char>(128 + span.Count);
                bytes += byte(0);
            } else {
                bytes += static_cast<char>(span.Count);
                for (int pixel = 0; pixel < span.Count; ++pixel)
                    bytes += byte(pixel);
            }
        }
    }
    return bytes;
}

std::string Header(int width, int height)
{
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) + "\n";
}

std::string Picture(const std::vector<Row>& rows, int width)
{
    std::string picture = Header(width, static_cast<int>(rows.size()));
    for (const Row& row : rows)
        picture += Coded(row, width);
    return picture;
}

// The RGB bytes the rows decode to, bottom row first (the reader flips the
// picture: the file's first row is the texture's bottom row).
std::vector<std::uint8_t> Decoded(const std::vector<Row>& rows)
{
    std::vector<std::uint8_t> pixels;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        for (const Span& span : *row)
            for (int pixel = 0; pixel < span.Count; ++pixel)
                for (int channel = 0; channel < 3; ++channel)
                    pixels.push_back(LevelOf(span, pixel, channel).Decoded);
    return pixels;
}

struct Read {
    ImageFile Image;
    std::string Error;
};

Read ReadPicture(const TestSupport::TempDir& dir, const std::string& bytes)
{
    Read read;
    read.Image = ImageFile::Load(dir.Write("sky.hdr", bytes).string(), read.Error);
    return read;
}

// A row of the given width that begins with the span and is filled up by
// spans of the other kind.
Row BeginningWith(const Span& span, int width)
{
    Row row = {span};
    for (int x = span.Count; x < width;) {
        const int count = std::min(width - x, span.Run ? 128 : 127);
        row.push_back(span.Run ? LiteralSpan(count, span.First + 3) : RunSpan(count, span.First + 3));
        x += count;
    }
    return row;
}

// Every count of both kinds of span, one row each.
std::vector<Span> SpansOfEveryCount()
{
    std::vector<Span> spans;
    for (int count = 1; count <= 128; ++count)
        spans.push_back(LiteralSpan(count, count));
    for (int count = 1; count <= 127; ++count)
        spans.push_back(RunSpan(count, count));
    return spans;
}

constexpr int Width = 128;

} // namespace

TEST(RadianceRunLength, SpansOfEveryCountDecodeToTheirPixels)
{
    std::vector<Row> everyCount;
    for (const Span& span : SpansOfEveryCount())
        everyCount.push_back(BeginningWith(span, Width));
    std::vector<Row> ones(2);
    for (int x = 0; x < Width; ++x) {
        ones[0].push_back(RunSpan(1, x));
        ones[1].push_back(LiteralSpan(1, x));
    }
    struct Case {
        const char* what;
        std::vector<Row> rows;
        int width;
    };
    const Case cases[] = {
        {"a row for each count of each kind, filled up by the other kind", everyCount, Width},
        {"rows of 128 runs of one pixel and of 128 literal spans of one pixel", ones, Width},
        {"the narrowest coded width, one literal span and one run a row", {{LiteralSpan(8, 0)}, {RunSpan(8, 2)}}, 8},
        {"a row of 300 pixels: runs of 127 and literal spans of 128 after a short one",
         {{RunSpan(45, 1), LiteralSpan(128, 2), RunSpan(127, 3)}, {LiteralSpan(45, 4), RunSpan(127, 5), LiteralSpan(128, 6)}}, 300},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Read read = ReadPicture(dir, Picture(c.rows, c.width));
        ASSERT_TRUE(read.Image.Pixels) << read.Error;
        EXPECT_EQ(read.Image.Width, static_cast<uint32_t>(c.width));
        EXPECT_EQ(read.Image.Height, c.rows.size());
        ASSERT_EQ(read.Image.Channels, 3u);
        const std::vector<std::uint8_t> expected = Decoded(c.rows);
        ASSERT_EQ(expected.size(), std::size_t(c.width) * c.rows.size() * 3);
        EXPECT_EQ(std::vector<std::uint8_t>(read.Image.Pixels.get(), read.Image.Pixels.get() + expected.size()),
                  expected);
    }
}

// Two rows alike, the second cut short: inside its four leading bytes, inside
// its first span, right after it (before the next span's count), or by its
// last byte alone. The walk has to have taken the whole first row span by span
// to name the second.
TEST(RadianceRunLength, ARowCutShortIsRefusedWithItsRow)
{
    TestSupport::TempDir dir;
    for (const Span& span : SpansOfEveryCount()) {
        SCOPED_TRACE((span.Run ? "a run of " : "a literal span of ") + std::to_string(span.Count));
        const Row row = BeginningWith(span, Width);
        const std::string whole = Picture({row, row}, Width);
        // The second row's red channel: its count byte, then one byte of a
        // run, or one byte a pixel of a literal span.
        const std::size_t secondRow = Header(Width, 2).size() + Coded(row, Width).size();
        const std::size_t firstSpanEnd = secondRow + 4 + 1 + (span.Run ? 1 : span.Count);
        for (const std::size_t size : {secondRow + 2, firstSpanEnd - 1, firstSpanEnd, whole.size() - 1}) {
            SCOPED_TRACE("cut after " + std::to_string(size) + " of " + std::to_string(whole.size()) + " bytes");
            const Read read = ReadPicture(dir, whole.substr(0, size));
            EXPECT_FALSE(read.Image.Pixels);
            EXPECT_EQ(read.Error, "it is an HDR picture, but its pixel data is cut short: it ends in row 2 of 2");
        }
    }
}

TEST(RadianceRunLength, ASpanPastTheRowsEndIsRefusedWithItsRow)
{
    struct Case {
        const char* what;
        Row second; // after a whole first row
        int width;
        const char* error;
    };
    const Case cases[] = {
        {"a run one pixel too long at the end", {LiteralSpan(100, 0), RunSpan(29, 1)}, Width,
         "a span of 29 pixels in row 2 reaches past the row's end"},
        {"a literal span one pixel too long at the end", {RunSpan(100, 0), LiteralSpan(29, 1)}, Width,
         "a span of 29 pixels in row 2 reaches past the row's end"},
        {"a literal span of 128 in a row of 127", {LiteralSpan(128, 0)}, 127,
         "a span of 128 pixels in row 2 reaches past the row's end"},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = Header(c.width, 2) + Coded(BeginningWith(RunSpan(c.width % 127 + 1, 0), c.width), c.width) +
                                  Coded(c.second, c.width);
        const Read read = ReadPicture(dir, bytes);
        EXPECT_FALSE(read.Image.Pixels);
        EXPECT_EQ(read.Error, std::string("it is an HDR picture, but its run-length coded data is damaged (") + c.error +
                                  ")");
    }
}
