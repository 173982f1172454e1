#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

// A registry's 32-bit entity identifier: the low 20 bits are the slot index,
// the high 12 bits the slot's version, raised every time the slot is freed so
// that an old id never names the entity that later reuses its slot.
enum class EntityId : std::uint32_t {};

namespace EntityIdBits {
inline constexpr std::uint32_t IndexMask = 0xFFFFFu;
inline constexpr std::uint32_t VersionMask = 0xFFFu;
inline constexpr std::uint32_t VersionShift = 20u;
// The index of the null entity; no live entity ever has it.
inline constexpr std::uint32_t NullIndex = IndexMask;
} // namespace EntityIdBits

inline constexpr EntityId NullEntity = EntityId{EntityIdBits::NullIndex};

constexpr std::uint32_t ToIntegral(EntityId id) { return static_cast<std::uint32_t>(id); }
constexpr std::uint32_t IndexOf(EntityId id) { return ToIntegral(id) & EntityIdBits::IndexMask; }
constexpr std::uint32_t VersionOf(EntityId id)
{
    return (ToIntegral(id) >> EntityIdBits::VersionShift) & EntityIdBits::VersionMask;
}
constexpr EntityId MakeEntityId(std::uint32_t index, std::uint32_t version)
{
    return EntityId{(index & EntityIdBits::IndexMask)
                    | ((version & EntityIdBits::VersionMask) << EntityIdBits::VersionShift)};
}
// Null is told by its index alone, whatever version bits it carries.
constexpr bool IsNull(EntityId id) { return IndexOf(id) == EntityIdBits::NullIndex; }

} // namespace Engine

template <>
struct std::hash<Engine::EntityId> {
    std::size_t operator()(Engine::EntityId id) const noexcept
    {
        return std::hash<std::uint32_t>{}(Engine::ToIntegral(id));
    }
};
