#include "Engine/editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

namespace EditorLayout {

namespace {

// A column's rows need a 150-pixel label column and a value column beside it
// for three numbers of a drag.
constexpr float RowsWidth = 320.0f;
// The share of a small window that a column may take to reach RowsWidth.
constexpr float MostOfSmallWindow = 0.4f;
// The part of the left column's height that the hierarchy takes.
constexpr float HierarchyShare = 0.4f;
// The hierarchy's parts in the editor's fonts, each with the spacing below
// it: its title bar and menu bar; the heading "Scene", the main camera's and
// the spectator's rows; the tree's heading; one entry of the tree, and the
// spacing in that.
constexpr float HierarchyBars = 2.0f * TitleBarHeight;
constexpr float SceneRows = 88.0f;
constexpr float TreeHeading = 28.0f;
constexpr float TreeEntry = 22.0f;
constexpr float TreeEntrySpacing = 4.0f;
// How many entries of the tree a low window shows.
constexpr float TreeEntriesShown = 3.0f;
// In a window too low for three entries of the tree beside the inspector's
// title bar, or beside a compact editor, the hierarchy's padding above and
// below its rows shrinks to this.
constexpr float TightHierarchyPadding = 2.0f;
// What the hierarchy keeps when an open editor takes height from it: its
// title and menu bars, the scene's rows, the heading of its tree and two
// entries of it, with that padding.
constexpr float LeastHierarchyHeight(float padding)
{
    return 2.0f * TitleBarHeight + 2.0f * padding + SceneRows + TreeHeading + 2.0f * TreeEntry - TreeEntrySpacing;
}
// The least an open window is made by ImGui: the inspector keeps that much
// below the title bars, its title bar and a little of it.
constexpr float InspectorLeast = 32.0f;
// The inspector's title bar and an entity's first rows: its tag, identifier
// and serializable flag. A chosen inspector given less covers the column.
constexpr float InspectorRows = 106.0f;
// "Renderer": its heading and four rows.
constexpr float RendererHeight = 200.0f;
// Its share of the right column in a window too low for that; the lists
// share the rest, one above the other (overlapping, a list in front would
// hide the title bar of the next), each scrolling its entries.
constexpr float RendererShare = 0.25f;
constexpr int ListCount = 4;
// A list window's parts in the editor's fonts: its title bar and menu bar,
// the heading (24-pixel font) and one entry (18-pixel font), each with the
// spacing below it.
constexpr float ListBars = 2.0f * TitleBarHeight;
constexpr float ListHeading = 28.0f;
constexpr float ListEntry = 22.0f;
// The lists take from "Renderer" what they need to show their heading and
// first entry, as long as it keeps this much: its heading and a row.
constexpr float RendererLeast = 100.0f;
// In a window lower still, the lists' padding above and below their entries
// shrinks to this, so that each shows its heading, and a whole entry as its
// list is scrolled.
constexpr float TightListPadding = 2.0f;

float ListHeightShowingFirstEntry()
{
    return ListBars + 2.0f * StandardWindowPadding.y + ListHeading + ListEntry;
}

float ListHeightShowingItsHeading()
{
    return ListBars + 2.0f * TightListPadding + ListHeading;
}

// "Renderer" with its heading and four rows close together.
constexpr float CompactRendererHeight = TitleBarHeight + 2.0f * CompactEditorPadding + 5.0f * 24.0f +
                                        4.0f * CompactItemSpacing;

// The height of each list in the right column, below the HUD's strip, in a
// window high enough for them all alike.
float ListHeight(float below)
{
    const float renderer = std::floor(std::min(RendererHeight, below * RendererShare));
    const float lists = static_cast<float>(ListCount);
    const float shared = std::floor((below - renderer) / lists);
    if (shared >= ListHeightShowingFirstEntry())
        return shared;
    if (below - lists * ListHeightShowingFirstEntry() >= RendererLeast)
        return ListHeightShowingFirstEntry();
    // Never so tall that "Renderer" is pushed off the screen.
    const float mostEach = std::floor((below - TitleBarHeight) / lists);
    return std::min(std::max(shared, ListHeightShowingItsHeading()), mostEach);
}

// Whether the window is too low for every list to show its first entry and
// "Renderer" its rows: then the list in use shows its heading and entries,
// the others stand as their title bars, and "Renderer" shows its rows close
// together.
bool OneListInUse(float below)
{
    const float others = static_cast<float>(ListCount - 1) * TitleBarHeight;
    return ListHeight(below) < ListHeightShowingFirstEntry() &&
           below - CompactRendererHeight - others >= ListHeightShowingItsHeading() + ListEntry;
}

int ListIndex(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::MaterialLibrary:
        return 0;
    case WindowPlacement::ShaderLibrary:
        return 1;
    case WindowPlacement::TextureLibrary:
        return 2;
    case WindowPlacement::MeshLibrary:
        return 3;
    default:
        return -1;
    }
}

// What an open library editor is given to show its rows of the shipped
// libraries whole: the longest names, paths and filter names, each beside its
// label, with room to spare (Height) where the window has it; and the least
// that shows every row of the editor (Rows): of a material with two texture
// slots down to its remove button, of a texture down to "Mipmaps" (its
// picture scrolls into view), of a shader with the row that says it is
// broken; and in a low window (Compact) the same rows closer together
// (CompactItemSpacing, CompactEditorPadding), the buttons at their feet
// scrolled into view.
struct EditorSize {
    float Width, Height, Rows, Compact;
};
EditorSize OpenEditorSize(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::Material:
        return {430.0f, 420.0f, 354.0f, 290.0f};
    case WindowPlacement::Texture:
        return {500.0f, 440.0f, 354.0f, 322.0f};
    case WindowPlacement::Shader:
        return {500.0f, 300.0f, 212.0f, 190.0f};
    default:
        return {480.0f, 280.0f, 192.0f, 150.0f};
    }
}

