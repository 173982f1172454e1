// Reading scene files: three passes (create every entity under its file
// identifier, then parents and transforms, then the other components), so that
// every entity has its place in the world before the handlers build physics
// actors, controllers, sounds and particle systems from it.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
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

using SceneReading::Lookup;
using SceneReading::RequiredKey;

namespace {

// Every key of an entity's map that the engine reads.
constexpr const char* EngineKeys[] = {
    "Entity", "TagComponent", "ParentComponent", "TransformComponent", "MeshComponent", "MaterialComponent",
    "ShadowComponent", "DirectionalLightComponent", "PointLightComponent", "CameraComponent",
    "ParticleSystemComponent", "PhysicsMaterialComponent", "StaticColliderComponent", "DynamicConvexComponent",
    "CharacterControllerComponent", "Sound2DComponent", "Sound3DComponent", "ListenerComponent",
};

bool IsKnownKey(const std::string& key)
{
    for (const char* known : EngineKeys)
        if (key == known)
            return true;
    const std::vector<std::string>& game = SceneSerializer::GameBlockNames();
    return std::find(game.begin(), game.end(), key) != game.end();
}

// A block name nobody reads (a misspelt one, most likely): where it first
// stands and how many entities carry it, for one line per name.
struct UnknownBlock {
    std::string Name;
    int Line = 0;
    std::uint32_t Entity = 0;
    std::size_t Entities = 0;
};

void NoteUnknownBlocks(const YAML::Node& element, std::uint32_t id, FirstMet<std::string, UnknownBlock>& unknown)
{
    for (const auto& entry : element) {
        if (!entry.first.IsScalar() || IsKnownKey(entry.first.Scalar()))
            continue;
        const std::string& name = entry.first.Scalar();
        UnknownBlock& block = unknown.For(name, [&] {
            return UnknownBlock{name, SceneSerializer::ReadContext::Line(entry.first.Mark()), id, 0};
        });
        ++block.Entities;
    }
}

// Later entities under an identifier an earlier one has: each keeps its own
// blocks under a fresh identifier, and the identifier names the first.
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
                        "{3}; references to {2} name the first, on line {4}",
                        path, r.FirstLine, r.Id, r.Fresh, r.OriginalLine);
        else
            ENGINE_WARN("Scene file {0}: line {1}: {3} more entities with the identifier {2} (the last on line {4}) "
                        "get fresh identifiers; references to {2} name the first, on line {5}",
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
    if (entities && !entities.IsNull()) {
        EntityMap entityById;
        if (!ReadEntities(entities, context, entityById))
            return Reading::Failed;
        ReadMainCamera(document, entityById, context);
    }
    return context.Complete ? Reading::Whole : Reading::InPart;
}

void SceneSerializer::ReadMainCamera(const YAML::Node& document, const EntityMap& entityById, ReadContext& context)
{
    const YAML::Node mainCamera = document["MainCamera"];
    if (!mainCamera)
        return;
    try {
        const Entity camera = Lookup(entityById, mainCamera.as<std::uint32_t>());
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
    // Read in ascending file identifier order. Entities that no reference can
    // reach (written without an identifier, or under one an earlier entity
    // has) come first, in file order, each under a fresh identifier.
    std::map<std::uint32_t, YAML::Node> nodeById;
    ReadOrder unreachable;
    FirstMet<std::string, UnknownBlock> unknown;
    FirstMet<std::uint32_t, RepeatedIdentifier> repeated;

    // Pass 1: every entity under its file identifier, in file order.
    for (const YAML::Node& element : entities) {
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

        NoteUnknownBlocks(element, id, unknown);

        std::string name = "Unknown Entity";
        if (const YAML::Node tag = element["TagComponent"]) {
            try {
                name = RequiredKey<std::string>(tag, "Tag");
            } catch (const YAML::Exception& error) {
                context.Entity = id;
                context.SkippedBlock("TagComponent", tag, error);
            }
        }
        if (id == 0) {
            // 0 names no entity, so nothing in the file can refer to this one;
            // it is still the user's entity and keeps its tag and components.
            const Entity entity = CreateEntityWithID(registry, name, 0);
            ENGINE_WARN("Scene file {0}: line {1}: an entity with the identifier 0 gets the fresh identifier {2}",
                        context.Path, line, entity.GetID());
            unreachable.emplace_back(0u, entity, element);
            continue;
        }
        if (nodeById.count(id) != 0) {
            // The first keeps the identifier and every reference to it; this
            // one keeps its own blocks. Saved, the file then differs from
            // what it was, so a save over it keeps the original.
            const Entity entity = CreateEntityWithID(registry, name, 0);
            RepeatedIdentifier& r = repeated.For(id, [&] {
                return RepeatedIdentifier{id, ReadContext::Line(nodeById[id].Mark()), line, line, entity.GetID(), 0};
            });
            r.LastLine = line;
            ++r.Copies;
            unreachable.emplace_back(id, entity, element);
            context.Complete = false;
            continue;
        }

        entityById[id] = CreateEntityWithID(registry, name, id);
        nodeById[id] = element;
    }
    entityById[0] = Entity();

    // One line per repeated identifier and per unknown block name, however
    // many entities share it (a file may hold thousands of copies).
    ReportRepeatedIdentifiers(repeated, context.Path);
    for (const UnknownBlock& u : unknown.Items) {
        if (u.Entities == 1)
            ENGINE_WARN("Scene file {0}: line {1}: entity {2}: {3} is not a component this reader knows; it is "
                        "ignored",
                        context.Path, u.Line, u.Entity, u.Name);
        else
            ENGINE_WARN("Scene file {0}: line {1}: entity {2}: {3} is not a component this reader knows; it is "
                        "ignored ({4} entities have it)",
                        context.Path, u.Line, u.Entity, u.Name, u.Entities);
    }

    ReadOrder order = std::move(unreachable);
    for (const auto& [id, node] : nodeById)
        order.emplace_back(id, entityById[id], node);

    // Pass 2: parents and transforms.
    for (const auto& [id, entity, node] : order) {
        context.Entity = id;
        DeserializeParentAndTransform(entity, node, entityById, context);
    }
    BreakParentCycles(order, context);
    ReportDeepParentChains(order, context);

    // Pass 3: the other components, then the game's, entity by entity.
    for (const auto& [id, entity, node] : order) {
        context.Entity = id;
        DeserializeComponents(entity, node, entityById, context);
        try {
            DeserializeGameComponents(entity, node);
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("a game component", node, error);
        }
    }
    ReportAssetsNotHeld(order, context);
    return true;
}

} // namespace Engine
