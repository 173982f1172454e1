#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/MaterialProperties.h"
#include "Engine/renderer/Material.h"
#include "Engine/renderer/ShadowMap.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/scene/components/RendererComponents.h"
#include "support/RendererFixture.h"

using namespace RendererTests;
using Engine::Renderer;
using Engine::ShadowMap;

namespace {

// The shadow map's depth at the texel where a world point falls.
float ShadowDepthAt(const glm::mat4& lightSpace, const glm::vec3& world)
{
    const glm::vec4 clip = lightSpace * glm::vec4(world, 1.0f);
    const int x = static_cast<int>((clip.x * 0.5f + 0.5f) * ShadowMap::Size);
    const int y = static_cast<int>((clip.y * 0.5f + 0.5f) * ShadowMap::Size);
    float depth = -1.0f;
    const auto texture = Texture2DLibrary::Get("ShadowMap");
    glGetTextureSubImage(texture->GetRendererID(), 0, x, y, 0, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, sizeof(depth),
                         &depth);
    return depth;
}

glm::mat4 ReadLightSpaceMatrix()
{
    GLint buffer = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 6, &buffer);
    glm::mat4 matrix;
    glGetNamedBufferSubData(static_cast<GLuint>(buffer), 0, sizeof(matrix), &matrix);
    return matrix;
}

} // namespace

class ShadowMapTest : public RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (HasFatalFailure())
            return;
        ShadowMap::Init();
    }

    // A floor (the default cube flattened, top at y = 0) and a cube of side 2
    // floating above its middle, both casting shadows.
    void SubmitScene(const std::vector<std::string>& floorMaterials)
    {
        const glm::mat4 floor =
            glm::translate(glm::mat4(1.0f), {0.0f, -0.1f, 0.0f}) * glm::scale(glm::mat4(1.0f), {20.0f, 0.2f, 20.0f});
        const glm::mat4 block = glm::translate(glm::mat4(1.0f), {0.0f, 2.0f, 0.0f}) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
        Renderer::Submit("NoSuchMesh", floorMaterials, floor);
        Renderer::Submit("NoSuchMesh", floorMaterials, block);
        ShadowMap::Submit("NoSuchMesh", floor);
        ShadowMap::Submit("NoSuchMesh", block);
    }
};

TEST_F(ShadowMapTest, DepthOfTheCastersAndAShadowedPixelDarkerThanALitOne)
{
    Engine::MaterialProperties lit("LitFloor", glm::vec3(1.0f), glm::vec3(1.0f), glm::vec3(0.0f), 1.0f, "LitShader");
    lit.Textures = {{0, "NoSuchTexture"}, {1, "ShadowMap"}}; // the default texture is white
    MaterialLibrary::Add(lit);

    const auto camera = LookAt({0.0f, 6.0f, 8.0f}, {0.0f, 0.0f, 0.0f});
    // Straight down: parallel to the look-at's usual up vector.
    const Engine::Component::Renderer::DirectionalLightComponent sun{{0.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}};
    Renderer::BeginScene(camera, sun, {});
    ShadowMap::BeginScene(camera, sun.Direction);
    SubmitScene({"LitFloor"});
    ShadowMap::EndScene();
    Renderer::EndScene();

    const glm::mat4 lightSpace = ReadLightSpaceMatrix();
    const float underBlock = ShadowDepthAt(lightSpace, {0.0f, 0.0f, 0.0f});
    const float openFloor = ShadowDepthAt(lightSpace, {4.0f, 0.0f, 0.0f});
    EXPECT_LT(underBlock, openFloor) << "the block is nearer the light than the floor";
    EXPECT_LT(openFloor, 1.0f);
    EXPECT_FLOAT_EQ(ShadowDepthAt(lightSpace, {45.0f, 0.0f, 45.0f}), 1.0f) << "nothing drawn there";

    // The floor below the block is in its shadow, the floor beside it is not.
    auto pixelOf = [&](const glm::vec3& world) {
        const glm::vec4 clip = camera.Projection * glm::inverse(camera.Transform) * glm::vec4(world, 1.0f);
        return glm::ivec2((clip.x / clip.w * 0.5f + 0.5f) * Width, (clip.y / clip.w * 0.5f + 0.5f) * Height);
    };
    const glm::ivec2 shadowed = pixelOf({0.0f, 0.0f, 0.2f});
    const glm::ivec2 sunny = pixelOf({3.0f, 0.0f, 0.2f});
    auto& hdr = *Renderer::GetHDRFramebuffer();
    const float dark = ReadFloatPixel(hdr, 0, shadowed.x, shadowed.y)[1];
    const float light = ReadFloatPixel(hdr, 0, sunny.x, sunny.y)[1];
    EXPECT_GT(light, 0.9f);
    EXPECT_LT(dark, 0.5f * light);
}

