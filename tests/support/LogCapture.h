#pragma once

#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// Records every line written to the engine's logger while the object lives.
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
    // How many messages contain the text.
    int Count(const std::string& text) const;

    struct Sink;

private:
    std::shared_ptr<Sink> m_Sink;
};

} // namespace TestSupport
