#pragma once

#include <utility>

#include "Engine/core/KeyCodes.h"

namespace Engine {

// Where the scene's systems (character controllers, spectator camera) read the
// keyboard and mouse from. Normally the application's window; tests and tools
// install a source of their own so that a scene can be driven without one.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool IsKeyPressed(int keyCode) const = 0;
    virtual bool IsMouseButtonPressed(int button) const = 0;
    virtual std::pair<float, float> GetMousePosition() const = 0;
};

class SceneInput {
public:
    static bool IsKeyPressed(int keyCode);
    static bool IsMouseButtonPressed(int button);
    static std::pair<float, float> GetMousePosition();

    // The source stays owned by the caller; null goes back to the window.
    // Without a window and without a source nothing is pressed and the
    // cursor stands at (0, 0).
    static void SetSource(const InputSource* source);
};

} // namespace Engine
