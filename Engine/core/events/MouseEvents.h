/*
 * Describes pointer movement, scrolling and button changes as events that hold their values from
 * construction on. Movement and scrolling stand alone with a pair of floats each; the two button
 * events share a base that keeps the button, its categories and the text format. Handlers tell
 * them apart by GetEventType or filter them by category bits.
 */
#pragma once

#include <sstream>

#include "Engine/core/events/Event.h"

namespace Engine {

class MouseMovedEvent : public Event {
public:
    MouseMovedEvent(float x, float y) : m_X(x), m_Y(y) {}

    float GetX() const { return m_X; }
    float GetY() const { return m_Y; }

    EventType GetEventType() const override { return EventType::MouseMoved; }
    const char* GetName() const override { return "MouseMoved"; }
    // Without the MouseButton bit, so a filter on buttons passes movement by.
    int GetCategoryFlags() const override { return EventCategoryInput | EventCategoryMouse; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        // The stream's default precision keeps six significant digits: 1234.567 is written as
        // 1234.57. Take exact values from the getters, not from this text.
        ss << "MouseMovedEvent: " << m_X << ", " << m_Y;
        return ss.str();
    }

private:
    float m_X;
    float m_Y;
};

class MouseScrolledEvent : public Event {
public:
    MouseScrolledEvent(float xOffset, float yOffset) : m_XOffset(xOffset), m_YOffset(yOffset) {}

    float GetXOffset() const { return m_XOffset; }
    float GetYOffset() const { return m_YOffset; }

    EventType GetEventType() const override { return EventType::MouseScrolled; }
    const char* GetName() const override { return "MouseScrolled"; }
    int GetCategoryFlags() const override { return EventCategoryInput | EventCategoryMouse; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        ss << "MouseScrolledEvent: " << m_XOffset << ", " << m_YOffset;
        return ss.str();
    }

private:
    float m_XOffset;
    float m_YOffset;
};

// Base of the button events; the button is one of Engine::MouseButton
// (Engine/core/KeyCodes.h).
class MouseButtonEvent : public Event {
public:
    int GetMouseButton() const { return m_Button; }
    int GetCategoryFlags() const override
    {
        // The bits add up to 2 + 8 + 16 = 26, so a handler that filters on EventCategoryMouse
        // receives button events along with movement and scrolling.
        return EventCategoryInput | EventCategoryMouse | EventCategoryMouseButton;
    }

protected:
    explicit MouseButtonEvent(int button) : m_Button(button) {}

    // Both button events build their text here. The prefix brings its own colon and space, and the
    // button is written unsigned: button 0 gives "MouseButtonPressedEvent: 0".
    std::string TextWithPrefix(const char* prefix) const
    {
        std::ostringstream ss;
        ss << prefix << static_cast<unsigned int>(m_Button);
        return ss.str();
    }

    int m_Button;
};

class MouseButtonPressedEvent : public MouseButtonEvent {
public:
    explicit MouseButtonPressedEvent(int button) : MouseButtonEvent(button) {}

    EventType GetEventType() const override { return EventType::MouseButtonPressed; }
    const char* GetName() const override { return "MouseButtonPressed"; }
    std::string ToString() const override { return TextWithPrefix("MouseButtonPressedEvent: "); }
};

class MouseButtonReleasedEvent : public MouseButtonEvent {
public:
    explicit MouseButtonReleasedEvent(int button) : MouseButtonEvent(button) {}

    EventType GetEventType() const override { return EventType::MouseButtonReleased; }
    const char* GetName() const override { return "MouseButtonReleased"; }
    std::string ToString() const override { return TextWithPrefix("MouseButtonReleasedEvent: "); }
};

} // namespace Engine
