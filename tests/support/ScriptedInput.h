#pragma once

#include <set>
#include <utility>

#include "Engine/scene/SceneInput.h"

namespace TestSupport {

// Keys, buttons and a cursor that a test sets by hand; installed as the
// scene's input source for the object's life.
class ScriptedInput : public Engine::InputSource {
public:
    ScriptedInput() { Engine::SceneInput::SetSource(this); }
    ~ScriptedInput() override { Engine::SceneInput::SetSource(nullptr); }

    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void Press(int code) { m_Pressed.insert(code); }
    void Release(int code) { m_Pressed.erase(code); }
    void ReleaseAll() { m_Pressed.clear(); }
    void MoveMouse(float x, float y) { m_Mouse = {x, y}; }

    bool IsKeyPressed(int keyCode) const override { return m_Pressed.count(keyCode) != 0; }
    // Buttons share the set with keys: GLFW's button numbers (0..7) are no key codes.
    bool IsMouseButtonPressed(int button) const override { return m_Pressed.count(button) != 0; }
    std::pair<float, float> GetMousePosition() const override { return m_Mouse; }

private:
    std::set<int> m_Pressed;
    std::pair<float, float> m_Mouse{0.0f, 0.0f};
};

} // namespace TestSupport
