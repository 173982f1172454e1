/*
 * Pins down what events report about themselves: type number, name, category bits and text, plus
 * the unhandled state they start in. A table holds one event per row and a single loop checks them
 * all; a second test covers combining and querying category bits.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/GameEvent.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/core/events/WindowEvents.h"

using namespace Engine;

namespace {

class TestGameEvent : public GameEvent {
public:
    int GetGameEventType() const override { return 3; }
};

// type and categories are plain numbers rather than enum names, so that renumbering an enum makes
// the test fail.
struct EventRow {
    // Held through the base class, so the checks go through the interface that layers see.
    std::shared_ptr<Event> event;
    int type;
    const char* name;
    int categories;
    const char* text;
};

} // namespace

TEST(Events, TypeNameCategoriesAndText)
{
    // Categories are sums of bits: a mouse button's 26 is 16 + 8 + 2, while a move or scroll has
    // 10, which is 8 + 2. Codes appear in the text as decimals, so 0x263A reads 9786.
    const EventRow rows[] = {
        {std::make_shared<WindowCloseEvent>(), 1, "WindowClose", 1, "WindowClose"},
        {std::make_shared<WindowResizeEvent>(1280, 750), 2, "WindowResize", 1, "WindowResizeEvent: 1280, 750"},
        {std::make_shared<KeyPressedEvent>(Key::A, false), 6, "KeyPressed", 6, "KeyPressedEvent: 65"},
        {std::make_shared<KeyPressedEvent>(Key::F4, true), 6, "KeyPressed", 6, "KeyPressedEvent: 293 (Repeated)"},
        {std::make_shared<KeyReleasedEvent>(Key::Escape), 7, "KeyReleased", 6, "KeyReleasedEvent: 256"},
        {std::make_shared<KeyTypedEvent>(0x263A), 8, "KeyTyped", 6, "KeyTypedEvent: 9786"},
        {std::make_shared<MouseButtonPressedEvent>(MouseButton::Right), 9, "MouseButtonPressed", 26,
         "MouseButtonPressedEvent: 1"},
        {std::make_shared<MouseButtonReleasedEvent>(MouseButton::Middle), 10, "MouseButtonReleased", 26,
         "MouseButtonReleasedEvent: 2"},
        {std::make_shared<MouseMovedEvent>(640.0f, 360.5f), 11, "MouseMoved", 10, "MouseMovedEvent: 640, 360.5"},
        {std::make_shared<MouseScrolledEvent>(0.0f, -1.25f), 12, "MouseScrolled", 10, "MouseScrolledEvent: 0, -1.25"},
        {std::make_shared<TestGameEvent>(), 14, "Game", 64, "Game"},
    };

    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(static_cast<int>(row.event->GetEventType()), row.type);
        EXPECT_STREQ(row.event->GetName(), row.name);
        EXPECT_EQ(row.event->GetCategoryFlags(), row.categories);
        EXPECT_EQ(row.event->ToString(), row.text);
        EXPECT_FALSE(row.event->Handled);
    }
}

TEST(Events, CategoryOperatorCombinesBits)
{
    EXPECT_EQ(EventCategoryInput | EventCategoryKeyboard, 6);
    // The result of the first operator has to be accepted as an operand of the second.
    EXPECT_EQ((EventCategoryInput | EventCategoryMouse) | EventCategoryMouseButton, 26);
    MouseButtonPressedEvent press(MouseButton::Left);
    EXPECT_TRUE(press.IsInCategory(EventCategoryMouseButton));
    EXPECT_FALSE(press.IsInCategory(EventCategoryKeyboard));
}
