/*
 * Draws coloured and textured quads through the batching 2D renderer and checks the resulting
 * pixels. The tests lay quads out on a grid of small cells, bracket the draws with BeginScene and
 * EndScene, and sample the cells afterwards. The fixture starts the renderer on a transparent
 * black target, so an undrawn cell reads as zero in all channels. Two tests also count generated
 * primitives, which catches quads drawn twice or lost where pixels alone might not.
 */
#include <memory>
#include <vector>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer2D.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/scene/Registry.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"
#include "support/GlContext.h"

using Engine::Renderer2D;

namespace {

// Pixel coordinates: the origin at the bottom left of the 64 x 64 window.
Engine::RenderCamera PixelCamera()
{
    Engine::RenderCamera camera;
    // One world unit is one pixel, so cell positions serve both for drawing and for reading back.
    camera.Projection = glm::ortho(0.0f, 64.0f, 0.0f, 64.0f, -1.0f, 1.0f);
    return camera;
}

// Quad i fills the 4 x 4 cell i of a 16 x 16 grid.
glm::vec2 CellCentre(int i)
{
    // Index 17 is column 1, row 1, with its centre at (6, 6). Indices from 0 to 255 stay inside
    // the window.
    return {static_cast<float>(i % 16) * 4.0f + 2.0f, static_cast<float>(i / 16) * 4.0f + 2.0f};
}

// Scaling applies first, then the move, so the cell's centre isn't multiplied by 4.
glm::mat4 CellTransform(int i)
{
    const glm::vec2 centre = CellCentre(i);
    return glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(centre, 0.0f)), glm::vec3(4.0f, 4.0f, 1.0f));
}

// Colours a byte apart are told apart exactly.
glm::u8vec4 CellColor(int i)
{
    // Quad 40 gets (40, 215, 24), as 280 wraps to 24. Red equals the index, so two quads with
    // different indices below 256 never share a colour.
    return {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>((i * 7) % 256), 255};
}

glm::vec4 AsFloat(const glm::u8vec4& color)
{
    return glm::vec4(color) / 255.0f;
}

// A single texel gives the same colour wherever it is sampled, so texture coordinates and
// filtering can't affect the result.
std::shared_ptr<Engine::OpenGL::GlTexture2D> OnePixelTexture(const std::string& name, const glm::u8vec4& color)
{
    Engine::TextureSpecification spec;
    spec.Width = 1;
    spec.Height = 1;
    spec.InternalFormat = GL_RGBA8;
    spec.DataFormat = GL_RGBA;
    auto texture = std::make_shared<Engine::OpenGL::GlTexture2D>(name, spec);
    texture->SetData(&color);
    return texture;
}

} // namespace

class Renderer2DTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone. Without this check
        // the renderer would be started even though the context setup had failed.
        if (HasFatalFailure())
            return;
        Renderer2D::Init();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    void ExpectCell(int i, const glm::u8vec4& expected)
    {
        const glm::vec2 centre = CellCentre(i);
        const auto pixel = ReadPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        // One step of tolerance a channel absorbs rounding between bytes and floats.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pixel[c], expected[c], 1) << "quad " << i << " channel " << c;
    }
};

TEST_F(Renderer2DTest, TwoHundredFiftyQuadsAcrossThreeBatchesEachInItsOwnColour)
{
    GLuint query = 0, triangles = 0;
    glGenQueries(1, &query);
    // The query stays open past EndScene, so quads still waiting in a batch are counted when they
    // are flushed.
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    Renderer2D::BeginScene(PixelCamera());
    for (int i = 0; i < 250; ++i)
        Renderer2D::DrawQuad(CellTransform(i), AsFloat(CellColor(i)));
    Renderer2D::EndScene();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);

    // Two triangles a quad: 250 * 2 = 500. A batch dropped or submitted twice would change the
    // sum.
    EXPECT_EQ(triangles, 500u);
    for (int i = 0; i < 250; ++i)
        ExpectCell(i, CellColor(i));
    // Cell 251 lies beyond the last drawn quad, index 249, and must still hold the clear colour.
    ExpectCell(251, {0, 0, 0, 0});
}

TEST_F(Renderer2DTest, FortyTexturesEachDrawnWithItsOwnImageEvenWhenNamesRepeat)
{
    std::vector<std::shared_ptr<Engine::OpenGL::GlTexture2D>> textures;
    // Four names are shared by forty textures, ten to a name, while the colours differ. A lookup
    // by name would give quad 4 the image of quad 0. The largest colour index is 39 * 6 = 234,
    // still within a byte.
    for (int i = 0; i < 40; ++i)
        textures.push_back(OnePixelTexture("Picture" + std::to_string(i % 4), CellColor(i * 6)));

    Renderer2D::BeginScene(PixelCamera());
    for (int i = 0; i < 40; ++i)
        Renderer2D::DrawQuad(CellTransform(i), textures[i], glm::vec4(1.0f));
    // The same texture object again shares its slot.
    Renderer2D::DrawQuad(CellTransform(40), textures[39], glm::vec4(1.0f));
    Renderer2D::EndScene();

    for (int i = 0; i < 40; ++i)
        ExpectCell(i, CellColor(i * 6));
    ExpectCell(40, CellColor(39 * 6));
}

TEST_F(Renderer2DTest, TintMultipliesTheTextureAndANullTextureDrawsTheTint)
{
    Renderer2D::BeginScene(PixelCamera());
    // The caller's only reference to this texture ends with the statement, yet its image must
    // appear after EndScene. Red shows the tint at work: 200 * 0.5 = 100.
    Renderer2D::DrawQuad(CellTransform(0), OnePixelTexture("Grey", {200, 100, 50, 255}), {0.5f, 1.0f, 1.0f, 1.0f});
    Renderer2D::DrawQuad(CellTransform(1), nullptr, AsFloat({10, 20, 30, 255}));
    Renderer2D::EndScene();
    ExpectCell(0, {100, 100, 50, 255});
    ExpectCell(1, {10, 20, 30, 255});
}

