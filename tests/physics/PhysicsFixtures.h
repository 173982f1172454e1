#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsScene.h"

namespace PhysicsTest {

using namespace Engine::Physics;

constexpr float Step = 1.0f / 60.0f;

// An axis-aligned box centred on the origin: 8 vertices, 12 triangles.
std::shared_ptr<PsMesh> BoxMesh(const glm::vec3& halfExtents);
// A square at y = 0 from -halfSize to halfSize in x and z, facing up.
std::shared_ptr<PsMesh> QuadMesh(float halfSize);

// Actors made the way the scene's collider handlers make them.
std::shared_ptr<PsRigidStatic> StaticMeshActor(const std::shared_ptr<PsMesh>& mesh, const glm::vec3& position,
                                               const glm::vec3& rotation = glm::vec3(0.0f),
                                               const glm::vec3& scale = glm::vec3(1.0f));
std::shared_ptr<PsRigidDynamic> DynamicBox(const glm::vec3& halfExtents, const glm::vec3& position);
std::shared_ptr<PsRigidDynamic> DynamicSphere(float radius, const glm::vec3& position);
// A static 40 x 40 floor whose top is at y = 0.
std::shared_ptr<PsRigidStatic> Floor();

void RunSteps(PsScene& scene, int steps);

} // namespace PhysicsTest
