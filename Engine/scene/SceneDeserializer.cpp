// Reading scene files: three passes (create every entity under its file
// identifier, then parents and transforms, then the other components), so that
// every entity has its place in the world before the handlers build physics
// actors, controllers, sounds and particle systems from it.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/YamlError.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/core/FirstMet.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneEntityBlocks.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

using SceneReading::Reference;
using SceneReading::RequiredKey;

namespace {

using Place = SceneSerializer::ReadContext::Place;

// Every key of an entity's map that the engine reads, and the game's blocks.
std::vector<std::string> EntityKeys()
{
    std::vector<std::string> keys = {
        "Entity", "TagComponent", "ParentComponent", "TransformComponent", "MeshComponent", "MaterialComponent",
        "ShadowComponent", "DirectionalLightComponent", "PointLightComponent", "CameraComponent",
        "ParticleSystemComponent", "PhysicsMaterialComponent", "StaticColliderComponent", "DynamicConvexComponent",
        "CharacterControllerComponent", "Sound2DComponent", "Sound3DComponent", "ListenerComponent",
    };
    for (const SceneSerializer::GameBlock& block : SceneSerializer::GameBlocks())
        keys.push_back(block.Name);
    return keys;
}

// Later entities under an identifier an earlier one has: each keeps its own
// blocks, every later one under a fresh identifier, and the identifier's
// references reach the last of them, as a later entry of a map replaces the
// one before.
struct RepeatedIdentifier {
    std::uint32_t Id = 0;
    int OriginalLine = 0; // of the first entity with the identifier
    int FirstLine = 0;    // of the second
    int LastLine = 0;
    std::uint32_t Fresh = 0; // the second one's new identifier
    std::size_t Copies = 0;
};

void ReportRepeatedIdentifiers(const FirstMet<std::uint32_t, RepeatedIdentifier>& repeated, const std::string& path)
{
    for (const RepeatedIdentifier& r : repeated.Items) {
        if (r.Copies == 1)
            ENGINE_WARN("Scene file {0}: line {1}: a second entity with the identifier {2} gets the fresh identifier "
                        "{3}; references to {2} reach it, not the first on line {4}",
                        path, r.FirstLine, r.Id, r.Fresh, r.OriginalLine);
        else
            ENGINE_WARN("Scene file {0}: line {1}: {3} more entities with the identifier {2} (the last on line {4}) "
                        "get fresh identifiers; references to {2} reach the last, not the first on line {5}",
                        path, r.FirstLine, r.Id, r.Copies, r.LastLine, r.OriginalLine);
    }
}

} // namespace

bool SceneSerializer::Deserialize(const std::string& path, std::string* reason)
{
    m_WhyNotRead.clear();
    const Reading reading = ReadFile(path);
    if (reason)
        *reason = reading == Reading::Failed ? m_WhyNotRead : std::string();
    switch (reading) {
    case Reading::Whole:
        return true;
    case Reading::Empty:
        // Nothing to lose by a save over it, but nothing to play either.
        StartupReport::NotRead(path);
        return true;
    case Reading::InPart:
        StartupReport::ReadInPart(path);
        return false;
    case Reading::Failed:
        break;
    }
    StartupReport::NotRead(path);
    return false;
}

