#include "LogCapture.h"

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
    std::vector<Line> Lines;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        Lines.push_back({message.level, std::string(message.payload.begin(), message.payload.end())});
    }
    void flush_() override {}
};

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
    for (const auto& line : m_Sink->Lines) {
        if (line.Level >= spdlog::level::warn)
            result.push_back(line.Text);
    }
    return result;
}

std::vector<std::string> LogCapture::Errors() const
{
    std::vector<std::string> result;
    for (const auto& line : m_Sink->Lines) {
        if (line.Level >= spdlog::level::err)
            result.push_back(line.Text);
    }
    return result;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> result;
    for (const auto& line : m_Sink->Lines)
        result.push_back(line.Text);
    return result;
}

int LogCapture::Count(const std::string& text) const
{
    return static_cast<int>(std::count_if(m_Sink->Lines.begin(), m_Sink->Lines.end(),
                                          [&](const auto& line) { return line.Text.find(text) != std::string::npos; }));
}

} // namespace TestSupport
