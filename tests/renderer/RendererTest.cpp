/*
 * Drives the renderer with small scenes and checks what comes back from the GPU: float pixels of
 * the HDR target, window pixels, the bytes of the scene block and counts of generated triangles. A
 * scene runs through BeginScene, Submit and EndScene, where the queued draws land in the HDR
 * framebuffer, and PostProcess then composites that into the window. Composite tests skip the
 * scene and clear the HDR attachments to known colours. The renderer, its settings and the
 * material, mesh and texture libraries are static state, so each test sets the values its
 * expectations depend on.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/MaterialProperties.h"
#include "Engine/renderer/ShaderBlocks.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlVertexArray.h"
#include "Engine/scene/components/RendererComponents.h"
#include "Engine/renderer/RenderCalls.h"
#include "support/RendererFixture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using namespace RendererTests;
using Engine::Renderer;
using Engine::Component::Renderer::DirectionalLightComponent;

namespace {

namespace Blocks = Engine::ShaderBlocks;

// A black light adds nothing to lit surfaces, so what a pixel shows comes from the material alone.
// The direction still has length 1, because a zero vector could not be normalised.
const DirectionalLightComponent NoSun{{0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};

// Two quads facing +z: shape 0 on the left half of the clip square, shape 1 on the right.
const char* TwoPartObj = R"(o Left
v -0.9 -0.9 0
v -0.1 -0.9 0
v -0.1 0.9 0
v -0.9 0.9 0
vn 0 0 1
f 1//1 2//1 3//1
f 1//1 3//1 4//1
o Right
v 0.1 -0.9 0
v 0.9 -0.9 0
v 0.9 0.9 0
v 0.1 0.9 0
f 5//1 6//1 7//1
f 5//1 7//1 8//1
)";

// With this shader the colour reaches the first HDR attachment unchanged by lighting, so tests can
// compare pixels with the exact value they passed in, and values above 1 serve as a bloom source.
void AddEmissiveMaterial(const std::string& name, const glm::vec3& color)
{
    MaterialLibrary::Add(
        Engine::MaterialProperties(name, glm::vec3(1.0f), color, glm::vec3(0.0f), 1.0f, "EmissiveShader"));
}

// Asks GL which buffer is attached at the scene binding instead of asking the renderer, so a block
// uploaded to a buffer that is not bound there fails too. Call it after BeginScene, while that
// binding is still in place.
std::vector<uint8_t> ReadSceneBlock()
{
    GLint buffer = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, Blocks::SceneBinding, &buffer);
    std::vector<uint8_t> bytes(Blocks::Scene::Size);
    glGetNamedBufferSubData(static_cast<GLuint>(buffer), 0, Blocks::Scene::Size, bytes.data());
    return bytes;
}

// Copies with memcpy because an offset in a byte vector need not suit the alignment of T. T must
// be trivially copyable and offset + sizeof(T) must stay within the block, as nothing here checks
// it.
template <typename T>
T At(const std::vector<uint8_t>& bytes, uint32_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

// Counts the primitives reaching rasterisation during draw(), whether or not they end up visible,
// so overlapping duplicates are counted as well. Reading GL_QUERY_RESULT waits for the GPU to
// finish. The callback must not begin a query of the same target, since these cannot nest.
GLuint CountPrimitives(const std::function<void()>& draw)
{
    GLuint query = 0, primitives = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    draw();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
}

// Fills both HDR attachments with a colour each, as a lit pass would leave them.
void FillHDR(const glm::vec4& image, const glm::vec4& bright)
{
    // The clears go by framebuffer name and draw buffer index, so no framebuffer binding changes.
    // They do obey the scissor box, which must be off here for the whole image to be filled.
    const GLuint framebuffer = Renderer::GetHDRFramebuffer()->GetRendererID();
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, &image[0]);
    glClearNamedFramebufferfv(framebuffer, GL_COLOR, 1, &bright[0]);
}

} // namespace

class RendererTest : public RendererFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so the directory lives exactly as long
    // as the test that writes its mesh file there.
    TestSupport::TempDir m_Dir;
};

// A started renderer tone-maps at exposure 1 with bloom added and no gamma
// correction, whatever an earlier run of it was set to.
TEST_F(RendererTest, TheSettingsStartToneMappedAtExposureOneWithBloomAndWithoutGamma)
{
    const Engine::RendererSettings before = Renderer::GetSettings();
    // Each field is set to the opposite of its expected start value, in the order exposure, HDR,
    // bloom, gamma. A field that Init leaves alone therefore shows up as a failure.
    Renderer::GetSettings() = {-3.0f, false, false, true};
    Renderer::Init(Width, Height);
    const Engine::RendererSettings settings = Renderer::GetSettings();
    Renderer::GetSettings() = before; // whatever Init did, the next test starts as this one did
    EXPECT_EQ(settings.Exposure, 1.0f);
    EXPECT_TRUE(settings.HDR);
    EXPECT_TRUE(settings.Bloom);
    EXPECT_FALSE(settings.GammaCorrection);
}

TEST_F(RendererTest, NamedMaterialOnFirstSubmeshAndDefaultMaterialBeyondTheList)
{
    MeshLibrary::Load("TwoParts", m_Dir.Write("two.obj", TwoPartObj).string());
    AddEmissiveMaterial("Green", {0.0f, 1.0f, 0.0f});

    Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
    // One name for two shapes: shape 0 takes "Green" and shape 1 has no entry, so it must fall
    // back to the default material.
    Renderer::Submit("TwoParts", {"Green"}, glm::mat4(1.0f));
    Renderer::EndScene();

    auto& hdr = *Renderer::GetHDRFramebuffer();
    // On a target 64 pixels wide, the centre of column 16 lies at 16.5 / 64 * 2 - 1 = -0.48,
    // inside the left quad's span of -0.9 to -0.1. Column 48 lies at 0.52 in the right quad, and
    // column 32 falls in the gap.
    const auto left = ReadFloatPixel(hdr, 0, 16, 32);
    EXPECT_NEAR(left[0], 0.0f, 1e-3f);
    EXPECT_NEAR(left[1], 1.0f, 1e-3f);
    EXPECT_NEAR(left[2], 0.0f, 1e-3f);
    // The default material is grey and dimly lit without lights: not green.
    const auto right = ReadFloatPixel(hdr, 0, 48, 32);
    // The lower bound tells a dim surface from one that was not drawn at all, and the equal
    // channels show that it is grey.
    EXPECT_GT(right[0], 0.01f);
    EXPECT_NEAR(right[0], right[1], 1e-3f);
    EXPECT_NEAR(right[1], right[2], 1e-3f);
    EXPECT_LT(right[1], 0.5f);
    // Between the quads the clear colour remains.
    EXPECT_NEAR(ReadFloatPixel(hdr, 0, 32, 32)[1], 0.0f, 1e-3f);
}

TEST_F(RendererTest, AMaterialRemovedAfterItsSubmissionStillDrawsThatFrame)
{
    MeshLibrary::Load("TwoParts", m_Dir.Write("two.obj", TwoPartObj).string());
    AddEmissiveMaterial("Short-lived", {0.0f, 0.0f, 1.0f});
    Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
    Renderer::Submit("TwoParts", {"Short-lived"}, glm::mat4(1.0f));
    // Drawing waits until EndScene, so the queued entry has to keep the material itself alive.
    // Looking the name up at draw time would no longer find it, and the blue channel would not
    // read 1.
    MaterialLibrary::Remove("Short-lived");
    Renderer::EndScene();
    EXPECT_NEAR(ReadFloatPixel(*Renderer::GetHDRFramebuffer(), 0, 16, 32)[2], 1.0f, 1e-3f);
}

TEST_F(RendererTest, IdenticalSubmissionsDrawOnceAndDifferentTransformsBoth)
{
    MeshLibrary::Load("TwoParts", m_Dir.Write("two.obj", TwoPartObj).string());
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {0.5f, 0.0f, 0.0f});
    struct Case {
        glm::mat4 Second;
        GLuint Triangles;
    };
    // One submission is 2 shapes of 2 triangles, so 4. Three equal submissions must collapse to 4,
    // while identity, moved, identity leaves two distinct ones and gives 8. Comparing only with
    // the previous submission would give 12 in the second case.
    for (const Case& c : {Case{glm::mat4(1.0f), 4u}, Case{moved, 8u}}) {
        Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
        Renderer::Submit("TwoParts", {}, glm::mat4(1.0f));
        Renderer::Submit("TwoParts", {}, c.Second);
        Renderer::Submit("TwoParts", {}, glm::mat4(1.0f)); // a repeat that is not the last submission
        EXPECT_EQ(CountPrimitives([] { Renderer::EndScene(); }), c.Triangles);
    }
}

TEST_F(RendererTest, NonFiniteTransformsAndVertexArraysWithoutIndicesAreNotQueued)
{
    MeshLibrary::Load("TwoParts", m_Dir.Write("two.obj", TwoPartObj).string());
    glm::mat4 broken(1.0f);
    broken[3][1] = std::nanf("");
    // Scaling the identity by infinity fills the diagonal with infinities, and the zeros
    // multiplied by infinity become NaN, so this matrix holds both kinds of bad value. The one
    // above has a single NaN in its translation.
    glm::mat4 infinite = glm::scale(glm::mat4(1.0f), glm::vec3(INFINITY));
    Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
    Renderer::Submit("TwoParts", {}, broken);
    Renderer::Submit("TwoParts", {}, infinite);
    // A newly made vertex array has no index buffer, so there is no index count to draw with. The
    // valid submission after it shows that rejected entries do not stop later ones, and its 4
    // triangles must be the whole count.
    Renderer::Submit(std::make_shared<Engine::OpenGL::GlVertexArray>(), MaterialLibrary::Get(""), glm::mat4(1.0f));
    Renderer::Submit("TwoParts", {}, glm::mat4(1.0f));
    EXPECT_EQ(CountPrimitives([] { Renderer::EndScene(); }), 4u);
}

TEST_F(RendererTest, SceneBlockHoldsCameraTimeAndAtMostFivePointLights)
{
    // Varies the fields with the index so that a swapped slot or member is noticed. For example,
    // lights(7, 10) gives light 3 the position (13, 2, 3), colour (0.3, 0.5, 1) and factors 4, 3.5
    // and 3.25.
    auto lights = [](int count, float base) {
        std::vector<Engine::PointLightData> records;
        for (int i = 0; i < count; ++i)
            records.push_back({{base + i, 2.0f, 3.0f}, {0.1f * i, 0.5f, 1.0f}, 1.0f + i, 0.5f + i, 0.25f + i});
        return records;
    };
    // A member sits at the array start plus i strides plus its offset within one light. Reading a
    // slot at or beyond the stored count is intended here, because the test also looks at slots
    // left over from earlier frames.
    auto lightAt = [](const std::vector<uint8_t>& block, int i) {
        const uint32_t offset = Blocks::Scene::PointLights + Blocks::Scene::PointLightStride * i;
        return Engine::PointLightData{At<glm::vec3>(block, offset + Blocks::Scene::LightPosition),
                                      At<glm::vec3>(block, offset + Blocks::Scene::LightColor),
                                      At<float>(block, offset + Blocks::Scene::LightConstant),
                                      At<float>(block, offset + Blocks::Scene::LightLinear),
                                      At<float>(block, offset + Blocks::Scene::LightQuadratic)};
    };
    auto expectLight = [](const Engine::PointLightData& actual, const Engine::PointLightData& expected) {
        EXPECT_EQ(actual.Position, expected.Position);
        EXPECT_EQ(actual.Color, expected.Color);
        EXPECT_EQ(actual.Constant, expected.Constant);
        EXPECT_EQ(actual.Linear, expected.Linear);
        EXPECT_EQ(actual.Quadratic, expected.Quadratic);
    };

    const auto camera = LookAt({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    const DirectionalLightComponent sun{{0.0f, -1.0f, -0.5f}, {0.9f, 0.8f, 0.7f}};
    const auto seven = lights(7, 10.0f);
    Renderer::BeginScene(camera, sun, seven);
    auto block = ReadSceneBlock();
    EXPECT_EQ(At<int32_t>(block, Blocks::Scene::PointLightCount), 5);
    const glm::vec3 position = At<glm::vec3>(block, Blocks::Scene::CameraPosition);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(position[i], static_cast<float>(i + 1), 1e-5f);
    // The view matrix is the inverse of the camera's transform. The comparison is exact, so the
    // renderer must multiply in this same order, and a mathematically equal but regrouped formula
    // could fail.
    EXPECT_EQ(At<glm::mat4>(block, Blocks::Scene::ViewProjection), camera.Projection * glm::inverse(camera.Transform));
    EXPECT_GT(At<float>(block, Blocks::Scene::Time), 0.0f);
    EXPECT_EQ(At<glm::vec3>(block, Blocks::Scene::DirectionalLight), sun.Direction);
    EXPECT_EQ(At<glm::vec3>(block, Blocks::Scene::DirectionalLight + Blocks::Scene::DirectionalLightColor), sun.Color);
    for (int i = 0; i < 5; ++i)
        expectLight(lightAt(block, i), seven[i]);

    // Three lights replace the first three slots; the others keep the last frame's.
    const auto three = lights(3, 50.0f);
    Renderer::BeginScene(camera, sun, three);
    block = ReadSceneBlock();
    EXPECT_EQ(At<int32_t>(block, Blocks::Scene::PointLightCount), 3);
    for (int i = 0; i < 5; ++i)
        expectLight(lightAt(block, i), i < 3 ? three[i] : seven[i]);

    // An empty list must still write the count, otherwise the shader would go on using the three
    // old lights. Slot 0 itself is left as it was, with x = 50 from the previous call.
    Renderer::BeginScene(camera, sun, {});
    block = ReadSceneBlock();
    EXPECT_EQ(At<int32_t>(block, Blocks::Scene::PointLightCount), 0);
    expectLight(lightAt(block, 0), three[0]);
}

TEST_F(RendererTest, CompositeAppliesBloomExposureToneMappingAndGamma)
{
    const glm::vec3 image(0.5f, 1.5f, 3.0f);
    const glm::vec3 bright(0.25f, 0.125f, 0.0f);
    struct Case {
        float Exposure;
        bool HDR, Bloom, Gamma;
    };
    // With bloom, red starts as 0.5 + 0.25 = 0.75, and at exposure 1 becomes 1 - exp(-0.75) =
    // 0.528, about 135 of 255. With HDR off exposure 2 has no effect, and green 1.5 clamps to 255.
    // Exposure -0.5 makes the tone-mapped value negative, which clamps to 0.
    const Case cases[] = {
        {1.0f, true, true, false}, {0.5f, true, false, false}, {2.0f, false, false, false},
        {1.0f, true, true, true},  {-0.5f, true, false, false}, {1.0f, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "exposure " << c.Exposure << " hdr " << c.HDR << " bloom " << c.Bloom
                                        << " gamma " << c.Gamma);
        // All four settings are written in each round, so no case inherits a value from the one
        // before it.
        auto& settings = Renderer::GetSettings();
        settings.Exposure = c.Exposure;
        settings.HDR = c.HDR;
        settings.Bloom = c.Bloom;
        settings.GammaCorrection = c.Gamma;

        FillHDR(glm::vec4(image, 1.0f), glm::vec4(bright, 1.0f));
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f); // the composite must cover it completely
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Renderer::PostProcess();

        const auto pixel = ReadPixel(20, 40);
        for (int channel = 0; channel < 3; ++channel) {
            // The same steps as hdr.glsl; a uniform image blurs to itself.
            float value = image[channel] + (c.Bloom ? bright[channel] : 0.0f);
            if (c.HDR)
                value = 1.0f - std::exp(-value * c.Exposure);
            // pow of a negative base with a fractional exponent is NaN, hence the lower bound
            // before the root. A negative value can only arise here from tone mapping with a
            // negative exposure.
            if (c.Gamma)
                value = std::pow(std::max(value, 0.0f), 1.0f / 2.2f);
            const float expected = std::clamp(value, 0.0f, 1.0f) * 255.0f;
            // The tolerance of 2.5 steps leaves room for rounding to 8 bits and for small errors
            // in the blur's arithmetic.
            EXPECT_NEAR(pixel[channel], expected, 2.5f) << "channel " << channel;
        }
        EXPECT_EQ(pixel[3], 255);
    }
}

TEST_F(RendererTest, BloomSpreadsABrightPatchAndBloomOffRemovesIt)
{
    auto& settings = Renderer::GetSettings();
    // Without tone mapping the sum of image and glow is written directly. The image attachment
    // stays black, so any light in the window comes from the blurred bright attachment.
    settings.HDR = false;
    FillHDR(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const glm::vec4 patch(8.0f, 8.0f, 8.0f, 1.0f);
    // The scissor box restricts the clear to the pixels 30 to 33 in both directions. It has to be
    // off again before PostProcess, or the blur and composite passes would be cut to the same 4 by
    // 4 square.
    glEnable(GL_SCISSOR_TEST);
    glScissor(30, 30, 4, 4);
    glClearNamedFramebufferfv(Renderer::GetHDRFramebuffer()->GetRendererID(), GL_COLOR, 1, &patch[0]);
    glDisable(GL_SCISSOR_TEST);

    // The composite is depth-tested against the window's depth, which the main loop clears.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Renderer::PostProcess();
    EXPECT_GT(ReadPixel(32, 32)[0], 100);
    EXPECT_GT(ReadPixel(32 + 8, 32)[0], 20) << "the glow reaches beyond the patch";
    EXPECT_GT(ReadPixel(32, 32 - 8)[0], 20);
    // This pixel is 28 away from the patch in both directions, so it bounds how far the glow may
    // spread.
    EXPECT_EQ(ReadPixel(2, 2)[0], 0);

    // Nothing is cleared between the two composites, so the bright pixel from the first one must
    // really be overwritten with black to read 0.
    settings.Bloom = false;
    Renderer::PostProcess();
    EXPECT_EQ(ReadPixel(32, 32)[0], 0);
}

TEST_F(RendererTest, NoTraceOfThePreviousFrame)
{
    MeshLibrary::Load("TwoParts", m_Dir.Write("two.obj", TwoPartObj).string());
    AddEmissiveMaterial("Glow", {6.0f, 6.0f, 6.0f});
    // The later checks expect exactly 0, which an empty frame yields only over a black clear
    // colour.
    Engine::RenderCalls::SetClearColor({0.0f, 0.0f, 0.0f, 1.0f});

    Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
    Renderer::Submit("TwoParts", {"Glow", "Glow"}, glm::mat4(1.0f));
    Renderer::EndScene();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Renderer::PostProcess();
    // The quads do not cover this pixel, so light here proves that the bright attachment and the
    // blur targets were in use. Without that, the empty second frame would prove nothing about
    // leftovers in them.
    ASSERT_GT(ReadPixel(32, 32)[0], 20) << "the glow between the quads";

    Renderer::BeginScene(Engine::RenderCamera{}, NoSun, {});
    Renderer::EndScene();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Renderer::PostProcess();
    for (const auto& [x, y] : {std::pair{32, 32}, std::pair{16, 32}, std::pair{48, 10}})
        EXPECT_EQ(ReadPixel(x, y)[0], 0) << x << ", " << y;
}

TEST_F(RendererTest, ResizeRebuildsRegisteredTargetsAndRefusesOversizes)
{
    const char* names[] = {"HDR FrameBuffer (ColorAttachment0)", "HDR FrameBuffer (ColorAttachment1)", "PingPong_1",
                           "PingPong_2"};
    const auto before = Texture2DLibrary::Get("PingPong_2");
    Renderer::OnWindowResize(40, 30);
    for (const char* name : names) {
        const auto& spec = Texture2DLibrary::Get(name)->GetSpecification();
        EXPECT_EQ(spec.Width, 40u) << name;
        EXPECT_EQ(spec.Height, 30u) << name;
    }
    // A resize registers a new texture object under the old name, so code that keeps the pointer
    // from an earlier Get does not see the new one. The framebuffer's attachment and the library
    // entry must be the same object.
    EXPECT_NE(Texture2DLibrary::Get("PingPong_2"), before);
    EXPECT_EQ(Renderer::GetHDRFramebuffer()->GetColorAttachment(0), Texture2DLibrary::Get(names[0]));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);

    TestSupport::LogCapture log;
    // One refused call is expected to log three times, and the sizes must stay at the 40 set by
    // the earlier resize, with neither the HDR target nor the blur target changed.
    Renderer::OnWindowResize(8001, 30);
    EXPECT_EQ(log.Count("Attempted to resize frame buffer to 8001, 30"), 3);
    EXPECT_EQ(Renderer::GetHDRFramebuffer()->GetSpecification().Width, 40u);
    EXPECT_EQ(Texture2DLibrary::Get("PingPong_1")->GetSpecification().Width, 40u);
}

TEST_F(RendererTest, SetExposureStoresAnyValueAndLogsIt)
{
    TestSupport::LogCapture log;
    // A negative exposure is neither clamped nor rejected, and the composite test above shows what
    // it does to the picture. The capture is created first so that it sees the message.
    Renderer::SetExposure(-0.5f);
    EXPECT_EQ(Renderer::GetSettings().Exposure, -0.5f);
    EXPECT_EQ(log.Count("Renderer: exposure set to -0.5"), 1);
}
