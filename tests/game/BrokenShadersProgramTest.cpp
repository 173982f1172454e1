/*
 * Builds a private run folder whose shader files fail in four different ways, runs the whole
 * program in it once, and then searches the captured text. The folder must be complete before
 * StartupSummary::Of starts the program, since every check reads that single run. Each broken file
 * is matched twice: its full error in the output, and its path in the summary line.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "StartupSummary.h"
#include "support/RunFolder.h"

namespace fs = std::filesystem;

namespace {

// Each constant carries its own "#type" line, so a file joined from a good section and a bad one
// has a single fault.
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
    // remove takes away one entry, and for a link not its target. The recursive copy then gives
    // the folder its own shaders, so the writes below do not land in the working directory's
    // assets.
    fs::remove(shaders);
    fs::copy(fs::current_path() / "assets/shaders", shaders, fs::copy_options::recursive);
    folder.Write("assets/shaders/Lit.glsl", std::string(GoodVertex) +
                                                "#type fragment\n#version 450 core\nout vec4 o_Color;\n"
                                                "void main() { o_Color = vec4(undefinedColour, 1.0); }\n");
    // This file is absent from the library written below; its error shows that the renderer's own
    // shaders are reported too.
    folder.Write("assets/shaders/hdr.glsl",
                 "#type vertex\n#version 450 core\nvoid main() { gl_Position = undefinedPosition; }\n" +
                     std::string(GoodFragment));
    // Both stages compile alone. The fragment stage reads v_Emission, which the vertex stage never
    // writes, so the failure comes only at linking.
    folder.Write("assets/shaders/Emissive.glsl",
                 std::string(GoodVertex) + "#type fragment\n#version 450 core\nin vec4 v_Emission;\n"
                                           "out vec4 o_Color;\nvoid main() { o_Color = v_Emission; }\n");
    folder.Write("assets/shaders/Plain.glsl", GoodVertex);
    fs::remove(folder.Path() / "assets/ShaderLibrary.yaml");
    folder.Write("assets/ShaderLibrary.yaml", "ShaderLibrary: Untitled\nShaders:\n"
                                              "  - {Shader: EmissiveShader, Path: assets/shaders/Emissive.glsl}\n"
                                              "  - {Shader: LitShader, Path: assets/shaders/Lit.glsl}\n"
                                              "  - {Shader: PlainShader, Path: assets/shaders/Plain.glsl}\n");

    const auto summary = TestSupport::StartupSummary::Of(folder.Path());
    ASSERT_TRUE(summary.WindowShown) << summary.Output;
    ASSERT_TRUE(summary.Status.has_value()) << "the close request did not end the run";
    // WEXITSTATUS means something only after a normal exit, so a run ended by a signal must stop
    // the test here.
    ASSERT_TRUE(WIFEXITED(*summary.Status)) << summary.Output;
    EXPECT_EQ(WEXITSTATUS(*summary.Status), 0) << summary.Output;

    // Each expected error stops where the driver's own message would begin, as that wording
    // differs between drivers.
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
    for (const auto& broken : shadersBroken) {
        SCOPED_TRACE(broken.file);
        EXPECT_NE(summary.Output.find(broken.error), std::string::npos) << summary.Output;
        EXPECT_NE(summary.Line.find(broken.file), std::string::npos) << summary.Line;
    }
    EXPECT_EQ(summary.Output.find("Files loaded successfully!"), std::string::npos) << summary.Output;
    EXPECT_EQ(summary.Output.find("Sanitizer"), std::string::npos) << summary.Output;
}
