#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {

class Mesh;

namespace OpenGL {
class GlFramebuffer;
class GlVertexArray;
} // namespace OpenGL

// One queued shadow caster.
struct ShadowRenderKey {
    OpenGL::GlVertexArray* VertexArray = nullptr;
    glm::mat4 Transform{1.0f};

    bool operator()(const ShadowRenderKey& a, const ShadowRenderKey& b) const;
};

// The depth pass of the one directional light. The depth texture is in the
// texture library as "ShadowMap"; lit shaders find the light-space matrix in
// the uniform block at binding 6.
class ShadowMap {
public:
    ShadowMap() = delete;

    static void Init();
    // Releases the map's GL objects while their context exists.
    static void Shutdown();

    static void BeginScene(const RenderCamera& camera, const glm::vec3& lightDirection);
    static void Submit(const std::string& meshName, const glm::mat4& transform);
    // The same for a mesh already looked up.
    static void Submit(const Mesh& mesh, const glm::mat4& transform);
    // A transform with a NaN or an infinity, or a vertex array without an
    // index buffer, is not queued.
    static void Submit(const std::shared_ptr<OpenGL::GlVertexArray>& vertexArray, const glm::mat4& transform);
    static void EndScene();
    static void Flush();

    static const std::shared_ptr<OpenGL::GlFramebuffer>& GetFramebuffer();

    static constexpr uint32_t Size = 5120;
};

} // namespace Engine
