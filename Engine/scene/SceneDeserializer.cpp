// Reading scene files: three passes (create every entity under its file
// identifier, then parents and transforms, then the other components), so that
// every entity has its place in the world before the handlers build physics
// actors, controllers, sounds and particle systems from it.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/YamlError.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneBlockReader.h"
#include "Engine/scene/SceneReadContext.h"
#include "Engine/scene/SceneSerializer.h"

namespace Engine {

using namespace Component::Core;
using namespace Component::Renderer;
using namespace Component::Physics;
using namespace Component::Audio;

namespace {

// The keys of one engine block, read as SceneBlockReader reads them. A number
// or vector that is not finite is refused with a warning: its field keeps what
// it holds, and the block is still added.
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

// Each kept in the order first met, with an index to find it again.
template <typename Key, typename Item>
struct FirstMet {
    std::vector<Item> Items;
    std::map<Key, std::size_t> Index;

    // The item for the key, made by make() when the key is new.
    template <typename Make>
    Item& For(const Key& key, Make&& make)
    {
        const auto [it, added] = Index.try_emplace(key, Items.size());
        if (added)
            Items.push_back(make());
        return Items[it->second];
    }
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

// Later entities under an identifier already read: the last one wins.
struct RepeatedIdentifier {
    std::uint32_t Id = 0;
    int FirstLine = 0; // of the second entity with the identifier
    int LastLine = 0;
    std::size_t Copies = 0;
};

// A mesh or material name that an entity's block gives and the library does
// not hold: drawn as the library's default, which says nothing each frame.
// One line per name, however many entities give it.
struct MissingAsset {
    std::string Name;
    int Line = 0;
    std::uint32_t Entity = 0;
    std::string Tag;
    std::size_t Entities = 0;
};

template <typename Table, typename Default>
bool Holds(const Table& table, const Default& fallback, const std::string& name)
{
    // Naming the default itself is no fault: it is what is asked for.
    return table.count(name) != 0 || (fallback && fallback->Name == name);
}

// A library that holds nothing is not compared with: either it was not read
// (a scene read on its own) or its reader has said already that its file
// held nothing, and a line for every name would only bury that line.
template <typename Order>
void ReportMissingAssets(const Order& order, const std::string& path)
{
    FirstMet<std::string, MissingAsset> meshes, materials;
    auto note = [](FirstMet<std::string, MissingAsset>& missing, const std::string& name, const YAML::Node& block,
                   std::uint32_t id, const Entity& entity) {
        MissingAsset& asset = missing.For(name, [&] {
            return MissingAsset{name, SceneSerializer::ReadContext::Line(block.Mark()), id,
                                entity.GetComponent<TagComponent>().Tag, 0};
        });
        ++asset.Entities;
    };
    for (const auto& [id, entity, node] : order) {
        const auto* mesh = entity.template TryGetComponent<MeshComponent>();
        if (mesh && !MeshLibrary::s_Meshes.empty() && MeshLibrary::s_Meshes.count(mesh->Mesh) == 0 &&
            !(MeshLibrary::s_DefaultMesh && MeshLibrary::s_DefaultMesh->GetName() == mesh->Mesh))
            note(meshes, mesh->Mesh, node["MeshComponent"], id, entity);
        if (MaterialLibrary::s_Materials.empty())
            continue;
        if (const auto* material = entity.template TryGetComponent<MaterialComponent>()) {
            for (const std::string& name : material->Materials)
                if (!Holds(MaterialLibrary::s_Materials, MaterialLibrary::s_DefaultMaterial, name))
                    note(materials, name, node["MaterialComponent"], id, entity);
        }
    }
    auto report = [&](const FirstMet<std::string, MissingAsset>& missing, const char* block, const char* kind,
                      const char* library, const char* fallback) {
        for (const MissingAsset& m : missing.Items) {
            const std::string others =
                m.Entities > 2   ? " (and " + std::to_string(m.Entities - 1) + " more entities)"
                : m.Entities > 1 ? std::string(" (and 1 more entity)")
                                 : std::string();
            ENGINE_WARN("Scene file {0}: line {1}: entity {2} (\"{3}\"){4}: {5} names the {6} \"{7}\", which the {8} "
                        "does not hold; {9} is drawn in its place",
                        path, m.Line, m.Entity, m.Tag, others, block, kind, m.Name, library, fallback);
        }
    };
    report(meshes, "MeshComponent", "mesh", "mesh library", "the default mesh");
    report(materials, "MaterialComponent", "material", "material library", "the default material");
}

Entity Lookup(const std::map<std::uint32_t, Entity>& entityById, std::uint32_t id)
{
    const auto it = entityById.find(id);
    return it == entityById.end() ? Entity() : it->second;
}

} // namespace

bool SceneSerializer::Deserialize(const std::string& path)
{
    const bool complete = ReadFile(path);
    if (!complete)
        StartupReport::NotRead(path);
    return complete;
}

bool SceneSerializer::ReadFile(const std::string& path)
{
    ENGINE_INFO("Deserialize Scene...\n\tfile: {}", path);

    std::string reason;
    const std::optional<std::string> text = RegularFile::ReadText(path, SceneFiles, reason);
    if (!text) {
        ENGINE_ERROR("Scene file {0} cannot be opened: {1}; nothing is read", path, reason);
        return false;
    }

    YAML::Node document;
    try {
        document = YAML::Load(*text);
    } catch (const YAML::Exception& error) {
        ENGINE_ERROR("Scene file {0}: line {1}: {2}; nothing is read", path, ReadContext::Line(error.mark),
                     YamlErrorInWords(error));
        return false;
    }
    if (document.IsNull()) {
        ENGINE_WARN("Scene file {0} is empty", path);
        return true;
    }
    if (!document.IsMap()) {
        ENGINE_ERROR("Scene file {0} holds no scene (its top level is not a map); nothing is read", path);
        return false;
    }

    ReadContext context;
    context.Path = path;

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
    if (!entities || entities.IsNull())
        return context.Complete;
    EntityMap entityById;
    if (!ReadEntities(entities, context, entityById))
        return false;

    if (const YAML::Node mainCamera = document["MainCamera"]) {
        try {
            const Entity camera = Lookup(entityById, mainCamera.as<std::uint32_t>());
            if (camera)
                m_Scene->SetMainCamera(camera.GetEntityId());
        } catch (const YAML::Exception&) {
            ENGINE_ERROR("Scene file {0}: line {1}: MainCamera is not an identifier; no main camera is set", path,
                         ReadContext::Line(mainCamera.Mark()));
            context.Complete = false;
        }
    }
    return context.Complete;
}

bool SceneSerializer::ReadEntities(const YAML::Node& entities, ReadContext& context, EntityMap& entityById)
{
    if (!entities.IsSequence()) {
        ENGINE_ERROR("Scene file {0}: line {1}: Entities is not a sequence; no entity is read", context.Path,
                     ReadContext::Line(entities.Mark()));
        return false;
    }

    Registry& registry = m_Scene->GetRegistry();
    // Read in ascending file identifier order; entities written without an
    // identifier (0) come first, in file order, each under a fresh identifier.
    std::map<std::uint32_t, YAML::Node> nodeById;
    std::vector<std::pair<Entity, YAML::Node>> withoutIdentifier;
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
            withoutIdentifier.emplace_back(entity, element);
            continue;
        }
        if (nodeById.count(id) != 0) {
            RepeatedIdentifier& r = repeated.For(id, [&] { return RepeatedIdentifier{id, line, line, 0}; });
            r.LastLine = line;
            ++r.Copies;
        }

