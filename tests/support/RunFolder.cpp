/*
 * Fills a temporary folder with links to, or copies of, the entries of the current assets folder,
 * and separately switches the process's working folder for a scope. The three constructors differ
 * only in what they pass to LinkAssets.
 */
#include "support/RunFolder.h"

namespace fs = std::filesystem;

namespace TestSupport {

RunFolder::RunFolder(const Selector& copied)
{
    LinkAssets(std::nullopt, true, copied);
}

RunFolder::RunFolder(const std::string& startScene)
{
    LinkAssets(startScene, false, {});
}

RunFolder::RunFolder(NoScenesTag)
{
    LinkAssets(std::nullopt, false, {});
}

void RunFolder::LinkAssets(const std::optional<std::string>& startScene, bool withScenes, const Selector& copied)
{
    const fs::path assets = Path() / "assets";
    fs::create_directories(assets / "scenes");
    // current_path() is absolute, so the links still resolve after the working folder changes.
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path() / "assets")) {
        const fs::path target = assets / entry.path().filename();
        if (entry.path().filename() == "scenes") {
            if (withScenes) {
                // The empty folder made above has to go first, since a symlink cannot be created
                // over an existing path.
                fs::remove(target);
                fs::create_symlink(entry.path(), target);
            }
        } else if (copied && copied(entry.path())) {
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
    // Here assets/scenes is a real folder, not a link, so the write stays inside the temporary
    // folder.
    if (startScene)
        Write("assets/scenes/test.scene", *startScene);
}

WorkingFolder::WorkingFolder(const fs::path& folder) : m_Previous(fs::current_path())
{
    fs::current_path(folder);
}

WorkingFolder::~WorkingFolder()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    fs::current_path(m_Previous, ignored);
}

} // namespace TestSupport
