/*
 * Answers key, mouse button and cursor queries from the installed source if there is one,
 * otherwise from Input, which is asked only while an Application exists.
 */
#include "Engine/scene/SceneInput.h"

#include "Engine/core/Application.h"
#include "Engine/core/Input.h"

namespace Engine {

namespace {

// Borrowed and shared by all callers, so a source must be replaced or cleared through SetSource
// before it is destroyed.
const InputSource* s_Source = nullptr;

} // namespace

bool SceneInput::IsKeyPressed(int keyCode)
{
    if (s_Source)
        return s_Source->IsKeyPressed(keyCode);
    return Application::Exists() && Input::IsKeyPressed(keyCode);
}

bool SceneInput::IsMouseButtonPressed(int button)
{
    if (s_Source)
        return s_Source->IsMouseButtonPressed(button);
    return Application::Exists() && Input::IsMouseButtonPressed(button);
}

std::pair<float, float> SceneInput::GetMousePosition()
{
    if (s_Source)
        return s_Source->GetMousePosition();
    if (!Application::Exists())
        return {0.0f, 0.0f};
    return Input::GetMousePosition();
}

void SceneInput::SetSource(const InputSource* source)
{
    s_Source = source;
}

} // namespace Engine
