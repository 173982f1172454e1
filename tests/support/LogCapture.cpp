#include "support/LogCapture.h"

#include <algorithm>

#include "Engine/core/Log.h"

namespace TestSupport {

LogCapture::LogCapture() : m_Sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_Stream, true))
{
    m_Sink->set_pattern("%l: %v");
    Engine::Log::GetLogger()->sinks().push_back(m_Sink);
}

LogCapture::~LogCapture()
{
    auto& sinks = Engine::Log::GetLogger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
}

std::string LogCapture::Text() const
{
    return m_Stream.str();
}

int LogCapture::Count(std::string_view text) const
{
    std::istringstream lines(m_Stream.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find(text) != std::string::npos)
            ++count;
    }
    return count;
}

} // namespace TestSupport
