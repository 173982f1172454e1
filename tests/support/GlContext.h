#pragma once

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

struct GLFWwindow;

namespace TestSupport {

// A small GLFW window with an OpenGL 4.5 context made current and loaded,
// without an application. GLFW is initialised here and left initialised, as
// the engine's window leaves it, so that tests can run one after another in
// one process.
class GlContextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GLFWwindow* Window() const { return m_Window; }

    // RGBA of one pixel of the framebuffer bound for reading (y from the bottom).
    static std::array<uint8_t, 4> ReadPixel(int x, int y);

    static constexpr int Width = 64;
    static constexpr int Height = 64;

private:
    GLFWwindow* m_Window = nullptr;
};

} // namespace TestSupport
