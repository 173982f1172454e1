/*
 * Runs the game as a process of its own and judges it from outside: by its exit status, by what it
 * prints and by the window it opens. Each row or case gets a fresh folder as the program's working
 * directory, so that configuration and assets are exactly what the case needs. A start that is
 * refused must end by itself with status 1 and its reason in the output, while a good start must
 * show a window and end with status 0 once asked to close. The output is searched after the end of
 * the run, when the shutdown lines are in it too.
 */
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "GameProgram.h"
#include "StartupSummary.h"
#include "support/ProgramWindow.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using TestSupport::Program;

TEST(Program, WhenItCannotStartItSaysWhyAndExitsWithAnError)
{
    // The second row needs no old driver: Mesa reports the version named in
    // MESA_GL_VERSION_OVERRIDE, so the program meets 3.3 on a display that works.
    const struct {
        const char* what;
        bool withDisplay;
        std::vector<std::string> environment;
        std::vector<std::string> lines;
    } rows[] = {
        {"no display", false, {}, {"GLFW Error (65544)", "Ember Vigil cannot start: Could not initialise GLFW"}},
        {"OpenGL older than 4.5", true, {"MESA_GL_VERSION_OVERRIDE=3.3"},
         {"OpenGL 3.3 is too old: 4.5 is required", "Ember Vigil cannot start"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the program and so destroyed after it: the working directory outlasts
        // the object that runs in it.
        TestSupport::RunFolder folder;
        Program program(folder.Path(), row.withDisplay, row.environment);
        ASSERT_TRUE(program.Started());
        const std::optional<int> status = program.Wait(60s);
        ASSERT_TRUE(status.has_value()) << "still running";
        const std::string output = program.Output();
        // WEXITSTATUS means something only after a normal exit, so a death by signal has to stop
        // the row here.
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status) << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(*status), 1) << output;
        for (const std::string& line : row.lines)
            EXPECT_NE(output.find(line), std::string::npos) << line << " missing from:\n" << output;
        // Status 1 alone would not tell a refused start from a memory error, as AddressSanitizer
        // exits with 1 by default too.
        EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
    }
}

TEST(Program, OpensItsWindowFromTheConfigurationAndEndsCleanlyOnClose)
{
    const struct {
        const char* what;
        std::string config;
        int width;
        int height;
    } rows[] = {
        // The file as it ships, written out here: the repository's own copy is the
        // player's to change.
        {"every key at its default",
         "application:\n  brightness: 1.0\n  brightness2D: 1.0\n  exposure: 1.0\n"
         "window:\n  width: 1280\n  height: 750\n  refreshRate: -1\n  fullscreen: false\n",
         1280, 750},
        {"a smaller window", "window: {width: 800, height: 600}\n", 800, 600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::RunFolder folder;
        folder.Write("config.yaml", row.config);

        Program program(folder.Path(), true);
        ASSERT_TRUE(program.Started());
        TestSupport::XConnection x;
        ASSERT_TRUE(x.IsOpen());
        // Zero stands for no window within the time; every question to the X server below needs a
        // real one.
        const unsigned long window = TestSupport::WaitForWindow(x, program, 60s);
        ASSERT_NE(window, 0u) << program.Output();
        EXPECT_EQ(x.Title(window), "Ember Vigil");
        int width = 0, height = 0;
        x.Size(window, width, height);
        EXPECT_EQ(width, row.width);
        EXPECT_EQ(height, row.height);

        // Title and size are asked for before this request, because the window goes away with the
        // program.
        x.CloseRequest(window);
        const std::optional<int> status = program.Wait(60s);
        ASSERT_TRUE(status.has_value()) << "the close request did not end the run";
        const std::string output = program.Output();
        ASSERT_TRUE(WIFEXITED(*status)) << output;
        EXPECT_EQ(WEXITSTATUS(*status), 0) << output;
        for (const std::string& line :
             {"Creating window Ember Vigil (" + std::to_string(row.width) + ", " + std::to_string(row.height) + ")",
              std::string("OpenGL Info:\n  Vendor: "), std::string("  Version: 4.5"), std::string("ImGuiAPI::Init..."),
              std::string("ImGuiAPI::Shutdown...")})
            EXPECT_NE(output.find(line), std::string::npos) << line << " missing from:\n" << output;
        // Configuration and fonts were read without trouble.
        EXPECT_EQ(output.find("could not be loaded"), std::string::npos) << output;
        EXPECT_NE(output.find("Files loaded successfully!"), std::string::npos) << output;
        EXPECT_EQ(output.find("default settings"), std::string::npos) << output;
    }
}

// Started outside the repository root: one line says why and how to start it,
// instead of one line for every file it could not find.
TEST(Program, WithoutAnAssetsFolderItSaysHowToStart)
{
    // A bare temporary folder instead of a RunFolder, so that there is no assets folder in it.
    TestSupport::TempDir folder;
    Program program(folder.Path(), true);
    ASSERT_TRUE(program.Started());
    const std::optional<int> status = program.Wait(60s);
    ASSERT_TRUE(status.has_value()) << "still running";
    const std::string output = program.Output();
    ASSERT_TRUE(WIFEXITED(*status)) << output;
    EXPECT_EQ(WEXITSTATUS(*status), 1) << output;
    EXPECT_NE(output.find("Ember Vigil cannot start: there is no \"assets\" folder in the working directory " +
                          folder.Path().string() + "; start the game from the repository root"),
              std::string::npos)
        << output;
    for (const char* line : {"Could not", "cannot open", "Deserialize", "successfully"})
        EXPECT_EQ(output.find(line), std::string::npos) << line << " in:\n" << output;
}

// The libraries and the start scene are read but the start scene is missing:
// the start-up summary names it and does not claim success.
TEST(Program, AMissingStartSceneIsNamedInsteadOfClaimingSuccess)
{
    TestSupport::RunFolder folder(TestSupport::RunFolder::NoScenes);
    folder.Write("config.yaml", "window: {width: 160, height: 100}\n");

    const auto summary = TestSupport::StartupSummary::Of(folder.Path());
    ASSERT_TRUE(summary.WindowShown) << summary.Output;
    // A missing scene does not prevent the start: the window still appears and the run still comes
    // to an end.
    ASSERT_TRUE(summary.Status.has_value());
    EXPECT_NE(summary.Line.find("assets/scenes/test.scene"), std::string::npos) << summary.Line;
    EXPECT_EQ(summary.Output.find("Files loaded successfully!"), std::string::npos) << summary.Output;
}
