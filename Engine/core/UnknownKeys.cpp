/*
 * Walks a YAML map once, in file order, and collects the keys its reader would pass over; the form
 * with a list and RepeatedKeys both go through the form with a predicate.
 */
#include "Engine/core/UnknownKeys.h"

#include <algorithm>
#include <utility>

namespace Engine {

std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, std::initializer_list<std::string_view> known)
{
    return UnknownKeys(map, [&](std::string_view name) {
        return std::find(known.begin(), known.end(), name) != known.end();
    });
}

std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, const std::function<bool(std::string_view)>& isKnown)
{
    std::vector<UnknownKey> unknown;
    if (!map.IsMap())
        return unknown;
    // The maps readers check hold a few keys each, so a list is quicker than a set.
    std::vector<std::string_view> seen;
    for (const auto& pair : map) {
        const YAML::Node& key = pair.first;
        // yaml-cpp counts lines from 0.
        const int line = key.Mark().is_null() ? 0 : key.Mark().line + 1;
        if (!key.IsScalar()) {
            unknown.push_back({"", line, false, false});
            continue;
        }
        const std::string& name = key.Scalar();
        // Unknown names never reach `seen`, so one that stands twice is reported twice, each time
        // with Repeated false.
        if (!isKnown(name)) {
            unknown.push_back({name, line, true, false});
            continue;
        }
        // For the known keys a, b, a only the second a is reported.
        if (std::find(seen.begin(), seen.end(), std::string_view(name)) != seen.end())
            unknown.push_back({name, line, true, true});
        else
            seen.emplace_back(name);
    }
    return unknown;
}

std::vector<UnknownKey> RepeatedKeys(const YAML::Node& map)
{
    std::vector<UnknownKey> repeated;
    // With every name known, only repeats and keys without a name come back, and the latter have
    // Repeated false.
    for (UnknownKey& key : UnknownKeys(map, [](std::string_view) { return true; }))
        if (key.Repeated)
            repeated.push_back(std::move(key));
    return repeated;
}

} // namespace Engine
