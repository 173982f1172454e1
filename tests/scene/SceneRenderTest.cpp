// Scene rendering with real pixels: which camera is used, what is drawn, and a
// scene lit by a point light alone.
#include <cmath>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/MaterialProperties.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/renderer/opengl/GlFramebuffer.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/SceneRendererFixture.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer3D = Engine::Component::Renderer;

namespace {

// Adds two materials to the renderer fixture. Red is drawn by the emissive shader and so shows up
// in a scene without lights, which suits the camera tests, while Stone needs a light to be seen
// properly.
class SceneRenderTest : public RendererTests::SceneRendererFixture {
protected:
    void SetUp() override
    {
        SceneRendererFixture::SetUp();
        // A fatal assertion in the base set-up returns only from that function, so without this
        // check the code would go on with a renderer that may not be there.
        if (HasFatalFailure())
            return;
        MaterialLibrary::Add(MaterialProperties("Red", glm::vec3(1.0f), {1.0f, 0.0f, 0.0f}, glm::vec3(0.0f), 1.0f,
                                                "EmissiveShader"));
        MaterialLibrary::Add(MaterialProperties("Stone", glm::vec3(0.0f), glm::vec3(0.8f), glm::vec3(0.5f), 8.0f,
                                                "LitShader"));
    }

    // A camera at z looking along -Z (its rotation turns it by yaw).
    Entity Camera(const char* name, float z, float yaw)
    {
        Entity camera = m_Scene->CreateEntity(name);
        auto& transform = camera.GetComponent<Core::TransformComponent>();
        transform.Translation = {0.0f, 0.0f, z};
        // A yaw of 0 faces a cube at the origin from positive z, and a yaw of pi turns the
        // camera's back to it.
        transform.Rotation = {0.0f, yaw, 0.0f};
        camera.AddComponent<Renderer3D::CameraComponent>();
        return camera;
    }

    // The cube keeps the default transform, so it sits at the origin where the cameras are aimed.
    Entity Cube(const char* material)
    {
        Entity cube = m_Scene->CreateEntity("Cube");
        cube.AddComponent<Renderer3D::MeshComponent>("DefaultCube");
        cube.AddComponent<Renderer3D::MaterialComponent>(material);
        cube.AddComponent<Renderer3D::ShadowComponent>();
        return cube;
    }

    std::array<uint8_t, 4> Render()
    {
        // Clearing to black before each draw keeps an earlier frame's cube from passing for a new
        // one. The middle pixel is returned because the cube covers it when it is in view.
        RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        RenderCalls::Clear();
        m_Scene->OnRender();
        return ReadPixel(Width / 2, Height / 2);
    }

    // Bounds instead of an exact colour, so shading may change the red somewhat, while black, grey
    // and white all fail.
    static bool IsRed(const std::array<uint8_t, 4>& pixel) { return pixel[0] > 100 && pixel[1] < 60 && pixel[2] < 60; }

};

} // namespace

TEST_F(SceneRenderTest, TheMainCameraSeesTheCubeUntilItLosesItsMaterial)
{
    Entity cube = Cube("Red");
    Entity main = Camera("Main", 5.0f, 0.0f);
    // Made last, this one is the first of the camera view; it looks away.
    Camera("Decoy", 5.0f, 3.14159265f);

    EXPECT_FALSE(IsRed(Render())) << "without a main camera the first camera is used";
    m_Scene->SetMainCamera(main.GetEntityId());
    EXPECT_TRUE(IsRed(Render()));
    // Reads a corner of the frame just rendered. A red corner would mean that the whole picture
    // was filled and the cube was not really seen.
    EXPECT_FALSE(IsRed(ReadPixel(1, 1))) << "the cube fills the middle only";

    // The mesh stays, so this shows that an entity without a material is passed over and the
    // middle keeps the clear colour.
    cube.RemoveComponent<Renderer3D::MaterialComponent>();
    EXPECT_FALSE(IsRed(Render()));
}

TEST_F(SceneRenderTest, TheSpectatorFlagOverridesTheMainCamera)
{
    Cube("Red");
    Entity away = Camera("Away", 5.0f, 3.14159265f);
    m_Scene->SetMainCamera(away.GetEntityId());
    EXPECT_FALSE(IsRed(Render()));

    // The spectator camera orbits the origin from ten units along +Z.
    m_Scene->SetSpectating(true);
    // The update places the spectator camera before the frame is drawn, and a step of zero moves
    // nothing else on.
    m_Scene->OnUpdate(0.0f);
    EXPECT_TRUE(IsRed(Render()));
    // Spectating only overrides the choice of camera, so the stored main camera is there again
    // once the flag is cleared.
    EXPECT_EQ(m_Scene->GetMainCamera(), away.GetEntityId());
}

TEST_F(SceneRenderTest, APointLightAloneGivesFiniteLitPixels)
{
    Cube("Stone");
    Entity eye = Camera("Eye", 4.0f, 0.0f);
    m_Scene->SetMainCamera(eye.GetEntityId());

    // The same view without the lamp, kept as the baseline so that the later gain in brightness
    // can come only from the light.
    const auto dark = Render();
    Entity lamp = m_Scene->CreateEntity("Lamp");
    // Between the cube and the eye at z = 4, so the lamp lights the face that the camera sees.
    lamp.GetComponent<Core::TransformComponent>().Translation = {0.0f, 0.0f, 2.0f};
    lamp.AddComponent<Renderer3D::PointLightComponent>(glm::vec3(1.0f, 0.9f, 0.8f), 1.0f, 0.1f, 0.05f);
    const auto lit = Render();

    // The lit pass wrote finite values (no NaN from the missing sun's shadow).
    std::array<float, 4> hdr{};
    const auto& framebuffer = Engine::Renderer::GetHDRFramebuffer();
    // The floating-point target is read directly because the 8-bit pixels from Render cannot hold
    // a NaN or an infinity and would hide one.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer->GetRendererID());
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(Width / 2, Height / 2, 1, 1, GL_RGBA, GL_FLOAT, hdr.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (float channel : hdr)
        EXPECT_TRUE(std::isfinite(channel));
    // Zero is finite too, so a lower bound is needed to show that light really arrived.
    EXPECT_GT(hdr[0], 0.05f);
    EXPECT_GT(lit[0], dark[0] + 20) << "the lamp lights the cube's face";
}
