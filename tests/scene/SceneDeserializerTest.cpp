// The scene reader against small hand-written files: references by identifier,
// the identifiers it keeps, and every way a file can be wrong.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "Engine/scene/Transform.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "NewScene.h"

using namespace Engine;
using SceneTests::NewScene;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;

namespace {

// Walks every entity of the registry and keeps those whose tag equals the text exactly. Entities
// without a tag component are passed over, and several may share a tag, so the result can hold
// none, one or many.
std::vector<Entity> WithTag(Scene& scene, const std::string& tag)
{
    std::vector<Entity> found;
    for (EntityId id : scene.GetRegistry().Entities()) {
        Entity entity = scene.GetEntity(id);
        if (entity.HasComponent<Core::TagComponent>() && entity.GetComponent<Core::TagComponent>().Tag == tag)
            found.push_back(entity);
    }
    return found;
}

// Looks up the one entity with a tag. None or several is recorded as a failure without stopping
// the test: with several the first is returned, with none an empty Entity.
Entity Only(Scene& scene, const std::string& tag)
{
    const std::vector<Entity> found = WithTag(scene, tag);
    EXPECT_EQ(found.size(), 1u) << tag;
    return found.empty() ? Entity() : found.front();
}

// What one read left behind: the scene, the return value of Deserialize and the lines it logged.
// Holding the scene keeps its entities for the checks after the read.
struct ReadResult {
    std::shared_ptr<Scene> scene;
    bool complete;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// Writes the text to a temporary file and reads it into a new scene while capturing the log.
// Folder and capture both end with this call, so a result holds the lines of its own read, and the
// checks work on the scene without its file.
ReadResult Read(const std::string& text)
{
    TestSupport::TempDir folder;
    const auto path = folder.Write("test.scene", text);
    TestSupport::LogCapture log;
    ReadResult result{NewScene(), false, {}, {}};
    result.complete = SceneSerializer(result.scene).Deserialize(path.string());
    result.errors = log.Errors();
    // A line found among the errors is not counted again as a warning, so the two lists share no
    // line and a row can expect exact counts.
    for (const std::string& warning : log.Warnings()) {
        if (std::find(result.errors.begin(), result.errors.end(), warning) == result.errors.end())
            result.warnings.push_back(warning);
    }
    return result;
}

bool AnyContains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// One scene file and what reading it must give. The counts do not show which data was kept, so
// each row also brings its own check of the scene and, where needed, the messages.
struct ReaderRow {
    const char* name;
    std::string text;
    bool complete;     // Deserialize reports the whole file read
    int warnings;      // warning lines
    std::function<void(const ReadResult&)> check;
};

} // namespace

TEST(SceneFileReader, Table)
{
    const ReaderRow rows[] = {
        {"child listed before its parent", R"(Scene: Untitled
Entities:
  - Entity: 1002
    TagComponent: {Tag: Child}
    ParentComponent: {Parent: 1001}
    CharacterHead: {}
  - Entity: 1001
    TagComponent: {Tag: Parent}
)",
         false, 1,
         [](const ReadResult& r) {
             // Entity 1002 refers to 1001 before 1001 has been read, so a parent has to be
             // resolvable after its child. The row's one warning and its incomplete result come
             // from CharacterHead, a block the reader does not know.
             Entity child = Only(*r.scene, "Child");
             EXPECT_EQ(child.GetParent(), Only(*r.scene, "Parent"));
         }},
        // Saved, the entity would have no parent block: read in part.
        {"unknown parent gives a null parent", R"(Entities:
  - Entity: 1003
    TagComponent: {Tag: Orphan}
    ParentComponent: {Parent: 4242}
)",
         false, 1,
         [](const ReadResult& r) {
             Entity orphan = Only(*r.scene, "Orphan");
             // The component stays but names no entity, unlike a cut cycle, where the component is
             // removed.
             ASSERT_TRUE(orphan.HasComponent<Core::ParentComponent>());
             EXPECT_TRUE(IsNull(orphan.GetComponent<Core::ParentComponent>().Parent));
             EXPECT_FALSE(orphan.GetParent());
         }},
        {"no tag and an empty tag", R"(Entities:
  - Entity: 1004
  - Entity: 1005
    TagComponent: {Tag: ""}
)",
         true, 0,
         [](const ReadResult& r) {
             // A missing tag block and an empty tag get different default names, and neither
             // counts as a loss: the read is complete and without warnings.
             EXPECT_EQ(Only(*r.scene, "Unknown Entity").GetID(), 1004u);
             EXPECT_EQ(Only(*r.scene, "Entity").GetID(), 1005u);
         }},
        // Each entity keeps what is written under it and the first the
        // identifier; every reference to it reaches the later one, as a later
        // entry replaces an earlier one. Saved, the file would change, so it
        // counts as read in part.
        {"repeated identifier: the first keeps it, the later one gets a fresh one and the references",
         R"(MainCamera: 1006
Entities:
  - Entity: 1006
    TagComponent: {Tag: First}
    TransformComponent: {Translation: [1, 2, 3], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CameraComponent: {FOV: 1, Near: 0.1, Far: 100}
  - Entity: 1006
    TagComponent: {Tag: Second}
    TransformComponent: {Translation: [4, 5, 6], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    PointLightComponent: {Color: [1, 0, 0], Constant: 1, Linear: 0.5, Quadratic: 0.25}
  - Entity: 1008
    TagComponent: {Tag: Child}
    ParentComponent: {Parent: 1006}
    CharacterControllerComponent: {Active: true, Head: 1006, TranslationSpeed: 3, RotationSpeed: 0.01,
                                   StandingHeight: 2, CrouchingHeight: 1, Radius: 0.3}
)",
         false, 1,
         [](const ReadResult& r) {
             Entity first = Only(*r.scene, "First");
             Entity second = Only(*r.scene, "Second");
             EXPECT_EQ(first.GetID(), 1006u);
             EXPECT_EQ(first.GetComponent<Core::TransformComponent>().Translation, glm::vec3(1, 2, 3));
             EXPECT_TRUE(first.HasComponent<Renderer::CameraComponent>());
             EXPECT_FALSE(first.HasComponent<Renderer::PointLightComponent>());
             EXPECT_NE(second.GetID(), 1006u);
             EXPECT_NE(second.GetID(), 0u);
             EXPECT_EQ(second.GetComponent<Core::TransformComponent>().Translation, glm::vec3(4, 5, 6));
             EXPECT_EQ(second.GetComponent<Renderer::PointLightComponent>().Linear, 0.5f);
             EXPECT_FALSE(second.HasComponent<Renderer::CameraComponent>());
             // Main camera, parent and head are separate kinds of reference; all three must follow
             // the later entity, even though the camera component stayed with the first.
             EXPECT_EQ(r.scene->GetMainCamera(), second.GetEntityId());
             Entity child = Only(*r.scene, "Child");
             EXPECT_EQ(child.GetParent(), second);
             EXPECT_EQ(child.GetComponent<Phys::CharacterControllerComponent>().Head, second.GetEntityId());
             EXPECT_TRUE(AnyContains(r.warnings, ".scene: line 7: a second entity with the identifier 1006 gets the "
                                                 "fresh identifier " + std::to_string(second.GetID()) +
                                                     "; references to 1006 reach it, not the first on line 3"))
                 << testing::PrintToString(r.warnings);
             // Saved, the references name the later one by its fresh identifier.
             const std::string fresh = std::to_string(second.GetID());
             const std::string saved = SceneSerializer(r.scene).SerializeToText();
             EXPECT_NE(saved.find("MainCamera: " + fresh + "\n"), std::string::npos) << saved;
             EXPECT_NE(saved.find("      Parent: " + fresh + "\n"), std::string::npos) << saved;
             EXPECT_NE(saved.find("      Head: " + fresh + "\n"), std::string::npos) << saved;
             EXPECT_NE(saved.find("  - Entity: 1006\n    TagComponent:\n      Tag: First\n"), std::string::npos)
                 << saved;
         }},
        {"identifier 0 gives a new entity with a fresh identifier", R"(Entities:
  - Entity: 0
    TagComponent: {Tag: Nobody}
    ParentComponent: {Parent: 0}
    MeshComponent: {Mesh: Cube}
  - Entity: 1007
    TagComponent: {Tag: Somebody}
  - Entity: 0
    TagComponent: {Tag: Another}
    ParentComponent: {Parent: 1007}
)",
         true, 2,
         [](const ReadResult& r) {
             // Zero stands for no identifier, not for a shared one: two entries with 0 become two
             // entities with different numbers, and a parent of 0 gives no parent. Nothing is
             // lost, so the read is complete, with a warning for each of the two.
             Entity nobody = Only(*r.scene, "Nobody");
             Entity another = Only(*r.scene, "Another");
             EXPECT_NE(nobody.GetID(), 0u);
             EXPECT_NE(another.GetID(), 0u);
             EXPECT_NE(nobody.GetID(), another.GetID());
             EXPECT_EQ(nobody.GetComponent<Renderer::MeshComponent>().Mesh, "Cube");
             EXPECT_FALSE(nobody.GetParent());
             EXPECT_EQ(another.GetParent(), Only(*r.scene, "Somebody"));
             EXPECT_EQ(Only(*r.scene, "Somebody").GetID(), 1007u);
             EXPECT_TRUE(AnyContains(r.warnings, "line 2: an entity with the identifier 0 gets the fresh identifier " +
                                                     std::to_string(nobody.GetID())));
             EXPECT_TRUE(AnyContains(r.warnings, "line 8"));
         }},
        // A save would write the cut: read in part.
        {"a parent cycle is cut at its lowest identifier", R"(Entities:
  - Entity: 1010
    TagComponent: {Tag: A}
    ParentComponent: {Parent: 1012}
  - Entity: 1011
    TagComponent: {Tag: B}
    ParentComponent: {Parent: 1010}
  - Entity: 1012
    TagComponent: {Tag: C}
    ParentComponent: {Parent: 1011}
  - Entity: 1013
    TagComponent: {Tag: Self}
    ParentComponent: {Parent: 1013}
)",
         false, 2,
         [](const ReadResult& r) {
             // The loop runs from 1010 to 1012 to 1011 and back to 1010. Removing the parent of
             // 1010, the lowest, leaves A as root with B below it and C below B. Entity 1013 is a
             // loop of one and becomes a root too.
             Entity a = Only(*r.scene, "A");
             EXPECT_FALSE(a.HasComponent<Core::ParentComponent>());
             EXPECT_EQ(Only(*r.scene, "B").GetParent(), a);
             EXPECT_EQ(Only(*r.scene, "C").GetParent(), Only(*r.scene, "B"));
             EXPECT_FALSE(Only(*r.scene, "Self").HasComponent<Core::ParentComponent>());
         }},
        {"a vector of four numbers leaves the transform out", R"(Entities:
  - Entity: 1020
    TagComponent: {Tag: Bad}
    TransformComponent:
      Translation: [1, 2, 3, 4]
      Rotation: [0, 0, 0]
      Scale: [1, 1, 1]
    MeshComponent: {Mesh: Cube}
)",
         false, 0,
         [](const ReadResult& r) {
             Entity bad = Only(*r.scene, "Bad");
             // One malformed vector costs the whole transform block, although its rotation and
             // scale are well formed; the mesh block after it is still read.
             EXPECT_EQ(bad.GetComponent<Core::TransformComponent>().Translation, glm::vec3(0.0f));
             EXPECT_EQ(bad.GetComponent<Renderer::MeshComponent>().Mesh, "Cube");
             ASSERT_EQ(r.errors.size(), 1u);
             EXPECT_TRUE(AnyContains(r.errors, "line 5: entity 1020: TransformComponent is left out: Translation has a value of the wrong form"))
                 << r.errors.front();
         }},
        {"a block missing a key is left out, the rest is read", R"(Entities:
  - Entity: 1021
    TagComponent: {Tag: Eye}
    CameraComponent: {FOV: 1, Near: 0.1}
    PointLightComponent: {Color: [1, 0, 0], Constant: 1, Linear: 0.5, Quadratic: 0.25}
  - Entity: 1022
    TagComponent: {Tag: Next}
)",
         false, 0,
         [](const ReadResult& r) {
             // Leaving out one block must not end the reading of the entity or of the list: the
             // light after the camera and the entity after this one both have to be there.
             Entity eye = Only(*r.scene, "Eye");
             EXPECT_FALSE(eye.HasComponent<Renderer::CameraComponent>());
             EXPECT_EQ(eye.GetComponent<Renderer::PointLightComponent>().Linear, 0.5f);
             EXPECT_EQ(WithTag(*r.scene, "Next").size(), 1u);
             EXPECT_TRUE(AnyContains(r.errors, "entity 1021: CameraComponent is left out"));
             EXPECT_TRUE(AnyContains(r.errors, "it has no Far"));
         }},
        {"a value of the wrong kind", R"(Entities:
  - Entity: 1023
    TagComponent: {Tag: Light}
    PointLightComponent: {Color: red, Constant: 1, Linear: 0.5, Quadratic: 0.25}
)",
         false, 0,
         [](const ReadResult& r) {
             EXPECT_FALSE(Only(*r.scene, "Light").HasComponent<Renderer::PointLightComponent>());
             EXPECT_TRUE(AnyContains(r.errors, "line 4: entity 1023: PointLightComponent"));
         }},
        // A save would write the defaults over what the file says: read in part.
        {"non-finite numbers and unusable camera sizes keep the defaults", R"(Entities:
  - Entity: 1024
    TagComponent: {Tag: Odd}
    TransformComponent: {Translation: [.nan, 1, 2], Rotation: [0, .inf, 0], Scale: [2, 2, 2]}
    CameraComponent: {FOV: 0, Near: 10, Far: 1}
    PointLightComponent: {Color: [1, 1, 1], Constant: .nan, Linear: 0.5, Quadratic: 0.25}
)",
         false, 5,
         [](const ReadResult& r) {
             Entity odd = Only(*r.scene, "Odd");
             const auto& transform = odd.GetComponent<Core::TransformComponent>();
             // Replacement goes by value, not by block: one bad number resets its whole vector, so
             // the finite 1 and 2 of the translation go as well, while the scale beside it is
             // kept.
             EXPECT_EQ(transform.Translation, glm::vec3(0.0f));
             EXPECT_EQ(transform.Rotation, glm::vec3(0.0f));
             EXPECT_EQ(transform.Scale, glm::vec3(2.0f));
             const auto& camera = odd.GetComponent<Renderer::CameraComponent>();
             // The default of 0.7853982 radians is 45 degrees. Near 10 lies beyond Far 1; neither
             // is wrong by itself, only the pair, so both return to their defaults.
             EXPECT_EQ(camera.FOV, 0.7853982f);
             EXPECT_EQ(camera.Near, 0.01f);
             EXPECT_EQ(camera.Far, 1000.0f);
             EXPECT_EQ(odd.GetComponent<Renderer::PointLightComponent>().Constant, 1.0f);
             EXPECT_EQ(odd.GetComponent<Renderer::PointLightComponent>().Linear, 0.5f);
         }},
        {"controller sizes the capsule cannot take keep the defaults", R"(Entities:
  - Entity: 1025
    TagComponent: {Tag: Flat}
    CharacterControllerComponent: {Active: true, Head: 0, TranslationSpeed: 3, RotationSpeed: .inf,
                                   StandingHeight: 0.5, CrouchingHeight: 0.4, Radius: 0.3}
  - Entity: 1026
    TagComponent: {Tag: Thin}
    CharacterControllerComponent: {Active: false, Head: 1025, TranslationSpeed: 3, RotationSpeed: 0.01,
                                   StandingHeight: 2, CrouchingHeight: 1, Radius: 0}
)",
         false, 3,
         [](const ReadResult& r) {
             const auto& flat = Only(*r.scene, "Flat").GetComponent<Phys::CharacterControllerComponent>();
             // A capsule of radius 0.3 needs 0.6 of height for its two round ends, more than the
             // 0.5 and 0.4 given. Both heights take their defaults, while the usable translation
             // speed and the active flag are kept.
             EXPECT_EQ(flat.StandingHeight, 2.0f);
             EXPECT_EQ(flat.CrouchingHeight, 1.2f);
             EXPECT_EQ(flat.Radius, 0.3f);
             EXPECT_EQ(flat.TranslationSpeed, 3.0f);
             EXPECT_EQ(flat.RotationSpeed, 0.002f);
             EXPECT_TRUE(flat.Active);
             const auto& thin = Only(*r.scene, "Thin").GetComponent<Phys::CharacterControllerComponent>();
             EXPECT_EQ(thin.Radius, 0.3f);
             EXPECT_EQ(thin.Head, Only(*r.scene, "Flat").GetEntityId());
             EXPECT_EQ(thin.RotationSpeed, 0.01f);
         }},
        {"an empty scene", "Scene: Untitled\nSpectator: true\nEntities: []\n", true, 0,
         [](const ReadResult& r) {
             EXPECT_EQ(r.scene->GetRegistry().Alive(), 0u);
             EXPECT_TRUE(r.scene->IsSpectating());
         }},
        // A save would not write the main camera: read in part.
        {"main camera without entities, and one not in the file", R"(MainCamera: 1030
Spectator: false
)",
         false, 1, [](const ReadResult& r) { EXPECT_TRUE(IsNull(r.scene->GetMainCamera())); }},
        {"main camera that names no entity of the file", R"(MainCamera: 9999
Entities:
  - Entity: 1031
    CameraComponent: {FOV: 1, Near: 0.1, Far: 100}
)",
         false, 1, [](const ReadResult& r) { EXPECT_TRUE(IsNull(r.scene->GetMainCamera())); }},
        {"shadow block as an empty map and as null", R"(Entities:
  - Entity: 1032
    TagComponent: {Tag: Map}
    ShadowComponent: {}
  - Entity: 1033
    TagComponent: {Tag: Nil}
    ShadowComponent: ~
)",
         true, 0,
         [](const ReadResult& r) {
             EXPECT_TRUE(Only(*r.scene, "Map").HasComponent<Renderer::ShadowComponent>());
             EXPECT_TRUE(Only(*r.scene, "Nil").HasComponent<Renderer::ShadowComponent>());
         }},
        {"entities that are not maps or lack an identifier", R"(Entities:
  - just text
  - TagComponent: {Tag: NoId}
  - Entity: minus one
  - Entity: 1034
    TagComponent: {Tag: Good}
)",
         false, 0,
         [](const ReadResult& r) {
             // Three entries are refused with one error each: a plain text, a map without an
             // identifier and an identifier that is no number. The good entry after them must
             // still be read.
             EXPECT_EQ(r.scene->GetRegistry().Alive(), 1u);
             EXPECT_EQ(r.errors.size(), 3u);
         }},
    };

    for (const ReaderRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ReadResult result = Read(row.text);
        EXPECT_EQ(result.complete, row.complete);
        EXPECT_EQ(static_cast<int>(result.warnings.size()), row.warnings);
        // Refused values, cut loops and repeated identifiers read the file in
        // part with warnings alone; only the rows without warnings log errors.
        if (row.complete || row.warnings > 0) {
            // The text after << is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        }
        row.check(result);
    }
}

