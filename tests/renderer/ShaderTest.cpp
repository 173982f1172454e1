/*
 * Shader source files are put together from stage strings in a temporary folder, built by GlShader
 * in a real OpenGL context, and judged by the program id, the log and the pixels drawn. One table
 * of cases covers good and bad files, one test follows a shader through a failed and a successful
 * Reload, and one sets uniforms and reads their values back as colours. The log capture has to be
 * open before the build it watches, since the constructor and Reload do the logging.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "GlTestHelpers.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine::OpenGL;
using RendererTests::Quad;

namespace {

const char* const GoodVertex = RendererTests::PositionVertexStage;
// The stage strings carry their own #type line and end in a newline, so a complete file is made by
// appending one to another.
const char* const GoodFragment = R"(#type fragment
#version 450 core
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";
// The undeclared name doubles as the text to look for: the driver's message has to mention "nope".
const char* const BadVertex = "#type vertex\n#version 450 core\nvoid main() { gl_Position = nope; }\n";
const char* const BadFragment = "#type fragment\n#version 450 core\nvoid main() { syntax error }\n";

// The fragment stage reads an input that the vertex stage never writes.
const char* const UnmatchedFragment = R"(#type fragment
#version 450 core
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// Puts '\r' before each '\n', so "a\nb" becomes "a\r\nb". The input must have plain line ends; an
// existing "\r\n" would become "\r\r\n".
std::string CrLf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += '\r';
        result += c;
    }
    return result;
}

using ShaderTest = TestSupport::GlContextTest;

} // namespace

TEST_F(ShaderTest, BuildsOrLogsAndLeavesNoProgram)
{
    TestSupport::TempDir dir;
    // A directory with a shader's name tells two failures apart: the missing file is reported as
    // not opened, this one as not readable.
    std::filesystem::create_directory(dir.Path() / "folder.glsl");
    struct Case {
        const char* what;
        std::string file;          // written unless empty
        std::string path;          // relative to the folder
        bool linked;
        std::vector<std::string> traces; // in this order, among the trace lines
        std::string error;         // part of an error line; empty: no error line
    };
    const std::string missing = (dir.Path() / "missing.glsl").string();
    const std::string folder = (dir.Path() / "folder.glsl").string();
    const Case cases[] = {
        {"good", std::string(GoodVertex) + GoodFragment, "good.glsl", true,
         {"Compile Shader: S", "\tCompile GL_VERTEX_SHADER...", "\tCompile GL_FRAGMENT_SHADER...", "Link Shader: S"},
         ""},
        {"CRLF line ends", CrLf(std::string(GoodVertex) + GoodFragment), "crlf.glsl", true,
         {"\tCompile GL_VERTEX_SHADER...", "\tCompile GL_FRAGMENT_SHADER...", "Link Shader: S"}, ""},
        {"stages that do not link", std::string(GoodVertex) + UnmatchedFragment, "nolink.glsl", false,
         {"Link Shader: S"}, "v_Color"},
        {"bad vertex stops the build", std::string(BadVertex) + GoodFragment, "badv.glsl", false,
         {"Compile Shader: S", "\tCompile GL_VERTEX_SHADER..."}, "nope"},
        {"bad fragment", std::string(GoodVertex) + BadFragment, "badf.glsl", false,
         {"\tCompile GL_VERTEX_SHADER...", "\tCompile GL_FRAGMENT_SHADER..."}, "error"},
        {"unknown stage", std::string(GoodVertex) + "#type pixel\nvoid main() {}\n", "unknown.glsl", false, {},
         "unknown shader stage 'pixel'"},
        {"vertex stage only", GoodVertex, "vertexonly.glsl", false, {"Link Shader: S"},
         "it has no GL_FRAGMENT_SHADER stage"},
        {"fragment stage only", GoodFragment, "fragmentonly.glsl", false, {"Link Shader: S"},
         "it has no GL_VERTEX_SHADER stage"},
        {"no sections", "void main() {}\n", "plain.glsl", false, {}, "has no \"#type\" section"},
        {"#type at the end", std::string(GoodVertex) + "#type", "end.glsl", false, {}, "unknown shader stage ''"},
        {"missing file", "", "missing.glsl", false, {}, "Could not open file '" + missing + "'"},
        {"directory", "", "folder.glsl", false, {}, "Could not read from file '" + folder + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the last two cases nothing may be written: one path has to stay missing, the other
        // has to stay a directory.
        if (!c.file.empty())
            dir.Write(c.path, c.file);
        const std::string path = (dir.Path() / c.path).string();

        TestSupport::LogCapture log;
        GlShader shader("S", path);
        EXPECT_EQ(shader.GetRendererID() != 0, c.linked);
        if (c.linked) {
            GLint status = GL_FALSE;
            // A non-zero id shows only that a program object exists, so OpenGL itself is asked
            // whether it linked.
            glGetProgramiv(shader.GetRendererID(), GL_LINK_STATUS, &status);
            EXPECT_EQ(status, GL_TRUE);
        }

        std::vector<std::string> traces = log.Messages();
        auto at = traces.begin();
        // Each search starts at the previous match, which enforces the order while letting other
        // lines stand between. The match itself is not stepped over, so listing the same line
        // twice in a row would be met by a single entry. After a miss the iterator stays at the
        // end and the remaining lines are reported missing too.
        for (const std::string& expected : c.traces) {
            at = std::find(at, traces.end(), expected);
            EXPECT_NE(at, traces.end()) << "missing trace line: " << expected;
        }
        // The case is picked by its text, so renaming it in the table without changing this line
        // would silently drop the check. The search above cannot prove that a line is absent,
        // hence the count of 0.
        if (c.what == std::string("bad vertex stops the build")) {
            EXPECT_EQ(std::count(traces.begin(), traces.end(), "\tCompile GL_FRAGMENT_SHADER..."), 0);
        }
        if (c.error.empty())
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        else
            EXPECT_TRUE(RendererTests::AnyContains(log.Warnings(), c.error)) << "no error line with: " << c.error;
        // Name and path must hold after a failed build too, because Reload needs the path to try
        // again.
        EXPECT_EQ(shader.GetName(), "S");
        EXPECT_EQ(shader.GetFilepath(), path);
    }
}

TEST_F(ShaderTest, ReloadRebuildsFromTheStoredPath)
{
    TestSupport::TempDir dir;
    auto path = dir.Write("shader.glsl", std::string(GoodVertex) + GoodFragment);
    GlShader shader("Reloaded", path.string());
    ASSERT_NE(shader.GetRendererID(), 0u);

    dir.Write("shader.glsl", std::string(GoodVertex) + BadFragment);
    {
        TestSupport::LogCapture log;
        shader.Reload();
        // A failed reload gives up the program that worked before; the id falls to 0 instead of
        // keeping the old one.
        EXPECT_EQ(shader.GetRendererID(), 0u);
        EXPECT_FALSE(log.Warnings().empty());
    }
    EXPECT_EQ(shader.GetName(), "Reloaded");
    EXPECT_EQ(shader.GetFilepath(), path.string());
    shader.SetFloat("u_Anything", 1.0f); // no program: sets nothing, does not fail

    // The editor points the shader at another file through the path reference.
    auto other = dir.Write("other.glsl", std::string(GoodVertex) + GoodFragment);
    shader.GetFilepath() = other.string();
    shader.Reload();
    // Id 0 is not a final state: the same object gets a program again once its path leads to a
    // good file.
    EXPECT_NE(shader.GetRendererID(), 0u);
}

TEST_F(ShaderTest, UniformSettersReachTheShader)
{
    TestSupport::TempDir dir;
    // u_Mode selects which uniform is turned into the output colour, so one program serves all the
    // cases. Integers are divided by 255 to come back as the same byte: u_Int = 51 gives 51 / 255
    // = 0.2, which is stored as 51.
    auto path = dir.Write("uniforms.glsl", R"(#type vertex
#version 450 core
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Transform;
void main() { gl_Position = u_Transform * vec4(a_Position, 1.0); }
#type fragment
#version 450 core
uniform int u_Mode;
uniform bool u_Bool;
uniform int u_Int;
uniform int u_Ints[3];
uniform float u_Float;
uniform vec2 u_Float2;
uniform vec3 u_Float3;
uniform vec4 u_Float4;
uniform mat3 u_Mat3;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main()
{
    if (u_Mode == 0) o_Color = vec4(u_Bool ? 1.0 : 0.0, 0.0, 0.0, 1.0);
    if (u_Mode == 1) o_Color = vec4(float(u_Int) / 255.0, 0.0, 0.0, 1.0);
    if (u_Mode == 2) o_Color = vec4(float(u_Ints[0]), float(u_Ints[1]), float(u_Ints[2]), 255.0) / 255.0;
    if (u_Mode == 3) o_Color = vec4(u_Float, 0.0, 0.0, 1.0);
    if (u_Mode == 4) o_Color = vec4(u_Float2, 0.0, 1.0);
    if (u_Mode == 5) o_Color = vec4(u_Float3, 1.0);
    if (u_Mode == 6) o_Color = u_Float4;
    // Column 0 of the matrix: a transposed upload would give its row 0.
    if (u_Mode == 7) o_Color = vec4(u_Mat3 * vec3(1.0, 0.0, 0.0), 1.0);
    if (u_Mode == 8) o_Color = vec4(1.0);
}
)");
    GlShader shader("Uniforms", path.string());
    ASSERT_NE(shader.GetRendererID(), 0u);
    Quad fullScreen;

    // glm takes columns, so column 0 is (0.2, 0.4, 0.6) and row 0 is (0.2, 0, 0). A correct upload
    // reads 51, 102, 153; a transposed one would read 51, 0, 0.
    const glm::mat3 mat3(glm::vec3(0.2f, 0.4f, 0.6f), glm::vec3(0.0f), glm::vec3(0.0f));
    struct Case {
        const char* what;
        int mode;
        std::function<void()> set;
        RendererTests::Rgba expected;
    };
    const int ints[3] = {10, 20, 30};
    // Expected bytes are the value times 255: 0.2 gives 51, 0.4 gives 102, 0.6 gives 153 and 0.8
    // gives 204.
    const Case cases[] = {
        {"bool", 0, [&] { shader.SetBool("u_Bool", true); }, {255, 0, 0, 255}},
        {"int", 1, [&] { shader.SetInt("u_Int", 51); }, {51, 0, 0, 255}},
        {"int array", 2, [&] { shader.SetIntArray("u_Ints", ints, 3); }, {10, 20, 30, 255}},
        {"float", 3, [&] { shader.SetFloat("u_Float", 0.2f); }, {51, 0, 0, 255}},
        {"float2", 4, [&] { shader.SetFloat2("u_Float2", {0.2f, 0.4f}); }, {51, 102, 0, 255}},
        {"float3", 5, [&] { shader.SetFloat3("u_Float3", {0.2f, 0.4f, 0.6f}); }, {51, 102, 153, 255}},
        {"float4", 6, [&] { shader.SetFloat4("u_Float4", {0.2f, 0.4f, 0.6f, 0.8f}); }, {51, 102, 153, 204}},
        {"mat3", 7, [&] { shader.SetMat3("u_Mat3", mat3); }, {51, 102, 153, 255}},
        {"unknown name is ignored", 8, [&] { shader.SetFloat("u_Missing", 0.5f); }, {255, 255, 255, 255}},
    };
    shader.Bind();
    // A mat4 uniform starts as all zeros, which would collapse every vertex to one point and leave
    // nothing drawn.
    shader.SetMat4("u_Transform", glm::mat4(1.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing to zero alpha keeps the previous case's pixel from passing for this one; every
        // expected colour has a non-zero alpha.
        Engine::RenderCalls::SetClearColor({0, 0, 0, 0});
        Engine::RenderCalls::Clear();
        shader.SetInt("u_Mode", c.mode);
        c.set();
        fullScreen.Draw();
        EXPECT_EQ(ReadPixel(32, 32), c.expected);
    }

    // A translation is not symmetric: uploaded transposed it would not move
    // the small quad into the upper right quarter.
    Quad small(-0.25f, -0.25f, 0.25f, 0.25f);
    // The clear colour set in the loop still applies, which is why the untouched centre is
    // expected to be all zeros.
    Engine::RenderCalls::Clear();
    shader.SetInt("u_Mode", 8);
    shader.SetMat4("u_Transform", glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.0f)));
    small.Draw();
    // The moved quad spans 0.25 to 0.75 in clip space, which is pixels 40 to 56 of a window of 64.
    // Pixel 48 lies inside it, and pixel 32, where the quad would have been without the move, must
    // be empty.
    EXPECT_EQ(ReadPixel(48, 48), (RendererTests::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(ReadPixel(32, 32), (RendererTests::Rgba{0, 0, 0, 0}));
}
