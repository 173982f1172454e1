/*
 * Reports that a window is closing or has a new size, both under the application category.
 */
#pragma once

#include <cstdint>
#include <sstream>

#include "Engine/core/events/Event.h"

namespace Engine {

// Has no data to print, so ToString falls back to the base class and gives "WindowClose".
class WindowCloseEvent : public Event {
public:
    EventType GetEventType() const override { return EventType::WindowClose; }
    const char* GetName() const override { return "WindowClose"; }
    int GetCategoryFlags() const override { return EventCategoryApplication; }
};

class WindowResizeEvent : public Event {
public:
    // Stores the size unchecked: a zero width or height reaches the handlers as it is, so they
    // must allow for it before dividing.
    WindowResizeEvent(uint32_t width, uint32_t height) : m_Width(width), m_Height(height) {}

    uint32_t GetWidth() const { return m_Width; }
    uint32_t GetHeight() const { return m_Height; }

    EventType GetEventType() const override { return EventType::WindowResize; }
    const char* GetName() const override { return "WindowResize"; }
    int GetCategoryFlags() const override { return EventCategoryApplication; }
    std::string ToString() const override
    {
        std::ostringstream ss;
        ss << "WindowResizeEvent: " << m_Width << ", " << m_Height;
        return ss.str();
    }

private:
    uint32_t m_Width;
    uint32_t m_Height;
};

} // namespace Engine
