#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {

class Material;
class Mesh;

namespace OpenGL {
class GlFramebuffer;
class GlVertexArray;
} // namespace OpenGL

// How the HDR image becomes the window's image; read at every composite.
struct RendererSettings {
    float Exposure = 1.0f;
    bool HDR = true;
    bool Bloom = true;
    bool GammaCorrection = false;
};

// One queued draw. The pointers stay valid for the frame because the renderer
// keeps a shared reference to everything a key names until EndScene.
struct RenderKey {
    Material* MaterialPtr = nullptr;
    OpenGL::GlVertexArray* VertexArray = nullptr;
    glm::mat4 Transform{1.0f};

    // The queue's order: material address, vertex-array address, then the
    // transform (column 3 first, larger element first).
    bool operator()(const RenderKey& a, const RenderKey& b) const;
};

// The forward renderer of the 3-D scene: one frame is BeginScene, Submit...,
// EndScene (the lit pass into the HDR framebuffer), then PostProcess (bloom
// and tone mapping into the bound framebuffer, normally the window's).
class Renderer {
public:
    Renderer() = delete;

    // At the size of the window drawn into; OnWindowResize follows it later.
    static void Init(uint32_t width, uint32_t height);
    // Releases the renderer's GL objects while their context still exists (a
    // context made later may reuse their names); drawing afterwards does
    // nothing until the next Init.
    static void Shutdown();

    static void BeginScene(const RenderCamera& camera, const DirectionalLightData& light,
                           const std::vector<PointLightData>& pointLights);
    // Every submesh of a library mesh; submesh i takes material name i, or
    // the default material beyond the list.
    static void Submit(const std::string& meshName, const std::vector<std::string>& materialNames,
                       const glm::mat4& transform);
    // The same for a mesh already looked up.
    static void Submit(const Mesh& mesh, const std::vector<std::string>& materialNames, const glm::mat4& transform);
    // A transform with a NaN or an infinity, or a vertex array without an
    // index buffer, is not queued.
    static void Submit(const std::shared_ptr<OpenGL::GlVertexArray>& vertexArray,
                       const std::shared_ptr<Material>& material, const glm::mat4& transform);
    static void EndScene();

    static void PostProcess();
    static void Blur(uint32_t passes);

    static void OnWindowResize(uint32_t width, uint32_t height);
    static void SetExposure(float exposure);
    // What the 3-D shaders (the shader library's and the sky's) take in
    // "u_Brightness" when they are built; 1 until the host sets another.
    static void SetBrightness(float brightness);
    static float GetBrightness();
    static RendererSettings& GetSettings();

    static const std::shared_ptr<OpenGL::GlFramebuffer>& GetHDRFramebuffer();

    static constexpr uint32_t BlurPasses = 20;

private:
    static void Flush();
};

} // namespace Engine