TEST(SceneFileReader, FilesThatCannotBeReadLeaveTheSceneEmpty)
{
    // The rows fail at different stages: opening, parsing and reading the structure. Each must
    // return false, log exactly one error that names the file and leave no entity behind.
    struct Row {
        const char* name;
        const char* text; // null: no file at all; empty: a folder in its place
        const char* error;
    };
    const Row rows[] = {
        {"missing file", nullptr, "cannot be opened"},
        {"a folder where the file should be", "", "is a folder"},
        {"text that does not parse", "Entities:\n  - Entity: 1\n   bad: [\n", "line"},
        {"top level is not a map", "- 1\n- 2\n", "holds no scene"},
        {"Entities is not a sequence", "Entities: {Entity: 5}\n", "Entities is not a sequence"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestSupport::TempDir folder;
        auto path = row.text ? folder.Write("broken.scene", row.text) : folder.Path() / "absent.scene";
        // An empty text has already been written as a file by the line above; the path is then
        // moved to a directory of another name.
        if (row.text && *row.text == '\0') {
            path = folder.Path() / "folder.scene";
            std::filesystem::create_directory(path);
        }
        auto scene = NewScene();
        TestSupport::LogCapture log;
        EXPECT_FALSE(SceneSerializer(scene).Deserialize(path.string()));
        EXPECT_EQ(scene->GetRegistry().Alive(), 0u);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors().front().find(path.string()), std::string::npos);
        EXPECT_NE(log.Errors().front().find(row.error), std::string::npos) << log.Errors().front();
        // The info line is expected for failed reads as well, so it may not depend on the file
        // being opened.
        EXPECT_TRUE(log.Contains(spdlog::level::info, "Deserialize Scene...\n\tfile: " + path.string()));
    }
}

