#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "support/LogCapture.h"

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
