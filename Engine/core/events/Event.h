#pragma once

#include <functional>
#include <string>

namespace Engine {

// Type numbers of the engine's events. 3, 4 and 5 are reserved and have no class.
enum class EventType : int {
    None = 0,
    WindowClose = 1,
    WindowResize = 2,
    KeyPressed = 6,
    KeyReleased = 7,
    KeyTyped = 8,
    MouseButtonPressed = 9,
    MouseButtonReleased = 10,
    MouseMoved = 11,
    MouseScrolled = 12,
    Collision = 13,
    Game = 14,
};

// Category bits; or-ed together with operator| into an int.
enum EventCategory : int {
    EventCategoryApplication = 1,
    EventCategoryInput = 2,
    EventCategoryKeyboard = 4,
    EventCategoryMouse = 8,
    EventCategoryMouseButton = 16,
    EventCategoryCollision = 32,
    EventCategoryGame = 64,
};

constexpr int operator|(EventCategory a, EventCategory b)
{
    return static_cast<int>(a) | static_cast<int>(b);
}

// Base of every event. Events live on the raiser's stack and are dispatched
// synchronously by reference; nobody keeps one after its dispatch.
class Event {
public:
    virtual ~Event() = default;

    virtual EventType GetEventType() const = 0;
    virtual const char* GetName() const = 0;
    virtual int GetCategoryFlags() const = 0;
    virtual std::string ToString() const { return GetName(); }

    bool IsInCategory(EventCategory category) const { return (GetCategoryFlags() & category) != 0; }

    bool Handled = false;
};

using EventCallback = std::function<void(Event&)>;

} // namespace Engine
