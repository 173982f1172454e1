/*
 * Initialises the engine's log twice to check that the first logger survives, then logs a message
 * whose numbered arguments must land in their places.
 */
#include <gtest/gtest.h>

#include "Engine/core/Log.h"
#include "support/LogCapture.h"

TEST(Log, ASecondInitKeepsTheOneEngineLogger)
{
    Engine::Log::Init();
    const auto first = Engine::Log::GetLogger();
    Engine::Log::Init();
    EXPECT_EQ(Engine::Log::GetLogger(), first);
    EXPECT_EQ(first->name(), "ENGINE");
    EXPECT_EQ(first->level(), spdlog::level::trace);

    TestSupport::LogCapture log;
    ENGINE_TRACE("{1} before {0}", "second", "first");
    EXPECT_EQ(log.Count("first before second"), 1) << log.Text();
}
