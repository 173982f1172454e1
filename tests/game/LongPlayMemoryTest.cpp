// A stretch of play that throws no stone keeps nothing: walking, choosing fire
// and lightning (hand effects), charging and shooting them (balls with their
// sounds, lights and bodies; one ends at a wall, one runs out of life),
// holding the light and the heal, and opening and closing the editor,
// repeated, end where they started in the program's memory.
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/FreedMemory.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/Time.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "GameSetup.h"
#include "components/GameComponents.h"
#include "support/ProcessStatus.h"
#include "support/ScriptedInput.h"
#include "support/RunFolder.h"

using namespace Engine;

// Under AddressSanitizer: the bytes the program's heap holds now.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

// The hero before a wall; a monster that never wakes, far behind him, keeps
// the game from being won at once.
const std::string WalledFloor = GameTest::HeroOnAFloor(R"(  - Entity: 4
    TagComponent: {Tag: Wall}
    TransformComponent: {Translation: [0, 2, -8], Rotation: [0, 0, 0], Scale: [40, 4, 1]}
    MeshComponent: {Mesh: Cube}
    StaticColliderComponent: {}
  - Entity: 5
    TagComponent: {Tag: Sleeper}
    TransformComponent: {Translation: [0, 0, 18], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
    MeshComponent: {Mesh: Cube}
    MonsterComponent: {LiveSound: MonsterLive, DeathSound: MonsterDeath, Hitpoints: 100, Damage: 0, Speed: 0,
                       ViewRange: 0, HitRange: 0}
)");

// The program's memory in kB: under AddressSanitizer the heap it holds (its
// resident size there mostly follows the sanitizer's quarantine of freed
// blocks), otherwise its resident size once freed memory has gone back to the
// system: what it holds, not what the allocator keeps at hand between its own
// returns every few seconds (which tests/core/FreedMemoryTest.cpp checks).
long MemoryKb()
{
    if (__sanitizer_get_current_allocated_bytes)
        return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
    ReturnFreedMemory();
    return TestSupport::ResidentKb();
}

// At the hero's 0.002 radians a pixel.
constexpr float QuarterTurnPixels = 785.0f;

} // namespace

TEST(LongPlayMemory, AStretchWithoutStonesEndsWhereItStarted)
{
    const TestSupport::RunFolder folder(WalledFloor);
    const TestSupport::WorkingFolder inFolder(folder.Path());
    {
        TestSupport::ScriptedInput input;
        auto app = GameTest::StartGame();
        // The scene runs at most one fixed step of 1/60 s a frame, and only
        // once that much time has passed: play lasts as many frames as steps
        // and as long as they take.
        auto play = [&](int steps) {
            const double end = Time::GetTimePrecise() + steps / 60.0;
            for (int frame = 0; frame < steps || Time::GetTimePrecise() < end; ++frame)
                app->RunFrame();
        };
        auto send = [&](Event&& event) { app->OnEvent(event); };
        auto hold = [&](int button, int frames) {
            input.Press(button);
            send(MouseButtonPressedEvent(button));
            play(frames);
            input.Release(button);
            send(MouseButtonReleasedEvent(button));
        };
        ExampleLayer* world = GameTest::WorldLayerOf(*app);
        EXPECT_TRUE(world && world->GetScene());
        if (!world || !world->GetScene())
            return;
        Registry& registry = world->GetScene()->GetRegistry();
        auto flying = [&] {
            std::vector<EntityId> balls;
            for (EntityId ball : registry.ViewOf<MagicBallComponent, Component::Physics::KinematicMovementComponent>())
                balls.push_back(ball);
            return balls;
        };
        // Charged in full (fire fills in 30 steps, lightning in 49) and let go:
        // one ball flies.
        auto shoot = [&](int frames) {
            hold(MouseButton::Left, frames);
            play(2);
            const std::vector<EntityId> balls = flying();
            EXPECT_EQ(balls.size(), 1u) << "the charged ball was not shot";
            return balls.empty() ? NullEntity : balls.front();
        };
        auto stretch = [&] {
            const std::size_t entities = registry.Alive();
            input.Press(Key::W);
            play(10);
            input.Release(Key::W);
            input.Press(Key::S);
            play(10);
            input.Release(Key::S);
            // The hero starts with fire: a ball at the wall, which ends it with
            // its impact sound.
            shoot(36);
            play(20);
            EXPECT_TRUE(flying().empty()) << "the fire ball did not end at the wall";
            send(MouseScrolledEvent(0.0f, 1.0f)); // lightning
            // Turned a quarter to the right, where nothing stands: the ball
            // flies until its life runs out, which is cut to a few steps here
            // (five seconds would cost the test five seconds a round).
            input.MoveMouse(QuarterTurnPixels, 0.0f);
            play(1);
            const EntityId lightning = shoot(54);
            if (const auto* movement = registry.TryGet<Component::Physics::KinematicMovementComponent>(lightning)) {
                EXPECT_GT(std::abs(movement->Movement.x), 27.0f) << "the lightning ball does not fly to the side";
            }
            if (auto* ball = registry.TryGet<MagicBallComponent>(lightning))
                ball->Lifetime = 0.1f;
            input.MoveMouse(0.0f, 0.0f);
            send(MouseScrolledEvent(0.0f, -1.0f)); // fire again
            send(KeyPressedEvent(Key::E, false));    // light
            hold(MouseButton::Right, 5);
            send(KeyPressedEvent(Key::E, false)); // heal
            hold(MouseButton::Right, 5);
            send(KeyPressedEvent(Key::E, false)); // no support spell
            send(KeyPressedEvent(Key::F4, false));
            play(3);
            send(KeyPressedEvent(Key::F4, false));
            play(10);
            EXPECT_TRUE(flying().empty()) << "the lightning ball did not run out";
            EXPECT_EQ(registry.Alive(), entities) << "the stretch left entities behind";
        };

        stretch(); // the first time fills what is made once (voices, caches)
        const long start = MemoryKb();
        for (int round = 0; round < 2; ++round)
            stretch();
        const long end = MemoryKb();
        EXPECT_LT(end - start, 2048) << "from " << start << " kB to " << end << " kB";
        app.reset();
    }
}
