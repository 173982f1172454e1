#include "Engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace Engine {

std::shared_ptr<spdlog::logger> Log::s_Logger;

void Log::Init()
{
    if (s_Logger)
        return;

    spdlog::set_pattern("%^[%T] %n: %v%$");
    // A logger of that name may already be registered (by a test that reset
    // ours); reuse it rather than let spdlog throw on the duplicate name.
    s_Logger = spdlog::get("ENGINE");
    if (!s_Logger)
        s_Logger = spdlog::stdout_color_mt("ENGINE");
    s_Logger->set_level(spdlog::level::trace);
}

std::shared_ptr<spdlog::logger>& Log::GetLogger()
{
    if (!s_Logger)
        Init();
    return s_Logger;
}

} // namespace Engine