// The library editors in the order their title bars are stacked.
int EditorIndex(WindowPlacement placement)
{
    switch (placement) {
    case WindowPlacement::Material:
        return 0;
    case WindowPlacement::Texture:
        return 1;
    case WindowPlacement::Shader:
        return 2;
    case WindowPlacement::Mesh:
        return 3;
    default:
        return -1;
    }
}

Rect Whole(float x, float y, float width, float height)
{
    return {{std::floor(x), std::floor(y)}, {std::floor(width), std::floor(height)}};
}

float Below(float height)
{
    return height - StripTop(height);
}

// The hierarchy with its scene rows and three entries of its tree.
float HierarchyShowingEntries(float padding)
{
    // The last entry needs no spacing below it.
    return HierarchyBars + 2.0f * padding + SceneRows + TreeHeading + TreeEntriesShown * TreeEntry - TreeEntrySpacing;
}

// Whether the hierarchy keeps little padding: in a window too low for three
// entries of its tree beside every title bar and the inspector's least.
bool TightHierarchy(float height)
{
    const float besideInspector =
        Below(height) - static_cast<float>(LibraryEditorCount) * TitleBarHeight - InspectorLeast;
    return besideInspector < HierarchyShowingEntries(StandardWindowPadding.y);
}

// How an open library editor stands in the column.
enum class OpenEditor {
    None,    // the inspector is the open window
    Stacked, // below the title bars before it, above those after it
    OneLine, // below the hierarchy, the other title bars side by side below it
    Over,    // over the whole column
};

