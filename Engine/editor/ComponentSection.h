/*
 * Draws one component as a collapsible section: header, the caller's rows, then the buttons that
 * act on the component. Scope objects undo the ImGui state on every early return. The component's
 * presence is checked both before the header and after the rows, since the rows may remove it.
 */
#pragma once

// The collapsible section frame every component of the inspector is drawn in
// (SceneHierarchyPanel::DrawComponent); included by the code that draws
// sections, so that the panel's own header needs no ImGui.

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include <imgui.h>

#include "Engine/editor/EditorUI.h"
#include "Engine/editor/ImGuiScopes.h"
#include "Engine/editor/RowProbe.h"
#include "Engine/editor/SceneHierarchyPanel.h"

template <typename T, typename Body>
void SceneHierarchyPanel::DrawComponent(const std::string& title, Engine::Entity entity, Body body, bool updatable)
{
    if (!entity.HasComponent<T>())
        return;
    EditorUI::IdScope id(title);
    constexpr ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_Framed | ImGuiTreeNodeFlags_AllowItemOverlap |
                                         ImGuiTreeNodeFlags_FramePadding | ImGuiTreeNodeFlags_SpanAvailWidth;
    bool open = false;
    {
        // The inner block ends this padding right after the header, so the rows keep their own.
        EditorUI::StyleVarScope padding(ImGuiStyleVar_FramePadding, ImVec2(2.0f, 2.0f));
        const void* typeId = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(typeid(T).hash_code()));
        open = ImGui::TreeNodeEx(typeId, flags, "%s", title.c_str());
    }
    // Must directly follow the header, while that is still ImGui's last item; closed sections are
    // recorded too.
    EditorUI::RecordLastItem(EditorUI::RowKind::Section, title, open ? "open" : "closed");
    if (!open)
        return;
    // TreeNodeEx pushes only when it returns true, so the matching pop is set up after the return
    // for a closed section.
    EditorUI::TreePopScope pop;
    EditorUI::UnindentScope fullWidth;
    // A body may take the component or nothing; the choice is made at compile time.
    if constexpr (std::is_invocable_v<Body&, T&>)
        body(entity.GetComponent<T>());
    else
        body();
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    if (!entity.HasComponent<T>())
        return;
    if (!updatable) {
        if (EditorUI::ButtonRow("", "Remove Component", EditorUI::ButtonStyle::Red))
            entity.RemoveComponent<T>();
        return;
    }
    bool remove = false, update = false;
    if (EditorUI::TwoButtonRow("", "Remove Component", &remove, EditorUI::ButtonStyle::Red, "Update Component", &update,
                               EditorUI::ButtonStyle::Default)) {
        // Update comes before remove, since the component must still exist when it is updated.
        if (update)
            entity.UpdateComponent<T>();
        if (remove)
            entity.RemoveComponent<T>();
    }
}
