#pragma once

#include <string>
#include <vector>

namespace GameTest {

// A scene file's text: what stands before the entities, and each entity's
// text from its "- Entity:" line to the next one.
struct SceneText {
    std::string Head;
    std::vector<std::string> Entities;

    explicit SceneText(const std::string& text)
    {
        const std::string marker = "\n  - Entity: ";
        size_t at = text.find(marker);
        Head = text.substr(0, at == std::string::npos ? text.size() : at + 1);
        while (at != std::string::npos) {
            const size_t next = text.find(marker, at + 1);
            Entities.push_back(text.substr(at + 1, next == std::string::npos ? std::string::npos : next - at));
            at = next;
        }
    }
};

} // namespace GameTest
