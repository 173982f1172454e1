#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the five asset libraries have in common, over their entry tables (an
// ordered or hash map from name to shared asset). The default asset is kept
// beside the table and never enters it.
namespace Engine::AssetTable {

// The entry's asset, or the default; never inserts.
template <typename Table>
typename Table::mapped_type Get(const Table& table, const std::string& name,
                                const typename Table::mapped_type& fallback)
{
    const auto it = table.find(name);
    return it != table.end() ? it->second : fallback;
}

template <typename Table>
std::vector<std::string> GetNames(const Table& table)
{
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& entry : table)
        names.push_back(entry.first);
    return names;
}

// Stores the asset under `name`, replacing (and releasing) an entry of that
// name. A null asset is not stored.
template <typename Table>
void Put(Table& table, const std::string& name, const typename Table::mapped_type& asset)
{
    if (asset)
        table[name] = asset;
}

// Moves an entry to a new key and gives the asset that name through
// `setName(asset, name)`. Onto another entry's name the moved asset replaces
// that entry; to the same name, or from a name not held, nothing changes.
template <typename Table, typename SetName>
void Rename(Table& table, const std::string& oldName, const std::string& newName, SetName&& setName)
{
    const auto it = table.find(oldName);
    if (it == table.end() || oldName == newName)
        return;
    auto asset = it->second;
    table.erase(it);
    setName(*asset, newName);
    table[newName] = std::move(asset);
}

// Lets go of the entry of that name, if there is one.
template <typename Table>
void Remove(Table& table, const std::string& name)
{
    table.erase(name);
}

// Lets go of every entry and of the default asset.
template <typename Table>
void Clear(Table& table, typename Table::mapped_type& fallback)
{
    table.clear();
    fallback.reset();
}

} // namespace Engine::AssetTable
