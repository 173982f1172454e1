#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/FirstMet.h"
#include "Engine/core/Log.h"
#include "Engine/scene/EntityId.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

// Where the scene reader is, for its log lines: every line names the file,
// the line in it and the entity by its identifier in the file.
struct SceneSerializer::ReadContext {
    std::string Path;
    std::uint32_t Entity = 0;         // file identifier of the entity being read
    EntityId Reading = NullEntity;    // the entity made for it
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

    // What the reader passes over is still ignored, as files written by
    // another version need, but a save would not write it: each one counts
    // the file as read in part (so a save over it keeps the file first), and
    // ReportPassedOver says it, one line per place and name however many
    // entities share it (a file may hold thousands of copies).
    //
    // The keys of one map of the file: the top level (block null, entity
    // none), an entity's own map (block null) or a block of it. A key that is
    // neither in `known` nor in `alsoKnown` is passed over, and so is a second
    // key of a name already met in the map (the first one is read).
    enum class Place { File, Entity, Block };
    void PassOver(const YAML::Node& map, Place place, const char* block, std::initializer_list<std::string_view> known,
                  const std::vector<std::string>& alsoKnown = {});
    // A reference (a parent, a head, the main camera) to an identifier that
    // no entity of the file holds: it reaches no entity, and `outcome` says
    // what the entity does instead.
    void MissingReference(const YAML::Node& value, Place place, const std::string& what, std::uint32_t id,
                          const char* outcome);
    // Says what was passed over, in the order first met, and forgets it.
    void ReportPassedOver();

private:
    struct PassedOver {
        std::string Text;
        int Line = 0;
        Place Where = Place::File;
        std::uint32_t Entity = 0;
        const char* Many = ""; // "have it": what a count of entities does
        std::size_t Entities = 0;
        EntityId Last = NullEntity;
    };
    void Note(Place place, int line, const std::string& text, const char* many);

    FirstMet<std::string, PassedOver> m_PassedOver;
};

} // namespace Engine
