#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <yaml-cpp/yaml.h>

#include "Engine/core/FiniteValues.h"
#include "Engine/library/YamlVectors.h"

namespace Engine {

// Reads the keys of one component block of a scene file (the engine's and the
// game's), one key after the other in the order asked: reading them as the
// arguments of one call would take them in the compiler's order, and the
// message would name them in that order too. Every key that is missing or of
// the wrong form is noted, and Finish names them all, so that a block with
// several faults is mended in one go:
//
//     SceneBlockReader keys(block);
//     const float constant = keys.Required<float>("Constant");
//     const float linear = keys.Required<float>("Linear");
//     keys.Finish(); // "it has no Constant, Linear has a value of the wrong form"
//
// A value that is not finite (nan, inf) meets one of two policies, chosen by
// what the component can do without it:
// - An engine block (EngineBlockKeys in SceneEntityBlocks.h, which reads
//   through Value) refuses that one key with a warning: the field keeps the
//   value the component was made with, and the block is still added. Every
//   engine component has a default that draws, collides or plays sensibly.
// - A game block (Game/scenefile, through Required) counts it as a fault like
//   a missing key: Finish throws and the block is dropped. A monster or a
//   flicker with one number made up would play a different game than the file
//   describes, so it is better left out and named.
// A reader of a new block takes the policy of its side.
class SceneBlockReader {
public:
    explicit SceneBlockReader(YAML::Node block) : m_Block(std::move(block)) {}

    // The key's value; nothing when it is missing or of the wrong form (noted).
    template <typename T>
    std::optional<T> Value(const char* key)
    {
        m_Asked.emplace_back(key);
        const YAML::Node node = m_Block[key];
        if (!node.IsDefined()) {
            Note(m_Block.Mark(), std::string("it has no ") + key);
            return std::nullopt;
        }
        try {
            return node.as<T>();
        } catch (const YAML::BadConversion&) {
            Note(node.Mark(), std::string(key) + " has a value of the wrong form");
            return std::nullopt;
        }
    }

    // Value, and a number or vector that is not finite is noted as a fault
    // too. T{} for a key noted.
    template <typename T>
    T Required(const char* key)
    {
        const std::optional<T> value = Value<T>(key);
        if (!value)
            return T{};
        if (!IsFinite(*value)) {
            Note(m_Block[key].Mark(), std::string(key) + " is not a finite number");
            return T{};
        }
        return *value;
    }

    // Throws, at the first fault, a YAML::Exception naming every fault noted,
    // in the order the keys were read.
    void Finish() const
    {
        if (!m_Problems.empty())
            throw YAML::Exception(m_First, m_Problems);
    }

    // The keys asked for so far, in the order asked: the keys of the block a
    // reader knows. Any other key of the block is passed over.
    const std::vector<std::string>& Asked() const { return m_Asked; }

    // A value of a number or vector, and whether all of it is a number.
    static bool IsFinite(float value) { return std::isfinite(value); }
    static bool IsFinite(const glm::vec3& value) { return Math::IsFinite(value); }
    static bool IsFinite(const glm::vec4& value) { return Math::IsFinite(value); }
    template <typename T>
    static bool IsFinite(const T&)
    {
        return true;
    }

private:
    void Note(const YAML::Mark& mark, const std::string& problem)
    {
        if (m_Problems.empty())
            m_First = mark;
        else
            m_Problems += ", ";
        m_Problems += problem;
    }

    // Looked up through a const node: a missing key must not be inserted.
    const YAML::Node m_Block;
    std::vector<std::string> m_Asked;
    std::string m_Problems;
    YAML::Mark m_First = YAML::Mark::null_mark();
};

} // namespace Engine
