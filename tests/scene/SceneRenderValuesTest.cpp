// What the scene hands the lit pass, read back from the HDR image at values
// away from neutral: the sun's direction and colour as stored (or black when
// there is none to take), each lamp's world position and its three factors in
// their order, and which entities cast a shadow.
#include <cmath>
#include <optional>
#include <vector>

#include <glad/gl.h>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/renderer/MaterialProperties.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/Skybox.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/SceneRendererFixture.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer3D = Engine::Component::Renderer;

namespace {

const glm::vec3 Albedo(0.8f, 0.6f, 0.4f);
const glm::vec3 Warm(1.0f, 0.5f, 2.0f);

class SceneRenderValuesTest : public RendererTests::SceneRendererFixture {
protected:
    void SetUp() override
    {
        SceneRendererFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Lit by the lights alone (no ambient, no highlight), white texture, shadows read.
        MaterialProperties matte("Matte", glm::vec3(0.0f), Albedo, glm::vec3(0.0f), 1.0f, "LitShader");
        matte.Textures = {{0, "NoSuchTexture"}, {1, "ShadowMap"}};
        MaterialLibrary::Add(matte);
        RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    }

    Entity Box(const glm::vec3& position, const glm::vec3& scale, bool castsShadow)
    {
        Entity box = m_Scene->CreateEntity("Box");
        auto& transform = box.GetComponent<Core::TransformComponent>();
        transform.Translation = position;
        transform.Scale = scale;
        box.AddComponent<Renderer3D::MeshComponent>("DefaultCube");
        box.AddComponent<Renderer3D::MaterialComponent>("Matte");
        if (castsShadow)
            box.AddComponent<Renderer3D::ShadowComponent>();
        return box;
    }

    Entity Camera(const glm::vec3& position, const glm::vec3& rotation)
    {
        Entity camera = m_Scene->CreateEntity("Eye");
        auto& transform = camera.GetComponent<Core::TransformComponent>();
        transform.Translation = position;
        transform.Rotation = rotation;
        camera.AddComponent<Renderer3D::CameraComponent>();
        m_Scene->SetMainCamera(camera.GetEntityId());
        return camera;
    }

    // The HDR image's colour in the middle of the window after one frame.
    glm::vec3 RenderMiddle()
    {
        RenderCalls::Clear();
        m_Scene->OnRender();
        const auto pixel = ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, Width / 2, Height / 2);
        return {pixel[0], pixel[1], pixel[2]};
    }

    // Where the ray through the middle of the centre pixel of a camera at eye
    // looking along -z meets the plane z = planeZ.
    glm::vec3 MiddlePointOnPlane(Entity camera, const glm::vec3& eye, float planeZ) const
    {
        const glm::mat4 projection = camera.GetComponent<Renderer3D::CameraComponent>().Projection;
        const float ndc = 1.0f / static_cast<float>(Width); // the centre of pixel 32 of 64
        const glm::vec4 far = glm::inverse(projection) * glm::vec4(ndc, ndc, 1.0f, 1.0f);
        const glm::vec3 direction = glm::vec3(far) / far.w;
        return eye + direction * ((planeZ - eye.z) / direction.z);
    }
};

struct PlacedLamp {
    glm::vec3 ParentAt, OwnOffset;
    Renderer3D::PointLightComponent Light;
};

struct LightCase {
    const char* Name;
    std::optional<Renderer3D::DirectionalLightComponent> Sun;
    bool SunHasTransform = true;
    std::vector<PlacedLamp> Lamps;
};

// The lit shader's sum over the lights for the front face (normal +z).
glm::vec3 Expected(const LightCase& c, const glm::vec3& point)
{
    const glm::vec3 normal(0.0f, 0.0f, 1.0f);
    glm::vec3 color(0.0f);
    if (c.Sun && c.SunHasTransform)
        color += Albedo * std::max(glm::dot(normal, glm::normalize(-c.Sun->Direction)), 0.0f) * c.Sun->Color;
    for (const PlacedLamp& lamp : c.Lamps) {
        const glm::vec3 offset = lamp.ParentAt + lamp.OwnOffset - point;
        const float d = glm::length(offset);
        const auto& l = lamp.Light;
        color += Albedo * std::max(glm::dot(normal, glm::normalize(offset)), 0.0f) * l.Color /
                 (l.Constant + l.Linear * d + l.Quadratic * d * d);
    }
    return color;
}

} // namespace

