#include <filesystem>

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

struct Face {
    int size = 2;
    int channels = 3;
    bool write = true;
};

// Face i is a solid colour of value 20 + 30 i in every channel but the last.
std::vector<uint8_t> FaceColor(int index, int channels)
{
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
        paths.push_back(path);
        if (!faces[i].write)
            continue;
        std::vector<uint8_t> pixels;
        for (int p = 0; p < faces[i].size * faces[i].size; ++p) {
            auto texel = FaceColor(static_cast<int>(i), faces[i].channels);
            pixels.insert(pixels.end(), texel.begin(), texel.end());
        }
        stbi_write_png(path.c_str(), faces[i].size, faces[i].size, faces[i].channels, pixels.data(),
                       faces[i].size * faces[i].channels);
    }
    return paths;
}

} // namespace

TEST_F(CubeTextureTest, FacesLoadInOrderAndBadFacesBecomeWhite)
{
    struct Case {
        const char* what;
        std::vector<Face> faces;
        std::vector<int> whiteFaces;
        uint32_t size;
    };
    const std::vector<Face> six(6);
    auto with = [&](size_t index, Face face) {
        std::vector<Face> faces = six;
        faces[index] = face;
        return faces;
    };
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

        TestSupport::LogCapture log;
        GlCubeTexture cube("Sky", paths);
        EXPECT_EQ(cube.GetPaths(), paths);
        EXPECT_EQ(cube.GetWidth(), c.size);
        EXPECT_EQ(cube.GetHeight(), c.size);
        EXPECT_EQ(cube.GetInternalFormat(), static_cast<uint32_t>(c.size == 1 ? GL_RGBA8 : GL_RGB8));
        EXPECT_EQ(log.Warnings().empty(), c.whiteFaces.empty());

        for (int face = 0; face < 6; ++face) {
            SCOPED_TRACE(face);
            bool white = std::find(c.whiteFaces.begin(), c.whiteFaces.end(), face) != c.whiteFaces.end();
            std::vector<uint8_t> texel = white ? std::vector<uint8_t>{255, 255, 255, 255} : FaceColor(face, 4);
            std::vector<uint8_t> expected;
            for (uint32_t p = 0; p < c.size * c.size; ++p)
                expected.insert(expected.end(), texel.begin(), texel.end());
            EXPECT_EQ(ReadTexture(cube.GetRendererID(), GL_RGBA, c.size, c.size, face), expected);
        }
        GLint wrapR = 0;
        glGetTextureParameteriv(cube.GetRendererID(), GL_TEXTURE_WRAP_R, &wrapR);
        EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);
    }
}
