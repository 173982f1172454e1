#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

// Records every message written to the engine's logger while the object lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Messages (without time and logger name) of warning level and above.
    std::vector<std::string> Warnings() const;
    // Messages of error level and above.
    std::vector<std::string> Errors() const;
    // Every message, any level.
    std::vector<std::string> Messages() const;

    // Every message as "level: message" (levels as spdlog names them:
    // "warning", "error"), one to a line.
    std::string Text() const;
    // How many messages contain the text, their "level: " prefix included.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }

    struct Sink;

private:
    std::shared_ptr<Sink> m_Sink;
};

} // namespace TestSupport
