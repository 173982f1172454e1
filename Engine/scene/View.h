#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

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
// A walk visits the ids the walked pool held when it began, each checked
// again just before its turn, so the body may destroy the current entity or
// any other (an entity gone before its turn is skipped), add components, or
// create entities (those are not visited). Components are fetched anew for
// every entity; hold no reference across a call that may remove components of
// the same type (removal moves the pool's last component into the gap).
template <typename... Ts>
class View {
public:
    static constexpr std::size_t MaxExcluded = 4;

    View(std::tuple<ComponentPool<Ts>*...> pools, std::initializer_list<const PoolBase*> excluded)
        : m_Pools(pools)
    {
        for (const PoolBase* pool : excluded)
            if (pool && m_ExcludedCount < MaxExcluded)
                m_Excluded[m_ExcludedCount++] = pool;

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
        Positions positions;
        return m_Walked && Locate(entity, PoolBase::Absent, positions);
    }

    // The first entity the walk yields, or null.
    EntityId Front() const
    {
        if (!m_Walked)
            return NullEntity;
        Positions positions;
        for (std::size_t i = m_Walked->Size(); i-- > 0;)
            if (Locate(m_Walked->IdAt(i), static_cast<std::uint32_t>(i), positions))
                return m_Walked->IdAt(i);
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
        EachWalking(fn, std::index_sequence_for<Ts...>{});
    }

private:
    using Positions = std::array<std::uint32_t, sizeof...(Ts)>;

    // One walk: positions of the walked pool from the back, each entity looked
    // up only in the pools not walked; once the pool loses an id still to
    // come, the ids it held then, each looked up in full.
    class Cursor {
    public:
        explicit Cursor(const View& view) : m_View(view)
        {
            if (m_View.m_Walked)
                m_View.m_Walked->BeginWalk(m_Walk);
        }
        ~Cursor()
        {
            if (m_View.m_Walked)
                m_View.m_Walked->EndWalk(m_Walk);
        }
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        // Moves to the next entity the walk yields; false at the end.
        bool Advance()
        {
            if (!m_View.m_Walked)
                return false;
            while (!m_Walk.Detached) {
                if (m_Walk.Next == 0)
                    return false;
                const auto position = static_cast<std::uint32_t>(--m_Walk.Next);
                m_Entity = m_View.m_Walked->IdAt(position);
                if (m_View.Locate(m_Entity, position, m_Positions))
                    return true;
            }
            while (!m_Walk.Rest.empty()) {
                m_Entity = m_Walk.Rest.back();
                m_Walk.Rest.pop_back();
                if (m_View.Locate(m_Entity, PoolBase::Absent, m_Positions))
                    return true;
            }
            return false;
        }

        EntityId Entity() const { return m_Entity; }
        // Where the entity's components stand in each included pool.
        const Positions& Where() const { return m_Positions; }
        // For a walk that steps through the walked pool itself while it is
        // not detached, then hands the rest back to Advance.
        PoolWalk& Walk() { return m_Walk; }

    private:
        const View& m_View;
        PoolWalk m_Walk;
        EntityId m_Entity = NullEntity;
        Positions m_Positions{};
    };

public:
    // Range-for over the ids, with the same checks as Each.
    class Sentinel {};
    class Iterator {
    public:
        explicit Iterator(const View& view) : m_Cursor(view) { m_AtEnd = !m_Cursor.Advance(); }
        // Announced to the pool by address: neither copied nor moved.
        Iterator(const Iterator&) = delete;
        Iterator& operator=(const Iterator&) = delete;

        EntityId operator*() const { return m_Cursor.Entity(); }
        Iterator& operator++()
        {
            m_AtEnd = !m_Cursor.Advance();
            return *this;
        }
        bool operator!=(Sentinel) const { return !m_AtEnd; }
        bool operator==(Sentinel) const { return m_AtEnd; }

    private:
        Cursor m_Cursor;
        bool m_AtEnd = true;
    };

