/*
 * Writes small solid-colour PNG files to a temporary directory, loads them as a cube map and
 * compares its size, format, warnings and the texels of its six faces with a table of cases. The
 * first test is mostly about faces that are absent or of another size, the second about mixed
 * channel counts and which count the cube takes. A face's colour follows from its index, so a face
 * loaded into the wrong place shows up as wrong texels. Faces are read back as RGBA whatever the
 * cube's format; one without alpha gives 255 there.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <stb/stb_image_write.h>

#include "Engine/renderer/opengl/GlCubeTexture.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::OpenGL::GlCubeTexture;
using RendererTests::ReadTexture;

namespace {

using CubeTextureTest = TestSupport::GlContextTest;

// A square PNG file to write, `size` texels a side. With `write` false its path is still handed to
// the cube, but there is no file behind it.
struct Face {
    int size = 2;
    int channels = 3;
    bool write = true;
};

// Face i is a solid colour of value 20 + 30 i in every channel but the last.
std::vector<uint8_t> FaceColor(int index, int channels)
{
    // For faces 0 to 5 the values run from 20 to 170, which fit a byte and stay clear of the white
    // of a replaced face. The colour channels are equal, so a file written as grey, RGB or RGBA is
    // expected to show the same colour.
    std::vector<uint8_t> texel(channels, static_cast<uint8_t>(20 + 30 * index));
    if (channels == 4)
        texel[3] = 255;
    return texel;
}

std::vector<std::string> WriteFaces(const TestSupport::TempDir& dir, const std::vector<Face>& faces)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < faces.size(); ++i) {
        std::string path = (dir.Path() / ("face" + std::to_string(i) + ".png")).string();
        // Added before the `write` check, so a face without a file keeps its slot and the later
        // ones keep their indices.
        paths.push_back(path);
        if (!faces[i].write)
            continue;
        std::vector<uint8_t> pixels;
        for (int p = 0; p < faces[i].size * faces[i].size; ++p) {
            auto texel = FaceColor(static_cast<int>(i), faces[i].channels);
            pixels.insert(pixels.end(), texel.begin(), texel.end());
        }
        // The last argument is the length of a row in bytes. Rows are packed, so two RGB texels
        // make 6.
        stbi_write_png(path.c_str(), faces[i].size, faces[i].size, faces[i].channels, pixels.data(),
                       faces[i].size * faces[i].channels);
    }
    return paths;
}

} // namespace

TEST_F(CubeTextureTest, FacesLoadInOrderAndBadFacesBecomeWhite)
{
    // `whiteFaces` holds the indices of the faces expected to be replaced by white, `size` the
    // cube's expected edge length.
    struct Case {
        const char* what;
        std::vector<Face> faces;
        std::vector<int> whiteFaces;
        uint32_t size;
    };
    const std::vector<Face> six(6);
    // Copies the six good faces and changes one, so such a row differs from the first case in a
    // single face.
    auto with = [&](size_t index, Face face) {
        std::vector<Face> faces = six;
        faces[index] = face;
        return faces;
    };
    // The size shared by the other five faces holds even when face 0 is the odd one: at 4 x 4 it
    // turns white and the cube stays 2 x 2. Five paths leave face 5 white. With nothing readable
    // the cube is a single white texel per face.
    const Case cases[] = {
        {"six good faces", six, {}, 2},
        {"missing face", with(2, {2, 3, false}), {2}, 2},
        {"face of another size", with(3, {4, 3, true}), {3}, 2},
        {"face with alpha, which is dropped", with(4, {2, 4, true}), {}, 2},
        {"grey face, made RGB", with(4, {2, 1, true}), {}, 2},
        {"first face bad, the second sets the size", with(0, {2, 3, false}), {0}, 2},
        {"first face of another size, the others keep theirs", with(0, {4, 3, true}), {0}, 2},
        {"first face with alpha, the others keep RGB", with(0, {2, 4, true}), {}, 2},
        {"only five paths", std::vector<Face>(5), {5}, 2},
        {"no face readable", std::vector<Face>(6, {2, 3, false}), {0, 1, 2, 3, 4, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        std::vector<std::string> paths = WriteFaces(dir, c.faces);

        // Has to exist before the cube is built, or the warnings logged during loading would be
        // missed.
        TestSupport::LogCapture log;
        GlCubeTexture cube("Sky", paths);
        EXPECT_EQ(cube.GetPaths(), paths);
        EXPECT_EQ(cube.GetWidth(), c.size);
        EXPECT_EQ(cube.GetHeight(), c.size);
        // In this table a size of 1 stands for the cube without a readable face, which is RGBA8.
        // The others are RGB8, even with one grey or RGBA face among them.
        EXPECT_EQ(cube.GetInternalFormat(), static_cast<uint32_t>(c.size == 1 ? GL_RGBA8 : GL_RGB8));
        // A warning is due exactly when a face turned white; dropping alpha or spreading grey over
        // RGB passes without one.
        EXPECT_EQ(log.Warnings().empty(), c.whiteFaces.empty());

        // Goes over the cube's faces, not the paths, so the sixth is checked even when five were
        // given.
        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face);
            bool white = std::find(c.whiteFaces.begin(), c.whiteFaces.end(), face) != c.whiteFaces.end();
            // Four channels whatever the file had, to match the RGBA read-back: face 4 written as
            // grey 140 is expected as 140, 140, 140, 255.
            std::vector<uint8_t> texel = white ? std::vector<uint8_t>{255, 255, 255, 255} : FaceColor(face, 4);
            std::vector<uint8_t> expected;
            for (uint32_t p = 0; p < c.size * c.size; ++p)
                expected.insert(expected.end(), texel.begin(), texel.end());
            EXPECT_EQ(ReadTexture(cube.GetRendererID(), GL_RGBA, c.size, c.size, face), expected);
        }
        // GL's default for this direction is GL_REPEAT, so the clamp must have been set
        // explicitly.
        GLint wrapR = 0;
        glGetTextureParameteriv(cube.GetRendererID(), GL_TEXTURE_WRAP_R, &wrapR);
        EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);
    }
}

namespace {

// A face's kind by the channels its PNG file has.
enum class Channels { Grey = 1, GreyAlpha = 2, Rgb = 3, Rgba = 4 };

// `{Rgb}` alone makes a 2 x 2 face. WriteSkyFaces casts `kind` to get the channel count, so the
// enumerators' values must stay equal to those counts.
struct SkyFace {
    Channels kind;
    int size = 2;
};

// Face i as written: grey 40 + 30 i; grey and alpha that grey with alpha
// 60 + 20 i; RGB (10 + i, 100 + i, 200 + i); RGBA that with alpha 50 + i.
std::vector<uint8_t> WrittenTexel(Channels kind, int i)
{
    // Unlike in FaceColor, red, green and blue differ, so swapped channels would show. For faces 0
    // to 5 the largest value is 205, within a byte.
    const auto grey = static_cast<uint8_t>(40 + 30 * i);
    const auto red = static_cast<uint8_t>(10 + i), green = static_cast<uint8_t>(100 + i),
               blue = static_cast<uint8_t>(200 + i);
    switch (kind) {
    case Channels::Grey: return {grey};
    case Channels::GreyAlpha: return {grey, static_cast<uint8_t>(60 + 20 * i)};
    case Channels::Rgb: return {red, green, blue};
    case Channels::Rgba: return {red, green, blue, static_cast<uint8_t>(50 + i)};
    }
    // Reached only by a value outside the four enumerators. ShownTexel indexes the result and
    // relies on its not being empty.
    return {};
}

// What the cube face shows of it, read as RGBA: grey in each colour channel;
// in a cube with alpha the face's own alpha, or opaque where it has none; in
// a cube without alpha opaque, the face's alpha dropped.
std::vector<uint8_t> ShownTexel(Channels kind, int i, bool cubeHasAlpha)
{
    std::vector<uint8_t> texel = WrittenTexel(kind, i);
    const bool hasAlpha = kind == Channels::GreyAlpha || kind == Channels::Rgba;
    // Alpha is the last channel in both kinds that have one, so back() serves for two and for
    // four. Face 4 written as grey and alpha is (160, 140): it shows as 160, 160, 160, 140 in a
    // cube with alpha and as 160, 160, 160, 255 in one without.
    const uint8_t alpha = hasAlpha && cubeHasAlpha ? texel.back() : 255;
    if (kind == Channels::Grey || kind == Channels::GreyAlpha)
        return {texel[0], texel[0], texel[0], alpha};
    return {texel[0], texel[1], texel[2], alpha};
}

std::vector<std::string> WriteSkyFaces(const TestSupport::TempDir& dir, const std::vector<SkyFace>& faces)
{
    std::vector<std::string> paths;
    for (size_t i = 0; i < faces.size(); ++i) {
        const int channels = static_cast<int>(faces[i].kind);
        const std::vector<uint8_t> texel = WrittenTexel(faces[i].kind, static_cast<int>(i));
        std::vector<uint8_t> pixels;
        for (int p = 0; p < faces[i].size * faces[i].size; ++p)
            pixels.insert(pixels.end(), texel.begin(), texel.end());
        paths.push_back((dir.Path() / ("face" + std::to_string(i) + ".png")).string());
        stbi_write_png(paths.back().c_str(), faces[i].size, faces[i].size, channels, pixels.data(),
                       faces[i].size * channels);
    }
    return paths;
}

} // namespace

// Faces of every channel count converted to the cube map's, which is the count
// most faces of the cube's size have; grey faces count as RGBA (the reader
// gives them four channels). On a tie the earliest face of that size decides.
TEST_F(CubeTextureTest, FacesOfEveryChannelCountAreConvertedToTheCubesChannels)
{
    using enum Channels;
    // `blankFaces` defaults to none, so rows without replaced faces leave it out.
    struct Case {
        const char* what;
        std::vector<SkyFace> faces;
        bool cubeHasAlpha;
        std::vector<int> blankFaces = {};
    };
    // Face 4 is the odd one, so the other five outvote it and the cube takes their channels.
    auto fiveAndOne = [](Channels most, Channels odd) {
        std::vector<SkyFace> faces(6, {most});
        faces[4] = {odd};
        return faces;
    };
    // In the last row size is settled first: four faces of 2 x 2 outvote two of 4 x 4, which turn
    // blank. Among those four, RGB and RGBA tie at two each, and face 1, RGB, is the earliest.
    // Were the blank faces counted, RGBA would win four to two.
    const Case cases[] = {
        {"grey into RGB", fiveAndOne(Rgb, Grey), false},
        {"grey and alpha into RGB", fiveAndOne(Rgb, GreyAlpha), false},
        {"RGBA into RGB", fiveAndOne(Rgb, Rgba), false},
        {"grey into RGBA", fiveAndOne(Rgba, Grey), true},
        {"grey and alpha into RGBA", fiveAndOne(Rgba, GreyAlpha), true},
        {"RGB into RGBA", fiveAndOne(Rgba, Rgb), true},
        {"RGB into grey faces, which make an RGBA cube", fiveAndOne(Grey, Rgb), true},
        {"RGB into grey and alpha faces", fiveAndOne(GreyAlpha, Rgb), true},
        {"a tie of RGB and RGBA, RGB first", {{Rgb}, {Rgba}, {Rgb}, {Rgba}, {Rgb}, {Rgba}}, false},
        {"a tie of RGBA and RGB, RGBA first", {{Rgba}, {Rgb}, {Rgba}, {Rgb}, {Rgba}, {Rgb}}, true},
        {"a tie of grey and alpha with RGB, grey first", {{GreyAlpha}, {Rgb}, {Rgb}, {GreyAlpha}, {GreyAlpha}, {Rgb}}, true},
        {"a tie decided by the earliest face of the cube's size, not by a blank one before it",
         {{Rgba, 4}, {Rgb}, {Rgba}, {Rgb}, {Rgba}, {Rgba, 4}}, false, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        TestSupport::LogCapture log;
        GlCubeTexture cube("Sky", WriteSkyFaces(dir, c.faces));
        // Ends the test on failure, because the read-backs below are sized for 2 x 2 faces.
        ASSERT_EQ(cube.GetWidth(), 2u);
        EXPECT_EQ(cube.GetInternalFormat(), static_cast<uint32_t>(c.cubeHasAlpha ? GL_RGBA8 : GL_RGB8));
        EXPECT_EQ(cube.GetDataFormat(), static_cast<uint32_t>(c.cubeHasAlpha ? GL_RGBA : GL_RGB));
        EXPECT_EQ(log.Warnings().empty(), c.blankFaces.empty()) << log.Text();

        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face);
            const bool blank = std::find(c.blankFaces.begin(), c.blankFaces.end(), face) != c.blankFaces.end();
            // A blank face is opaque white in either kind of cube, whatever its file held.
            const std::vector<uint8_t> texel = blank ? std::vector<uint8_t>{255, 255, 255, 255}
                                                     : ShownTexel(c.faces[face].kind, face, c.cubeHasAlpha);
            std::vector<uint8_t> expected;
            for (int p = 0; p < 4; ++p)
                expected.insert(expected.end(), texel.begin(), texel.end());
            EXPECT_EQ(ReadTexture(cube.GetRendererID(), GL_RGBA, 2, 2, face), expected);
        }
    }
}
