#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/core/ApplicationConfig.h"
#include "Engine/core/StartupReport.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/opengl/GlCubeTexture.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

// Broken asset files as a player's folder may hold them: each is named in a
// warning that says what is wrong with it, and the start-up report lists it
// instead of claiming that every file was read. The program goes on.

using Engine::StartupReport;
using TestSupport::WithinTimeLimit;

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

// A 16-bit PCM WAV header for `dataBytes` bytes of samples.
std::string WavHeader(uint32_t sampleRate, uint16_t channels, uint32_t dataBytes)
{
    auto u32 = [](uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    return "RIFF" + u32(36 + dataBytes) + "WAVEfmt " + u32(16) + u16(1) + u16(channels) + u32(sampleRate) +
           u32(sampleRate * blockAlign) + u16(blockAlign) + u16(16) + "data" + u32(dataBytes);
}

// Made in place of the file the row wrote.
void MakePipe(const std::string& path)
{
    std::filesystem::remove(path);
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
}

void LinkToZero(const std::string& path)
{
    std::filesystem::remove(path);
    std::filesystem::create_symlink("/dev/zero", path);
}

// Grown to `bytes` without writing them: the system gives the hole as zeros
// and keeps no blocks for it.
std::function<void(const std::string&)> GrownTo(std::uintmax_t bytes)
{
    return [bytes](const std::string& path) { std::filesystem::resize_file(path, bytes); };
}

std::string Beside(const std::string& path, const std::string& name)
{
    return (std::filesystem::path(path).parent_path() / name).string();
}

// A square PNG of one grey value in each of its channels.
std::string SolidPng(int size, int channels)
{
    std::string png;
    const std::vector<unsigned char> pixels(size_t(size * size * channels), 90);
    stbi_write_png_to_func([](void* to, void* data, int length) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(length));
    }, &png, size, size, channels, pixels.data(), size * channels);
    return png;
}

// A Radiance HDR picture of one colour, cut after `bytes` bytes of pixel data
// when given. A width of 8 or more is run-length coded (every channel of a
// row one run), a smaller one is not (four bytes a pixel), as the format has it.
std::string RadianceHdr(int width, int height, std::optional<size_t> bytes = std::nullopt)
{
    std::string data;
    for (int row = 0; row < height; ++row) {
        if (width < 8) {
            for (int x = 0; x < width; ++x)
                data += {100, 100, 100, static_cast<char>(128)};
            continue;
        }
        data += {2, 2, static_cast<char>(width >> 8), static_cast<char>(width & 0xff)};
        for (int channel = 0; channel < 4; ++channel)
            data += {static_cast<char>(128 + width), static_cast<char>(channel == 3 ? 128 : 100)};
    }
    if (bytes)
        data.resize(*bytes);
    return "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " + std::to_string(height) + " +X " + std::to_string(width) +
           "\n" + data;
}

// Line of the file on which the text's first NUL byte stands.
int LineOfNul(const std::string& text)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find('\0')),
                                           '\n'));
}

enum class Kind { Shader, FeedbackShader, Mesh, Picture, Sound, SkyboxFace, MaterialLibrary };

