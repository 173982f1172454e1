#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace TestSupport {

// A folder to run the game or an application in, removed with the object:
// assets/ holds a link to each entry of the repository's assets (found from
// the working folder when the object is made). Without a start scene the
// repository's scenes are linked too; with one, assets/scenes holds only
// test.scene with that text; with NoScenes it is empty. Entries for which
// `copied` holds are copies instead of links (files a test writes to).
class RunFolder : public TempDir {
public:
    struct NoScenesTag {};
    static constexpr NoScenesTag NoScenes{};
    using Selector = std::function<bool(const std::filesystem::path& entry)>;

    explicit RunFolder(const Selector& copied = {});
    explicit RunFolder(const std::string& startScene);
    explicit RunFolder(NoScenesTag);

private:
    void LinkAssets(const std::optional<std::string>& startScene, bool withScenes, const Selector& copied);
};

// Makes a folder the working folder while the object lives; the previous one
// comes back with its end, so the tests after it find the repository's files.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

} // namespace TestSupport
