#pragma once

#include <cstddef>
#include <map>
#include <vector>

namespace Engine {

// Items kept in the order their keys were first met, with an index to find
// them again: a reader's one line per name or identifier, however many
// entities or entries share it, in the order of the file.
template <typename Key, typename Item>
struct FirstMet {
    std::vector<Item> Items;
    std::map<Key, std::size_t> Index;

    // The item for the key, made by make() when the key is new.
    template <typename Make>
    Item& For(const Key& key, Make&& make)
    {
        const auto [it, added] = Index.try_emplace(key, Items.size());
        if (added)
            Items.push_back(make());
        return Items[it->second];
    }
};

} // namespace Engine
