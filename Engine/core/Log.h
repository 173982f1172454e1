#pragma once

#include <memory>

#include <spdlog/spdlog.h>

namespace Engine {

// The engine's one logger, "ENGINE". Every subsystem writes through it.
class Log {
public:
    // Creates the logger. Safe to call more than once: later calls do nothing,
    // so the entry point can start logging before the application does.
    static void Init();

    // The logger; Init runs first if nobody called it yet, so a log line
    // written before start-up is never lost.
    static std::shared_ptr<spdlog::logger>& GetLogger();

private:
    static std::shared_ptr<spdlog::logger> s_Logger;
};

} // namespace Engine

#define ENGINE_TRACE(...) ::Engine::Log::GetLogger()->trace(__VA_ARGS__)
#define ENGINE_INFO(...)  ::Engine::Log::GetLogger()->info(__VA_ARGS__)
#define ENGINE_WARN(...)  ::Engine::Log::GetLogger()->warn(__VA_ARGS__)
#define ENGINE_ERROR(...) ::Engine::Log::GetLogger()->error(__VA_ARGS__)