TEST_F(ShadowMapTest, EndSceneRestoresViewportCullingAndVertexArray)
{
    glViewport(0, 0, Width, Height);
    ShadowMap::BeginScene(Engine::RenderCamera{}, {0.0f, -1.0f, -0.5f});
    SubmitScene({});
    ShadowMap::EndScene();

    GLint viewport[4], cull = 0, vertexArray = -1;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(viewport[2], Width);
    EXPECT_EQ(viewport[3], Height);
    EXPECT_EQ(cull, GL_BACK);
    EXPECT_EQ(vertexArray, 0);
}

TEST_F(ShadowMapTest, AFrameWithoutCastersClearsTheMapToFullDepth)
{
    ShadowMap::BeginScene(Engine::RenderCamera{}, {0.0f, -1.0f, -0.5f});
    SubmitScene({});
    ShadowMap::EndScene();
    const glm::mat4 lightSpace = ReadLightSpaceMatrix();
    ASSERT_LT(ShadowDepthAt(lightSpace, {0.0f, 0.0f, 0.0f}), 1.0f);

    ShadowMap::BeginScene(Engine::RenderCamera{}, {0.0f, -1.0f, -0.5f});
    ShadowMap::EndScene();
    EXPECT_FLOAT_EQ(ShadowDepthAt(lightSpace, {0.0f, 0.0f, 0.0f}), 1.0f);
}

TEST_F(ShadowMapTest, ACasterSubmittedAgainLaterInTheFrameIsDrawnOnce)
{
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {3.0f, 0.0f, 0.0f});
    ShadowMap::BeginScene(Engine::RenderCamera{}, {0.0f, -1.0f, -0.5f});
    ShadowMap::Submit("NoSuchMesh", glm::mat4(1.0f));
    ShadowMap::Submit("NoSuchMesh", moved);
    ShadowMap::Submit("NoSuchMesh", glm::mat4(1.0f));
    GLuint query = 0, triangles = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    ShadowMap::EndScene();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    EXPECT_EQ(triangles, 2u * 12u) << "two cubes of twelve triangles";
}

TEST_F(ShadowMapTest, NonFiniteTransformsAndVertexArraysWithoutIndicesAreNotDrawn)
{
    glm::mat4 broken(1.0f);
    broken[3][0] = std::nanf("");
    ShadowMap::BeginScene(Engine::RenderCamera{}, {0.0f, -1.0f, -0.5f});
    ShadowMap::Submit("NoSuchMesh", broken);
    ShadowMap::Submit(std::make_shared<Engine::OpenGL::GlVertexArray>(), glm::mat4(1.0f));
    GLuint query = 0, triangles = 1;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    ShadowMap::EndScene();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    EXPECT_EQ(triangles, 0u);
}

