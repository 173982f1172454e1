// The world layer in a real application: the start scene, its failures, and
// the game events it acts on.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <yaml-cpp/yaml.h>

#include "Engine/core/Application.h"
#include "Engine/core/CommandRunner.h"
#include "Engine/core/FilePicker.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameEvents.h"
#include "scenefile/GameSceneHooks.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/PermissionsHeld.h"
#include "support/ScriptedInput.h"
#include "support/RunFolder.h"
#include "support/ScriptedChooser.h"

namespace fs = std::filesystem;
using namespace Engine;
using Engine::Component::Physics::CharacterControllerComponent;

namespace {

// Runs the application in a folder whose assets are the repository's, but for
// the start scene, which the test supplies (or leaves out).
class WorldLayerTest : public ::testing::Test {
protected:
    // Builds the whole setup in the order it depends on: the folder, the working directory, the
    // scene hooks, the application, then the layer. A null pointer asks for a folder with no scene
    // files, which differs from an empty scene text. A test has to call this before it uses m_App,
    // m_Layer or TheScene().
    void StartIn(const char* startScene)
    {
        if (startScene)
            m_Folder.emplace(startScene);
        else
            m_Folder.emplace(TestSupport::RunFolder::NoScenes);
        // The layer names its start scene by the relative path assets/scenes/test.scene, so the
        // working directory has to be in place before the layer is made.
        m_InFolder.emplace(m_Folder->Path());
        // The game reads its own blocks of the start scene as the game does.
        InstallGameSceneHooks();

        WindowSettings window;
        window.Width = 64;
        window.Height = 64;
        m_App = std::make_unique<Application>(DisplaySettings{}, window);
        // The layer goes to the application through PushLayer and the fixture does not delete it.
        // m_Layer is just a borrowed pointer for calling the layer directly, and holds good as
        // long as the application keeps the layer.
        m_Layer = new ExampleLayer();
        m_App->PushLayer(m_Layer);
    }

    // The application goes first, while the run folder, the working directory and the log capture
    // still exist for whatever its shutdown reads, writes or logs.
    void TearDown() override { m_App.reset(); }

    std::shared_ptr<Scene> TheScene() { return m_Layer->GetScene(); }

    // Optional because each test picks its start scene after the fixture is constructed. Members
    // are destroyed in reverse order, so m_InFolder goes before the folder it refers to.
    std::optional<TestSupport::RunFolder> m_Folder;
    std::optional<TestSupport::WorkingFolder> m_InFolder;
    // Constructed with the fixture, so it is already there when StartIn loads the scene, and the
    // tests can check the messages of that load.
    TestSupport::LogCapture m_Log;
    std::unique_ptr<Application> m_App;
    ExampleLayer* m_Layer = nullptr;
};

// A player with a head that carries the main camera. The controller is written as inactive so that
// a test can tell that loading switched it on, and Head names entity 7002 before the file has
// defined it. The text ends inside the Entities list, so another entity can be appended to it.
const char* const SmallScene = R"(MainCamera: 7002
Entities:
  - Entity: 7001
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 1.2, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    CharacterControllerComponent: {Active: false, Head: 7002, TranslationSpeed: 5, RotationSpeed: 0.002,
                                   StandingHeight: 2, CrouchingHeight: 1.2, Radius: 0.3}
  - Entity: 7002
    TagComponent: {Tag: Head}
    ParentComponent: {Parent: 7001}
    CameraComponent: {FOV: 1, Near: 0.05, Far: 100}
)";

} // namespace

// SmallScene says Active: false and mentions no sky, so both the active controller and the skybox
// must come from the way the layer sets up its start scene. Two frames are then run to show that
// the loaded scene also updates and draws without logging an error.
TEST_F(WorldLayerTest, LoadsTheStartSceneWithActiveControllersAndASky)
{
    StartIn(SmallScene);
    auto scene = TheScene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->GetRegistry().Alive(), 2u);
    EXPECT_TRUE(scene->GetSkybox());
    EXPECT_FALSE(IsNull(scene->GetMainCamera()));
    scene->GetRegistry().ViewOf<CharacterControllerComponent>().Each(
        [](CharacterControllerComponent& controller) { EXPECT_TRUE(controller.Active); });
    m_App->RunFrame();
    m_App->RunFrame();
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Text();
    EXPECT_EQ(m_Layer->GetName(), "Example");
}

