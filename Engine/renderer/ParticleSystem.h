#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "Engine/renderer/Particle.h"

namespace Engine {

namespace OpenGL {
class GlTransformFeedback;
class GlVertexBuffer;
} // namespace OpenGL

// One particle effect simulated on the GPU: each update reads every particle
// from one buffer and writes the survivors and the newly emitted into the
// other through transform feedback; Render draws the buffer written last as
// camera-facing quads. Record 0 of every buffer is the launcher.
class ParticleSystem {
public:
    enum Kind : int32_t { Fire = 0, MagicBall = 1 };

    // The shaders and textures every system shares.
    static void Init();
    // Releases them while their context exists; systems then draw nothing.
    static void Shutdown();

    ParticleSystem(int32_t type, const glm::vec3& emitterPosition, float emitPower, float cooling, float particleSize,
                   const glm::vec4& colorStart, const glm::vec4& colorEnd);
    ~ParticleSystem();

    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // One step of dt seconds.
    void Update(float dt);
    // Takes the component's current values first, then steps.
    void Update(float dt, const glm::vec3& emitterPosition, float emitPower, float cooling, float particleSize,
                const glm::vec4& colorStart, const glm::vec4& colorEnd);
    void Render(const glm::mat4& viewProjection, const glm::vec3& cameraPosition);

    // 1 magic ball; any other value behaves as fire.
    int32_t GetType() const { return m_Type; }
    // Switches the update program from the next step on; the particles alive
    // and the buffers stay, so the effect changes without starting over.
    void SetType(int32_t type) { m_Type = type; }
    float GetTime() const { return m_Time; }
    // The buffer the last update wrote (0 or 1), which Render draws.
    uint16_t GetTargetIndex() const { return m_TargetIndex; }
    const OpenGL::GlVertexBuffer& GetBuffer(uint16_t index) const { return *m_Buffers[index & 1]; }

    // Records one buffer holds. The update shaders keep at most a few thousand
    // alive; whatever would not fit is dropped by transform feedback, never
    // the launcher, which each step writes first.
    static constexpr uint32_t Capacity = 65536;
    static constexpr uint32_t BufferSize = Capacity * sizeof(Particle);

    // The random texture's texels: 1000 RGB triples, each an integer from 0 to
    // 32767 of a fixed generator divided by 32767, the same on every run.
    static std::vector<float> RandomTexels();
    static constexpr uint32_t RandomTexelCount = 1000;

private:
    float m_Time = 0.0f; // ms since the system was made
    bool m_FirstUpdate = true;
    int32_t m_Type;
    glm::vec3 m_EmitterPosition;
    float m_EmitPower;
    float m_Cooling;
    float m_ParticleSize;
    glm::vec4 m_ColorStart;
    glm::vec4 m_ColorEnd;
    uint16_t m_SourceIndex = 0;
    uint16_t m_TargetIndex = 1;
    std::array<std::unique_ptr<OpenGL::GlVertexBuffer>, 2> m_Buffers;
    std::array<std::unique_ptr<OpenGL::GlTransformFeedback>, 2> m_Feedbacks;
};

} // namespace Engine
