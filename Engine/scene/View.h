#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/scene/ComponentPool.h"
#include "Engine/scene/EntityId.h"

namespace Engine {

// Marks the component types a view leaves out: registry.ViewOf<A>(Exclude<B>).
template <typename... Ts>
struct ExcludeTypes {};
template <typename... Ts>
inline constexpr ExcludeTypes<Ts...> Exclude{};

// The entities that have all of Ts (and none of the excluded types), walked
// from the back of the smallest of their pools (the first listed on a tie).
//
// A walk works on the list of ids the walked pool held when it began and checks
// each id again just before its turn, so the body may destroy the current
// entity or any other (an entity gone before its turn is skipped), add
// components, or create entities (those are not visited). Components are
// fetched anew for every entity; hold no reference across a call that may add
// or remove components of the same type.
template <typename... Ts>
class View {
public:
    View(std::tuple<ComponentPool<Ts>*...> pools, std::vector<const PoolBase*> excluded)
        : m_Pools(pools), m_Excluded(std::move(excluded))
    {
        std::size_t smallest = static_cast<std::size_t>(-1);
        bool anyMissing = false;
        std::apply(
            [&](auto*... pool) {
                (
                    [&](const PoolBase* p) {
                        if (!p) {
                            anyMissing = true;
                            return;
                        }
                        if (p->Size() < smallest) {
                            smallest = p->Size();
                            m_Walked = p;
                        }
                    }(pool),
                    ...);
            },
            m_Pools);
        if (anyMissing)
            m_Walked = nullptr;
    }

    // Whether the entity has every included and no excluded type right now.
    bool Contains(EntityId entity) const
    {
        if (!m_Walked)
            return false;
        const bool all = std::apply([&](auto*... pool) { return (pool->Contains(entity) && ...); }, m_Pools);
        if (!all)
            return false;
        for (const PoolBase* pool : m_Excluded)
            if (pool && pool->Contains(entity))
                return false;
        return true;
    }

    // The ids in walking order as they stand now.
    std::vector<EntityId> Snapshot() const
    {
        std::vector<EntityId> order;
        if (!m_Walked)
            return order;
        const std::vector<EntityId>& dense = m_Walked->Entities();
        order.reserve(dense.size());
        for (std::size_t i = dense.size(); i-- > 0;)
            if (Contains(dense[i]))
                order.push_back(dense[i]);
        return order;
    }

    // The first entity the walk yields, or null.
    EntityId Front() const
    {
        if (!m_Walked)
            return NullEntity;
        const std::vector<EntityId>& dense = m_Walked->Entities();
        for (std::size_t i = dense.size(); i-- > 0;)
            if (Contains(dense[i]))
                return dense[i];
        return NullEntity;
    }

    bool Empty() const { return IsNull(Front()); }

    template <typename T>
    T& Get(EntityId entity)
    {
        return std::get<ComponentPool<T>*>(m_Pools)->Get(entity);
    }

    // fn may take (EntityId), (EntityId, Ts&...) or (Ts&...).
    template <typename Fn>
    void Each(Fn&& fn)
    {
        for (EntityId entity : Snapshot()) {
            if (!Contains(entity))
                continue;
            if constexpr (std::is_invocable_v<Fn&, EntityId, Ts&...>)
                fn(entity, Get<Ts>(entity)...);
            else if constexpr (std::is_invocable_v<Fn&, Ts&...>)
                fn(Get<Ts>(entity)...);
            else
                fn(entity);
        }
    }

    // Range-for over the ids with the same re-check as Each.
    class Iterator {
    public:
        Iterator(const View* view, std::vector<EntityId> order, std::size_t position)
            : m_View(view), m_Order(std::move(order)), m_Position(position)
        {
            SkipGone();
        }
        EntityId operator*() const { return m_Order[m_Position]; }
        Iterator& operator++()
        {
            ++m_Position;
            SkipGone();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return !AtEnd() || !other.AtEnd(); }
        bool operator==(const Iterator& other) const { return !(*this != other); }

    private:
        bool AtEnd() const { return m_Position >= m_Order.size(); }
        void SkipGone()
        {
            while (!AtEnd() && !m_View->Contains(m_Order[m_Position]))
                ++m_Position;
        }
        const View* m_View;
        std::vector<EntityId> m_Order;
        std::size_t m_Position;
    };

    Iterator begin() const { return Iterator(this, Snapshot(), 0); }
    Iterator end() const { return Iterator(this, {}, 0); }

private:
    std::tuple<ComponentPool<Ts>*...> m_Pools;
    std::vector<const PoolBase*> m_Excluded;
    const PoolBase* m_Walked = nullptr;
};

} // namespace Engine