TEST(SceneFileReader, FirstReadKeepsIdentifiersAndASecondReadGetsFreshOnes)
{
    const std::string text = R"(MainCamera: 2002
Entities:
  - Entity: 2001
    TagComponent: {Tag: Body}
  - Entity: 2002
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 2001}
    CameraComponent: {FOV: 1, Near: 0.1, Far: 100}
)";
    // This result stays in scope to the end of the test, so its scene still holds 2001 and 2002
    // when the same text is read again.
    const ReadResult first = Read(text);
    EXPECT_EQ(Only(*first.scene, "Body").GetID(), 2001u);
    EXPECT_EQ(Only(*first.scene, "Head").GetID(), 2002u);

    const ReadResult second = Read(text);
    Entity body = Only(*second.scene, "Body");
    Entity head = Only(*second.scene, "Head");
    // The numbers in the file now serve to link its own entries: parent and main camera must point
    // at the new entities, not at those of the first scene.
    EXPECT_NE(body.GetID(), 2001u);
    EXPECT_NE(head.GetID(), 2002u);
    EXPECT_EQ(head.GetParent(), body);
    EXPECT_EQ(second.scene->GetMainCamera(), head.GetEntityId());
    // The camera takes the scene's viewport aspect, not 1.
    EXPECT_FLOAT_EQ(head.GetComponent<Renderer::CameraComponent>().AspectRatio, 1280.0f / 720.0f);
}