// The light's box: 100 units a side around an eye that stands the light
// direction's length back from the camera, towards the light; and the depth
// kept is that of the casters' faces turned away from the light.
TEST_F(ShadowMapTest, TheLightBoxFollowsTheCameraAndKeepsTheFarSideOfTheCasters)
{
    struct Case {
        glm::vec3 CameraAt, Direction;
    };
    const Case cases[] = {
        {{10.0f, 2.0f, 0.0f}, {0.0f, -1.0f, -0.5f}},
        {{-3.0f, 5.0f, 7.0f}, {1.2f, -1.6f, 0.6f}}, // not of unit length
        {{0.0f, 0.0f, 0.0f}, {0.3f, -0.2f, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.CameraAt.x << ", " << c.CameraAt.y << ", " << c.CameraAt.z);
        Engine::RenderCamera camera;
        camera.Transform = glm::translate(glm::mat4(1.0f), c.CameraAt) *
                           glm::rotate(glm::mat4(1.0f), 0.8f, glm::vec3(0.0f, 1.0f, 0.0f)); // turning changes nothing
        const glm::mat4 box(glm::vec4(0.02f, 0, 0, 0), glm::vec4(0, 0.02f, 0, 0), glm::vec4(0, 0, -0.02f, 0),
                            glm::vec4(0, 0, 0, 1));
        const glm::mat4 expected = box * glm::lookAt(c.CameraAt - c.Direction, c.CameraAt, glm::vec3(0, 1, 0));

        ShadowMap::BeginScene(camera, c.Direction);
        // A block of side 2 from y = 1 to 3 over the camera's spot.
        const glm::mat4 block = glm::translate(glm::mat4(1.0f), c.CameraAt + glm::vec3(0.0f, 2.0f, 0.0f)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(2.0f));
        ShadowMap::Submit("NoSuchMesh", block);
        ShadowMap::EndScene();

        const glm::mat4 written = ReadLightSpaceMatrix();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(written[column][row], expected[column][row], 1e-5f) << column << ", " << row;

        // The light's ray through the middle of the block's underside leaves the
        // block there: that is the depth kept.
        const glm::vec3 underside = c.CameraAt + glm::vec3(0.0f, 1.0f, 0.0f);
        const float depth = (expected * glm::vec4(underside, 1.0f)).z * 0.5f + 0.5f;
        EXPECT_NEAR(ShadowDepthAt(expected, underside), depth, 1e-3f);
    }
}

// The sun comes down at 45 degrees towards -z; a bar at height 2 runs across
// the light box's side at x = 50 and shades the floor at z = -2. Inside the
// box the floor there is in its shadow; beyond the box's side, and beyond its
// far end, the map has nothing to say and the floor is lit.
TEST_F(ShadowMapTest, ReceiversOutsideTheLightBoxAreLit)
{
    Engine::MaterialProperties lit("LitFloor", glm::vec3(0.0f), glm::vec3(1.0f), glm::vec3(0.0f), 1.0f, "LitShader");
    lit.Textures = {{0, "NoSuchTexture"}, {1, "ShadowMap"}};
    MaterialLibrary::Add(lit);
    const Engine::Component::Renderer::DirectionalLightComponent sun{{0.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}};
    const float sunlit = std::sqrt(0.5f); // the floor faces up, 45 degrees off the light

    struct Case {
        const char* Name;
        glm::vec3 BoxCentre; // the camera the light box is placed by
        float FloorX;
        float Expected;
    };
    const Case cases[] = {
        {"inside the box, in the bar's shadow", {0, 0, 0}, 47.0f, 0.0f},
        {"beyond the box's side", {0, 0, 0}, 53.0f, sunlit},
        {"beyond the box's far end", {0, 60, 60}, 47.0f, sunlit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::RenderCamera boxCamera;
        boxCamera.Transform = glm::translate(glm::mat4(1.0f), c.BoxCentre);
        const auto view = LookAt({c.FloorX, 8.0f, -2.0f}, {c.FloorX, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f});
        const glm::mat4 floor = glm::translate(glm::mat4(1.0f), {50.0f, -0.1f, 0.0f}) *
                                glm::scale(glm::mat4(1.0f), {30.0f, 0.2f, 10.0f});
        const glm::mat4 bar = glm::translate(glm::mat4(1.0f), {50.5f, 2.0f, 0.0f}) *
                              glm::scale(glm::mat4(1.0f), {11.0f, 0.5f, 1.0f});

        Renderer::BeginScene(view, sun, {});
        ShadowMap::BeginScene(boxCamera, sun.Direction);
        Renderer::Submit("NoSuchMesh", {"LitFloor"}, floor);
        ShadowMap::Submit("NoSuchMesh", bar);
        ShadowMap::EndScene();
        Renderer::EndScene();

        const auto pixel = ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, Width / 2, Height / 2);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(pixel[channel], c.Expected, 3e-3f) << "channel " << channel;
    }
}
