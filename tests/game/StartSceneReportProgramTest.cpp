// The game started on a start scene that holds nothing, or whose values the
// reader could not all take: it runs, says why, and its start-up summary
// lists the scene (as not read, or as read in part) instead of claiming
// success.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartupSummary.h"
#include "support/RunFolder.h"

namespace {

// A player and its head, the one camera, with the values a row puts in.
std::string SmallScene(const std::string& camera, const std::string& radius = "0.3",
                       const std::string& translation = "[0, 1.2, 0]")
{
    return "MainCamera: 7002\nEntities:\n"
           "  - Entity: 7001\n"
           "    TagComponent: {Tag: Player}\n"
           "    TransformComponent: {Translation: " + translation + ", Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n"
           "    CharacterControllerComponent: {Active: true, Head: 7002, TranslationSpeed: 5, RotationSpeed: 0.002,\n"
           "                                   StandingHeight: 2, CrouchingHeight: 1.2, Radius: " + radius + "}\n"
           "  - Entity: 7002\n"
           "    TagComponent: {Tag: Head}\n"
           "    ParentComponent: {Parent: 7001}\n"
           "    CameraComponent: {" + camera + "}\n";
}

const std::string Camera = "FOV: 1, Near: 0.05, Far: 100";

const std::string NotRead = "Not every file could be read at start (see the lines above), the game goes on "
                            "without: assets/scenes/test.scene";
const std::string InPart = "Not every file could be read at start (see the lines above), the game goes on with "
                           "these read in part: assets/scenes/test.scene";

struct Row {
    const char* name;
    std::string scene;
    std::string said; // part of one line of the output
    std::string summary; // the start-up summary's line
};

void StartOnEach(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSupport::RunFolder folder(row.scene);
        folder.Write("config.yaml", "window: {width: 160, height: 100}\n");
        const auto summary = TestSupport::StartupSummary::Of(folder.Path());
        ASSERT_TRUE(summary.WindowShown) << summary.Output;
        EXPECT_EQ(summary.Line, row.summary) << summary.Output;
        EXPECT_NE(summary.Output.find(row.said), std::string::npos) << summary.Output;
        EXPECT_EQ(summary.Output.find("Files loaded successfully!"), std::string::npos) << summary.Output;
    }
}

} // namespace

// An empty world is no success: the scene is named as not read.
TEST(Program, AStartSceneThatHoldsNothingIsListedAsNotRead)
{
    const std::string empty = "Scene file assets/scenes/test.scene is empty";
    StartOnEach({
        {"no bytes", "", empty, NotRead},
        {"only comments", "# The arena\n# comes later\n", empty, NotRead},
        {"an empty first document", "---\n...\n---\n" + SmallScene(Camera),
         empty + ": its first YAML document holds nothing", NotRead},
        // Read as a scene, a misspelt "Entities:" would give an empty one.
        {"no key of a scene file", "Entites:\n  - Entity: 7001\n",
         "Scene file assets/scenes/test.scene holds none of the keys of a scene file", NotRead},
    });
}

// One value of each check the reader makes before it keeps a default, and one
// of what it passes over; the other values of each check are rows of the
// reader's own tests.
TEST(Program, AStartSceneWithAValueThatKeepsTheDefaultIsListedAsReadInPart)
{
    const std::string kept = "; the default is kept";
    StartOnEach({
        {"a field of view of 0", SmallScene("FOV: 0, Near: 0.05, Far: 100"),
         "entity 7002: CameraComponent has a field of view outside (0, pi)" + kept, InPart},
        {"a near plane at the far one", SmallScene("FOV: 1, Near: 100, Far: 100"),
         "entity 7002: CameraComponent needs 0 < Near < Far" + kept, InPart},
        {"a controller radius of 0", SmallScene(Camera, "0"),
         "entity 7001: CharacterControllerComponent needs Radius > 0 and both heights above twice the radius" + kept,
         InPart},
        {"a translation that is no number", SmallScene(Camera, "0.3", "[.nan, 1.2, 0]"),
         "entity 7001: TransformComponent Translation is not a finite number" + kept, InPart},
        // Not a default, but read in part all the same: saved, the file changes.
        {"a second entity under the head's identifier", SmallScene(Camera) + "  - Entity: 7002\n",
         "a second entity with the identifier 7002 gets the fresh identifier", InPart},
        // Ignored, but a save would not write it.
        {"a key the reader does not know", SmallScene(Camera) + "    Helmet: {}\n",
         "line 12: entity 7002: Helmet is not a component this reader knows; it is ignored", InPart},
    });
}
