#pragma once

#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {

class Registry;

namespace OpenGL {
class GlTexture2D;
}

// Batched quads for the 2-D overlays: vertices are transformed on the CPU and
// drawn 100 quads and up to 32 textures per draw call. Between BeginScene and
// EndScene a full batch is flushed on its own, so any number of quads fit.
class Renderer2D {
public:
    Renderer2D() = delete;

    static void Init();
    // What the batch shader takes in "u_Brightness" when Init builds it; 1
    // until the host sets another.
    static void SetBrightness(float brightness);
    // Frees the CPU batch and the GL objects (while their context exists);
    // drawing afterwards does nothing.
    static void Shutdown();

    static void BeginScene(const RenderCamera& camera);
    static void DrawQuad(const glm::mat4& transform, const glm::vec4& color);
    // Textures are told apart by object, not by name; a null texture draws
    // as a flat-coloured quad.
    static void DrawQuad(const glm::mat4& transform, const std::shared_ptr<OpenGL::GlTexture2D>& texture,
                         const glm::vec4& tint);
    // Every sprite entity of the registry at its world matrix: the flat
    // coloured ones first, then the textured ones tinted by their colour.
    static void DrawScene(Registry& registry);
    static void EndScene();
    static void Flush();

    static constexpr uint32_t MaxQuads = 100;
    static constexpr uint32_t MaxVertices = MaxQuads * 4;
    static constexpr uint32_t MaxIndices = MaxQuads * 6;
    static constexpr uint32_t MaxTextureSlots = 32;
};

} // namespace Engine
