// The start scene's sun on the start scene's lit materials, with real pixels:
// a face turned away from the sun must still read, not sink into black.
#include <array>
#include <set>
#include <string>

#include <glad/gl.h>
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "support/SceneRendererFixture.h"

using namespace Engine;
namespace Core = Engine::Component::Core;
namespace Renderer3D = Engine::Component::Renderer;

namespace {

constexpr const char* StartScene = "assets/scenes/test.scene";

class StartSceneLightTest : public RendererTests::SceneRendererFixture {
protected:
    // The brightness (r + g + b, before tone mapping) at the middle of what a
    // camera at eye sees looking by the given rotation.
    float Seen(const glm::vec3& eye, const glm::vec3& rotation)
    {
        Entity camera = m_Scene->CreateEntity("Eye");
        auto& transform = camera.GetComponent<Core::TransformComponent>();
        transform.Translation = eye;
        transform.Rotation = rotation;
        camera.AddComponent<Renderer3D::CameraComponent>();
        m_Scene->SetMainCamera(camera.GetEntityId());
        RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
        RenderCalls::Clear();
        m_Scene->OnRender();
        const auto pixel = ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, Width / 2, Height / 2);
        camera.Destroy();
        return pixel[0] + pixel[1] + pixel[2];
    }

};

} // namespace

TEST_F(StartSceneLightTest, FacesTurnedAwayFromTheSunStillShowAFifthOfTheirSunlitBrightness)
{
    const YAML::Node scene = YAML::LoadFile(StartScene);
    std::set<std::string> litMaterials;
    Renderer3D::DirectionalLightComponent sun;
    bool hasSun = false;
    for (const YAML::Node& entity : scene["Entities"]) {
        if (const YAML::Node light = entity["DirectionalLightComponent"]) {
            sun.Direction = light["Direction"].as<glm::vec3>();
            sun.Color = light["Color"].as<glm::vec3>();
            hasSun = true;
        }
        if (const YAML::Node materials = entity["MaterialComponent"]) {
            for (const YAML::Node& name : materials["Materials"]) {
                const auto material = MaterialLibrary::Get(name.as<std::string>());
                if (material->ShaderName == "LitShader")
                    litMaterials.insert(name.as<std::string>());
            }
        }
    }
    ASSERT_TRUE(hasSun);
    // The sun shines down onto the cube's top and away from its side facing -X.
    ASSERT_LT(sun.Direction.y, 0.0f);
    ASSERT_LT(sun.Direction.x, 0.0f) << "the test looks at the -X side as the one in the sun's shade";
    ASSERT_GE(litMaterials.size(), 5u);

    Entity light = m_Scene->CreateEntity("Sun");
    light.AddComponent<Renderer3D::DirectionalLightComponent>(sun);
    for (const std::string& material : litMaterials) {
        SCOPED_TRACE(material);
        Entity cube = m_Scene->CreateEntity("Cube");
        cube.AddComponent<Renderer3D::MeshComponent>("Crate");
        cube.AddComponent<Renderer3D::MaterialComponent>(material);

        const float top = Seen({0.0f, 3.0f, 0.0f}, {-1.5707963f, 0.0f, 0.0f});
        const float shaded = Seen({-3.0f, 0.0f, 0.0f}, {0.0f, -1.5707963f, 0.0f});
        EXPECT_GT(top, 0.05f) << "the sunlit top";
        EXPECT_GE(shaded, 0.2f * top) << "the side away from the sun, lit by the ambient alone";
        cube.Destroy();
    }
}
