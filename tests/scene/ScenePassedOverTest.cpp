// What the scene reader passes over: keys it does not know at every level of
// the file, a second key of one name, and references to identifiers that no
// entity holds. Each is still ignored (the rest is read), but named once with
// the file and line, and the file counts as read in part, so that a save over
// it keeps the file first. A file whose top level holds no key of a scene
// file is not read at all.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/StartupReport.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "NewScene.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace Engine;
using SceneTests::NewScene;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;

namespace {

// Lines 3 to 6 (the first entity's) are what each row adds to.
std::string LampScene(const std::string& top, const std::string& lamp, const std::string& rest = "")
{
    return "Scene: Untitled\n" + top + "Entities:\n  - Entity: 9101\n    TagComponent: {Tag: Lamp}\n" + lamp + rest;
}

const std::string Light = "    PointLightComponent: {Color: [1, 1, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25}\n";
const std::string Controller = "    CharacterControllerComponent: {Active: true, Head: 9102, TranslationSpeed: 5, "
                               "RotationSpeed: 0.002, StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0.3}\n";
const std::string Second = "  - Entity: 9102\n    TagComponent: {Tag: Wick}\n";

Entity Tagged(Scene& scene, const std::string& tag)
{
    for (EntityId id : scene.GetRegistry().Entities())
        if (scene.GetEntity(id).GetComponent<Core::TagComponent>().Tag == tag)
            return scene.GetEntity(id);
    return {};
}

} // namespace

TEST(ScenePassedOver, EachKeyOrReferencePassedOverIsNamedWithItsLineAndTheFileIsReadInPart)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> lines; // the warnings, each after "Scene file <path>: "
    };
    const std::string in = "line 5: entity 9101: ";
    const Row rows[] = {
        {"a top-level key", LampScene("Lights: on\n", Light),
         {"line 2: Lights is not a key of a scene file; it is ignored"}},
        {"a second top-level key", LampScene("Spectator: false\nSpectator: true\n", Light),
         {"line 3: a second Spectator is ignored; only the first is read"}},
        {"a top-level key that is not a name", LampScene("[1, 2]: x\n", Light),
         {"line 2: a key that is not a name is ignored"}},
        {"a merge key in an entity", LampScene("", Light + "    <<: {ShadowComponent: {}}\n"),
         {"line 6: entity 9101: << is not a component this reader knows; it is ignored"}},
        {"a second block of one kind", LampScene("", Light + Light),
         {"line 6: entity 9101: a second PointLightComponent is ignored; only the first is read"}},
        {"a key inside a block with keys",
         LampScene("", "    PointLightComponent: {Color: [1, 1, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25, "
                       "Range: 9}\n"),
         {in + "PointLightComponent: Range is not a key this reader knows; it is ignored"}},
        {"a second key inside a block",
         LampScene("", "    PointLightComponent: {Color: [1, 1, 1], Constant: 1, Linear: 0.5, Quadratic: 0.25, "
                       "Linear: 0.75}\n"),
         {in + "PointLightComponent: a second Linear is ignored; only the first is read"}},
        {"a key inside a block without keys", LampScene("", Light + "    ShadowComponent: {Soft: true}\n"),
         {"line 6: entity 9101: ShadowComponent: Soft is not a key this reader knows; it is ignored"}},
        {"a key inside the tag", "Entities:\n  - Entity: 9101\n    TagComponent: {Tag: Lamp, Colour: red}\n" + Light,
         {"line 3: entity 9101: TagComponent: Colour is not a key this reader knows; it is ignored"}},
        {"a key inside the transform",
         LampScene("", Light + "    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], "
                               "Scale: [1, 1, 1], Skew: 0}\n"),
         {"line 6: entity 9101: TransformComponent: Skew is not a key this reader knows; it is ignored"}},
        {"a key inside a block that is left out",
         LampScene("", Light + "    CameraComponent: {FOV: 1, Near: 0.1, Farr: 100}\n"),
         {"line 6: entity 9101: CameraComponent is left out: it has no Far",
          "line 6: entity 9101: CameraComponent: Farr is not a key this reader knows; it is ignored"}},
        {"a parent no entity holds", LampScene("", Light + "    ParentComponent: {Parent: 9999, Of: 1}\n"),
         {"line 6: entity 9101: ParentComponent: Of is not a key this reader knows; it is ignored",
          "line 6: entity 9101: ParentComponent Parent names 9999, which no entity of the file has; the entity is a "
          "root"}},
        {"a head no entity holds", LampScene("", Light + Controller),
         {"line 6: entity 9101: CharacterControllerComponent Head names 9102, which no entity of the file has; the "
          "controller has no head"}},
        {"a main camera no entity holds", LampScene("MainCamera: 9102\n", Light),
         {"line 2: MainCamera names 9102, which no entity of the file has; no main camera is set"}},
        // One line for every entity that has it, with their count.
        {"a key many entities have",
         LampScene("", Light + "    ShadowComponent: {Soft: true}\n",
                   Second + "    ShadowComponent: {Soft: true, Soft: false}\n"),
         {"line 6: entity 9101: ShadowComponent: Soft is not a key this reader knows; it is ignored (2 entities "
          "have it)"}},
        // Read whole: the references reach their entities.
        {"references that reach their entities",
         LampScene("MainCamera: 9102\n", Light + Controller, Second + "    ParentComponent: {Parent: 9101}\n"), {}},
    };
    TestSupport::TempDir folder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder.Write("passed.scene", row.text).string();
        StartupReport::Begin();
        TestSupport::LogCapture log;
        auto scene = NewScene();
        EXPECT_EQ(SceneSerializer(scene).Deserialize(path), row.lines.empty());
        EXPECT_TRUE(StartupReport::Missing().empty());
        EXPECT_EQ(StartupReport::PartlyRead(),
                  row.lines.empty() ? std::vector<std::string>{} : std::vector<std::string>{path});
        std::vector<std::string> expected;
        for (const std::string& line : row.lines)
            expected.push_back("Scene file " + path + ": " + line);
        EXPECT_EQ(log.Warnings(), expected);
        Entity lamp = Tagged(*scene, "Lamp");
        ASSERT_TRUE(lamp);
        // The rest is read all the same.
        ASSERT_TRUE(lamp.HasComponent<Renderer::PointLightComponent>());
        EXPECT_EQ(lamp.GetComponent<Renderer::PointLightComponent>().Linear, 0.5f);
    }
    StartupReport::Begin();
}

// A misspelt "Entities:" read as a scene would give an empty one, which a
// save would then write over the file.
TEST(ScenePassedOver, ATopLevelWithoutAKeyOfASceneFileIsNotRead)
{
    TestSupport::TempDir folder;
    const std::string path =
        folder.Write("misspelt.scene", "Entites:\n  - Entity: 9201\n    TagComponent: {Tag: Lamp}\n").string();
    StartupReport::Begin();
    TestSupport::LogCapture log;
    auto scene = NewScene();
    EXPECT_FALSE(SceneSerializer(scene).Deserialize(path));
    EXPECT_EQ(scene->GetRegistry().Alive(), 0u);
    EXPECT_EQ(StartupReport::Missing(), std::vector<std::string>{path});
    EXPECT_TRUE(StartupReport::PartlyRead().empty());
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{
                  "Scene file " + path + ": line 1: Entites is not a key of a scene file; it is ignored",
                  "Scene file " + path + " holds none of the keys of a scene file (Scene, MainCamera, Spectator, "
                                         "Entities); nothing is read",
              }));
    StartupReport::Begin();
}
