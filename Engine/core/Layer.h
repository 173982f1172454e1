#pragma once

#include <string>

#include "Engine/core/events/Event.h"

namespace Engine {

// A unit of per-frame work: the world, or an overlay such as the HUD.
class Layer {
public:
    explicit Layer(std::string name = "Layer") : m_Name(std::move(name)) {}
    virtual ~Layer() = default;

    virtual void OnAttach() {}
    virtual void OnDetach() {}
    virtual void OnUpdate(float timeStep) { (void)timeStep; }
    virtual void OnEvent(Event& event) { (void)event; }
    virtual void OnImGuiDraw() {}

    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
};

} // namespace Engine
