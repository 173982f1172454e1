/*
 * Checks the game's events: their kind, payload and common event traits, raising one while no
 * application exists, and an end of game raised in the middle of another dispatch. For the last,
 * an application gets two recording layers that append to one shared vector, so the order of its
 * entries is the order in which the layers saw the events. The second test needs a process without
 * an application; the third makes one and lets it go at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/core/Application.h"
#include "Engine/core/events/WindowEvents.h"
#include "GameEvents.h"

using namespace Engine;

namespace {

struct GameEventRow {
    std::shared_ptr<GameEvent> event;
    GameEventType kind;
};

} // namespace

TEST(GameEvents, EveryKindIsAGameEventWithItsPayload)
{
    const GameEventRow rows[] = {
        {std::make_shared<CharacterHealthEvent>(-12.5f), GameEventType::CharacterHealth},
        {std::make_shared<CharacterManaEvent>(42.0f), GameEventType::CharacterMana},
        {std::make_shared<MonsterDiedEvent>(), GameEventType::MonsterDied},
        {std::make_shared<GameEndEvent>(true), GameEventType::GameEnd},
        {std::make_shared<MenuEvent>(false), GameEventType::Menu},
    };
    // The rows stand in the order of the kinds' numbers from 0 to 4; a new kind needs its row at
    // the matching place and a higher bound in the inner loop.
    int expectedKind = 0;
    for (const GameEventRow& row : rows) {
        SCOPED_TRACE(expectedKind);
        EXPECT_EQ(row.event->GetGameEventType(), expectedKind++);
        EXPECT_EQ(row.event->GetEventType(), EventType::Game);
        EXPECT_STREQ(row.event->GetName(), "Game");
        EXPECT_EQ(row.event->GetCategoryFlags(), 64);
        EXPECT_EQ(row.event->ToString(), "Game");
        EXPECT_FALSE(row.event->Handled);
        // Only the matching kind is recognised.
        for (int other = 0; other < 5; ++other) {
            const bool same = other == static_cast<int>(row.kind);
            // The base type as template argument fits every row, so the kind number alone decides
            // between a pointer and null.
            EXPECT_EQ(AsGameEvent<GameEvent>(*row.event, static_cast<GameEventType>(other)) != nullptr, same);
        }
    }

    CharacterHealthEvent health(-12.5f);
    EXPECT_EQ(AsGameEvent<CharacterHealthEvent>(health, GameEventType::CharacterHealth)->GetHealth(), -12.5f);
    EXPECT_EQ(CharacterManaEvent(42.0f).GetMana(), 42.0f);
    EXPECT_TRUE(GameEndEvent(true).IsWon());
    EXPECT_FALSE(GameEndEvent(false).IsWon());
    EXPECT_TRUE(MenuEvent(true).IsOpen());
    EXPECT_FALSE(MenuEvent(false).IsOpen());

    WindowCloseEvent close;
    // A window event carries no game kind at all, so it must give null and not be taken for a
    // GameEndEvent.
    EXPECT_EQ(AsGameEvent<GameEndEvent>(close, GameEventType::GameEnd), nullptr);
}

TEST(GameEvents, RaisingWithoutAnApplicationDoesNothing)
{
    // An assertion rather than an expectation: with an application alive, the calls below would be
    // dispatched to its layers.
    ASSERT_FALSE(Application::Exists());
    RaiseGameLost();
    RaiseGameWon();
}

namespace {

// Records what reaches it; on a health of zero or less it ends the game from
// inside the dispatch, as the HUD does.
class RecordingLayer : public Layer {
public:
    RecordingLayer(std::string name, std::vector<std::string>& log, bool decides)
        : Layer(std::move(name)), m_Log(log), m_Decides(decides)
    {
    }

    void OnEvent(Event& event) override
    {
        if (auto* end = AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd)) {
            m_Log.push_back(GetName() + (end->IsWon() ? ": won" : ": lost"));
            // Leaves the end of the game unhandled so that the layer below gets it too.
            event.Handled = false;
            return;
        }
        if (auto* health = AsGameEvent<CharacterHealthEvent>(event, GameEventType::CharacterHealth)) {
            // The cast drops the decimals, so 0.0f is logged as "0". The entry is made before the
            // game is ended below, which puts "HUD: health 0" ahead of "HUD: lost".
            m_Log.push_back(GetName() + ": health " + std::to_string(static_cast<int>(health->GetHealth())));
            if (m_Decides && health->GetHealth() <= 0.0f)
                RaiseGameLost();
        }
    }

private:
    std::vector<std::string>& m_Log;
    bool m_Decides;
};

std::unique_ptr<Application> MakeApplication()
{
    WindowSettings window;
    window.Width = 64;
    window.Height = 64;
    return std::make_unique<Application>(DisplaySettings{}, window);
}

} // namespace

TEST(GameEvents, EndOfGameTravelsDownTheStackFromInsideAnotherDispatch)
{
    auto app = MakeApplication();
    std::vector<std::string> log;
    app->PushLayer(new RecordingLayer("World", log, false));
    app->PushOverlay(new RecordingLayer("HUD", log, true));

    CharacterHealthEvent health(0.0f);
    app->OnEvent(health);

    // The inner end-of-game dispatch completes before the outer one goes on.
    const std::vector<std::string> expected = {"HUD: health 0", "HUD: lost", "World: lost", "World: health 0"};
    EXPECT_EQ(log, expected);

    log.clear();
    RaiseGameWon();
    EXPECT_EQ(log, (std::vector<std::string>{"HUD: won", "World: won"}));
}
