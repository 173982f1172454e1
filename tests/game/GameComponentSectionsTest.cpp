// The game's components in the editor's inspector, drawn headlessly on a real
// scene: the add row, the scripts it binds and the sections.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "components/GameComponents.h"
#include "editor/GameComponentSections.h"
#include "scripts/ItemScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/WalkingSoundScript.h"
#include "support/ImGuiHarness.h"

using namespace Engine;
using Engine::Component::Core::NativeScriptComponent;
using Engine::Component::Renderer::PointLightComponent;
using EditorUI::RowKind;
using TestSupport::ImGuiHarness;

namespace {

// Each test drives the real panel through m_Ui: a frame draws the panel, rows are looked up by
// label in what was drawn, and clicks or drags at their centres change the components of m_Scene.
// The tests then read the components back directly.
class GameSectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PhysicsAPI::Init();
        m_Scene = std::make_shared<Scene>(SceneContext{64, 64, {}});
        m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [] {});
        // The game's sections have to be installed before the first frame, or the panel would draw
        // no "Add Game Comp." row for Add to find.
        InstallGameComponentSections(*m_Panel);
        m_Panel->SetScene(m_Scene);
        // The callback reads m_Panel anew on each draw, so no frame may run once TearDown has
        // reset it.
        m_Ui.SetContent([this] { m_Panel->OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
    }
    void TearDown() override
    {
        // The panel was given a share of the scene, so both pointers are dropped before physics
        // shuts down; otherwise the scene could outlive the physics it was made under.
        m_Panel.reset();
        m_Scene.reset();
        PhysicsAPI::Shutdown();
    }

    // Adds a component the way a user does, through the menu. It returns void because ASSERT_NE
    // needs that, and a failed assertion leaves only this helper, not the calling test.
    void Add(Entity entity, const std::string& item)
    {
        m_Panel->SetSelection(entity);
        // Draws the new selection first, so that the row clicked next belongs to this entity and
        // not to the one selected before.
        m_Ui.Frame();
        m_Ui.Click(m_Ui.Row("Add Game Comp.").Center());
        // The row is looked up again because its items are parts of it only once the click has
        // opened the menu.
        const EditorUI::ProbedRow open = m_Ui.Row("Add Game Comp.");
        ASSERT_NE(open.Part(item), nullptr) << item;
        m_Ui.Click(open.Part(item)->Center());
    }

    // True only if the entity has a script component that is enabled and whose instance exists and
    // is an S. A missing component gives false rather than a failure.
    template <typename S>
    static bool Runs(Entity entity)
    {
        const auto* script = entity.TryGetComponent<NativeScriptComponent>();
        return script && script->Enabled && dynamic_cast<S*>(script->Instance) != nullptr;
    }

    ImGuiHarness m_Ui;
    std::shared_ptr<Scene> m_Scene;
    std::unique_ptr<SceneHierarchyPanel> m_Panel;
};

} // namespace

TEST_F(GameSectionsTest, TheAddRowListsWhatTheEntityLacksAndVanishesWhenItHasAll)
{
    Entity entity = m_Scene->CreateEntity("Thing");
    // ElementsAre compares the order too, so this also fixes the order in which the menu lists its
    // items.
    EXPECT_THAT(GameSections::AddableGameComponents(entity),
                ::testing::ElementsAre("Monster", "Hero", "PointLightFlicker", "WalkingSound", "HealthItem",
                                       "ManaItem"));
    // Components, not the menu: one entity runs only one of their scripts.
    entity.AddComponent<MonsterComponent>();
    entity.AddComponent<HeroComponent>();
    entity.AddComponent<PointLightFlickerComponent>(glm::vec3(1.0f));
    entity.AddComponent<WalkingSoundComponent>();
    entity.AddComponent<HealthItemComponent>();
    entity.AddComponent<ManaItemComponent>();
    m_Panel->SetSelection(entity);
    m_Ui.Frame();
    EXPECT_EQ(m_Ui.FindRow("Add Game Comp."), nullptr);
    // These are section titles, which differ from the add names for some components:
    // "WalkingSound" is added, "Walking Sound" is drawn.
    for (const char* title : {"Monster", "Hero", "PointLightFlicker", "Walking Sound", "Health Item", "Mana Item"})
        EXPECT_NE(m_Ui.FindRow(title), nullptr) << title;
}

