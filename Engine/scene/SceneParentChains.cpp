// The scene reader's check of the parent links a file made: loops are cut and
// chains deeper than the transforms follow are reported, each with the file's
// line. Both walks visit every entity's ancestry once, so a file of one long
// chain costs no more than a flat one of as many entities.
#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"
#include "Engine/scene/Transform.h"

namespace Engine {

using Component::Core::ParentComponent;

namespace {

constexpr std::size_t NotInFile = std::numeric_limits<std::size_t>::max();

EntityId ParentOf(const Registry& registry, EntityId entity)
{
    const auto* parent = registry.TryGet<ParentComponent>(entity);
    if (!parent || IsNull(parent->Parent) || !registry.Valid(parent->Parent))
        return NullEntity;
    return parent->Parent;
}

int LineOfParentBlock(const YAML::Node& node)
{
    const YAML::Node block = node["ParentComponent"];
    return SceneSerializer::ReadContext::Line(block ? block.Mark() : node.Mark());
}

} // namespace

void SceneSerializer::BreakParentCycles(const ReadOrder& entities, ReadContext& context)
{
    Registry& registry = m_Scene->GetRegistry();
    // Where each entity of the file stands in the reading order.
    std::unordered_map<EntityId, std::size_t> position;
    position.reserve(entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i)
        position.emplace(std::get<1>(entities[i]).GetEntityId(), i);

    // Walks up from each entity in reading order, each entity at most once: a
    // walk ends at a root or at an entity an earlier walk went through; it
    // ends at an entity of its own path only when the path loops. A loop is
    // cut at the member that comes first in reading order, so its other
    // members keep their parents (and an entity leading into the loop too).
    enum class Visit : std::uint8_t { OnPath, Done };
    std::unordered_map<EntityId, Visit> visited;
    visited.reserve(entities.size());
    std::vector<EntityId> path;
    std::vector<std::size_t> cuts;
    for (const auto& [id, entity, node] : entities) {
        path.clear();
        EntityId current = entity.GetEntityId();
        while (!IsNull(current)) {
            const auto [it, first] = visited.try_emplace(current, Visit::OnPath);
            if (!first) {
                if (it->second == Visit::OnPath) {
                    const auto loopStart = std::find(path.begin(), path.end(), current);
                    std::size_t cut = NotInFile;
                    for (auto member = loopStart; member != path.end(); ++member)
                        if (const auto found = position.find(*member); found != position.end())
                            cut = std::min(cut, found->second);
                    // A loop of entities the scene held before is not this file's to mend.
                    if (cut != NotInFile)
                        cuts.push_back(cut);
                }
                break;
            }
            path.push_back(current);
            current = ParentOf(registry, current);
        }
        for (EntityId walked : path)
            visited[walked] = Visit::Done;
    }

    // Cut in reading order, so the lines come in the order of the file's entities.
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t cut : cuts) {
        const auto& [id, entity, node] = entities[cut];
        ENGINE_WARN("Scene file {0}: line {1}: entity {2} is its own ancestor; it becomes a root", context.Path,
                    LineOfParentBlock(node), id);
        entity.RemoveComponent<ParentComponent>();
        context.Complete = false;
    }
}

void SceneSerializer::ReportDeepParentChains(const ReadOrder& entities, const ReadContext& context)
{
    const Registry& registry = m_Scene->GetRegistry();
    // Levels from each entity up to its root, itself counted: worked out once
    // per entity, from the nearest ancestor whose depth is known. Loops are cut
    // by now, except among entities the scene held before this file; such a
    // loop counts as ending where the walk comes back (the transforms report it).
    std::unordered_map<EntityId, std::size_t> depth;
    depth.reserve(entities.size());
    std::vector<EntityId> path;
    auto depthOf = [&](EntityId entity) {
        path.clear();
        std::size_t above = 0;
        for (EntityId current = entity; !IsNull(current); current = ParentOf(registry, current)) {
            if (const auto known = depth.find(current); known != depth.end()) {
                above = known->second;
                break;
            }
            depth.emplace(current, 0); // on the path: a loop back to it ends the walk there
            path.push_back(current);
        }
        for (auto it = path.rbegin(); it != path.rend(); ++it)
            depth[*it] = ++above;
        return depth[entity];
    };

    // One line for the file: the deepest chain, and how many more entities lie
    // beyond the depth the transforms follow. The transforms then say no more.
    const std::size_t limit = static_cast<std::size_t>(MaxHierarchyDepth);
    std::size_t tooDeep = 0;
    std::size_t deepest = 0, deepestDepth = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const Entity entity = std::get<1>(entities[i]);
        const std::size_t levels = depthOf(entity.GetEntityId());
        if (levels <= limit)
            continue;
        ++tooDeep;
        if (levels > deepestDepth) {
            deepest = i;
            deepestDepth = levels;
        }
        SilenceParentChainWarning(registry, entity.GetEntityId());
    }
    if (tooDeep == 0)
        return;
    const auto& [id, entity, node] = entities[deepest];
    if (tooDeep == 1)
        ENGINE_WARN("Scene file {0}: line {1}: entity {2}: its parent chain is too deep ({3} levels); only the "
                    "nearest {4} levels are followed",
                    context.Path, LineOfParentBlock(node), id, deepestDepth, limit);
    else
        ENGINE_WARN("Scene file {0}: line {1}: entity {2}: its parent chain is too deep ({3} levels); only the "
                    "nearest {4} levels are followed; {5} entities of the file are that deep",
                    context.Path, LineOfParentBlock(node), id, deepestDepth, limit, tooDeep);
}

} // namespace Engine
