#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <tuple>
#include <type_traits>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/core/Log.h"
#include "Engine/scene/ComponentPool.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/View.h"

namespace Engine {

namespace Detail {
inline std::size_t NextComponentTypeIndex()
{
    static std::size_t next = 0;
    return next++;
}
// One small number per component type for the whole program, used to find a
// type's pool in each registry without hashing.
template <typename T>
std::size_t ComponentTypeIndex()
{
    static const std::size_t index = NextComponentTypeIndex();
    return index;
}

// The readable name of a component type, for log lines.
template <typename T>
const std::string& ComponentTypeName()
{
    static const std::string name = [] {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string result = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        return result;
    }();
    return name;
}
} // namespace Detail

// The entity-component store. Entities are 32-bit ids whose freed slots are
// reused last-freed-first with a raised version; each component type has one
// pool per registry, made at its first use, with construct, update and destroy
// signals. Every operation on a null, stale or out-of-range id is safe.
class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;
    // Tearing a registry down publishes nothing; whoever owns listeners destroys
    // its entities first.
    ~Registry() = default;

    // --- entities ---

    EntityId Create()
    {
        if (!m_Free.empty()) {
            const std::uint32_t index = m_Free.back();
            m_Free.pop_back();
            m_Alive[index] = true;
            return MakeEntityId(index, m_Versions[index]);
        }
        const auto index = static_cast<std::uint32_t>(m_Versions.size());
        if (index >= EntityIdBits::NullIndex) {
            ENGINE_ERROR("Registry: no entity slot left ({0} in use)", index);
            return NullEntity;
        }
        m_Versions.push_back(0);
        m_Alive.push_back(true);
        return MakeEntityId(index, 0);
    }

    bool Valid(EntityId entity) const
    {
        const std::uint32_t index = IndexOf(entity);
        return index < m_Versions.size() && m_Alive[index] && m_Versions[index] == VersionOf(entity);
    }

    // Removes every component (pools from the last made to the first, each
    // publishing destroy before removal), then frees the slot with a raised
    // version. A stale or null id is ignored.
    void Destroy(EntityId entity)
    {
        if (!Valid(entity))
            return;
        // Asked again by one of its own destroy listeners: the outer call
        // finishes the job. Freeing the slot now would let a new entity take
        // its index while this one still sits in the pool being emptied.
        for (EntityId dying : m_Destroying)
            if (dying == entity)
                return;
        m_Destroying.push_back(entity);
        // A destroy listener may add a component to the dying entity; go round
        // until nothing holds it.
        for (bool removed = true; removed;) {
            removed = false;
            for (std::size_t i = m_Pools.size(); i-- > 0;) {
                PoolBase* pool = m_Pools[i].get();
                if (pool->Contains(entity) && pool->Remove(*this, entity))
                    removed = true;
            }
        }
        m_Destroying.erase(std::find(m_Destroying.begin(), m_Destroying.end(), entity));
        // Asked from a destroy listener of a Remove, whose pool still holds the
        // entity: that Remove finishes it, and the slot is freed then.
        for (const auto& pool : m_Pools) {
            if (pool->Contains(entity)) {
                m_Deferred.push_back(entity);
                return;
            }
        }
        const std::uint32_t index = IndexOf(entity);
        m_Versions[index] = (m_Versions[index] + 1) & EntityIdBits::VersionMask;
        m_Alive[index] = false;
        m_Free.push_back(index);
    }

    std::size_t Alive() const { return m_Versions.size() - m_Free.size(); }

    // Live entities from the highest index down: the order in which the scene
    // tears itself down and the editor lists entities.
    std::vector<EntityId> Entities() const
    {
        std::vector<EntityId> result;
        result.reserve(Alive());
        for (std::size_t i = m_Versions.size(); i-- > 0;)
            if (m_Alive[i])
                result.push_back(MakeEntityId(static_cast<std::uint32_t>(i), m_Versions[i]));
        return result;
    }

