#pragma once

#include <utility>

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

// GLFW's numbers of the keys and buttons the scene polls.
namespace Key {
constexpr int Space = 32;
constexpr int A = 65;
constexpr int D = 68;
constexpr int S = 83;
constexpr int W = 87;
constexpr int PageUp = 266;
constexpr int PageDown = 267;
constexpr int LeftShift = 340;
constexpr int LeftControl = 341;
} // namespace Key

namespace MouseButton {
constexpr int Left = 0;
} // namespace MouseButton

} // namespace Engine