TEST_F(SceneRenderValuesTest, TheSunAndTheLampsReachTheLitPassAsTheComponentsHoldThem)
{
    const Renderer3D::DirectionalLightComponent slanted{{0.0f, -0.6f, -0.8f}, Warm};
    const Renderer3D::DirectionalLightComponent frontal{{0.3f, 0.0f, -1.0f}, {0.25f, 1.5f, 0.5f}};
    const LightCase cases[] = {
        {"no light at all: the sun is black", std::nullopt, true, {}},
        {"a slanted coloured sun", slanted, true, {}},
        {"another sun, from the side", frontal, true, {}},
        {"a sun without a transform is ignored", slanted, false, {}},
        {"a lamp whose factors differ", std::nullopt, true, {{{0, 0, 1.0f}, {0, 0, 0.5f}, {Warm, 0.5f, 0.25f, 0.125f}}}},
        {"a lamp placed by its parent",
         std::nullopt,
         true,
         {{{0.5f, -0.25f, 1.0f}, {-0.25f, 0.5f, 0.75f}, {{1.0f, 2.0f, 0.5f}, 0.25f, 0.5f, 1.0f}}}},
        {"sun and two lamps",
         slanted,
         true,
         {{{0, 0, 1.0f}, {0, 0, 0.5f}, {Warm, 1.0f, 0.0f, 0.5f}}, {{0.4f, 0, 0}, {0, 0, 1.0f}, {{0, 1, 0}, 0, 2, 0}}}},
    };
    const glm::vec3 eye(0.0f, 0.0f, 4.0f);
    for (const LightCase& c : cases) {
        SCOPED_TRACE(c.Name);
        m_Scene = std::make_shared<Scene>(SceneContext{Width, Height, {}});
        Box({0, 0, 0}, glm::vec3(1.0f), false);
        Entity camera = Camera(eye, glm::vec3(0.0f));
        if (c.Sun) {
            Entity sun = m_Scene->CreateEntity("Sun");
            sun.GetComponent<Core::TransformComponent>().Rotation = {0.7f, 1.2f, -0.4f}; // turns nothing
            sun.AddComponent<Renderer3D::DirectionalLightComponent>(*c.Sun);
            if (!c.SunHasTransform)
                sun.RemoveComponent<Core::TransformComponent>();
        }
        for (const PlacedLamp& placed : c.Lamps) {
            Entity parent = m_Scene->CreateEntity("Holder");
            parent.GetComponent<Core::TransformComponent>().Translation = placed.ParentAt;
            Entity lamp = m_Scene->CreateEntity("Lamp");
            lamp.AddComponent<Core::ParentComponent>(parent.GetEntityId());
            lamp.GetComponent<Core::TransformComponent>().Translation = placed.OwnOffset;
            lamp.AddComponent<Renderer3D::PointLightComponent>(placed.Light);
        }

        const glm::vec3 seen = RenderMiddle();
        const glm::vec3 expected = Expected(c, MiddlePointOnPlane(camera, eye, 0.5f));
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], expected[channel], 3e-3f + 3e-3f * expected[channel]) << "channel " << channel;
    }
}

// A block floats above a floor; the sun comes in at 45 degrees from -x, so its
// shadow falls on the floor from x = 0.5 to 2.5. A camera straight above
// x = 1.5 looks at the middle of that patch.
TEST_F(SceneRenderValuesTest, OnlyEntitiesWithAShadowComponentCastAShadow)
{
    const Renderer3D::DirectionalLightComponent sun{{1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    const glm::vec3 sunlit = Albedo * std::sqrt(0.5f); // the floor's normal is 45 degrees off the light
    struct Case {
        bool BlockCasts;
        glm::vec3 Expected;
    };
    for (const Case& c : {Case{true, glm::vec3(0.0f)}, Case{false, sunlit}}) {
        SCOPED_TRACE(c.BlockCasts ? "the block casts" : "the block does not cast");
        m_Scene = std::make_shared<Scene>(SceneContext{Width, Height, {}});
        Box({0.0f, -0.1f, 0.0f}, {20.0f, 0.2f, 20.0f}, true);
        Box({0.0f, 1.5f, 0.0f}, glm::vec3(1.0f), c.BlockCasts);
        Entity light = m_Scene->CreateEntity("Sun");
        light.AddComponent<Renderer3D::DirectionalLightComponent>(sun);
        Camera({1.5f, 6.0f, 0.0f}, {-1.5707963f, 0.0f, 0.0f});

        const glm::vec3 seen = RenderMiddle();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], c.Expected[channel], 3e-3f) << "channel " << channel;
    }
}

