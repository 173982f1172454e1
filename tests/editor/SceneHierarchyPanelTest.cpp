// The scene windows drawn headlessly, driven by clicks, drags and keys at the
// rows the probe recorded, on a real scene with real physics.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/EntityCreation.h"
#include "Engine/scene/Scene.h"
#include "support/ImGuiHarness.h"
#include "support/LogCapture.h"
#include "support/RowsOnScreen.h"

using namespace Engine;
using namespace Engine::Component::Core;
using namespace Engine::Component::Renderer;
using namespace Engine::Component::Physics;
using EditorUI::RowKind;
using TestSupport::ImGuiHarness;
using ::testing::ElementsAre;

namespace {

// Fixture that runs a real panel on a real scene without a display. Each harness frame calls the
// panel through m_Panel, so a test may put another panel or scene in place and the next frame
// draws that one. Tests act through clicks, drags and keys at recorded rows, then check the
// components, the registry or the rows of the latest frame.
class ScenePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Physics comes up before the scene is made and goes down after it is released; TearDown
        // mirrors this order.
        PhysicsAPI::Init();
        m_Scene = std::make_shared<Scene>(SceneContext{64, 64, {}});
        // The three actions are those of New, Open... and Save... in the File menu, in that order.
        // New is counted here; tests that need the others build their own panel, since actions are
        // taken by the constructor.
        m_Panel = std::make_unique<SceneHierarchyPanel>([this] { ++m_News; }, [] {}, [] {});
        m_Panel->SetScene(m_Scene);
        // The callback holds the fixture and not the panel, which is what lets a test replace
        // m_Panel without setting the content again. The panel opens its own windows, so the
        // harness is asked for none around it.
        m_Ui.SetContent([this] { m_Panel->OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
        // Rows exist once a frame has been drawn, so this one lets a test look rows up straight
        // away.
        m_Ui.Frame();
    }
    void TearDown() override
    {
        // From here on no frame may be drawn: the content callback would call through an empty
        // m_Panel. The panel goes before the scene it shows, and both before physics shuts down.
        m_Panel.reset();
        m_Scene.reset();
        PhysicsAPI::Shutdown();
    }

    // Tests that read an identifier back, or depend on the order it gives, pass their own; the
    // rest leave it at 0.
    Entity Make(const std::string& tag, std::uint32_t id = 0)
    {
        return CreateEntityWithID(m_Scene->GetRegistry(), tag, id);
    }

    // Selects the entity and opens the section of that title.
    void Inspect(Entity entity, const std::string& section = "")
    {
        // The selection's sections are recorded by the frame that follows, so the lookup below has
        // to come after it.
        m_Panel->SetSelection(entity);
        m_Ui.Frame();
        // A click toggles a section, so one that is already open is left alone. If the section is
        // missing, RowOf records a failure and returns an empty row, whose Value is not "closed",
        // and nothing is clicked.
        if (!section.empty() && RowOf(RowKind::Section, section).Value == "closed")
            m_Ui.Click(RowOf(RowKind::Section, section).Center());
    }

    // Picks an item of a combo row as a user does, with one click to open the list and one on the
    // item. The assertion inside returns from this helper alone, so after a missing item the
    // calling test still runs on to its own checks.
    void Choose(const std::string& label, const std::string& item)
    {
        m_Ui.Click(m_Ui.Row(label).Center());
        // Read again after the click, because a closed combo lists no parts. The local copy keeps
        // the row at hand while its part is used.
        const EditorUI::ProbedRow open = m_Ui.Row(label);
        const EditorUI::ProbedPart* part = open.Part(item);
        ASSERT_NE(part, nullptr) << item << " is not offered by " << label;
        m_Ui.Click(part->Center());
    }

    // The first row of that kind and label (a section and a row may share one).
    EditorUI::ProbedRow RowOf(RowKind kind, const std::string& label) const
    {
        for (const EditorUI::ProbedRow& row : m_Ui.Rows())
            if (row.Kind == kind && row.Label == label)
                return row;
        // A fatal assertion cannot be used in a function that returns a value, so a missing row is
        // recorded as a non-fatal failure and an empty row stands in for it.
        ADD_FAILURE() << "no such row: " << label << " among " << m_Ui.Labels();
        return {};
    }

    // Tags of the tree's nodes in the order they were recorded. Children of a closed node are not
    // drawn and so are absent, and entities with the same tag give equal entries.
    std::vector<std::string> TreeTags() const
    {
        std::vector<std::string> tags;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows())
            if (row.Kind == RowKind::TreeNode)
                tags.push_back(row.Label);
        return tags;
    }

    // Declared first and so destroyed last: the capture outlives the harness, the scene and the
    // panel.
    TestSupport::LogCapture m_Log;
    ImGuiHarness m_Ui;
    std::shared_ptr<Scene> m_Scene;
    std::unique_ptr<SceneHierarchyPanel> m_Panel;
    int m_News = 0;
};

} // namespace

