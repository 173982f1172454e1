// The game with its editor shown, driven by real X input on its own window:
// clicks, wheel turns and typing aimed at the editor stay in the editor, and
// the same input aimed at the game still plays it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <GLFW/glfw3.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/core/Application.h"
#include "Engine/core/WindowImpl.h"
#include "Engine/editor/RowProbe.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "GameSetup.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "support/RunFolder.h"
#include "support/XEvents.h"

using namespace Engine;
using Engine::Component::Core::NativeScriptComponent;
using Engine::Component::Core::TagComponent;
using Engine::Component::Core::TransformComponent;

namespace {

// The hero stands on a floor; the torch is a row of the hierarchy below the
// hero's, as in the start scene.
const std::string StartScene = GameTest::HeroOnAFloor(R"(  - Entity: 4
    TagComponent: {Tag: Torch}
    TransformComponent: {Translation: [3, 0, -3], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
)");

// X keysyms and buttons.
constexpr unsigned long F4 = 0xffc1, Return = 0xff0d, KeyW = 0x77;
// X reports a wheel notch as a press and release of button 4, so Click can turn the wheel too.
constexpr unsigned int LeftButton = 1, WheelUp = 4;

// Record only appends. Frames empties the list before each frame, so between calls it holds the
// rows of the last frame alone.
class RowsOfAFrame : public EditorUI::RowProbe {
public:
    void Record(EditorUI::ProbedRow row) override { Rows.push_back(std::move(row)); }
    std::vector<EditorUI::ProbedRow> Rows;
};

// Serial: it moves the pointer.
class EditorInputSerial : public ::testing::Test {
protected:
    // The probe must be set before frames are run, because Row finds only what it recorded. F4
    // goes through real X input, while the cursor is freed directly on the window, without opening
    // a menu.
    void SetUp() override
    {
        m_App = GameTest::StartGame(Width, Height);
        m_World = GameTest::WorldLayerOf(*m_App);
        ASSERT_NE(m_World, nullptr);
        m_Native = GlfwWindowOf(m_App->GetWindow());
        m_Input = std::make_unique<TestSupport::XEvents>(m_Native);
        EditorUI::SetRowProbe(&m_Rows);

        // The editor, and the pointer free over it, as after Escape; the game plays on.
        Frames(2);
        Tap(F4);
        m_App->GetWindow().EnableCursor();
        Frames(3);
        ASSERT_TRUE(Row("Torch", "Scene Hierarchy")) << "the editor is shown";
    }

    // The probe is a member of the fixture, so it is unhooked before the game goes. This also runs
    // when an assertion in SetUp fails.
    void TearDown() override
    {
        EditorUI::SetRowProbe(nullptr);
        m_App.reset();
    }

    void Frames(int count)
    {
        for (int frame = 0; frame < count; ++frame) {
            m_Rows.Rows.clear();
            m_App->RunFrame();
        }
    }

    // The key stays down for two frames and gets one more after its release, so both changes fall
    // in separate frames.
    void Tap(unsigned long keysym)
    {
        m_Input->Key(keysym, true);
        Frames(2);
        m_Input->Key(keysym, false);
        Frames(1);
    }

    // Coordinates are relative to the window's content area, the same space the probed rows'
    // centres are used in. The extra frame lets the game and editor take in the new position
    // before a button follows.
    void PointAt(float x, float y)
    {
        glfwSetCursorPos(m_Native, x, y);
        Frames(1);
    }

    void Click(unsigned int button)
    {
        m_Input->Button(button, true);
        Frames(2);
        m_Input->Button(button, false);
        Frames(2);
    }

    // A copy: the rows go with the next frame.
    std::optional<EditorUI::ProbedRow> Row(const std::string& label, const std::string& window) const
    {
        for (const EditorUI::ProbedRow& row : m_Rows.Rows)
            if (row.Label == label && row.Window == window)
                return row;
        return std::nullopt;
    }

    Scene& TheScene() { return *m_World->GetScene(); }

    // The walk does not stop at a match, so the last entity with that tag wins. With no match the
    // returned entity is not valid, which the typing test relies on to check the new name.
    Entity Tagged(const std::string& tag)
    {
        Entity found;
        TheScene().GetRegistry().ViewOf<TagComponent>().Each([&](EntityId id, TagComponent& name) {
            if (name.Tag == tag)
                found = Entity(id, &TheScene().GetRegistry());
        });
        return found;
    }

    // The script hangs on the entity tagged "Head", not on "Player", whose transform the walking
    // test measures. That entity must exist and its script instance be a HeroScript, since the
    // result of the cast is dereferenced unchecked.
    HeroScript& Hero()
    {
        return *dynamic_cast<HeroScript*>(Tagged("Head").GetComponent<NativeScriptComponent>().Instance);
    }

    int Balls()
    {
        int count = 0;
        TheScene().GetRegistry().ViewOf<MagicBallComponent>().Each([&](EntityId) { ++count; });
        return count;
    }

    std::string SelectedTag()
    {
        const Entity selected = m_World->GetSceneHierarchyPanel()->GetSelection();
        return selected.IsValid() ? selected.GetComponent<TagComponent>().Tag : "(none)";
    }

    static constexpr uint32_t Width = 800;
    static constexpr uint32_t Height = 750;
    // Between the editor's columns.
    static constexpr float GameX = Width / 2.0f, GameY = Height / 2.0f;

    // Members are built in this order and destroyed in reverse: the folder is there before it
    // becomes the working folder, and stays until after the game is gone.
    TestSupport::RunFolder m_Folder{StartScene};
    TestSupport::WorkingFolder m_InFolder{m_Folder.Path()};
    std::unique_ptr<GameApp> m_App;
    ExampleLayer* m_World = nullptr;
    GLFWwindow* m_Native = nullptr;
    std::unique_ptr<TestSupport::XEvents> m_Input;
    RowsOfAFrame m_Rows;
};

} // namespace

// The hierarchy click comes first, so that the later press over the game starts with no balls and
// with "Torch" selected. Both can then be checked for change.
TEST_F(EditorInputSerial, AClickOnAHierarchyRowSelectsItAndCastsNothingWhileAClickOnTheGameCasts)
{
    const std::optional<EditorUI::ProbedRow> torch = Row("Torch", "Scene Hierarchy");
    ASSERT_TRUE(torch);
    PointAt(torch->Center().x, torch->Center().y);
    m_Input->Button(LeftButton, true);
    // The count is taken while the button is still down, because a charging ball exists only from
    // the press on; checking after the release alone could miss one that was cancelled.
    Frames(3);
    EXPECT_EQ(Balls(), 0) << "the press reached the hero";
    m_Input->Button(LeftButton, false);
    Frames(2);
    EXPECT_EQ(SelectedTag(), "Torch");
    EXPECT_EQ(Balls(), 0);

    // The same press over the game charges a ball, released over the editor
    // it is cancelled there, and the selection stays.
    PointAt(GameX, GameY);
    m_Input->Button(LeftButton, true);
    Frames(3);
    EXPECT_EQ(Balls(), 1) << "a press over the game casts";
    // The row's position was copied at the start of the test, so it can still be used after many
    // frames have replaced the probe's list.
    PointAt(torch->Center().x, torch->Center().y);
    m_Input->Button(LeftButton, false);
    Frames(2);
    EXPECT_EQ(Balls(), 0) << "its release over the editor still reached the hero";
    EXPECT_EQ(SelectedTag(), "Torch");
}

TEST_F(EditorInputSerial, AWheelTurnOverAnEditorWindowKeepsTheSpellAndOverTheGameChangesIt)
{
    // The starting spell is asserted because both later checks are relative to it: one notch over
    // the editor must leave Fire, and one over the game must give Lightning.
    ASSERT_EQ(Hero().GetAttackType(), SpellType::Fire);
    const std::optional<EditorUI::ProbedRow> torch = Row("Torch", "Scene Hierarchy");
    ASSERT_TRUE(torch);
    PointAt(torch->Center().x, torch->Center().y);
    Click(WheelUp);
    EXPECT_EQ(Hero().GetAttackType(), SpellType::Fire);

    PointAt(GameX, GameY);
    Click(WheelUp);
    EXPECT_EQ(Hero().GetAttackType(), SpellType::Lightning);
}

// The typed letters are also movement keys, so one series of taps tests both sides: the field must
// gain them and the hero must not move.
TEST_F(EditorInputSerial, TypingIntoTheTagFieldLeavesTheHeroWhereItStoodAndWOverTheGameWalks)
{
    const std::optional<EditorUI::ProbedRow> row = Row("Player", "Scene Hierarchy");
    ASSERT_TRUE(row);
    PointAt(row->Center().x, row->Center().y);
    Click(LeftButton);
    const std::optional<EditorUI::ProbedRow> tag = Row("Tag", "Entity");
    ASSERT_TRUE(tag) << "the player is selected";
    PointAt(tag->Center().x, tag->Center().y);
    Click(LeftButton);
    Frames(10); // the hero settles on the floor
    // The entity is held by its handle, not looked up by tag again, because the typing changes the
    // tag. The lambda reads the translation afresh at each call.
    const Entity player = Tagged("Player");
    const auto place = [&] { return player.GetComponent<TransformComponent>().Translation; };
    const glm::vec3 before = place();

    for (unsigned long key : {KeyW, 0x61ul, 0x73ul, 0x64ul}) // w, a, s, d
        Tap(key);
    Tap(Return);
    // "Player" followed by the four taps w, a, s, d gives "Playerwasd"; finding that tag proves
    // the keys arrived, so a hero standing still is not just lost input.
    EXPECT_EQ(Tagged("Playerwasd").IsValid(), true) << "the typing reached the field";
    EXPECT_LT(glm::distance(place(), before), 0.01f) << "the hero walked";

    // The pointer only moves here, with no click on the game. W is held for six frames to carry
    // the hero past 0.1, ten times the 0.01 allowed as standing still.
    PointAt(GameX, GameY);
    m_Input->Key(KeyW, true);
    Frames(6);
    m_Input->Key(KeyW, false);
    Frames(1);
    EXPECT_GT(glm::distance(place(), before), 0.1f) << "W over the game walks";
}