        entityById[id] = CreateEntityWithID(registry, name, id);
        nodeById[id] = element;
    }
    entityById[0] = Entity();

    // One line per repeated identifier and per unknown block name, however
    // many entities share it (a file may hold thousands of copies).
    for (const RepeatedIdentifier& r : repeated.Items) {
        if (r.Copies == 1)
            ENGINE_WARN("Scene file {0}: line {1}: a second entity with the identifier {2}; the later one gets the "
                        "components and every reference",
                        context.Path, r.FirstLine, r.Id);
        else
            ENGINE_WARN("Scene file {0}: line {1}: {3} more entities with the identifier {2} (the last on line {4}); "
                        "the last one gets the components and every reference",
                        context.Path, r.FirstLine, r.Id, r.Copies, r.LastLine);
    }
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

    ReadOrder order;
    for (const auto& [entity, node] : withoutIdentifier)
        order.emplace_back(0u, entity, node);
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
    ReportMissingAssets(order, context.Path);
    return true;
}

void SceneSerializer::DeserializeParentAndTransform(Entity entity, const YAML::Node& node,
                                                    const EntityMap& entityById, ReadContext& context)
{
    if (const YAML::Node block = node["ParentComponent"]) {
        try {
            const Entity parent = Lookup(entityById, RequiredKey<std::uint32_t>(block, "Parent"));
            entity.AddComponent<ParentComponent>(parent ? parent.GetEntityId() : NullEntity);
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("ParentComponent", block, error);
        }
    }
    if (const YAML::Node block = node["TransformComponent"]) {
        try {
            TransformComponent read;
            EngineBlockKeys keys(block, "TransformComponent", context);
            keys.Read("Translation", read.Translation);
            keys.Read("Rotation", read.Rotation);
            keys.Read("Scale", read.Scale);
            keys.Finish();
            entity.GetComponent<TransformComponent>() = read;
        } catch (const YAML::Exception& error) {
            context.SkippedBlock("TransformComponent", block, error);
        }
    }
}

