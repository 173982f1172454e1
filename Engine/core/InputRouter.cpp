#include "Engine/core/InputRouter.h"

#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"

namespace Engine {

bool InputRouter::Press(std::set<int>& editor, std::set<int>& game, int code, bool editors)
{
    (editors ? editor : game).insert(code);
    (editors ? game : editor).erase(code);
    return editors;
}

bool InputRouter::Release(std::set<int>& editor, std::set<int>& game, int code, bool editorsIfUnknown)
{
    if (editor.erase(code))
        return true;
    if (game.erase(code))
        return false;
    // A press from before the window had the input: decided as a press would be.
    return editorsIfUnknown;
}

bool InputRouter::IsEditors(const Event& event)
{
    switch (event.GetEventType()) {
    case EventType::MouseButtonPressed: {
        const int button = static_cast<const MouseButtonEvent&>(event).GetMouseButton();
        return Press(m_EditorButtons, m_GameButtons, button, WantsPointer());
    }
    case EventType::MouseButtonReleased: {
        const int button = static_cast<const MouseButtonEvent&>(event).GetMouseButton();
        return Release(m_EditorButtons, m_GameButtons, button, WantsPointer());
    }
    case EventType::MouseScrolled:
        // Also while a drag that began in the editor goes on outside its windows.
        return WantsPointer() || !m_EditorButtons.empty();
    case EventType::KeyPressed: {
        const auto& press = static_cast<const KeyPressedEvent&>(event);
        const int key = press.GetKeyCode();
        // A repeat follows its first press.
        if (press.IsRepeat() && EditorHoldsKey(key))
            return true;
        if (press.IsRepeat() && m_GameKeys.count(key))
            return false;
        return Press(m_EditorKeys, m_GameKeys, key, TakesText());
    }
    case EventType::KeyReleased:
        return Release(m_EditorKeys, m_GameKeys, static_cast<const KeyEvent&>(event).GetKeyCode(), TakesText());
    case EventType::KeyTyped:
        return TakesText();
    default:
        return false;
    }
}

} // namespace Engine