SceneSerializer::Reading SceneSerializer::ReadFile(const std::string& path)
{
    ENGINE_INFO("Deserialize Scene...\n\tfile: {}", path);

    std::string reason;
    const std::optional<std::string> text = RegularFile::ReadText(path, SceneFiles, reason, &m_WhyNotRead);
    if (!text) {
        ENGINE_ERROR("Scene file {0} cannot be opened: {1}; nothing is read", path, reason);
        return Reading::Failed;
    }

    std::vector<YAML::Node> documents;
    try {
        documents = YAML::LoadAll(*text);
    } catch (const YAML::Exception& error) {
        ENGINE_ERROR("Scene file {0}: line {1}: {2}; nothing is read", path, ReadContext::Line(error.mark),
                     YamlErrorInWords(error));
        m_WhyNotRead = "YAML error on line " + std::to_string(ReadContext::Line(error.mark));
        return Reading::Failed;
    }
    // A scene is one YAML document; what follows a first one ("---" and more)
    // is not the scene, but a save over the file would lose it.
    const YAML::Node document = documents.empty() ? YAML::Node() : documents.front();
    const std::size_t later = documents.empty() ? 0 : documents.size() - 1;
    if (document.IsNull()) {
        if (later == 0) {
            ENGINE_WARN("Scene file {0} is empty", path);
            return Reading::Empty;
        }
        ENGINE_ERROR("Scene file {0} is empty: its first YAML document holds nothing, and a scene file is read from "
                     "its first document only; the {1} after it {2} not read",
                     path, later == 1 ? "document" : std::to_string(later) + " documents", later == 1 ? "is" : "are");
        return Reading::Failed;
    }
    if (!document.IsMap()) {
        ENGINE_ERROR("Scene file {0} holds no scene (its top level is not a map); nothing is read", path);
        return Reading::Failed;
    }

    ReadContext context;
    context.Path = path;
    context.PassOver(document, Place::File, nullptr, {"Scene", "MainCamera", "Spectator", "Entities"});
    if (document.size() != 0 && !document["Scene"] && !document["MainCamera"] && !document["Spectator"] &&
        !document["Entities"]) {
        // A misspelt "Entities:" most likely: read as a scene, the file would
        // give an empty one, and a save over it would empty the file.
        context.ReportPassedOver();
        ENGINE_ERROR("Scene file {0} holds none of the keys of a scene file (Scene, MainCamera, Spectator, "
                     "Entities); nothing is read",
                     path);
        return Reading::Failed;
    }
    if (later != 0) {
        // An empty second document ("---" alone) has no place of its own.
        const int line = ReadContext::Line(documents[1].Mark());
        ENGINE_ERROR("Scene file {0}{1}: a scene file is read from its first YAML document only; the {2} after it {3} "
                     "left out",
                     path, line > 0 ? ": line " + std::to_string(line) : std::string(),
                     later == 1 ? "document" : std::to_string(later) + " documents", later == 1 ? "is" : "are");
        context.Complete = false;
    }

    if (const YAML::Node spectator = document["Spectator"]) {
        try {
            m_Scene->SetSpectating(spectator.as<bool>());
        } catch (const YAML::Exception&) {
            ENGINE_ERROR("Scene file {0}: line {1}: Spectator is not a boolean; it is left off", path,
                         ReadContext::Line(spectator.Mark()));
            context.Complete = false;
        }
    }

    const YAML::Node entities = document["Entities"];
    EntityMap entityById;
    if (entities && !entities.IsNull() && !ReadEntities(entities, context, entityById)) {
        context.ReportPassedOver();
        return Reading::Failed;
    }
    // Without entities the main camera names none; said all the same, as a
    // save would not write it.
    ReadMainCamera(document, entityById, context);
    context.ReportPassedOver();
    return context.Complete ? Reading::Whole : Reading::InPart;
}

void SceneSerializer::ReadMainCamera(const YAML::Node& document, const EntityMap& entityById, ReadContext& context)
{
    const YAML::Node mainCamera = document["MainCamera"];
    if (!mainCamera)
        return;
    context.Entity = 0;
    context.Reading = NullEntity;
    try {
        const Entity camera = Reference(entityById, mainCamera.as<std::uint32_t>(), mainCamera, "MainCamera",
                                        "no main camera is set", context, Place::File);
        if (camera)
            m_Scene->SetMainCamera(camera.GetEntityId());
    } catch (const YAML::Exception&) {
        ENGINE_ERROR("Scene file {0}: line {1}: MainCamera is not an identifier; no main camera is set", context.Path,
                     ReadContext::Line(mainCamera.Mark()));
        context.Complete = false;
    }
}

