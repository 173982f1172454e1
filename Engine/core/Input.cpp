#include "Engine/core/Input.h"

#include <GLFW/glfw3.h>

#include "Engine/core/Application.h"
#include "Engine/core/WindowImpl.h"

namespace Engine {

namespace {

GLFWwindow* NativeWindow()
{
    return GlfwWindowOf(Application::Get().GetWindow());
}

} // namespace

// A key or button whose press the editor took is up for the game.
bool Input::IsKeyPressed(int keyCode)
{
    int state = glfwGetKey(NativeWindow(), keyCode);
    return (state == GLFW_PRESS || state == GLFW_REPEAT) && !Application::Get().GetInputRouter().EditorHoldsKey(keyCode);
}

bool Input::IsMouseButtonPressed(int button)
{
    return glfwGetMouseButton(NativeWindow(), button) == GLFW_PRESS &&
           !Application::Get().GetInputRouter().EditorHoldsButton(button);
}

std::pair<float, float> Input::GetMousePosition()
{
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(NativeWindow(), &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace Engine
