// The particle system section on a real GL context: choosing a type changes
// the running system in place.
#include <memory>

#include <gtest/gtest.h>

#include "Engine/editor/ComponentSection.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/GlSceneFixture.h"
#include "support/ImGuiHarness.h"

using namespace Engine;
using Engine::Component::Renderer::ParticleSystemComponent;

namespace {

using ParticleSectionTest = TestSupport::GlSceneTest;

} // namespace

TEST_F(ParticleSectionTest, ChoosingMagicBallSwitchesTheRunningSystemWithoutANewOne)
{
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<ParticleSystemComponent>();
    // The address is kept to recognise the system later. It is used again after the type changes,
    // so the test relies on the switch leaving this object alive.
    ParticleSystem* running = torch.GetComponent<ParticleSystemComponent>().System;
    ASSERT_NE(running, nullptr);
    // One step first, so that the age differs from that of a system just made and a restart would
    // show in the comparison below.
    running->Update(0.016f);
    const float age = running->GetTime();

    TestSupport::ImGuiHarness ui;
    ui.SetContent([&] {
        SceneHierarchyPanel::DrawComponent<ParticleSystemComponent>("Particle System", torch,
                                                                    &SceneHierarchyPanel::DrawParticleSystemProperties);
    });
    ui.Frame();
    // The click on the heading opens the section; the Type row is looked up only after that.
    ui.Click(ui.Row("Particle System").Center());
    EXPECT_EQ(ui.Row("Type").Value, "Fire");
    ui.Click(ui.Row("Type").Center());
    // The choices are parts of the row only while its list is open, so the row is probed again
    // after the click that opened it.
    ui.Click(ui.Row("Type").Part("MagicBall")->Center());

    const auto& particles = torch.GetComponent<ParticleSystemComponent>();
    EXPECT_EQ(particles.Type, ParticleSystem::MagicBall);
    EXPECT_EQ(particles.System, running) << "the system is not rebuilt";
    EXPECT_EQ(running->GetType(), ParticleSystem::MagicBall);
    // Exact equality holds because drawing the interface does not step the system: no Update runs
    // between the two readings.
    EXPECT_EQ(running->GetTime(), age) << "it keeps its particles and its age";
    running->Update(0.016f); // steps with the magic ball's program
    EXPECT_EQ(ui.Row("Type").Value, "MagicBall");
}