// Without a file the layer still holds a scene, with no entities in it, so code that uses
// GetScene() after a failed start does not meet a null pointer.
TEST_F(WorldLayerTest, AMissingStartSceneLeavesARunningGameAndAClearError)
{
    StartIn(nullptr);
    ASSERT_TRUE(TheScene());
    EXPECT_EQ(TheScene()->GetRegistry().Alive(), 0u);
    m_App->RunFrame();
    EXPECT_TRUE(m_App->IsRunning());
    EXPECT_GT(m_Log.Count("The start scene assets/scenes/test.scene could not be read completely"), 0)
        << m_Log.Text();
}

// The text is broken as YAML: the third line is indented by three spaces, which fits neither
// level, and its bracket is not closed. The log must carry the general message and also one that
// gives the file and the line.
TEST_F(WorldLayerTest, ABrokenStartSceneLeavesARunningGameAndAClearError)
{
    StartIn("Entities:\n  - Entity: 1\n   Broken: [\n");
    m_App->RunFrame();
    EXPECT_TRUE(m_App->IsRunning());
    EXPECT_GT(m_Log.Count("could not be read completely"), 0) << m_Log.Text();
    EXPECT_GT(m_Log.Count("assets/scenes/test.scene: line"), 0) << m_Log.Text();
}

TEST_F(WorldLayerTest, MenuEventsSwitchTheControllersAndTheEndOfTheGameRemovesTheLayer)
{
    StartIn(SmallScene);
    auto scene = TheScene();
    // True when at least one controller is active. The lambda holds the scene variable by
    // reference, so it may not be called once that variable has been reset further down.
    auto active = [&scene] {
        bool any = false;
        scene->GetRegistry().ViewOf<CharacterControllerComponent>().Each(
            [&any](CharacterControllerComponent& controller) { any = any || controller.Active; });
        return any;
    };

    MenuEvent open(true);
    m_App->OnEvent(open);
    EXPECT_FALSE(active());
    // The layer acts on the event but leaves it unhandled, so it can still reach others that
    // listen for it.
    EXPECT_FALSE(open.Handled);
    MenuEvent closed(false);
    m_App->OnEvent(closed);
    EXPECT_TRUE(active());

    // The test's own shared pointer has to be dropped before the end of the game, or the scene
    // would stay alive whatever the layer did. The weak pointer watches it without owning it.
    const std::weak_ptr<Scene> watch = scene;
    scene.reset();
    // Raising the event only asks for the removal, which is why the scene must still be alive on
    // the next line. The frame after it takes the layer out of the stack, and from then on m_Layer
    // and TheScene() may not be used.
    RaiseGameWon();
    EXPECT_FALSE(watch.expired()) << "the layer goes at the start of the next frame";
    m_App->RunFrame();
    EXPECT_TRUE(watch.expired()) << "the detached layer released its scene";
    EXPECT_TRUE(m_App->GetLayerStack().begin() == m_App->GetLayerStack().end());
}

namespace {

// Counts the entities that hold a T by visiting the view, with the identifier as the callback's
// argument since the component's value is not needed.
template <typename T>
int CountOf(Scene& scene)
{
    int count = 0;
    scene.GetRegistry().ViewOf<T>().Each([&count](EntityId) { ++count; });
    return count;
}

// Returns the first entity with this tag, or an empty Entity that tests as false, so callers
// assert on the result before using it. It asks for the TagComponent without checking that there
// is one, so the scene's entities must all be tagged.
Entity Tagged(Scene& scene, const std::string& tag)
{
    for (EntityId id : scene.GetRegistry().Entities()) {
        Entity entity = scene.GetEntity(id);
        if (entity.GetComponent<Engine::Component::Core::TagComponent>().Tag == tag)
            return entity;
    }
    return {};
}

} // namespace

