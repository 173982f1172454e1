#pragma once

#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

namespace TestSupport {

// Collects what the engine logger writes while the object lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything captured so far, one message per line (no time stamps).
    std::string Text() const { return m_Stream.str(); }
    bool Contains(const std::string& part) const { return Text().find(part) != std::string::npos; }
    void Clear() { m_Stream.str({}); }

private:
    std::ostringstream m_Stream;
    std::shared_ptr<spdlog::sinks::ostream_sink_st> m_Sink;
};

} // namespace TestSupport