TEST(SceneFileReader, GameHooksWriteAtTheEndOfEachEntityAndReadAfterItsEngineBlocks)
{
    // The read hook fills this list by reference, and the hooks are stored outside the test, so
    // they have to be cleared before the list is gone.
    std::vector<std::string> read;
    // The arguments are the writer, the reader and the names of the blocks the game owns; the
    // names keep HeroComponent from being reported as unknown.
    SceneSerializer::SetGameComponentHooks(
        [](YAML::Emitter& out, Entity entity) {
            if (entity.GetComponent<Core::TagComponent>().Tag == "Hero")
                out << YAML::Key << "HeroComponent" << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::EndMap;
        },
        [&read](Entity entity, const YAML::Node& node) {
            // The engine's blocks of the same entity are already there.
            if (node["HeroComponent"])
                read.push_back(entity.GetComponent<Core::TagComponent>().Tag +
                               (entity.HasComponent<Renderer::MeshComponent>() ? " with mesh" : ""));
        },
        {{"HeroComponent", {}}});

    auto scene = NewScene();
    Entity hero = scene->CreateEntity("Hero");
    hero.AddComponent<Renderer::MeshComponent>("Knight");
    scene->CreateEntity("Bystander");
    const std::string text = SceneSerializer(scene).SerializeToText();
    EXPECT_NE(text.find("      Mesh: Knight\n    HeroComponent: {}\n"), std::string::npos) << text;

    const ReadResult result = Read(text);
    EXPECT_TRUE(result.complete);
    // The single element shows that Bystander brought no hero block, and its "with mesh" that the
    // engine's MeshComponent was there when the hook ran.
    EXPECT_EQ(read, std::vector<std::string>{"Hero with mesh"});
    // A block the game reads is no unknown block.
    EXPECT_TRUE(result.warnings.empty()) << result.warnings.front();
    // Empty hooks take the place of the two lambdas, so later reads do not write to a vector that
    // no longer exists. The checks above are nonfatal, which lets a failing test still get here;
    // an ASSERT would return first.
    SceneSerializer::SetGameComponentHooks({}, {});
}

