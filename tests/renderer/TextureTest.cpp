/*
 * Small pictures with known bytes are written to a temporary folder, loaded as textures and read
 * back from OpenGL to check pixels, size, formats and sampling parameters. Other tests build
 * textures from a specification alone, feed in files that cannot be decoded, reload after a
 * change, or draw through a texture unit. Image files list their top row first while OpenGL
 * returns the bottom row first, so the expected pixels are reordered row by row. The last test
 * checks the names given to OpenGL constants and needs no context.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <glad/gl.h>
#include <stb/stb_image_write.h>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlEnumToString.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture1D.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using namespace Engine::OpenGL;
using RendererTests::ReadTexture;

namespace {

using TextureTest = TestSupport::GlContextTest;

// A 3 x 2 image: rows are listed top first, as the file stores them.
std::vector<uint8_t> TestPixels(int channels)
{
    // The bytes run 10, 30, 50 and so on, wrapping at 256: the eighteenth is 350 - 256 = 94. No
    // value repeats within the 24 bytes of the largest picture, so a swapped row, pixel or channel
    // shows up.
    std::vector<uint8_t> pixels(3 * 2 * channels);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(10 + 20 * i);
    return pixels;
}

// Rows must be packed without padding, as the stride is width * channels. A failed write is
// recorded as a test failure, but the path is returned all the same and the test goes on.
std::string WritePng(const TestSupport::TempDir& dir, const std::string& name, int width, int height,
                     int channels, const std::vector<uint8_t>& pixels)
{
    std::string path = (dir.Path() / name).string();
    EXPECT_NE(stbi_write_png(path.c_str(), width, height, channels, pixels.data(), width * channels), 0);
    return path;
}

// The length of texel sets the channel count: three values make RGB pixels, four make RGBA.
std::vector<uint8_t> Solid(int width, int height, std::vector<uint8_t> texel)
{
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), texel.begin(), texel.end());
    return pixels;
}

// Asks by texture id, so no texture has to be bound and the units stay as the test left them.
GLint TextureParameter(uint32_t texture, GLenum parameter)
{
    GLint value = 0;
    glGetTextureParameteriv(texture, parameter, &value);
    return value;
}

} // namespace

TEST_F(TextureTest, ImagesRoundTripWithTheImageTopAtTheTextureTop)
{
    TestSupport::TempDir dir;
    struct Case {
        const char* what;
        int channels;
        uint32_t internalFormat, dataFormat;
    };
    // Three RGB pixels make a row of 9 bytes, which is not a multiple of OpenGL's default row
    // alignment of 4. An upload that left the default would take 12 bytes per row and skew the
    // second one. Grey pictures are expected to be widened to RGBA.
    const Case cases[] = {
        {"RGB, rows of 9 bytes", 3, GL_RGB8, GL_RGB},
        {"RGBA", 4, GL_RGBA8, GL_RGBA},
        {"grey", 1, GL_RGBA8, GL_RGBA},
        {"grey and alpha", 2, GL_RGBA8, GL_RGBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = TestPixels(c.channels);
        // The channel count in the file name keeps the cases from overwriting each other's
        // picture.
        std::string path = WritePng(dir, std::to_string(c.channels) + ".png", 3, 2, c.channels, file);

        GlTexture2D texture("Image", path);
        const TextureSpecification& spec = texture.GetSpecification();
        EXPECT_EQ(spec.Width, 3u);
        EXPECT_EQ(spec.Height, 2u);
        EXPECT_EQ(spec.InternalFormat, c.internalFormat);
        EXPECT_EQ(spec.DataFormat, c.dataFormat);
        EXPECT_EQ(spec.Type, static_cast<uint32_t>(GL_UNSIGNED_BYTE));
        EXPECT_FALSE(texture.IsFromSpecification());
        EXPECT_EQ(texture.GetPath(), path);

        // What the texture should hold, bottom row first: the file's last row.
        std::vector<uint8_t> expected;
        for (int fileRow : {1, 0}) {
            for (int x = 0; x < 3; ++x) {
                // Row 1 of the RGB picture starts at byte (1 * 3 + 0) * 3 = 9.
                const uint8_t* p = &file[(fileRow * 3 + x) * c.channels];
                switch (c.channels) {
                // Grey is repeated in red, green and blue; alpha is 255 when the file has none and
                // the second byte when it does.
                case 1: expected.insert(expected.end(), {p[0], p[0], p[0], 255}); break;
                case 2: expected.insert(expected.end(), {p[0], p[0], p[0], p[1]}); break;
                default: expected.insert(expected.end(), p, p + c.channels);
                }
            }
        }
        // Read in the format of the specification, so that the byte count matches: 18 for RGB, 24
        // for RGBA.
        EXPECT_EQ(ReadTexture(texture.GetRendererID(), spec.DataFormat, 3, 2), expected);
    }
}

// Each change is applied to a texture from a file and to an empty one, so both ways of
// construction have to pass on the same parameters.
TEST_F(TextureTest, SpecificationParametersReachOpenGL)
{
    TestSupport::TempDir dir;
    std::string path = WritePng(dir, "rgb.png", 3, 2, 3, TestPixels(3));
    struct Case {
        const char* what;
        std::function<void(TextureSpecification&)> change;
        // Whether the border colour should arrive in OpenGL; it does so only when a wrap mode uses
        // the border.
        bool borderSet;
    };
    // These fractions have exact binary values, so the colour read back can be compared with ==.
    const glm::vec4 border(1.0f, 0.5f, 0.25f, 1.0f);
    const Case cases[] = {
        {"defaults", [](TextureSpecification&) {}, false},
        {"border wrap on T sets the border colour",
         [&](TextureSpecification& s) { s.WrapT = GL_CLAMP_TO_BORDER; s.BorderColor = border; }, true},
        {"repeat ignores a given border colour", [&](TextureSpecification& s) { s.BorderColor = border; }, false},
        {"filters, comparison, no mipmaps",
         [](TextureSpecification& s) {
             s.WrapS = GL_MIRRORED_REPEAT;
             // A mipmap filter without mipmaps would make the texture incomplete for sampling.
             // Here the value is only queried, never drawn with.
             s.MinFilter = GL_NEAREST_MIPMAP_LINEAR;
             s.MagFilter = GL_NEAREST;
             s.ComparisonMode = 1;
             s.GenerateMipmaps = false;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureSpecification spec;
        c.change(spec);
        // Copied after the change, then given the size and formats that the other texture takes
        // from its file.
        TextureSpecification empty = spec;
        empty.Width = 3;
        empty.Height = 2;
        empty.InternalFormat = GL_RGBA8;
        empty.DataFormat = GL_RGBA;
        GlTexture2D fromFile("File", spec, path);
        GlTexture2D fromSpec("Empty", empty);
        EXPECT_TRUE(fromSpec.IsFromSpecification());
        EXPECT_TRUE(fromSpec.GetPath().empty());

        for (const GlTexture2D* texture : {&fromFile, &fromSpec}) {
            uint32_t id = texture->GetRendererID();
            EXPECT_EQ(TextureParameter(id, GL_TEXTURE_WRAP_S), static_cast<GLint>(spec.WrapS));
            EXPECT_EQ(TextureParameter(id, GL_TEXTURE_WRAP_T), static_cast<GLint>(spec.WrapT));
            EXPECT_EQ(TextureParameter(id, GL_TEXTURE_MIN_FILTER), static_cast<GLint>(spec.MinFilter));
            EXPECT_EQ(TextureParameter(id, GL_TEXTURE_MAG_FILTER), static_cast<GLint>(spec.MagFilter));
            EXPECT_EQ(TextureParameter(id, GL_TEXTURE_COMPARE_MODE),
                      spec.ComparisonMode ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
            // Starts at -1, so a query that wrote nothing would match neither the border colour
            // nor the zeros OpenGL begins with.
            glm::vec4 read(-1.0f);
            glGetTextureParameterfv(id, GL_TEXTURE_BORDER_COLOR, &read.x);
            EXPECT_EQ(read, c.borderSet ? border : glm::vec4(0.0f));
            // A level that does not exist reports width 0. With mipmaps, level 1 of a 3 x 2
            // texture is 1 x 1.
            GLint level1Width = 0;
            glGetTextureLevelParameteriv(id, 1, GL_TEXTURE_WIDTH, &level1Width);
            EXPECT_EQ(level1Width != 0, spec.GenerateMipmaps);
        }
    }
}

TEST_F(TextureTest, SetDataReplacesTightlyPackedPixels)
{
    TextureSpecification spec;
    spec.Width = 3;
    spec.Height = 2;
    spec.InternalFormat = GL_RGB8;
    spec.DataFormat = GL_RGB;
    spec.GenerateMipmaps = false;
    GlTexture2D texture("Data", spec);
    std::vector<uint8_t> pixels = TestPixels(3);
    // Only a pointer is passed, so the buffer has to cover the whole texture: 3 * 2 pixels of 3
    // bytes, 18 in all.
    texture.SetData(pixels.data());
    EXPECT_EQ(ReadTexture(texture.GetRendererID(), GL_RGB, 3, 2), pixels);
}

// A picture that cannot be loaded must leave a usable texture of one white pixel, keep the path
// asked for and log the reason. The constructor reports failure in no other way that this test
// looks at.
TEST_F(TextureTest, UnreadableImageGivesAWhitePlaceholder)
{
    TestSupport::TempDir dir;
    auto garbage = dir.Write("broken.png", "this is not a picture");
    // Built on the source directory, so these files are found from any working directory, unlike
    // the shipped pictures further down.
    const std::string corpus = std::string(EV_SOURCE_DIR) + "/tests/fuzz/corpus/ImageFile/";
    struct Case {
        const char* what;
        std::string path;
        // When empty, just the part of the warning up to the path and colon is checked.
        const char* reason; // what the warning ends with, when it is known
    };
    const Case cases[] = {
        {"missing", (dir.Path() / "missing.png").string(), ""},
        {"not an image", garbage.string(), ""},
        {"directory", dir.Path().string(), ""},
        // The decoder would write past its table; the file is refused first.
        {"a JPEG Huffman table of more than 256 codes", corpus + "jpeg-huffman-table-too-long.jpg",
         "a JPEG Huffman table with more than 256 codes"},
        // The decoder gives up on it without a reason of its own.
        {"a 16-bit PNG whose pixels are cut short", corpus + "rgb16-short-pixels.png",
         "its pixels could not be decoded"},
        {"a PPM header of no rows", corpus + "ppm-no-rows.ppm", "it has no pixels (1 x 0)"},
        {"a PGM of 16 bits a channel", corpus + "pgm-16-bit.pgm", "a PNM picture of 16 bits a channel"},
        {"a TGA header of 307 bytes claiming 53081 x 1088 pixels", corpus + "tga-huge-claim.tga",
         "the picture is too large: it claims 53081 x 1088 pixels, more than a texture takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::LogCapture log;
        GlTexture2D texture("Broken", c.path);
        EXPECT_TRUE(RendererTests::AnyContains(log.Warnings(), "Could not load texture file '" + c.path + "': " +
                                                                   c.reason))
            << log.Text();
        const TextureSpecification& spec = texture.GetSpecification();
        EXPECT_EQ(spec.Width, 1u);
        EXPECT_EQ(spec.Height, 1u);
        EXPECT_EQ(spec.InternalFormat, static_cast<uint32_t>(GL_RGBA8));
        // The path survives the failure, so the texture still tells which file it was meant to
        // show.
        EXPECT_EQ(texture.GetPath(), c.path);
        EXPECT_EQ(ReadTexture(texture.GetRendererID(), GL_RGBA, 1, 1), (std::vector<uint8_t>{255, 255, 255, 255}));
    }

    // The shipped JPEG pictures pass the table check.
    for (const char* path : {"assets/textures/WoodFloor.jpg", "assets/textures/skybox/front.jpg"}) {
        SCOPED_TRACE(path);
        TestSupport::LogCapture log;
        GlTexture2D texture("Shipped", path);
        // The placeholder is 1 pixel wide, so a larger width shows that the picture itself was
        // loaded.
        EXPECT_GT(texture.GetSpecification().Width, 1u);
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    }
}

// An IDAT chunk of no data before the one that holds the pixels is allowed;
// the decoder would copy it from a null pointer, so it is left out first.
TEST_F(TextureTest, APngWhoseFirstImageDataChunkIsEmptyIsRead)
{
    const std::string path = std::string(EV_SOURCE_DIR) + "/tests/fuzz/corpus/ImageFile/png-empty-first-idat.png";
    TestSupport::LogCapture log;
    GlTexture2D texture("Empty first chunk", path);
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
    // Stops here if the size is wrong, because the readback below is laid out for two pixels.
    ASSERT_EQ(texture.GetSpecification().Width, 2u);
    EXPECT_EQ(ReadTexture(texture.GetRendererID(), GL_RGB, 2, 1), (std::vector<uint8_t>{200, 30, 10, 20, 40, 250}));
}

// The specification is changed in place through its reference, and Reload then builds a new
// texture from the same file.
TEST_F(TextureTest, ReloadMakesANewTextureWithTheChangedParameters)
{
    TestSupport::TempDir dir;
    std::string path = WritePng(dir, "rgb.png", 3, 2, 3, TestPixels(3));
    GlTexture2D texture("Wood", path);
    const uint32_t before = texture.GetRendererID();

    texture.GetSpecification().MinFilter = GL_NEAREST;
    texture.Reload();
    // OpenGL may hand out a freed name again, so a different id can be relied on only if the new
    // texture is made before the old one is deleted.
    EXPECT_NE(texture.GetRendererID(), before);
    EXPECT_EQ(TextureParameter(texture.GetRendererID(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texture.GetName(), "Wood");
    EXPECT_EQ(texture.GetPath(), path);
    EXPECT_EQ(texture.GetSpecification().Width, 3u);
    // The old texture must be gone, or every reload would leave one behind.
    EXPECT_FALSE(glIsTexture(before));
}

TEST_F(TextureTest, ReloadKeepsTheTextureWhenTheFileCannotBeRead)
{
    TestSupport::TempDir dir;
    std::string path = WritePng(dir, "rgb.png", 3, 2, 3, TestPixels(3));
    GlTexture2D texture("Wood", path);
    const uint32_t before = texture.GetRendererID();
    // The texture is already in OpenGL; removing the file makes only the next read fail.
    std::filesystem::remove(path);

    TestSupport::LogCapture log;
    texture.GetSpecification().MagFilter = GL_NEAREST;
    texture.Reload();
    EXPECT_TRUE(RendererTests::AnyContains(log.Warnings(), path));
    EXPECT_EQ(texture.GetRendererID(), before);
    EXPECT_EQ(texture.GetSpecification().Width, 3u);
    // The old pixels, bottom row first: the file's second row, then its first.
    std::vector<uint8_t> file = TestPixels(3);
    // One row is 3 pixels of 3 bytes, so byte 9 is where the second row begins.
    std::vector<uint8_t> kept(file.begin() + 9, file.end());
    kept.insert(kept.end(), file.begin(), file.begin() + 9);
    EXPECT_EQ(ReadTexture(before, GL_RGB, 3, 2), kept);
    // The changed parameter still applies to the texture that stays.
    EXPECT_EQ(TextureParameter(before, GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // A texture made from a spec is never read from a file.
    TextureSpecification spec;
    // With no file to supply them, size and formats have to be given here.
    spec.Width = 1;
    spec.Height = 1;
    spec.InternalFormat = GL_RGBA8;
    spec.DataFormat = GL_RGBA;
    GlTexture2D target("Target", spec);
    const uint32_t targetId = target.GetRendererID();
    target.GetSpecification().MinFilter = GL_NEAREST;
    target.Reload();
    // For such a texture Reload keeps the id, so whoever holds it can go on using it, and just
    // applies the parameters.
    EXPECT_EQ(target.GetRendererID(), targetId);
    EXPECT_EQ(TextureParameter(targetId, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

// Two pictures sit on different units, and the colour drawn tells which one the shader read.
TEST_F(TextureTest, TextureOnUnitThreeIsSampledThroughUnitThree)
{
    TestSupport::TempDir dir;
    auto shaderPath = dir.Write("sample.glsl", R"(#type vertex
#version 450 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
out vec2 v_TexCoord;
void main() { v_TexCoord = a_TexCoord; gl_Position = vec4(a_Position, 1.0); }
#type fragment
#version 450 core
in vec2 v_TexCoord;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = texture(u_Texture, v_TexCoord); }
)");
    GlShader shader("Sample", shaderPath.string());
    // Top half red, bottom half blue in the file.
    std::vector<uint8_t> pixels = Solid(2, 1, {255, 0, 0});
    std::vector<uint8_t> bottom = Solid(2, 1, {0, 0, 255});
    pixels.insert(pixels.end(), bottom.begin(), bottom.end());
    TextureSpecification spec;
    // Nearest filtering keeps red and blue from blending where the two rows meet, so the pixels
    // can be compared exactly.
    spec.MinFilter = spec.MagFilter = GL_NEAREST;
    GlTexture2D texture("Picture", spec, WritePng(dir, "picture.png", 2, 2, 3, pixels));
    GlTexture2D other("Other", spec, WritePng(dir, "green.png", 2, 2, 3, Solid(2, 2, {0, 255, 0})));

    // A sampler uniform starts at 0. If the value 3 did not reach it, the window would turn green.
    other.Bind(0);
    texture.Bind(3);
    shader.Bind();
    // The sampler takes the number of the unit, not the id of the texture.
    shader.SetInt("u_Texture", 3);
    RendererTests::Quad().Draw();
    // Window rows count from the bottom, so 60 is near the top and must show the first row of the
    // file.
    EXPECT_EQ(ReadPixel(32, 60), (RendererTests::Rgba{255, 0, 0, 255})) << "image top at the window top";
    EXPECT_EQ(ReadPixel(32, 4), (RendererTests::Rgba{0, 0, 255, 255}));
}

TEST_F(TextureTest, Texture1DHoldsItsTexelsAndParameters)
{
    Texture1DSpecification spec;
    spec.Width = 4;
    spec.InternalFormat = GL_RGB32F;
    spec.DataFormat = GL_RGB;
    spec.Type = GL_FLOAT;
    spec.MinFilter = GL_LINEAR;
    spec.MagFilter = GL_LINEAR;
    GlTexture1D texture("RandomTexture", spec);
    // Four texels of three floats. GL_RGB32F keeps full floats, so the values must come back bit
    // for bit and are compared without a tolerance.
    const float texels[12] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.25f};
    texture.SetData(texels);

    float read[12] = {};
    // The size is in bytes, 48 here, and stops OpenGL from writing past the array.
    glGetTextureImage(texture.GetRendererID(), 0, GL_RGB, GL_FLOAT, sizeof(read), read);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(read[i], texels[i]) << i;
    EXPECT_EQ(TextureParameter(texture.GetRendererID(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(TextureParameter(texture.GetRendererID(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    // The specification above sets no wrap mode, so this checks its default.
    EXPECT_EQ(TextureParameter(texture.GetRendererID(), GL_TEXTURE_WRAP_S), GL_REPEAT);
}

TEST(GlEnumToStringTest, NamesTheTableAndNothingElse)
{
    // Several OpenGL constants share the values 0 and 1; the function answers with the boolean
    // names. A value outside its table comes back in decimal within the text, so 0x8C8A reads
    // 35978.
    const std::pair<uint32_t, const char*> table[] = {
        {0, "GL_FALSE"}, {1, "GL_TRUE"}, {0x1401, "GL_UNSIGNED_BYTE"}, {0x1404, "GL_INT"},
        {0x1405, "GL_UNSIGNED_INT"}, {0x1406, "GL_FLOAT"}, {0x1902, "GL_DEPTH_COMPONENT"},
        {0x1903, "GL_RED"}, {0x1904, "GL_GREEN"}, {0x1905, "GL_BLUE"}, {0x1906, "GL_ALPHA"},
        {0x1907, "GL_RGB"}, {0x1908, "GL_RGBA"}, {0x1B00, "GL_POINT"}, {0x1B01, "GL_LINE"},
        {0x1B02, "GL_FILL"}, {0x2600, "GL_NEAREST"}, {0x2601, "GL_LINEAR"},
        {0x2700, "GL_NEAREST_MIPMAP_NEAREST"}, {0x2701, "GL_LINEAR_MIPMAP_NEAREST"},
        {0x2702, "GL_NEAREST_MIPMAP_LINEAR"}, {0x2703, "GL_LINEAR_MIPMAP_LINEAR"}, {0x2901, "GL_REPEAT"},
        {0x8051, "GL_RGB8"}, {0x8058, "GL_RGBA8"}, {0x812F, "GL_CLAMP_TO_EDGE"},
        {0x8370, "GL_MIRRORED_REPEAT"}, {0x881A, "GL_RGBA16F"},
        {33069, "Not specified! (33069)"}, {2, "Not specified! (2)"}, {0x8C8A, "Not specified! (35978)"},
    };
    for (const auto& [value, name] : table)
        EXPECT_EQ(GlEnumToString(value), name) << value;
}