TEST_F(WorldLayerTest, TheShippedStartSceneReadsCompletelyAndHoldsTheArena)
{
    namespace R = Engine::Component::Renderer;
    namespace P = Engine::Component::Physics;
    namespace S = Engine::Component::Audio;
    // The argument is evaluated before StartIn changes the working directory, so current_path() is
    // still the folder the tests were started in. The temporary string lives until the call
    // returns, which keeps its c_str() valid throughout.
    StartIn(TestSupport::ReadFile(fs::current_path() / "assets/scenes/test.scene").c_str());
    EXPECT_EQ(m_Log.Count("Scene file"), 0) << m_Log.Text();
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Text();
    auto scene = TheScene();

    Entity player = Tagged(*scene, "Player");
    ASSERT_TRUE(player);
    const auto& controller = player.GetComponent<P::CharacterControllerComponent>();
    EXPECT_TRUE(controller.Active);
    EXPECT_TRUE(controller.Controller);
    const Entity head = scene->GetEntity(controller.Head);
    // The controller's Head and the scene's MainCamera are separate references in the file. They
    // must lead to the same entity, and that entity must be the player's child, or the view would
    // not follow the player.
    EXPECT_EQ(head.GetEntityId(), scene->GetMainCamera());
    EXPECT_EQ(head.GetParent(), player);
    EXPECT_TRUE(head.HasComponent<R::CameraComponent>());
    EXPECT_TRUE(head.HasComponent<S::ListenerComponent>());

    Entity arena = Tagged(*scene, "Arena");
    ASSERT_TRUE(arena);
    EXPECT_TRUE(arena.GetComponent<P::StaticColliderComponent>().Actor);
    // Exactly one directional light is required, while point lights and dynamic bodies have a
    // lower bound, so more of those can be added to the arena without changing this test.
    EXPECT_EQ(CountOf<R::DirectionalLightComponent>(*scene), 1);
    EXPECT_GE(CountOf<R::PointLightComponent>(*scene), 3);
    EXPECT_GE(CountOf<P::DynamicConvexComponent>(*scene), 3);
    scene->GetRegistry().ViewOf<P::DynamicConvexComponent>().Each(
        [](P::DynamicConvexComponent& body) { EXPECT_TRUE(body.Actor); });
    Entity flame = Tagged(*scene, "Flame");
    ASSERT_TRUE(flame);
    EXPECT_NE(flame.GetComponent<R::ParticleSystemComponent>().System, nullptr);
    EXPECT_TRUE(flame.GetComponent<S::Sound3DComponent>().Loop);
    m_App->RunFrame();
    EXPECT_TRUE(m_Log.Errors().empty()) << m_Log.Text();
}

