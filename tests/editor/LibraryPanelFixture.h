#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <imgui.h>

#include "support/ImGuiHarness.h"
#include "support/RendererFixture.h"
#include "support/RunFolder.h"

namespace EditorTests {

// The working folder for one test: its assets are the repository's, linked,
// except the written library files, which are copies, since the library
// windows save to them by their fixed relative names. The folder is the
// working folder while the object lives.
class AssetFolder {
public:
    AssetFolder();

    const std::filesystem::path& Path() const { return m_Dir.Path(); }

private:
    TestSupport::RunFolder m_Dir;
    TestSupport::WorkingFolder m_InDir;
};

// A GL context with the libraries read from such a folder and the 3-D
// renderer started (its framebuffer attachments are in the texture library),
// and a headless ImGui. Panels under test are made inside the test body, so
// that they let go of their selection while the GL context exists.
class LibraryPanelTest : public RendererTests::RendererFixture {
protected:
    // Draws the panel's windows every frame, the list at the left and the
    // editor beside it, large enough that every row is on screen, and runs
    // two frames.
    void Show(const std::function<void()>& draw, const std::string& listWindow, const std::string& editorWindow);

    // Chooses "Save" in the File menu of the list window.
    void ChooseSave(const std::string& listWindow);
    // Clicks the close button of a window.
    void CloseWindow(const std::string& window);

    // The entries of a list window in the last frame, top to bottom.
    std::vector<std::string> Listed(const std::string& listWindow) const;
    // The label of the selected entry, or "" when none is.
    std::string Selected(const std::string& listWindow) const;

    // Picks an item of a combo row: opens the combo, clicks the item.
    void Pick(const std::string& label, const std::string& item, const std::string& window = "");

    AssetFolder m_Assets;
    TestSupport::ImGuiHarness m_Ui;
};

} // namespace EditorTests
