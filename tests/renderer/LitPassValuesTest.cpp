// The lit pass away from its neutral values: each light term, each material
// colour, the attenuation factors, the brightness and the bloom threshold
// change what lands in the HDR image by the amount the shader's model says.
// The expected values are worked out here from that model, for the pixel in
// the middle of a panel that faces the camera.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/MaterialProperties.h"
#include "Engine/renderer/RenderCalls.h"
#include "support/SceneRendererFixture.h"
#include "support/TempDir.h"

using namespace RendererTests;
using Engine::Renderer;
using Engine::ShadowMap;

namespace {

// A 6 x 6 panel in the plane z = 0 facing +z.
const char* PanelObj = R"(o Panel
v -3 -3 0
v 3 -3 0
v 3 3 0
v -3 3 0
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
f 1/1/1 2/2/1 3/3/1
f 1/1/1 3/3/1 4/4/1
)";

const glm::vec3 Eye(0.0f, 0.0f, 2.0f);
const glm::vec3 Normal(0.0f, 0.0f, 1.0f);
const glm::vec3 Slanted(0.0f, -0.6f, -0.8f); // reaches the panel at 0.8 of full strength
const glm::vec3 Black(0.0f);

// The world point seen through the middle of pixel (x, y) by the fixture's
// 60-degree camera at Eye looking at the origin: on the panel's plane.
glm::vec3 PanelPointAt(int x, int y, int size)
{
    const float t = std::tan(glm::radians(30.0f));
    const float nx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    const float ny = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
    return {nx * t * Eye.z, ny * t * Eye.z, 0.0f};
}

enum class Model { Default, Lit, Emissive };

struct Case {
    const char* Name;
    Model Shader;
    glm::vec3 Ambient, Diffuse, Specular;
    float Shininess;
    Engine::DirectionalLightData Sun;
    std::vector<Engine::PointLightData> Lamps;
    float Brightness = 1.0f;
};

// The share of the ambient light each model gives back, and how it turns a
// material's shininess into the exponent of its highlight.
float AmbientLight(Model model)
{
    return model == Model::Lit ? 0.5f : 0.15f;
}

float HighlightExponent(Model model, float shininess)
{
    return std::max(model == Model::Lit ? 4.0f * shininess : shininess, 1.0f);
}

glm::vec3 Shade(const Case& c, const glm::vec3& toLight, const glm::vec3& color, const glm::vec3& toCamera)
{
    const float diffuse = std::max(glm::dot(Normal, toLight), 0.0f);
    const glm::vec3 halfway = glm::normalize(toLight + toCamera);
    const float specular =
        diffuse > 0.0f ? std::pow(std::max(glm::dot(Normal, halfway), 0.0f), HighlightExponent(c.Shader, c.Shininess))
                       : 0.0f;
    return (c.Diffuse * diffuse + c.Specular * specular) * color;
}

glm::vec3 Expected(const Case& c, const glm::vec3& point)
{
    if (c.Shader == Model::Emissive)
        return c.Diffuse * c.Brightness;
    const glm::vec3 toCamera = glm::normalize(Eye - point);
    glm::vec3 color = c.Ambient * c.Diffuse * AmbientLight(c.Shader);
    color += Shade(c, glm::normalize(-c.Sun.Direction), c.Sun.Color, toCamera);
    for (const Engine::PointLightData& lamp : c.Lamps) {
        const glm::vec3 offset = lamp.Position - point;
        const float d = glm::length(offset);
        const float attenuation = 1.0f / (lamp.Constant + lamp.Linear * d + lamp.Quadratic * d * d);
        color += Shade(c, glm::normalize(offset), lamp.Color, toCamera) * attenuation;
    }
    // The default material's shader is not given the brightness.
    return c.Shader == Model::Lit ? color * c.Brightness : color;
}

// What the pass sends on to the bloom: the colour where it outshines white.
glm::vec3 ExpectedBright(const glm::vec3& color)
{
    return glm::dot(color, glm::vec3(0.2126f, 0.7152f, 0.0722f)) > 1.0f ? color : Black;
}

Engine::PointLightData Lamp(const glm::vec3& color, float constant, float linear, float quadratic,
                            const glm::vec3& position = {0.0f, 0.0f, 1.5f})
{
    return {position, color, constant, linear, quadratic};
}

