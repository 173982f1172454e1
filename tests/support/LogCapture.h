#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/common.h>

namespace TestSupport {

// Records every line the engine's logger writes while the object lives.
class LogCapture {
public:
    struct Line {
        spdlog::level::level_enum Level;
        std::string Text;
    };

    LogCapture();
    ~LogCapture();

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // Lines of exactly that level, text only.
    std::vector<std::string> Lines(spdlog::level::level_enum level) const;
    // Whether a line of that level contains the text.
    bool Contains(spdlog::level::level_enum level, const std::string& text) const;

    // Messages (without time and logger name) of warning level and above.
    std::vector<std::string> Warnings() const;
    // Messages of error level and above.
    std::vector<std::string> Errors() const;
    // Every message, any level.
    std::vector<std::string> Messages() const;
    // How many messages contain the text.
    int Count(const std::string& text) const;
    // Every message, one to a line, for failure output.
    std::string Text() const;

private:
    struct Sink;
    std::shared_ptr<Sink> m_Sink;
};

} // namespace TestSupport
