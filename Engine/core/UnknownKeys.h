#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace Engine {

// A key of a YAML map that its reader does not know, with its line (1-based; 0
// when the node has no mark).
struct UnknownKey {
    std::string Name;
    int Line = 0;
};

// The keys of `map` that are not among `known`, in file order. Readers ignore
// such keys, so that a file written by another version still reads, but a save
// writes only what was read: each reader names them in its own log line and
// counts the file as read in part, so that a save over it keeps the old file
// first. A key that is not a plain name (a map or a sequence used as a key) is
// named by its line alone, as "(a key that is not a name)"; a map that is not a
// map has no keys.
std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, std::initializer_list<std::string_view> known);

} // namespace Engine
