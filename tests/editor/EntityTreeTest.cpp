// The hierarchy's model on a real registry, without ImGui or GL: tree order,
// removal and duplication with descendants, and the parent picker.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/editor/EditorAngles.h"
#include "Engine/editor/EntityPicker.h"
#include "Engine/editor/EntityTree.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/IdentifierPool.h"
#include "Engine/scene/Registry.h"

using namespace Engine;
using namespace Engine::Component::Core;
using ::testing::ElementsAre;

namespace {

// A test makes its entities first and then calls Rebuild, because the tree holds nothing until it
// is filled. After changing the registry it fills the tree again before reading nodes.
class EntityTreeTest : public ::testing::Test {
protected:
    // The identifiers taken from the program-wide pool go back to it, as a
    // scene gives its own back when it ends.
    void TearDown() override
    {
        // The registry is still alive here, as members are destroyed only after TearDown, so the
        // identifiers can be read from its components.
        for (EntityId id : m_Registry.Entities())
            if (const auto* identifier = m_Registry.TryGet<Identifier>(id))
                IdentifierPool::Release(identifier->ID);
    }

    // An id of 0 leaves the choice of identifier to CreateEntityWithID. The parent link holds the
    // registry's entity id, not the identifier that m_Tree.Find takes, and a default Entity counts
    // as false, so no link is added.
    Entity Make(const std::string& tag, std::uint32_t id = 0, Entity parent = {})
    {
        Entity entity = CreateEntityWithID(m_Registry, tag, id);
        if (parent)
            entity.AddComponent<ParentComponent>(parent.GetEntityId());
        return entity;
    }

    // Adds entities in the registry's own order, which need not put parents first. Nodes are
    // looked up again by identifier afterwards, since Reset drops the earlier contents.
    void Rebuild()
    {
        m_Tree.Reset();
        for (EntityId id : m_Registry.Entities())
            m_Tree.AddEntity({id, &m_Registry});
    }

    // The tags of a node's children in drawing order.
    static std::vector<std::string> Tags(const EntityTree::Node& node)
    {
        std::vector<std::string> tags;
        for (const auto& [key, child] : node.Children)
            tags.push_back(child->Entity.GetComponent<TagComponent>().Tag);
        return tags;
    }

    // Tells siblings with equal tags apart, which Tags cannot do.
    static std::vector<std::uint32_t> Ids(const EntityTree::Node& node)
    {
        std::vector<std::uint32_t> ids;
        for (const auto& [key, child] : node.Children)
            ids.push_back(child->Identifier);
        return ids;
    }

    Registry m_Registry;
    EntityTree m_Tree;
};

} // namespace

TEST_F(EntityTreeTest, SiblingsSortByTheirWholeEntityText)
{
    Make("b", 51);
    // 9 is made before 10 and is the smaller number, so only a comparison as text, where '1' sorts
    // below '9', puts 10 first.
    Make("a", 9);
    Make("a", 10);
    Make("a+", 52); // '+' sorts below the ',' that follows a tag
    Rebuild();
    EXPECT_THAT(Tags(m_Tree.GetRoot()), ElementsAre("a+", "a", "a", "b"));
    EXPECT_THAT(Ids(m_Tree.GetRoot()), ElementsAre(52u, 10u, 9u, 51u)) << "equal tags: \"10\" before \"9\"";
}

