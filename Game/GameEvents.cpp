/*
 * Sends game events into the running application; a win and a loss share one GameEndEvent,
 * differing only in its flag.
 */
#include "GameEvents.h"

#include "Engine/core/Application.h"

void RaiseGameEvent(Engine::Event& event)
{
    if (Engine::Application::Exists())
        Engine::Application::Get().OnEvent(event);
}

namespace {

void RaiseGameEnd(bool won)
{
    GameEndEvent event(won);
    RaiseGameEvent(event);
}

} // namespace

void RaiseGameLost()
{
    RaiseGameEnd(false);
}

void RaiseGameWon()
{
    RaiseGameEnd(true);
}
