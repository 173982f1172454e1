#include "Engine/core/UnknownKeys.h"

#include <algorithm>

namespace Engine {

std::vector<UnknownKey> UnknownKeys(const YAML::Node& map, std::initializer_list<std::string_view> known)
{
    std::vector<UnknownKey> unknown;
    if (!map.IsMap())
        return unknown;
    for (const auto& pair : map) {
        const YAML::Node& key = pair.first;
        const int line = key.Mark().is_null() ? 0 : key.Mark().line + 1;
        if (!key.IsScalar()) {
            unknown.push_back({"(a key that is not a name)", line});
            continue;
        }
        const std::string& name = key.Scalar();
        if (std::find(known.begin(), known.end(), std::string_view(name)) == known.end())
            unknown.push_back({name, line});
    }
    return unknown;
}

} // namespace Engine