TEST_F(ScenePanelTest, AnEmptySceneOffersAddEntityWhichMakesAndSelectsOne)
{
    EXPECT_EQ(m_Ui.Row("Main Camera").Value, "none");
    EXPECT_TRUE(TreeTags().empty());
    // The second argument names the window in which the row is looked for.
    EXPECT_EQ(m_Ui.Row("Add Entity", "Entity").Kind, RowKind::StyledButton);

    m_Ui.Click(m_Ui.Row("Add Entity").Center());
    ASSERT_EQ(m_Scene->GetRegistry().Alive(), 1u);
    const Entity added = m_Panel->GetSelection();
    EXPECT_TRUE(added.IsValid());
    EXPECT_EQ(m_Ui.Row("Tag").Value, "Entity");
    EXPECT_EQ(m_Ui.Row("ID").Value, std::to_string(added.GetID()));
    EXPECT_EQ(m_Ui.Row("Transform").Value, "closed") << "sections start closed";
    EXPECT_THAT(TreeTags(), ElementsAre("Entity"));
    // The button is offered while nothing is selected; the new entity's own rows have taken its
    // place.
    EXPECT_EQ(m_Ui.FindRow("Add Entity"), nullptr);
}

// "Add Entity" makes an entity tagged "Entity" with a fresh identifier and
// selects it: at the origin, or where the spectator camera looks when the
// scene is seen through it.
TEST_F(ScenePanelTest, AddEntityPlacesTheNewEntityAtTheOriginOrWhereTheSpectatorLooks)
{
    // The first row gives a focal point away from the origin that must be ignored, because the
    // scene is not seen through the spectator. The last has the spectator look at the origin,
    // where both rules give the same place.
    const struct {
        bool Spectating;
        glm::vec3 FocalPoint, Placed;
    } rows[] = {
        {false, {3.0f, 1.0f, -2.0f}, {0.0f, 0.0f, 0.0f}},
        {true, {3.0f, 1.0f, -2.0f}, {3.0f, 1.0f, -2.0f}},
        {true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Spectating ? "spectating" : "not spectating");
        // A new scene for each row starts with no entities, so the count below is exactly 1.
        // Replacing the scene also drops the entity selected in the previous round, which brings
        // "Add Entity" back.
        m_Scene = std::make_shared<Scene>(SceneContext{64, 64, {}});
        m_Panel->SetScene(m_Scene);
        m_Scene->GetSpectatorCamera().FocalPoint = row.FocalPoint;
        m_Ui.Frame();
        // The button switches the state, so it is clicked only when the scene is not yet in the
        // wanted one.
        if (m_Scene->IsSpectating() != row.Spectating)
            m_Ui.Click(m_Ui.Row("Use Spectator").Center());
        ASSERT_EQ(m_Scene->IsSpectating(), row.Spectating);
        m_Ui.Click(m_Ui.Row("Add Entity").Center());
        ASSERT_EQ(m_Scene->GetRegistry().Alive(), 1u);
        const Entity added = m_Panel->GetSelection();
        ASSERT_TRUE(added.IsValid());
        EXPECT_EQ(added.GetComponent<TagComponent>().Tag, "Entity");
        EXPECT_NE(added.GetID(), 0u);
        EXPECT_EQ(added.GetComponent<TransformComponent>().Translation, row.Placed);
    }
}

// "Duplicate Entity" copies the entity beside itself, under the same parent,
// and its children under the copy, each with a fresh identifier; the
// selection stays on the source.
TEST_F(ScenePanelTest, DuplicateEntityCopiesItsChildrenUnderTheCopyAndKeepsTheSelection)
{
    Entity root = Make("Root", 700);
    Entity parent = Make("Parent", 701);
    parent.AddComponent<ParentComponent>(root.GetEntityId());
    Entity child = Make("Child", 702);
    child.AddComponent<ParentComponent>(parent.GetEntityId());
    Inspect(parent);
    m_Ui.Click(m_Ui.Row("Duplicate Entity").Center());
    EXPECT_EQ(m_Panel->GetSelection(), parent);

    Registry& registry = m_Scene->GetRegistry();
    // Root, Parent and Child make three; the copies of Parent and Child bring it to five. Root is
    // above the duplicated entity and is not copied.
    ASSERT_EQ(registry.Alive(), 5u);
    std::vector<Entity> parents, children;
    std::vector<std::uint32_t> ids;
    for (EntityId id : registry.Entities()) {
        const Entity entity(id, &registry);
        ids.push_back(entity.GetID());
        const std::string& tag = entity.GetComponent<TagComponent>().Tag;
        if (tag == "Parent")
            parents.push_back(entity);
        else if (tag == "Child")
            children.push_back(entity);
    }
    // Sorting brings equal identifiers next to each other, so adjacent_find reaching the end means
    // that all five differ.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a fresh identifier each";
    ASSERT_EQ(parents.size(), 2u);
    ASSERT_EQ(children.size(), 2u);
    for (const Entity& copy : parents)
        EXPECT_EQ(copy.GetParent(), root) << "both beside each other under the source's parent";
    // Taken with the loop below, this puts one Child under each Parent: the two have different
    // parents, and both parents are among the two found.
    EXPECT_NE(children[0].GetParent(), children[1].GetParent());
    for (const Entity& copy : children)
        EXPECT_TRUE(copy.GetParent() == parents[0] || copy.GetParent() == parents[1]);
}

