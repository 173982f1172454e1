// A particle system's parameters away from their defaults: what each pass
// hands its shader (read back from the program the pass left bound), and what
// that does to the particles and to the picture, two systems differing in one
// value at a time.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glad/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "support/GlContext.h"

using Engine::Particle;
using Engine::ParticleSystem;

namespace {

struct Settings {
    int32_t Type = ParticleSystem::Fire;
    glm::vec3 Emitter{0.0f, 0.0f, 0.0f};
    float EmitPower = 0.001f;
    float Cooling = 0.05f;
    float Size = 0.05f;
    glm::vec4 Start{1.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 End{1.0f, 0.0f, 0.0f, 1.0f};
};

std::unique_ptr<ParticleSystem> Make(const Settings& s)
{
    return std::make_unique<ParticleSystem>(s.Type, s.Emitter, s.EmitPower, s.Cooling, s.Size, s.Start, s.End);
}

const glm::vec3 CameraAt(0.0f, 0.5f, 3.0f);

glm::mat4 ViewProjection()
{
    return glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
           glm::lookAt(CameraAt, glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0, 1, 0));
}

GLint CurrentProgram()
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return program;
}

template <size_t N>
std::array<float, N> Uniform(const char* name)
{
    std::array<float, N> value{};
    const GLint program = CurrentProgram();
    const GLint location = glGetUniformLocation(static_cast<GLuint>(program), name);
    EXPECT_GE(location, 0) << name;
    if (location >= 0)
        glGetUniformfv(static_cast<GLuint>(program), location, value.data());
    return value;
}

void ExpectValues(const float* actual, const float* expected, size_t count, const char* name)
{
    for (size_t i = 0; i < count; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << name << "[" << i << "]";
}

std::vector<Particle> Records(const ParticleSystem& system, size_t count)
{
    std::vector<Particle> records(count);
    glGetNamedBufferSubData(system.GetBuffer(system.GetTargetIndex()).GetRendererID(), 0,
                            static_cast<GLsizeiptr>(count * sizeof(Particle)), records.data());
    return records;
}

// The live particles (not the launcher) that one buffer holds after the steps.
std::vector<Particle> LiveParticles(ParticleSystem& system, int steps)
{
    GLuint query = 0, written = 0;
    glGenQueries(1, &query);
    for (int i = 0; i < steps; ++i) {
        glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
        system.Update(0.016f);
        glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    }
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written);
    glDeleteQueries(1, &query);
    std::vector<Particle> live;
    for (const Particle& particle : Records(system, written))
        if (particle.Type != 0.0f)
            live.push_back(particle);
    return live;
}

class ParticleParametersTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        if (HasFatalFailure())
            return;
        Engine::RenderCalls::Init();
        ParticleSystem::Init();
    }

    struct Frame {
        std::vector<uint8_t> Colour;
        std::vector<float> Depth;
        int Lit = 0;
    };

    static Frame Draw(ParticleSystem& system)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        system.Render(ViewProjection(), CameraAt);
        Frame frame;
        frame.Colour.resize(Width * Height * 4);
        frame.Depth.resize(Width * Height);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, frame.Colour.data());
        glReadPixels(0, 0, Width, Height, GL_DEPTH_COMPONENT, GL_FLOAT, frame.Depth.data());
        for (size_t i = 0; i < frame.Colour.size(); i += 4)
            frame.Lit += frame.Colour[i] + frame.Colour[i + 1] + frame.Colour[i + 2] > 0;
        return frame;
    }
};

} // namespace