// The particles go into the HDR image (both attachments: they glow), where the
// scene's camera sees their emitter, in the colour their component holds.
TEST_F(SceneRenderValuesTest, ParticlesAreDrawnIntoTheImageWhereTheCameraSeesThem)
{
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(testing::Message() << "emitter at x = " << side);
        m_Scene = std::make_shared<Scene>(SceneContext{Width, Height, {}});
        Camera({0.0f, 0.3f, 4.0f}, glm::vec3(0.0f));
        Entity torch = m_Scene->CreateEntity("Torch");
        torch.GetComponent<Core::TransformComponent>().Translation = {side, 0.0f, 0.0f};
        Renderer3D::ParticleSystemComponent settings;
        settings.ParticleSize = 0.1f;
        settings.ColorStart = {0.0f, 1.0f, 0.0f, 1.0f};
        settings.ColorEnd = {0.0f, 1.0f, 0.0f, 1.0f};
        torch.AddComponent<Renderer3D::ParticleSystemComponent>(settings);
        for (int frame = 0; frame < 20; ++frame)
            m_Scene->OnUpdate(0.016f);
        RenderCalls::Clear();
        m_Scene->OnRender();

        auto& hdr = *Renderer::GetHDRFramebuffer();
        int near = 0, far = 0, glowing = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                const auto image = ReadFloatPixel(hdr, 0, x, y);
                ASSERT_EQ(image[0], 0.0f) << "green only, at " << x << ", " << y;
                if (image[1] > 0.05f)
                    ++((x < Width / 2) == (side < 0.0f) ? near : far);
                glowing += ReadFloatPixel(hdr, 1, x, y)[1] > 0.05f;
            }
        }
        EXPECT_GT(near, 10) << "on the emitter's side";
        EXPECT_EQ(far, 0) << "on the other side";
        EXPECT_GT(glowing, 10);
    }
}

// The sky goes into the HDR image first and stays behind what the lit pass
// draws after it.
TEST_F(SceneRenderValuesTest, TheSkyFillsTheImageBehindTheMeshes)
{
    const Renderer3D::DirectionalLightComponent sun{{0.0f, -0.6f, -0.8f}, Warm};
    m_Scene->SetSkybox(std::make_shared<Skybox>());
    Box({0, 0, 0}, glm::vec3(1.0f), false);
    Entity light = m_Scene->CreateEntity("Sun");
    light.AddComponent<Renderer3D::DirectionalLightComponent>(sun);
    Camera({0.0f, 0.0f, 4.0f}, glm::vec3(0.0f));

    const glm::vec3 seen = RenderMiddle();
    const glm::vec3 expected = Albedo * 0.8f * Warm;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(seen[channel], expected[channel], 3e-3f + 3e-3f * expected[channel]) << "channel " << channel;
    const auto sky = ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, 2, Height - 3);
    EXPECT_GT(sky[2], 0.2f) << "blue sky above the box";
    EXPECT_GT(sky[2], sky[0]);
}

// Without a sun entity the scene's stand-in shines straight down in black: a
// face turned up to it stays dark, and a lamp above lights it alone.
TEST_F(SceneRenderValuesTest, WithoutASunAFaceTurnedUpIsLitByTheLampsAlone)
{
    for (bool lamp : {false, true}) {
        SCOPED_TRACE(lamp ? "a lamp above" : "no light");
        m_Scene = std::make_shared<Scene>(SceneContext{Width, Height, {}});
        Box({0, 0, 0}, glm::vec3(1.0f), true);
        Camera({0.0f, 4.0f, 0.0f}, {-1.5707963f, 0.0f, 0.0f});
        glm::vec3 expected(0.0f);
        if (lamp) {
            Entity light = m_Scene->CreateEntity("Lamp");
            light.GetComponent<Core::TransformComponent>().Translation = {0.0f, 1.5f, 0.0f};
            light.AddComponent<Renderer3D::PointLightComponent>(Warm, 1.0f, 0.0f, 0.0f);
            expected = Albedo * Warm; // straight above the middle of the top face
        }
        const glm::vec3 seen = RenderMiddle();
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(seen[channel], expected[channel], 5e-3f + 5e-3f * expected[channel]) << "channel " << channel;
    }
}