TEST_F(GameSectionsTest, AScriptedComponentIsOfferedOnlyWhereItsScriptCanRun)
{
    // One script an entity: after the first scripted component only the ones
    // without a script, and the item that shares the first one's script, are offered.
    struct Case {
        const char* First;
        std::vector<std::string> Offered;
    };
    // Monster and Hero bring no script, so they stay on offer in the rows that start with a
    // scripted component. After HealthItem, ManaItem remains because both run ItemScript, while
    // the flicker and the footsteps drop out. After Hero, which binds nothing, everything else is
    // still offered.
    const Case cases[] = {
        {"PointLightFlicker", {"Monster", "Hero"}},
        {"WalkingSound", {"Monster", "Hero"}},
        {"HealthItem", {"Monster", "Hero", "ManaItem"}},
        {"ManaItem", {"Monster", "Hero", "HealthItem"}},
        {"Hero", {"Monster", "PointLightFlicker", "WalkingSound", "HealthItem", "ManaItem"}},
    };
    for (const Case& c : cases) {
        Entity entity = m_Scene->CreateEntity(c.First);
        GameSections::AddGameComponentNamed(entity, c.First);
        EXPECT_EQ(GameSections::AddableGameComponents(entity), c.Offered) << c.First;
    }

    // The torch of the issue: a flickering light is offered no pick-up, in the
    // menu or by name, and keeps its flicker.
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<PointLightComponent>(glm::vec3(1.0f, 0.5f, 0.0f), 1.0f, 0.4f, 0.1f);
    Add(torch, "PointLightFlicker");
    m_Ui.Click(m_Ui.Row("Add Game Comp.").Center());
    const EditorUI::ProbedRow open = m_Ui.Row("Add Game Comp.");
    EXPECT_NE(open.Part("Monster"), nullptr);
    EXPECT_EQ(open.Part("HealthItem"), nullptr);
    EXPECT_EQ(open.Part("WalkingSound"), nullptr);
    // Adding by name does not pass through the menu, so the refusal has to hold in GameSections
    // itself: neither the component is added nor the flicker's script replaced.
    GameSections::AddGameComponentNamed(torch, "HealthItem");
    EXPECT_FALSE(torch.HasComponent<HealthItemComponent>());
    EXPECT_TRUE(Runs<PointLightFlickerScript>(torch));
}

