// The hero's spells in its hands: the balls, stones and the attack hand's
// effect made from their looks (spells/SpellLooks.h), and how a ball is shot
// and a stone thrown.
#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/quaternion.hpp>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Transform.h"
#include "scripts/GameSounds.h"
#include "scripts/HeroScript.h"
#include "scripts/MagicBallScript.h"
#include "spells/SpellLooks.h"
#include "spells/SpellTable.h"

using namespace Engine::Component;

namespace {

// Stone rotations: one generator for the whole process, seeded when the first
// ball or stone is made.
std::mt19937& StoneRandom()
{
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// A sound that replaces the entity's 2-D sound (whose handler stops the old one).
Audio::Sound2DComponent& PlayOn(Engine::Entity entity, const std::string& name)
{
    return entity.ReplaceComponent<Audio::Sound2DComponent>(name, false, DefaultVolumeOf(name));
}

// Makes a child of the hero, so the offset is in the hero's space and the entity follows the hero
// until it is unparented.
Engine::Entity CreateInHand(Engine::Entity hero, const char* name, const glm::vec3& offset)
{
    Engine::Registry& registry = *hero.GetRegistry();
    Engine::Entity entity(Engine::CreateEntity(registry, name), &registry);
    entity.GetComponent<Core::TransformComponent>().Translation = offset;
    entity.AddComponent<Core::ParentComponent>(hero.GetEntityId());
    // HeroScript's constructor makes the hand effect anew, so one saved with the scene would be
    // there twice.
    entity.AddComponent<Core::Unserializable>();
    return entity;
}

} // namespace

Engine::Entity HeroScript::CreateMagicBall(SpellType spell, const glm::vec3& offset)
{
    // Callers store the null handle as an empty hand.
    if (!m_Entity.IsValid() || spell == SpellType::None)
        return {};
    // Called only to seed the generator; the result is not used.
    StoneRandom();
    Engine::Entity entity = CreateInHand(m_Entity, "MagicBall", offset);

    if (spell == SpellType::Stone) {
        // Radians, a little short of a full turn, drawn for each axis on its own.
        std::uniform_real_distribution<float> angle(0.0f, 6.283f);
        auto& transform = entity.GetComponent<Core::TransformComponent>();
        transform.Scale = StoneSpellLook.Scale;
        transform.Rotation.x = angle(StoneRandom());
        transform.Rotation.y = angle(StoneRandom());
        transform.Rotation.z = angle(StoneRandom());
        entity.AddComponent<Renderer::MeshComponent>(std::string(StoneSpellLook.Mesh));
        entity.AddComponent<Renderer::ShadowComponent>();
        entity.AddComponent<Renderer::MaterialComponent>(std::string(StoneSpellLook.Material));
        Physics::PhysicsMaterialComponent material;
        material.StaticFriction = StoneSpellLook.StaticFriction;
        material.DynamicFriction = StoneSpellLook.DynamicFriction;
        material.Restitution = StoneSpellLook.Restitution;
        entity.AddComponent<Physics::PhysicsMaterialComponent>(std::move(material));
        // ChargeAttack recognizes a stone by this component. There is no physics body yet;
        // ThrowStone adds it, so until then the stone simply follows the hand.
        entity.AddComponent<StoneComponent>();
        return entity;
    }

    // Stone and None have returned above. A spell that gets here needs a look, as the pointer is
    // used without a test.
    const BallLook* look = BallLookOf(spell);
    // For an attack ball this holds only until the first charging step, which sets the scale from
    // the charge.
    entity.GetComponent<Core::TransformComponent>().Scale = look->Scale;
    entity.AddComponent<Renderer::MeshComponent>(std::string(look->Mesh));
    if (look->Shadow)
        entity.AddComponent<Renderer::ShadowComponent>();
    entity.AddComponent<Renderer::MaterialComponent>(std::string(look->Material));
    // While enabled, MagicBallScript counts down Lifetime and ends the ball at a touch, neither of
    // which may happen in the hand.
    if (look->Script && entity.AddNativeScript<MagicBallScript>())
        // A ball in the hand neither updates nor hears events until it is shot.
        entity.GetComponent<Core::NativeScriptComponent>().Enabled = false;
    entity.AddComponent<MagicBallComponent>(look->CastSound, look->UseSound, look->ImpactSound, MagicBallPower(spell),
                                            MagicBallManaCost(spell), MagicBallChargeTime(spell));
    entity.AddComponent<Renderer::PointLightComponent>(look->LightColor, look->Constant, look->Linear, look->Quadratic);
    if (*look->CastSound) {
        auto& sound = PlayOn(entity, look->CastSound);
        if (sound.SoundHandle)
            sound.SoundHandle.SetPlaybackSpeed(look->CastSpeed);
    }
    return entity;
}

// Turns (0, 0, -speed) by the Euler angles, in radians. Without rotation the result is that vector
// itself; a quarter turn to the left, pi/2 about y, gives (-speed, 0, 0).
glm::vec3 HeroScript::Forward(float speed) const
{
    // The hero's own rotation, not its world one: a child hero shoots along
    // its local look.
    const auto* transform = m_Entity.TryGetComponent<Core::TransformComponent>();
    const glm::vec3 rotation = transform ? transform->Rotation : glm::vec3(0.0f);
    return glm::mat3_cast(glm::quat(rotation)) * glm::vec3(0.0f, 0.0f, -speed);
}

void HeroScript::ShootMagicBall(Engine::Entity ball)
{
    if (!ball.IsValid() || !ball.HasComponent<MagicBallComponent>())
        return;
    // Must precede the reading of the transform: while the ball is a child, its translation is the
    // offset from the hero, and the trigger would be created near the world's origin.
    Engine::Unparent(*ball.GetRegistry(), ball.GetEntityId());
    const std::string use = ball.GetComponent<MagicBallComponent>().UseSound;
    if (!use.empty())
        PlayOn(ball, use);

    const glm::vec3 velocity = Forward(MagicBallShotSpeed);
    const auto transform = ball.GetComponent<Core::TransformComponent>();
    // The radius follows the x scale alone, which is enough for an evenly scaled ball.
    auto actor = Engine::PhysicsAPI::CreateKinematicTriggerSphere(transform.Translation, transform.Rotation,
                                                                 MagicBallTriggerRadiusPerScale * transform.Scale.x);
    // Without an actor there is no trigger to touch anything, and the ball ends by its lifetime.
    if (actor)
        ball.AddComponent<Physics::RigidDynamicComponent>(actor);
    ball.AddOrReplaceComponent<Physics::KinematicMovementComponent>(velocity, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // From now on the script counts down Lifetime and watches for a touch.
    if (auto* script = ball.TryGetComponent<Core::NativeScriptComponent>())
        script->Enabled = true;
}

void HeroScript::ThrowStone(Engine::Entity stone)
{
    if (!stone.IsValid())
        return;
    // Unparented first, so that the body starts from the stone's pose in the world rather than
    // from the hand offset.
    Engine::Unparent(*stone.GetRegistry(), stone.GetEntityId());
    if (!stone.HasComponent<Physics::DynamicConvexComponent>())
        stone.AddComponent<Physics::DynamicConvexComponent>();
    const auto* held = stone.TryGetComponent<StoneComponent>();
    // The charge is the time held: 0.5 gives half of StoneThrowSpeed, provided StoneFullCharge is
    // not lower. Without a StoneComponent the speed is zero and the stone is merely let go.
    const float charge = held ? held->Charge : 0.0f;
    // A NaN fails the test and counts as a full charge.
    const float speed = StoneThrowSpeed * (charge < StoneFullCharge ? charge : StoneFullCharge);
    const glm::vec3 velocity = Forward(speed);
    // The component may be there without an actor; the stone then gets no velocity.
    if (const auto* body = stone.TryGetComponent<Physics::DynamicConvexComponent>(); body && body->Actor)
        body->Actor->SetLinearVelocity(velocity, true);
}

Engine::Entity HeroScript::CreateHandParticles(SpellType spell, const glm::vec3& offset)
{
    // A spell without an effect look gives the null handle, and the hand stays without particles.
    const HandEffectLook* look = HandEffectLookOf(spell);
    if (!m_Entity.IsValid() || !look)
        return {};
    Engine::Entity entity = CreateInHand(m_Entity, "ParticleSystem (MagicBall)", offset);
    Renderer::ParticleSystemComponent particles;
    particles.Type = look->Type;
    particles.EmitPower = look->EmitPower;
    particles.Cooling = look->Cooling;
    particles.ParticleSize = look->ParticleSize;
    particles.ColorStart = look->ColorStart;
    particles.ColorEnd = look->ColorEnd;
    entity.AddComponent<Renderer::ParticleSystemComponent>(std::move(particles));
    return entity;
}