void SceneSerializer::DeserializeComponents(Entity entity, const YAML::Node& node, const EntityMap& entityById,
                                            ReadContext& context)
{
    // Each block is read into a value first and added only when all of it was
    // read, so a broken block leaves nothing half made.
    auto block = [&](const char* key, auto&& read) {
        const YAML::Node value = node[key];
        if (!value)
            return;
        try {
            EngineBlockKeys keys(value, key, context);
            auto component = read(keys);
            keys.Finish();
            entity.AddComponent<decltype(component)>(std::move(component));
        } catch (const YAML::Exception& error) {
            context.SkippedBlock(key, value, error);
        }
    };

    block("MeshComponent", [](EngineBlockKeys& keys) { return MeshComponent(keys.Required<std::string>("Mesh")); });
    block("MaterialComponent", [](EngineBlockKeys& keys) {
        MaterialComponent material;
        material.Materials = keys.Required<std::vector<std::string>>("Materials");
        return material;
    });
    block("ShadowComponent", [](EngineBlockKeys&) { return ShadowComponent(); });
    block("DirectionalLightComponent", [](EngineBlockKeys& keys) {
        DirectionalLightComponent light;
        keys.Read("Direction", light.Direction);
        keys.Read("Color", light.Color);
        return light;
    });
    block("PointLightComponent", [](EngineBlockKeys& keys) {
        PointLightComponent light;
        keys.Read("Color", light.Color);
        keys.Read("Constant", light.Constant);
        keys.Read("Linear", light.Linear);
        keys.Read("Quadratic", light.Quadratic);
        return light;
    });
    block("CameraComponent", [&](EngineBlockKeys& keys) {
        CameraComponent camera;
        const CameraComponent defaults;
        keys.Read("FOV", camera.FOV);
        keys.Read("Near", camera.Near);
        keys.Read("Far", camera.Far);
        keys.Finish(); // a camera with a key missing is no camera to mend
        const YAML::Node b = node["CameraComponent"];
        if (!CameraComponent::IsBuildableFieldOfView(camera.FOV)) {
            context.Refused(b, "CameraComponent", "has a field of view outside (0, pi)");
            camera.FOV = defaults.FOV;
        }
        if (!CameraComponent::IsBuildableDepthRange(camera.Near, camera.Far)) {
            context.Refused(b, "CameraComponent", "needs 0 < Near < Far");
            camera.Near = defaults.Near;
            camera.Far = defaults.Far;
        }
        return camera;
    });
    block("ParticleSystemComponent", [](EngineBlockKeys& keys) {
        ParticleSystemComponent particles;
        particles.Type = static_cast<std::int32_t>(keys.Required<std::uint32_t>("Type"));
        keys.Read("EmitPower", particles.EmitPower);
        keys.Read("Cooling", particles.Cooling);
        keys.Read("ParticleSize", particles.ParticleSize);
        keys.Read("ColorStart", particles.ColorStart);
        keys.Read("ColorEnd", particles.ColorEnd);
        return particles;
    });
    block("PhysicsMaterialComponent", [](EngineBlockKeys& keys) {
        PhysicsMaterialComponent material;
        keys.Read("StaticFriction", material.StaticFriction);
        keys.Read("DynamicFriction", material.DynamicFriction);
        keys.Read("Restitution", material.Restitution);
        return material;
    });
    block("StaticColliderComponent", [](EngineBlockKeys&) { return StaticColliderComponent(); });
    block("DynamicConvexComponent", [](EngineBlockKeys&) { return DynamicConvexComponent(); });
    block("CharacterControllerComponent", [&](EngineBlockKeys& keys) {
        CharacterControllerComponent controller;
        const CharacterControllerComponent defaults;
        const Entity head = Lookup(entityById, keys.Required<std::uint32_t>("Head"));
        controller.Head = head ? head.GetEntityId() : NullEntity;
        keys.Read("StandingHeight", controller.StandingHeight);
        keys.Read("CrouchingHeight", controller.CrouchingHeight);
        keys.Read("Radius", controller.Radius);
        keys.Read("TranslationSpeed", controller.TranslationSpeed);
        keys.Read("RotationSpeed", controller.RotationSpeed);
        controller.Active = keys.Required<bool>("Active");
        keys.Finish(); // sizes are judged only once all of them were read
        if (!CharacterControllerComponent::IsBuildable(controller.StandingHeight, controller.CrouchingHeight,
                                                       controller.Radius)) {
            context.Refused(node["CharacterControllerComponent"], "CharacterControllerComponent",
                            "needs Radius > 0 and both heights above twice the radius");
            controller.Radius = defaults.Radius;
            controller.StandingHeight = defaults.StandingHeight;
            controller.CrouchingHeight = defaults.CrouchingHeight;
        }
        return controller;
    });
    block("Sound2DComponent", [](EngineBlockKeys& keys) {
        std::string source = keys.Required<std::string>("SoundSource");
        const bool loop = keys.Required<bool>("Loop");
        Sound2DComponent sound(std::move(source), loop, 0.5f);
        keys.Read("Volume", sound.Volume);
        return sound;
    });
    block("Sound3DComponent", [](EngineBlockKeys& keys) {
        std::string source = keys.Required<std::string>("SoundSource");
        const bool loop = keys.Required<bool>("Loop");
        const bool paused = keys.Required<bool>("Paused");
        Sound3DComponent sound(std::move(source), loop, paused, 0.5f);
        keys.Read("Volume", sound.Volume);
        return sound;
    });
    block("ListenerComponent", [](EngineBlockKeys&) { return ListenerComponent(); });
}

} // namespace Engine
