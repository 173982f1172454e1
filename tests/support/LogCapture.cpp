/*
 * Adds an extra sink to the engine logger's list on construction and takes it off on destruction,
 * so a capture holds only what is logged in between. The sink keeps each message's level and bare
 * text. The query methods fetch a copy of those records through Lines() and filter or join the
 * copy, so a message logged meanwhile does not disturb a query in progress.
 */
#include "support/LogCapture.h"

#include <algorithm>
#include <mutex>

#include <spdlog/sinks/base_sink.h>

#include "Engine/core/Log.h"

namespace TestSupport {

struct LogCapture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> Copy()
    {
        // base_sink holds this same mutex while it calls sink_it_, so a copy never meets a
        // half-done push_back.
        std::lock_guard lock(mutex_);
        return m_Lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        // The payload is a view that spdlog keeps valid only for the call, so the text is copied
        // out.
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
    // Compares pointers, so other sinks, another live capture's included, stay in the list.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), m_Sink), sinks.end());
}

std::vector<LogCapture::Line> LogCapture::Lines() const
{
    return m_Sink->Copy();
}

std::vector<std::string> LogCapture::Lines(spdlog::level::level_enum level) const
{
    std::vector<std::string> texts;
    for (const Line& line : Lines())
        if (line.Level == level)
            texts.push_back(line.Text);
    return texts;
}

bool LogCapture::Contains(spdlog::level::level_enum level, const std::string& text) const
{
    for (const Line& line : Lines())
        if (line.Level == level && line.Text.find(text) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> LogCapture::Warnings() const
{
    std::vector<std::string> result;
    for (const Line& line : Lines())
        if (line.Level >= spdlog::level::warn)
            result.push_back(line.Text);
    return result;
}

std::vector<std::string> LogCapture::Errors() const
{
    std::vector<std::string> result;
    for (const Line& line : Lines())
        if (line.Level >= spdlog::level::err)
            result.push_back(line.Text);
    return result;
}

std::vector<std::string> LogCapture::Messages() const
{
    std::vector<std::string> result;
    for (const Line& line : Lines())
        result.push_back(line.Text);
    return result;
}

int LogCapture::Count(const std::string& text) const
{
    int count = 0;
    // The bool adds 0 or 1: a message holding the text twice counts once.
    for (const Line& line : Lines())
        count += line.Text.find(text) != std::string::npos;
    return count;
}

std::string LogCapture::Text() const
{
    std::string text;
    for (const Line& line : Lines())
        text += line.Text + "\n";
    return text;
}

} // namespace TestSupport
