#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <glad/gl.h>
#include <sys/stat.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/core/ApplicationConfig.h"
#include "Engine/core/StartupReport.h"
#include "Engine/library/LibraryFile.h"
#include "Engine/renderer/ObjectLoader.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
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

// Runs `read` here (the GL context is this thread's) and ends the whole test
// program with a failure if it has not returned in time: a reader that waits
// on a pipe for ever or reads a device without end must not hang the run.
void WithinTimeLimit(const std::string& what, const std::function<void()>& read)
{
    constexpr auto Limit = std::chrono::seconds(30);
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!finished.wait_for(lock, Limit, [&] { return done; })) {
            std::fprintf(stderr, "FAILED: reading %s did not return within %lld s\n", what.c_str(),
                         static_cast<long long>(Limit.count()));
            std::fflush(stderr);
            std::_Exit(EXIT_FAILURE);
        }
    });
    read();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

enum class Kind { Shader, FeedbackShader, Mesh, Picture, Sound };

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
    case Kind::Sound: {
        // As the sound library makes each of its entries.
        Engine::Audio::SoundSource sound(name, path, 1.0f);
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
        // Run on the path once the content is written: what stands there in
        // the end (a pipe, a link, a larger file) or beside it.
        std::function<void(const std::string& path)> make = {};
        // The file the report lists when it is not the one read (beside it).
        std::string listedFile = {};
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
        // What is not a regular file, or is more than a reader takes, is
        // refused by name before a byte is read: nothing waits or fills memory.
        {Kind::Mesh, "a named pipe in place of the OBJ file", "Barrel", "pipe.obj", "",
         {"TinyObjReader: could not read", "it is a named pipe, not a file"}, true, MakePipe},
        {Kind::Mesh, "a link to /dev/zero as the OBJ's material file", "Barrel", "with-mtl.obj",
         "mtllib zero.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
         {"ObjectLoader: ", "material file", "zero.mtl", "it is a character device, not a file"}, true,
         [](const std::string& obj) { LinkToZero(Beside(obj, "zero.mtl")); }, "zero.mtl"},
        {Kind::Picture, "a link to /dev/zero as the picture", "Wood", "zero.png", "",
         {"Could not load texture file", "it is a character device, not a file"}, true, LinkToZero},
        {Kind::Picture, "a picture file of 600 MB", "Wood", "vast.png", Png(1, 1, ""),
         {"Could not load texture file", "it is 629145600 bytes, larger than the 512 MB a picture file may hold"},
         true, GrownTo(600ull * 1024 * 1024)},
        {Kind::Shader, "a named pipe in place of the shader file", "Lit", "pipe.glsl", "",
         {"Could not read from file", "it is a named pipe, not a file"}, true, MakePipe},
        {Kind::Sound, "a named pipe in place of the sound file", "Impact", "pipe.wav", "",
         {"cannot read sound file", "it is a named pipe, not a file"}, true, MakePipe},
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
         true, GrownTo(44 + 601ull * 48000 * 4)},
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
        WithinTimeLimit(path, [&] { Read(row.kind, row.name, path); });

        if (row.warning.empty()) {
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        } else {
            std::vector<std::string> parts = row.warning;
            parts.push_back(path);
            EXPECT_TRUE(OneLineHasAll(log.Warnings(), parts)) << log.Text();
        }

        EXPECT_EQ(StartupReport::Missing(), row.listed ? std::vector<std::string>{listed} : std::vector<std::string>{});
        StartupReport::Finish();
        if (row.listed)
            EXPECT_TRUE(log.Contains(spdlog::level::warn, "the game goes on without: " + listed)) << log.Text();
        else
            EXPECT_TRUE(log.Contains(spdlog::level::info, "Files loaded successfully!")) << log.Text();
    }
    Engine::SoundEngine::Shutdown();
    StartupReport::Begin();
}

// The files read as YAML (the libraries, the scene, the settings) the same
// way: a pipe or a device in a file's place is named with what it is, within
// a time limit of the test's own; the libraries and the scene are listed by
// the start-up report (the settings are read before it starts).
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
             Engine::LibraryFile::Read("MeshLibrary", path, "Meshes", "Mesh", [](const YAML::Node&) {});
         },
         "MeshLibrary: cannot open", true},
        {"a scene file",
         [](const std::string& path) {
             Engine::SceneSerializer(std::make_shared<Engine::Scene>(Engine::SceneContext{})).Deserialize(path);
         },
         "Scene file", true},
        {"the settings file", [](const std::string& path) { Engine::ApplicationConfig config(path); },
         "using the default settings", false},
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