TEST_F(WorldLayerTest, ThePlayerWalksUpTheRampAndTheStepsAndNotThroughAWall)
{
    namespace P = Engine::Component::Physics;
    StartIn(TestSupport::ReadFile(fs::current_path() / "assets/scenes/test.scene").c_str());
    auto scene = TheScene();
    Entity player = Tagged(*scene, "Player");
    ASSERT_TRUE(player);
    auto controller = player.GetComponent<P::CharacterControllerComponent>().Controller;
    ASSERT_TRUE(controller);
    TestSupport::ScriptedInput input;

    // Each row walks from start with one key held for steps updates of 0.017 s. For the ramp that
    // is 120 * 0.017 = 2.04 s for the 10 units from z = 4 to z = -6. The expected heights add the
    // 1.05 to the ground: 1.2 + 1.05 = 2.25 on the ramp's platform, 0.84 + 1.05 = 1.89 on the
    // steps'. At the wall the centre stops 0.35 short of z = 15.
    const struct {
        const char* what;
        glm::dvec3 start;
        int key;
        int steps;
        glm::vec3 near; // where the capsule's centre should end, within 0.15
    } rows[] = {
        // The ramp rises 1.2 towards -Z onto a platform; the capsule's centre
        // rides 1.05 above what it stands on.
        {"up the ramp", {5.5, 1.1, 4.0}, Key::W, 120, {5.5f, 2.25f, -6.0f}},
        // Six steps of 0.14 onto a platform at 0.84.
        {"up the steps", {-5.5, 1.1, 3.0}, Key::W, 84, {-5.5f, 1.89f, -4.0f}},
        // Backwards into the southern wall at z = 15.
        {"into a wall", {0.0, 1.1, 12.0}, Key::S, 120, {0.0f, 1.05f, 14.65f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The rows share one controller, so each is moved to its own start. The keys are released
        // as well, or W from the row before would still be held while S is pressed.
        controller->SetPosition(row.start);
        input.ReleaseAll();
        input.Press(row.key);
        // The scene is updated directly with a fixed time step instead of through RunFrame, so the
        // distance walked does not depend on how fast the machine draws.
        for (int i = 0; i < row.steps; ++i)
            scene->OnUpdate(0.017f);
        const glm::vec3 end(controller->GetPosition());
        EXPECT_NEAR(end.x, row.near.x, 0.15f);
        EXPECT_NEAR(end.y, row.near.y, 0.15f);
        EXPECT_NEAR(end.z, row.near.z, 0.15f);
    }
}

namespace {

// A file chooser that answers with a fixed path, or is cancelled when the path is empty.
class AnsweringChooser : public Engine::CommandRunner {
public:
    explicit AnsweringChooser(std::string answer) : m_Answer(std::move(answer)) {}
    // Only zenity is found, and the empty string stands for a program that is not installed, so
    // the picker has just this one chooser to turn to whatever the machine has.
    std::string FindProgram(std::string_view name) const override
    {
        return name == "zenity" ? "/usr/bin/zenity" : std::string();
    }
    Engine::CommandResult Run(const std::vector<std::string>&) const override
    {
        // Mimics zenity without starting it: a choice exits with 0 and prints the path followed by
        // a newline, a cancelled dialog exits with 1 and prints nothing. The arguments are
        // ignored, so opening and saving get the same answer.
        Engine::CommandResult result;
        result.Launched = true;
        result.ExitCode = m_Answer.empty() ? 1 : 0;
        result.Output = m_Answer.empty() ? "" : m_Answer + "\n";
        return result;
    }

private:
    std::string m_Answer;
};

} // namespace

TEST_F(WorldLayerTest, OpenAndSaveGoThroughTheFileDialogAndCancellingChangesNothing)
{
    StartIn(SmallScene);
    // Holding the first scene keeps it alive, so a new scene cannot be placed at its address and
    // the pointer comparisons below do tell the two apart.
    const auto started = TheScene();

    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(""));
    m_Layer->OpenScene();
    m_Layer->SaveScene();
    EXPECT_EQ(TheScene(), started);

    const fs::path saved = m_Folder->Path() / "saved.scene";
    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(saved.string()));
    m_Layer->SaveScene();
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_NE(TestSupport::ReadFile(saved).find("Tag: Player"), std::string::npos);

    // Opening reads the file into a new scene.
    m_Layer->OpenScene();
    EXPECT_NE(TheScene(), started);
    EXPECT_EQ(TheScene()->GetRegistry().Alive(), 2u);
    EXPECT_TRUE(Tagged(*TheScene(), "Player"));
    EXPECT_FALSE(TheScene()->GetSkybox()) << "only the start scene gets the sky";
    // The runner is set on FilePicker itself and not on this application, so it is taken back
    // before it can answer a dialog of a later test.
    Engine::FilePicker::SetCommandRunner(nullptr);

    m_Layer->NewScene();
    EXPECT_EQ(TheScene()->GetRegistry().Alive(), 0u);
}

TEST_F(WorldLayerTest, TheSceneDialogsOfferSceneFilesAndASaveAppendsTheirExtension)
{
    StartIn(SmallScene);
    TestSupport::ScriptedChooser chooser; // cancels every dialog
    struct Dialog {
        const char* Name;
        std::function<void(ExampleLayer&)> Run;
        bool Saves;
        // As zenity gets them: "description | pattern".
        std::vector<std::string> Filters;
    };
    const Dialog dialogs[] = {
        {"Open", [](ExampleLayer& layer) { layer.OpenScene(); }, false, {"Scene (*.scene) | *.scene"}},
        {"Save", [](ExampleLayer& layer) { layer.SaveScene(); }, true, {"Scene (*.scene) | *.scene"}},
    };
    for (const Dialog& dialog : dialogs) {
        SCOPED_TRACE(dialog.Name);
        // The calls are compared with the count before the dialog, as the chooser is shared by the
        // loop. The assertion stops the test if no dialog was opened, since LastFilters() and
        // LastArguments() would then describe an earlier one.
        const int before = chooser.Calls();
        dialog.Run(*m_Layer);
        ASSERT_EQ(chooser.Calls(), before + 1);
        EXPECT_EQ(chooser.LastFilters(), dialog.Filters);
        const std::vector<std::string> arguments = chooser.LastArguments();
        // Comparing the count with 1 or 0 checks both directions: a save must pass --save once,
        // and an open must not pass it at all.
        EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "--save"), dialog.Saves ? 1 : 0);
    }

    // A name typed without an extension gets the filter's.
    chooser.Choose((m_Folder->Path() / "untitled").string());
    m_Layer->SaveScene();
    // The chooser answered "untitled", so the scene must be in "untitled.scene" and no file may
    // exist under the name as typed.
    EXPECT_TRUE(fs::exists(m_Folder->Path() / "untitled.scene")) << m_Log.Text();
    EXPECT_FALSE(fs::exists(m_Folder->Path() / "untitled"));
}

