#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTransformFeedback.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"
#include "support/GlContext.h"

using Engine::Particle;
using Engine::ParticleSystem;

namespace {

std::unique_ptr<ParticleSystem> MakeSystem(int32_t type, const glm::vec3& emitter = {1.0f, 2.0f, 3.0f})
{
    return std::make_unique<ParticleSystem>(type, emitter, 0.001f, 0.05f, 0.05f, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f),
                                            glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

std::vector<Particle> ReadRecords(const ParticleSystem& system, uint16_t buffer, size_t count)
{
    std::vector<Particle> records(count);
    glGetNamedBufferSubData(system.GetBuffer(buffer).GetRendererID(), 0,
                            static_cast<GLsizeiptr>(count * sizeof(Particle)), records.data());
    return records;
}

// How many records one update wrote, and how many it tried to.
struct StepCount {
    GLuint Written = 0;
    GLuint Generated = 0;
};

StepCount UpdateCounted(ParticleSystem& system, float dt)
{
    GLuint queries[2];
    glGenQueries(2, queries);
    glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, queries[0]);
    glBeginQuery(GL_PRIMITIVES_GENERATED, queries[1]);
    system.Update(dt);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
    StepCount count;
    glGetQueryObjectuiv(queries[0], GL_QUERY_RESULT, &count.Written);
    glGetQueryObjectuiv(queries[1], GL_QUERY_RESULT, &count.Generated);
    glDeleteQueries(2, queries);
    return count;
}

} // namespace

class ParticleSystemTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        if (HasFatalFailure())
            return;
        ParticleSystem::Init();
    }
};

TEST_F(ParticleSystemTest, BuffersAlternateAndTheLauncherStaysRecordZero)
{
    for (int32_t type : {ParticleSystem::Fire, ParticleSystem::MagicBall}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        auto system = MakeSystem(type);
        glm::vec3 emitter(1.0f, 2.0f, 3.0f);
        for (int step = 0; step < 6; ++step) {
            emitter.x += 0.5f; // the launcher follows the emitter
            system->Update(0.016f, emitter, 0.001f, 0.05f, 0.05f, glm::vec4(1.0f), glm::vec4(0.0f));
            EXPECT_EQ(system->GetTargetIndex(), step % 2 == 0 ? 0 : 1);
            EXPECT_FLOAT_EQ(system->GetTime(), 16.0f * (step + 1));
            const auto records = ReadRecords(*system, system->GetTargetIndex(), 4);
            EXPECT_EQ(records[0].Type, 0.0f);
            EXPECT_EQ(records[0].Position, emitter);
            EXPECT_LE(records[0].Power, 0.0f) << "the launcher is never drawn";
            EXPECT_EQ(records[1].Type, 1.0f);
            EXPECT_GT(records[1].Power, 0.0f);
            EXPECT_LE(records[1].Power, 1.0f);
        }
    }
}

TEST_F(ParticleSystemTest, ParticleCountLevelsOffFarBelowTheCapacity)
{
    for (int32_t type : {ParticleSystem::Fire, ParticleSystem::MagicBall}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        auto system = MakeSystem(type);
        std::vector<GLuint> counts;
        for (int step = 0; step < 150; ++step) {
            const StepCount count = UpdateCounted(*system, 0.016f);
            EXPECT_EQ(count.Written, count.Generated) << "nothing dropped at step " << step;
            counts.push_back(count.Written);
        }
        // Past the longest life the count only wobbles.
        EXPECT_GT(counts[110], 500u);
        EXPECT_NEAR(static_cast<double>(counts[149]), static_cast<double>(counts[110]), counts[110] * 0.1);
        EXPECT_LT(counts[149], ParticleSystem::Capacity / 10);
    }
}

TEST_F(ParticleSystemTest, AHugeStepEmitsABoundedBurst)
{
    auto system = MakeSystem(ParticleSystem::Fire);
    EXPECT_LE(UpdateCounted(*system, 100.0f).Written, 64u);
    const auto records = ReadRecords(*system, system->GetTargetIndex(), 1);
    EXPECT_EQ(records[0].Type, 0.0f);
}

TEST_F(ParticleSystemTest, TenSystemsKeepTheirBuffersSmall)
{
    std::vector<std::unique_ptr<ParticleSystem>> systems;
    for (int i = 0; i < 10; ++i)
        systems.push_back(MakeSystem(i % 2));
    GLint64 total = 0;
    for (const auto& system : systems) {
        for (uint16_t buffer = 0; buffer < 2; ++buffer) {
            GLint64 size = 0;
            glGetNamedBufferParameteri64v(system->GetBuffer(buffer).GetRendererID(), GL_BUFFER_SIZE, &size);
            EXPECT_EQ(size, static_cast<GLint64>(ParticleSystem::BufferSize));
            total += size;
        }
    }
    EXPECT_LE(total, 64ll * 1024 * 1024);
}

