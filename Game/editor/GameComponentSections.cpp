/*
 * Gives the scene hierarchy window its part for the game's own components: adding them to an
 * entity and editing their fields. One table, s_Addable, drives adding: an entry pairs a name with
 * a test for presence, a function that adds the component and, for scripted ones, a test whether
 * the script can be bound. Drawing is separate, with one property function per component that
 * works directly on the component it is handed. InstallGameComponentSections passes both entry
 * points to the panel, which calls them with the entity to show.
 */
#include "editor/GameComponentSections.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "Engine/editor/AddableComponents.h"
#include "Engine/editor/ComponentSection.h"
#include "Engine/editor/EditorUI.h"
#include "Engine/library/SoundLibrary.h"
#include "scripts/ItemScript.h"
#include "scripts/PointLightFlickerScript.h"
#include "scripts/ScriptBinding.h"
#include "scripts/WalkingSoundScript.h"

namespace GameSections {

namespace {

// The combo works on a copy, so the component's string is written only when the row reports a
// choice.
void SoundRow(const char* label, std::string& sound)
{
    std::string chosen = sound;
    if (EditorUI::ComboValueRow(label, &chosen, SoundLibrary::GetNames()))
        sound = chosen;
}

void AddPointLightFlicker(Engine::Entity entity)
{
    // The flicker varies the light's colour around the one it has now.
    const auto* light = entity.TryGetComponent<Engine::Component::Renderer::PointLightComponent>();
    // The colour is copied once, so a later edit of the light does not reach the flicker. A light
    // of (0.8, 0.8, 0.8) gives that base colour; an entity without a light gets white. Duration,
    // intensity and their variations keep the component's defaults.
    entity.AddComponent<PointLightFlickerComponent>(light ? light->Color : glm::vec3(1.0f));
    BindScript<PointLightFlickerScript>(entity, "PointLightFlickerComponent");
}

void AddWalkingSound(Engine::Entity entity)
{
    entity.AddComponent<WalkingSoundComponent>();
    BindScript<WalkingSoundScript>(entity, "WalkingSoundComponent");
}

void AddHealthItem(Engine::Entity entity)
{
    entity.AddComponent<HealthItemComponent>();
    BindScript<ItemScript>(entity, "HealthItemComponent");
}

// On an entity that is already a health item this binds ItemScript a second time, under the other
// component's name; CanBindScript in the table admits that case because the script type is the
// same.
void AddManaItem(Engine::Entity entity)
{
    entity.AddComponent<ManaItemComponent>();
    BindScript<ItemScript>(entity, "ManaItemComponent");
}

// An entity runs one script, so a scripted component is offered only where
// its script can be bound: on an entity without a script, or one whose script
// is the same (a health and mana item shares one ItemScript). A monster or a
// hero added here gets no script and is always offered.
const AddableComponent s_Addable[] = {
    Addable<MonsterComponent>("Monster"),
    Addable<HeroComponent>("Hero"),
    {"PointLightFlicker", &EntityHas<PointLightFlickerComponent>, &AddPointLightFlicker,
     &CanBindScript<PointLightFlickerScript>},
    {"WalkingSound", &EntityHas<WalkingSoundComponent>, &AddWalkingSound, &CanBindScript<WalkingSoundScript>},
    {"HealthItem", &EntityHas<HealthItemComponent>, &AddHealthItem, &CanBindScript<ItemScript>},
    {"ManaItem", &EntityHas<ManaItemComponent>, &AddManaItem, &CanBindScript<ItemScript>},
};

} // namespace

// Listing, adding by name and the combo all read s_Addable, so a new entry there reaches all
// three.
std::vector<std::string> AddableGameComponents(Engine::Entity entity)
{
    return MissingComponentNames(s_Addable, entity);
}

void AddGameComponentNamed(Engine::Entity entity, const std::string& name)
{
    AddComponentNamed(s_Addable, entity, name);
}

void DrawAddGameComponentCombo(Engine::Entity entity)
{
    AddComponentComboRow("Add Game Comp.", s_Addable, entity);
}

// The titles here are only headings and may differ from the table's names: "Walking Sound" is
// added as "WalkingSound". A component new to s_Addable also needs its own line here to be shown.
void DrawGameComponents(Engine::Entity entity)
{
    // Removing a section's component leaves the entity's script in place.
    SceneHierarchyPanel::DrawComponent<MonsterComponent>("Monster", entity, &DrawMonsterProperties);
    SceneHierarchyPanel::DrawComponent<HeroComponent>("Hero", entity, &DrawHeroProperties);
    SceneHierarchyPanel::DrawComponent<PointLightFlickerComponent>("PointLightFlicker", entity,
                                                                   &DrawPointLightFlickerProperties);
    SceneHierarchyPanel::DrawComponent<WalkingSoundComponent>("Walking Sound", entity, &DrawWalkingSoundProperties);
    SceneHierarchyPanel::DrawComponent<HealthItemComponent>("Health Item", entity, &DrawHealthItemProperties);
    SceneHierarchyPanel::DrawComponent<ManaItemComponent>("Mana Item", entity, &DrawManaItemProperties);
}

// The rows get pointers into the live component, so an edit changes the monster itself and not a
// copy. The default values lie within the limits given here, for example a ViewRange of 22 between
// 10 and 1000.
void DrawMonsterProperties(MonsterComponent& monster)
{
    SoundRow("LiveSound", monster.LiveSound);
    SoundRow("DeathSound", monster.DeathSound);
    EditorUI::DragFloatRow("Hitpoints", &monster.Hitpoints, 0.0f, 2000.0f, 1.0f);
    EditorUI::DragFloatRow("Damage", &monster.Damage, 0.0f, 100.0f, 1.0f);
    EditorUI::DragFloatRow("Speed", &monster.Speed, 0.0f, 100.0f, 0.001f);
    EditorUI::DragFloatRow("ViewRange", &monster.ViewRange, 10.0f, 1000.0f, 1.0f);
    EditorUI::DragFloatRow("HitRange", &monster.HitRange, 0.0f, 100.0f, 0.1f);
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Description", "Defines the entity as a monster.");
}

// The hero's resources are passed on as text, so this section shows them but cannot change them.
void DrawHeroProperties(HeroComponent& hero)
{
    EditorUI::TextRow("Hitpoints", EditorUI::FixedText(hero.Hitpoints));
    EditorUI::TextRow("Mana", EditorUI::FixedText(hero.Mana));
    EditorUI::TextRow("LockedMana", EditorUI::FixedText(hero.LockedMana));
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    EditorUI::TextRow("Description", "Defines the entity as the hero.");
}

void DrawPointLightFlickerProperties(PointLightFlickerComponent& flicker)
{
    // Both limits are 0, which ImGui's own drag widgets take as no limit.
    EditorUI::DragFloat3Row("Color", glm::value_ptr(flicker.Color), 0.0f, 0.0f, 0.1f);
    ImGui::Dummy(ImVec2(0.0f, 0.3f));
    EditorUI::DragFloatRow("Duration", &flicker.Duration, 0.0f, 100.0f, 0.1f);
    EditorUI::DragFloatRow("Variation (D)", &flicker.DurationVariation, 0.0f, 10.0f, 0.1f);
    ImGui::Dummy(ImVec2(0.0f, 0.3f));
    EditorUI::DragFloatRow("Intensity", &flicker.Intensity, 0.0f, 100.0f, 0.1f);
    EditorUI::DragFloatRow("Variation (I)", &flicker.IntensityVariation, 0.0f, 10.0f, 0.1f);
    ImGui::Dummy(ImVec2(0.0f, 0.5f));
    // TimeLeft and IntensityDelta are run-time state of the flicker, so they are shown as text and
    // not offered for editing.
    EditorUI::TextRow("TimeLeft", EditorUI::FixedText(flicker.TimeLeft));
    std::ostringstream delta;
    // Default stream formatting drops trailing zeros: a delta of (0.5, 0, -0.25) reads "0.5 0
    // -0.25".
    delta << flicker.IntensityDelta.x << " " << flicker.IntensityDelta.y << " " << flicker.IntensityDelta.z;
    EditorUI::TextRow("IntensityDelta", delta.str());
}

void DrawWalkingSoundProperties(WalkingSoundComponent& walking)
{
    SoundRow("WalkingSound", walking.Sound);
}

void DrawHealthItemProperties(HealthItemComponent&)
{
    EditorUI::TextRow("Description", "Specifies if the entity is a health item.");
}

void DrawManaItemProperties(ManaItemComponent&)
{
    EditorUI::TextRow("Description", "Specifies if the entity is a mana item.");
}

} // namespace GameSections

// Belongs to one panel object, so a newly made panel needs this call again; ExampleLayer::OnAttach
// makes it before handing the panel its scene.
void InstallGameComponentSections(SceneHierarchyPanel& panel)
{
    panel.SetGameComponentUI({&GameSections::DrawAddGameComponentCombo, &GameSections::DrawGameComponents});
}