    Iterator begin() const { return Iterator(*this); }
    Sentinel end() const { return {}; }

private:
    // Which pool is walked is chosen at run time by size; a walk made for each
    // choice skips the walked pool's lookup without asking for every entity.
    template <typename Fn, std::size_t... W>
    void EachWalking(Fn& fn, std::index_sequence<W...>)
    {
        (void)((m_Walked == std::get<W>(m_Pools) && (EachWalking<W>(fn), true)) || ...);
    }

    // The walk Cursor::Advance makes, with the view's pools copied into
    // locals: the walked pool keeps the walk's address, so whatever is read
    // through the cursor is read again after every call of fn. Once a removal
    // detaches the walk, Advance goes on with the ids still to come.
    template <std::size_t W, typename Fn>
    void EachWalking(Fn& fn)
    {
        const auto pools = m_Pools;
        const auto excluded = m_Excluded;
        const std::size_t excludedCount = m_ExcludedCount;
        const auto* walked = std::get<W>(pools);
        Cursor cursor(*this);
        PoolWalk& walk = cursor.Walk();
        for (std::size_t next = walk.Next; next > 0 && !walk.Detached;) {
            walk.Next = --next;
            const auto position = static_cast<std::uint32_t>(next);
            const EntityId entity = walked->IdAt(position);
            Positions positions;
            if (LocateWalking<W>(pools, entity, position, positions, std::index_sequence_for<Ts...>{})
                && !AnyExcluded(excluded, excludedCount, entity))
                Call(fn, pools, entity, positions, std::index_sequence_for<Ts...>{});
        }
        while (cursor.Advance())
            Call(fn, pools, cursor.Entity(), cursor.Where(), std::index_sequence_for<Ts...>{});
    }

    template <typename Fn, std::size_t... I>
    static void Call(Fn& fn, const std::tuple<ComponentPool<Ts>*...>& pools, EntityId entity,
                     const Positions& where, std::index_sequence<I...>)
    {
        if constexpr (std::is_invocable_v<Fn&, EntityId, Ts&...>)
            fn(entity, std::get<I>(pools)->At(where[I])...);
        else if constexpr (std::is_invocable_v<Fn&, Ts&...>)
            fn(std::get<I>(pools)->At(where[I])...);
        else
            fn(entity);
    }

    // LocateIncluded for a walk of pool W, where the entity stands at position.
    template <std::size_t W, std::size_t... I>
    static bool LocateWalking(const std::tuple<ComponentPool<Ts>*...>& pools, EntityId entity,
                              std::uint32_t position, Positions& positions, std::index_sequence<I...>)
    {
        return ((I == W ? (positions[I] = position, true)
                        : (positions[I] = std::get<I>(pools)->Find(entity)) != PoolBase::Absent)
                && ...);
    }

    static bool AnyExcluded(const std::array<const PoolBase*, MaxExcluded>& excluded, std::size_t count,
                            EntityId entity)
    {
        for (std::size_t i = 0; i < count; ++i)
            if (excluded[i]->Contains(entity))
                return true;
        return false;
    }

    // Whether the entity has every included and no excluded type, with its
    // position in each included pool. In the walked pool it stands at
    // walkedPosition when that is given (not Absent).
    bool Locate(EntityId entity, std::uint32_t walkedPosition, Positions& positions) const
    {
        return LocateIncluded(entity, walkedPosition, positions, std::index_sequence_for<Ts...>{})
               && !AnyExcluded(m_Excluded, m_ExcludedCount, entity);
    }

    template <std::size_t... I>
    bool LocateIncluded(EntityId entity, std::uint32_t walkedPosition, Positions& positions,
                        std::index_sequence<I...>) const
    {
        const auto find = [&](const PoolBase* pool) {
            return walkedPosition != PoolBase::Absent && pool == m_Walked ? walkedPosition : pool->Find(entity);
        };
        return (((positions[I] = find(std::get<I>(m_Pools))) != PoolBase::Absent) && ...);
    }

    std::tuple<ComponentPool<Ts>*...> m_Pools;
    std::array<const PoolBase*, MaxExcluded> m_Excluded{};
    std::size_t m_ExcludedCount = 0;
    const PoolBase* m_Walked = nullptr;
};

} // namespace Engine
