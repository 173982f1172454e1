/*
 * Checks which events a PsScene sends as kinematic trigger spheres start and stop touching other
 * actors. The fixture's scene has a callback that appends each event's entity pair to a shared
 * list; tests add actors, step the simulation and then count and compare the records. Two tests
 * build scenes with callbacks of their own, one to start each table row afresh and one to begin
 * with no callback at all. The last test needs no scene and pins down the values and text of the
 * event class itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Engine/physics/CollisionEvent.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsCapsuleController.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"
#include "Engine/scene/Registry.h"
#include "PhysicsFixtures.h"

using namespace Engine;
using namespace Engine::Physics;
using namespace PhysicsTest;

namespace {

struct Recorded {
    Entity a, b;
};

class TriggerScene : public testing::Test {
protected:
    TriggerScene()
    {
        scene.SetEventCallback([this](Event& event) {
            // A failed assertion returns from this lambda alone, so an event of another type is
            // neither cast nor recorded, while the test body runs on.
            ASSERT_EQ(event.GetEventType(), EventType::Collision);
            auto& collision = static_cast<CollisionEvent&>(event);
            // Recorded before the handler runs, so an event still counts when its handler removes
            // one of the actors.
            events.push_back({collision.GetEntityA(), collision.GetEntityB()});
            if (onEvent)
                onEvent(collision);
        });
    }

    Entity NewEntity() { return Entity{registry.Create(), &registry}; }

    // A shot ball: a kinematic trigger sphere moved by its targets.
    std::shared_ptr<PsRigidDynamic> AddBall(const glm::vec3& at, Entity entity, float radius = 0.25f)
    {
        auto ball = PhysicsAPI::CreateKinematicTriggerSphere(at, glm::vec3(0.0f), radius);
        scene.AddActor(ball, entity);
        return ball;
    }

    // Declared before the scene and so destroyed after it: the entities given to the scene's
    // actors point to this registry.
    Registry registry;
    PsScene scene;
    std::vector<Recorded> events;
    std::function<void(CollisionEvent&)> onEvent;
};

} // namespace

// The ball passes right through each obstacle, so a touch gives two events, one found and one
// lost, while a pair of triggers gives none.
TEST_F(TriggerScene, OneEventWhenATouchIsFoundAndOneWhenItIsLost)
{
    enum Kind { StaticWall, KinematicMesh, DynamicBody, Controller, OtherTrigger };
    struct Row {
        const char* name;
        Kind kind;
        int expectedEvents;
    };
    const Row rows[] = {
        {"static wall", StaticWall, 2},    {"kinematic mesh actor", KinematicMesh, 2},
        {"dynamic box", DynamicBody, 2},   {"character controller", Controller, 2},
        {"another trigger", OtherTrigger, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PsScene local;
        // The list belongs to the fixture and is shared by all rows; without this, a row would
        // also count the events of the rows before it.
        events.clear();
        local.SetEventCallback([this](Event& event) {
            auto& c = static_cast<CollisionEvent&>(event);
            events.push_back({c.GetEntityA(), c.GetEntityB()});
        });
        const Entity ballEntity = NewEntity(), otherEntity = NewEntity();
        std::shared_ptr<PsRigidActor> other;
        std::shared_ptr<PsCapsuleController> controller;
        const float y = 1.0f;
        switch (row.kind) {
        case StaticWall:
            other = StaticMeshActor(BoxMesh(glm::vec3(0.1f, 1.0f, 1.0f)), glm::vec3(0, y, 0));
            break;
        case KinematicMesh:
            other = PhysicsAPI::CreateKinematicMeshActor(BoxMesh(glm::vec3(0.1f, 1.0f, 1.0f)), glm::vec3(0, y, 0),
                                                         glm::vec3(0.0f), glm::vec3(1.0f));
            break;
        case DynamicBody:
            // The floor has its own entity, so a ball that touched it would upset both the event
            // count and the check of the second entity.
            local.AddActor(Floor(), NewEntity());
            other = DynamicBox(glm::vec3(0.5f), glm::vec3(0, 0.5f, 0));
            break;
        case Controller:
            // The controller is not an actor added with an entity: `other` stays null, and the
            // events are expected to carry an empty second entity.
            controller = local.CreateController(1.4f, 0.3f, glm::vec3(0, y, 0));
            break;
        case OtherTrigger:
            other = PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(0, y, 0), glm::vec3(0.0f), 0.5f);
            break;
        }
        if (other)
            local.AddActor(other, otherEntity);
        RunSteps(local, 30); // let the box settle
        // Taken after settling and before the ball is added, so the later comparison measures only
        // what the ball's pass does, not the box's fall.
        const glm::vec3 otherStart = other ? other->GetGlobalPose().Position : glm::vec3(0.0f);

        auto ball = PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(-3, 0.6f, 0), glm::vec3(0.0f), 0.25f);
        local.AddActor(ball, ballEntity);
        for (int i = 1; i <= 60; ++i) {
            // Runs from x = -2.9 to 3, reaching 0 at i = 30. Each move of 0.1 is well below the
            // ball's diameter of 0.5, so it cannot jump over the thin wall between two steps.
            ball->SetKinematicTarget(PsTransform{glm::vec3(-3.0f + 0.1f * i, row.kind == DynamicBody ? 0.6f : y, 0)});
            local.Simulate(Step);
        }

        ASSERT_EQ(static_cast<int>(events.size()), row.expectedEvents);
        for (const Recorded& e : events) {
            // The trigger comes first in both events, the found and the lost one.
            EXPECT_EQ(e.a, ballEntity);
            EXPECT_EQ(e.b, row.kind == Controller ? Entity{} : otherEntity);
        }
        if (other) { // a trigger pushes nothing
            EXPECT_NEAR(glm::length(other->GetGlobalPose().Position - otherStart), 0.0f, 1e-3f);
        }
    }
}

TEST_F(TriggerScene, NoEventsWhileRestingInside)
{
    scene.AddActor(StaticMeshActor(BoxMesh(glm::vec3(1.0f)), glm::vec3(0.0f)), NewEntity());
    // The ball spans x = 0.65 to 1.15 and the face is at x = 1, so the touch holds through all 30
    // steps and is reported once, not per step.
    AddBall(glm::vec3(0.9f, 0, 0), NewEntity()); // across the wall's face
    RunSteps(scene, 30);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TriggerScene, NoEventForATouchWhoseActorWasRemoved)
{
    auto wall = StaticMeshActor(BoxMesh(glm::vec3(1.0f)), glm::vec3(0.0f));
    scene.AddActor(wall, NewEntity());
    auto ball = AddBall(glm::vec3(0.9f, 0, 0), NewEntity());
    scene.Simulate(Step);
    ASSERT_EQ(events.size(), 1u);

    // Removal ends the touch without a lost event. The test's own pointer keeps the wall alive, so
    // it can be added again below.
    scene.RemoveActor(wall.get());
    RunSteps(scene, 5);
    EXPECT_EQ(events.size(), 1u);

    scene.AddActor(wall, NewEntity()); // back in: a new touch
    scene.Simulate(Step);
    EXPECT_EQ(events.size(), 2u);
    // The same holds when the trigger itself is removed, not the actor it touches.
    scene.RemoveActor(ball.get());
    RunSteps(scene, 5);
    EXPECT_EQ(events.size(), 2u);
}

// Two balls hit one wall in the same step; the first event's handler takes
// the wall out (and frees it), so the second touch must not be reported.
TEST_F(TriggerScene, AHandlerThatRemovesAnActorStopsItsLaterEvents)
{
    auto wall = StaticMeshActor(BoxMesh(glm::vec3(1.0f)), glm::vec3(0.0f));
    const Entity wallEntity = NewEntity();
    scene.AddActor(wall, wallEntity);
    const Entity first = NewEntity(), second = NewEntity();
    AddBall(glm::vec3(0.9f, 0, 0), first);
    AddBall(glm::vec3(-0.9f, 0, 0), second);
    onEvent = [&](CollisionEvent& e) {
        if (e.GetEntityB() == wallEntity) {
            // The raw pointer must be read before the reset empties `wall`. Dropping the test's
            // reference as well means it no longer keeps the wall alive for the second touch.
            scene.RemoveActor(wall.get());
            wall.reset();
        }
    };
    scene.Simulate(Step);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, first); // the order the balls came into the scene
}

TEST_F(TriggerScene, EventsAreSentOnlyWhenThereIsACallback)
{
    PsScene silent;
    const Entity wall = NewEntity(), ball = NewEntity();
    silent.AddActor(StaticMeshActor(BoxMesh(glm::vec3(1.0f)), glm::vec3(0.0f)), wall);
    auto sphere = PhysicsAPI::CreateKinematicTriggerSphere(glm::vec3(0.9f, 0, 0), glm::vec3(0.0f), 0.25f);
    silent.AddActor(sphere, ball);
    silent.Simulate(Step); // the touch is found with nobody to tell: nothing happens, nothing throws

    std::vector<Recorded> heard;
    silent.SetEventCallback([&](Event& event) {
        auto& collision = static_cast<CollisionEvent&>(event);
        heard.push_back({collision.GetEntityA(), collision.GetEntityB()});
    });
    silent.Simulate(Step);
    EXPECT_TRUE(heard.empty()) << "a touch found without a callback is not sent later";
    // Moves the ball from x = 0.9 to 5, clear of the wall, so the one event heard can only be the
    // loss.
    sphere->SetKinematicTarget(PsTransform{glm::vec3(5.0f, 0, 0)});
    RunSteps(silent, 3);
    ASSERT_EQ(heard.size(), 1u) << "the scene kept track of the touch: its loss is sent";
    EXPECT_EQ(heard[0].a, ball);
    EXPECT_EQ(heard[0].b, wall);
    EXPECT_TRUE(events.empty());
}

TEST(CollisionEvent, CarriesTwoEntitiesAndNamesThem)
{
    Registry registry;
    const Entity a{registry.Create(), &registry};
    CollisionEvent event(a, Entity{});
    // Compared as plain numbers, so renumbering the event types or category flags fails here.
    EXPECT_EQ(static_cast<int>(event.GetEventType()), 13);
    EXPECT_STREQ(event.GetName(), "Collision");
    EXPECT_EQ(event.GetCategoryFlags(), 32);
    EXPECT_FALSE(event.Handled);
    EXPECT_EQ(event.GetEntityA(), a);
    EXPECT_EQ(event.GetEntityB(), Entity{});
    EXPECT_EQ(event.ToString(), "CollisionEvent: " + a.ToString() + ", " + Entity{}.ToString());
}
