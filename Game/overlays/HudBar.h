#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "Engine/scene/Entity.h"

namespace Engine {
class Registry;
}

// One of the HUD's two bars (health or mana): a grey background and a
// coloured fill that grows from the background's left edge, both children of
// a bar entity that places them. The bar's top-left corner sits a margin in
// from the window's top-left corner (the mana bar lower by its vertical
// offset). The fill is not limited above: a value over 100 runs past the bar.
class HudBar {
public:
    HudBar(float width, float height, float margin, float verticalOffset = 0.0f);

    // Make the entities in the registry for a window of the given size and
    // fill the bar to 100.
    void InitHealthBar(Engine::Registry& registry, float windowWidth, float windowHeight);
    void InitManaBar(Engine::Registry& registry, float windowWidth, float windowHeight);

    // A health value of 0 or less empties the bar and ends the game as lost.
    void SetHealth(float value);
    void SetMana(float value);

    void SetPosition(float x, float y);
    // The bar's place on a window of this size.
    void PlaceHealthBar(float windowWidth, float windowHeight);
    void PlaceManaBar(float windowWidth, float windowHeight);

    Engine::Entity GetBar() const { return m_Bar; }
    Engine::Entity GetFill() const { return m_Fill; }

private:
    void Init(Engine::Registry& registry, const std::string& tag, const std::string& fillTag,
              const glm::vec4& fillColor);
    // Sets the fill to the value and returns the value limited below by 0.
    float Fill(float value);

    Engine::Entity m_Bar;
    Engine::Entity m_Fill;
    float m_Width;
    float m_Height;
    float m_Margin;
    float m_VerticalOffset;
};