// A click on a node's arrow opens it and selects it too.
TEST_F(ScenePanelTest, AClickOnAClosedNodesArrowOpensAndSelectsIt)
{
    Entity parent = Make("Parent", 711);
    Make("Child", 712).AddComponent<ParentComponent>(parent.GetEntityId());
    m_Ui.Frame();
    ASSERT_THAT(TreeTags(), ElementsAre("Parent"));
    const EditorUI::ProbedRow node = RowOf(RowKind::TreeNode, "Parent");
    EXPECT_EQ(node.Value, "closed");
    // The arrow sits at the left end of the node, so the click lands half a font size in from the
    // edge, where Center() would miss it.
    m_Ui.Click({node.Min.x + ImGui::GetFontSize() * 0.5f, node.Center().y});
    EXPECT_EQ(m_Panel->GetSelection(), parent);
    EXPECT_THAT(TreeTags(), ElementsAre("Parent", "Child"));
}

TEST_F(ScenePanelTest, TheTreeListsSiblingsByTheirTextAndAClickSelectsAndDeselects)
{
    // Created in exactly the reverse of the expected listing, so the order of creation cannot pass
    // for sorting. The two "a" entities differ by identifier alone, and as text "10" comes before
    // "9" because '1' is less than '9'.
    const Entity b = Make("b", 901);
    const Entity a9 = Make("a", 9);
    const Entity a10 = Make("a", 10);
    m_Ui.Frame();
    ASSERT_THAT(TreeTags(), ElementsAre("a", "a", "b"));
    // Two nodes share the label "a", so they are told apart by position. The rows are collected
    // anew at each call, since every click draws frames that record them again.
    const auto nodes = [this] {
        std::vector<EditorUI::ProbedRow> rows;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows())
            if (row.Kind == RowKind::TreeNode)
                rows.push_back(row);
        return rows;
    };
    m_Ui.Click(nodes()[0].Center());
    EXPECT_EQ(m_Panel->GetSelection(), a10) << "identifier 10 sorts before 9";
    EXPECT_EQ(m_Ui.Row("ID").Value, "10");
    m_Ui.Click(nodes()[1].Center());
    EXPECT_EQ(m_Panel->GetSelection(), a9);
    m_Ui.Click(nodes()[1].Center());
    EXPECT_FALSE(m_Panel->GetSelection()) << "clicking the selected node clears the selection";
    EXPECT_NE(m_Ui.FindRow("Add Entity"), nullptr);
    (void)b;
}

TEST_F(ScenePanelTest, ASelectionWhoseEntityIsGoneOrWhoseSceneIsReplacedIsDropped)
{
    Entity item = Make("Item");
    Inspect(item);
    // Makes sure the entity's rows were there to begin with; otherwise their absence further down
    // would prove nothing.
    ASSERT_NE(m_Ui.FindRow("Tag"), nullptr);
    // The game destroys it between two frames.
    item.Destroy();
    // The entity died outside the panel, which learns of it when it next draws. That frame has to
    // drop the selection before reading any component.
    m_Ui.Frame();
    EXPECT_FALSE(m_Panel->GetSelection());
    EXPECT_EQ(m_Ui.FindRow("Tag"), nullptr) << "nothing is drawn from a dead entity";
    EXPECT_NE(m_Ui.FindRow("Add Entity"), nullptr);

    Inspect(Make("Other"));
    // m_Scene still holds the old scene, so "Other" is alive at this point. The selection must go
    // because the scene was replaced, not because its entity died.
    m_Panel->SetScene(std::make_shared<Scene>(SceneContext{64, 64, {}}));
    m_Ui.Frame();
    EXPECT_FALSE(m_Panel->GetSelection());
    EXPECT_TRUE(TreeTags().empty());
}

TEST_F(ScenePanelTest, AddingAComponentFromTheComboShowsItsSectionAtOnce)
{
    Entity entity = Make("Box");
    Inspect(entity);
    Choose("Add Comp.", "Camera");
    ASSERT_TRUE(entity.HasComponent<CameraComponent>());
    // No extra frame is drawn after the choice: the section has to be there by the time the click
    // on the item is done.
    EXPECT_EQ(m_Ui.Row("Camera").Kind, RowKind::Section);
    m_Ui.Click(m_Ui.Row("Camera").Center());
    EXPECT_EQ(m_Ui.Row("FOV").Value, "45.00");
    // Points into the harness's recorded rows, so it is used before anything draws another frame.
    // The button is recognised by its Value, the text it shows.
    const EditorUI::ProbedRow* removeRow = nullptr;
    for (const EditorUI::ProbedRow& row : m_Ui.Rows())
        if (row.Kind == RowKind::Button && row.Value == "Remove Component")
            removeRow = &row;
    ASSERT_NE(removeRow, nullptr);
    // A camera has no update button, so its removal is a single Button row and not half of a
    // TwoButton row as for the static collider.
    EXPECT_EQ(m_Ui.FindRow("Update Component"), nullptr);
    EXPECT_THAT(SceneHierarchyPanel::AddableComponents(entity), ::testing::Not(::testing::Contains("Camera")));
}

