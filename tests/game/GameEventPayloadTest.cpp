// What each game event carries, as the layers see it, for each raiser: the
// hero's upkeep, a monster's strike and death, the end of the game and the
// menu.
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Engine/core/KeyCodes.h"
#include "Engine/core/Layer.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/scene/Components.h"
#include "GameEvents.h"
#include "GameWorld.h"
#include "components/GameComponents.h"
#include "overlays/MenuLayer.h"

using namespace Engine;
using namespace Engine::Component;
using GameTest::GameWorldTest;

namespace {

// Writes down every game event with its payload, as "Health 80", "Mana
// 40.0833", "MonsterDied", "GameEnd won" or "Menu closed", joined by ", ".
class PayloadRecorder : public Layer {
public:
    // Keeps a reference to the caller's string, not a copy, so the test can clear and read the
    // record while the layer stays on the stack. The string must therefore exist for as long as
    // events can arrive.
    explicit PayloadRecorder(std::string& record) : Layer("PayloadRecorder"), m_Record(record) {}

    // Only listens: it never marks an event as handled. Events of other kinds, such as key
    // presses, return before anything is written, so they leave no stray separator.
    void OnEvent(Engine::Event& event) override
    {
        // A stream prints six significant digits by default, which is why the expected texts read
        // "40.0833" and plain "100".
        std::ostringstream entry;
        if (auto* health = AsGameEvent<CharacterHealthEvent>(event, GameEventType::CharacterHealth))
            entry << "Health " << health->GetHealth();
        else if (auto* mana = AsGameEvent<CharacterManaEvent>(event, GameEventType::CharacterMana))
            entry << "Mana " << mana->GetMana();
        else if (AsGameEvent<MonsterDiedEvent>(event, GameEventType::MonsterDied))
            entry << "MonsterDied";
        else if (auto* end = AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd))
            entry << "GameEnd " << (end->IsWon() ? "won" : "lost");
        else if (auto* menu = AsGameEvent<MenuEvent>(event, GameEventType::Menu))
            entry << "Menu " << (menu->IsOpen() ? "open" : "closed");
        else
            return;
        m_Record += (m_Record.empty() ? "" : ", ") + entry.str();
    }

private:
    std::string& m_Record;
};

class GameEventPayloadTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the layers are pushed onto its m_App. The menu layer
        // is there to answer Escape with menu events.
        GameWorldTest::SetUp();
        m_App->PushOverlay(new MenuLayer());
        m_App->PushOverlay(new PayloadRecorder(m_Record));
    }

    // A hero without its script (so that only the monster raises events).
    Entity StruckHero(const glm::vec3& at, float hitpoints, float mana = 100.0f, float lockedMana = 0.0f)
    {
        // With no script there is no upkeep to raise mana or health events, so a strike row
        // records the monster's event alone.
        Entity hero = m_Scene->CreateEntity("Hero");
        hero.GetComponent<Core::TransformComponent>().Translation = at;
        hero.AddComponent<HeroComponent>(hitpoints, mana, lockedMana);
        return hero;
    }

    std::string m_Record;
};

} // namespace