// Reads the file as the game does; the reader's own fallback keeps the game
// going (a shader without a program, a mesh without faces, a white picture).
void Read(Kind kind, const std::string& name, const std::string& path, bool broken)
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
        if (broken) {
            EXPECT_EQ(texture.GetSpecification().Width, 1u) << "a broken picture shows the white placeholder";
        }
        break;
    }
    case Kind::Sound: {
        // As the sound library makes each of its entries.
        Engine::Audio::SoundSource sound(name, path, 1.0f);
        break;
    }
    case Kind::SkyboxFace: {
        // The file is the fourth face among five good ones of 2 x 2 pixels.
        std::vector<std::string> faces;
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        for (int face = 0; face < 6; ++face) {
            faces.push_back(face == 3 ? path : (folder / ("good" + std::to_string(face) + ".png")).string());
            if (face != 3)
                std::ofstream(faces.back(), std::ios::binary) << SolidPng(2, 3);
        }
        Engine::OpenGL::GlCubeTexture sky(name, faces);
        EXPECT_EQ(sky.GetWidth(), 2u);
        break;
    }
    case Kind::MaterialLibrary: MaterialLibrary::Deserialize(path); break;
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
        bool inPart = false; // listed as read in part, not as not read
        // Run on the path once the content is written: what stands there in
        // the end (a pipe, a link, a larger file) or beside it.
        std::function<void(const std::string& path)> make = {};
        // The file the report lists when it is not the one read (beside it).
        std::string listedFile = {};
    };
    const std::string vertex = RendererTests::PositionVertexStage;
    const std::string NulShader = vertex + "#type fragment\n#version 450 core\nout vec4 o_Color;\n" +
                                  std::string(1, '\0') + "void main() { o_Color = vec4(1.0); }\n";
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
        {Kind::Picture, "an empty IDAT chunk before the header", "Wood", "idat-first.png",
         [] { return SolidPng(2, 1).insert(8, PngChunk("IDAT", "")); }(),
         {"Could not load texture file", "it is a PNG picture, but its header is damaged"}, true},
        {Kind::Picture, "a header that claims 100000 x 100000 pixels", "Wood", "huge.png",
         Png(100000, 100000, PngChunk("IDAT", CopyFromBeforeTheStart)),
         {"Could not load texture file", "the picture is too large: it claims 100000 x 100000 pixels"}, true},
        // What is not a regular file, or is more than a reader takes, is
        // refused by name before a byte is read: nothing waits or fills memory.
        {Kind::Mesh, "a named pipe in place of the OBJ file", "Barrel", "pipe.obj", "",
         {"TinyObjReader: could not read", "it is a named pipe, not a file"}, true, false, MakePipe},
        {Kind::Mesh, "a link to /dev/zero as the OBJ's material file", "Barrel", "with-mtl.obj",
         "mtllib zero.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         {"ObjectLoader: ", "material file", "zero.mtl", "it is a character device, not a file"}, true, false,
         [](const std::string& obj) { LinkToZero(Beside(obj, "zero.mtl")); }, "zero.mtl"},
        {Kind::Picture, "a link to /dev/zero as the picture", "Wood", "zero.png", "",
         {"Could not load texture file", "it is a character device, not a file"}, true, false, LinkToZero},
        {Kind::Picture, "a picture file of 600 MB", "Wood", "vast.png", Png(1, 1, ""),
         {"Could not load texture file", "it is 629145600 bytes, larger than the 512 MB a picture file may hold"},
         true, false, GrownTo(600ull * 1024 * 1024)},
        {Kind::Shader, "a named pipe in place of the shader file", "Lit", "pipe.glsl", "",
         {"Could not read from file", "it is a named pipe, not a file"}, true, false, MakePipe},
        {Kind::Sound, "a named pipe in place of the sound file", "Impact", "pipe.wav", "",
         {"cannot read sound file", "it is a named pipe, not a file"}, true, false, MakePipe},
        // Sound files the decoder cannot use, each with the reason in words.
        {Kind::Sound, "a sample rate of 0", "Impact", "rate0.wav", WavHeader(0, 1, 200) + std::string(200, '\0'),
         {"cannot read sound file", "its header gives a sample rate or a number of channels of 0"}, true},
        {Kind::Sound, "an MP3 frame header without frames, named .wav", "Impact", "mpeg.wav",
         std::string("\xff\xfb\x90\xc4", 4) + std::string(2000, '\0'),
         {"cannot read sound file", "its data cannot be decoded (a compressed file, such as an MP3"}, true},
        {Kind::Sound, "a WAV without samples", "Impact", "empty.wav", WavHeader(44100, 1, 0),
         {"cannot read sound file", "it holds no samples"}, true},
        {Kind::Sound, "ten minutes and a second of 48 kHz stereo", "Impact", "long.wav",
         WavHeader(48000, 2, 601u * 48000 * 4), {"cannot read sound file", "it is too long: more than 57600000 samples"},
         true, false, GrownTo(44 + 601ull * 48000 * 4)},
        // Read only in part, or read as nothing, without a word until now.
        {Kind::SkyboxFace, "a face of another size than the others", "Skybox", "top.png", SolidPng(4, 3),
         {"Cube map face", "is 4 x 4, unlike the others (2 x 2); it is left blank"}, true, true},
        {Kind::SkyboxFace, "none: a grey face is made RGB", "Skybox", "grey.png", SolidPng(2, 1), {}, false},
        {Kind::Mesh, "a face whose index is past the last vertex", "Barrel", "past.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n",
         {"ObjectLoader: ", "dropped 1 face(s) of shape 1 (it has no name) with an index out of range"}, true, true},
        {Kind::Picture, "a run-length coded HDR picture cut short", "Sky", "cut.hdr", RadianceHdr(8, 8, 40),
         {"Could not load texture file", "it is an HDR picture, but its pixel data is cut short: it ends in row 4 of 8"},
         true},
        {Kind::Picture, "an uncoded HDR picture cut short", "Sky", "flat.hdr", RadianceHdr(4, 4, 24),
         {"Could not load texture file", "it is an HDR picture, but its pixel data is cut short: it ends in row 2 of 4"},
         true},
        {Kind::Picture, "none: a whole HDR picture", "Sky", "whole.hdr", RadianceHdr(8, 8), {}, false},
        {Kind::Picture, "none: a whole uncoded HDR picture", "Sky", "whole-flat.hdr", RadianceHdr(4, 4), {}, false},
        // Binary PNM pictures: headers whose width, height or largest channel
        // value is past what an int holds, or is the largest int (the decoder
        // adds up their digits in an int, and past it "4294967297" wrapped to
        // a width of 1), and pixel data cut short (the decoder gave whatever
        // its memory held). Refused in words before the decoder sees them.
        {Kind::Picture, "a PGM width past an int", "Wood", "wide.pgm", "P5 4294967297 1 255\n" + std::string(1, '\x80'),
         {"Could not load texture file", "the picture is too large: it claims 4294967297 x 1 pixels"}, true},
        {Kind::Picture, "a PPM height past an int", "Wood", "tall.ppm", "P6 1 4294967297 255\n" + std::string(3, '\x80'),
         {"Could not load texture file", "the picture is too large: it claims 1 x 4294967297 pixels"}, true},
        {Kind::Picture, "a PGM largest value past an int", "Wood", "deep.pgm",
         "P5 1 1 4294967551\n" + std::string(1, '\x80'),
         {"Could not load texture file", "it is a PNM picture, but its header gives a largest channel value of "
                                         "4294967551, more than the 65535 that 16 bits a channel hold"},
         true},
        // A width of 100,000 digits is named by its first 40: the line that
        // refuses it stays short.
        {Kind::Picture, "a PGM width of 100,000 digits", "Wood", "widest-written.pgm",
         "P5 " + std::string(100000, '9') + " 1 255\n" + std::string(1, '\x80'),
         {"Could not load texture file",
          "the picture is too large: it claims " + std::string(40, '9') + "... x 1 pixels"},
         true},
        {Kind::Picture, "a PGM width of the largest int", "Wood", "widest.pgm", "P5 2147483647 1 255\n",
         {"Could not load texture file", "the picture is too large: it claims 2147483647 x 1 pixels"}, true},
        {Kind::Picture, "a PPM height of the largest int", "Wood", "tallest.ppm", "P6 1 2147483647 255\n",
         {"Could not load texture file", "the picture is too large: it claims 1 x 2147483647 pixels"}, true},
        {Kind::Picture, "a PGM largest value of the largest int", "Wood", "deepest.pgm",
         "P5 1 1 2147483647\n" + std::string(1, '\x80'),
         {"Could not load texture file", "it is a PNM picture, but its header gives a largest channel value of "
                                         "2147483647, more than the 65535 that 16 bits a channel hold"},
         true},
        {Kind::Picture, "a PGM cut short in its first row", "Wood", "short.pgm", "P5 4 4 255\n" + std::string(3, '\x80'),
         {"Could not load texture file", "it is a PNM picture, but its pixel data is cut short: it ends in row 1 of 4"},
         true},
        {Kind::Picture, "a PPM cut short in its last row", "Wood", "short.ppm", "P6 2 2 255\n" + std::string(9, '\x80'),
         {"Could not load texture file", "it is a PNM picture, but its pixel data is cut short: it ends in row 2 of 2"},
         true},
        {Kind::Picture, "none: a PGM of 2 x 2 pixels with a comment in its header", "Wood", "small.pgm",
         "P5\n# written by hand\n2 2\n255\n" + std::string(4, '\x80'), {}, false},
        // The decoder ends a comment at a lone CR too; read past it, the
        // header would end at the file's end, the pixels cut short.
        {Kind::Picture, "none: a PGM whose header comment ends in a lone CR", "Wood", "mac.pgm",
         "P5 2 2\r# written on a Mac\r255\r9999", {}, false},
        {Kind::Picture, "none: a PPM whose width is written with twenty digits, most of them leading zeros", "Wood",
         "zeros.ppm", "P6 00000000000000000002 2 255\n" + std::string(12, '\x80'), {}, false},
        {Kind::MaterialLibrary, "no bytes at all", "MaterialLibrary", "MaterialLibrary.yaml", "",
         {"MaterialLibrary: ", "is empty: the library has no entries"}, true},
        {Kind::MaterialLibrary, "no entries", "MaterialLibrary", "Entryless.yaml",
         "MaterialLibrary: Untitled\nMaterials: []\n",
         {"MaterialLibrary: ", "holds no \"Materials\" entries: the library has no entries"}, true},
        {Kind::MaterialLibrary, "entries nested deeper than the YAML reader follows", "MaterialLibrary", "Deep.yaml",
         "Materials: " + std::string(600, '[') + std::string(600, ']') + "\n",
         {"MaterialLibrary: ", "it nests too deeply: the YAML reader follows no more than"}, true},
        // Two entries of one name: the later one is used, so the file is read
        // in part (and kept as a backup before a save over it).
        {Kind::MaterialLibrary, "two entries of one name", "MaterialLibrary", "Twice.yaml",
         "Materials:\n"
         "  - {Material: Stone, Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}\n"
         "  - {Material: Moss, Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}\n"
         "  - {Material: Stone, Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 8}\n",
         {"MaterialLibrary: ", "2 entries are named \"Stone\", on lines 2 and 4; only the last one (line 4) is used"},
         true, true},
        {Kind::Shader, "a uniform block out of step with the engine's", "Lit", "OldBlock.glsl",
         "#type vertex\n#version 450 core\nlayout(location = 0) in vec3 a_Position;\n"
         "layout(std140, binding = 2) uniform Material { vec4 u_Ambient; float u_Shininess; };\n"
         "out vec4 v_Color;\n"
         "void main() { v_Color = u_Ambient * u_Shininess; gl_Position = vec4(a_Position, 1.0); }\n"
         "#type fragment\n#version 450 core\nin vec4 v_Color;\nout vec4 o_Color;\nvoid main() { o_Color = v_Color; }\n",
         {"Shader 'Lit'", "its uniform block \"Material\" at binding 2 does not match the engine's: it reads a vec4 "
                          "at offset 0, where the engine writes a vec3"},
         true, true},
        {Kind::Shader, "a NUL byte in a stage", "Lit", "Nul.glsl", NulShader,
         {"Shader 'Lit'", "its GL_FRAGMENT_SHADER stage ends at a NUL byte on line " +
                              std::to_string(LineOfNul(NulShader)) + ", and the compiler reads nothing after it"},
         true},
    };
    ASSERT_TRUE(Engine::SoundEngine::InitLoopback(48000));
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + ": " + row.wrong);
        const std::string path = dir.Write(row.file, row.content).string();
        if (row.make)
            row.make(path);
        const std::string listed = row.listedFile.empty() ? path : Beside(path, row.listedFile);

        StartupReport::Begin();
        TestSupport::LogCapture log;
        WithinTimeLimit(path, [&] { Read(row.kind, row.name, path, row.listed); });

        if (row.warning.empty()) {
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        } else {
            std::vector<std::string> parts = row.warning;
            parts.push_back(path);
            EXPECT_TRUE(OneLineHasAll(log.Warnings(), parts)) << log.Text();
        }

        const std::vector<std::string> listedFiles =
            row.listed ? std::vector<std::string>{listed} : std::vector<std::string>{};
        EXPECT_EQ(StartupReport::Missing(), row.inPart ? std::vector<std::string>{} : listedFiles);
        EXPECT_EQ(StartupReport::PartlyRead(), row.inPart ? listedFiles : std::vector<std::string>{});
        StartupReport::Finish();
        if (row.inPart)
            EXPECT_TRUE(log.Contains(spdlog::level::warn, "the game goes on with these read in part: " + listed))
                << log.Text();
        else if (row.listed)
            EXPECT_TRUE(log.Contains(spdlog::level::warn, "the game goes on without: " + listed)) << log.Text();
        else
            EXPECT_TRUE(log.Contains(spdlog::level::info, "Files loaded successfully!")) << log.Text();
    }
    Engine::SoundEngine::Shutdown();
    StartupReport::Begin();
}