std::vector<Case> Cases()
{
    const glm::vec3 albedo(0.8f, 0.6f, 0.4f);
    const glm::vec3 warm(1.0f, 0.5f, 2.0f);
    const Engine::DirectionalLightData noSun{Slanted, Black};
    const Engine::DirectionalLightData sun{Slanted, warm};
    std::vector<Case> cases;
    for (Model model : {Model::Default, Model::Lit}) {
        cases.push_back({"ambient share of the albedo", model, {1.0f, 0.5f, 0.25f}, albedo, Black, 1.0f, noSun, {}});
        cases.push_back({"sun at a slant, coloured", model, Black, albedo, Black, 1.0f, sun, {}});
        cases.push_back({"sun from behind the face", model, Black, albedo, Black, 1.0f, {{0, 0, 1}, warm}, {}});
        cases.push_back({"highlight of a shiny material", model, Black, Black, {0.5f, 0.25f, 1.0f}, 8.0f,
                         {Slanted, glm::vec3(1.0f)}, {}});
        cases.push_back({"lamp, constant factor", model, Black, albedo, Black, 1.0f, noSun, {Lamp(warm, 2.0f, 0, 0)}});
        cases.push_back({"lamp, linear factor", model, Black, albedo, Black, 1.0f, noSun, {Lamp(warm, 0, 1.0f, 0)}});
        cases.push_back({"lamp, quadratic factor", model, Black, albedo, Black, 1.0f, noSun, {Lamp(warm, 0, 0, 1.0f)}});
        cases.push_back({"lamp, all three factors", model, Black, albedo, Black, 1.0f, noSun,
                         {Lamp(warm, 0.5f, 0.25f, 0.125f)}});
        cases.push_back({"the third of three lamps", model, Black, albedo, Black, 1.0f, noSun,
                         {Lamp(Black, 1, 0, 0, {-2, 0, 1}), Lamp(Black, 1, 0, 0, {2, 0, 1}),
                          Lamp({0.0f, 3.0f, 0.0f}, 1, 0, 0, {0.5f, 0.5f, 1.0f})}});
        cases.push_back({"sun, lamp and ambient together, bright enough to bloom", model, {1, 1, 1}, albedo,
                         {0.2f, 0.2f, 0.2f}, 2.0f, {Slanted, {2, 2, 2}}, {Lamp({3, 3, 3}, 1, 0.5f, 0)}});
    }
    cases.push_back({"lit material at half brightness", Model::Lit, {1, 1, 1}, albedo, Black, 1.0f, sun, {}, 0.5f});
    cases.push_back({"lit material at twice the brightness", Model::Lit, {1, 1, 1}, albedo, Black, 1.0f, sun, {}, 2.0f});
    // The bloom threshold: luminance 1, weighted 0.2126, 0.7152, 0.0722.
    for (const glm::vec3& glow : {glm::vec3(0.95f), glm::vec3(1.05f), glm::vec3(4.5f, 0, 0), glm::vec3(4.9f, 0, 0),
                                  glm::vec3(0, 1.3f, 0), glm::vec3(0, 0, 13.0f), glm::vec3(0, 0, 14.5f)})
        cases.push_back({"emissive glow", Model::Emissive, Black, glow, Black, 1.0f, noSun, {}});
    cases.push_back({"emissive glow at half brightness", Model::Emissive, Black, {1.5f, 1.5f, 1.5f}, Black, 1.0f,
                     noSun, {}, 0.5f});
    return cases;
}

std::string ShaderName(Model model)
{
    switch (model) {
    case Model::Lit: return "LitShader";
    case Model::Emissive: return "EmissiveShader";
    case Model::Default: break;
    }
    return "NoSuchShader"; // the library answers with its default shader
}

class LitPassValuesTest : public SceneRendererFixture {
protected:
    void TearDown() override
    {
        Renderer::SetBrightness(1.0f);
        SceneRendererFixture::TearDown();
    }

    // The library's shaders take the brightness when they are read.
    static void ReloadShadersAt(float brightness)
    {
        if (Renderer::GetBrightness() == brightness)
            return;
        ShaderLibrary::Clear();
        Renderer::SetBrightness(brightness);
        ShaderLibrary::Init();
    }

    TestSupport::TempDir m_Dir;
};

} // namespace

TEST_F(LitPassValuesTest, EachLightTermMaterialColourAndBrightnessReachesTheImage)
{
    MeshLibrary::Load("Panel", m_Dir.Write("panel.obj", PanelObj).string());
    Engine::RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    const auto camera = LookAt(Eye, {0.0f, 0.0f, 0.0f});
    const std::vector<Case> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.Name << " (" << ShaderName(c.Shader) << ")");
        ReloadShadersAt(c.Brightness);
        Engine::MaterialProperties properties("Row" + std::to_string(i), c.Ambient, c.Diffuse, c.Specular, c.Shininess,
                                              ShaderName(c.Shader));
        if (c.Shader == Model::Lit)
            properties.Textures = {{0, "NoSuchTexture"}, {1, "ShadowMap"}}; // white, and nothing in shadow
        MaterialLibrary::Add(properties);

        Renderer::BeginScene(camera, c.Sun, c.Lamps);
        ShadowMap::BeginScene(camera, c.Sun.Direction);
        Renderer::Submit("Panel", {properties.Name}, glm::mat4(1.0f));
        ShadowMap::EndScene();
        Renderer::EndScene();

        auto& hdr = *Renderer::GetHDRFramebuffer();
        for (const auto& [x, y] : {std::pair{Width / 2, Height / 2}, std::pair{12, 50}}) {
            const glm::vec3 expected = Expected(c, PanelPointAt(x, y, Width));
            const glm::vec3 bright = ExpectedBright(expected);
            const auto image = ReadFloatPixel(hdr, 0, x, y);
            const auto glow = ReadFloatPixel(hdr, 1, x, y);
            for (int channel = 0; channel < 3; ++channel) {
                // Half floats keep about three decimal digits.
                EXPECT_NEAR(image[channel], expected[channel], 2e-3f + 2e-3f * expected[channel])
                    << "image, channel " << channel << " at " << x << ", " << y;
                EXPECT_NEAR(glow[channel], bright[channel], 2e-3f + 2e-3f * bright[channel])
                    << "bloom, channel " << channel << " at " << x << ", " << y;
            }
        }
    }
}
