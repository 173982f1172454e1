// The file types each library editor's "..." offers in its file dialog.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/editor/MeshLibraryPanel.h"
#include "Engine/editor/ShaderLibraryPanel.h"
#include "Engine/editor/Texture2DLibraryPanel.h"
#include "LibraryPanelFixture.h"
#include "support/ScriptedChooser.h"

using EditorTests::LibraryPanelTest;

TEST_F(LibraryPanelTest, EachPathRowsDialogOffersItsFileTypes)
{
    // The table's lambdas hold these panels by reference and draw them at each frame, so they are
    // declared ahead of it and live through the loop.
    ShaderLibraryPanel shaders;
    Texture2DLibraryPanel textures;
    MeshLibraryPanel meshes;
    struct Case {
        std::function<void()> Draw;
        const char* ListWindow;
        const char* EditorWindow;
        // The library entry to select: the editor window shows its Path row for the selected
        // entry, so the name must be one the library holds.
        const char* Entry;
        // As zenity gets them: "description | pattern", "*.*" as "*".
        std::vector<std::string> Filters;
    };
    const Case cases[] = {
        {[&] { shaders.OnImGuiDraw(); }, "Shader Library", "Shader", "LitShader", {"GLSL (*.glsl) | *.glsl"}},
        {[&] { textures.OnImGuiDraw(); },
         "Texture Library (2D)",
         "Texture",
         "ArenaBricks",
         {"PNG (*.png) | *.png", "JPG (*.jpg) | *.jpg", "All files (*.*) | *"}},
        {[&] { meshes.OnImGuiDraw(); }, "Mesh Library", "Mesh", "Crate", {"Object File (*.obj) | *.obj"}},
    };
    TestSupport::ScriptedChooser chooser; // cancels every dialog
    for (const Case& c : cases) {
        SCOPED_TRACE(c.EditorWindow);
        // Puts this case's panel in place of the last one; the click after it then selects the
        // entry in the list window, before the editor window is probed.
        Show(c.Draw, c.ListWindow, c.EditorWindow);
        m_Ui.Click(m_Ui.Row(c.Entry, c.ListWindow).Center());
        const EditorUI::ProbedRow path = m_Ui.Row("Path", c.EditorWindow);
        ASSERT_NE(path.Part("..."), nullptr);
        // One chooser serves all cases and its count runs on, so a case checks that it rose by
        // one: 0 to 1 for shaders, 1 to 2 for textures.
        const int before = chooser.Calls();
        m_Ui.Click(path.Part("...")->Center());
        ASSERT_EQ(chooser.Calls(), before + 1);
        // Compares whole lists, so the order counts too: for textures PNG comes first and the
        // pattern for all files last.
        EXPECT_EQ(chooser.LastFilters(), c.Filters);
        const std::vector<std::string> arguments = chooser.LastArguments();
        EXPECT_EQ(std::count(arguments.begin(), arguments.end(), "--save"), 0) << "an open dialog";
    }
}