TEST_F(ScenePanelTest, CameraRowsStoreBuildableLensesOnlyAndRecomputeTheProjection)
{
    Entity camera = Make("Eye");
    camera.AddComponent<CameraComponent>().RecalculateProjection();
    Inspect(camera, "Camera");
    // A reference to the live component, so the checks below see each edit without fetching it
    // again.
    const auto& lens = camera.GetComponent<CameraComponent>();

    // Within bounds: 45 + 150 px x 0.1 = 60 degrees.
    m_Ui.Drag(m_Ui.Row("FOV").Center(), {150.0f, 0.0f});
    // The row works in degrees and the component stores radians: 60 degrees is pi / 3, or
    // 1.0471976.
    EXPECT_NEAR(lens.FOV, 1.0471976f, 1e-3f);
    // The projection is recomputed on a copy of the edited lens. Equal matrices mean the panel had
    // already done the same for the component.
    CameraComponent expected = lens;
    expected.RecalculateProjection();
    EXPECT_EQ(lens.Projection, expected.Projection) << "the projection follows in the same frame";

    // Beyond 180 degrees, a Near at or below 0 and a Far below Near are not applied.
    m_Ui.Drag(m_Ui.Row("FOV").Center(), {3000.0f, 0.0f}, 2);
    // 60 degrees plus 3000 px x 0.1 asks for 360. A step on the way may still be valid and be
    // stored, so the check is for a lens within the range, below pi and above 0, and not for one
    // exact value.
    EXPECT_LT(lens.FOV, 3.1415926f);
    EXPECT_GT(lens.FOV, 0.0f);
    m_Ui.Drag(m_Ui.Row("Near").Center(), {-400.0f, 0.0f});
    EXPECT_FLOAT_EQ(lens.Near, 0.01f);
    m_Ui.Drag(m_Ui.Row("Far").Center(), {-20000.0f, 0.0f}, 2);
    EXPECT_GT(lens.Far, lens.Near);
    EXPECT_GT(m_Log.Count("the value is not applied"), 0) << m_Log.Text();
}

TEST_F(ScenePanelTest, ControllerSizesOutsideWhatPhysicsBuildsAreRefused)
{
    Entity walker = Make("Walker");
    walker.AddComponent<CharacterControllerComponent>();
    // Counts published updates of the controller; a size that is accepted publishes one, and a
    // refused size must publish none.
    int rebuilt = 0;
    m_Scene->GetRegistry().OnUpdate<CharacterControllerComponent>().Connect([&](Registry&, EntityId) { ++rebuilt; });
    Inspect(walker, "Character Controller");
    const auto& controller = walker.GetComponent<CharacterControllerComponent>();

    // 0.3 + 10 px x 0.01: a buildable radius, remade at once.
    m_Ui.Drag(m_Ui.Row("Radius").Center(), {10.0f, 0.0f}, 1);
    EXPECT_NEAR(controller.Radius, 0.4f, 1e-4f);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_TRUE(controller.Controller);
    // A radius of 0.7 or more leaves the crouching height (1.2) not above twice it.
    m_Ui.Drag(m_Ui.Row("Radius").Center(), {500.0f, 0.0f}, 1);
    // 0.4 + 500 px x 0.01 asks for 5.4, whose double is far above the crouching height. The
    // component keeps its radius, and the unchanged count shows that no rebuild was asked for.
    EXPECT_NEAR(controller.Radius, 0.4f, 1e-4f);
    EXPECT_EQ(rebuilt, 1);
    m_Ui.Drag(m_Ui.Row("Standing Height").Center(), {-500.0f, 0.0f}, 1);
    EXPECT_FLOAT_EQ(controller.StandingHeight, 2.0f);
}

TEST_F(ScenePanelTest, TheTagIsStoredOnlyWhenEnterIsPressed)
{
    Entity entity = Make("Crate");
    Inspect(entity);
    m_Ui.Click(m_Ui.Row("Tag").Center());
    m_Ui.Type("Big");
    // The typed letters are still in the field's own buffer; the component is untouched until
    // Enter.
    EXPECT_EQ(entity.GetComponent<TagComponent>().Tag, "Crate");
    m_Ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(entity.GetComponent<TagComponent>().Tag, "CrateBig");
    // One more frame, so that the tree is drawn with the tag just stored.
    m_Ui.Frame();
    EXPECT_THAT(TreeTags(), ElementsAre("CrateBig"));
}

TEST_F(ScenePanelTest, UpdateComponentPublishesOneUpdateAndChangesNothing)
{
    Entity wall = Make("Wall");
    wall.AddComponent<StaticColliderComponent>();
    int updates = 0;
    m_Scene->GetRegistry().OnUpdate<StaticColliderComponent>().Connect([&](Registry&, EntityId) { ++updates; });
    Inspect(wall, "Static Collider");
    // The pair of buttons has no label of its own, so it is found by kind, and each button is a
    // part named by its text.
    const EditorUI::ProbedRow buttons = RowOf(RowKind::TwoButton, "");
    ASSERT_NE(buttons.Part("Update Component"), nullptr) << m_Ui.Labels();
    m_Ui.Click(buttons.Part("Update Component")->Center());
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(wall.HasComponent<StaticColliderComponent>());
    // The row is looked up again because the click before it drew new frames. Removal must work
    // from the same pair after an update.
    m_Ui.Click(RowOf(RowKind::TwoButton, "").Part("Remove Component")->Center());
    EXPECT_FALSE(wall.HasComponent<StaticColliderComponent>());
}

