// A start scene with what the scene reader passes over (keys it does not
// know at each level, a second block of one kind, a key in a game block, a
// parent no entity holds), and one whose top level has no key of a scene
// file: read at start, listed by the start-up report, saved over through
// File > Save. The save cannot write what was passed over, so the file as it
// was, every byte of it, is kept beside it first.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "ExampleLayer.h"
#include "scenefile/GameSceneHooks.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"
#include "support/ScriptedChooser.h"
#include "support/TestApplication.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

const std::string Stranger = "  - Entity: 990001\n"
                             "    TagComponent: {Tag: Stranger, Mood: calm}\n"
                             "    ParentComponent: {Parent: 990999}\n"
                             "    PointLightComponent: {Color: [1, 1, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25, "
                             "Range: 9}\n"
                             "    PointLightComponent: {Color: [0, 0, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25}\n"
                             "    WalkingSoundComponent: {Sound: Footsteps, Volume: 2}\n"
                             "    Aura: {}\n";

struct Saved {
    std::vector<std::string> notRead, partlyRead; // by the start-up report
    std::string log;
};

// Starts the game's world layer on the start scene and saves over it.
Saved StartAndSaveOver(const fs::path& file)
{
    InstallGameSceneHooks();
    TestSupport::ScriptedChooser chooser;
    chooser.Choose(file.string());
    TestSupport::LogCapture log;
    Saved saved;
    {
        TestSupport::TestApplication app;
        auto* layer = new ExampleLayer();
        app.PushLayer(layer);
        saved.notRead = StartupReport::Missing();
        saved.partlyRead = StartupReport::PartlyRead();
        layer->SaveScene(); // File > Save, over the start scene
    }
    saved.log = log.Text();
    EXPECT_EQ(log.Count("was read incompletely; the file as it was is kept as " + file.string() + ".bak"), 1)
        << log.Text();
    return saved;
}

const std::vector<std::string> StartScene{"assets/scenes/test.scene"};

} // namespace

TEST(PassedOverSave, WhatTheReaderPassesOverIsKeptInTheBackupOfASaveOverIt)
{
    const std::string shipped = TestSupport::ReadFile(fs::current_path() / "assets/scenes/test.scene");
    const std::string head = "Spectator: false\n";
    ASSERT_EQ(shipped.find(head), shipped.find('\n', shipped.find("MainCamera")) + 1);
    std::string original = shipped;
    original.insert(original.find(head) + head.size(), "Weather: rain\n");
    original += Stranger;

    TestSupport::RunFolder folder(original);
    TestSupport::WorkingFolder inFolder(folder.Path());
    const fs::path file = folder.Path() / "assets/scenes/test.scene";
    const Saved saved = StartAndSaveOver(file);
    EXPECT_TRUE(saved.notRead.empty());
    EXPECT_EQ(saved.partlyRead, StartScene);
    for (const char* named : {"Weather", "TagComponent: Mood", "Parent names 990999", "PointLightComponent: Range",
                              "a second PointLightComponent", "WalkingSoundComponent: Volume", "Aura"})
        EXPECT_NE(saved.log.find(named), std::string::npos) << named << "\n" << saved.log;
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), original);

    // Saved without what was passed over, the file reads whole.
    const std::string text = TestSupport::ReadFile(file);
    for (const char* gone : {"Weather", "Mood", "990999", "Range: 9", "[0, 0, 1]", "Volume: 2", "Aura"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
    TestSupport::TestApplication app;
    TestSupport::LogCapture log;
    EXPECT_TRUE(SceneSerializer(std::make_shared<Scene>()).Deserialize(file.string()));
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}

// Read as a scene, a misspelt "Entities:" would give an empty one, and the
// save an empty file.
TEST(PassedOverSave, AStartSceneWithoutAKeyOfASceneFileIsNotReadAndKeptInTheBackup)
{
    const std::string original = "Entites:\n  - Entity: 990002\n    TagComponent: {Tag: Lamp}\n";
    TestSupport::RunFolder folder(original);
    TestSupport::WorkingFolder inFolder(folder.Path());
    const fs::path file = folder.Path() / "assets/scenes/test.scene";
    const Saved saved = StartAndSaveOver(file);
    EXPECT_EQ(saved.notRead, StartScene);
    EXPECT_TRUE(saved.partlyRead.empty());
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), original);
    EXPECT_EQ(TestSupport::ReadFile(file), "Scene: Untitled\nSpectator: false\nEntities: []\n");
}