TEST_F(WorldLayerTest, AFileThatCannotBeReadKeepsTheCurrentScene)
{
    StartIn(SmallScene);
    const auto started = TheScene();
    // Three ways to be unreadable: a list that is not closed, valid YAML that is a plain text and
    // not a map, and a map whose Entities is a number and not a list. The last two get past the
    // YAML parser, so the reader has to check the shape itself.
    for (const char* text : {"Entities: [ broken\n", "just a line of text\n", "Entities: 7\n"}) {
        SCOPED_TRACE(text);
        m_Folder->Write("bad.scene", text);
        Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>((m_Folder->Path() / "bad.scene").string()));
        m_Layer->OpenScene();
        EXPECT_EQ(TheScene(), started);
        // The layer and the hierarchy panel each hold the scene, so both must still point to the
        // old one, or the panel would edit a scene that is not shown.
        EXPECT_EQ(m_Layer->GetSceneHierarchyPanel()->GetScene(), started);
        EXPECT_TRUE(m_Layer->GetSceneHierarchyPanel()->OpenFailed((m_Folder->Path() / "bad.scene").string()))
            << "the hierarchy window shows it";
    }
    EXPECT_EQ(m_Log.Count("could not be read; the current scene is kept"), 3) << m_Log.Text();

    // A file that is read ends the row.
    m_Folder->Write("good.scene", SmallScene);
    const std::string good = (m_Folder->Path() / "good.scene").string();
    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(good));
    m_Layer->OpenScene();
    EXPECT_NE(TheScene(), started);
    EXPECT_FALSE(m_Layer->GetSceneHierarchyPanel()->OpenFailed((m_Folder->Path() / "bad.scene").string()));
    Engine::FilePicker::SetCommandRunner(nullptr);
}

// Every open and save that fails shows its row, with why in a few words,
// also when the file dialog's answer was refused before anything was read
// or written; the rows are the latest two, and none names another file.
TEST_F(WorldLayerTest, EveryFailedOpenAndSaveShowsItsRowWithItsReason)
{
    StartIn(SmallScene);
    const fs::path folder = m_Folder->Path();
    m_Folder->Write("broken.scene", "Entities:\n  - Entity: [\n");
    m_Folder->Write("plain", "text");
    fs::create_directories(folder / "levels.scene");
    // Opening a named pipe normally blocks until the other end is opened, so the game has to
    // recognise it by its type before it opens it, or this test would hang.
    ASSERT_EQ(mkfifo((folder / "pipe.scene").c_str(), 0600), 0);
    struct Case {
        bool Opens;
        fs::path Path;
        const char* Reason;
    };
    const Case cases[] = {
        {true, folder / "missing.scene", "not found"},
        {true, folder / "levels.scene", "a folder"},
        {true, folder / "pipe.scene", "a named pipe"},
        {true, folder / "broken.scene", "YAML error on line 3"},
        {false, folder / "levels.scene", "a folder"},
        {false, folder / "gone" / "a.scene", "no such folder"},
        {false, folder / "plain" / "a.scene", "under a file, not a folder"},
        {false, folder / "pipe.scene", "a named pipe"},
        {false, "/proc/self/saved.scene", "cannot be made"},
    };
    SceneHierarchyPanel& panel = *m_Layer->GetSceneHierarchyPanel();
    std::string older;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Path.string());
        Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(each.Path.string()));
        if (each.Opens)
            m_Layer->OpenScene();
        else
            m_Layer->SaveScene();
        const std::string row =
            std::string(each.Opens ? "Open failed: " : "Save failed: ") + each.Path.string() + ": " + each.Reason;
        // The panel shows the previous failure and then the new one. The first case gives one row,
        // the second gives missing.scene and levels.scene, and the third pushes missing.scene out.
        // A failure equal to the one before it would not be listed twice.
        const std::vector<std::string> expected =
            older.empty() || older == row ? std::vector<std::string>{row} : std::vector<std::string>{older, row};
        EXPECT_EQ(panel.FailureRows(), expected);
        older = row;
    }
    // A refused save must leave its target as it was: writing a new file and renaming it over the
    // pipe would have turned it into a regular file.
    EXPECT_EQ(fs::status(folder / "pipe.scene").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_directory(folder / "levels.scene"));

    // A save that is written ends them.
    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>((folder / "saved.scene").string()));
    m_Layer->SaveScene();
    EXPECT_TRUE(panel.FailureRows().empty());
    Engine::FilePicker::SetCommandRunner(nullptr);
}

