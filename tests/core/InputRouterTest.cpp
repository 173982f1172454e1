// Which input is the editor's: presses follow the pointer, keys the text
// field, and every release follows its press.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/InputRouter.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"

using namespace Engine;

namespace {

// One step of a gesture: where the pointer is and whether a field takes text
// when the event arrives, the event, and whose it must be.
struct Step {
    // Both are copied into the variables the router's questions read just before the event is
    // routed, so they describe that moment and not the one when the button or key went down.
    bool OverEditor;
    bool Typing;
    // "press B", "release B", "wheel", "key K", "repeat K", "up K", "char", with
    // B a button and K a key of CodeOf.
    std::string Event;
    // The answer IsEditors must give for this step: true for the editor, false for the game.
    bool Editors;
};

// The steps of a gesture run in order through one router, so a release is judged by the press that
// an earlier step left behind.
struct Gesture {
    const char* Name;
    std::vector<Step> Steps;
    // Held afterwards, as the game's poll leaves them out: the left button, key W.
    bool EditorHoldsButton;
    bool EditorHoldsW;
};

// A name outside the four fails the expectation but still yields Enter, because EXPECT lets the
// test go on. A further key needs its own branch before that line.
int CodeOf(const std::string& name)
{
    if (name == "Left")
        return MouseButton::Left;
    if (name == "Right")
        return MouseButton::Right;
    if (name == "W")
        return Key::W;
    EXPECT_EQ(name, "Enter");
    return Key::Enter;
}

// Turns a step's text into a real event and returns the router's answer. "repeat W" splits into
// the kind "repeat" and the code Key::W, which become a KeyPressedEvent with its repeat flag set.
bool Route(InputRouter& router, const std::string& text)
{
    const auto space = text.find(' ');
    const std::string kind = text.substr(0, space);
    // "wheel" and "char" have no space and so no code. Without this check npos + 1 would wrap to 0
    // and the whole word would go to CodeOf as a name.
    const int code = space == std::string::npos ? 0 : CodeOf(text.substr(space + 1));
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
    // A first press and a repeat are the same event type and differ only in the flag, which lets
    // "walking, then a field takes text" check that a repeat stays with the game.
    if (kind == "key" || kind == "repeat") {
        KeyPressedEvent event(code, kind == "repeat");
        return router.IsEditors(event);
    }
    if (kind == "up") {
        KeyReleasedEvent event(code);
        return router.IsEditors(event);
    }
    // Any kind not matched above ends here as a typed 'w', a misspelt one included.
    KeyTypedEvent event('w');
    return router.IsEditors(event);
}

} // namespace

TEST(InputRouter, PressesFollowThePointerKeysTheTextFieldAndReleasesTheirPress)
{
    // Each step reads: pointer over the editor, field takes text, event, editor's. In "a drag out
    // of the editor" the press is the editor's at true, and the release stays the editor's
    // although the pointer is then at false.
    const Gesture gestures[] = {
        {"a click on an editor window", {{true, false, "press Left", true}, {true, false, "release Left", true}},
         false, false},
        {"a click on the game", {{false, false, "press Left", false}, {false, false, "release Left", false}}, false,
         false},
        {"a drag out of the editor", {{true, false, "press Left", true}, {false, false, "release Left", true}}, false,
         false},
        {"a charge carried over the editor",
         {{false, false, "press Left", false}, {true, false, "release Left", false}}, false, false},
        {"held in the editor", {{true, false, "press Left", true}}, true, false},
        {"held in the game, pointer now on the editor",
         {{false, false, "press Left", false}, {true, false, "press Right", true}}, false, false},
        {"the wheel", {{true, false, "wheel", true}, {false, false, "wheel", false}}, false, false},
        {"the wheel while the editor drags", {{true, false, "press Left", true}, {false, false, "wheel", true}}, true,
         false},
        {"typing", {{true, true, "key W", true}, {true, true, "char", true}, {true, true, "repeat W", true}}, false,
         true},
        {"typing over the game", {{false, true, "key W", true}, {false, true, "char", true}}, false, true},
        {"a key typed, released after Enter", {{false, true, "key W", true}, {false, false, "up W", true}}, false,
         false},
        {"walking, then a field takes text",
         {{false, false, "key W", false}, {false, true, "repeat W", false}, {false, true, "up W", false}}, false,
         false},
        {"walking with the pointer on the editor", {{true, false, "key W", false}, {true, false, "char", false}}, false,
         false},
        {"Enter ends the text", {{false, true, "key Enter", true}, {false, false, "up Enter", true}}, false, false},
    };
    for (const Gesture& gesture : gestures) {
        bool overEditor = false, typing = false;
        // A fresh router for each gesture keeps a button or key held at the end of one row out of
        // the next. The lambdas capture by reference, so they see the values set for each step.
        InputRouter router({[&] { return overEditor; }, [&] { return typing; }});
        for (const Step& step : gesture.Steps) {
            overEditor = step.OverEditor;
            typing = step.Typing;
            EXPECT_EQ(Route(router, step.Event), step.Editors) << gesture.Name << ": " << step.Event;
        }
        // What is still held counts only if the editor got the press: "held in the editor" ends
        // true, while "held in the game, pointer now on the editor" ends false for the left
        // button.
        EXPECT_EQ(router.EditorHoldsButton(MouseButton::Left), gesture.EditorHoldsButton) << gesture.Name;
        EXPECT_EQ(router.EditorHoldsKey(Key::W), gesture.EditorHoldsW) << gesture.Name;
        // The one gesture that presses Enter also releases it, so no row may end with it held.
        EXPECT_FALSE(router.EditorHoldsKey(Key::Enter)) << gesture.Name;
    }
}

TEST(InputRouter, OtherEventsAndAnInterfaceWithoutAnswersAreTheGames)
{
    // With no functions to ask, the router must still answer, and a press and a typed character
    // both fall to the game.
    InputRouter router({nullptr, nullptr});
    MouseButtonPressedEvent press(MouseButton::Left);
    KeyTypedEvent typed('a');
    MouseMovedEvent moved(3.0f, 4.0f);
    EXPECT_FALSE(router.IsEditors(press));
    EXPECT_FALSE(router.IsEditors(typed));

    bool always = true;
    // Both questions say yes here, so a false for the movement can only come from the kind of
    // event.
    InputRouter editor({[&] { return always; }, [&] { return always; }});
    EXPECT_FALSE(editor.IsEditors(moved)) << "movement is not routed";
}
