#include "GameEvents.h"

#include "Engine/core/Application.h"

namespace {

void RaiseGameEnd(bool won)
{
    if (!Engine::Application::Exists())
        return;
    GameEndEvent event(won);
    Engine::Application::Get().OnEvent(event);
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
