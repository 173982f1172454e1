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
