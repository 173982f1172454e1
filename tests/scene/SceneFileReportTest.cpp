// What the scene reader tells the start-up report and its caller of a file
// that holds nothing, or holds more than the scene takes: an empty file is
// read whole (a save over it loses nothing) but listed as not read; a file
// read in part is listed apart and answered false, so that a save over it
// keeps the original first.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "NewScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using SceneTests::NewScene;

TEST(SceneFileReport, EmptyFilesAreNotReadAndFilesReadInPartAreListedApart)
{
    enum class Listed { No, NotRead, InPart };
    struct Row {
        const char* name;
        std::string text;
        bool whole;        // what Deserialize answers
        Listed listed;     // by the start-up report
        std::size_t alive; // entities read
        std::string line;  // a warning or error line after "Scene file <path>", or its start
    };
    const std::string scene = "Scene: Untitled\nEntities:\n  - Entity: 9001\n    TagComponent: {Tag: Lamp}\n";
    const std::string added = ": line 5: entity 9001: "; // a block added to the scene's entity
    const std::string kept = "; the default is kept";
    const Row rows[] = {
        {"no bytes at all", "", true, Listed::NotRead, 0, " is empty"},
        {"only comments", "# the arena, some day\n\n   # more to come\n", true, Listed::NotRead, 0, " is empty"},
        {"an explicit null", "~\n", true, Listed::NotRead, 0, " is empty"},
        // The scene in the second document is not read, and not lost either.
        {"an empty first document before the scene", "---\n...\n---\n" + scene, false, Listed::NotRead, 0,
         " is empty: its first YAML document holds nothing, and a scene file is read from its first document "
         "only; the document after it is not read"},
        {"two documents after an empty one", "--- ~\n---\n" + scene + "---\n" + scene, false, Listed::NotRead, 0,
         " is empty: its first YAML document holds nothing, and a scene file is read from its first document only; "
         "the 2 documents after it are not read"},
        {"a second document after the scene", scene + "---\n" + scene, false, Listed::InPart, 1,
         ": line 6: a scene file is read from its first YAML document only; the document after it is left out"},
        // Each value a check refuses, keeping the default.
        {"a field of view of 0", scene + "    CameraComponent: {FOV: 0, Near: 0.1, Far: 100}\n", false,
         Listed::InPart, 1, added + "CameraComponent has a field of view outside (0, pi)" + kept},
        {"a negative field of view", scene + "    CameraComponent: {FOV: -1, Near: 0.1, Far: 100}\n", false,
         Listed::InPart, 1, added + "CameraComponent has a field of view outside (0, pi)" + kept},
        {"a near plane at 0", scene + "    CameraComponent: {FOV: 1, Near: 0, Far: 100}\n", false, Listed::InPart, 1,
         added + "CameraComponent needs 0 < Near < Far" + kept},
        {"a near plane at the far one", scene + "    CameraComponent: {FOV: 1, Near: 50, Far: 50}\n", false,
         Listed::InPart, 1, added + "CameraComponent needs 0 < Near < Far" + kept},
        {"a controller radius of 0",
         scene + "    CharacterControllerComponent: {Active: true, Head: 0, TranslationSpeed: 5, RotationSpeed: 0.002, "
                 "StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0}\n",
         false, Listed::InPart, 1,
         added + "CharacterControllerComponent needs Radius > 0 and both heights above twice the radius" + kept},
        {"a scale that is no number",
         scene + "    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], Scale: [1, .inf, 1]}\n", false,
         Listed::InPart, 1, added + "TransformComponent Scale is not a finite number" + kept},
        {"a light colour that is no number",
         scene + "    PointLightComponent: {Color: [.nan, 1, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25}\n", false,
         Listed::InPart, 1, added + "PointLightComponent Color is not a finite number" + kept},
        {"a parent loop", scene + "    ParentComponent: {Parent: 9001}\n", false, Listed::InPart, 1,
         ": line 5: entity 9001 is its own ancestor; it becomes a root"},
        {"a block left out", scene + "    CameraComponent: {FOV: 1, Near: 0.1}\n", false, Listed::InPart, 1,
         added + "CameraComponent is left out: it has no Far"},
        {"a repeated identifier", scene + "  - Entity: 9001\n", false, Listed::InPart, 2,
         ": line 5: a second entity with the identifier 9001 gets the fresh identifier"},
        {"text that does not parse", "Entities: [ broken\n", false, Listed::NotRead, 0, ": line "},
        {"the scene alone", scene, true, Listed::No, 1, ""},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Write("report.scene", row.text).string();
        StartupReport::Begin();
        TestSupport::LogCapture log;
        auto scene = NewScene();
        EXPECT_EQ(SceneSerializer(scene).Deserialize(path), row.whole);
        EXPECT_EQ(scene->GetRegistry().Alive(), row.alive);
        const std::vector<std::string> listed{path};
        EXPECT_EQ(StartupReport::Missing(), row.listed == Listed::NotRead ? listed : std::vector<std::string>{});
        EXPECT_EQ(StartupReport::PartlyRead(), row.listed == Listed::InPart ? listed : std::vector<std::string>{});
        if (row.line.empty())
            EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        else
            EXPECT_EQ(log.Count("Scene file " + path + row.line), 1) << log.Text();
    }
    StartupReport::Begin();
}
