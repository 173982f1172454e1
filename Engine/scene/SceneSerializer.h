#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/core/RegularFile.h"
#include "Engine/scene/Entity.h"

namespace YAML {
class Emitter;
class Node;
} // namespace YAML

namespace Engine {

class Scene;

// Writes a scene into a scene file and reads one into a scene. Entities refer
// to each other in the file by their identifiers; reading maps them onto the
// entities it creates, so parents, heads and the main camera survive even when
// an entity gets a fresh identifier.
class SceneSerializer {
public:
    // What the game adds to each entity's map, and reads back from it.
    using GameComponentWriter = std::function<void(YAML::Emitter& out, Entity entity)>;
    using GameComponentReader = std::function<void(Entity entity, const YAML::Node& node)>;

    // A scene of many thousand entities is a few megabytes; the YAML reader
    // takes many times a file's size in memory.
    static constexpr FileLimit SceneFiles{Megabytes(128), "a scene file"};

    explicit SceneSerializer(std::shared_ptr<Scene> scene);

    // Writes through a temporary file that replaces the target only when the
    // whole text was written; false (after an error line) leaves the old file,
    // and `reason` (when given) says why in a few words. A text larger than
    // SceneFiles is not written: the reader would refuse it.
    bool Serialize(const std::string& path, std::string* reason = nullptr);
    // Adds the file's entities to the scene. Problems are logged with the file,
    // line and entity and the rest is still read: a broken block is skipped, a
    // value that cannot be used keeps the component's default, a later entity
    // under an identifier already read keeps its blocks under a fresh one (and
    // the identifier's references reach it), a key the reader does not know or
    // a second key of one name is ignored, a reference to an identifier no
    // entity has reaches none. False when the file could not be read (nor one
    // whose top level holds no key of a scene file), or was read only in part
    // (a save over it would write less than it holds, or other values); an
    // empty file is read whole. Read at start, a file not read or empty is
    // listed by the start-up report as not read, one read in part as read in
    // part.
    // `reason` (when given) says in a few words why a file could not be read
    // at all ("not found", "a folder", "YAML error on line 2"); empty when the
    // reader gave none.
    bool Deserialize(const std::string& path, std::string* reason = nullptr);

    // The text Serialize writes. An entity without an identifier gets a fresh
    // one first, so 0 is never written.
    std::string SerializeToText();

    // A block of an entity's map that the game's reader reads, and the keys
    // it reads inside it (none for a block whose presence alone counts).
    struct GameBlock {
        std::string Name;
        std::vector<std::string> Keys;
    };
    // Installed by the game; until then entities carry only engine blocks.
    // The reader reports any key of an entity that neither it nor the game
    // reads (a misspelt block), and any other key inside a game block.
    static void SetGameComponentHooks(GameComponentWriter writer, GameComponentReader reader,
                                      std::vector<GameBlock> blocks = {});
    static void SerializeGameComponents(YAML::Emitter& out, Entity entity);
    static void DeserializeGameComponents(Entity entity, const YAML::Node& node);
    static const std::vector<GameBlock>& GameBlocks();

public:
    // Where the reader is, for its log lines.
    struct ReadContext;

private:
    using EntityMap = std::map<std::uint32_t, Entity>;

    // Gives every entity to be written that has no identifier (or 0) a fresh one.
    void IdentifyEveryEntity();
    bool HasSerializableEntities();
    // How much of a file reading took: all of it, nothing from a file that
    // holds nothing, part of it, or nothing from a file it could not use.
    enum class Reading { Whole, Empty, InPart, Failed };
    Reading ReadFile(const std::string& path);
    void SerializeEntities(YAML::Emitter& out);
    void SerializeComponents(YAML::Emitter& out, Entity entity);

    bool ReadEntities(const YAML::Node& entities, ReadContext& context, EntityMap& entityById);
    void ReadMainCamera(const YAML::Node& document, const EntityMap& entityById, ReadContext& context);
    void DeserializeParentAndTransform(Entity entity, const YAML::Node& node, const EntityMap& entityById,
                                       ReadContext& context);
    // The entities read, in the order the passes visit them: file identifier,
    // the entity made for it, its map in the file.
    using ReadOrder = std::vector<std::tuple<std::uint32_t, Entity, YAML::Node>>;
    // Cuts every loop of parents the file made, at its member first in reading
    // order; then says once which chains are deeper than the transforms follow.
    // A cut loop counts the file as read in part: a save would write the cut.
    void BreakParentCycles(const ReadOrder& entities, ReadContext& context);
    void ReportDeepParentChains(const ReadOrder& entities, const ReadContext& context);
    // Says once per name which meshes and materials the entities read name
    // that the libraries do not hold.
    void ReportAssetsNotHeld(const ReadOrder& entities, const ReadContext& context);
    void DeserializeComponents(Entity entity, const YAML::Node& node, const EntityMap& entityById,
                               ReadContext& context);

    std::shared_ptr<Scene> m_Scene;
    // Why the last ReadFile read nothing, in a few words, where it said.
    std::string m_WhyNotRead;
};

} // namespace Engine