TEST_F(GameSectionsTest, AFlickerTakesThePointLightsColourAndBindsItsScript)
{
    Entity torch = m_Scene->CreateEntity("Torch");
    torch.AddComponent<PointLightComponent>(glm::vec3(1.0f, 0.5f, 0.0f), 1.0f, 0.4f, 0.1f);
    Add(torch, "PointLightFlicker");
    EXPECT_EQ(torch.GetComponent<PointLightFlickerComponent>().Color, glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_TRUE(Runs<PointLightFlickerScript>(torch));
    // No frame is asked for after the click in Add, so the section must already be among the rows
    // that click left behind.
    EXPECT_EQ(m_Ui.Row("PointLightFlicker").Kind, RowKind::Section) << "drawn in the same frame";

    // With no point light to take a colour from, the flicker starts white, at 1 in each channel.
    Entity bare = m_Scene->CreateEntity("Bare");
    Add(bare, "PointLightFlicker");
    EXPECT_EQ(bare.GetComponent<PointLightFlickerComponent>().Color, glm::vec3(1.0f));
}

TEST_F(GameSectionsTest, ItemsAndFootstepsGetTheirScriptsAndAHeroShowsItsFreshResources)
{
    Entity potion = m_Scene->CreateEntity("Potion");
    Add(potion, "HealthItem");
    EXPECT_TRUE(Runs<ItemScript>(potion));
    Entity walker = m_Scene->CreateEntity("Walker");
    Add(walker, "WalkingSound");
    EXPECT_TRUE(Runs<WalkingSoundScript>(walker));
    EXPECT_EQ(walker.GetComponent<WalkingSoundComponent>().Sound, "");

    Entity hero = m_Scene->CreateEntity("Champion");
    Add(hero, "Hero");
    EXPECT_FALSE(hero.HasComponent<NativeScriptComponent>()) << "a hero added here gets no script";
    // The value rows are looked up only after this click has opened the hero's section.
    m_Ui.Click(m_Ui.Row("Hero").Center());
    EXPECT_EQ(m_Ui.Row("Hitpoints").Value, "100.000000");
    EXPECT_EQ(m_Ui.Row("Mana").Value, "100.000000");
    EXPECT_EQ(m_Ui.Row("LockedMana").Value, "0.000000");
    m_Ui.Click(m_Ui.Row("").Center()); // "Remove Component"
    EXPECT_FALSE(hero.HasComponent<HeroComponent>());
}

TEST_F(GameSectionsTest, MonsterRowsKeepTheirBounds)
{
    Entity monster = m_Scene->CreateEntity("Beast");
    Add(monster, "Monster");
    m_Ui.Click(m_Ui.Row("Monster").Center());
    // A fresh monster sees 22 far and the row moves 1 per pixel, so 400 pixels to the left would
    // reach -378; the row stops at its lowest value, 10.
    m_Ui.Drag(m_Ui.Row("ViewRange").Center(), {-400.0f, 0.0f});
    EXPECT_FLOAT_EQ(monster.GetComponent<MonsterComponent>().ViewRange, 10.0f);
    EXPECT_FALSE(monster.HasComponent<NativeScriptComponent>());
}

TEST_F(GameSectionsTest, EachDragRowKeepsItsRangeAndStepsAtItsSpeed)
{
    Entity monster = m_Scene->CreateEntity("Beast");
    // The table below points straight into this component and the flicker, so both must stay in
    // place until the loop ends. Writing through the pointers sets a row's start value without
    // using the panel.
    MonsterComponent& beast = monster.AddComponent<MonsterComponent>();
    Entity torch = m_Scene->CreateEntity("Torch");
    PointLightFlickerComponent& flicker = torch.AddComponent<PointLightFlickerComponent>(glm::vec3(1.0f));

    // Each drag row of the monster and flicker sections: its lowest and
    // highest value (0 and 0: unbounded) and how far one pixel of a drag moves it.
    struct Range {
        const char* Section;
        const char* Label;
        float* Value;
        float Minimum, Maximum, Speed;
    };
    // The labels must match the drawn rows exactly, as they are the key for the lookup. For Color
    // only the x channel is watched, which is the field that gets dragged.
    const Range ranges[] = {
        {"Monster", "Hitpoints", &beast.Hitpoints, 0.0f, 2000.0f, 1.0f},
        {"Monster", "Damage", &beast.Damage, 0.0f, 100.0f, 1.0f},
        {"Monster", "Speed", &beast.Speed, 0.0f, 100.0f, 0.001f},
        {"Monster", "ViewRange", &beast.ViewRange, 10.0f, 1000.0f, 1.0f},
        {"Monster", "HitRange", &beast.HitRange, 0.0f, 100.0f, 0.1f},
        {"PointLightFlicker", "Color", &flicker.Color.x, 0.0f, 0.0f, 0.1f},
        {"PointLightFlicker", "Duration", &flicker.Duration, 0.0f, 100.0f, 0.1f},
        {"PointLightFlicker", "Variation (D)", &flicker.DurationVariation, 0.0f, 10.0f, 0.1f},
        {"PointLightFlicker", "Intensity", &flicker.Intensity, 0.0f, 100.0f, 0.1f},
        {"PointLightFlicker", "Variation (I)", &flicker.IntensityVariation, 0.0f, 10.0f, 0.1f},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.Label);
        // Wrapping Section in std::string compares the text; two bare char pointers would compare
        // addresses.
        m_Panel->SetSelection(std::string(range.Section) == "Monster" ? monster : torch);
        m_Ui.Frame();
        // Several rows share a section, and a click on an open one would close it and hide the
        // row, so only a closed one is clicked.
        if (m_Ui.Row(range.Section).Value == "closed")
            m_Ui.Click(m_Ui.Row(range.Section).Center());
        // A three-float row is dragged at its first field.
        const auto at = [&] {
            // The row is looked up for each drag, so the position is that of the latest frame.
            const EditorUI::ProbedRow row = m_Ui.Row(range.Label);
            return row.Part("X") ? row.Part("X")->Center() : row.Center();
        };
        // Color has 0 and 0, which makes this false and selects the unbounded checks.
        const bool bounded = range.Minimum < range.Maximum;

        // A drag far to either side stops at the range's ends; an unbounded
        // row goes on past 0.
        const float middle = bounded ? (range.Minimum + range.Maximum) / 2.0f : 1.0f;
        *range.Value = middle;
        // A million pixels is enough even for the slowest row: Speed moves 0.001 per pixel, so
        // 1000 in all, against the 50 from its middle to either end. Color would go from 1 to
        // about -100000, well past the -1000 asked for.
        m_Ui.Drag(at(), {-1.0e6f, 0.0f});
        if (bounded)
            EXPECT_EQ(*range.Value, range.Minimum);
        else
            EXPECT_LT(*range.Value, -1000.0f);
        *range.Value = middle;
        m_Ui.Drag(at(), {1.0e6f, 0.0f});
        if (bounded)
            EXPECT_EQ(*range.Value, range.Maximum);
        else
            EXPECT_GT(*range.Value, 1000.0f);

        // Twenty pixels from the middle of the range.
        *range.Value = middle;
        // Short enough that no bounded row reaches its end, which would hide the speed: ViewRange
        // goes from 505 to 525, Speed from 50 to 50.02, and a variation from 5 to 7.
        m_Ui.Drag(at(), {20.0f, 0.0f});
        EXPECT_NEAR(*range.Value, middle + 20.0f * range.Speed, 1e-4f);
    }
}
