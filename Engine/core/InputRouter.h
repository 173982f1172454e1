#pragma once

#include <functional>
#include <set>
#include <utility>

#include "Engine/core/events/Event.h"

namespace Engine {

// Tells for each mouse press, release and wheel turn and each key press,
// release and typed character whether it is the editor's or the game's, as
// the interface stands when the event arrives: a press over one of the
// editor's windows, and keys while one of its text fields takes text, are the
// editor's. A release goes where its press went, so a button or key held
// across a window's edge neither sticks nor lets go on the other side; while
// the editor holds one, the game's poll sees it up.
class InputRouter {
public:
    // What the interface says, asked at the moment of each event.
    struct Interface {
        // The pointer is over one of the editor's windows, or one of its lists
        // is open (a click anywhere closes it).
        std::function<bool()> WantsPointer;
        // One of the editor's text fields takes typed text.
        std::function<bool()> TakesText;
    };

    explicit InputRouter(Interface interface) : m_Interface(std::move(interface)) {}

    // True when the event is the editor's, so that the game must not see it.
    // Other events are nobody's business here: false.
    bool IsEditors(const Event& event);

    // Whether the editor took the press of that key or button and it is held.
    bool EditorHoldsKey(int key) const { return m_EditorKeys.count(key) != 0; }
    bool EditorHoldsButton(int button) const { return m_EditorButtons.count(button) != 0; }

private:
    // A press decides anew; it is remembered until its release, which follows it.
    static bool Press(std::set<int>& editor, std::set<int>& game, int code, bool editors);
    static bool Release(std::set<int>& editor, std::set<int>& game, int code, bool editorsIfUnknown);

    bool WantsPointer() const { return m_Interface.WantsPointer && m_Interface.WantsPointer(); }
    bool TakesText() const { return m_Interface.TakesText && m_Interface.TakesText(); }

    Interface m_Interface;
    std::set<int> m_EditorKeys, m_GameKeys;
    std::set<int> m_EditorButtons, m_GameButtons;
};

} // namespace Engine
