#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "Engine/scene/EntityId.h"

namespace Engine {
class ScriptableEntity;
}

namespace Engine::Component::Core {

// The entity's program-wide unique number; 0 stands for "no entity" wherever an
// identifier names one.
struct Identifier {
    std::uint32_t ID = 0;

    Identifier() = default;
    explicit Identifier(std::uint32_t id) : ID(id) {}
};

struct TagComponent {
    std::string Tag;

    TagComponent() = default;
    explicit TagComponent(std::string tag) : Tag(std::move(tag)) {}
};

// Relative to the parent (to the world without one). Rotation: Euler angles in
// radians, applied about x, then y, then z.
struct TransformComponent {
    glm::vec3 Translation{0.0f, 0.0f, 0.0f};
    glm::vec3 Rotation{0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f, 1.0f, 1.0f};
};

struct ParentComponent {
    EntityId Parent = NullEntity;

    ParentComponent() = default;
    explicit ParentComponent(EntityId parent) : Parent(parent) {}
};

// Keeps the entity out of scene files and the editor's entity pickers.
struct Unserializable {};

// Instance is owned: the scene's destroy handler calls OnDestroy and deletes it.
struct NativeScriptComponent {
    ScriptableEntity* Instance = nullptr;
    bool Enabled = false;
};

} // namespace Engine::Component::Core