namespace {

// The text of every entity of a scene file, sorted: the file's entities with
// their identifiers and every reference (parent, head), in any order.
std::vector<std::string> EntityTexts(const std::string& text)
{
    std::vector<std::string> entities;
    // The text before the first entity, including the MainCamera line, is skipped, which is why
    // MainCameraLine exists as a separate check.
    size_t at = text.find("\n  - Entity: ");
    while (at != std::string::npos) {
        const size_t next = text.find("\n  - Entity: ", at + 1);
        // Each piece starts after the newline that was matched and ends with the newline before
        // the next entity. In "Entities:\n  - Entity: 1\n  - Entity: 2\n" the matches are at 9 and
        // 23, so the first piece is the 14 characters from 10. The last piece runs to the end of
        // the text.
        entities.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    std::sort(entities.begin(), entities.end());
    return entities;
}

// Returns the line without its newline, or an empty string when the file names no main camera. If
// it is the last line and has no newline, substr cuts the oversized length to the end of the text.
std::string MainCameraLine(const std::string& text)
{
    const size_t at = text.find("MainCamera: ");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// Reads the identifiers through the YAML parser and not by searching the text. An entity without a
// numeric Entity value makes as() throw, which fails the test.
std::vector<std::uint32_t> FileIdentifiers(const std::string& text)
{
    std::vector<std::uint32_t> ids;
    for (const YAML::Node& entity : YAML::Load(text)["Entities"])
        ids.push_back(entity["Entity"].as<std::uint32_t>());
    return ids;
}

} // namespace

TEST_F(WorldLayerTest, SaveOpenAndSaveAgainKeepEveryIdentifier)
{
    StartIn(TestSupport::ReadFile(fs::current_path() / "assets/scenes/test.scene").c_str());
    auto saveTo = [this](const char* name) {
        const fs::path path = m_Folder->Path() / name;
        Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(path.string()));
        m_Layer->SaveScene();
        return TestSupport::ReadFile(path);
    };
    auto open = [this](const char* name) {
        Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>((m_Folder->Path() / name).string()));
        m_Layer->OpenScene();
    };
    const std::string first = saveTo("first.scene");
    const std::vector<std::uint32_t> identifiers = FileIdentifiers(first);
    // Guards the comparisons below: with no entities or no main camera found, empty results would
    // equal each other and the test would prove nothing.
    ASSERT_GE(identifiers.size(), 20u);
    ASSERT_FALSE(MainCameraLine(first).empty());

    open("first.scene");
    const std::string second = saveTo("second.scene");
    EXPECT_EQ(EntityTexts(second), EntityTexts(first)) << "every identifier, parent and head";
    EXPECT_EQ(MainCameraLine(second), MainCameraLine(first));
    // The opened scene holds them: no new entity can be given one of them.
    for (std::uint32_t id : identifiers)
        EXPECT_TRUE(IdentifierPool::IsUsed(id)) << id;

    // A file that cannot be read leaves the scene with its own identifiers.
    m_Folder->Write("bad.scene", "Entities: [ broken\n");
    open("bad.scene");
    for (std::uint32_t id : identifiers)
        EXPECT_TRUE(IdentifierPool::IsUsed(id)) << id;
    // Saving once more after the failed open shows that the scene itself is unchanged, and not
    // just that its identifiers are still marked as used.
    EXPECT_EQ(EntityTexts(saveTo("third.scene")), EntityTexts(first));
    Engine::FilePicker::SetCommandRunner(nullptr);
}

