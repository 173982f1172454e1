#include <fcntl.h>
#include <regex>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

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

TEST(Log, LinesReachTheStandardOutputAsTimeNameAndMessage)
{
    TestSupport::TempDir dir;
    const std::string path = (dir.Path() / "stdout.txt").string();
    Engine::Log::Init();

    // Standard output goes to a file for the one line.
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, STDOUT_FILENO);
    ENGINE_WARN("Attempted {0}, {1}", 8001, 600);
    Engine::Log::GetLogger()->flush();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(file);

    const std::string text = TestSupport::ReadFile(path);
    // The level colour wraps the line only when the output was a terminal at start.
    const std::string colour = R"((?:\x1b\[[\d;]*m)*)";
    EXPECT_TRUE(std::regex_match(text, std::regex(colour + R"(\[\d\d:\d\d:\d\d\] ENGINE: Attempted 8001, 600)" + colour +
                                                  R"(\r?\n)")))
        << "got: " << text;
}
