// The character controller system on real Bullet with scripted keys and cursor.
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "Engine/core/events/KeyEvents.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/scene/Components.h"
#include "SceneWorld.h"
#include "support/ScriptedInput.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
using Engine::Component::Physics::CharacterControllerComponent;
using SceneTests::LiveSceneFixture;

namespace {

class ControllerTest : public LiveSceneFixture {
protected:
    CharacterControllerComponent& Controller(Entity entity)
    {
        return entity.GetComponent<CharacterControllerComponent>();
    }
    glm::vec3 Position(Entity entity) { return glm::vec3(Controller(entity).Controller->GetPosition()); }
    float Height(Entity entity)
    {
        return Controller(entity).Controller->GetHeight() + 2.0f * Controller(entity).Controller->GetRadius();
    }
    void PressSpace()
    {
        KeyPressedEvent space(Key::Space, false);
        m_Scene->OnEvent(space);
    }
    // A head camera at eye height, as the start scene has one.
    Entity AddHead(Entity body)
    {
        Entity head = m_Scene->CreateEntity("Head");
        head.AddComponent<Core::ParentComponent>(body.GetEntityId());
        head.GetComponent<Core::TransformComponent>().Translation = {0.0f, 0.8f, 0.0f};
        head.AddComponent<Renderer::CameraComponent>();
        Controller(body).Head = head.GetEntityId();
        return head;
    }

    TestSupport::ScriptedInput m_Input;
};

} // namespace

TEST_F(ControllerTest, KeysWalkRunAndCrouchRelativeToTheHeading)
{
    struct Row {
        const char* name;
        std::set<int> keys;
        float yaw;
        glm::vec2 perSecond; // x, z
        bool moving;
    };
    const float halfPi = 1.5707964f;
    const Row rows[] = {
        {"W at yaw 0 walks towards -Z", {Key::W}, 0.0f, {0.0f, -5.0f}, true},
        {"D walks towards +X", {Key::D}, 0.0f, {5.0f, 0.0f}, true},
        {"W with Shift runs", {Key::W, Key::LeftShift}, 0.0f, {0.0f, -10.0f}, true},
        {"W with Control crouches at half speed", {Key::W, Key::LeftControl}, 0.0f, {0.0f, -2.5f}, true},
        {"Shift overrides Control", {Key::W, Key::LeftControl, Key::LeftShift}, 0.0f, {0.0f, -10.0f}, true},
        {"A and D cancel but count as moving", {Key::A, Key::D}, 0.0f, {0.0f, 0.0f}, true},
        {"W at yaw pi/2 walks towards -X", {Key::W}, halfPi, {-5.0f, 0.0f}, true},
        {"nothing held", {}, 0.0f, {0.0f, 0.0f}, false},
    };
    Floor();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Entity walker = Walker("Walker", 0.0f, 0.0f);
        Entity head = AddHead(walker);
        head.GetComponent<Core::TransformComponent>().Rotation.y = row.yaw;
        Step(10); // settle on the floor
        const glm::vec3 start = Position(walker);
        m_Input.ReleaseAll();
        for (int key : row.keys)
            m_Input.Press(key);
        Step(60);
        const glm::vec3 moved = Position(walker) - start;
        EXPECT_NEAR(moved.x, row.perSecond.x, 0.1f);
        EXPECT_NEAR(moved.z, row.perSecond.y, 0.1f);
        EXPECT_EQ(Controller(walker).Moving, row.moving);
        EXPECT_EQ(Controller(walker).Running, row.keys.count(Key::LeftShift) != 0);
        m_Input.ReleaseAll();
        head.Destroy();
        walker.Destroy();
    }
}