TEST_F(ScenePanelTest, ThePhysicsMaterialPublishesAnUpdateForEachChangedFrame)
{
    Entity floor = Make("Floor");
    floor.AddComponent<PhysicsMaterialComponent>();
    int updates = 0;
    m_Scene->GetRegistry().OnUpdate<PhysicsMaterialComponent>().Connect([&](Registry&, EntityId) { ++updates; });
    Inspect(floor, "Physics Material");
    // The last argument is the number of steps the drag is split into. Each of the three changes
    // the value in a frame of its own, hence three updates.
    m_Ui.Drag(m_Ui.Row("Restitution").Center(), {-30.0f, 0.0f}, 3);
    EXPECT_NEAR(floor.GetComponent<PhysicsMaterialComponent>().Restitution, 0.2f, 1e-4f);
    EXPECT_EQ(updates, 3);
}

TEST_F(ScenePanelTest, TheParentComboOffersNoCycleAndRemoveEntityTakesTheChildrenToo)
{
    Entity top = Make("Top", 801);
    Entity middle = Make("Middle", 802);
    middle.AddComponent<ParentComponent>(top.GetEntityId());
    Entity leaf = Make("Leaf", 803);
    leaf.AddComponent<ParentComponent>(middle.GetEntityId());
    Entity other = Make("Other", 804);
    // A parent component without a parent: it makes the "Parent" section appear, with the combo
    // showing "none".
    top.AddComponent<ParentComponent>();
    Inspect(top, "Parent");
    // The section and the combo inside it are both labelled "Parent", so the kind has to be given.
    EXPECT_EQ(RowOf(RowKind::ComboValue, "Parent").Value, "none");
    m_Ui.Click(RowOf(RowKind::ComboValue, "Parent").Center());
    std::vector<std::string> offered;
    const EditorUI::ProbedRow open = RowOf(RowKind::ComboValue, "Parent");
    for (const EditorUI::ProbedPart& part : open.Parts)
        offered.push_back(part.Text);
    // Top itself, its child Middle and its grandchild Leaf are left out, since choosing any of
    // them would close a cycle. Other is the one entity that remains.
    ASSERT_THAT(offered, ElementsAre("Other (804)"));
    m_Ui.Click(open.Part("Other (804)")->Center());
    EXPECT_EQ(top.GetParent(), other);

    // Top now hangs under Other. Removal goes down the tree to Middle and Leaf and leaves the
    // parent alone.
    m_Ui.Click(m_Ui.Row("Remove Entity").Center());
    EXPECT_FALSE(top.IsValid());
    EXPECT_FALSE(middle.IsValid());
    EXPECT_FALSE(leaf.IsValid());
    EXPECT_TRUE(other.IsValid());
    EXPECT_NE(m_Ui.FindRow("Add Entity"), nullptr);
}

TEST_F(ScenePanelTest, TheMainCameraComboSetsTheScenesCamera)
{
    Entity eye = Make("Eye", 4242);
    eye.AddComponent<CameraComponent>();
    m_Ui.Frame();
    // Wide enough for the camera's text beside the label (a narrower box
    // shows it shortened).
    ImGui::SetWindowSize("Scene Hierarchy", ImVec2(400.0f, 600.0f));
    // Moves the entity window aside, so that it does not lie over the widened hierarchy window and
    // take its clicks.
    ImGui::SetWindowPos("Entity", ImVec2(400.0f, 0.0f));
    m_Ui.Frame();
    Choose("Main Camera", "Eye (4242)");
    // The scene keeps the registry's entity id, while the combo's text carries the identifier
    // 4242.
    EXPECT_EQ(m_Scene->GetMainCamera(), eye.GetEntityId());
    EXPECT_EQ(m_Ui.Row("Main Camera").Value, "Eye (4242)");
}

