/*
 * Steps particle effects on the GPU and draws them, with no particle data read back to the CPU.
 * Init must run first, since Update and Render do nothing while the shared shaders and textures
 * are absent. Each system owns two buffers and two feedback objects, feedback i capturing into
 * buffer i. Update swaps the two indices, runs the update shader over the source buffer and
 * captures its output in the target; Render then draws that target. The number of live particles
 * is known only to the feedback objects, so both draw calls take their counts from them.
 */
#include "Engine/renderer/ParticleSystem.h"

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/renderer/opengl/GlShader.h"
#include "Engine/renderer/opengl/GlTexture1D.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "Engine/renderer/opengl/GlTransformFeedback.h"
#include "Engine/renderer/opengl/GlVertexBuffer.h"

namespace Engine {

namespace {

// One set serves every system. Held through s_Shared, the GL objects go when Shutdown resets it
// rather than during static destruction.
struct ParticleShared {
    std::unique_ptr<OpenGL::GlShader> FireUpdate;
    std::unique_ptr<OpenGL::GlShader> MagicBallUpdate;
    std::unique_ptr<OpenGL::GlShader> Billboard;
    std::unique_ptr<OpenGL::GlTexture1D> RandomTexture;
    std::unique_ptr<OpenGL::GlTexture2D> ParticleTexture;
};

std::unique_ptr<ParticleShared> s_Shared;

// The magic ball's turn about y: fixed by the first magic ball ever drawn.
bool s_MagicBallAngleSet = false;
float s_MagicBallAngle = 0.0f;

// Ten records of 32 bytes fill the first 320 bytes of each buffer; the first step reads only
// record 0.
constexpr uint32_t SeedRecords = 10;

std::unique_ptr<OpenGL::GlShader> CreateUpdateShader(const char* name, const char* path)
{
    auto shader = std::make_unique<OpenGL::GlShader>(name, path, false);
    const char* varyings[] = {"Type", "Position", "Velocity", "Power"};
    // OpenGL applies the varyings at the next link, so they must be named before Link. Their order
    // and interleaving have to match Particle, because the captured bytes are read back as vertex
    // attributes.
    shader->SetTransformFeedbackVaryings(4, varyings, GL_INTERLEAVED_ATTRIBS);
    shader->Link();
    return shader;
}

// A linear congruential generator of our own with the classic 15-bit output,
// so the texture does not depend on the C library's rand().
class FixedRandom {
public:
    uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 1 the
        // new state is 1103527590, and its bits 16 to 30 give 16838.
        m_State = m_State * 1103515245u + 12345u;
        return (m_State >> 16) & 0x7fffu;
    }

private:
    uint32_t m_State = 1;
};

} // namespace

std::vector<float> ParticleSystem::RandomTexels()
{
    // A fresh generator on each call, so the sequence restarts: the first value is 16838 / 32767,
    // about 0.514.
    FixedRandom random;
    std::vector<float> texels(RandomTexelCount * 3);
    for (float& value : texels)
        value = static_cast<float>(random.Next()) / 32767.0f;
    return texels;
}

void ParticleSystem::Shutdown()
{
    // Buffers and feedback objects belong to the individual systems and are not released here.
    s_Shared.reset();
}

void ParticleSystem::Init()
{
    s_Shared = std::make_unique<ParticleShared>();
    s_Shared->FireUpdate = CreateUpdateShader("FireUpdateShader", "assets/shaders/ParticleSystem_update_fire.glsl");
    s_Shared->MagicBallUpdate =
        CreateUpdateShader("MagicBallUpdateShader", "assets/shaders/ParticleSystem_update_magicBall.glsl");
    s_Shared->Billboard =
        std::make_unique<OpenGL::GlShader>("BillboardShader", "assets/shaders/ParticleSystem_billboard.glsl", true);

    Texture1DSpecification random;
    random.Width = RandomTexelCount;
    random.InternalFormat = GL_RGB;
    random.DataFormat = GL_RGB;
    random.Type = GL_FLOAT;
    random.WrapS = GL_REPEAT;
    random.MinFilter = GL_LINEAR;
    random.MagFilter = GL_LINEAR;
    s_Shared->RandomTexture = std::make_unique<OpenGL::GlTexture1D>("RandomTexture", random);
    const std::vector<float> texels = RandomTexels();
    s_Shared->RandomTexture->SetData(texels.data());

    s_Shared->ParticleTexture =
        std::make_unique<OpenGL::GlTexture2D>("ParticleTexture", "assets/textures/particle_mask.png");
}