bool SceneSerializer::ReadEntities(const YAML::Node& entities, ReadContext& context, EntityMap& entityById)
{
    if (!entities.IsSequence()) {
        ENGINE_ERROR("Scene file {0}: line {1}: Entities is not a sequence; no entity is read", context.Path,
                     ReadContext::Line(entities.Mark()));
        return false;
    }

    Registry& registry = m_Scene->GetRegistry();
    const std::vector<std::string> entityKeys = EntityKeys();
    // Read in ascending file identifier order. Entities that no reference can
    // reach (written without an identifier, or under one a later entity has)
    // come first, in file order, each by its place in the file.
    std::map<std::uint32_t, std::pair<std::size_t, YAML::Node>> nodeById;
    std::map<std::size_t, std::tuple<std::uint32_t, Entity, YAML::Node>> unreachable;
    FirstMet<std::uint32_t, RepeatedIdentifier> repeated;

    // Pass 1: every entity under its file identifier, in file order.
    std::size_t place = 0;
    for (const YAML::Node& element : entities) {
        ++place;
        const int line = ReadContext::Line(element.Mark());
        std::uint32_t id = 0;
        try {
            if (!element.IsMap())
                throw YAML::Exception(element.Mark(), "an entity must be a map");
            id = RequiredKey<std::uint32_t>(element, "Entity");
        } catch (const YAML::Exception& error) {
            ENGINE_ERROR("Scene file {0}: line {1}: an entity without a usable identifier is left out: {2}",
                         context.Path, line, error.msg);
            context.Complete = false;
            continue;
        }
        context.Entity = id;

        std::string name = "Unknown Entity";
        const YAML::Node tag = element["TagComponent"];
        if (tag) {
            try {
                name = RequiredKey<std::string>(tag, "Tag");
            } catch (const YAML::Exception& error) {
                context.SkippedBlock("TagComponent", tag, error);
            }
        }

        Entity entity;
        if (id == 0) {
            // 0 names no entity, so nothing in the file can refer to this one;
            // it is still the user's entity and keeps its tag and components.
            entity = CreateEntityWithID(registry, name, 0);
            ENGINE_WARN("Scene file {0}: line {1}: an entity with the identifier 0 gets the fresh identifier {2}",
                        context.Path, line, entity.GetID());
            unreachable.emplace(place, std::tuple(0u, entity, element));
        } else if (const auto earlier = nodeById.find(id); earlier != nodeById.end()) {
            // The identifier's references reach this one, which replaces the
            // earlier one's entry; each keeps its own blocks, and the earlier
            // one keeps the identifier entity creation gave it. Saved, the
            // file then differs from what it was, so a save over it keeps the
            // original.
            entity = CreateEntityWithID(registry, name, 0);
            RepeatedIdentifier& r = repeated.For(id, [&] {
                return RepeatedIdentifier{id, ReadContext::Line(earlier->second.second.Mark()), line, line,
                                          entity.GetID(), 0};
            });
            r.LastLine = line;
            ++r.Copies;
            unreachable.emplace(earlier->second.first, std::tuple(id, entityById[id], earlier->second.second));
            entityById[id] = entity;
            // Assigned, a YAML node would take the element's content in place
            // of its own, in every copy of it: the entry is made anew.
            nodeById.erase(earlier);
            nodeById.emplace(id, std::pair(place, element));
            context.Complete = false;
        } else {
            entity = CreateEntityWithID(registry, name, id);
            entityById[id] = entity;
            nodeById.emplace(id, std::pair(place, element));
        }

        context.Reading = entity.GetEntityId();
        context.PassOver(element, Place::Entity, nullptr, {}, entityKeys);
        if (tag)
            context.PassOver(tag, Place::Block, "TagComponent", {"Tag"});
    }
    entityById[0] = Entity();

    // One line per repeated identifier, however many entities share it (a
    // file may hold thousands of copies).
    ReportRepeatedIdentifiers(repeated, context.Path);

    ReadOrder order;
    order.reserve(unreachable.size() + nodeById.size());
    for (auto& [at, entry] : unreachable)
        order.push_back(std::move(entry));
    for (const auto& [id, node] : nodeById)
        order.emplace_back(id, entityById[id], node.second);

    // Pass 2: parents and transforms.
    for (const auto& [id, entity, node] : order) {
        context.Entity = id;
        context.Reading = entity.GetEntityId();
        DeserializeParentAndTransform(entity, node, entityById, context);
    }
    BreakParentCycles(order, context);
    ReportDeepParentChains(order, context);

    // Pass 3: the other components, then the game's, entity by entity.
    for (const auto& [id, entity, node] : order) {
        context.Entity = id;
        context.Reading = entity.GetEntityId();
        DeserializeComponents(entity, node, entityById, context);
        try {
            DeserializeGameComponents(entity, node);
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("a game component", node, error);
        }
        for (const GameBlock& block : GameBlocks())
            if (const YAML::Node value = node[block.Name])
                context.PassOver(value, Place::Block, block.Name.c_str(), {}, block.Keys);
    }
    ReportAssetsNotHeld(order, context);
    return true;
}

} // namespace Engine
