#pragma once

// The values of a library file's entries. A missing required key, or a value
// of the wrong form, throws a YAML::Exception at the entry or the value whose
// text names the key and says in words what is wrong ("\"Shininess\" is not a
// number"); LibraryFile::Read logs it with the file, the line and the entry,
// and skips the entry.
//
//     const auto shininess = Engine::LibraryEntry::Get<float>(entry, "Shininess");

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <yaml-cpp/yaml.h>

#include "Engine/library/YamlVectors.h"

namespace Engine::LibraryEntry {

// What a value read as T is not, when it cannot be read.
template <typename T>
constexpr const char* NotA()
{
    if constexpr (std::is_same_v<T, bool>)
        return "is not true or false";
    else if constexpr (std::is_same_v<T, float>)
        return "is not a number";
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return "is not a whole number from 0 to 65535";
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return "is not a whole number of 0 or more";
    else if constexpr (std::is_same_v<T, std::string>)
        return "is not a text";
    else if constexpr (std::is_same_v<T, glm::vec3>)
        return "is not a list of three numbers";
    else {
        static_assert(std::is_same_v<T, glm::vec4>, "a library value of a form without words");
        return "is not a list of four numbers";
    }
}

// The node as a T; `what` names it in the message ("\"Path\"").
template <typename T>
T As(const YAML::Node& node, const std::string& what)
{
    try {
        return node.as<T>();
    } catch (const YAML::BadConversion&) {
        throw YAML::Exception(node.Mark(), what + " " + NotA<T>());
    }
}

// Throws at the entry, naming the first of `keys` (in their order) that it
// lacks, absent or undefined: "the entry has no \"Path\"".
inline void Require(const YAML::Node& entry, std::span<const char* const> keys)
{
    for (const char* key : keys)
        if (!entry[key].IsDefined())
            throw YAML::Exception(entry.Mark(), std::string("the entry has no \"") + key + "\"");
}
inline void Require(const YAML::Node& entry, std::initializer_list<const char*> keys)
{
    Require(entry, std::span<const char* const>(keys.begin(), keys.size()));
}

// Whether `key` is among `keys`: the keys an entry's reader knows.
inline bool Among(std::span<const char* const> keys, std::string_view key)
{
    for (const char* known : keys)
        if (key == known)
            return true;
    return false;
}

// The value of a key the entry holds.
template <typename T>
T Get(const YAML::Node& entry, const char* key)
{
    return As<T>(entry[key], std::string("\"") + key + "\"");
}

} // namespace Engine::LibraryEntry
