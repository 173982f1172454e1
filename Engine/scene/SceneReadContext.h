#pragma once

#include <cstdint>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

// Where the scene reader is, for its log lines: every line names the file,
// the line in it and the entity by its identifier in the file.
struct SceneSerializer::ReadContext {
    std::string Path;
    std::uint32_t Entity = 0; // file identifier of the entity being read
    // Nothing the file holds was left out or given way to a default.
    bool Complete = true;

    static int Line(const YAML::Mark& mark) { return mark.is_null() ? 0 : mark.line + 1; }

    // A block that could not be read is left out as a whole.
    void SkippedBlock(const char* block, const YAML::Node& node, const YAML::Exception& error)
    {
        const int line = error.mark.is_null() ? Line(node.Mark()) : Line(error.mark);
        ENGINE_ERROR("Scene file {0}: line {1}: entity {2}: {3} is left out: {4}", Path, line, Entity, block,
                     error.msg);
        Complete = false;
    }

    // A value that cannot be used gives way to the component's default. The
    // file is then read in part, as when a block is left out: a save would
    // write the default over what the file says.
    void Refused(const YAML::Node& node, const char* block, const char* what)
    {
        ENGINE_WARN("Scene file {0}: line {1}: entity {2}: {3} {4}; the default is kept", Path, Line(node.Mark()),
                    Entity, block, what);
        Complete = false;
    }
};

} // namespace Engine
