#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "Engine/core/events/Event.h"
#include "Engine/scene/Entity.h"
#include "Engine/scene/Scene.h"
#include "GameEvents.h"
#include "support/ScriptedInput.h"
#include "support/TestApplication.h"

class HeroScript;

namespace GameTest {

// What reached the layer stack of the game's kind, in order.
struct RaisedEvent {
    GameEventType Kind;
    float Value; // health or mana; 0 for the others
};

// A real application (64 x 64 window, libraries from the repository's assets)
// whose sound runs on the loopback device, with one layer that writes down
// the game events and passes every event on to the scene, as the world layer
// does. Input comes from ScriptedInput; Step runs exactly one fixed step.
class GameWorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Step(int fixedSteps = 1);
    // Sends an event down the layer stack (and so to the scene's scripts).
    void Send(Engine::Event& event);
    void PressButton(int button);
    void ReleaseButton(int button);
    void Scroll(float yOffset);
    void PressKey(int key);

    // A hero at the point with its script bound; its hand effect is made.
    Engine::Entity MakeHero(const glm::vec3& at = glm::vec3(0.0f));
    HeroScript& ScriptOf(Engine::Entity hero);
    // A monster with the "Cube" mesh and its kinematic actor (as a scene file
    // gives it), with or without its script.
    Engine::Entity MakeMonster(const glm::vec3& at, bool withScript = true, Engine::Entity parent = {});

    int CountOf(GameEventType kind) const;
    // Mixes the next stretch of sound and returns its loudest channel's RMS.
    static float Loudness(float seconds);

    std::unique_ptr<TestSupport::TestApplication> m_App;
    std::shared_ptr<Engine::Scene> m_Scene;
    std::vector<RaisedEvent> m_Raised;
    TestSupport::ScriptedInput m_Input;
};

} // namespace GameTest
