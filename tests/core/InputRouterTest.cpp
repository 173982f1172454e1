// Which input is the editor's: presses follow the pointer, keys the text
// field, and every release follows its press.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/InputRouter.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"

using namespace Engine;

namespace {

// One step of a gesture: where the pointer is and whether a field takes text
// when the event arrives, the event, and whose it must be.
struct Step {
    bool OverEditor;
    bool Typing;
    std::string Event; // "press N", "release N", "wheel", "key K", "repeat K", "up K", "char"
    bool Editors;
};

struct Gesture {
    const char* Name;
    std::vector<Step> Steps;
    // Held afterwards, as the game's poll leaves them out: button 0, key W.
    bool EditorHoldsButton;
    bool EditorHoldsW;
};

constexpr int W = 87;
constexpr int Enter = 257;

bool Route(InputRouter& router, const std::string& text)
{
    const auto space = text.find(' ');
    const std::string kind = text.substr(0, space);
    const int code = space == std::string::npos ? 0 : std::stoi(text.substr(space + 1));
    if (kind == "press") {
        MouseButtonPressedEvent event(code);
        return router.IsEditors(event);
    }
    if (kind == "release") {
        MouseButtonReleasedEvent event(code);
        return router.IsEditors(event);
    }
    if (kind == "wheel") {
        MouseScrolledEvent event(0.0f, 1.0f);
        return router.IsEditors(event);
    }
    if (kind == "key" || kind == "repeat") {
        KeyPressedEvent event(code, kind == "repeat");
        return router.IsEditors(event);
    }
    if (kind == "up") {
        KeyReleasedEvent event(code);
        return router.IsEditors(event);
    }
    KeyTypedEvent event('w');
    return router.IsEditors(event);
}

} // namespace

TEST(InputRouter, PressesFollowThePointerKeysTheTextFieldAndReleasesTheirPress)
{
    const Gesture gestures[] = {
        {"a click on an editor window", {{true, false, "press 0", true}, {true, false, "release 0", true}}, false, false},
        {"a click on the game", {{false, false, "press 0", false}, {false, false, "release 0", false}}, false, false},
        {"a drag out of the editor", {{true, false, "press 0", true}, {false, false, "release 0", true}}, false, false},
        {"a charge carried over the editor", {{false, false, "press 0", false}, {true, false, "release 0", false}}, false,
         false},
        {"held in the editor", {{true, false, "press 0", true}}, true, false},
        {"held in the game, pointer now on the editor", {{false, false, "press 0", false}, {true, false, "press 1", true}},
         false, false},
        {"the wheel", {{true, false, "wheel", true}, {false, false, "wheel", false}}, false, false},
        {"the wheel while the editor drags", {{true, false, "press 0", true}, {false, false, "wheel", true}}, true, false},
        {"typing", {{true, true, "key 87", true}, {true, true, "char", true}, {true, true, "repeat 87", true}}, false, true},
        {"typing over the game", {{false, true, "key 87", true}, {false, true, "char", true}}, false, true},
        {"a key typed, released after Enter", {{false, true, "key 87", true}, {false, false, "up 87", true}}, false, false},
        {"walking, then a field takes text", {{false, false, "key 87", false}, {false, true, "repeat 87", false},
                                             {false, true, "up 87", false}}, false, false},
        {"walking with the pointer on the editor", {{true, false, "key 87", false}, {true, false, "char", false}}, false,
         false},
        {"Enter ends the text", {{false, true, "key 257", true}, {false, false, "up 257", true}}, false, false},
    };
    for (const Gesture& gesture : gestures) {
        bool overEditor = false, typing = false;
        InputRouter router({[&] { return overEditor; }, [&] { return typing; }});
        for (const Step& step : gesture.Steps) {
            overEditor = step.OverEditor;
            typing = step.Typing;
            EXPECT_EQ(Route(router, step.Event), step.Editors) << gesture.Name << ": " << step.Event;
        }
        EXPECT_EQ(router.EditorHoldsButton(0), gesture.EditorHoldsButton) << gesture.Name;
        EXPECT_EQ(router.EditorHoldsKey(W), gesture.EditorHoldsW) << gesture.Name;
        EXPECT_FALSE(router.EditorHoldsKey(Enter)) << gesture.Name;
    }
}

TEST(InputRouter, OtherEventsAndAnInterfaceWithoutAnswersAreTheGames)
{
    InputRouter router({nullptr, nullptr});
    MouseButtonPressedEvent press(0);
    KeyTypedEvent typed('a');
    MouseMovedEvent moved(3.0f, 4.0f);
    EXPECT_FALSE(router.IsEditors(press));
    EXPECT_FALSE(router.IsEditors(typed));

    bool always = true;
    InputRouter editor({[&] { return always; }, [&] { return always; }});
    EXPECT_FALSE(editor.IsEditors(moved)) << "movement is not routed";
}