TEST_F(GameEventPayloadTest, EachRaiserPutsItsValueInItsEvent)
{
    // Each row builds its own scene content, lets one thing happen and names the whole record
    // expected. The comparison is exact, so an extra event, a missing one or a changed order fails
    // the row.
    const struct {
        const char* What;
        std::function<void()> Happen;
        const char* Carried;
    } rows[] = {
        {"the hero's upkeep cuts both to 100, mana first",
         [&] {
             // Both values start above 100, so regeneration cannot explain the result; they have
             // to be cut down to 100.
             Entity hero = MakeHero();
             hero.GetComponent<HeroComponent>().Hitpoints = 120.0f;
             hero.GetComponent<HeroComponent>().Mana = 130.0f;
             Step();
         },
         "Mana 100, Health 100"},
        {"the hero's mana after a step of regeneration, its changed health",
         [&] {
             // One step is a sixtieth of a second, and mana grows by 5 a second: 40 + 5/60 =
             // 40.0833. Health does not regenerate and is reported as set.
             Entity hero = MakeHero();
             hero.GetComponent<HeroComponent>().Hitpoints = 55.0f;
             hero.GetComponent<HeroComponent>().Mana = 40.0f;
             Step();
         },
         "Mana 40.0833, Health 55"},
        {"a Fire charge with Heal chosen: the mana after the charging step, locked part and all",
         [&] {
             // The event carries the whole mana, not what is free to spend: 50 - 12/30 = 49.6,
             // although 11.6 of it is still locked for the cast.
             Entity hero = MakeHero();
             hero.GetComponent<HeroComponent>().Hitpoints = 60.0f;
             hero.GetComponent<HeroComponent>().Mana = 50.0f;
             PressKey(Key::Q); // Heal in the other hand
             PressButton(MouseButton::Left);
             Step(); // a thirtieth of the cost of 12 spent, 11.6 still locked, no regeneration
         },
         "Mana 49.6, Health 60"},
        {"healing beside a cast held uncharged: the mana and the health after the drain",
         [&] {
             // Over one sixtieth of a second the drain is 10/60, giving 49.8333, and the healing
             // is 5/60, giving 60.0833. The 12 locked by the waiting ball are not taken off the
             // reported mana.
             Entity hero = MakeHero();
             hero.GetComponent<HeroComponent>().Hitpoints = 60.0f;
             hero.GetComponent<HeroComponent>().Mana = 50.0f;
             PressKey(Key::Q);
             PressButton(MouseButton::Left); // 12 locked
             m_Input.Release(MouseButton::Left); // up without a release: the ball waits in the hand
             PressButton(MouseButton::Right);
             Step(); // 10 mana and 5 hit points a second
         },
         "Mana 49.8333, Health 60.0833"},
        {"a strike carries the hit points left, below 0 too",
         [&] {
             // The hero stands 2 away, within the monster's reach, and one blow takes 20: 10 - 20
             // = -10. The result is not raised to 0.
             StruckHero({2.0f, 0.0f, 0.0f}, 10.0f);
             MakeMonster({0.0f, 0.0f, 0.0f});
             Step();
         },
         "Health -10"},
        {"a strike on a hero above 100 is not cut",
         [&] {
             // 150 - 20 = 130: the cut to 100 belongs to the hero's upkeep, which does not run
             // here.
             StruckHero({2.0f, 0.0f, 0.0f}, 150.0f);
             MakeMonster({0.0f, 0.0f, 0.0f});
             Step();
         },
         "Health 130"},
        {"a strike on a hero with mana spent and locked carries its hit points",
         [&] {
             // 70 - 20 = 50; the different mana figures, 40 and 12, would show up in the record if
             // the wrong field were sent.
             StruckHero({2.0f, 0.0f, 0.0f}, 70.0f, 40.0f, 12.0f);
             MakeMonster({0.0f, 0.0f, 0.0f});
             Step();
         },
         "Health 50"},
        {"a death carries nothing",
         [&] {
             // Exactly 0 hit points already counts as dead, and a single step is enough to raise
             // the event.
             MakeMonster({0.0f, 0.0f, 0.0f}).GetComponent<MonsterComponent>().Hitpoints = 0.0f;
             Step();
         },
         "MonsterDied"},
        {"lost", [] { RaiseGameLost(); }, "GameEnd lost"},
        {"won", [] { RaiseGameWon(); }, "GameEnd won"},
        {"Escape opens the menu, and again closes it",
         [&] {
             // No step runs between the presses, so the menu must raise its events directly while
             // the key event is handled.
             PressKey(Key::Escape);
             PressKey(Key::Escape);
         },
         "Menu open, Menu closed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        // A fresh scene for each row keeps heroes and monsters of earlier rows from raising events
        // into this one's record.
        m_Scene = std::make_shared<Scene>();
        m_Record.clear();
        row.Happen();
        EXPECT_EQ(m_Record, row.Carried);
    }
}
