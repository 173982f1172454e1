// What the scene reader passes over: keys it does not know, second keys of a
// name, references to identifiers no entity holds. Each is still ignored, but
// said once per place and name with its line, and the file counts as read in
// part, so that a save over it, which cannot write what was passed over,
// keeps the file as it was first.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/core/UnknownKeys.h"
#include "Engine/scene/SceneReadContext.h"

namespace Engine {

void SceneSerializer::ReadContext::PassOver(const YAML::Node& map, Place place, const char* block,
                                            std::initializer_list<std::string_view> known,
                                            const std::vector<std::string>& alsoKnown)
{
    const std::string in = block ? std::string(block) + ": " : std::string();
    const auto isKnown = [&](std::string_view name) {
        return std::find(known.begin(), known.end(), name) != known.end() ||
               std::find(alsoKnown.begin(), alsoKnown.end(), name) != alsoKnown.end();
    };
    for (const UnknownKey& key : UnknownKeys(map, isKnown)) {
        if (key.Repeated) {
            Note(place, key.Line, in + "a second " + key.Name + " is ignored; only the first is read", "have one");
            continue;
        }
        const std::string name = key.IsName ? key.Name : "a key that is not a name";
        const char* what = place == Place::File     ? " is not a key of a scene file; it is ignored"
                           : place == Place::Entity ? " is not a component this reader knows; it is ignored"
                                                    : " is not a key this reader knows; it is ignored";
        Note(place, key.Line, in + name + (key.IsName ? what : " is ignored"), "have it");
    }
}

void SceneSerializer::ReadContext::MissingReference(const YAML::Node& value, Place place, const std::string& what,
                                                    std::uint32_t id, const char* outcome)
{
    Note(place, Line(value.Mark()),
         what + " names " + std::to_string(id) + ", which no entity of the file has; " + outcome, "name it");
}

void SceneSerializer::ReadContext::Note(Place place, int line, const std::string& text, const char* many)
{
    Complete = false;
    PassedOver& passed = m_PassedOver.For(text, [&] {
        return PassedOver{text, line, place, Entity, many, 0, NullEntity};
    });
    // Counted once per entity, however often it stands in one entity's map.
    if (place == Place::File || passed.Entities == 0 || passed.Last != Reading) {
        ++passed.Entities;
        passed.Last = Reading;
    }
}

void SceneSerializer::ReadContext::ReportPassedOver()
{
    for (const PassedOver& p : m_PassedOver.Items) {
        if (p.Where == Place::File)
            ENGINE_WARN("Scene file {0}: line {1}: {2}", Path, p.Line, p.Text);
        else if (p.Entities == 1)
            ENGINE_WARN("Scene file {0}: line {1}: entity {2}: {3}", Path, p.Line, p.Entity, p.Text);
        else
            ENGINE_WARN("Scene file {0}: line {1}: entity {2}: {3} ({4} entities {5})", Path, p.Line, p.Entity,
                        p.Text, p.Entities, p.Many);
    }
    m_PassedOver = {};
}

} // namespace Engine
