#pragma once

namespace Engine {

// The key and mouse-button codes of the engine's events and input polls. The
// numbers are GLFW's, so the window hands its codes on as they come
// (Input.cpp checks that the two agree), but only the window's platform files
// see GLFW itself.
namespace Key {
constexpr int Space = 32;
constexpr int Comma = 44;
constexpr int Period = 46;
constexpr int A = 65;
constexpr int D = 68;
constexpr int E = 69;
constexpr int Q = 81;
constexpr int S = 83;
constexpr int W = 87;
constexpr int Escape = 256;
constexpr int Enter = 257;
constexpr int PageUp = 266;
constexpr int PageDown = 267;
constexpr int F1 = 290;
constexpr int F2 = 291;
constexpr int F4 = 293;
constexpr int F11 = 300;
constexpr int KeypadSubtract = 333;
constexpr int KeypadAdd = 334;
constexpr int LeftShift = 340;
constexpr int LeftControl = 341;
} // namespace Key

namespace MouseButton {
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Middle = 2;
} // namespace MouseButton

} // namespace Engine