ParticleSystem::ParticleSystem(int32_t type, const glm::vec3& emitterPosition, float emitPower, float cooling,
                               float particleSize, const glm::vec4& colorStart, const glm::vec4& colorEnd)
    : m_Type(type), m_EmitterPosition(emitterPosition), m_EmitPower(emitPower), m_Cooling(cooling),
      m_ParticleSize(particleSize), m_ColorStart(colorStart), m_ColorEnd(colorEnd)
{
    Particle seed[SeedRecords] = {};
    seed[0].Type = 0.0f;
    seed[0].Position = emitterPosition;
    seed[0].Velocity = glm::vec3(0.0f, 0.0001f, 0.0f);
    seed[0].Power = 0.0f;

    // Both buffers get the seed, so the launcher is in place whichever one is read first.
    for (size_t i = 0; i < 2; ++i) {
        m_Buffers[i] = std::make_unique<OpenGL::GlVertexBuffer>(BufferSize);
        m_Buffers[i]->SetData(seed, static_cast<uint32_t>(sizeof(seed)), 0);
    }
    for (size_t i = 0; i < 2; ++i) {
        m_Feedbacks[i] = std::make_unique<OpenGL::GlTransformFeedback>();
        m_Feedbacks[i]->BindBuffer(*m_Buffers[i], 0);
    }
    // Back to the default feedback object, so that later feedback bindings do not alter this
    // system's second one.
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

// Defined here, where the buffer and feedback types are complete; the header only declares them,
// and unique_ptr needs the full type to delete.
ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Update(float dt, const glm::vec3& emitterPosition, float emitPower, float cooling,
                            float particleSize, const glm::vec4& colorStart, const glm::vec4& colorEnd)
{
    m_EmitterPosition = emitterPosition;
    m_EmitPower = emitPower;
    m_Cooling = cooling;
    m_ParticleSize = particleSize;
    m_ColorStart = colorStart;
    m_ColorEnd = colorEnd;
    Update(dt);
}

void ParticleSystem::Update(float dt)
{
    // Returns before the swap, so neither the time nor the indices move on a skipped step.
    if (!s_Shared)
        return;
    // The indices start as source 0 and target 1, so the first step reads buffer 1 and writes
    // buffer 0, and the second does the reverse. They must differ: reading a buffer while
    // capturing into it is undefined.
    m_SourceIndex = m_TargetIndex;
    m_TargetIndex = static_cast<uint16_t>(1 - m_TargetIndex);
    // Seconds to milliseconds: a dt of 0.016 becomes a step of 16.
    const float step = dt * 1000.0f;
    m_Time += step;

    // The attributes below are set up on the default vertex array.
    glBindVertexArray(0);

    OpenGL::GlShader& shader = m_Type == MagicBall ? *s_Shared->MagicBallUpdate : *s_Shared->FireUpdate;
    shader.Bind();
    shader.SetFloat("u_DeltaTime_ms", step);
    shader.SetFloat("u_Time", m_Time);
    shader.SetFloat3("u_EmitterPosition", m_EmitterPosition);
    shader.SetFloat("u_EmitPower", m_EmitPower);
    shader.SetFloat("u_Cooling", m_Cooling);

    s_Shared->RandomTexture->Bind(0);

    // Bound before the attribute pointers are set, because glVertexAttribPointer records the array
    // buffer bound at that moment.
    m_Buffers[m_SourceIndex]->Bind();
    m_Feedbacks[m_TargetIndex]->Bind();

    // The step only captures vertices, so nothing is rasterized.
    glEnable(GL_RASTERIZER_DISCARD);
    for (GLuint i = 0; i < 4; ++i)
        glEnableVertexAttribArray(i);
    constexpr GLsizei stride = sizeof(Particle);
    glVertexAttribPointer(0, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Type)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Position)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Velocity)));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Power)));

    glBeginTransformFeedback(GL_POINTS);
    // No feedback object has finished a capture yet, and glDrawTransformFeedback would fail
    // without one. The first step therefore draws the single launcher record by explicit count.
    if (m_FirstUpdate) {
        glDrawArrays(GL_POINTS, 0, 1);
        m_FirstUpdate = false;
    } else {
        glDrawTransformFeedback(GL_POINTS, m_Feedbacks[m_SourceIndex]->GetRendererID());
    }
    glEndTransformFeedback();

    for (GLuint i = 0; i < 4; ++i)
        glDisableVertexAttribArray(i);
    glDisable(GL_RASTERIZER_DISCARD);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

void ParticleSystem::Render(const glm::mat4& viewProjection, const glm::vec3& cameraPosition)
{
    // Before the first update nothing has been captured to draw.
    if (!s_Shared || m_FirstUpdate)
        return;

    OpenGL::GlShader& shader = *s_Shared->Billboard;
    shader.Bind();
    shader.SetFloat3("u_CameraPos", cameraPosition);
    shader.SetMat4("u_ViewProjection", viewProjection);
    shader.SetFloat("u_BillboardSize", m_ParticleSize);
    shader.SetFloat4("u_ColorStart", m_ColorStart);
    shader.SetFloat4("u_ColorEnd", m_ColorEnd);

    glm::mat4 offset(1.0f);
    if (m_Type == MagicBall) {
        if (!s_MagicBallAngleSet) {
            // Radians: a first draw at 5000 ms fixes the angle at 0.5 for all magic balls.
            s_MagicBallAngle = m_Time / 10000.0f;
            s_MagicBallAngleSet = true;
        }
        // The product applies right to left: the turn about the origin's y axis comes first, then
        // the move to the emitter.
        offset = glm::translate(glm::mat4(1.0f), m_EmitterPosition) *
                 glm::rotate(glm::mat4(1.0f), s_MagicBallAngle, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    shader.SetMat4("u_Offset", offset);

    s_Shared->ParticleTexture->Bind(0);
    glBindVertexArray(0);
    m_Buffers[m_TargetIndex]->Bind();

    // The quads leave the depth buffer unwritten, so they do not hide one another by draw order.
    // Depth writes are switched on again at the end, whatever the caller had set.
    glDepthMask(GL_FALSE);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    constexpr GLsizei stride = sizeof(Particle);
    // Locations differ from those in Update: here 0 is Position and 1 is Power. Both share the
    // default vertex array, so each pass sets its own pointers.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Position)));
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Particle, Power)));
    glDrawTransformFeedback(GL_POINTS, m_Feedbacks[m_TargetIndex]->GetRendererID());
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDepthMask(GL_TRUE);
}

} // namespace Engine