TEST_F(ParticleSystemTest, RandomTexelsAreFifteenBitFractionsTheSameEveryRun)
{
    const std::vector<float> texels = ParticleSystem::RandomTexels();
    ASSERT_EQ(texels.size(), 3000u);
    EXPECT_EQ(texels, ParticleSystem::RandomTexels());
    std::set<float> distinct;
    for (float value : texels) {
        const float scaled = value * 32767.0f;
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        EXPECT_NEAR(scaled, std::round(scaled), 1e-2f);
        distinct.insert(value);
    }
    EXPECT_GT(distinct.size(), 2500u);
}

TEST_F(ParticleSystemTest, RenderDrawsLiveParticlesAndNothingBeforeTheFirstUpdate)
{
    Engine::RenderCalls::Init();
    auto system = MakeSystem(ParticleSystem::Fire, {0.0f, 0.0f, 0.0f});
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                                     glm::lookAt(glm::vec3(0.0f, 0.5f, 3.0f), glm::vec3(0.0f, 0.5f, 0.0f), glm::vec3(0, 1, 0));
    auto litPixels = [] {
        std::vector<uint8_t> pixels(Width * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int lit = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            lit += pixels[i] > 0;
        return lit;
    };

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    system->Render(viewProjection, {0.0f, 0.5f, 3.0f});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(litPixels(), 0);

    for (int step = 0; step < 40; ++step)
        system->Update(0.016f);
    system->Render(viewProjection, {0.0f, 0.5f, 3.0f});
    EXPECT_GT(litPixels(), 20);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);
}

// A buffer too small for a step drops records from the end only: the update
// shaders write the launcher first, so it survives any overflow.
TEST_F(ParticleSystemTest, OverflowDropsParticlesButNeverTheLauncher)
{
    for (const char* path : {"assets/shaders/ParticleSystem_update_fire.glsl",
                             "assets/shaders/ParticleSystem_update_magicBall.glsl"}) {
        SCOPED_TRACE(path);
        Engine::OpenGL::GlShader shader("Update", path, false);
        const char* varyings[] = {"Type", "Position", "Velocity", "Power"};
        shader.SetTransformFeedbackVaryings(4, varyings, GL_INTERLEAVED_ATTRIBS);
        shader.Link();
        ASSERT_NE(shader.GetRendererID(), 0u);

        // The launcher first, as every system keeps it, then 39 live flames; it
        // must come out first, ahead of the flames it emits this step.
        std::vector<Particle> source(40);
        for (Particle& particle : source) {
            particle.Type = 1.0f;
            particle.Power = 0.9f;
        }
        source[0] = Particle{0.0f, glm::vec3(4.0f, 5.0f, 6.0f), glm::vec3(0.0f, 0.0001f, 0.0f), 0.0f};
        Engine::OpenGL::GlVertexBuffer input(source.data(), static_cast<uint32_t>(source.size() * sizeof(Particle)));
        constexpr uint32_t Room = 8;
        Engine::OpenGL::GlVertexBuffer output(Room * sizeof(Particle));
        Engine::OpenGL::GlTransformFeedback feedback;
        feedback.BindBuffer(output, 0);

        shader.Bind();
        shader.SetFloat("u_DeltaTime_ms", 16.0f);
        shader.SetFloat("u_Time", 16.0f);
        shader.SetFloat3("u_EmitterPosition", {4.0f, 5.0f, 6.0f});
        shader.SetFloat("u_EmitPower", 0.001f);
        shader.SetFloat("u_Cooling", 0.05f);
        glBindVertexArray(0);
        input.Bind();
        for (GLuint i = 0; i < 4; ++i)
            glEnableVertexAttribArray(i);
        glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(4));
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(16));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(28));

        GLuint written = 0, query = 0;
        glGenQueries(1, &query);
        glEnable(GL_RASTERIZER_DISCARD);
        glBeginQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN, query);
        glBeginTransformFeedback(GL_POINTS);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(source.size()));
        glEndTransformFeedback();
        glEndQuery(GL_TRANSFORM_FEEDBACK_PRIMITIVES_WRITTEN);
        glDisable(GL_RASTERIZER_DISCARD);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &written);
        glDeleteQueries(1, &query);
        for (GLuint i = 0; i < 4; ++i)
            glDisableVertexAttribArray(i);
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);

        EXPECT_EQ(written, Room) << "the buffer was filled";
        Particle first;
        glGetNamedBufferSubData(output.GetRendererID(), 0, sizeof(first), &first);
        EXPECT_EQ(first.Type, 0.0f);
        EXPECT_EQ(first.Position, glm::vec3(4.0f, 5.0f, 6.0f));
    }
}
