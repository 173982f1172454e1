#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// Whether a name given to a library (by a scene, a material) gets what it
// names. Every name a library does not hold gives its default, quietly and on
// every frame, so the readers warn of such names once; this is the one test
// of which names those are.
namespace Engine::AssetTable {

// The name a library's default asset goes by; empty while there is none.
template <typename Asset>
std::string_view DefaultName(const std::shared_ptr<Asset>& fallback)
{
    if (!fallback)
        return {};
    if constexpr (requires { fallback->Name; })
        return fallback->Name;
    else
        return fallback->GetName();
}

// An entry of that name, or the default asked for by a name that means it:
// the default's own name, or one of `defaultNames`, the names the engine
// itself gives where it means the default (what a new component holds, what
// the editor puts into a slot it adds). Only any other name is one the table
// lacks: most likely misspelt.
template <typename Table>
bool HoldsOrNamesDefault(const Table& table, const typename Table::mapped_type& fallback, const std::string& name,
                         std::initializer_list<std::string_view> defaultNames = {})
{
    if (table.count(name) != 0 || (fallback && DefaultName(fallback) == name))
        return true;
    for (std::string_view meant : defaultNames)
        if (meant == name)
            return true;
    return false;
}

// What the editor names a material slot it adds: the default material, until
// another one is chosen. No library holds it unless a user makes one so named.
inline constexpr std::string_view NewMaterialSlot = "default";

} // namespace Engine::AssetTable