TEST_F(EntityTreeTest, ChildrenHangUnderTheirParentWhateverTheVisitingOrder)
{
    // Child is made before Root and linked to it afterwards, so creation order does not give the
    // parent first.
    Entity child = Make("Child", 0);
    Entity root = Make("Root", 0);
    child.AddComponent<ParentComponent>(root.GetEntityId());
    Entity grandchild = Make("Grandchild", 0, child);
    Entity orphan = Make("Orphan", 0, Make("Gone", 0));
    // Destroyed through the registry and not the tree, so Orphan keeps a link to an entity that no
    // longer exists.
    m_Registry.Destroy(orphan.GetParent().GetEntityId());
    Rebuild();
    EXPECT_THAT(Tags(m_Tree.GetRoot()), ElementsAre("Orphan", "Root"))
        << "a parent link to a destroyed entity hangs under the root";
    const EntityTree::Node* childNode = m_Tree.Find(child.GetID());
    ASSERT_NE(childNode, nullptr);
    EXPECT_EQ(childNode->Up, m_Tree.Find(root.GetID()));
    EXPECT_THAT(Tags(*childNode), ElementsAre("Grandchild"));
    EXPECT_EQ(m_Tree.Find(grandchild.GetID())->Up, childNode);
}

TEST_F(EntityTreeTest, RemovingDestroysTwoLevelsChildrenFirstWithTheirDestroyHandlers)
{
    Entity top = Make("Top");
    Entity middle = Make("Middle", 0, top);
    Make("LeafA", 0, middle);
    Make("LeafB", 0, middle);
    Entity sibling = Make("Sibling");
    std::vector<std::string> destroyed;
    // The handler reads the tag of the entity being destroyed, so the signal has to come while the
    // component is still there.
    m_Registry.OnDestroy<TagComponent>().Connect([&](Registry& registry, EntityId id) {
        destroyed.push_back(registry.Get<TagComponent>(id).Tag);
    });
    // Taken now because the handle is of no use once the entity is destroyed.
    const std::uint32_t middleId = middle.GetID();
    Rebuild();

    m_Tree.RemoveEntity(top);
    // A parent goes only after its children. Four of the five entities are destroyed, which leaves
    // Sibling alone.
    EXPECT_THAT(destroyed, ElementsAre("LeafA", "LeafB", "Middle", "Top"));
    EXPECT_EQ(m_Registry.Alive(), 1u);
    EXPECT_TRUE(sibling.IsValid());
    // Checked before the next Rebuild: the removal itself must take the nodes of descendants out
    // of the tree.
    EXPECT_EQ(m_Tree.Find(middleId), nullptr);
    Rebuild();
    EXPECT_THAT(Tags(m_Tree.GetRoot()), ElementsAre("Sibling"));
}

TEST_F(EntityTreeTest, DuplicatingAParentCopiesItsChildUnderTheCopy)
{
    Entity holder = Make("Holder");
    Entity parent = Make("Parent", 0, holder);
    Entity child = Make("Child", 0, parent);
    Rebuild();

    m_Tree.DuplicateEntity(parent);
    // The three entities made above, plus the copies of Parent and Child; Holder is not copied.
    EXPECT_EQ(m_Registry.Alive(), 5u);
    Rebuild();
    const EntityTree::Node* holderNode = m_Tree.Find(holder.GetID());
    ASSERT_THAT(Tags(*holderNode), ElementsAre("Parent", "Parent"));
    std::vector<std::uint32_t> parents = Ids(*holderNode);
    EXPECT_NE(parents[0], parents[1]) << "the copy has a fresh identifier";
    for (std::uint32_t id : parents) {
        const EntityTree::Node* node = m_Tree.Find(id);
        ASSERT_THAT(Tags(*node), ElementsAre("Child"));
        const Entity copyOfChild = node->Children.begin()->second->Entity;
        // The copied child must link to the copied parent. Had it kept the source's link, both
        // children would hang under the source and the copy would have none.
        EXPECT_EQ(copyOfChild.GetParent(), node->Entity);
    }
    EXPECT_EQ(child.GetParent(), parent) << "the source keeps its child";
}

