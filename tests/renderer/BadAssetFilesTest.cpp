#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glad/gl.h>

#include "Engine/core/StartupReport.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

// Broken asset files as a player's folder may hold them: each is named in a
// warning that says what is wrong with it, and the start-up report lists it
// instead of claiming that every file was read. The program goes on.

using Engine::StartupReport;

namespace {

using BadAssetFilesTest = TestSupport::GlContextTest;

const std::string GoodFragment = "#type fragment\n#version 450 core\nout vec4 o_Color;\n"
                                 "void main() { o_Color = vec4(1.0); }\n";

// A particle update stage: its output is captured, nothing is drawn.
const std::string FeedbackVertex = R"(#type vertex
#version 450 core
layout(location = 0) in vec3 a_Position;
out float Type;
out vec3 Position;
out vec3 Velocity;
out float Power;
void main() { Type = 1.0; Position = a_Position; Velocity = vec3(0.0); Power = 1.0; }
)";

std::string BigEndian(uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// The decoder does not check chunk CRCs, so they are left zero.
std::string PngChunk(const std::string& type, const std::string& data)
{
    return BigEndian(static_cast<uint32_t>(data.size())) + type + data + std::string(4, '\0');
}

// An 8-bit RGB PNG of the given header size with the given chunks after the
// header.
std::string Png(uint32_t width, uint32_t height, const std::string& chunks)
{
    const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + chunks + PngChunk("IEND", "");
}

// A zlib stream whose first code (fixed Huffman, length 3) copies from one
// byte before the start of the data.
const std::string CopyFromBeforeTheStart("\x78\x01\x03\x02\x00\x00", 6);

std::string RandomBytes(size_t count)
{
    std::mt19937 random(29);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xff);
    return bytes;
}

enum class Kind { Shader, FeedbackShader, Mesh, Picture };

// Reads the file as the game does; the reader's own fallback keeps the game
// going (a shader without a program, a mesh without faces, a white picture).
void Read(Kind kind, const std::string& name, const std::string& path)
{
    switch (kind) {
    case Kind::Shader: {
        Engine::OpenGL::GlShader shader(name, path);
        break;
    }
    case Kind::FeedbackShader: {
        Engine::OpenGL::GlShader shader(name, path, false);
        const char* varyings[] = {"Type", "Position", "Velocity", "Power"};
        shader.SetTransformFeedbackVaryings(4, varyings, GL_INTERLEAVED_ATTRIBS);
        shader.Link();
        EXPECT_NE(shader.GetRendererID(), 0u);
        break;
    }
    case Kind::Mesh: {
        std::vector<glm::vec3> positions, normals;
        std::vector<glm::vec2> texCoords;
        std::vector<Engine::MeshShape> shapes;
        Engine::ObjectLoader::Load(path, positions, normals, texCoords, shapes);
        break;
    }
    case Kind::Picture: {
        Engine::OpenGL::GlTexture2D texture(name, path);
        EXPECT_EQ(texture.GetSpecification().Width, 1u) << "a broken picture shows the white placeholder";
        break;
    }
    }
}

bool OneLineHasAll(const std::vector<std::string>& lines, const std::vector<std::string>& parts)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(parts.begin(), parts.end(),
                           [&](const std::string& part) { return line.find(part) != std::string::npos; });
    });
}

} // namespace

