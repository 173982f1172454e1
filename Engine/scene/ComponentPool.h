#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/scene/EntityId.h"
#include "Engine/scene/Signal.h"

namespace Engine {

class Registry;

// What the registry needs of every pool regardless of its component type.
class PoolBase {
public:
    virtual ~PoolBase() = default;

    // True only for the exact id, version included.
    bool Contains(EntityId entity) const
    {
        const std::uint32_t index = IndexOf(entity);
        return index < m_Sparse.size() && m_Sparse[index] != Absent && m_Dense[m_Sparse[index]] == entity;
    }

    std::size_t Size() const { return m_Dense.size(); }
    bool Empty() const { return m_Dense.empty(); }
    // Entities in storage order; views walk it from the back.
    const std::vector<EntityId>& Entities() const { return m_Dense; }

    // Publishes destroy while the component is still readable, then removes it
    // (the last element takes its place). Does nothing when absent, or when a
    // destroy listener of this very component asks again (the outer call
    // removes it). Returns whether this call removed it.
    virtual bool Remove(Registry& registry, EntityId entity) = 0;

    Signal& OnConstruct() { return m_OnConstruct; }
    Signal& OnUpdate() { return m_OnUpdate; }
    Signal& OnDestroy() { return m_OnDestroy; }

protected:
    static constexpr std::uint32_t Absent = std::numeric_limits<std::uint32_t>::max();

    std::size_t PositionOf(EntityId entity) const { return m_Sparse[IndexOf(entity)]; }

    void InsertId(EntityId entity)
    {
        const std::uint32_t index = IndexOf(entity);
        if (index >= m_Sparse.size())
            m_Sparse.resize(index + 1, Absent);
        m_Sparse[index] = static_cast<std::uint32_t>(m_Dense.size());
        m_Dense.push_back(entity);
    }

    // Moves the last id into the gap; returns the position that was filled.
    std::size_t EraseId(EntityId entity)
    {
        const std::size_t position = PositionOf(entity);
        const EntityId last = m_Dense.back();
        m_Dense[position] = last;
        m_Sparse[IndexOf(last)] = static_cast<std::uint32_t>(position);
        m_Sparse[IndexOf(entity)] = Absent;
        m_Dense.pop_back();
        return position;
    }

    Signal m_OnConstruct;
    Signal m_OnUpdate;
    Signal m_OnDestroy;

private:
    std::vector<std::uint32_t> m_Sparse; // entity index -> position in m_Dense
    std::vector<EntityId> m_Dense;
};

// Dense storage of one component type, parallel to the base's id list.
template <typename T>
class ComponentPool final : public PoolBase {
public:
    template <typename... Args>
    static T Make(Args&&... args)
    {
        if constexpr (std::is_constructible_v<T, Args&&...>)
            return T(std::forward<Args>(args)...);
        else
            return T{std::forward<Args>(args)...};
    }

    // The value is built before the vector may grow, so an argument that refers
    // into this same pool stays valid.
    template <typename... Args>
    T& Insert(EntityId entity, Args&&... args)
    {
        T value = Make(std::forward<Args>(args)...);
        m_Components.push_back(std::move(value));
        InsertId(entity);
        return m_Components.back();
    }

    T& Get(EntityId entity) { return m_Components[PositionOf(entity)]; }
    const T& Get(EntityId entity) const { return m_Components[PositionOf(entity)]; }

    T* TryGet(EntityId entity) { return Contains(entity) ? &m_Components[PositionOf(entity)] : nullptr; }

    bool Remove(Registry& registry, EntityId entity) override
    {
        if (!Contains(entity))
            return false;
        for (EntityId removing : m_Removing)
            if (removing == entity)
                return false;
        m_Removing.push_back(entity);
        m_OnDestroy.Publish(registry, entity);
        m_Removing.pop_back();
        // A listener may already have taken it out.
        if (!Contains(entity))
            return false;
        const std::size_t position = EraseId(entity);
        if (position != m_Components.size() - 1)
            m_Components[position] = std::move(m_Components.back());
        m_Components.pop_back();
        return true;
    }

private:
    std::vector<T> m_Components;
    std::vector<EntityId> m_Removing; // destroy publications under way
};

} // namespace Engine
