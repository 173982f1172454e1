// The scene in time and its events: the fixed step, the order of the systems
// inside it, and what the scene does with each kind of event.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/physics/CollisionEvent.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/ScriptableEntity.h"
#include "SceneWorld.h"
#include "support/ScriptedInput.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer = Engine::Component::Renderer;
namespace Phys = Engine::Component::Physics;
namespace Marks = Engine::Component::Event;

namespace {

class SceneUpdateTest : public SceneTests::LiveSceneFixture {};

// Counts what a script is given.
class CountingScript : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    void OnUpdate(float step) override
    {
        ++Updates;
        LastStep = step;
    }
    void OnEvent(Event& event) override { Events.push_back(event.GetName()); }

    int Updates = 0;
    float LastStep = 0.0f;
    std::vector<std::string> Events;
};

} // namespace

TEST_F(SceneUpdateTest, FixedStepRunsAtMostOnceAFrameAndKeepsTheRest)
{
    struct Row {
        const char* name;
        std::vector<float> frames;
        int steps;
        float rest;
    };
    const float fixed = 1.0f / 60.0f;
    const Row rows[] = {
        {"exactly 1/60 runs nothing", {fixed}, 0, fixed},
        {"two of 1/60 run one", {fixed, fixed}, 1, fixed + fixed - fixed},
        {"0.1 runs one and keeps the rest", {0.1f}, 1, 0.1f - fixed},
        {"the rest runs one step a frame", {0.1f, 0.001f, 0.001f}, 3, 0.1f - fixed + 0.001f - fixed + 0.001f - fixed},
        {"small frames add up", {0.01f, 0.01f}, 1, 0.02f - fixed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_Scene->SetAccumulator(0.0f);
        Entity entity = m_Scene->CreateEntity("Counter");
        auto* script = entity.AddNativeScript<CountingScript>();
        for (float frame : row.frames)
            m_Scene->OnUpdate(frame);
        EXPECT_EQ(script->Updates, row.steps);
        if (row.steps > 0) {
            EXPECT_EQ(script->LastStep, fixed);
        }
        EXPECT_FLOAT_EQ(m_Scene->GetAccumulator(), row.rest);
        entity.Destroy();
    }
}

namespace {

// Records, inside one fixed step, what each system had done when the script
// ran and when the collision event came.
class OrderScript : public ScriptableEntity {
public:
    using ScriptableEntity::ScriptableEntity;
    void OnUpdate(float) override
    {
        Log.push_back("script");
        KinematicAtScript = Mover.GetComponent<Core::TransformComponent>().Translation;
        ControllerAtScript = glm::vec3(Walker.GetComponent<Phys::CharacterControllerComponent>().Controller->GetPosition());
    }
    void OnEvent(Event& event) override
    {
        if (event.GetEventType() != EventType::Collision)
            return;
        Log.push_back("collision");
        ControllerAtCollision = glm::vec3(Walker.GetComponent<Phys::CharacterControllerComponent>().Controller->GetPosition());
        FallingAtCollision = Falling.GetComponent<Core::TransformComponent>().Translation;
    }

    Entity Mover, Walker, Falling;
    std::vector<std::string> Log;
    glm::vec3 KinematicAtScript{0.0f}, ControllerAtScript{0.0f}, ControllerAtCollision{0.0f}, FallingAtCollision{0.0f};
};

} // namespace

TEST_F(SceneUpdateTest, OneFixedStepRunsItsSystemsInOrder)
{
    TestSupport::ScriptedInput input;
    input.Press(Key::D);
    Floor();
    Entity walker = Walker("Walker", 0.0f, 0.0f);

    // A kinematic trigger ball moving into a static box: its touch comes as a
    // collision event from inside the simulation.
    Entity mover = m_Scene->CreateEntity("Mover");
    mover.GetComponent<Core::TransformComponent>().Translation = {5.0f, 1.0f, 0.0f};
    auto ball = PhysicsAPI::CreateKinematicTriggerSphere({5.0f, 1.0f, 0.0f}, glm::vec3(0.0f), 0.5f);
    mover.AddComponent<Phys::RigidDynamicComponent>(ball);
    mover.AddComponent<Phys::KinematicMovementComponent>(glm::vec3(6.0f, 0.0f, 0.0f), glm::quat(1, 0, 0, 0));
    StaticBox("Wall", {0.5f, 2.0f, 2.0f}, {5.9f, 1.0f, 0.0f});

    Entity falling = m_Scene->CreateEntity("Falling");
    falling.GetComponent<Core::TransformComponent>().Translation = {-5.0f, 5.0f, 0.0f};
    auto body = PhysicsAPI::CreateRigidDynamic({-5.0f, 5.0f, 0.0f}, glm::vec3(0.0f));
    body->AttachShape(PhysicsAPI::CreateSphereShape(0.5f));
    falling.AddComponent<Phys::RigidDynamicComponent>(body);

    Entity observer = m_Scene->CreateEntity("Observer");
    auto* script = observer.AddNativeScript<OrderScript>();
    script->Mover = mover;
    script->Walker = walker;
    script->Falling = falling;

    const glm::vec3 walkerBefore = walker.GetComponent<Core::TransformComponent>().Translation;
    m_Scene->OnUpdate(0.02f);

    ASSERT_EQ(script->Log, (std::vector<std::string>{"script", "collision"}));
    // Kinematic movement came before the script.
    EXPECT_FLOAT_EQ(script->KinematicAtScript.x, 5.0f + 6.0f / 60.0f);
    // The controllers moved after the script and before the simulation.
    EXPECT_FLOAT_EQ(script->ControllerAtScript.x, walkerBefore.x);
    EXPECT_GT(script->ControllerAtCollision.x, walkerBefore.x + 0.05f);
    // The pose sync came after the simulation and its events.
    EXPECT_EQ(script->FallingAtCollision, glm::vec3(-5.0f, 5.0f, 0.0f));
    const auto& fallen = falling.GetComponent<Core::TransformComponent>().Translation;
    EXPECT_LT(fallen.y, 5.0f);
    EXPECT_EQ(fallen, body->GetGlobalPose().Position);
    EXPECT_EQ(walker.GetComponent<Core::TransformComponent>().Translation.x,
              static_cast<float>(walker.GetComponent<Phys::CharacterControllerComponent>().Controller->GetPosition().x));
    // Collision marks are on both sides.
    EXPECT_TRUE(mover.HasComponent<Marks::CollisionEventComponent>());
}

TEST_F(SceneUpdateTest, KinematicActorsGetATargetEveryStepEvenWithoutMovement)
{
    Entity mover = m_Scene->CreateEntity("Still");
    mover.GetComponent<Core::TransformComponent>().Translation = {1.0f, 2.0f, 3.0f};
    auto ball = PhysicsAPI::CreateKinematicTriggerSphere({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f), 0.5f);
    mover.AddComponent<Phys::RigidDynamicComponent>(ball);
    const glm::quat turned = glm::angleAxis(0.5f, glm::vec3(0.0f, 1.0f, 0.0f));
    mover.AddComponent<Phys::KinematicMovementComponent>(glm::vec3(0.0f), turned);
    Step();
    const auto pose = ball->GetGlobalPose();
    EXPECT_EQ(pose.Position, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(std::abs(glm::dot(pose.Rotation, turned)), 1.0f, 1e-5f);
    // The sync writes the reached orientation back as Euler angles.
    EXPECT_NEAR(mover.GetComponent<Core::TransformComponent>().Rotation.y, 0.5f, 1e-5f);
}

TEST_F(SceneUpdateTest, EventHandlingTable)
{
    Entity listener = m_Scene->CreateEntity("Scripted");
    auto* script = listener.AddNativeScript<CountingScript>();
    Entity quiet = m_Scene->CreateEntity("Disabled");
    auto* disabled = quiet.AddNativeScript<CountingScript>();
    quiet.GetComponent<Core::NativeScriptComponent>().Enabled = false;
    Entity camera = m_Scene->CreateEntity("Camera");
    camera.AddComponent<Renderer::CameraComponent>();
    Entity loose = m_Scene->CreateEntity("Loose camera");
    loose.RemoveComponent<Core::TransformComponent>();
    loose.AddComponent<Renderer::CameraComponent>();

    // Scrolling zooms the spectator camera only in spectator mode.
    MouseScrolledEvent scroll(0.0f, 2.0f);
    m_Scene->OnEvent(scroll);
    EXPECT_FALSE(scroll.Handled);
    EXPECT_EQ(m_Scene->GetSpectatorCamera().Distance, 10.0f);
    m_Scene->SetSpectating(true);
    MouseScrolledEvent zoom(0.0f, 2.0f);
    m_Scene->OnEvent(zoom);
    EXPECT_TRUE(zoom.Handled);
    EXPECT_EQ(m_Scene->GetSpectatorCamera().Distance, 8.0f);
    m_Scene->SetSpectating(false);

    // A resize reaches every camera and the spectator camera, and goes on.
    WindowResizeEvent resize(1600, 900);
    resize.Handled = true;
    m_Scene->OnEvent(resize);
    EXPECT_FALSE(resize.Handled);
    EXPECT_FLOAT_EQ(camera.GetComponent<Renderer::CameraComponent>().AspectRatio, 1600.0f / 900.0f);
    EXPECT_FLOAT_EQ(loose.GetComponent<Renderer::CameraComponent>().AspectRatio, 1600.0f / 900.0f);
    EXPECT_FLOAT_EQ(m_Scene->GetSpectatorCamera().AspectRatio, 1600.0f / 900.0f);
    EXPECT_EQ(m_Scene->GetViewportWidth(), 1600u);

    // Space with no controller changes nothing and is not handled.
    KeyPressedEvent space(Key::Space, false);
    space.Handled = true;
    m_Scene->OnEvent(space);
    EXPECT_FALSE(space.Handled);

    // Collisions mark both sides, the later partner replacing the earlier.
    Entity a = m_Scene->CreateEntity("A");
    Entity b = m_Scene->CreateEntity("B");
    Entity c = m_Scene->CreateEntity("C");
    CollisionEvent ab(a, b);
    m_Scene->OnEvent(ab);
    EXPECT_TRUE(ab.Handled);
    CollisionEvent ac(a, c);
    m_Scene->OnEvent(ac);
    EXPECT_EQ(a.GetComponent<Marks::CollisionEventComponent>().Other, c.GetEntityId());
    EXPECT_EQ(b.GetComponent<Marks::CollisionEventComponent>().Other, a.GetEntityId());
    EXPECT_EQ(c.GetComponent<Marks::CollisionEventComponent>().Other, a.GetEntityId());

    // A side without an entity is not marked; the other records no partner.
    // A side destroyed before the event is not touched either.
    Entity gone = m_Scene->CreateEntity("Gone");
    Entity stale = gone;
    gone.Destroy();
    CollisionEvent withNothing(Entity(), b);
    m_Scene->OnEvent(withNothing);
    EXPECT_TRUE(IsNull(b.GetComponent<Marks::CollisionEventComponent>().Other));
    CollisionEvent withStale(stale, c);
    m_Scene->OnEvent(withStale);
    EXPECT_EQ(c.GetComponent<Marks::CollisionEventComponent>().Other, stale.GetEntityId());
    EXPECT_TRUE(withStale.Handled);

    // The enabled script saw every event, handled or not; the disabled one none.
    EXPECT_EQ(script->Events, (std::vector<std::string>{"MouseScrolled", "MouseScrolled", "WindowResize", "KeyPressed",
                                                         "Collision", "Collision", "Collision", "Collision"}));
    EXPECT_TRUE(disabled->Events.empty());
    Step();
    EXPECT_EQ(disabled->Updates, 0);
    EXPECT_EQ(script->Updates, 1);
}