TEST_F(BadAssetFilesTest, EachIsNamedInWordsAndListedByTheStartupReport)
{
    TestSupport::TempDir dir;
    struct Row {
        Kind kind;
        const char* wrong;
        const char* name; // the asset's name
        std::string file; // written in the folder
        std::string content;
        // Parts of one warning or error line, which also names the file;
        // empty: no warning at all.
        std::vector<std::string> warning;
        bool listed; // by the start-up report
    };
    const std::string vertex = RendererTests::PositionVertexStage;
    const Row rows[] = {
        {Kind::Shader, "a fragment stage that does not compile", "Lit", "Lit.glsl",
         vertex + "#type fragment\n#version 450 core\nout vec4 o_Color;\n"
                  "void main() { o_Color = vec4(undefinedColour, 1.0); }\n",
         {"Shader 'Lit'", "GL_FRAGMENT_SHADER stage does not compile", "undefinedColour"}, true},
        {Kind::Shader, "a vertex stage that does not compile", "HDRShader", "hdr.glsl",
         "#type vertex\n#version 450 core\nvoid main() { gl_Position = undefinedPosition; }\n" + GoodFragment,
         {"Shader 'HDRShader'", "GL_VERTEX_SHADER stage does not compile", "undefinedPosition"}, true},
        {Kind::Shader, "stages that do not link", "Emissive", "Emissive.glsl",
         vertex + "#type fragment\n#version 450 core\nin vec4 v_Emission;\nout vec4 o_Color;\n"
                  "void main() { o_Color = v_Emission; }\n",
         {"Shader 'Emissive'", "stages GL_VERTEX_SHADER, GL_FRAGMENT_SHADER do not link", "v_Emission"}, true},
        {Kind::Shader, "no fragment section", "Lit", "VertexOnly.glsl", vertex,
         {"Shader 'Lit'", "no GL_FRAGMENT_SHADER stage"}, true},
        {Kind::FeedbackShader, "none: an update shader needs no fragment section", "FireUpdateShader",
         "update.glsl", FeedbackVertex, {}, false},
        {Kind::Mesh, "random bytes", "Barrel", "random.obj", RandomBytes(4096),
         {"ObjectLoader: ", "holds no face to draw"}, true},
        {Kind::Mesh, "positions that are no finite numbers", "Barrel", "nan.obj",
         "v 0 0 0\nv 0e999 1 0\nv 1e999 0 0\nv 0 1 0\nf 1 2 4\nf 1 3 4\n",
         {"ObjectLoader: ", "2 of its 4 vertex positions are not finite numbers"}, true},
        {Kind::Mesh, "a face index of zero", "Barrel", "zero.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n",
         {"TinyObjReader: could not read", "Failed parse `f' line"}, true},
        {Kind::Mesh, "none", "Barrel", "triangle.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {}, false},
        {Kind::Picture, "a compressed stream that copies from before its start", "Wood", "bad-dist.png",
         Png(1, 1, PngChunk("IDAT", CopyFromBeforeTheStart)),
         {"Could not load texture file", "it is a PNG picture, but its compressed pixel data is damaged"}, true},
        {Kind::Picture, "a chunk of a type the decoder does not know", "Wood", "chunk.png",
         Png(1, 1, PngChunk(std::string("IDA\0", 4), "") + PngChunk("IDAT", CopyFromBeforeTheStart)),
         {"Could not load texture file", "it is a PNG picture, but it holds a chunk of a type the decoder does not know"}, true},
        {Kind::Picture, "a header that claims 100000 x 100000 pixels", "Wood", "huge.png",
         Png(100000, 100000, PngChunk("IDAT", CopyFromBeforeTheStart)),
         {"Could not load texture file", "the picture is too large: it claims 100000 x 100000 pixels"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + ": " + row.wrong);
        const std::string path = dir.Write(row.file, row.content).string();

        StartupReport::Begin();
        TestSupport::LogCapture log;
        Read(row.kind, row.name, path);

        if (row.warning.empty()) {
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        } else {
            std::vector<std::string> parts = row.warning;
            parts.push_back(path);
            EXPECT_TRUE(OneLineHasAll(log.Warnings(), parts)) << log.Text();
        }

        EXPECT_EQ(StartupReport::Missing(), row.listed ? std::vector<std::string>{path} : std::vector<std::string>{});
        StartupReport::Finish();
        if (row.listed)
            EXPECT_TRUE(log.Contains(spdlog::level::warn, "the game goes on without: " + path)) << log.Text();
        else
            EXPECT_TRUE(log.Contains(spdlog::level::info, "Files loaded successfully!")) << log.Text();
    }
    StartupReport::Begin();
}
