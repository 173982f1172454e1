#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "GameProgram.h"
#include "support/ProgramWindow.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const char* const GoodVertex = "#type vertex\n#version 450 core\nlayout(location = 0) in vec3 a_Position;\n"
                               "void main() { gl_Position = vec4(a_Position, 1.0); }\n";
const char* const GoodFragment = "#type fragment\n#version 450 core\nlayout(location = 0) out vec4 o_Color;\n"
                                 "void main() { o_Color = vec4(1.0); }\n";

} // namespace

// The game started with broken shaders, library shaders and the renderer's
// own: it runs, names each shader, its file and what is wrong with it, and
// its start-up summary lists the files instead of claiming success.
TEST(Program, BrokenShadersAreNamedAndListedInsteadOfClaimingSuccess)
{
    TestSupport::RunFolder folder("Entities: []\n");
    folder.Write("config.yaml", "window: {width: 160, height: 100}\n");
    const fs::path shaders = folder.Path() / "assets/shaders";
    fs::remove(shaders);
    fs::copy(fs::current_path() / "assets/shaders", shaders, fs::copy_options::recursive);
    folder.Write("assets/shaders/Lit.glsl", std::string(GoodVertex) +
                                                "#type fragment\n#version 450 core\nout vec4 o_Color;\n"
                                                "void main() { o_Color = vec4(undefinedColour, 1.0); }\n");
    folder.Write("assets/shaders/hdr.glsl",
                 "#type vertex\n#version 450 core\nvoid main() { gl_Position = undefinedPosition; }\n" +
                     std::string(GoodFragment));
    folder.Write("assets/shaders/Emissive.glsl",
                 std::string(GoodVertex) + "#type fragment\n#version 450 core\nin vec4 v_Emission;\n"
                                           "out vec4 o_Color;\nvoid main() { o_Color = v_Emission; }\n");
    folder.Write("assets/shaders/Plain.glsl", GoodVertex);
    fs::remove(folder.Path() / "assets/ShaderLibrary.yaml");
    folder.Write("assets/ShaderLibrary.yaml", "ShaderLibrary: Untitled\nShaders:\n"
                                              "  - {Shader: EmissiveShader, Path: assets/shaders/Emissive.glsl}\n"
                                              "  - {Shader: LitShader, Path: assets/shaders/Lit.glsl}\n"
                                              "  - {Shader: PlainShader, Path: assets/shaders/Plain.glsl}\n");

    TestSupport::Program program(folder.Path(), true);
    ASSERT_TRUE(program.Started());
    TestSupport::XConnection x;
    ASSERT_TRUE(x.IsOpen());
    const std::string summary = "Not every file could be read at start";
    const unsigned long window = TestSupport::WaitForWindow(
        x, program, 90s, [&] { return program.Output().find(summary) != std::string::npos; });
    ASSERT_NE(window, 0u) << program.Output();
    x.CloseRequest(window);
    const std::optional<int> status = program.Wait(60s);
    ASSERT_TRUE(status.has_value()) << "the close request did not end the run";
    const std::string output = program.Output();
    ASSERT_TRUE(WIFEXITED(*status)) << output;
    EXPECT_EQ(WEXITSTATUS(*status), 0) << output;

    const struct {
        const char* file;
        std::string error;
    } shadersBroken[] = {
        {"assets/shaders/Lit.glsl", "Shader 'LitShader' from 'assets/shaders/Lit.glsl': its GL_FRAGMENT_SHADER "
                                    "stage does not compile: "},
        {"assets/shaders/hdr.glsl", "Shader 'HDRShader' from 'assets/shaders/hdr.glsl': its GL_VERTEX_SHADER "
                                    "stage does not compile: "},
        {"assets/shaders/Emissive.glsl", "Shader 'EmissiveShader' from 'assets/shaders/Emissive.glsl': its stages "
                                         "GL_VERTEX_SHADER, GL_FRAGMENT_SHADER do not link: "},
        {"assets/shaders/Plain.glsl", "Shader 'PlainShader' from 'assets/shaders/Plain.glsl': it has no "
                                      "GL_FRAGMENT_SHADER stage"},
    };
    const size_t line = output.find(summary);
    ASSERT_NE(line, std::string::npos) << output;
    const std::string summaryLine = output.substr(line, output.find('\n', line) - line);
    for (const auto& broken : shadersBroken) {
        SCOPED_TRACE(broken.file);
        EXPECT_NE(output.find(broken.error), std::string::npos) << output;
        EXPECT_NE(summaryLine.find(broken.file), std::string::npos) << summaryLine;
    }
    EXPECT_EQ(output.find("Files loaded successfully!"), std::string::npos) << output;
    EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
}