TEST_F(ScenePanelTest, TheFileMenuRunsItsActionAndAThrowingActionLeavesTheFrameWhole)
{
    int opens = 0, saves = 0;
    // The actions are fixed at construction, so counting them takes a new panel, which then needs
    // its scene set again.
    m_Panel = std::make_unique<SceneHierarchyPanel>([this] { ++m_News; }, [&] { ++opens; }, [&] { ++saves; });
    m_Panel->SetScene(m_Scene);
    m_Ui.Frame();
    // The menu's items are recorded once it is open, so each item is looked up after the click on
    // "File".
    const auto choose = [this](const std::string& item) {
        m_Ui.Click(m_Ui.Row("File", "Scene Hierarchy").Center());
        m_Ui.Click(m_Ui.Row(item).Center());
    };
    struct Row {
        const char* Item;
        int News, Opens, Saves;
    };
    // The counts are running totals: each row adds the one action it chose and shows that the
    // other two did not run.
    const Row rows[] = {{"New", 1, 0, 0}, {"Open...", 1, 1, 0}, {"Save...", 1, 1, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Item);
        choose(row.Item);
        EXPECT_EQ(m_News, row.News);
        EXPECT_EQ(opens, row.Opens);
        EXPECT_EQ(saves, row.Saves);
        EXPECT_EQ(m_Ui.Row("File", "Scene Hierarchy").Value, "closed") << "the menu closes";
    }

    // The action throws in the middle of a frame. The panel has to catch it and log its message;
    // the frame drawn afterwards shows that the interface still works.
    m_Panel = std::make_unique<SceneHierarchyPanel>([] { throw std::runtime_error("no disk"); }, [] {}, [] {});
    m_Panel->SetScene(m_Scene);
    m_Ui.Frame();
    choose("New");
    EXPECT_GT(m_Log.Count("no disk"), 0) << m_Log.Text();
    m_Ui.Frame();
    EXPECT_NE(m_Ui.FindRow("Add Entity"), nullptr);
}

namespace {

// Whether a failure row's shown text is that path: the path itself, the end
// of it from a folder on after "...", its file's name alone, or that name
// shortened in its middle with "...".
bool ShowsPath(const std::string& shown, const std::string& path)
{
    // The length is compared first, because the subtraction would wrap around for an end longer
    // than the text.
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    const std::string name = path.substr(path.rfind('/') + 1);
    const size_t dots = shown.find("...");
    if (dots == std::string::npos)
        return shown == path || shown == name;
    const std::string head = shown.substr(0, dots);
    const std::string tail = shown.substr(dots + 3);
    // Nothing before the dots and a slash right after them is the form cut at a folder:
    // ".../levels/a.scene" stands for any path with that end.
    if (head.empty() && tail.rfind('/', 0) == 0)
        return endsWith(path, tail);
    // Otherwise the name was cut in its middle. For "second.scene", "sec...ene" passes: both
    // pieces match and 3 + 3 is less than 12. The length check demands that something was really
    // left out and that the pieces do not overlap.
    return name.rfind(head, 0) == 0 && endsWith(name, tail) && head.size() + tail.size() < name.size();
}

} // namespace

TEST_F(ScenePanelTest, AFailedSaveStaysInViewHoweverTheTreeIsScrolledUntilTheSceneIsSaved)
{
    // Save... reports what the world layer's save of the scene did.
    std::string target = "/readonly/first.scene";
    bool saves = false;
    // The action reads target and saves when it runs, so the test changes the path and the outcome
    // between clicks without building another panel.
    m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [&] { m_Panel->ReportSave(target, saves); });
    m_Panel->SetScene(m_Scene);
    // More entities than the window holds, so that the tree scrolls.
    for (int i = 0; i < 60; ++i)
        Make("Entity " + std::to_string(100 + i));
    m_Ui.Frame();
    const auto save = [&](const std::string& path) {
        target = path;
        m_Ui.Click(m_Ui.Row("File", "Scene Hierarchy").Center());
        m_Ui.Click(m_Ui.Row("Save...").Center());
    };
    // Collects only rows that can be seen. Rows scrolled out of view are recorded too, so finding
    // one by its label would not be enough.
    const auto failures = [this] {
        std::vector<std::string> shown;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows())
            if (row.Label == "Save failed" && row.Window == "Scene Hierarchy" && m_Ui.InView(row))
                shown.push_back(row.Value);
        return shown;
    };
    // The sizes are asserted first, since the loop indexes both lists by the same position.
    const auto expectShown = [&](const std::vector<std::string>& paths, const std::string& when) {
        const std::vector<std::string> shown = failures();
        ASSERT_EQ(shown.size(), paths.size()) << when << "\n" << m_Ui.Labels();
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_TRUE(ShowsPath(shown[i], paths[i])) << when << ": " << shown[i] << " for " << paths[i];
    };
    EXPECT_TRUE(failures().empty());
    save("/readonly/first.scene");
    expectShown({"/readonly/first.scene"}, "one file");
    const float rowTop = m_Ui.Row("Save failed").Min.y;

    const std::vector<std::string> tags = TreeTags();
    // Without this the scrolling below would prove nothing, as a tree that fits its window does
    // not move.
    ASSERT_FALSE(m_Ui.InView(RowOf(RowKind::TreeNode, tags.back()))) << "the tree is longer than its window";
    const float firstTop = RowOf(RowKind::TreeNode, tags.front()).Min.y;
    // ImGui sends the wheel to the window under the mouse, so the pointer has to rest on the tree
    // first.
    m_Ui.MoveMouse(RowOf(RowKind::TreeNode, tags.front()).Center());
    m_Ui.Frame();
    m_Ui.Wheel(-100.0f);
    m_Ui.Frame(2);
    // Positions are on the screen, so scrolling down makes the first node's top smaller.
    EXPECT_LT(RowOf(RowKind::TreeNode, tags.front()).Min.y, firstTop - 300.0f) << "the tree scrolled";
    EXPECT_TRUE(m_Ui.InView(RowOf(RowKind::TreeNode, tags.back())));
    expectShown({"/readonly/first.scene"}, "the row stays in view");
    EXPECT_EQ(m_Ui.Row("Save failed").Min.y, rowTop) << "where it was";

    // The latest two failures show, the older first; the same file failing
    // again shows once, as the latest.
    save("/readonly/second.scene");
    expectShown({"/readonly/first.scene", "/readonly/second.scene"}, "two files");
    save("/readonly/third.scene");
    expectShown({"/readonly/second.scene", "/readonly/third.scene"}, "three files");
    save("/readonly/second.scene");
    // Second and third were listed; second failing again moves it behind third and does not add
    // another row.
    expectShown({"/readonly/third.scene", "/readonly/second.scene"}, "the second again");
    EXPECT_TRUE(m_Panel->SaveFailed("/readonly/second.scene"));
    // The first failure was pushed out by the third, so the panel no longer reports it, although
    // that file was never saved.
    EXPECT_FALSE(m_Panel->SaveFailed("/readonly/first.scene"));

    // The scene saved under another name ends them all: it is saved now.
    saves = true;
    save("/home/developer/levels/elsewhere.scene");
    EXPECT_TRUE(failures().empty());
    EXPECT_EQ(m_Ui.FindRow("Save failed"), nullptr);
    EXPECT_FALSE(m_Panel->SaveFailed("/readonly/third.scene"));
}

