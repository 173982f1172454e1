/*
 * Drives library windows without a display, for the tests built on LibraryPanelTest. Show hands
 * the harness a draw callback and runs it, after which the harness holds the rows probed in the
 * last frame. Listed and Selected read those rows, while ChooseSave, CloseWindow and Pick turn
 * rows or window geometry into mouse clicks. Show has to come first, since the other helpers need
 * its windows and rows.
 */
#include "LibraryPanelFixture.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "Engine/editor/RowProbe.h"

namespace fs = std::filesystem;

namespace EditorTests {

namespace {

bool IsWrittenLibrary(const fs::path& file)
{
    const std::string name = file.filename().string();
    return name == "MaterialLibrary.yaml" || name == "ShaderLibrary.yaml" || name == "Texture2DLibrary.yaml" ||
           name == "MeshLibrary.yaml";
}

} // namespace

// The folder has to exist before it becomes the working folder, so m_Dir is declared ahead of
// m_InDir; destruction runs the other way round.
AssetFolder::AssetFolder() : m_Dir(IsWrittenLibrary), m_InDir(m_Dir.Path()) {}

void LibraryPanelTest::Show(const std::function<void()>& draw, const std::string& listWindow,
                            const std::string& editorWindow)
{
    // The lambda copies its captures because the harness also calls it in frames that run after
    // Show has returned.
    m_Ui.SetContent(
        [draw, listWindow, editorWindow] {
            // Takes effect once the windows exist, from the second frame on.
            ImGui::SetWindowPos(listWindow.c_str(), ImVec2(0.0f, 0.0f));
            ImGui::SetWindowSize(listWindow.c_str(), ImVec2(400.0f, TestSupport::ImGuiHarness::Height));
            ImGui::SetWindowPos(editorWindow.c_str(), ImVec2(400.0f, 0.0f));
            ImGui::SetWindowSize(editorWindow.c_str(), ImVec2(700.0f, TestSupport::ImGuiHarness::Height));
            draw();
        },
        TestSupport::ImGuiHarness::ContentWindow::None);
    m_Ui.Frame(2);
}

void LibraryPanelTest::ChooseSave(const std::string& listWindow)
{
    m_Ui.Click(m_Ui.Row("File", listWindow).Center());
    // No window name is given, as ImGui draws an open menu in a popup window of its own.
    const EditorUI::ProbedRow* save = m_Ui.FindRow("Save");
    ASSERT_TRUE(save && save->Kind == EditorUI::RowKind::MenuItem) << "the File menu did not open";
    m_Ui.Click(save->Center());
}

void LibraryPanelTest::CloseWindow(const std::string& name)
{
    ImGuiWindow* window = ImGui::FindWindowByName(name.c_str());
    ASSERT_NE(window, nullptr) << name;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float size = ImGui::GetFontSize();
    const ImRect title = window->TitleBarRect();
    // Aims at the middle of a font-sized square at the title bar's right end: with the edge at
    // 400, padding 4 and font size 13, x is 400 - 8 - 6.5 = 385.5.
    m_Ui.Click(ImVec2(title.Max.x - 2.0f * style.FramePadding.x - size * 0.5f,
                      title.Min.y + style.FramePadding.y + size * 0.5f));
}

std::vector<std::string> LibraryPanelTest::Listed(const std::string& listWindow) const
{
    std::vector<std::string> names;
    for (const EditorUI::ProbedRow& row : m_Ui.Rows()) {
        if (row.Kind == EditorUI::RowKind::ListEntry && row.Window == listWindow)
            names.push_back(row.Label);
    }
    return names;
}

std::string LibraryPanelTest::Selected(const std::string& listWindow) const
{
    for (const EditorUI::ProbedRow& row : m_Ui.Rows()) {
        if (row.Kind == EditorUI::RowKind::ListEntry && row.Window == listWindow && row.Value == "selected")
            return row.Label;
    }
    return "";
}

void LibraryPanelTest::Pick(const std::string& label, const std::string& item, const std::string& window)
{
    m_Ui.Click(m_Ui.Row(label, window).Center());
    // Probed again after the click, because the items are looked up in the row as drawn with the
    // combo open.
    const EditorUI::ProbedRow opened = m_Ui.Row(label, window);
    const EditorUI::ProbedPart* part = opened.Part(item);
    ASSERT_NE(part, nullptr) << "no item " << item << " in " << label;
    m_Ui.Click(part->Center());
}

} // namespace EditorTests
