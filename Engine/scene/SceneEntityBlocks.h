#pragma once

// What the scene reader's passes share: the keys of an engine block, a key
// that holds one value, and the entities by their identifiers in the file.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Engine/scene/Entity.h"
#include "Engine/scene/SceneBlockReader.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine::SceneReading {

// The keys of one engine block, read as SceneBlockReader reads them. A number
// or vector that is not finite is refused with a warning: its field keeps what
// it holds, the block is still added, and the file counts as read in part.
class EngineBlockKeys : public SceneBlockReader {
public:
    EngineBlockKeys(const YAML::Node& block, const char* name, SceneSerializer::ReadContext& context)
        : SceneBlockReader(block), m_Block(block), m_Name(name), m_Context(context)
    {
    }

    template <typename T>
    void Read(const char* key, T& field)
    {
        const std::optional<T> value = Value<T>(key);
        if (!value)
            return;
        if (!IsFinite(*value)) {
            m_Context.Refused(m_Block[key], m_Name, (std::string(key) + " is not a finite number").c_str());
            return;
        }
        field = *value;
    }

private:
    const YAML::Node m_Block;
    const char* m_Name;
    SceneSerializer::ReadContext& m_Context;
};

// The one key of a block (or of an entity's map) that holds a single value.
template <typename T>
T RequiredKey(const YAML::Node& block, const char* key)
{
    SceneBlockReader keys(block);
    T value = keys.Required<T>(key);
    keys.Finish();
    return value;
}

// The entity made for a file identifier; the null entity for 0 or for an
// identifier no entity of the file has.
inline Entity Lookup(const std::map<std::uint32_t, Entity>& entityById, std::uint32_t id)
{
    const auto it = entityById.find(id);
    return it == entityById.end() ? Entity() : it->second;
}

// Lookup for a reference the file makes (a parent, a head, the main camera):
// an identifier that no entity of the file has is noted as passed over, with
// `what` (the block and key) and what becomes of the entity instead. 0 names
// no entity, and is no fault.
inline Entity Reference(const std::map<std::uint32_t, Entity>& entityById, std::uint32_t id, const YAML::Node& value,
                        const std::string& what, const char* outcome, SceneSerializer::ReadContext& context,
                        SceneSerializer::ReadContext::Place place = SceneSerializer::ReadContext::Place::Entity)
{
    if (id != 0 && entityById.find(id) == entityById.end())
        context.MissingReference(value, place, what, id, outcome);
    return Lookup(entityById, id);
}

} // namespace Engine::SceneReading
