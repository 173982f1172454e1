// The start scene is shipped in the scene writer's own words: read and saved
// unchanged, every entity keeps its text, and the entities come out in the
// writer's order (the last one made first, so the file's last entity first).
//
// After a hand edit of the start scene, run this test with
// EV_WRITE_SHIPPED_FILES=1 in the environment (from the repository root, as
// ctest does): it then writes the start scene again through the writer,
// keeping the file's order of entities, instead of comparing, e.g.
//     EV_WRITE_SHIPPED_FILES=1 build/dev/tests/tests_game --gtest_filter='StartSceneFile.*'
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/library/LibraryFile.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "SceneText.h"
#include "scenefile/GameSceneHooks.h"
#include "support/TempDir.h"
#include "support/TestApplication.h"

namespace {

using GameTest::SceneText;

constexpr const char* StartScene = "assets/scenes/test.scene";

TEST(StartSceneFile, SavedUnchangedEveryEntityKeepsItsText)
{
    TestSupport::TestApplication app;
    InstallGameSceneHooks();
    auto scene = std::make_shared<Engine::Scene>();
    ASSERT_TRUE(Engine::SceneSerializer(scene).Deserialize(StartScene));
    const SceneText saved(Engine::SceneSerializer(scene).SerializeToText());
    scene.reset();

    std::vector<std::string> fileOrder = saved.Entities;
    std::reverse(fileOrder.begin(), fileOrder.end());
    const char* rewrite = std::getenv("EV_WRITE_SHIPPED_FILES");
    if (rewrite && std::string(rewrite) == "1") {
        std::string text = saved.Head;
        for (const std::string& entity : fileOrder)
            text += entity;
        ASSERT_TRUE(Engine::LibraryFile::Write("Scene", StartScene, text));
        return;
    }

    const SceneText file(TestSupport::ReadFile(StartScene));
    ASSERT_GE(file.Entities.size(), 20u);
    EXPECT_EQ(saved.Head, file.Head);
    ASSERT_EQ(fileOrder.size(), file.Entities.size());
    for (size_t i = 0; i < fileOrder.size(); ++i)
        EXPECT_EQ(fileOrder[i], file.Entities[i]) << "write the start scene again with EV_WRITE_SHIPPED_FILES=1 "
                                                     "(see this test's file)";
}

} // namespace