TEST_F(Renderer2DTest, DrawingAfterShutdownDoesNothing)
{
    // The later calls run in the usual order against a renderer that is shut down, and both cells
    // must keep the clear colour.
    Renderer2D::Shutdown();
    Renderer2D::BeginScene(PixelCamera());
    Renderer2D::DrawQuad(CellTransform(0), AsFloat({255, 255, 255, 255}));
    Renderer2D::DrawQuad(CellTransform(1), OnePixelTexture("White", {255, 255, 255, 255}), glm::vec4(1.0f));
    Renderer2D::Flush();
    Renderer2D::EndScene();
    ExpectCell(0, {0, 0, 0, 0});
    ExpectCell(1, {0, 0, 0, 0});
}

TEST_F(Renderer2DTest, DrawSceneDrawsFlatSpritesFirstAndTexturedOnesOnceAtTheirWorldPlace)
{
    namespace Core = Engine::Component::Core;
    namespace Sprites = Engine::Component::Renderer2D;
    Engine::Registry registry;
    // Builds an entity with a flat sprite component at the given cell. The scale of 4 makes it
    // fill the cell, as CellTransform does for direct draws.
    auto sprite = [&](int cell, const glm::vec4& color) {
        const Engine::EntityId entity = registry.Create();
        auto& transform = registry.Emplace<Core::TransformComponent>(entity);
        transform.Translation = glm::vec3(CellCentre(cell), 0.0f);
        transform.Scale = {4.0f, 4.0f, 1.0f};
        registry.Emplace<Sprites::SpriteRendererComponent>(entity, color);
        return entity;
    };
    // Made first, drawn last: the textured sprite covers the flat one on the same cell.
    const Engine::EntityId textured = sprite(3, glm::vec4(1.0f));
    // This entity now carries both sprite components, so a flat pass that failed to leave it out
    // would draw it twice.
    registry.Emplace<Sprites::SpriteRendererTextureComponent>(textured, OnePixelTexture("Green", {0, 255, 0, 255}));
    sprite(3, AsFloat({255, 0, 0, 255}));
    sprite(5, AsFloat({0, 0, 255, 255}));

    GLuint query = 0, triangles = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    Renderer2D::BeginScene(PixelCamera());
    Renderer2D::DrawScene(registry);
    Renderer2D::EndScene();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);

    // Three sprites give 3 * 2 = 6 triangles; a second draw of the textured one would make 8.
    EXPECT_EQ(triangles, 6u) << "three sprites, each drawn once";
    ExpectCell(3, {0, 255, 0, 255});
    ExpectCell(5, {0, 0, 255, 255});
}

// The overlay is drawn with the state the renderer's start leaves (alpha
// blending, depth test less-or-equal) and the brightness the batch shader was
// built with: a second quad over a first mixes by its alpha, one at the same
// depth still draws, and every colour is scaled by the brightness.
TEST_F(Renderer2DTest, QuadsBlendByAlphaAndTakeTheBrightnessTheShaderWasBuiltWith)
{
    struct Case {
        float Brightness;
        glm::vec4 Under, Over;
    };
    // In the first case red and blue mix evenly to (0.5, 0, 0.5), and at brightness 0.5 to (0.25,
    // 0, 0.25). The last case has zero alpha, so the lower quad must show through unchanged apart
    // from brightness: (0.3, 0.6, 0.15).
    const Case cases[] = {
        {1.0f, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}},
        {1.0f, {0.2f, 0.8f, 0.4f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.25f}},
        {0.5f, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.5f}},
        {0.6f, {0.5f, 1.0f, 0.25f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    Engine::RenderCalls::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "brightness " << c.Brightness << ", over alpha " << c.Over.a);
        // The order matters: the brightness has to be set before Init builds the shader, and a
        // running renderer must be shut down first to be built again.
        Renderer2D::Shutdown();
        Renderer2D::SetBrightness(c.Brightness);
        Renderer2D::Init();
        // Set back after Init, so the draws below show that the built shader keeps its own value,
        // and later tests start from 1.
        Renderer2D::SetBrightness(1.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        Renderer2D::BeginScene(PixelCamera());
        Renderer2D::DrawQuad(CellTransform(0), c.Under);
        Renderer2D::DrawQuad(CellTransform(0), c.Over);
        // A quad with nothing over it shows the brightness by itself, apart from any blending.
        Renderer2D::DrawQuad(CellTransform(1), c.Under);
        Renderer2D::EndScene();

        const glm::vec3 under = glm::vec3(c.Under) * c.Brightness;
        const glm::vec3 over = glm::vec3(c.Over) * c.Brightness;
        // Brightness scales the colours but not the alpha, which still weighs the mix as given.
        const glm::vec3 mixed = over * c.Over.a + under * (1.0f - c.Over.a);
        const glm::vec2 centre = CellCentre(0);
        const auto blended = ReadPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        const auto alone = ReadPixel(static_cast<int>(CellCentre(1).x), static_cast<int>(CellCentre(1).y));
        for (int channel = 0; channel < 3; ++channel) {
            // The allowance covers values halfway between bytes, such as 0.5 * 255 = 127.5, which
            // may land on either side.
            EXPECT_NEAR(blended[channel], mixed[channel] * 255.0f, 1.5f) << "channel " << channel;
            EXPECT_NEAR(alone[channel], under[channel] * 255.0f, 1.5f) << "channel " << channel;
        }
    }
}
