/*
 * The sky box is drawn from chosen cameras into the test window, and the colours or depths read
 * back are compared with what should be seen there. The fixture sets up render state and meshes,
 * then makes the sky, whose constructor loads the face pictures and takes over the current
 * brightness. Two tests therefore make a sky of their own after changing the working directory or
 * the brightness. Pictures and scene are found by relative path, so the tests depend on the
 * directory they run in.
 */
#include <filesystem>
#include <vector>

#include <glad/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <yaml-cpp/yaml.h>

#include "Engine/library/MeshLibrary.h"
#include "Engine/library/YamlVectors.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/Skybox.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/Picture.h"
#include "support/TempDir.h"

using Engine::Skybox;

using TestSupport::Rgb;

namespace {

using Frame = std::vector<uint8_t>;

// A 90 degree square view takes in exactly one cube face when it looks along an axis. Transform is
// the camera's placement in the world, hence the inverse of the look-at matrix. The up vector must
// not be parallel to the direction, or lookAt has no sideways axis to build from.
Engine::RenderCamera Looking(const glm::vec3& eye, const glm::vec3& direction, const glm::vec3& up)
{
    Engine::RenderCamera camera;
    camera.Projection = glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
    camera.Transform = glm::inverse(glm::lookAt(eye, eye + direction, up));
    return camera;
}

} // namespace

class SkyboxTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before OpenGL is used.
        if (HasFatalFailure())
            return;
        Engine::RenderCalls::Init();
        MeshLibrary::Init();
        m_Sky = std::make_unique<Skybox>();
    }

    // Returns RGBA bytes with the bottom row first, as glReadPixels delivers them. The depth
    // buffer keeps this draw's values, which the showcase test reads afterwards.
    Frame Draw(const Engine::RenderCamera& camera)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_Sky->Draw(camera);
        Frame frame(Width * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        return frame;
    }

    static Rgb At(const Frame& frame, int x, int y)
    {
        // With a width of 64, pixel (5, 2) starts at byte (2 * 64 + 5) * 4 = 532.
        const uint8_t* p = &frame[(static_cast<size_t>(y) * Width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<Skybox> m_Sky;
};

TEST_F(SkyboxTest, SixDirectionsShowTheirFacesUprightWithTheSunAboveTheHorizon)
{
    const glm::vec3 origin(0.0f);
    struct Case {
        const char* Name;
        glm::vec3 Direction, Up;
    };
    const Case horizontal[] = {
        {"+X", {1, 0, 0}, {0, 1, 0}}, {"-X", {-1, 0, 0}, {0, 1, 0}},
        {"+Z", {0, 0, 1}, {0, 1, 0}}, {"-Z", {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : horizontal) {
        SCOPED_TRACE(c.Name);
        const Frame frame = Draw(Looking(origin, c.Direction, c.Up));
        // Row 0 is the bottom, so Height - 3 lies near the top edge and 2 near the bottom. A face
        // loaded upside down would swap the two colours.
        const Rgb sky = At(frame, 5, Height - 3);
        const Rgb ground = At(frame, 5, 2);
        EXPECT_GT(sky.B, sky.R + 40) << "blue sky above";
        EXPECT_GT(ground.R + ground.G, 2 * ground.B) << "earth below";
        EXPECT_GT(sky.Brightness(), ground.Brightness());
    }

    // Looking straight up or down, the usual up vector would be parallel to the view, so one along
    // z takes its place.
    const Frame up = Draw(Looking(origin, {0, 1, 0}, {0, 0, -1}));
    EXPECT_GT(At(up, 32, 32).B, At(up, 32, 32).R + 80) << "deep blue at the zenith";
    const Frame down = Draw(Looking(origin, {0, -1, 0}, {0, 0, 1}));
    EXPECT_GT(At(down, 32, 32).G, At(down, 32, 32).B) << "ground straight down";

    // The sun stands where the start scene's sun light comes from, so that
    // shadows fall away from it; opposite it there is none.
    glm::vec3 light(0.0f);
    // With several directional lights in the scene the last one counts.
    for (const YAML::Node& entity : YAML::LoadFile("assets/scenes/test.scene")["Entities"]) {
        if (entity["DirectionalLightComponent"])
            light = entity["DirectionalLightComponent"]["Direction"].as<glm::vec3>();
    }
    // Without a light the vector is still zero and could not be normalized.
    ASSERT_GT(glm::length(light), 0.0f);
    const glm::vec3 toSun = -glm::normalize(light);
    auto brightest = [](const Frame& frame) {
        // Holds x, y and the brightness found. Starting at -1 lets even a black frame yield a
        // pixel, and among equals the first one wins.
        glm::ivec3 best(0, 0, -1);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (At(frame, x, y).Brightness() > best.z)
                    best = {x, y, At(frame, x, y).Brightness()};
        return best;
    };
    // Sideways axis of the view towards the sun; crossed with toSun it gives a matching up vector,
    // which serves the opposite view as well. It needs a sun that is not straight overhead.
    const glm::vec3 side = glm::normalize(glm::cross(toSun, glm::vec3(0, 1, 0)));
    const glm::ivec3 sun = brightest(Draw(Looking(origin, toSun, glm::cross(side, toSun))));
    EXPECT_GT(sun.z, 3 * 240) << "a white sun";
    EXPECT_NEAR(sun.x, Width / 2, 3) << "in the middle of the view towards the light";
    EXPECT_NEAR(sun.y, Height / 2, 3);
    EXPECT_LT(brightest(Draw(Looking(origin, -toSun, glm::cross(side, toSun)))).z, 3 * 240);
}

TEST_F(SkyboxTest, TheSkyTurnsWithTheCameraButNeverMovesWithIt)
{
    const Frame here = Draw(Looking({0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
    const Frame there = Draw(Looking({5, 3, -2}, {0, 0, -1}, {0, 1, 0}));
    EXPECT_EQ(here, there);
    // A frame that shows no sky would also be equal from both places; the turned view has to
    // differ.
    EXPECT_NE(here, Draw(Looking({0, 0, 0}, {-1, 0, 0}, {0, 1, 0})));

    GLint cull = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_BACK);
}

TEST_F(SkyboxTest, TheShowcaseStandsAtItsPlaceInFrontOfTheSky)
{
    const glm::vec3 showcase(20.5f, 2.7f + 1.2f, -4.0f); // the figure's middle, twice its modelled height
    // The camera stands 8 units in front of the figure, and only the depth left by the draw is
    // used. With planes at 0.1 and 100, a surface 8 units away has a depth of about 0.9885, so
    // even a near figure is close to 1.
    Draw(Looking(showcase + glm::vec3(0.0f, 0.0f, 8.0f), {0, 0, -1}, {0, 1, 0}));
    float centre = 0.0f, corner = 0.0f;
    glReadPixels(32, 32, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &centre);
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &corner);
    EXPECT_LT(centre, 1.0f) << "the figure";
    EXPECT_FLOAT_EQ(corner, 1.0f) << "the sky at the far plane";
}

TEST_F(SkyboxTest, MissingSkyFacesAreLoggedAndDrawingGoesOn)
{
    TestSupport::TempDir empty;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(empty.Path());
    TestSupport::LogCapture log;
    Skybox sky;
    // The working directory belongs to the whole process, so it is put back as soon as the
    // constructor has looked for its faces.
    std::filesystem::current_path(previous);
    EXPECT_EQ(log.Count("Could not load cube map face"), 6);
    sky.Draw(Looking({0, 0, 0}, {0, 0, -1}, {0, 1, 0}));
}

TEST_F(SkyboxTest, TheSkyIsScaledByTheBrightnessItWasMadeWith)
{
    const auto camera = Looking({0, 0, 0}, {0, 0, 1}, {0, 1, 0}); // the showcase figure is behind
    const Frame full = Draw(camera);
    for (float brightness : {0.5f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "brightness " << brightness);
        Engine::Renderer::SetBrightness(brightness);
        m_Sky = std::make_unique<Skybox>();
        // Back to 1 before drawing: the dimmed frame can then only come from the value the sky was
        // made with.
        Engine::Renderer::SetBrightness(1.0f);
        const Frame dim = Draw(camera);
        int checked = 0;
        for (size_t i = 0; i < full.size(); i += 4) {
            for (size_t channel = 0; channel < 3; ++channel) {
                // Both frames are rounded to whole bytes, so the scaled value is off by a
                // fraction: 201 * 0.25 is 50.25, but a byte holds 50.
                ASSERT_NEAR(dim[i + channel], full[i + channel] * brightness, 1.5) << "pixel " << i / 4;
                // Counts colour channels, not pixels. More than a third of them must exceed 40,
                // since a black sky would pass the comparison at any brightness.
                checked += full[i + channel] > 40;
            }
        }
        EXPECT_GT(checked, Width * Height) << "a sky bright enough to show the scaling";
    }
}
