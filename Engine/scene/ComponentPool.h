#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "Engine/scene/EntityId.h"
#include "Engine/scene/Signal.h"

namespace Engine {

class Registry;

// A walk of a view over one pool, in progress: it visits positions from the
// back, and positions below Next are still to come. When the pool takes out
// one of those, the walk is first handed the ids still to come (Rest), so
// that the element moved into the gap is not visited and none is missed.
struct PoolWalk {
    std::size_t Next = 0;
    bool Detached = false;
    std::vector<EntityId> Rest; // in pool order; walked from the back
};

// What the registry needs of every pool regardless of its component type.
class PoolBase {
public:
    PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;
    virtual ~PoolBase() = default;

    static constexpr std::uint32_t Absent = std::numeric_limits<std::uint32_t>::max();

    // The entity's position in Entities(), or Absent; only the exact id,
    // version included, is found. Views look up every entity they walk
    // through it, more often than the compiler's estimate inlines it.
    [[gnu::always_inline]] std::uint32_t Find(EntityId entity) const
    {
        const std::uint32_t index = IndexOf(entity);
        const std::size_t page = index / SparsePageSize;
        if (page >= m_Sparse.size() || !m_Sparse[page])
            return Absent;
        const std::uint32_t slot = m_Sparse[page][index % SparsePageSize];
        return slot != Absent && VersionOf(EntityId{slot}) == VersionOf(entity) ? IndexOf(EntityId{slot}) : Absent;
    }

    bool Contains(EntityId entity) const { return Find(entity) != Absent; }

    std::size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }
    // The id at a position of the storage order; views walk it from the back.
    EntityId IdAt(std::size_t position) const { return m_Dense[position / DensePageSize][position % DensePageSize]; }
    // Every id in storage order, copied.
    std::vector<EntityId> Entities() const
    {
        std::vector<EntityId> ids;
        ids.reserve(m_Size);
        for (std::size_t i = 0; i < m_Size; ++i)
            ids.push_back(IdAt(i));
        return ids;
    }

    // Publishes destroy while the component is still readable, then removes it
    // (the last element takes its place). Does nothing when absent, or when a
    // destroy listener of this very component asks again (the outer call
    // removes it). Returns whether this call removed it.
    virtual bool Remove(Registry& registry, EntityId entity) = 0;

    Signal& OnConstruct() { return m_OnConstruct; }
    Signal& OnUpdate() { return m_OnUpdate; }
    Signal& OnDestroy() { return m_OnDestroy; }

    // Views announce their walks so that removals can keep them whole.
    void BeginWalk(PoolWalk& walk) const
    {
        walk.Next = m_Size;
        m_Walks.push_back(&walk);
    }
    void EndWalk(PoolWalk& walk) const
    {
        const auto it = std::find(m_Walks.rbegin(), m_Walks.rend(), &walk);
        if (it != m_Walks.rend())
            m_Walks.erase(std::next(it).base());
    }

protected:
    static constexpr std::size_t SparsePageSize = 4096;
    static constexpr std::size_t DensePageSize = 4096;

    std::size_t PositionOf(EntityId entity) const
    {
        const std::uint32_t index = IndexOf(entity);
        return IndexOf(EntityId{m_Sparse[index / SparsePageSize][index % SparsePageSize]});
    }

    // A sparse slot holds the position (below the null index, as a pool never
    // holds more ids than there are entity slots) with the entity's version,
    // so that a lookup needs no second read to tell a stale id.
    static std::uint32_t SlotOf(std::size_t position, EntityId entity)
    {
        return ToIntegral(MakeEntityId(static_cast<std::uint32_t>(position), VersionOf(entity)));
    }

    // Room for one more id, so that InsertId cannot fail after a component
    // was built for it.
    void ReserveId(EntityId entity)
    {
        const std::size_t page = IndexOf(entity) / SparsePageSize;
        if (page >= m_Sparse.size())
            m_Sparse.resize(page + 1);
        if (!m_Sparse[page]) {
            m_Sparse[page] = std::make_unique<std::uint32_t[]>(SparsePageSize);
            std::fill_n(m_Sparse[page].get(), SparsePageSize, Absent);
        }
        if (m_Size / DensePageSize >= m_Dense.size())
            m_Dense.push_back(std::unique_ptr<EntityId[]>(new EntityId[DensePageSize]));
    }

    void InsertId(EntityId entity)
    {
        const std::uint32_t index = IndexOf(entity);
        m_Sparse[index / SparsePageSize][index % SparsePageSize] = SlotOf(m_Size, entity);
        m_Dense[m_Size / DensePageSize][m_Size % DensePageSize] = entity;
        ++m_Size;
    }

