#pragma once

namespace Engine::Physics {

// Surface coefficients shared by every shape that names this material. Shapes
// hold it through std::shared_ptr, so it lives as long as its last user, and a
// change here reaches every body that uses it at its next contact.
//
// Two touching materials combine by averaging friction and restitution.
// The simulation has one friction coefficient per contact; the dynamic
// (sliding) friction feeds it. The static friction is kept so that editors and
// scene files show and store what was set.
class PsMaterial {
public:
    PsMaterial(float staticFriction, float dynamicFriction, float restitution);

    float GetStaticFriction() const { return m_StaticFriction; }
    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetRestitution() const { return m_Restitution; }

    // Friction below 0 and restitution outside [0, 1] (or not a number) are
    // refused with a warning; the old value stays.
    void SetStaticFriction(float value);
    void SetDynamicFriction(float value);
    void SetRestitution(float value);

private:
    float m_StaticFriction = 0.5f;
    float m_DynamicFriction = 0.5f;
    float m_Restitution = 0.5f;
};

} // namespace Engine::Physics
