/*
 * Mirrors the entities' parent links as a tree of nodes for the editor's list. Each node is owned
 * by its parent's Children, while m_Nodes finds it by identifier through a plain pointer, so both
 * must change together. Entities are added one at a time and pull their parents in first; drawing,
 * duplicating and removing then recurse from a node to its children.
 */
#include "Engine/editor/EntityTree.h"

#include <cstdint>

#include <imgui.h>

#include "Engine/editor/ImGuiScopes.h"
#include "Engine/editor/RowProbe.h"
#include "Engine/scene/components/CoreComponents.h"

EntityTree::EntityTree()
{
    Reset();
}

void EntityTree::Reset()
{
    m_Nodes.clear();
    m_Root = std::make_unique<Node>();
    // The root stands under identifier 0, so adding an entity with identifier 0 returns at once,
    // which ends the climb through the parents.
    m_Nodes[0] = m_Root.get();
}

const EntityTree::Node* EntityTree::Find(std::uint32_t identifier) const
{
    const auto it = m_Nodes.find(identifier);
    return it == m_Nodes.end() ? nullptr : it->second;
}

void EntityTree::AddEntity(Engine::Entity entity)
{
    const std::uint32_t identifier = entity.GetID();
    if (m_Nodes.count(identifier) != 0)
        return;
    auto owned = std::make_unique<Node>();
    Node* node = owned.get();
    node->Identifier = identifier;
    node->Entity = entity;
    node->Key = entity.ToString();
    // Registered before the parents are added, so a chain that comes back to
    // this entity stops here.
    m_Nodes[identifier] = node;

    const Engine::Entity parent = entity.GetParent();
    AddEntity(parent);
    Node* up = m_Nodes.count(parent.GetID()) ? m_Nodes[parent.GetID()] : m_Root.get();
    // Hanging the node under its own descendant would close a loop of nodes
    // that own one another; the cycle is cut here and the node becomes a root.
    for (const Node* at = up; at; at = at->Up) {
        // With A and B each other's parent, adding A adds B, which hangs under A. Back in A, the
        // walk from B reaches A, so A goes under the root.
        if (at == node) {
            up = m_Root.get();
            break;
        }
    }
    node->Up = up;
    up->Children[node->Key] = std::move(owned);
}

void EntityTree::Forget(const Node& node)
{
    m_Nodes.erase(node.Identifier);
    for (const auto& [key, child] : node.Children)
        Forget(*child);
}

void EntityTree::RemoveEntity(Engine::Entity entity)
{
    const std::uint32_t identifier = entity.GetID();
    const auto found = m_Nodes.find(identifier);
    // The root has no parent to be unlinked from, so 0 is refused.
    if (identifier == 0 || found == m_Nodes.end())
        return;
    Node* node = found->second;
    auto link = node->Up->Children.find(node->Key);
    // Keeps the subtree alive until the end of the method, after it has left both the tree and the
    // map.
    std::unique_ptr<Node> owned = std::move(link->second);
    node->Up->Children.erase(link);
    Forget(*owned);
    owned->DestroyEntities();
}

void EntityTree::Node::DestroyEntities()
{
    for (auto& [key, child] : Children)
        child->DestroyEntities();
    Entity.Destroy();
}

void EntityTree::DuplicateEntity(Engine::Entity entity)
{
    const std::uint32_t identifier = entity.GetID();
    const Node* node = identifier == 0 ? nullptr : Find(identifier);
    if (!node)
        return;
    node->Duplicate(entity.GetParent());
}

void EntityTree::Node::Duplicate(Engine::Entity newParent) const
{
    const Engine::Entity copy = Entity.Duplicate();
    if (!copy)
        return;
    // Each copy is pointed at its new parent: the top one at the original's parent, the others at
    // the copy above them. No nodes are made for the copies here.
    if (auto* parent = copy.TryGetComponent<Engine::Component::Core::ParentComponent>())
        parent->Parent = newParent.GetEntityId();
    for (const auto& [key, child] : Children)
        child->Duplicate(copy);
}

void EntityTree::Draw(Engine::Entity& selection)
{
    for (auto& [key, child] : m_Root->Children)
        DrawNode(*child, selection);
}

void EntityTree::DrawNode(Node& node, Engine::Entity& selection)
{
    const auto* tag = node.Entity.TryGetComponent<Engine::Component::Core::TagComponent>();
    const std::string label = tag ? tag->Tag : std::string();
    const bool selected = node.Entity.GetEntityId() == selection.GetEntityId();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected)
        flags |= ImGuiTreeNodeFlags_Selected;
    const void* id = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(node.Identifier));
    // The id comes from the identifier, so renaming does not close the node, and "%s" keeps a
    // percent sign in a tag from being read as a format.
    const bool open = ImGui::TreeNodeEx(id, flags, "%s", label.c_str());
    EditorUI::RecordLastItem(EditorUI::RowKind::TreeNode, label, open ? "open" : "closed");
    // Asks about the last item, so it must come before the children are drawn. Clicking the
    // selected node clears the selection.
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left))
        selection = selected ? Engine::Entity() : node.Entity;
    if (!open)
        return;
    // ImGui wants a pop only for a node that is open, hence after the return above.
    EditorUI::TreePopScope pop;
    for (auto& [key, child] : node.Children)
        DrawNode(*child, selection);
}
