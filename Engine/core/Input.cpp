/*
 * Answers polls of the keyboard and mouse from the state GLFW keeps for the application's window,
 * then masks keys and buttons with what the input router says the editor holds. Codes go to GLFW
 * untranslated; the assertions below stop the build if a listed one differs. GLFW's state changes
 * only as it processes events, so a press shows here no sooner than that.
 */
#include "Engine/core/Input.h"

#include <GLFW/glfw3.h>

#include "Engine/core/Application.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/WindowImpl.h"

namespace Engine {

// The window passes GLFW's codes on unchanged, in its events and its polls.
static_assert(Key::Space == GLFW_KEY_SPACE && Key::Comma == GLFW_KEY_COMMA && Key::Period == GLFW_KEY_PERIOD);
static_assert(Key::A == GLFW_KEY_A && Key::D == GLFW_KEY_D && Key::E == GLFW_KEY_E && Key::Q == GLFW_KEY_Q &&
              Key::S == GLFW_KEY_S && Key::W == GLFW_KEY_W);
static_assert(Key::Escape == GLFW_KEY_ESCAPE && Key::Enter == GLFW_KEY_ENTER && Key::PageUp == GLFW_KEY_PAGE_UP && Key::PageDown == GLFW_KEY_PAGE_DOWN);
static_assert(Key::F1 == GLFW_KEY_F1 && Key::F2 == GLFW_KEY_F2 && Key::F4 == GLFW_KEY_F4 && Key::F11 == GLFW_KEY_F11);
static_assert(Key::KeypadSubtract == GLFW_KEY_KP_SUBTRACT && Key::KeypadAdd == GLFW_KEY_KP_ADD);
static_assert(Key::LeftShift == GLFW_KEY_LEFT_SHIFT && Key::LeftControl == GLFW_KEY_LEFT_CONTROL);
static_assert(MouseButton::Left == GLFW_MOUSE_BUTTON_LEFT && MouseButton::Right == GLFW_MOUSE_BUTTON_RIGHT &&
              MouseButton::Middle == GLFW_MOUSE_BUTTON_MIDDLE);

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
    // A W typed into one of the editor's text fields is down for GLFW but held by the editor, so
    // this gives false until the key is released and pressed again for the game.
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
    // Not masked by the router: the position is given even while the editor has the pointer.
    glfwGetCursorPos(NativeWindow(), &x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

} // namespace Engine