// The files read as YAML (the libraries, the scene, the settings) the same
// way: a pipe or a device in a file's place is named with what it is, within
// a time limit of the test's own, and listed by the start-up report (the
// settings, read before it starts, once handed over as the game does).
TEST(BadAssetFiles, AYamlReaderRefusesAPipeOrADeviceAtOnce)
{
    struct Reader {
        const char* what;
        std::function<void(const std::string& path)> read;
        const char* line; // part of the warning or error line
        bool listed;
    };
    const Reader readers[] = {
        {"a library file",
         [](const std::string& path) {
             Engine::LibraryFile::Read("MeshLibrary", path, "Meshes", "Mesh",
                                       [](const YAML::Node&, Engine::LibraryFile::IgnoredKeys&) {});
         },
         "MeshLibrary: cannot open", true},
        {"a scene file",
         [](const std::string& path) {
             Engine::SceneSerializer(std::make_shared<Engine::Scene>(Engine::SceneContext{})).Deserialize(path);
         },
         "Scene file", true},
        {"the settings file",
         [](const std::string& path) {
             const Engine::ApplicationConfig config(path);
             config.AddToStartupReport();
         },
         "using the default settings", true},
    };
    const struct {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    } kinds[] = {
        {"a named pipe", MakePipe, "it is a named pipe, not a file"},
        {"a link to /dev/zero", LinkToZero, "it is a character device, not a file"},
    };
    TestSupport::TempDir dir;
    for (const Reader& reader : readers) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(reader.what) + " that is " + kind.what);
            const std::string path = (dir.Path() / "file.yaml").string();
            kind.make(path);

            StartupReport::Begin();
            TestSupport::LogCapture log;
            WithinTimeLimit(path, [&] { reader.read(path); });
            EXPECT_TRUE(OneLineHasAll(log.Warnings(), {reader.line, path, kind.reason})) << log.Text();
            EXPECT_EQ(StartupReport::Missing(),
                      reader.listed ? std::vector<std::string>{path} : std::vector<std::string>{});
            std::filesystem::remove(path);
        }
    }
    StartupReport::Begin();
}
