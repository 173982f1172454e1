#pragma once

#include <memory>
#include <utility>

#include <glm/glm.hpp>

namespace Engine::OpenGL {
class GlTexture2D;
}

namespace Engine::Component::Renderer2D {

// The quad's colour; its tint when the entity also has a texture sprite.
struct SpriteRendererComponent {
    glm::vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};

    SpriteRendererComponent() = default;
    explicit SpriteRendererComponent(const glm::vec4& color) : Color(color) {}
};

struct SpriteRendererTextureComponent {
    std::shared_ptr<OpenGL::GlTexture2D> Texture;

    SpriteRendererTextureComponent() = default;
    explicit SpriteRendererTextureComponent(std::shared_ptr<OpenGL::GlTexture2D> texture)
        : Texture(std::move(texture))
    {
    }
};

} // namespace Engine::Component::Renderer2D
