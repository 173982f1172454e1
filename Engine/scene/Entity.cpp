/*
 * Answers questions about an entity by looking its components up in the registry at each call, so
 * a handle caches nothing. A null handle gets an empty result: ToString, for one, gives
 * "Entity{ID:0}".
 */
#include "Engine/scene/Entity.h"

#include <sstream>

#include "Engine/scene/EntityCreation.h"

namespace Engine {

// Built on first use, then shared by all null handles.
Registry& Entity::Detached()
{
    static Registry detached;
    return detached;
}

Entity Entity::Duplicate() const
{
    if (!IsValid())
        return {};
    return {DuplicateEntity(*m_Registry, m_Entity), m_Registry};
}

std::uint32_t Entity::GetID() const
{
    if (!m_Registry || IsNull(m_Entity))
        return 0;
    const auto* identifier = m_Registry->TryGet<Component::Core::Identifier>(m_Entity);
    return identifier ? identifier->ID : 0;
}

Entity Entity::GetParent() const
{
    if (!m_Registry)
        return {};
    const auto* parent = m_Registry->TryGet<Component::Core::ParentComponent>(m_Entity);
    if (!parent || IsNull(parent->Parent))
        return {};
    return {parent->Parent, m_Registry};
}

std::string Entity::ToString() const
{
    std::ostringstream text;
    text << "Entity{";
    if (const auto* tag = TryGetComponent<Component::Core::TagComponent>())
        text << "Tag:" << tag->Tag << ",";
    text << "ID:" << GetID() << "}";
    return text.str();
}

void Entity::Destroy()
{
    // Afterwards the handle has no registry, so a second call does nothing, though m_Entity keeps
    // the id.
    Registry* registry = m_Registry;
    m_Registry = nullptr;
    if (registry)
        registry->Destroy(m_Entity);
}

} // namespace Engine
