#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <spdlog/sinks/ostream_sink.h>

namespace TestSupport {

// Collects what the engine logger writes while the object lives, one
// "level: message" line per entry (levels as spdlog names them: "warning").
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Text() const;
    // How many lines contain the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }

private:
    std::ostringstream m_Stream;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_Sink;
};

} // namespace TestSupport
