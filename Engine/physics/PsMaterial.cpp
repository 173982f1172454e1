/*
 * Checks each coefficient before storing it: constructor and setters share one path, in which a
 * refused value is logged and the member keeps what it had.
 */
#include "Engine/physics/PsMaterial.h"

#include <cmath>

#include "Engine/core/Log.h"

namespace Engine::Physics {

namespace {

bool ValidFriction(float value, const char* what)
{
    // Without an upper bound 1.5 passes, but infinity and NaN fail at isfinite.
    if (std::isfinite(value) && value >= 0.0f)
        return true;
    ENGINE_WARN("PsMaterial: {0} {1} refused (must be a number of at least 0)", what, value);
    return false;
}

bool ValidRestitution(float value)
{
    if (std::isfinite(value) && value >= 0.0f && value <= 1.0f)
        return true;
    ENGINE_WARN("PsMaterial: restitution {0} refused (must lie between 0 and 1)", value);
    return false;
}

} // namespace

PsMaterial::PsMaterial(float staticFriction, float dynamicFriction, float restitution)
{
    // A refused argument leaves the member's initial value: -1 here gives a static friction of
    // 0.5.
    SetStaticFriction(staticFriction);
    SetDynamicFriction(dynamicFriction);
    SetRestitution(restitution);
}

void PsMaterial::SetStaticFriction(float value)
{
    if (ValidFriction(value, "static friction"))
        m_StaticFriction = value;
}

void PsMaterial::SetDynamicFriction(float value)
{
    if (ValidFriction(value, "dynamic friction"))
        m_DynamicFriction = value;
}

void PsMaterial::SetRestitution(float value)
{
    if (ValidRestitution(value))
        m_Restitution = value;
}

} // namespace Engine::Physics
