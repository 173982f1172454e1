#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "Engine/core/Log.h"

namespace TestSupport {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Line> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return m_Lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        m_Lines.push_back({message.level, std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}

private:
    std::vector<Line> m_Lines;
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

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    return m_Sink->Snapshot();
}

bool LogCapture::Contains(spdlog::level::level_enum level, const std::string& text) const
{
    for (const Line& line : Lines()) {
        if (line.Level == level && line.Text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

size_t LogCapture::Count(spdlog::level::level_enum level) const
{
    size_t count = 0;
    for (const Line& line : Lines())
        count += line.Level == level ? 1 : 0;
    return count;
}

} // namespace TestSupport