TEST_F(ControllerTest, JumpRisesAndLandsOnlyFromTheGround)
{
    Floor();
    Entity walker = Walker("Jumper", 0.0f, 0.0f);
    Entity other = Walker("Other", -3.0f, 0.0f);
    Step(30);
    const float ground = Position(walker).y;
    EXPECT_EQ(Controller(walker).Jump, -2.0f);

    // Space makes every grounded controller jump.
    PressSpace();
    EXPECT_EQ(Controller(walker).Jump, 2.0f);
    EXPECT_EQ(Controller(other).Jump, 2.0f);
    Step();
    EXPECT_NEAR(Position(walker).y - ground, 2.0f * 8.0f / 60.0f, 1e-3f);
    float peak = ground;
    for (int steps = 1; steps < 30; ++steps) {
        Step();
        peak = std::max(peak, Position(walker).y);
        EXPECT_TRUE(Controller(walker).Jumping);
        if (steps == 10) {
            // In mid-air a second jump is refused.
            const float jump = Controller(walker).Jump;
            PressSpace();
            EXPECT_EQ(Controller(walker).Jump, jump);
        }
    }
    // The floor of the vertical speed is reached at the 31st step after the jump.
    Step();
    EXPECT_FALSE(Controller(walker).Jumping);
    EXPECT_GT(peak - ground, 2.0f);
    Step(10);
    EXPECT_NEAR(Position(walker).y, ground, 0.01f);

    // High above the floor, nothing is within reach of the ground ray.
    Entity flyer = Walker("Flyer", 5.0f, 0.0f);
    Controller(flyer).Controller->SetPosition({5.0, 10.0, 0.0});
    PressSpace();
    EXPECT_NE(Controller(flyer).Jump, 2.0f);
}

TEST_F(ControllerTest, CrouchedUnderALowCeilingStaysCrouchedUntilThereIsRoom)
{
    Floor();
    // A beam whose underside is at 1.6: room for the crouched capsule (1.2,
    // with the controller's step and contact offsets) but not for the standing
    // one (2.0).
    StaticBox("Beam", {3.0f, 0.2f, 1.0f}, {0.0f, 1.8f, -2.0f});
    Entity walker = Walker("Crawler", 0.0f, 0.0f);
    Entity head = AddHead(walker);
    Step(10);

    m_Input.Press(Key::LeftControl);
    Step();
    EXPECT_TRUE(Controller(walker).Crouching);
    EXPECT_NEAR(Height(walker), 1.2f, 1e-5f);
    EXPECT_NEAR(head.GetComponent<Core::TransformComponent>().Translation.y, 0.8f * 0.6f, 1e-5f);

    m_Input.Press(Key::W);
    Step(48); // 0.8 s at 2.5 units per second: under the middle of the beam
    EXPECT_NEAR(Position(walker).z, -2.0f, 0.15f);
    m_Input.Release(Key::LeftControl);
    m_Input.Release(Key::W);
    Step(5);
    EXPECT_TRUE(Controller(walker).Crouching);
    EXPECT_NEAR(Height(walker), 1.2f, 1e-5f);

    // Still crouched, but at full walking speed, out from under the beam.
    m_Input.Press(Key::S);
    const float z = Position(walker).z;
    Step(6);
    EXPECT_NEAR(Position(walker).z - z, 0.5f, 0.05f);
    Step(30);
    m_Input.Release(Key::S);
    Step();
    EXPECT_FALSE(Controller(walker).Crouching);
    EXPECT_NEAR(Height(walker), 2.0f, 1e-5f);
    EXPECT_NEAR(head.GetComponent<Core::TransformComponent>().Translation.y, 0.8f, 1e-5f);
}

TEST_F(ControllerTest, MouseLookTurnsTheHeadAndClampsThePitch)
{
    Floor();
    Entity walker = Walker("Looker", 0.0f, 0.0f);
    Entity head = AddHead(walker);
    // The cursor is far from (0, 0) when the game starts: the first update
    // takes no delta.
    m_Input.MoveMouse(640.0f, 360.0f);
    Step();
    const auto& look = head.GetComponent<Core::TransformComponent>();
    EXPECT_EQ(look.Rotation, glm::vec3(0.0f));

    m_Input.MoveMouse(740.0f, 410.0f);
    Step();
    EXPECT_FLOAT_EQ(look.Rotation.y, -100.0f * 0.002f);
    EXPECT_FLOAT_EQ(look.Rotation.x, -50.0f * 0.002f);
    // The body keeps its own rotation; the pose sync does not touch it.
    EXPECT_EQ(walker.GetComponent<Core::TransformComponent>().Rotation, glm::vec3(0.0f));

    m_Input.MoveMouse(740.0f, 100000.0f);
    Step();
    EXPECT_EQ(look.Rotation.x, -1.5707962f);
    m_Input.MoveMouse(740.0f, -100000.0f);
    Step();
    EXPECT_EQ(look.Rotation.x, 1.5707962f);

    // While inactive the cursor is followed without turning, so coming back
    // causes no jump.
    const glm::vec3 before = look.Rotation;
    m_Scene->DisableCharacterControllers();
    m_Input.MoveMouse(0.0f, 0.0f);
    Step();
    m_Scene->EnableCharacterControllers();
    Step();
    EXPECT_EQ(look.Rotation, before);
    EXPECT_TRUE(Controller(walker).Active);
}

