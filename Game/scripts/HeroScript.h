#pragma once

#include <glm/vec3.hpp>

#include "Engine/scene/ScriptableEntity.h"
#include "components/GameComponents.h"

namespace Engine {
class KeyPressedEvent;
class MouseButtonPressedEvent;
class MouseButtonReleasedEvent;
class MouseScrolledEvent;
} // namespace Engine

// The hero's hands. The right hand holds an attack spell (Fire, Lightning or
// Stone), chosen with the mouse wheel, charged while the left button is held
// and cast on release; the left hand holds a support spell (Light or Heal),
// chosen with E and Q and used while the right button is held. Every fixed
// step it keeps mana and health in bounds, regenerates mana and reports both.
//
// The balls, the stone and the hand effect are child entities of the hero that
// the editor or the game may destroy at any time, so every use checks that the
// entity still lives.
class HeroScript : public Engine::ScriptableEntity {
public:
    explicit HeroScript(Engine::Entity entity);

    void OnUpdate(float timeStep) override;
    void OnEvent(Engine::Event& event) override;

    bool OnKeyPressed(Engine::KeyPressedEvent& event);
    bool OnMouseButtonPressed(Engine::MouseButtonPressedEvent& event);
    bool OnMouseButtonReleased(Engine::MouseButtonReleasedEvent& event);
    bool OnMouseScrolled(Engine::MouseScrolledEvent& event);

    // Makes the attack ball (reserving its full cost) unless one is held;
    // false when mana is short or there is no HeroComponent.
    bool CastAttack();
    // One step of charge; whether anything was charged.
    bool ChargeAttack(float timeStep);
    void CreateSupportBall();
    void SetAttackType(SpellType spell);
    void SetSupportMode(SpellType spell);
    // Destroys the held attack ball or stone as it is (no refund).
    void DestroyAttackBall();
    Engine::Entity CreateHandParticles(SpellType spell, const glm::vec3& offset);

    // The spell balls and stones themselves.
    Engine::Entity CreateMagicBall(SpellType spell, const glm::vec3& offset);
    void ShootMagicBall(Engine::Entity ball);
    void ThrowStone(Engine::Entity stone);

    SpellType GetAttackType() const { return m_AttackType; }
    SpellType GetSupportMode() const { return m_SupportMode; }
    Engine::Entity GetAttackBall() const { return m_AttackBall; }
    Engine::Entity GetSupportBall() const { return m_SupportBall; }
    Engine::Entity GetHandParticles() const { return m_HandParticles; }

    // The hit points last reported, one value for the whole process (-1 until
    // the first report), so a new scene's hero reports only a change.
    static float GetLastHealth();

    static constexpr glm::vec3 AttackHand{0.77f, -0.35f, -1.58f};
    static constexpr glm::vec3 SupportHand{-0.67f, -0.3f, -1.58f};

private:
    HeroComponent* Hero() const { return m_Entity.TryGetComponent<HeroComponent>(); }
    // Forgets a held ball, stone or effect that was destroyed elsewhere; a
    // vanished attack ball gives up what it still reserved.
    void ForgetDestroyedEntities();
    // Refunds what charging spent on the held attack ball and releases the
    // rest of its reservation, then destroys it.
    void CancelAttackBall();
    void UpkeepMana(bool spent, float timeStep);
    void ReportHealth();
    bool DrainSupport(float timeStep);
    // The direction the hero faces: its own rotation turning -Z, scaled.
    glm::vec3 Forward(float speed) const;

    SpellType m_AttackType = SpellType::None;
    SpellType m_SupportMode = SpellType::None;
    Engine::Entity m_SupportBall;
    Engine::Entity m_AttackBall;
    Engine::Entity m_HandParticles;
    // What the held attack ball still reserves in LockedMana, so that a ball
    // destroyed behind the script's back does not keep mana locked for good.
    float m_Reserved = 0.0f;
};