TEST_F(WorldLayerTest, SavingOverAPartlyReadFileKeepsTheOriginalBesideIt)
{
    // The colour is text where numbers are expected, so the lamp's light cannot be read while the
    // rest of the file can. The scene then holds three entities, but saving it would lose the
    // original light block, and that is what the backup is for.
    const std::string partly = std::string(SmallScene) + R"(  - Entity: 7003
    TagComponent: {Tag: Lamp}
    PointLightComponent: {Color: not a colour, Constant: 1, Linear: 0.4, Quadratic: 0.1}
)";
    StartIn(SmallScene);
    const fs::path file = m_Folder->Path() / "partly.scene";
    m_Folder->Write("partly.scene", partly);
    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>(file.string()));
    m_Layer->OpenScene();
    ASSERT_EQ(TheScene()->GetRegistry().Alive(), 3u) << "what could be read is shown";
    EXPECT_EQ(m_Layer->GetSceneHierarchyPanel()->GetScene(), TheScene());
    SceneHierarchyPanel& panel = *m_Layer->GetSceneHierarchyPanel();

    {
        // A file the user may not write is refused before anything is
        // written: an older backup beside it stays as it was.
        m_Folder->Write("partly.scene.bak", "an older backup\n");
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        const TestSupport::PermissionsHeld held;
        // File modes do not hold back a process with root's rights, so the test makes sure that
        // they are in force here before it relies on the save being refused.
        ASSERT_TRUE(held.InForce());
        m_Layer->SaveScene();
    }
    ASSERT_EQ(chmod(file.c_str(), 0644), 0);
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), "an older backup\n");
    EXPECT_EQ(TestSupport::ReadFile(file), partly);
    EXPECT_EQ(m_Log.Count("Scene: cannot write " + file.string() + ": it may not be written"), 1) << m_Log.Text();
    EXPECT_TRUE(panel.SaveFailed(file.string()));
    // The old backup is removed so that the next step can tell whether the failed save left one of
    // its own.
    fs::remove(file.string() + ".bak");

    {
        // The disk is full: the backup does not fit, so neither the backup
        // nor the scene is written, and nothing is left beside the file.
        TestSupport::FileSizeLimit full(64);
        // The original is longer than 64 bytes, so its copy cannot be completed. The limit ends
        // with this block, and the saves after it can write whole files again.
        ASSERT_TRUE(full.InForce());
        m_Layer->SaveScene();
    }
    EXPECT_FALSE(fs::exists(file.string() + ".bak"));
    EXPECT_EQ(TestSupport::ReadFile(file), partly);
    EXPECT_EQ(m_Log.Count("could not be kept as " + file.string() + ".bak"), 1) << m_Log.Text();
    EXPECT_TRUE(panel.SaveFailed(file.string())) << "the hierarchy window shows it";
    int beside = 0;
    // rfind with position 0 matches only at the start of the name, so this counts the file and
    // anything named after it. The scene alone gives 1; a leftover such as partly.scene.bak would
    // make it 2.
    for (const auto& entry : fs::directory_iterator(m_Folder->Path()))
        beside += entry.path().filename().string().rfind("partly.scene", 0) == 0 ? 1 : 0;
    EXPECT_EQ(beside, 1) << "no temporary or empty file is left";

    m_Layer->SaveScene();
    // With room and permission the same save goes through: the backup holds the original byte for
    // byte, and the new file no longer has the text that could not be read.
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), partly);
    EXPECT_EQ(TestSupport::ReadFile(file).find("not a colour"), std::string::npos);
    EXPECT_GT(m_Log.Count("partly.scene.bak"), 0) << m_Log.Text();
    EXPECT_FALSE(panel.SaveFailed(file.string())) << "until the file is saved";
    // Saved again, the file already holds the scene: the backup stays the original.
    m_Layer->SaveScene();
    // A second backup would copy the file just saved over the first one, and the unreadable part
    // of the original would be lost for good.
    EXPECT_EQ(TestSupport::ReadFile(file.string() + ".bak"), partly);

    // A target that cannot be written (no file can be made in /proc) is reported.
    Engine::FilePicker::SetCommandRunner(std::make_unique<AnsweringChooser>("/proc/self/saved.scene"));
    m_Layer->SaveScene();
    EXPECT_EQ(m_Log.Count("The scene could not be saved to /proc/self/saved.scene"), 1) << m_Log.Text();
    EXPECT_TRUE(panel.SaveFailed("/proc/self/saved.scene"));
    Engine::FilePicker::SetCommandRunner(nullptr);
}