TEST_F(ParticleParametersTest, EachPassHandsItsShaderTheSystemsCurrentValues)
{
    struct Case {
        const char* Name;
        Settings Made;      // at construction
        Settings Updated;   // handed to the update that follows
        float Step;
    };
    Settings moved;
    moved.Emitter = {1.5f, -2.0f, 0.25f};
    moved.EmitPower = 0.0035f;
    moved.Cooling = 0.4f;
    moved.Size = 0.125f;
    moved.Start = {0.1f, 0.2f, 0.3f, 0.4f};
    moved.End = {0.9f, 0.8f, 0.7f, 0.6f};
    Settings movedBall = moved;
    movedBall.Type = ParticleSystem::MagicBall;
    Settings ball;
    ball.Type = ParticleSystem::MagicBall;
    const Case cases[] = {
        {"fire, values as made", moved, moved, 0.016f},
        {"fire, every value changed by the update", Settings{}, moved, 0.025f},
        {"magic ball, every value changed by the update", ball, movedBall, 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto system = Make(c.Made);
        const Settings& s = c.Updated;
        float time = 0.0f;
        for (int step = 0; step < 3; ++step) {
            system->Update(c.Step, s.Emitter, s.EmitPower, s.Cooling, s.Size, s.Start, s.End);
            time += c.Step * 1000.0f;
        }
        const float step = c.Step * 1000.0f;
        ExpectValues(Uniform<1>("u_DeltaTime_ms").data(), &step, 1, "u_DeltaTime_ms");
        ExpectValues(Uniform<1>("u_Time").data(), &time, 1, "u_Time");
        ExpectValues(Uniform<3>("u_EmitterPosition").data(), &s.Emitter[0], 3, "u_EmitterPosition");
        ExpectValues(Uniform<1>("u_EmitPower").data(), &s.EmitPower, 1, "u_EmitPower");
        ExpectValues(Uniform<1>("u_Cooling").data(), &s.Cooling, 1, "u_Cooling");

        const glm::vec3 cameraPosition(-1.0f, 2.0f, 7.5f);
        const glm::mat4 viewProjection = glm::perspective(0.9f, 1.5f, 0.2f, 50.0f) *
                                         glm::lookAt(cameraPosition, glm::vec3(0.5f, 0.0f, -1.0f), glm::vec3(0, 1, 0));
        system->Render(viewProjection, cameraPosition);
        ExpectValues(Uniform<3>("u_CameraPos").data(), &cameraPosition[0], 3, "u_CameraPos");
        ExpectValues(Uniform<16>("u_ViewProjection").data(), &viewProjection[0][0], 16, "u_ViewProjection");
        ExpectValues(Uniform<1>("u_BillboardSize").data(), &s.Size, 1, "u_BillboardSize");
        ExpectValues(Uniform<4>("u_ColorStart").data(), &s.Start[0], 4, "u_ColorStart");
        ExpectValues(Uniform<4>("u_ColorEnd").data(), &s.End[0], 4, "u_ColorEnd");

        // Fire draws where it is; the ball is carried to its emitter and turned about y.
        const auto offset = Uniform<16>("u_Offset");
        const glm::vec3 translation = s.Type == ParticleSystem::MagicBall ? s.Emitter : glm::vec3(0.0f);
        ExpectValues(&offset[12], &translation[0], 3, "u_Offset translation");
        EXPECT_NEAR(offset[5], 1.0f, 1e-6f) << "y stays y";
        EXPECT_NEAR(offset[0], offset[10], 1e-6f) << "a turn about y";
        EXPECT_NEAR(offset[2], -offset[8], 1e-6f) << "a turn about y";
        if (s.Type != ParticleSystem::MagicBall) {
            EXPECT_EQ(offset[0], 1.0f);
            EXPECT_EQ(offset[8], 0.0f);
        }
    }
}

TEST_F(ParticleParametersTest, EmitPowerAndCoolingChangeTheParticles)
{
    for (int32_t type : {ParticleSystem::Fire, ParticleSystem::MagicBall}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        auto meanSpeed = [type](float emitPower) {
            Settings s;
            s.Type = type;
            s.EmitPower = emitPower;
            auto system = Make(s);
            double sum = 0.0;
            const std::vector<Particle> live = LiveParticles(*system, 3);
            for (const Particle& particle : live)
                sum += glm::length(particle.Velocity);
            EXPECT_FALSE(live.empty());
            return live.empty() ? 0.0 : sum / static_cast<double>(live.size());
        };
        auto meanPower = [type](float cooling) {
            Settings s;
            s.Type = type;
            s.Cooling = cooling;
            auto system = Make(s);
            double sum = 0.0;
            const std::vector<Particle> live = LiveParticles(*system, 20);
            for (const Particle& particle : live)
                sum += particle.Power;
            EXPECT_FALSE(live.empty());
            return live.empty() ? 0.0 : sum / static_cast<double>(live.size());
        };
        const double slow = meanSpeed(0.001f);
        EXPECT_GT(slow, 0.0);
        // Over three steps gravity and drag are small next to the launch speed.
        EXPECT_NEAR(meanSpeed(0.004f) / slow, 4.0, 0.6) << "launch speed scales with the emit power";
        EXPECT_GT(meanPower(0.05f), meanPower(0.5f) + 0.05) << "more cooling, cooler particles";
    }
}

TEST_F(ParticleParametersTest, SizeAndColoursShowInThePictureAndDepthIsLeftAlone)
{
    auto frameOf = [](const Settings& s) {
        auto system = Make(s);
        for (int step = 0; step < 40; ++step)
            system->Update(0.016f);
        return Draw(*system);
    };
    Settings small;
    small.Size = 0.02f;
    Settings large = small;
    large.Size = 0.08f;
    const Frame smallFrame = frameOf(small);
    const Frame largeFrame = frameOf(large);
    EXPECT_GT(smallFrame.Lit, 5);
    EXPECT_GT(largeFrame.Lit, smallFrame.Lit * 3 / 2) << "bigger billboards cover more of the picture";
    for (float depth : largeFrame.Depth)
        ASSERT_EQ(depth, 1.0f) << "particles write no depth";

    // One colour from start to end: every lit pixel shows only it, blended by alpha over black.
    struct Tint {
        glm::vec4 Start, End;
        int Channel; // the one channel that may light
    };
    for (const Tint& t : {Tint{{0, 1, 0, 1}, {0, 1, 0, 1}, 1}, Tint{{0, 0, 1, 1}, {0, 0, 1, 1}, 2},
                          Tint{{1, 0, 0, 1}, {1, 0, 0, 1}, 0}}) {
        SCOPED_TRACE(testing::Message() << "channel " << t.Channel);
        Settings s = large;
        s.Start = t.Start;
        s.End = t.End;
        const Frame frame = frameOf(s);
        int brightest = 0;
        for (size_t i = 0; i < frame.Colour.size(); i += 4) {
            for (int channel = 0; channel < 3; ++channel) {
                if (channel != t.Channel) {
                    ASSERT_EQ(frame.Colour[i + channel], 0) << "pixel " << i / 4;
                }
            }
            brightest = std::max<int>(brightest, frame.Colour[i + t.Channel]);
        }
        EXPECT_GT(brightest, 150);
    }

    // Fresh particles take the start colour and fade to the end colour: both show.
    Settings fading = large;
    fading.Start = {0, 1, 0, 1};
    fading.End = {0, 0, 1, 1};
    const Frame frame = frameOf(fading);
    int green = 0, blue = 0;
    for (size_t i = 0; i < frame.Colour.size(); i += 4) {
        ASSERT_EQ(frame.Colour[i], 0) << "no red at pixel " << i / 4;
        green = std::max<int>(green, frame.Colour[i + 1]);
        blue = std::max<int>(blue, frame.Colour[i + 2]);
    }
    EXPECT_GT(green, 60);
    EXPECT_GT(blue, 60);

    // Transparent at both ends: nothing shows through the blending.
    Settings clear = large;
    clear.Start = {1, 1, 1, 0};
    clear.End = {1, 1, 1, 0};
    EXPECT_EQ(frameOf(clear).Lit, 0);
}
