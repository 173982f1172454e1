#pragma once

#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "Engine/editor/ChosenWindow.h"
#include "Engine/editor/EditorLayout.h"
#include "Engine/editor/EditorUI.h"
#include "Engine/editor/ImGuiScopes.h"
#include "Engine/editor/FileFailures.h"
#include "Engine/editor/WindowOpenFlag.h"
#include "Engine/editor/WindowPlacer.h"

// The fixed words and first places of one library's two windows.
struct LibraryWindows {
    std::string ListTitle;
    std::string Heading;
    std::string EditorTitle;
    std::string EditorHeading; // above the editor of a selection; empty: none
    std::string AddButton;
    EditorLayout::WindowPlacement ListPlacement;
    EditorLayout::WindowPlacement EditorPlacement;
};

// The ImGui pieces of the frame, the same for every asset type.
namespace LibraryPanelParts {

// The list window's flags: a menu bar, and no collapsing.
constexpr ImGuiWindowFlags ListFlags = ImGuiWindowFlags_MenuBar | ImGuiWindowFlags_NoCollapse;

// The list window's File menu; true when "Save" was chosen.
bool FileMenu();
// One entry of the list, keyed by the asset's address; true when clicked.
bool ListEntry(const void* id, const std::string& name, bool selected);

} // namespace LibraryPanelParts

// One asset library's pair of editor windows: a list of its entries with a
// File menu that saves the library file, and an editor of the entry selected
// in the list, or, with nothing selected, a button that adds a new entry.
// Changes act on the live assets at once; the file changes only on "Save".
//
// The selection keeps its asset alive after the library has dropped it.
template <typename Asset>
class LibraryPanel {
public:
    virtual ~LibraryPanel() = default;
    LibraryPanel(const LibraryPanel&) = delete;
    LibraryPanel& operator=(const LibraryPanel&) = delete;

    // Both windows; call once per interface frame while the editor is shown.
    void OnImGuiDraw();
    // One list entry: a click selects its asset, or deselects it when it is
    // the selection.
    void DrawItem(std::shared_ptr<Asset> asset);

    const std::shared_ptr<Asset>& GetSelection() const { return m_Selection; }
    bool IsOpen() const { return m_Open.IsOpen(); }
    // Whether the last "Save" failed; the list says so until one succeeds.
    bool LastSaveFailed() const { return m_SaveFailures.Has(FileFailures::Action::Save, m_LibraryPath); }

protected:
    LibraryPanel(LibraryWindows windows, std::string libraryPath)
        : m_Windows(std::move(windows)), m_LibraryPath(std::move(libraryPath))
    {
    }

    void ClearSelection() { m_Selection.reset(); }

    // The library's entries in its own order, the default asset not among them.
    virtual std::vector<std::shared_ptr<Asset>> GetEntries() const = 0;
    virtual const std::string& GetName(const Asset& asset) const = 0;
    // Writes the library file; false when it could not be written, and then
    // `reason` says why in a few words.
    virtual bool Save(const std::string& path, std::string& reason) = 0;
    // Enters a new asset in the library (replacing one of the same name).
    virtual std::shared_ptr<Asset> AddEntry() = 0;
    // The editor of the selection.
    virtual void DrawEditor(std::shared_ptr<Asset> asset) = 0;
    // What the library holds now in the selection's place: the selection
    // itself, unless the library replaces such entries by itself (the
    // framebuffers' textures on a resize).
    virtual std::shared_ptr<Asset> HeldNow(std::shared_ptr<Asset> selection) const { return selection; }

    // The "Name" field: Enter renames the entry through the library.
    template <typename Rename>
    static void DrawNameRow(const std::string& name, Rename rename)
    {
        const std::string current = name;
        std::string typed = current;
        if (EditorUI::InputTextRow("Name", &typed))
            rename(current, typed);
    }

    template <typename Table>
    static std::vector<std::shared_ptr<Asset>> ValuesOf(const Table& table)
    {
        std::vector<std::shared_ptr<Asset>> assets;
        assets.reserve(table.size());
        for (const auto& entry : table)
            assets.push_back(entry.second);
        return assets;
    }

private:
    LibraryWindows m_Windows;
    std::string m_LibraryPath;
    WindowOpenFlag m_Open;
    std::shared_ptr<Asset> m_Selection;
    FileFailures m_SaveFailures;
    ChosenWindow m_EditorChosen;
};

template <typename Asset>
void LibraryPanel<Asset>::OnImGuiDraw()
{
    if (!m_Open.Update())
        return;

    if (m_Selection)
        m_Selection = HeldNow(m_Selection);
    const std::shared_ptr<Asset> selectedBefore = m_Selection;
    {
        EditorLayout::PlaceNextWindow(m_Windows.ListPlacement, m_Windows.ListTitle.c_str());
        EditorUI::WindowScope list(m_Windows.ListTitle.c_str(), m_Open.Get(),
                                   EditorLayout::WindowFlags(m_Windows.ListPlacement, LibraryPanelParts::ListFlags),
                                   EditorLayout::WindowPadding(m_Windows.ListPlacement));
        if (list.Visible()) {
            if (LibraryPanelParts::FileMenu()) {
                std::string reason;
                const bool saved = Save(m_LibraryPath, reason);
                m_SaveFailures.Report(FileFailures::Action::Save, m_LibraryPath, saved, reason);
            }
            m_SaveFailures.DrawRows();
            // The list scrolls below the failure rows, which stay in view.
            EditorUI::ScrollingRegion entries;
            EditorUI::Heading(m_Windows.Heading);
            for (const std::shared_ptr<Asset>& asset : GetEntries())
                DrawItem(asset);
        }
    }
    // The editor window belongs to its list and closes with it.
    if (!m_Open.IsOpen())
        return;

    // Choosing an entry (or choosing the selected one again, which clears
    // the selection and shows the add button) opens its editor in front of
    // the other windows.
    if (m_Selection != selectedBefore)
        m_EditorChosen.Choose();
    EditorLayout::PlaceNextWindow(m_Windows.EditorPlacement, m_Windows.EditorTitle.c_str(),
                                  m_EditorChosen.InFrontThisFrame());
    EditorUI::WindowScope editor(m_Windows.EditorTitle.c_str(), nullptr, 0,
                                 EditorLayout::WindowPadding(m_Windows.EditorPlacement));
    if (!editor.Visible())
        return;
    const EditorUI::StyleVarScope spacing(ImGuiStyleVar_ItemSpacing,
                                          EditorLayout::ItemSpacing(m_Windows.EditorPlacement));
    if (m_Selection) {
        if (!m_Windows.EditorHeading.empty())
            EditorUI::Heading(m_Windows.EditorHeading);
        DrawEditor(m_Selection);
    } else if (EditorUI::StyledButton(m_Windows.AddButton, ImVec2(-1.0f, 0.0f), EditorUI::ButtonStyle::Green)) {
        m_Selection = AddEntry();
    }
}

template <typename Asset>
void LibraryPanel<Asset>::DrawItem(std::shared_ptr<Asset> asset)
{
    if (!asset)
        return;
    const bool selected = asset == m_Selection;
    if (LibraryPanelParts::ListEntry(asset.get(), GetName(*asset), selected))
        m_Selection = selected ? nullptr : std::move(asset);
}