TEST_F(ControllerTest, AControllerWithoutHeadTurnsItselfAndInactiveOnesStayPut)
{
    Floor();
    Entity walker = Walker("Solo", 0.0f, 0.0f);
    Step();
    m_Input.MoveMouse(50.0f, 0.0f);
    Step();
    EXPECT_FLOAT_EQ(walker.GetComponent<Core::TransformComponent>().Rotation.y, -0.1f);

    Controller(walker).Active = false;
    const glm::vec3 start = Position(walker);
    m_Input.Press(Key::W);
    m_Input.Press(Key::LeftControl);
    Step(10);
    EXPECT_EQ(Position(walker), start);
    EXPECT_FALSE(Controller(walker).Crouching);
}

TEST_F(ControllerTest, AThinCeilingJustAboveTheCrouchedHeadKeepsItCrouched)
{
    // The head-room test covers everything from the top of the crouched capsule
    // to the top of the standing one, so even a thin slab right above the
    // crouched head (and below the standing one) is found.
    Floor();
    StaticBox("Slab", {3.0f, 0.02f, 1.0f}, {0.0f, 1.52f, -2.0f});
    Entity walker = Walker("Crawler", 0.0f, 0.0f);
    Step(10);
    m_Input.Press(Key::LeftControl);
    m_Input.Press(Key::W);
    Step(48);
    ASSERT_NEAR(Position(walker).z, -2.0f, 0.15f) << "the crouched capsule passes under the slab";
    m_Input.ReleaseAll();
    Step(3);
    EXPECT_TRUE(Controller(walker).Crouching);
    EXPECT_NEAR(Height(walker), 1.2f, 1e-5f);
}

TEST_F(ControllerTest, TheGroundTestReachesElevenHundredthsBelowTheCapsuleStraightUnderItsCentre)
{
    // A ledge whose top is at y = 0 and whose edge runs along x = 0; beyond it
    // nothing. The ray goes down from the capsule's centre, half the current
    // height plus 0.11: a capsule whose centre has passed the edge finds no
    // ground, even with its rim still over the ledge.
    StaticBox("Ledge", {2.0f, 0.5f, 2.0f}, {-2.0f, -0.5f, 0.0f});
    struct Row {
        const char* What;
        bool Crouching;
        float X;   // of the centre
        float Gap; // between the bottom of the capsule and the ledge's top
        bool Jumps;
    };
    const Row rows[] = {
        {"standing, just within reach", false, -1.0f, 0.10f, true},
        {"standing, just out of reach", false, -1.0f, 0.12f, false},
        {"crouched, just within reach", true, -1.0f, 0.10f, true},
        {"crouched, just out of reach", true, -1.0f, 0.12f, false},
        {"centre just inside the edge", false, -0.01f, 0.05f, true},
        {"centre just past the edge", false, 0.01f, 0.05f, false},
        {"crouched, centre just past the edge", true, 0.01f, 0.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        Entity walker = Walker("Jumper", row.X, 0.0f);
        auto& controller = Controller(walker);
        const float height = row.Crouching ? 1.2f : 2.0f;
        if (row.Crouching) {
            controller.Controller->Resize(1.2f - 2.0f * 0.3f);
            controller.Crouching = true;
        }
        ASSERT_NEAR(Height(walker), height, 1e-5f);
        controller.Controller->SetPosition({row.X, row.Gap + height * 0.5f, 0.0});
        controller.Jump = -2.0f;
        PressSpace();
        EXPECT_EQ(controller.Jump, row.Jumps ? 2.0f : -2.0f);
        walker.Destroy();
    }
}
