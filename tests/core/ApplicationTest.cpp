/*
 * Drives a TestApplication through pushes, events, frames and teardown, and checks in which order
 * its layers are called. The JournalLayers of a test write "name:what" entries into one shared
 * journal, and the test compares what was added since it last emptied it. Most tests send events
 * by hand with OnEvent and step single frames with RunFrame; the last one lets Run loop until a
 * close event. Draw entries appear only while the editor is shown, so a test that needs them sends
 * F4 first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/events/GameEvent.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "support/TestApplication.h"

using namespace Engine;
using TestSupport::JournalLayer;
using TestSupport::TestApplication;
using Journal = JournalLayer::Journal;

namespace {

// Its journal entry is just "Game" behind the layer's name, as in "hud:Game".
class EndOfGame : public GameEvent {
public:
    int GetGameEventType() const override { return 3; }
};

// The game's stack: world layer, menu overlay, HUD overlay, pushed as the game
// pushes them (menu, HUD, then world).
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = std::make_unique<TestApplication>();
        journal = std::make_shared<Journal>();
        // The application owns what is pushed and deletes it, so these raw pointers are good only
        // as long as app lives. A layer removed from the stack is also kept until then.
        menu = new JournalLayer("menu", journal);
        hud = new JournalLayer("hud", journal);
        world = new JournalLayer("world", journal);
        app->PushOverlay(menu);
        app->PushOverlay(hud);
        app->PushLayer(world);
    }

    // What the journal gained since the last call.
    Journal Take()
    {
        // The journal is emptied in place, not replaced, because the layers write to this same
        // object.
        Journal entries = *journal;
        journal->clear();
        return entries;
    }

    // What the journal gained over a frame, without the pointer moves the X
    // server may send in it.
    Journal TakeFrame() { return TestSupport::WithoutPointerMoves(Take()); }

    // Members are destroyed in reverse order, so the fixture's own reference to the journal goes
    // before the application detaches its layers.
    std::unique_ptr<TestApplication> app;
    std::shared_ptr<Journal> journal;
    JournalLayer* menu = nullptr;
    JournalLayer* hud = nullptr;
    JournalLayer* world = nullptr;
};

} // namespace

TEST_F(ApplicationTest, AttachUpdateDrawAndEventsFollowTheGamesPushOrder)
{
    // Attaching happens at the push itself, hence push order here, while updates put the world
    // first although it was pushed last.
    EXPECT_EQ(Take(), (Journal{"menu:Attach", "hud:Attach", "world:Attach"}));

    app->RunFrame();
    EXPECT_EQ(TakeFrame(), (Journal{"world:Update", "menu:Update", "hud:Update"}));
    EXPECT_GT(world->LastTimeStep, 0.0f);

    // Events run against the update order, from the top overlay down to the world.
    KeyReleasedEvent release(65);
    app->OnEvent(release);
    EXPECT_EQ(Take(), (Journal{"hud:KeyReleasedEvent: 65", "menu:KeyReleasedEvent: 65", "world:KeyReleasedEvent: 65"}));

    // The application keeps this press for itself, so no layer journals it; its effect is the Draw
    // entries of the next frame.
    KeyPressedEvent f4(Key::F4, false);
    app->OnEvent(f4);
    app->RunFrame();
    EXPECT_EQ(TakeFrame(), (Journal{"world:Update", "menu:Update", "hud:Update", "world:Draw", "menu:Draw", "hud:Draw"}));
}

TEST_F(ApplicationTest, WhichLayersSeeAnEvent)
{
    // Drops the three Attach entries from SetUp, which would otherwise land in the first row's
    // comparison.
    Take();
    // raisedHandled is set on the event before it is dispatched; seen is what the journal must
    // hold afterwards, top layer first. An empty list means that no layer got the event.
    struct Row {
        const char* what;
        std::function<std::unique_ptr<Event>()> make;
        bool raisedHandled;
        Journal seen;
    };
    // 293 is Key::F4. The flag matters per event type: key 65 raised handled still reaches all
    // three layers because the application clears it, while the scroll raised handled keeps it and
    // reaches none.
    const Row rows[] = {
        {"close is the application's", [] { return std::make_unique<WindowCloseEvent>(); }, false, {}},
        {"0 x 0 resize is swallowed", [] { return std::make_unique<WindowResizeEvent>(0, 0); }, false, {}},
        {"0 x 600 resize is swallowed", [] { return std::make_unique<WindowResizeEvent>(0, 600); }, false, {}},
        {"a real resize passes on, even raised handled", [] { return std::make_unique<WindowResizeEvent>(800, 600); }, true,
         {"hud:WindowResizeEvent: 800, 600", "menu:WindowResizeEvent: 800, 600", "world:WindowResizeEvent: 800, 600"}},
        {"F4 press is the application's", [] { return std::make_unique<KeyPressedEvent>(293, false); }, false, {}},
        {"F4 repeat is the application's", [] { return std::make_unique<KeyPressedEvent>(293, true); }, false, {}},
        {"F4 release passes on", [] { return std::make_unique<KeyReleasedEvent>(293); }, false,
         {"hud:KeyReleasedEvent: 293", "menu:KeyReleasedEvent: 293", "world:KeyReleasedEvent: 293"}},
        {"other key presses are cleared and pass on", [] { return std::make_unique<KeyPressedEvent>(65, false); }, true,
         {"hud:KeyPressedEvent: 65", "menu:KeyPressedEvent: 65", "world:KeyPressedEvent: 65"}},
        {"other events keep the flag they were raised with", [] { return std::make_unique<MouseScrolledEvent>(0.0f, 1.0f); },
         true, {}},
        {"a layer that handles it stops it", [] { return std::make_unique<MouseButtonPressedEvent>(0); }, false,
         {"hud:MouseButtonPressedEvent: 0", "menu:MouseButtonPressedEvent: 0"}},
    };
    // The HUD lies above the menu and still sees the press; the world lies below and must not.
    menu->OnEventHook = [](Event& e) {
        if (e.GetEventType() == EventType::MouseButtonPressed)
            e.Handled = true;
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<Event> event = row.make();
        event->Handled = row.raisedHandled;
        app->OnEvent(*event);
        EXPECT_EQ(Take(), row.seen);
    }
    // The close in the first row ended the running state, yet the later rows were still
    // dispatched: OnEvent does not depend on it.
    EXPECT_FALSE(app->IsRunning());
}

TEST_F(ApplicationTest, EveryF4PressOrRepeatTogglesTheEditor)
{
    // A repeat toggles just like a first press, so the four steps go shown, hidden, shown, hidden.
    const struct {
        KeyPressedEvent press;
        bool shownAfter;
    } steps[] = {{{293, false}, true}, {{293, true}, false}, {{293, true}, true}, {{293, false}, false}};
    EXPECT_FALSE(app->IsEditorShown());
    // Each step is copied because the array is const and dispatch sets Handled on the event.
    for (auto step : steps) {
        app->OnEvent(step.press);
        EXPECT_TRUE(step.press.Handled);
        EXPECT_EQ(app->IsEditorShown(), step.shownAfter);
    }
}

TEST_F(ApplicationTest, ZeroSizeResizeSkipsUpdatesUntilTheNextRealSize)
{
    Take();
    WindowResizeEvent minimize(0, 0);
    app->OnEvent(minimize);
    // Shows the editor, so that the frame leaves Draw entries. Without them an empty journal could
    // not prove that the interface pass ran.
    KeyPressedEvent f4(293, false);
    app->OnEvent(f4);
    app->RunFrame();
    // No updates, but the interface pass still runs, and input still arrives.
    EXPECT_EQ(TakeFrame(), (Journal{"world:Draw", "menu:Draw", "hud:Draw"}));
    MouseMovedEvent move(1.0f, 2.0f);
    app->OnEvent(move);
    // One entry per layer. Take is used here since TakeFrame would filter out the very moves being
    // counted.
    EXPECT_EQ(Take().size(), 3u);

    WindowResizeEvent restore(64, 64);
    app->OnEvent(restore);
    // Drops the entries of the resize itself, which passes on to the layers at 64 x 64.
    Take();
    app->RunFrame();
    EXPECT_EQ(TakeFrame(), (Journal{"world:Update", "menu:Update", "hud:Update", "world:Draw", "menu:Draw", "hud:Draw"}));
}

TEST_F(ApplicationTest, QueuedRemovalHappensOnceAtTheNextFrame)
{
    // The end of the game: the world queues itself, the menu queues the top
    // layer (the world again), the HUD queues itself.
    world->OnEventHook = [this](Event&) { app->QueuePopLayer(world); };
    // Runs before the world's hook, since events go top down. The overlays do not count as the top
    // layer, so the world ends up queued twice and must still be detached once.
    menu->OnEventHook = [this](Event&) { app->QueuePopTopLayer(); };
    hud->OnEventHook = [this](Event&) { app->QueuePopLayer(hud); };
    Take();

    EndOfGame end;
    app->OnEvent(end);
    // Queuing removes nothing yet: every layer saw the event.
    EXPECT_EQ(Take(), (Journal{"hud:Game", "menu:Game", "world:Game"}));
    EXPECT_TRUE(app->IsQueuedForRemoval(world));
    EXPECT_TRUE(app->IsQueuedForRemoval(hud));
    EXPECT_FALSE(app->IsQueuedForRemoval(menu));

    app->RunFrame();
    // Removal follows the queue (HUD, then world) and comes before the updates, so neither layer
    // gets another Update.
    EXPECT_EQ(TakeFrame(), (Journal{"hud:Detach", "world:Detach", "menu:Update"}));
    EXPECT_FALSE(app->IsQueuedForRemoval(world)) << "removed, no longer waiting";
    app->RunFrame();
    EXPECT_EQ(TakeFrame(), (Journal{"menu:Update"}));

    // The removed layers are kept until the application goes, after the stack.
    app.reset();
    // Only the menu is still on the stack and needs a Detach. The other two were detached in the
    // earlier frame and are now just deleted, in the order of their removal.
    EXPECT_EQ(Take(), (Journal{"menu:Detach", "menu:Deleted", "hud:Deleted", "world:Deleted"}));
    EXPECT_FALSE(Application::Exists());
}

TEST_F(ApplicationTest, ARemovalQueuedWhileDetachingWaitsForTheFrameAfter)
{
    struct Chain : JournalLayer {
        using JournalLayer::JournalLayer;
        std::function<void()> onDetach;
        void OnDetach() override
        {
            JournalLayer::OnDetach();
            // onDetach must be set before the layer is detached, as calling an empty std::function
            // throws. That is why the last layer of the chain gets one too, with a null next.
            onDetach();
        }
    };
    // Enough layers that the queue would have to grow while it is walked.
    std::vector<Chain*> chain;
    for (int i = 0; i < 20; ++i) {
        chain.push_back(new Chain("chain" + std::to_string(i), journal));
        app->PushLayer(chain.back());
    }
    for (size_t i = 0; i < chain.size(); ++i) {
        Chain* next = i + 1 < chain.size() ? chain[i + 1] : nullptr;
        // Holds the raw pointer because teardown detaches the remaining layers as well, when the
        // hooks should not go through the fixture's unique_ptr.
        chain[i]->onDetach = [application = app.get(), next] {
            if (next)
                application->QueuePopLayer(next);
        };
    }
    app->QueuePopLayer(chain[0]);
    Take();
    app->RunFrame();
    // chain0 queued chain1 while the queue was being worked through; chain1 must wait, or one
    // frame would take down the whole chain. Counting ignores the updates of the other layers.
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "chain0:Detach"), 1);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "chain1:Detach"), 0);
    Take();
    app->RunFrame();
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "chain1:Detach"), 1);
}

TEST_F(ApplicationTest, QueuePopTopLayerWithOnlyOverlaysDoesNothing)
{
    app->QueuePopLayer(world);
    app->RunFrame();
    // The world went in the frame before, so there is no layer left to pop; both overlays must go
    // on updating.
    app->QueuePopTopLayer();
    Take();
    app->RunFrame();
    EXPECT_EQ(TakeFrame(), (Journal{"menu:Update", "hud:Update"}));
}

TEST_F(ApplicationTest, QueuingRemovalsWhileTheStackIsTornDownDoesNothing)
{
    // Ending the scene on detach can reach game code that queues removals.
    struct Queuer : JournalLayer {
        using JournalLayer::JournalLayer;
        void OnDetach() override
        {
            JournalLayer::OnDetach();
            // Application::Get() has to work even while the application's destructor is detaching
            // layers. Both ways of queuing are tried.
            Engine::Application::Get().QueuePopTopLayer();
            Engine::Application::Get().QueuePopLayer(this);
        }
    };
    app->PushLayer(new Queuer("queuer", journal));
    Take();
    app.reset();
    const Journal entries = Take();
    // Neither request may lead to a second Detach or a second delete.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "queuer:Detach"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "queuer:Deleted"), 1);
}

TEST_F(ApplicationTest, AnEventRaisedDuringDispatchRunsToTheEndFirst)
{
    hud->OnEventHook = [this](Event& e) {
        // The inner event passes through this same hook, so without the type check it would raise
        // itself without end.
        if (e.GetEventType() == EventType::KeyReleased) {
            EndOfGame inner;
            app->OnEvent(inner);
        }
    };
    Take();
    KeyReleasedEvent release(32);
    app->OnEvent(release);
    // The HUD's hook returns only after the inner event has visited all three layers; then the
    // release goes on to the menu and the world.
    EXPECT_EQ(Take(), (Journal{"hud:KeyReleasedEvent: 32", "hud:Game", "menu:Game", "world:Game",
                               "menu:KeyReleasedEvent: 32", "world:KeyReleasedEvent: 32"}));
}

TEST_F(ApplicationTest, RunEndsAfterTheFrameOfTheCloseRequest)
{
    int updates = 0;
    struct Closer : Layer {
        Application* app;
        int* updates;
        void OnUpdate(float) override
        {
            // The count rises before the comparison, so the close goes out in the middle of the
            // third frame. Run finishes that frame and starts no fourth, which leaves updates at
            // 3.
            if (++*updates == 3) {
                WindowCloseEvent close;
                app->OnEvent(close);
            }
        }
    };
    auto* closer = new Closer;
    // Neither pointer has a default, so both are set before Run can call OnUpdate.
    closer->app = app.get();
    closer->updates = &updates;
    app->PushOverlay(closer);
    app->Run();
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(app->IsRunning());
}