// A failed open shows as a failed save does, until an open or a save
// succeeds; a failed save and a failed open show side by side.
TEST_F(ScenePanelTest, AFailedOpenShowsItsRowUntilAnOpenOrASaveSucceeds)
{
    std::string path;
    bool works = false;
    m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [&] { m_Panel->ReportOpen(path, works); },
                                                    [&] { m_Panel->ReportSave(path, works); });
    m_Panel->SetScene(m_Scene);
    m_Ui.Frame();
    const auto choose = [&](const std::string& item, const std::string& file, bool succeeds) {
        // Set before the clicks, because the action reads both while the menu item's click is
        // handled.
        path = file;
        works = succeeds;
        m_Ui.Click(m_Ui.Row("File", "Scene Hierarchy").Center());
        m_Ui.Click(m_Ui.Row(item).Center());
    };
    // Each row as its label and the path it shows (in the narrow window,
    // perhaps only its end).
    const auto rows = [this] {
        std::vector<std::string> shown;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows()) {
            // The text rows of this window are the failure rows, so the lists compared below are
            // complete: an unexpected extra row would fail them.
            if (row.Kind != RowKind::Text || row.Window != "Scene Hierarchy")
                continue;
            std::string path = row.Value;
            // A shortened path is put back to the full one it stands for, so that the expected
            // lists do not depend on the window's width. Text that fits neither file stays as it
            // was and shows up in the failure message.
            for (const char* file : {"/tmp/a.scene", "/proc/c.scene"})
                if (ShowsPath(row.Value, file))
                    path = file;
            shown.push_back(row.Label + ": " + path);
        }
        return shown;
    };
    choose("Open...", "/tmp/a.scene", false);
    EXPECT_THAT(rows(), ElementsAre("Open failed: /tmp/a.scene"));
    EXPECT_TRUE(m_Panel->OpenFailed("/tmp/a.scene"));
    m_Ui.Frame(3);
    EXPECT_THAT(rows(), ElementsAre("Open failed: /tmp/a.scene")) << "the row stays";
    choose("Open...", "/tmp/b.scene", true);
    EXPECT_TRUE(rows().empty()) << "an open that succeeds ends it";

    choose("Save...", "/proc/c.scene", false);
    choose("Open...", "/tmp/a.scene", false);
    EXPECT_THAT(rows(), ElementsAre("Save failed: /proc/c.scene", "Open failed: /tmp/a.scene"));
    choose("Open...", "/tmp/a.scene", false);
    EXPECT_THAT(rows(), ElementsAre("Save failed: /proc/c.scene", "Open failed: /tmp/a.scene")) << "once";
    // A success under another name ends the failed open as well as the failed save.
    choose("Save...", "/tmp/d.scene", true);
    EXPECT_TRUE(rows().empty()) << "a save that succeeds ends both";
    EXPECT_FALSE(m_Panel->OpenFailed("/tmp/a.scene"));
}