// The left column laid out for a display and a state of the column.
struct Column {
    // The editors that stand in the column, in the order of their title
    // bars; one the user moved out leaves no gap.
    WindowPlacement InColumn[LibraryEditorCount] = {};
    int Editors = 0;
    // The open window: an editor, or the inspector (Entity), also while the
    // editor chosen last stands moved out of the column.
    WindowPlacement Open = WindowPlacement::Entity;
    int OpenRank = 0;
    OpenEditor How = OpenEditor::None;
    // Where the title bars start: the hierarchy's foot.
    float StackTop = 0.0f;
    // Where the inspector starts while it is the open window.
    float EntityTop = 0.0f;
    // The open editor's rows stand close together.
    bool Compact = false;

    int Rank(WindowPlacement editor) const
    {
        for (int i = 0; i < Editors; ++i)
            if (InColumn[i] == editor)
                return i;
        return Editors; // moved out: where it would follow the others
    }
};

Column LayOutColumn(ImVec2 display, const ColumnState& state)
{
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    const float top = StripTop(height);
    const float below = height - top;
    Column laid;
    for (const WindowPlacement editor : {WindowPlacement::Material, WindowPlacement::Texture,
                                         WindowPlacement::Shader, WindowPlacement::Mesh})
        if (!state.MovedOut(editor))
            laid.InColumn[laid.Editors++] = editor;
    const float bars = static_cast<float>(laid.Editors) * TitleBarHeight;

    // The hierarchy's share, or in a low window what shows three entries of
    // its tree, as long as the inspector keeps its least.
    const float padding = TightHierarchy(height) ? TightHierarchyPadding : StandardWindowPadding.y;
    const float hierarchy = std::floor(
        std::max(below * HierarchyShare, std::min(HierarchyShowingEntries(padding), below - bars - InspectorLeast)));
    const float editorsTop = top + hierarchy;
    laid.EntityTop = editorsTop + bars;
    laid.StackTop = editorsTop;

    // The open editor, unless the user has moved it out of the column.
    laid.Open = state.MovedOut(state.Open) ? WindowPlacement::Entity : state.Open;
    laid.OpenRank = laid.Rank(laid.Open);
    if (!StartsAsTitleBar(laid.Open))
        return laid;
    // Above and below the open editor: the other title bars and the
    // inspector's.
    const EditorSize size = OpenEditorSize(laid.Open);
    const float otherBars = static_cast<float>(laid.Editors) * TitleBarHeight;
    const float leastTop = top + LeastHierarchyHeight(StandardWindowPadding.y);
    laid.StackTop = std::max(leastTop, std::min(editorsTop, height - otherBars - size.Height));
    laid.How = OpenEditor::Stacked;
    if (height - otherBars - laid.StackTop >= size.Rows)
        return laid;
    // The other title bars and the inspector's side by side at the foot; the
    // rows closer together, and the hierarchy's too, where even so they do
    // not fit.
    laid.How = OpenEditor::OneLine;
    laid.Compact = height - TitleBarHeight - leastTop < size.Rows;
    const float rows = laid.Compact ? size.Compact : size.Rows;
    laid.StackTop = std::min(editorsTop, height - TitleBarHeight - rows);
    if (laid.StackTop < (laid.Compact ? top + LeastHierarchyHeight(TightHierarchyPadding) : leastTop)) {
        laid.StackTop = editorsTop;
        laid.How = OpenEditor::Over;
        laid.Compact = below - TitleBarHeight < size.Rows;
    }
    return laid;
}

} // namespace

void ColumnState::SetMovedOut(WindowPlacement editor, bool moved)
{
    const int index = EditorIndex(editor);
    if (index >= 0)
        m_MovedOut[index] = moved;
}

bool ColumnState::MovedOut(WindowPlacement editor) const
{
    const int index = EditorIndex(editor);
    return index >= 0 && m_MovedOut[index];
}

bool StartsAsTitleBar(WindowPlacement placement)
{
    return EditorIndex(placement) >= 0;
}

float StripTop(float height)
{
    return std::min(HudStripHeight, std::floor(height / 4.0f));
}