    // Calls fn(EntityId) for every live entity in the order of Entities(); the
    // body may create and destroy entities.
    template <typename Fn>
    void Each(Fn&& fn) const
    {
        for (EntityId entity : Entities())
            if (Valid(entity))
                fn(entity);
    }

    // --- components ---

    // Adds T and publishes construct; returns the component as it is after the
    // listeners ran. A second T on the same entity, or any T on a dead entity,
    // is refused with an error log.
    template <typename T, typename... Args>
    T& Emplace(EntityId entity, Args&&... args)
    {
        ComponentPool<T>& pool = Pool<T>();
        if (!Valid(entity)) {
            ENGINE_ERROR("Registry: cannot add {0} to invalid entity {1:#x}", Detail::ComponentTypeName<T>(),
                         ToIntegral(entity));
            return pool.Stray(std::forward<Args>(args)...);
        }
        if (pool.Contains(entity)) {
            ENGINE_ERROR("Registry: entity {0:#x} already has {1}", ToIntegral(entity), Detail::ComponentTypeName<T>());
            return pool.Get(entity);
        }
        T& component = pool.Insert(entity, std::forward<Args>(args)...);
        if (pool.OnConstruct().Empty())
            return component;
        pool.OnConstruct().Publish(*this, entity);
        // Listeners may have taken the component away again, or removed
        // another of the pool, whose last component then moved.
        return Fetch(pool, entity);
    }

    // Adds T, or assigns the new value to the present one and publishes update
    // with the new value already in place.
    template <typename T, typename... Args>
    T& EmplaceOrReplace(EntityId entity, Args&&... args)
    {
        ComponentPool<T>& pool = Pool<T>();
        if (!pool.Contains(entity))
            return Emplace<T>(entity, std::forward<Args>(args)...);
        T value = ComponentPool<T>::Make(std::forward<Args>(args)...);
        pool.Get(entity) = std::move(value);
        pool.OnUpdate().Publish(*this, entity);
        return Fetch(pool, entity);
    }

    // Publishes T's update signal and changes nothing; absent T does nothing.
    template <typename T>
    void Update(EntityId entity)
    {
        ComponentPool<T>& pool = Pool<T>();
        if (pool.Contains(entity))
            pool.OnUpdate().Publish(*this, entity);
    }

    // Publishes destroy, then removes T. Absent T does nothing.
    template <typename T>
    void Remove(EntityId entity)
    {
        if (ComponentPool<T>* pool = FindPool<T>())
            pool->Remove(*this, entity);
        const auto deferred = std::find(m_Deferred.begin(), m_Deferred.end(), entity);
        if (deferred != m_Deferred.end()) {
            m_Deferred.erase(deferred);
            Destroy(entity);
        }
    }

    template <typename T>
    bool Has(EntityId entity) const
    {
        const ComponentPool<T>* pool = FindPool<T>();
        return pool && pool->Contains(entity);
    }

    template <typename... Ts>
    bool AllOf(EntityId entity) const { return (Has<Ts>(entity) && ...); }

    template <typename... Ts>
    bool AnyOf(EntityId entity) const { return (Has<Ts>(entity) || ...); }

    // The entity's T. Asking for one it lacks is a caller's fault, met the same
    // way in every build: an error names the type and the entity, and a live
    // entity is given a default T of its own (construct is published) so that
    // what the caller writes stays with that entity; a dead or null id gets a
    // fresh default T that belongs to no entity.
    template <typename T>
    T& Get(EntityId entity)
    {
        if (ComponentPool<T>* pool = FindPool<T>(); pool && pool->Contains(entity))
            return pool->Get(entity);
        return Missing<T>(entity);
    }

    template <typename T>
    const T& Get(EntityId entity) const { return const_cast<Registry*>(this)->Get<T>(entity); }

    template <typename T>
    T* TryGet(EntityId entity)
    {
        ComponentPool<T>* pool = FindPool<T>();
        return pool ? pool->TryGet(entity) : nullptr;
    }

    template <typename T>
    const T* TryGet(EntityId entity) const { return const_cast<Registry*>(this)->TryGet<T>(entity); }

