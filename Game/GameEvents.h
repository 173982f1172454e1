#pragma once

#include "Engine/core/events/GameEvent.h"

// The kinds of the game's own events, as GetGameEventType reports them. The
// hero, the monsters, the HUD, the menu and the world layer talk only through
// these; each is raised on the raiser's stack and passed to
// Engine::Application::OnEvent, so it travels down the layer stack.
enum class GameEventType : int {
    CharacterHealth = 0,
    CharacterMana = 1,
    MonsterDied = 2,
    GameEnd = 3,
    Menu = 4,
};

// The hero's hit points now.
class CharacterHealthEvent : public Engine::GameEvent {
public:
    explicit CharacterHealthEvent(float health) : m_Health(health) {}
    int GetGameEventType() const override { return static_cast<int>(GameEventType::CharacterHealth); }
    float GetHealth() const { return m_Health; }

private:
    float m_Health;
};

// The hero's mana now.
class CharacterManaEvent : public Engine::GameEvent {
public:
    explicit CharacterManaEvent(float mana) : m_Mana(mana) {}
    int GetGameEventType() const override { return static_cast<int>(GameEventType::CharacterMana); }
    float GetMana() const { return m_Mana; }

private:
    float m_Mana;
};

// One monster has died.
class MonsterDiedEvent : public Engine::GameEvent {
public:
    int GetGameEventType() const override { return static_cast<int>(GameEventType::MonsterDied); }
};

// The game is over: won, or lost.
class GameEndEvent : public Engine::GameEvent {
public:
    explicit GameEndEvent(bool won) : m_Won(won) {}
    int GetGameEventType() const override { return static_cast<int>(GameEventType::GameEnd); }
    bool IsWon() const { return m_Won; }

private:
    bool m_Won;
};

// The menu was opened (true) or closed (false).
class MenuEvent : public Engine::GameEvent {
public:
    explicit MenuEvent(bool open) : m_Open(open) {}
    int GetGameEventType() const override { return static_cast<int>(GameEventType::Menu); }
    bool IsOpen() const { return m_Open; }

private:
    bool m_Open;
};

// Passes a game event down the application's layer stack (and through the
// world layer to the scene's scripts); does nothing while no application
// exists, so scripts also run in scenes without one.
void RaiseGameEvent(Engine::Event& event);

// Raise the end of the game through the application's event bus. Safe to call
// from inside another dispatch; they do nothing while no application exists.
void RaiseGameLost();
void RaiseGameWon();

// Treats an event as a game event of the given kind; null when it is not one.
template <typename T>
T* AsGameEvent(Engine::Event& event, GameEventType kind)
{
    if (event.GetEventType() != Engine::EventType::Game)
        return nullptr;
    auto& game = static_cast<Engine::GameEvent&>(event);
    if (game.GetGameEventType() != static_cast<int>(kind))
        return nullptr;
    return static_cast<T*>(&game);
}
