#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/common.h>

namespace TestSupport {

// Records every line written to the engine's logger while the object lives
// (the console still gets them too).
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
    // Whether a line of that level contains the text.
    bool Contains(spdlog::level::level_enum level, const std::string& text) const;
    // Number of lines of that level.
    size_t Count(spdlog::level::level_enum level) const;

private:
    class Sink;
    std::shared_ptr<Sink> m_Sink;
};

} // namespace TestSupport