namespace {

// Entities first..last, each the child of the one before: the deepest last.
std::string Chain(std::uint32_t first, std::uint32_t last)
{
    std::string text = "Entities:\n";
    for (std::uint32_t id = first; id <= last; ++id) {
        text += "  - Entity: " + std::to_string(id) + "\n";
        if (id != first)
            text += "    ParentComponent: {Parent: " + std::to_string(id - 1) + "}\n";
    }
    return text;
}

std::string Copies(const std::string& entity, int count)
{
    std::string text = "Entities:\n";
    for (int i = 0; i < count; ++i)
        text += entity;
    return text;
}

} // namespace

// Every line names the file, the line in it and the entity by the file's
// identifier; what thousands of entities share is said once, with a count.
TEST(SceneFileReader, MessagesNameTheFilesIdentifiersAndLines)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> warnings; // each after "Scene file <path>: ", in order
    };
    const Row rows[] = {
        {"a loop is cut at its first member, not at the entity leading into it", R"(Entities:
  - Entity: 1009
    ParentComponent: {Parent: 1011}
  - Entity: 1010
    ParentComponent: {Parent: 1012}
  - Entity: 1011
    ParentComponent: {Parent: 1010}
  - Entity: 1012
    ParentComponent: {Parent: 1011}
  - Entity: 1008
    ParentComponent: {Parent: 1008}
)",
         {"line 11: entity 1008 is its own ancestor; it becomes a root",
          "line 5: entity 1010 is its own ancestor; it becomes a root"}},
        // 300 levels: the 44 entities below the 256th level, named by the deepest.
        {"a chain deeper than the transforms follow", Chain(5001, 5300),
         {"line 600: entity 5300: its parent chain is too deep (300 levels); only the nearest 256 levels are "
          "followed; 44 entities of the file are that deep"}},
        {"one level too deep", Chain(5401, 5657),
         {"line 514: entity 5657: its parent chain is too deep (257 levels); only the nearest 256 levels are "
          "followed"}},
        {"unknown blocks once per name", R"(Entities:
  - Entity: 6001
    CharacterHead: {}
    MeshComponnet: {Mesh: Cube}
  - Entity: 6002
    MeshComponnet: {Mesh: Cube}
)",
         {"line 3: entity 6001: CharacterHead is not a component this reader knows; it is ignored",
          "line 4: entity 6001: MeshComponnet is not a component this reader knows; it is ignored (2 entities have "
          "it)"}},
        // The fresh identifier is drawn at random: the one-copy line in full is
        // in the reader's table above.
        {"two entities with one identifier", Copies("  - Entity: 7001\n    TagComponent: {Tag: Copy}\n", 2),
         {"line 4: a second entity with the identifier 7001 gets the fresh identifier "}},
        {"4,000 copies of one entity", Copies("  - Entity: 7002\n    TagComponent: {Tag: Copy}\n", 4000),
         {"line 4: 3999 more entities with the identifier 7002 (the last on line 8000) get fresh identifiers; "
          "references to 7002 reach the last, not the first on line 2"}},
        // Drawn quietly as the default every frame: said once per name here.
        {"a mesh and a material the libraries do not hold", R"(Entities:
  - Entity: 8001
    TagComponent: {Tag: Barrel}
    MeshComponent: {Mesh: Barel}
    MaterialComponent: {Materials: [Iron, Irn]}
  - Entity: 8002
    TagComponent: {Tag: Crate}
    MeshComponent: {Mesh: Barel}
    MaterialComponent: {Materials: [Irn]}
  - Entity: 8003
    MeshComponent: {Mesh: Barrel}
    MaterialComponent: {Materials: [Iron]}
)",
         {"line 4: entity 8001 (\"Barrel\") (and 1 more entity): MeshComponent names the mesh \"Barel\", which the "
          "mesh library does not hold; the default mesh is drawn in its place",
          "line 5: entity 8001 (\"Barrel\") (and 1 more entity): MaterialComponent names the material \"Irn\", which "
          "the material library does not hold; the default material is drawn in its place"}},
        // A mesh component as added names no mesh, and a material slot as the
        // editor adds it "default": both ask for the default, no misspelling.
        {"the names that ask for the default mesh and material", R"(Entities:
  - Entity: 8101
    TagComponent: {Tag: Added}
    MeshComponent: {Mesh: ""}
    MaterialComponent: {Materials: [Iron, default]}
)",
         {}},
    };
    // The libraries hold "Barrel" and "Iron" (no asset is needed to read a scene).
    const auto meshes = MeshLibrary::s_Meshes;
    // The static maps outlive this test, so their earlier content is copied here and written back
    // after the loop.
    const auto materials = MaterialLibrary::s_Materials;
    // A key with a null value is enough, since the reader is asked about names and not about the
    // assets behind them.
    MeshLibrary::s_Meshes["Barrel"] = nullptr;
    MaterialLibrary::s_Materials["Iron"] = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ReadResult result = Read(row.text);
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        ASSERT_EQ(result.warnings.size(), row.warnings.size()) << testing::PrintToString(result.warnings);
        for (std::size_t i = 0; i < row.warnings.size(); ++i) {
            const std::string& line = result.warnings[i];
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // the prefix. The temporary path that follows it varies and is left unchecked.
            EXPECT_EQ(line.rfind("Scene file ", 0), 0u) << line;
            // A substring match leaves the end of the line open, which the row with two copies
            // needs: its fresh identifier is not known beforehand.
            EXPECT_NE(line.find(".scene: " + row.warnings[i]), std::string::npos) << line;
        }
    }
    MeshLibrary::s_Meshes = meshes;
    MaterialLibrary::s_Materials = materials;
}

