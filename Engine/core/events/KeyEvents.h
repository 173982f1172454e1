/*
 * Carries a key or character code to the handlers of a keyboard event. The shared base holds the
 * code and answers the category question, while the concrete classes add the type, the name and
 * the log text. The code is set at construction and has no setter, so handlers can change only the
 * inherited Handled flag.
 */
#pragma once

#include <sstream>

#include "Engine/core/events/Event.h"

namespace Engine {

// Base of the key events; the key code is one of Engine::Key
// (Engine/core/KeyCodes.h), for a typed key the character's code point.
class KeyEvent : public Event {
public:
    int GetKeyCode() const { return m_KeyCode; }
    // The two bits make 2 | 4 = 6, so IsInCategory answers true for Input as well as for Keyboard.
    int GetCategoryFlags() const override { return EventCategoryInput | EventCategoryKeyboard; }

protected:
    explicit KeyEvent(int keyCode) : m_KeyCode(keyCode) {}

    // Key codes are written as unsigned decimals.
    unsigned int CodeForText() const { return static_cast<unsigned int>(m_KeyCode); }

    int m_KeyCode;
};

class KeyPressedEvent : public KeyEvent {
public:
    KeyPressedEvent(int keyCode, bool repeat) : KeyEvent(keyCode), m_Repeat(repeat) {}

    bool IsRepeat() const { return m_Repeat; }

    EventType GetEventType() const override { return EventType::KeyPressed; }
    const char* GetName() const override { return "KeyPressed"; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        ss << "KeyPressedEvent: " << CodeForText();
        // A held key with code 65 reads "KeyPressedEvent: 65 (Repeated)", its first press just
        // "KeyPressedEvent: 65".
        if (m_Repeat)
            ss << " (Repeated)";
        return ss.str();
    }

private:
    bool m_Repeat;
};

class KeyReleasedEvent : public KeyEvent {
public:
    explicit KeyReleasedEvent(int keyCode) : KeyEvent(keyCode) {}

    EventType GetEventType() const override { return EventType::KeyReleased; }
    const char* GetName() const override { return "KeyReleased"; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        ss << "KeyReleasedEvent: " << CodeForText();
        return ss.str();
    }
};

// GetKeyCode returns a code point here, so check the event type before comparing it with key
// codes.
class KeyTypedEvent : public KeyEvent {
public:
    explicit KeyTypedEvent(int codePoint) : KeyEvent(codePoint) {}

    EventType GetEventType() const override { return EventType::KeyTyped; }
    const char* GetName() const override { return "KeyTyped"; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        ss << "KeyTypedEvent: " << CodeForText();
        return ss.str();
    }
};

} // namespace Engine