    // Moves the last id into the gap; returns the position that was filled.
    std::size_t EraseId(EntityId entity)
    {
        const std::size_t position = PositionOf(entity);
        if (!m_Walks.empty())
            DetachWalks(position);
        const EntityId last = IdAt(m_Size - 1);
        m_Dense[position / DensePageSize][position % DensePageSize] = last;
        const std::uint32_t lastIndex = IndexOf(last);
        m_Sparse[lastIndex / SparsePageSize][lastIndex % SparsePageSize] = SlotOf(position, last);
        const std::uint32_t index = IndexOf(entity);
        m_Sparse[index / SparsePageSize][index % SparsePageSize] = Absent;
        --m_Size;
        return position;
    }

    Signal m_OnConstruct;
    Signal m_OnUpdate;
    Signal m_OnDestroy;

private:
    // Walks that have the position still to come get the ids still to come.
    [[gnu::noinline]] void DetachWalks(std::size_t position)
    {
        for (PoolWalk* walk : m_Walks) {
            if (!walk->Detached && position < walk->Next) {
                walk->Rest.clear();
                for (std::size_t i = 0; i < walk->Next; ++i)
                    walk->Rest.push_back(IdAt(i));
                walk->Detached = true;
            }
        }
    }

    // Entity index -> slot (position in the storage order and version), in
    // pages made when first needed.
    std::vector<std::unique_ptr<std::uint32_t[]>> m_Sparse;
    // The ids in storage order, in pages that never move.
    std::vector<std::unique_ptr<EntityId[]>> m_Dense;
    std::size_t m_Size = 0;
    mutable std::vector<PoolWalk*> m_Walks;
};

// Storage of one component type, parallel to the base's id list, in pages of
// fixed size that never move: a reference to a component stays valid while
// others are added (removing one moves the last component into its place).
template <typename T>
class ComponentPool final : public PoolBase {
public:
    static constexpr std::size_t PageSize = 1024;

    template <typename... Args>
    static T Make(Args&&... args)
    {
        if constexpr (std::is_constructible_v<T, Args&&...>)
            return T(std::forward<Args>(args)...);
        else
            return T{std::forward<Args>(args)...};
    }

    ComponentPool() = default;
    ~ComponentPool() override
    {
        for (std::size_t i = 0; i < Size(); ++i)
            Slot(i)->~T();
    }

    // Built in place: nothing in the pool moves, so an argument that refers
    // into this same pool stays valid.
    template <typename... Args>
    T& Insert(EntityId entity, Args&&... args)
    {
        const std::size_t position = Size();
        if (position / PageSize >= m_Pages.size())
            m_Pages.push_back(std::unique_ptr<Page>(new Page)); // left unfilled: slots are built on use
        ReserveId(entity);
        T* slot = Slot(position);
        if constexpr (std::is_constructible_v<T, Args&&...>)
            ::new (static_cast<void*>(slot)) T(std::forward<Args>(args)...);
        else
            ::new (static_cast<void*>(slot)) T{std::forward<Args>(args)...};
        InsertId(entity);
        return *slot;
    }

    T& Get(EntityId entity) { return *Slot(PositionOf(entity)); }
    const T& Get(EntityId entity) const { return *Slot(PositionOf(entity)); }
    // The component at a position of Entities().
    T& At(std::size_t position) { return *Slot(position); }

    T* TryGet(EntityId entity) { return Contains(entity) ? Slot(PositionOf(entity)) : nullptr; }

    bool Remove(Registry& registry, EntityId entity) override
    {
        if (!Contains(entity))
            return false;
        for (EntityId removing : m_Removing)
            if (removing == entity)
                return false;
        if (!m_OnDestroy.Empty()) {
            m_Removing.push_back(entity);
            m_OnDestroy.Publish(registry, entity);
            m_Removing.pop_back();
            // A listener may already have taken it out.
            if (!Contains(entity))
                return false;
        }
        const std::size_t last = Size() - 1;
        const std::size_t position = EraseId(entity);
        if (position != last)
            *Slot(position) = std::move(*Slot(last));
        Slot(last)->~T();
        return true;
    }

    // A component that belongs to no entity, for callers that asked for one
    // where none can be: fresh for every request, owned by this pool.
    template <typename... Args>
    T& Stray(Args&&... args)
    {
        m_Stray = std::make_unique<T>(Make(std::forward<Args>(args)...));
        return *m_Stray;
    }

private:
    struct Page {
        alignas(T) unsigned char Bytes[sizeof(T) * PageSize];
    };

    T* Slot(std::size_t position) const
    {
        unsigned char* bytes = m_Pages[position / PageSize]->Bytes + sizeof(T) * (position % PageSize);
        return std::launder(reinterpret_cast<T*>(bytes));
    }

    std::vector<std::unique_ptr<Page>> m_Pages;
    std::vector<EntityId> m_Removing; // destroy publications under way
    std::unique_ptr<T> m_Stray;
};

} // namespace Engine