TEST(SceneFileReader, TransformsSayNoMoreOfAChainTheFileReported)
{
    const ReadResult result = Read(Chain(8001, 8300));
    ASSERT_EQ(result.warnings.size(), 1u);
    Entity deepest;
    // The search by 8300 works as long as no other scene holds that number when the file is read;
    // otherwise the entity would have been given a fresh one.
    for (EntityId id : result.scene->GetRegistry().Entities())
        if (result.scene->GetEntity(id).GetID() == 8300u)
            deepest = result.scene->GetEntity(id);
    ASSERT_TRUE(deepest);
    // Started after the read, so it records what the transform functions say and not the reader's
    // own warning.
    TestSupport::LogCapture log;
    GetWorldMatrix(result.scene->GetRegistry(), deepest.GetEntityId());
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();

    // A chain made in the scene is told by the entity's identifier and tag, once.
    Entity parent = result.scene->CreateEntity("Root");
    // The root and 256 children make 257 levels, one more than are followed. After the loop,
    // parent is the last child, the Leaf.
    for (int level = 1; level < 257; ++level) {
        Entity child = result.scene->CreateEntity(level == 256 ? "Leaf" : "Link");
        child.AddComponent<Core::ParentComponent>(parent.GetEntityId());
        parent = child;
    }
    GetWorldMatrix(result.scene->GetRegistry(), parent.GetEntityId());
    // A second function over the same chain must not repeat the warning: one line in total for
    // both calls.
    GetWorldTransform(result.scene->GetRegistry(), parent.GetEntityId());
    ASSERT_EQ(log.Warnings().size(), 1u) << log.Text();
    EXPECT_EQ(log.Warnings().front(), "Parent chain of entity " + std::to_string(parent.GetID()) +
                                          " \"Leaf\" is too deep; its ancestors above that are ignored");
}

