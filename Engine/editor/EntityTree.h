#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Engine/scene/Entity.h"

// The hierarchy window's model of the scene's parent links, rebuilt every
// frame: one node per entity with an identifier, under the node of its parent
// (under the root without one), siblings ordered by the byte order of their
// entity texts ("Entity{Tag:...,ID:...}"). It is the one place that removes
// or copies an entity together with its descendants.
//
// The tree is always a tree: an entity whose parent links run in a cycle is
// hung under the root where the cycle closes, so it is drawn, and removing or
// copying it ends.
class EntityTree {
public:
    struct Node {
        std::uint32_t Identifier = 0;
        Engine::Entity Entity;
        std::string Key;      // the entity's text, its key among its siblings
        Node* Up = nullptr;   // the node it hangs under; null for the root and until linked
        std::map<std::string, std::unique_ptr<Node>> Children;

        // Destroys the children's entities depth first, then this one's; the
        // destroy handlers of every component run.
        void DestroyEntities();
        // Copies this entity as a child of newParent, then its children under the copy.
        void Duplicate(Engine::Entity newParent) const;
    };

    EntityTree();

    // Back to the root alone.
    void Reset();
    // Adds the entity, and first its chain of parents. An entity without an
    // identifier (0, the root's) or one already present is not added.
    void AddEntity(Engine::Entity entity);
    // Destroys the entity and its descendants and drops their nodes.
    void RemoveEntity(Engine::Entity entity);
    // Copies the entity and its descendants beside it, keeping their structure.
    void DuplicateEntity(Engine::Entity entity);

    // Draws every node but the root; a click on a node selects it, or clears
    // the selection when it was the selected one.
    void Draw(Engine::Entity& selection);

    const Node& GetRoot() const { return *m_Root; }
    // The node of that identifier, or null.
    const Node* Find(std::uint32_t identifier) const;

private:
    void DrawNode(Node& node, Engine::Entity& selection);
    void Forget(const Node& node);

    std::unique_ptr<Node> m_Root;
    std::map<std::uint32_t, Node*> m_Nodes;
};
