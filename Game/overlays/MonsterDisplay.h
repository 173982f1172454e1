#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "Engine/scene/Entity.h"

namespace Engine {
class Registry;
namespace OpenGL {
class GlTexture2D;
}
} // namespace Engine

// The HUD's row of monster icons in the window's top-right corner, one icon
// per monster still alive. Icons run leftward from the first; the newest
// (leftmost) goes first.
class MonsterDisplay {
public:
    // Makes the row for a window of the given size with count icons.
    void Init(Engine::Registry& registry, std::shared_ptr<Engine::OpenGL::GlTexture2D> texture, int count,
              float windowWidth, float windowHeight);
    void AddIcon();
    // Destroys the newest icon; false when there was none.
    bool RemoveIcon();
    // (x, y): the window's top-right corner in overlay pixels.
    void SetPosition(float x, float y);

    Engine::Entity GetRow() const { return m_Row; }
    const std::vector<Engine::Entity>& GetIcons() const { return m_Icons; }
    std::size_t IconCount() const { return m_Icons.size(); }

private:
    Engine::Entity m_Row;
    std::vector<Engine::Entity> m_Icons; // oldest first
    std::shared_ptr<Engine::OpenGL::GlTexture2D> m_Texture;
    float m_TopMargin = 5.0f;
    float m_RightMargin = 5.0f;
    float m_Spacing = 5.0f;
    float m_IconWidth = 30.0f;
    float m_IconHeight = 30.0f;
    Engine::Registry* m_Registry = nullptr;
};
