#include "support/LogCapture.h"

#include <algorithm>

#include "Engine/core/Log.h"

namespace TestSupport {

LogCapture::LogCapture() : m_Sink(std::make_shared<spdlog::sinks::ostream_sink_st>(m_Stream))
{
    m_Sink->set_pattern("%l %v");
    Engine::Log::GetLogger()->sinks().push_back(m_Sink);
}

LogCapture::~LogCapture()
{
    auto& sinks = Engine::Log::GetLogger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
}

} // namespace TestSupport
