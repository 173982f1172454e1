#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "Engine/scene/Entity.h"
#include "Engine/scene/Scene.h"
#include "SceneFixture.h"

namespace SceneTests {

// A scene fixture whose collision events come back into the scene, as the
// world layer passes them on in the game.
class LiveSceneFixture : public SceneFixture {
protected:
    void SetUp() override;

    // Runs exactly one fixed step per call: a frame a little longer than 1/60 s.
    void Step(int frames = 1);

    // A static box collider (real Bullet) standing on its own entity.
    Engine::Entity StaticBox(const char* name, const glm::vec3& halfExtents, const glm::vec3& centre);
    // A flat floor with its top at y = 0.
    Engine::Entity Floor();
    // A character controller standing on the floor at (x, z), with an optional head child.
    Engine::Entity Walker(const char* name, float x, float z);
};

} // namespace SceneTests
