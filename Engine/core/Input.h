#pragma once

#include <utility>

namespace Engine {

// Polls the application window's input state. Key and button codes are those
// of Engine/core/KeyCodes.h. A key or button pressed for the editor (see
// InputRouter) reads as up.
class Input {
public:
    // Pressed or repeating.
    static bool IsKeyPressed(int keyCode);
    static bool IsMouseButtonPressed(int button);
    // Cursor position in window coordinates.
    static std::pair<float, float> GetMousePosition();
};

} // namespace Engine