Rect GameRect(WindowPlacement placement, ImVec2 display, const ColumnState& state)
{
    const float width = display.x > 0.0f ? display.x : DefaultWidth;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    const float top = StripTop(height);
    const float below = height - top;
    const float column = std::floor(std::max(width / 4.0f, std::min(RowsWidth, width * MostOfSmallWindow)));
    const float right = width - column;

    // The right column: the four lists, then "Renderer".
    const int listIndex = ListIndex(placement);
    if (listIndex >= 0 || placement == WindowPlacement::Renderer) {
        float heights[ListCount];
        if (OneListInUse(below)) {
            const float inUseHeight = below - CompactRendererHeight - (ListCount - 1) * TitleBarHeight;
            const int inUse = std::max(0, ListIndex(state.ListInUse));
            for (int i = 0; i < ListCount; ++i)
                heights[i] = i == inUse ? inUseHeight : TitleBarHeight;
        } else {
            for (float& each : heights)
                each = ListHeight(below);
        }
        float y = top;
        for (int i = 0; i < ListCount; ++i) {
            if (i == listIndex)
                return Whole(right, y, column, heights[i]);
            y += heights[i];
        }
        return Whole(right, y, column, height - y);
    }

    const Column laid = LayOutColumn(display, state);
    const int editors = laid.Editors;
    const OpenEditor how = laid.How;
    const float stackTop = laid.StackTop;
    const WindowPlacement open = laid.Open;
    if (placement == WindowPlacement::SceneHierarchy)
        return Whole(0.0f, top, column, stackTop - top);

    // While an editor is open, the title bars that do not stand above it
    // lie at the foot of the column, the inspector's last: side by side
    // when the editor needs the height of all but one line.
    const int barsAtFoot = how == OpenEditor::Stacked ? editors - laid.OpenRank : editors;
    const auto inFootLine = [&](int place) {
        const float share = std::floor(column / static_cast<float>(editors));
        const float x = static_cast<float>(place) * share;
        return Whole(x, height - TitleBarHeight, place == editors - 1 ? column - x : share, TitleBarHeight);
    };
    if (placement == WindowPlacement::Entity) {
        if (how == OpenEditor::Stacked)
            return Whole(0.0f, height - TitleBarHeight, column, TitleBarHeight);
        if (how != OpenEditor::None)
            return inFootLine(editors - 1);
        const bool over = state.InspectorChosen && height - laid.EntityTop < InspectorRows;
        return over ? Whole(0.0f, top, column, below) : Whole(0.0f, laid.EntityTop, column, height - laid.EntityTop);
    }

    // A library editor; one the user moved out is not laid out, but where
    // the column would take it back.
    const float opensTo = OpenEditorSize(placement).Height;
    if (state.MovedOut(placement))
        return Whole(0.0f, laid.EntityTop, column, opensTo);
    const int index = laid.Rank(placement);
    const float slot = stackTop + static_cast<float>(index) * TitleBarHeight;
    if (placement == open) {
        const float editorWidth = std::min(right, std::max(column, OpenEditorSize(placement).Width));
        switch (how) {
        case OpenEditor::Over:
            return Whole(0.0f, top, editorWidth, below - TitleBarHeight);
        case OpenEditor::OneLine:
            return Whole(0.0f, stackTop, editorWidth, height - TitleBarHeight - stackTop);
        default:
            return Whole(0.0f, slot, editorWidth, height - static_cast<float>(barsAtFoot) * TitleBarHeight - slot);
        }
    }
    // A title bar: in its place above the open editor, at the foot of the
    // column below it, or side by side with the others at the foot. It keeps
    // the height it opens to: ImGui would make a bar at the foot taller than
    // the room below it anyway.
    if (how == OpenEditor::OneLine || how == OpenEditor::Over) {
        const int place = index < laid.OpenRank ? index : index - 1;
        const Rect bar = inFootLine(place);
        return {bar.Min, {bar.Size.x, std::max(TitleBarHeight, opensTo)}};
    }
    const float barsBelow = static_cast<float>(editors - index + 1) * TitleBarHeight; // and the inspector's
    const float y = how == OpenEditor::Stacked && index > laid.OpenRank ? height - barsBelow : slot;
    return Whole(0.0f, y, column, std::max(height - y, opensTo));
}

