// Drawing one frame of the scene: the camera and the lights are taken anew,
// then the renderers run in their fixed order (scene set-up, sky, shadow pass,
// lit pass, particles, post-processing into the window).
#include <memory>
#include <vector>

#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/renderer/Skybox.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/Transform.h"

namespace Engine {

using Component::Core::TransformComponent;
using Component::Renderer::CameraComponent;
using Component::Renderer::DirectionalLightComponent;
using Component::Renderer::MaterialComponent;
using Component::Renderer::MeshComponent;
using Component::Renderer::ParticleSystemComponent;
using Component::Renderer::PointLightComponent;
using Component::Renderer::ShadowComponent;

void Scene::OnRender()
{
    // Spectating wins over the scene's cameras. A main camera that is set but has no
    // CameraComponent gives a default RenderCamera from GetCamera; the first camera is not tried
    // in its place.
    RenderCamera camera;
    if (m_Spectating)
        camera = m_SpectatorCamera.GetCamera();
    else if (IsNull(m_MainCamera))
        camera = GetPrimaryCamera();
    else
        camera = GetCamera(m_MainCamera);

    const DirectionalLightComponent light = GetDirectionalLight();
    const std::vector<PointLightData> pointLights = GetPointLights();
    Renderer::BeginScene(camera, light, pointLights);

    // The framebuffer may be missing; the sky and the particles are then drawn into whatever
    // target is bound.
    const auto& hdr = Renderer::GetHDRFramebuffer();
    if (hdr)
        hdr->Bind();
    if (m_Skybox)
        m_Skybox->Draw(camera);
    if (hdr)
        hdr->Unbind();

    // RenderMeshes feeds the shadow map and the lit pass alike, so it runs while both scenes are
    // open. The shadow scene is closed first, so its pass comes before the lit one.
    ShadowMap::BeginScene(camera, light.Direction);
    RenderMeshes();
    ShadowMap::EndScene();
    Renderer::EndScene();

    if (hdr)
        hdr->Bind();
    // Transform is the camera's world matrix, so its inverse is the view matrix and its last
    // column the eye position: a camera at (0, 2, 5) has (0, 2, 5, 1) in Transform[3].
    RenderParticleSystems(camera.Projection * glm::inverse(camera.Transform), glm::vec3(camera.Transform[3]));
    if (hdr)
        hdr->Unbind();

    if (m_BeforePostProcess)
        m_BeforePostProcess();
    Renderer::PostProcess();
}

// A camera without a transform is not considered. With no match the result is a default
// RenderCamera, and the frame is still drawn.
RenderCamera Scene::GetPrimaryCamera()
{
    const EntityId first = m_Registry.ViewOf<CameraComponent, TransformComponent>().Front();
    if (IsNull(first))
        return {};
    return {m_Registry.Get<CameraComponent>(first).Projection, GetWorldMatrix(m_Registry, first)};
}

RenderCamera Scene::GetCamera(EntityId entity)
{
    const auto* camera = m_Registry.TryGet<CameraComponent>(entity);
    if (!camera)
        return {};
    return {camera->Projection, GetWorldMatrix(m_Registry, entity)};
}

// Only the first match counts; further suns are ignored. The direction comes from the component,
// not from the entity's rotation.
DirectionalLightComponent Scene::GetDirectionalLight()
{
    const EntityId first = m_Registry.ViewOf<DirectionalLightComponent, TransformComponent>().Front();
    if (IsNull(first)) {
        // No sun: the scene is lit by its point lights alone.
        DirectionalLightComponent none;
        // The shadow pass is set up with this direction even when the light is black, so it is a
        // unit vector and not zero.
        none.Direction = {0.0f, -1.0f, 0.0f};
        none.Color = {0.0f, 0.0f, 0.0f};
        return none;
    }
    return m_Registry.Get<DirectionalLightComponent>(first);
}

std::vector<PointLightData> Scene::GetPointLights()
{
    std::vector<PointLightData> lights;
    m_Registry.ViewOf<PointLightComponent, TransformComponent>().Each([&](EntityId entity) {
        const auto& light = m_Registry.Get<PointLightComponent>(entity);
        lights.push_back({GetWorldPosition(m_Registry, entity), light.Color, light.Constant, light.Linear,
                          light.Quadratic});
    });
    return lights;
}

// The two views split on ShadowComponent, so an entity reaches the renderer through one of them
// only.
void Scene::RenderMeshes()
{
    // One library lookup per entity serves both passes.
    m_Registry.ViewOf<TransformComponent, MaterialComponent, MeshComponent, ShadowComponent>().Each(
        [&](EntityId entity, TransformComponent&, MaterialComponent& material, MeshComponent& mesh, ShadowComponent&) {
            // A name the library does not hold draws nothing. The local pointer keeps the mesh
            // alive through both submissions.
            const std::shared_ptr<Mesh> found = MeshLibrary::Get(mesh.Mesh);
            if (!found)
                return;
            const glm::mat4 world = GetWorldMatrix(m_Registry, entity);
            Renderer::Submit(*found, material.Materials, world);
            ShadowMap::Submit(*found, world);
        });
    m_Registry.ViewOf<TransformComponent, MaterialComponent, MeshComponent>(Exclude<ShadowComponent>)
        .Each([&](EntityId entity, TransformComponent&, MaterialComponent& material, MeshComponent& mesh) {
            if (const std::shared_ptr<Mesh> found = MeshLibrary::Get(mesh.Mesh))
                Renderer::Submit(*found, material.Materials, GetWorldMatrix(m_Registry, entity));
        });
}

void Scene::RenderParticleSystems(const glm::mat4& viewProjection, const glm::vec3& cameraPosition)
{
    // No transform is asked for: UpdateParticleSystems already gave the system its world position.
    m_Registry.ViewOf<ParticleSystemComponent>().Each([&](ParticleSystemComponent& particles) {
        if (particles.System)
            particles.System->Render(viewProjection, cameraPosition);
    });
}

} // namespace Engine
