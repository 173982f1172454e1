// The game started with a misspelt setting, a shader entry that names the
// start scene and an interface settings file it cannot read: its start-up
// summary lists each file for what it is.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "StartupSummary.h"
#include "support/RunFolder.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

TEST(Program, TheStartUpSummaryListsEachFileForWhatItIs)
{
    // Two entities of one identifier: the start scene is read in part.
    TestSupport::RunFolder folder("Entities:\n"
                                  "  - Entity: 5\n    TagComponent: {Tag: First}\n"
                                  "  - Entity: 5\n    TagComponent: {Tag: Second}\n");
    folder.Write("config.yaml", "window: {widht: 160, width: 160, height: 100}\n");
    const std::string shaders = TestSupport::ReadFile(fs::current_path() / "assets/ShaderLibrary.yaml");
    fs::remove(folder.Path() / "assets/ShaderLibrary.yaml");
    folder.Write("assets/ShaderLibrary.yaml",
                 shaders + "  - Shader: SceneShader\n    Path: assets/scenes/test.scene\n");
    fs::create_directory(folder.Path() / "imgui.ini");

    const auto summary = TestSupport::StartupSummary::Of(folder.Path());
    ASSERT_TRUE(summary.WindowShown) << summary.Output;
    EXPECT_EQ(summary.Line, "Not every file could be read at start (see the lines above), the game goes on without: "
                            "assets/scenes/test.scene as the shader \"SceneShader\", imgui.ini; read in part: "
                            "assets/scenes/test.scene, config.yaml")
        << summary.Output;
    EXPECT_NE(summary.Output.find(
                  "config.yaml: line 1: window/widht is not a setting; it is ignored (did you mean window/width?)"),
              std::string::npos)
        << summary.Output;
}