TEST_F(EntityTreeTest, AParentCycleIsCutSoTheTreeIsDrawnAndRemovingAndCopyingEnd)
{
    Entity a = Make("A");
    Entity b = Make("B", 0, a);
    // Closes the loop: A's parent is B and B's parent is A. Hanger hangs from the loop without
    // being part of it.
    a.AddComponent<ParentComponent>(b.GetEntityId());
    Entity hanger = Make("Hanger", 0, b);
    Rebuild();
    // The cycle is cut where it closes: B (visited first) becomes a root with
    // A and Hanger under it, so every entity is drawn.
    ASSERT_THAT(Tags(m_Tree.GetRoot()), ElementsAre("B"));
    EXPECT_THAT(Tags(*m_Tree.Find(b.GetID())), ElementsAre("A", "Hanger"));

    m_Tree.DuplicateEntity(b);
    // B, A and Hanger are each copied once, so three entities become six; following the loop again
    // would add more.
    EXPECT_EQ(m_Registry.Alive(), 6u);
    Rebuild();
    m_Tree.RemoveEntity(b);
    EXPECT_FALSE(b.IsValid());
    EXPECT_FALSE(hanger.IsValid());
    // An upper bound, not an exact count: B and Hanger are gone for certain, while how much else
    // goes with them depends on where the rebuilt tree cuts the loop.
    EXPECT_LE(m_Registry.Alive(), 4u);
}

TEST_F(EntityTreeTest, TheParentPickerOffersNeitherTheEntityNorItsDescendants)
{
    Entity top = Make("Top", 701);
    Entity entity = Make("Entity", 702, top);
    Entity child = Make("Child", 703, entity);
    Make("Grandchild", 704, child);
    Make("Other", 705);
    Make("Hidden", 706).AddComponent<Unserializable>();
    // A cycle elsewhere does not stop the search.
    Entity x = Make("X", 707);
    Entity y = Make("Y", 708, x);
    // Going up from X leads to Y and back to X, so a search through the parents needs a stop of
    // its own.
    x.AddComponent<ParentComponent>(y.GetEntityId());

    // Of the eight entities, Entity, Child and Grandchild are left out because choosing one would
    // close a loop, and Hidden because it is unserializable.
    const EditorUI::EntityChoices choices = EditorUI::ParentCandidates(m_Registry, entity);
    EXPECT_THAT(choices.Items,
                ::testing::UnorderedElementsAre("Top (701)", "Other (705)", "X (707)", "Y (708)"));
    EXPECT_EQ(choices.Named.at("Top (701)"), top.GetEntityId());
    // This list excludes no descendants, so only Hidden is missing from the eight.
    EXPECT_EQ(EditorUI::PickableEntities(m_Registry).Items.size(), 7u) << "heads may be any serializable entity";
}

TEST(AddComponentList, AFreshEntityIsOfferedFifteenEngineComponents)
{
    Registry registry;
    Entity entity = CreateEntityWithID(registry, "", 0);
    std::vector<std::string> items = SceneHierarchyPanel::AddableComponents(entity);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items.front(), "Parent");
    EXPECT_EQ(items.back(), "AudioListener");
    EXPECT_EQ(std::count(items.begin(), items.end(), "Transform"), 0);

    // Components are added by the name the list shows, and one that the entity has is no longer
    // offered: 15 becomes 14.
    SceneHierarchyPanel::AddComponentNamed(entity, "Shadow");
    EXPECT_TRUE(entity.HasComponent<Component::Renderer::ShadowComponent>());
    EXPECT_EQ(SceneHierarchyPanel::AddableComponents(entity).size(), 14u);
}

TEST(EditorAngles, DegreesShownAndRadiansStored)
{
    // Each pair is checked in both directions. The tolerance is wider in degrees, since a radian
    // is about 57.3 degrees and floats near 180 lie about 0.000015 apart.
    const struct {
        float radians, degrees;
    } cases[] = {{0.7853982f, 45.0f}, {1.5707964f, 90.0f}, {-3.1415927f, -180.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(EditorUI::ToDegrees(c.radians), c.degrees, 1e-4f);
        EXPECT_NEAR(EditorUI::ToRadians(c.degrees), c.radians, 1e-6f);
    }
    EXPECT_NEAR(EditorUI::ToRadians(60.0f), 1.0471976f, 1e-6f);
}