    // --- signals: connecting makes the pool ---

    template <typename T>
    Signal& OnConstruct() { return Pool<T>().OnConstruct(); }
    template <typename T>
    Signal& OnUpdate() { return Pool<T>().OnUpdate(); }
    template <typename T>
    Signal& OnDestroy() { return Pool<T>().OnDestroy(); }

    // --- views ---

    // Entities that have every Included type and none of the Excluded ones, in
    // the order the registry's loops use: the smallest included pool (the first
    // listed on a tie) from its last element to its first.
    template <typename... Included, typename... Excluded>
    View<Included...> ViewOf(ExcludeTypes<Excluded...> = {})
    {
        static_assert(sizeof...(Included) > 0, "a view needs at least one component type");
        static_assert(sizeof...(Excluded) <= View<Included...>::MaxExcluded, "too many excluded types");
        return View<Included...>(std::make_tuple(FindPool<Included>()...), {FindPool<Excluded>()...});
    }

    // The pool of T, made at first use; pools are kept in the order of first use.
    template <typename T>
    ComponentPool<T>& Pool()
    {
        const std::size_t type = Detail::ComponentTypeIndex<T>();
        if (type >= m_PoolByType.size())
            m_PoolByType.resize(type + 1, NoPool);
        if (m_PoolByType[type] == NoPool) {
            m_PoolByType[type] = m_Pools.size();
            m_Pools.push_back(std::make_unique<ComponentPool<T>>());
        }
        return static_cast<ComponentPool<T>&>(*m_Pools[m_PoolByType[type]]);
    }

    template <typename T>
    ComponentPool<T>* FindPool()
    {
        const std::size_t type = Detail::ComponentTypeIndex<T>();
        if (type >= m_PoolByType.size() || m_PoolByType[type] == NoPool)
            return nullptr;
        return static_cast<ComponentPool<T>*>(m_Pools[m_PoolByType[type]].get());
    }

    template <typename T>
    const ComponentPool<T>* FindPool() const { return const_cast<Registry*>(this)->FindPool<T>(); }

private:
    static constexpr std::size_t NoPool = static_cast<std::size_t>(-1);

    template <typename T>
    T& Missing(EntityId entity)
    {
        if constexpr (std::is_default_constructible_v<T>) {
            if (Valid(entity)) {
                ENGINE_ERROR("Registry: entity {0:#x} has no {1}; it is given a default one",
                             ToIntegral(entity), Detail::ComponentTypeName<T>());
                return Emplace<T>(entity);
            }
            ENGINE_ERROR("Registry: entity {0:#x} has no {1}: it is not a live entity", ToIntegral(entity),
                         Detail::ComponentTypeName<T>());
            return Pool<T>().Stray();
        } else {
            ENGINE_ERROR("Registry: entity {0:#x} has no {1}, and there is no default one to give",
                         ToIntegral(entity), Detail::ComponentTypeName<T>());
            std::abort();
        }
    }

    // The component after construct or update listeners ran; they may have
    // taken it away again, and the caller still gets a usable object.
    template <typename T>
    T& Fetch(ComponentPool<T>& pool, EntityId entity)
    {
        if (T* component = pool.TryGet(entity))
            return *component;
        ENGINE_ERROR("Registry: {0} of entity {1:#x} was taken away by a listener as it was set",
                     Detail::ComponentTypeName<T>(), ToIntegral(entity));
        if constexpr (std::is_default_constructible_v<T>)
            return pool.Stray();
        else
            std::abort();
    }

    std::vector<std::uint16_t> m_Versions; // per slot, 12 bits used
    std::vector<bool> m_Alive;
    std::vector<std::uint32_t> m_Free;      // freed slots; the back is reused first
    std::vector<EntityId> m_Destroying;     // destructions under way
    std::vector<EntityId> m_Deferred;       // destroyed while a Remove was still under way
    std::vector<std::unique_ptr<PoolBase>> m_Pools;
    std::vector<std::size_t> m_PoolByType;
};

} // namespace Engine