bool ListStandsAsTitleBar(WindowPlacement placement, ImVec2 display, const ColumnState& column)
{
    return ListIndex(placement) >= 0 && placement != column.ListInUse &&
           OneListInUse(Below(display.y > 0.0f ? display.y : DefaultHeight));
}

bool CompactEditor(WindowPlacement placement, ImVec2 display, const ColumnState& column)
{
    if (placement == WindowPlacement::Renderer)
        return OneListInUse(Below(display.y > 0.0f ? display.y : DefaultHeight));
    const Column laid = LayOutColumn(display, column);
    return laid.Compact && (laid.Open == placement || placement == WindowPlacement::SceneHierarchy);
}

ImVec2 GameWindowPadding(WindowPlacement placement, ImVec2 display)
{
    const bool list = placement == WindowPlacement::MaterialLibrary || placement == WindowPlacement::ShaderLibrary ||
                      placement == WindowPlacement::TextureLibrary || placement == WindowPlacement::MeshLibrary;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    if (placement == WindowPlacement::SceneHierarchy && TightHierarchy(height))
        return {StandardWindowPadding.x, TightHierarchyPadding};
    if (placement == WindowPlacement::Renderer && OneListInUse(Below(height)))
        return {StandardWindowPadding.x, CompactEditorPadding};
    if (!list || ListHeight(Below(height)) >= ListHeightShowingFirstEntry())
        return StandardWindowPadding;
    return {StandardWindowPadding.x, TightListPadding};
}

Rect EditorOnlyRect(WindowPlacement placement, ImVec2 display)
{
    Rect box{};
    switch (placement) {
    case WindowPlacement::SceneHierarchy:
        box = {{0.0f, 0.0f}, {240.0f, 750.0f}};
        break;
    case WindowPlacement::Entity:
        box = {{240.0f, 0.0f}, {430.0f, 750.0f}};
        break;
    case WindowPlacement::MaterialLibrary:
        box = {{670.0f, 0.0f}, {240.0f, 165.0f}};
        break;
    case WindowPlacement::ShaderLibrary:
        box = {{670.0f, 165.0f}, {240.0f, 135.0f}};
        break;
    case WindowPlacement::TextureLibrary:
        box = {{670.0f, 300.0f}, {240.0f, 150.0f}};
        break;
    case WindowPlacement::MeshLibrary:
        box = {{670.0f, 450.0f}, {240.0f, 120.0f}};
        break;
    case WindowPlacement::Renderer:
        box = {{670.0f, 570.0f}, {240.0f, 180.0f}};
        break;
    case WindowPlacement::Material:
        box = {{910.0f, 0.0f}, {370.0f, 230.0f}};
        break;
    case WindowPlacement::Shader:
        box = {{910.0f, 230.0f}, {370.0f, 175.0f}};
        break;
    case WindowPlacement::Texture:
        box = {{910.0f, 405.0f}, {370.0f, 130.0f}};
        break;
    case WindowPlacement::Mesh:
        box = {{910.0f, 535.0f}, {370.0f, 215.0f}};
        break;
    }
    const float width = display.x > 0.0f ? display.x : DefaultWidth;
    const float height = display.y > 0.0f ? display.y : DefaultHeight;
    box.Size = {std::min(box.Size.x, width), std::min(box.Size.y, height)};
    box.Min = {std::max(0.0f, std::min(box.Min.x, width - box.Size.x)),
               std::max(0.0f, std::min(box.Min.y, height - box.Size.y))};
    return box;
}

} // namespace EditorLayout
