#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace Engine {

// A key of a YAML map that its reader passes over, with its line (1-based; 0
// when the node has no mark).
struct UnknownKey {
    std::string Name; // empty when the key is not a name
    int Line = 0;
    // False for a map or a sequence used as a key: it has no name to show.
    bool IsName = true;
    // A known key met again in the same map: the YAML library keeps both
    // pairs and a lookup finds the first, so the later value is never read.
    bool Repeated = false;
};

// The keys of `map` that its reader passes over, in file order: those not
// among `known`, and each known key after its first in the map. Readers
// ignore them, so that a file written by another version still reads, but a
// save writes only what was read: each reader names them in its own log line
// and counts the file as read in part, so that a save over it keeps the old
// file first. A map that is not a map has no keys.
std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, std::initializer_list<std::string_view> known);
// The same, with what is known told by `isKnown`.
std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, const std::function<bool(std::string_view)>& isKnown);

// Every key of `map` after its first, whatever its name: for a map whose keys
// are the reader's data (a material's texture slots) rather than a known set.
std::vector<UnknownKey> RepeatedKeys(const YAML::Node& map);

} // namespace Engine
