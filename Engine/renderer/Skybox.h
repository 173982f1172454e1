#pragma once

#include <memory>

#include <glm/mat4x4.hpp>

#include "Engine/renderer/RenderTypes.h"

namespace Engine {

namespace OpenGL {
class GlCubeTexture;
class GlShader;
} // namespace OpenGL

// The sky around the camera, and beside it the showcase figure "Knight" that
// mirrors it. Drawn into the HDR framebuffer right after the renderer's
// BeginScene, so the sky (at the far plane) stays behind everything else.
class Skybox {
public:
    Skybox();

    void Draw(const RenderCamera& camera);

    // Where the showcase figure stands, whatever the camera does.
    static glm::mat4 ShowcaseModelMatrix();

private:
    std::shared_ptr<OpenGL::GlCubeTexture> m_CubeTexture;
    std::shared_ptr<OpenGL::GlShader> m_SkyboxShader;
    std::shared_ptr<OpenGL::GlShader> m_CubemapShader;
};

} // namespace Engine