// Each entity's ancestry is walked once: a chain as deep as the file is long
// reads in about the time of a flat file of as many entities. Measured in the
// process's processor time, which a busy machine does not stretch.
TEST(SceneFileReader, DeepParentChainReadsAboutAsFastAsAFlatScene)
{
    // If each entity walked up to the root by itself, a chain of 20,000 would cost about 200
    // million steps, enough to stand out against the flat file.
    constexpr std::uint32_t Count = 20000;
    auto seconds = [](const std::string& text) {
        TestSupport::TempDir folder;
        const auto path = folder.Write("big.scene", text);
        TestSupport::LogCapture quiet;
        // The clock starts after the file is written, so the time covers making the scene and
        // reading it, not the disk work of the set-up.
        const std::clock_t start = std::clock();
        SceneSerializer(NewScene()).Deserialize(path.string());
        return double(std::clock() - start) / CLOCKS_PER_SEC;
    };
    // Each flat entity carries a parent block with 0, so both texts have nearly the same number of
    // blocks to parse and differ in depth. The two identifier ranges do not overlap.
    std::string flat = "Entities:\n";
    for (std::uint32_t id = 1; id <= Count; ++id)
        flat += "  - Entity: " + std::to_string(900000 + id) + "\n    ParentComponent: {Parent: 0}\n";
    const double flatSeconds = seconds(flat);
    const double chainSeconds = seconds(Chain(100001, 100000 + Count));
    // The factor leaves room for the extra work of a chain, the added second for times too small
    // to compare: with 0.2 s for the flat file the limit is 1.6 s.
    EXPECT_LT(chainSeconds, 3.0 * flatSeconds + 1.0) << "flat " << flatSeconds << " s";
}
