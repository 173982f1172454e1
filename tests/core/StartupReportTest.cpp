#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/ApplicationConfig.h"
#include "Engine/core/StartupReport.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::StartupReport;

// Each case begins a report of its own, as an application's start does.

TEST(StartupReport, EverythingReadGivesTheSuccessLineOnce)
{
    StartupReport::Begin();
    TestSupport::LogCapture log;
    StartupReport::Finish();
    StartupReport::Finish();
    EXPECT_EQ(log.Count("Files loaded successfully!"), 1) << log.Text();
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}

TEST(StartupReport, OneLineNamesWhatWasNotReadAndNothingClaimsSuccess)
{
    StartupReport::Begin();
    TestSupport::LogCapture log;
    StartupReport::NotRead("assets/MeshLibrary.yaml");
    StartupReport::NotRead("assets/scenes/test.scene");
    StartupReport::NotRead("assets/MeshLibrary.yaml");
    StartupReport::Finish();
    // Read after the start (the editor opening a file) is not part of it.
    StartupReport::NotRead("later.scene");

    EXPECT_EQ(StartupReport::Missing(),
              (std::vector<std::string>{"assets/MeshLibrary.yaml", "assets/scenes/test.scene"}));
    ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
    EXPECT_NE(log.Warnings()[0].find("assets/MeshLibrary.yaml, assets/scenes/test.scene"), std::string::npos)
        << log.Warnings()[0];
    EXPECT_EQ(log.Count("successfully"), 0) << log.Text();
}

TEST(StartupReport, FilesReadInPartAreListedApartAndAFileNotReadOnlyOnce)
{
    StartupReport::Begin();
    TestSupport::LogCapture log;
    StartupReport::ReadInPart("assets/objects/rock.obj");
    StartupReport::ReadInPart("assets/textures/skybox/top.jpg");
    StartupReport::NotRead("assets/textures/skybox/top.jpg");
    StartupReport::ReadInPart("assets/textures/skybox/top.jpg");
    StartupReport::Finish();

    EXPECT_EQ(StartupReport::Missing(), std::vector<std::string>{"assets/textures/skybox/top.jpg"});
    EXPECT_EQ(StartupReport::PartlyRead(), std::vector<std::string>{"assets/objects/rock.obj"});
    ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
    EXPECT_NE(log.Warnings()[0].find("Not every file could be read at start (see the lines above), the game goes on "
                                     "without: assets/textures/skybox/top.jpg; read in part: assets/objects/rock.obj"),
              std::string::npos)
        << log.Warnings()[0];
    EXPECT_EQ(log.Count("successfully"), 0) << log.Text();
}

TEST(StartupReport, OnlyFilesReadInPartStillMakeNoClaimOfSuccess)
{
    StartupReport::Begin();
    TestSupport::LogCapture log;
    StartupReport::ReadInPart("assets/objects/rock.obj");
    StartupReport::Finish();
    ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
    EXPECT_NE(log.Warnings()[0].find("Not every file could be read at start (see the lines above), the game goes on "
                                     "with these read in part: assets/objects/rock.obj"),
              std::string::npos)
        << log.Warnings()[0];
    EXPECT_EQ(log.Count("successfully"), 0) << log.Text();
}

// The settings file is read before the application begins its report; handed
// over, it is listed like every other file: read in part for a value or a
// key it could not take, not read when it cannot be read at all.
TEST(StartupReport, TheSettingsFileIsListedLikeEveryOtherFile)
{
    const struct {
        const char* what;
        std::optional<std::string> text; // none: no file
        bool notRead;
        bool readInPart;
    } rows[] = {
        {"read whole", "window: {width: 800, height: 600}\n", false, false},
        {"an empty file", "", false, false},
        {"a key spelt wrong", "window: {widht: 800}\n", false, true},
        {"a value of the wrong kind", "application: {exposure: bright}\n", false, true},
        {"a width out of range", "window: {width: 0}\n", false, true},
        {"broken YAML", "window: {width: 800\n", true, false},
        {"no file", std::nullopt, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        const std::string path = (dir.Path() / "config.yaml").string();
        if (row.text)
            dir.Write("config.yaml", *row.text);
        const Engine::ApplicationConfig config(path);

        StartupReport::Begin();
        TestSupport::LogCapture log;
        config.AddToStartupReport();
        StartupReport::Finish();
        EXPECT_EQ(StartupReport::Missing(), row.notRead ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_EQ(StartupReport::PartlyRead(),
                  row.readInPart ? std::vector<std::string>{path} : std::vector<std::string>{});
        EXPECT_EQ(log.Count("Files loaded successfully!"), row.notRead || row.readInPart ? 0 : 1) << log.Text();
    }
    StartupReport::Begin();
}

// A file read in part keeps its mark beside a file not read, and an entry's
// file is named with the entry only while that entry is read. An entry's file
// its reader first read in part and then gave up (a mesh whose odd face was
// dropped before its parse failed) is listed once, as not read.
TEST(StartupReport, ReadInPartStaysBesideAnEntrysFileNotRead)
{
    StartupReport::Begin();
    TestSupport::LogCapture log;
    StartupReport::ReadInPart("assets/scenes/test.scene");
    {
        const StartupReport::EntryFile entry("assets/scenes/test.scene", "the shader \"Odd\"");
        StartupReport::NotRead("assets/scenes/test.scene");
        StartupReport::NotRead("assets/objects/rock.mtl");
    }
    {
        const StartupReport::EntryFile entry("assets/objects/rock.obj", "the mesh \"Rock\"");
        StartupReport::ReadInPart("assets/objects/rock.obj");
        StartupReport::NotRead("assets/objects/rock.obj");
    }
    {
        const StartupReport::EntryFile entry("assets/shaders/odd.glsl", "the shader \"Nul\"");
        StartupReport::NotRead("assets/shaders/odd.glsl");
        StartupReport::ReadInPart("assets/shaders/odd.glsl");
    }
    StartupReport::NotRead("assets/shaders/hdr.glsl");
    StartupReport::Finish();
    EXPECT_EQ(log.Count("Not every file could be read at start (see the lines above), the game goes on without: "
                        "assets/scenes/test.scene as the shader \"Odd\", assets/objects/rock.mtl, "
                        "assets/objects/rock.obj as the mesh \"Rock\", assets/shaders/odd.glsl as the shader "
                        "\"Nul\", assets/shaders/hdr.glsl; read in part: assets/scenes/test.scene"),
              1)
        << log.Text();
    EXPECT_EQ(StartupReport::PartlyRead(), std::vector<std::string>{"assets/scenes/test.scene"});
    StartupReport::Begin();
}