// A user's path may hold two blanks in a row, wherever its row's line fills
// up; a path too long for its row shows its end, from a folder on.
TEST_F(ScenePanelTest, AFailedSaveOfAPathWithDoubleBlanksShowsItsRowWhole)
{
    std::string target = "/readonly/my  level.scene";
    m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [&] { m_Panel->ReportSave(target, false); });
    m_Panel->SetScene(m_Scene);
    m_Ui.Frame();
    m_Ui.Click(m_Ui.Row("File", "Scene Hierarchy").Center());
    m_Ui.Click(m_Ui.Row("Save...").Center());
    EXPECT_TRUE(ShowsPath(m_Ui.Row("Save failed", "Scene Hierarchy").Value, "/readonly/my  level.scene"))
        << m_Ui.Row("Save failed", "Scene Hierarchy").Value;

    // Folders of every length, so that the double blank comes where a line
    // is full, alone and beside an earlier failure.
    std::vector<std::string> paths;
    // Paths run from 27 to 186 characters in steps of one, which moves the double blank across the
    // points where a line can end.
    for (int length = 1; length <= 160; ++length)
        paths.push_back("/readonly/" + std::string(static_cast<size_t>(length), 'i') + "/my  level.scene");
    paths.push_back("/readonly/my  level  with  blanks.scene");
    for (const std::string& path : paths) {
        // Reported straight to the panel, without the menu, as what matters here is how the row is
        // laid out.
        m_Panel->ReportSave(path, false);
        m_Ui.Frame();
        std::vector<std::string> shown;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows()) {
            if (row.Label != "Save failed")
                continue;
            shown.push_back(row.Value);
            // An empty result means that none of the row's text was cut off.
            EXPECT_EQ(TestSupport::CutValue(row), "") << row.Value;
            for (const EditorUI::ProbedPart& line : row.Parts)
                EXPECT_NE(line.Text.find_first_not_of(' '), std::string::npos) << "an empty line in " << row.Value;
        }
        // The save made through the menu above left one failure standing, so even the first path
        // of the loop is the second row. The latest comes last, which is why back() is compared.
        ASSERT_EQ(shown.size(), 2u) << path;
        EXPECT_TRUE(ShowsPath(shown.back(), path)) << shown.back() << " for " << path;
    }
}

TEST_F(ScenePanelTest, ASoundsVolumePlaysOnWhileItsLoopAndSourceRestartIt)
{
    using Engine::Component::Audio::Sound2DComponent;
    ASSERT_TRUE(SoundEngine::InitLoopback(22050));
    SoundLibrary::Add(std::make_shared<Audio::SoundSource>("Tone", "assets/sounds/healing.wav", 0.8f));
    {
        Entity radio = Make("Radio");
        radio.AddComponent<Sound2DComponent>("Tone", true, 0.5f);
        int restarts = 0;
        m_Scene->GetRegistry().OnUpdate<Sound2DComponent>().Connect([&](Registry&, EntityId) { ++restarts; });
        Inspect(radio, "Sound [2D]");
        const auto& sound = radio.GetComponent<Sound2DComponent>();
        // A copy of the handle, because the reference above follows the component and would change
        // together with a restart.
        const Audio::Sound playing = sound.SoundHandle;
        ASSERT_TRUE(playing);

        m_Ui.Drag(m_Ui.Row("Volume").Center(), {-100.0f, 0.0f});
        // 100 px to the left takes the volume from 0.5 to 0.4. This edit goes to the sound that is
        // playing, so neither an update nor a new handle may follow.
        EXPECT_NEAR(sound.Volume, 0.4f, 1e-4f);
        EXPECT_EQ(sound.SoundHandle, playing) << "a volume change does not restart the sound";
        EXPECT_EQ(restarts, 0);

        Choose("Loop", "true"); // the current value, chosen again, still restarts it
        EXPECT_EQ(restarts, 1);
        EXPECT_NE(sound.SoundHandle, playing);
        Choose("SoundSource", "Tone");
        EXPECT_EQ(restarts, 2);
        // The 0.4 set by dragging is replaced by the 0.8 that "Tone" was added to the library
        // with.
        EXPECT_FLOAT_EQ(sound.Volume, 0.8f) << "choosing a source takes its default volume";
        // The entity and its sound go while the library and the engine are still up; both are
        // taken down right after.
        radio.Destroy();
    }
    SoundLibrary::Clear();
    SoundEngine::Shutdown();
}

TEST_F(ScenePanelTest, TransformAnglesAreShownInDegreesAndMaterialsAddAndRemoveNames)
{
    Entity box = Make("Box");
    // A quarter turn: pi / 2 radians, shown as 90 degrees.
    box.GetComponent<TransformComponent>().Rotation = {1.5707964f, 0.0f, 0.0f};
    box.AddComponent<MaterialComponent>();
    Inspect(box, "Transform");
    EXPECT_EQ(m_Ui.Row("Rotation").Value, "90.00, 0.00, 0.00");
    m_Ui.Drag(m_Ui.Row("Rotation").Part("Y")->Center(), {100.0f, 0.0f});
    // 100 px x 0.1 is 10 degrees, stored as 10 x 0.017453292 = 0.17453 radians.
    EXPECT_NEAR(box.GetComponent<TransformComponent>().Rotation.y, 10.0f * 0.017453292f, 1e-5f);

    m_Ui.Click(RowOf(RowKind::Section, "Material").Center());
    const auto& materials = box.GetComponent<MaterialComponent>().Materials;
    // Looked up anew for each click, as every click records the rows again.
    m_Ui.Click(RowOf(RowKind::TwoButton, "").Part("Remove Material")->Center());
    EXPECT_TRUE(materials.empty()) << "removing from an empty list changes nothing";
    m_Ui.Click(RowOf(RowKind::TwoButton, "").Part("Add Material")->Center());
    EXPECT_THAT(materials, ElementsAre("default"));
    EXPECT_EQ(m_Ui.Row("Material 0").Value, "default");
}
