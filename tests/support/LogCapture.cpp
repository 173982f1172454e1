#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "Engine/core/Log.h"

namespace TestSupport {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    struct Line {
        spdlog::level::level_enum Level;
        std::string Text;
    };

    std::vector<Line> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return m_Lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        m_Lines.push_back({message.level, std::string(message.payload.begin(), message.payload.end())});
    }
    void flush_() override {}

private:
    std::vector<Line> m_Lines;
};

namespace {

std::string Prefixed(const LogCapture::Sink::Line& line)
{
    const auto level = spdlog::level::to_string_view(line.Level);
    return std::string(level.data(), level.size()) + ": " + line.Text;
}

} // namespace

LogCapture::LogCapture() : m_Sink(std::make_shared<Sink>())
{
    Engine::Log::GetLogger()->sinks().push_back(m_Sink);
}

LogCapture::~LogCapture()
{
    auto& sinks = Engine::Log::GetLogger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
}

std::vector<std::string> LogCapture::Warnings() const
{
    std::vector<std::string> result;
    for (const auto& line : m_Sink->Snapshot()) {
        if (line.Level >= spdlog::level::warn)
            result.push_back(line.Text);
    }
    return result;
}

std::vector<std::string> LogCapture::Errors() const
{
    std::vector<std::string> result;
    for (const auto& line : m_Sink->Snapshot()) {
        if (line.Level >= spdlog::level::err)
            result.push_back(line.Text);
    }
    return result;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> result;
    for (const auto& line : m_Sink->Snapshot())
        result.push_back(line.Text);
    return result;
}

std::string LogCapture::Text() const
{
    std::string text;
    for (const auto& line : m_Sink->Snapshot())
        text += Prefixed(line) + "\n";
    return text;
}

int LogCapture::Count(std::string_view text) const
{
    int count = 0;
    for (const auto& line : m_Sink->Snapshot())
        count += Prefixed(line).find(text) != std::string::npos ? 1 : 0;
    return count;
}

} // namespace TestSupport
