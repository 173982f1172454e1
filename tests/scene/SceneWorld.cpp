/*
 * Builds small physics scenes for tests: SetUp swaps the base fixture's scene for one whose events
 * are counted and fed back into it, StaticBox, Floor and Walker put entities into that scene, and
 * Step advances it. SetUp has to run first, because the others all work on m_Scene.
 */
#include "SceneWorld.h"

#include <vector>

#include "Engine/physics/PhysicsAPI.h"
#include "Engine/physics/PsMesh.h"
#include "Engine/physics/PsRigidActor.h"
#include "Engine/physics/PsShape.h"
#include "Engine/scene/Components.h"

namespace SceneTests {

using namespace Engine;

void LiveSceneFixture::SetUp()
{
    SceneFixture::SetUp();
    // The old scene goes before the new one is built, so the two do not overlap, and the null
    // check in the sink holds back events raised while the constructor runs.
    m_Scene.reset();
    SceneContext context;
    context.ViewportWidth = ViewportWidth;
    context.ViewportHeight = ViewportHeight;
    context.EventSink = [this](Event& event) {
        ++m_EventsSeen;
        if (m_Scene)
            m_Scene->OnEvent(event);
    };
    m_Scene = std::make_unique<Scene>(context);
}

void LiveSceneFixture::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_Scene->OnUpdate(0.017f);
}

Entity LiveSceneFixture::StaticBox(const char* name, const glm::vec3& h, const glm::vec3& centre)
{
    std::vector<glm::vec3> vertices;
    // Bits 0, 1 and 2 of i pick the signs of x, y and z, so corner 5 is (+h.x, -h.y, +h.z); the
    // triangles below rely on this numbering and wind outwards.
    for (int i = 0; i < 8; ++i)
        vertices.emplace_back((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const std::vector<uint32_t> indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                           2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    Physics::PsMesh mesh(vertices, indices);
    auto actor = PhysicsAPI::CreateRigidStatic(centre, glm::vec3(0.0f));
    actor->AttachShape(PhysicsAPI::CreateTriangleMeshShape(mesh.GetTriangleMesh(), glm::vec3(1.0f)));
    Entity entity = m_Scene->CreateEntity(name);
    // The actor was created at the same centre; the two must agree.
    entity.GetComponent<Component::Core::TransformComponent>().Translation = centre;
    entity.AddComponent<Component::Physics::RigidComponent>(actor);
    return entity;
}

Entity LiveSceneFixture::Floor()
{
    return StaticBox("Floor", {50.0f, 0.5f, 50.0f}, {0.0f, -0.5f, 0.0f});
}

Entity LiveSceneFixture::Walker(const char* name, float x, float z)
{
    Entity body = m_Scene->CreateEntity(name);
    // A little above the floor: it settles within the first steps.
    body.GetComponent<Component::Core::TransformComponent>().Translation = {x, 1.2f, z};
    auto& controller = body.AddComponent<Component::Physics::CharacterControllerComponent>();
    controller.Active = true;
    return body;
}

} // namespace SceneTests
