// Every drag row of the engine's inspector sections and of the renderer
// window, as one table: the ends a far drag stops at, how far a drag of some
// pixels moves the value, the factor between the stored and the shown value,
// and what a change does beyond the field. Drawn headlessly on a real scene
// with a GL context, Bullet and the sound engine on its loopback device.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "Engine/editor/RendererPanel.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/scene/Components.h"
#include "support/GlSceneFixture.h"
#include "support/ImGuiHarness.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

using namespace Engine;
using namespace Engine::Component::Core;
using namespace Engine::Component::Renderer;
using namespace Engine::Component::Physics;
using namespace Engine::Component::Audio;
using TestSupport::ImGuiHarness;

namespace {

constexpr float Degrees = 57.29578f; // shown degrees per stored radian
constexpr float Turn = 6.2831853f;

// What a far drag past an end of the row does: stops at the end, goes on, or
// is refused because the engine cannot build the value (it stays as it was).
enum class End { Stops, GoesOn, Refused };
// What a change does beyond the field.
enum class Effect { Nothing, PublishesUpdate, RecomputesProjection, PlaysAtTheNewVolume };

struct DragRow {
    const char* Section; // the inspector section, or "Renderer" for the renderer window
    const char* Label;
    std::function<float&(class EngineRowsTest&)> Field; // the stored value; for a quaternion, see Rotation below
    float Factor;                                      // shown = stored x Factor
    float Minimum, Maximum, Speed;                     // shown units; Speed per pixel
    End Low, High;
    Effect Does;
    float Middle;      // the shown value a drag starts from
    float Pixels = 40; // the drag that checks the speed
    bool Precise = false;
};

class EngineRowsTest : public TestSupport::GlSceneTest {
public:
    void SetUp() override
    {
        // Taken first: TearDown puts it back even when a step below fails.
        m_Settings = Renderer::GetSettings();
        GlSceneTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(SoundEngine::InitLoopback(TestSupport::LoopbackSampleRate));
        // A steady sine, so that a level measured at any moment is the sound's.
        std::vector<float> samples(TestSupport::LoopbackSampleRate);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 441.0f * float(i) / TestSupport::LoopbackSampleRate);
        const auto tone = m_Dir.Path() / "tone.wav";
        WavWriter::Write(tone, WavWriter::ToPcm16(samples), 1, TestSupport::LoopbackSampleRate);
        SoundLibrary::Add(std::make_shared<Audio::SoundSource>("Tone", tone.string(), 1.0f));

        m_Panel = std::make_unique<SceneHierarchyPanel>([] {}, [] {}, [] {});
        m_Panel->SetScene(m_Scene);
        Registry& registry = m_Scene->GetRegistry();
        const auto make = [this](const char* tag) { return m_Scene->CreateEntity(tag); };
        m_Box = make("Box");
        m_Sun = make("Sun");
        m_Sun.AddComponent<DirectionalLightComponent>();
        m_Lamp = make("Lamp");
        m_Lamp.AddComponent<PointLightComponent>();
        m_Eye = make("Eye");
        m_Eye.AddComponent<CameraComponent>().RecalculateProjection();
        m_Fire = make("Fire");
        m_Fire.AddComponent<ParticleSystemComponent>();
        m_Floor = make("Floor");
        m_Floor.AddComponent<PhysicsMaterialComponent>();
        m_Walker = make("Walker");
        m_Walker.AddComponent<CharacterControllerComponent>();
        m_Mover = make("Mover");
        m_Mover.AddComponent<KinematicMovementComponent>();
        // Each sound's level at full volume, heard alone; then it is silenced
        // until its row.
        m_Radio = make("Radio");
        m_Radio.AddComponent<Sound2DComponent>("Tone", true, 1.0f);
        m_FullLevel2D = Level();
        m_Radio.GetComponent<Sound2DComponent>().SoundHandle.SetVolume(0.0f);
        m_Speaker = make("Speaker"); // at the listener
        m_Speaker.AddComponent<Sound3DComponent>("Tone", true, false, 1.0f);
        m_FullLevel3D = Level();
        m_Speaker.GetComponent<Sound3DComponent>().SoundHandle.SetVolume(0.0f);
        Level();
        ASSERT_GT(m_FullLevel2D, 0.1f);
        ASSERT_GT(m_FullLevel3D, 0.1f);
        const auto count = [this](Registry&, EntityId) { ++m_Updates; };
        registry.OnUpdate<TransformComponent>().Connect(count);
        registry.OnUpdate<DirectionalLightComponent>().Connect(count);
        registry.OnUpdate<PointLightComponent>().Connect(count);
        registry.OnUpdate<CameraComponent>().Connect(count);
        registry.OnUpdate<ParticleSystemComponent>().Connect(count);
        registry.OnUpdate<PhysicsMaterialComponent>().Connect(count);
        registry.OnUpdate<CharacterControllerComponent>().Connect(count);
        registry.OnUpdate<KinematicMovementComponent>().Connect(count);
        registry.OnUpdate<Sound2DComponent>().Connect(count);
        registry.OnUpdate<Sound3DComponent>().Connect(count);
    }

    void TearDown() override
    {
        Renderer::GetSettings() = m_Settings;
        m_Panel.reset();
        GlSceneTest::TearDown();
    }

    // The kinematic movement's rotation as its row shows it: the angle about x.
    float& Rotation()
    {
        m_Angle = glm::eulerAngles(m_Mover.GetComponent<KinematicMovementComponent>().Rotation).x;
        return m_Angle;
    }
    void SetRotation(float angle)
    {
        m_Mover.GetComponent<KinematicMovementComponent>().Rotation = glm::quat(glm::vec3(angle, 0.0f, 0.0f));
    }

    // Shows the section, open, or the renderer window.
    void Show(const std::string& section)
    {
        if (section == "Renderer") {
            m_Ui.SetContent([this] { m_Renderer.OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
            m_Ui.Frame(2);
            return;
        }
        m_Ui.SetContent([this] { m_Panel->OnImGuiDraw(); }, ImGuiHarness::ContentWindow::None);
        m_Panel->SetSelection(Owner(section));
        m_Ui.Frame();
        for (const EditorUI::ProbedRow& shown : m_Ui.Rows()) {
            if (shown.Kind == EditorUI::RowKind::Section && shown.Label == section) {
                const bool closed = shown.Value == "closed";
                const ImVec2 at = shown.Center(); // a click draws new rows
                if (closed)
                    m_Ui.Click(at);
                return;
            }
        }
        ADD_FAILURE() << "no section " << section << " among " << m_Ui.Labels();
    }

    // The entity whose section that is; a name no row should use fails.
    Entity Owner(const std::string& section) const
    {
        const std::pair<const char*, Entity> owners[] = {
            {"Transform", m_Box},           {"Directional Light", m_Sun},     {"Point Light", m_Lamp},
            {"Camera", m_Eye},              {"Particle System", m_Fire},      {"Physics Material", m_Floor},
            {"Character Controller", m_Walker}, {"Kinematic Movement", m_Mover}, {"Sound [2D]", m_Radio},
            {"Sound [3D]", m_Speaker},
        };
        for (const auto& [name, owner] : owners)
            if (section == name)
                return owner;
        ADD_FAILURE() << "no entity of the section " << section;
        return m_Box;
    }

    // The row of that label in that section (every entity has a transform,
    // whose section, once opened, stays open).
    EditorUI::ProbedRow RowIn(const std::string& section, const std::string& label) const
    {
        if (section == "Renderer")
            return m_Ui.Row(label);
        bool inSection = false;
        for (const EditorUI::ProbedRow& row : m_Ui.Rows()) {
            if (row.Kind == EditorUI::RowKind::Section)
                inSection = row.Label == section;
            else if (inSection && row.Label == label)
                return row;
        }
        ADD_FAILURE() << "no row " << label << " in " << section << " among " << m_Ui.Labels();
        return {};
    }

    // Where a drag of the row starts: a three-number row at its first number.
    ImVec2 At(const std::string& section, const std::string& label) const
    {
        const EditorUI::ProbedRow row = RowIn(section, label);
        return row.Part("X") ? row.Part("X")->Center() : row.Center();
    }

    // The mix's level over a tenth of a second, after a twentieth for a
    // volume change's ramp.
    static float Level()
    {
        TestSupport::MixLevels(0.05f);
        return TestSupport::MixLevels(0.1f).Loudest();
    }
    Audio::Sound SoundOf(const std::string& section) const
    {
        if (section == "Sound [2D]")
            return m_Radio.GetComponent<Sound2DComponent>().SoundHandle;
        EXPECT_EQ(section, "Sound [3D]") << "a sound row of no sound section";
        return m_Speaker.GetComponent<Sound3DComponent>().SoundHandle;
    }

    Entity m_Box, m_Sun, m_Lamp, m_Eye, m_Fire, m_Floor, m_Walker, m_Mover, m_Radio, m_Speaker;
    int m_Updates = 0;
    ImGuiHarness m_Ui;
    std::unique_ptr<SceneHierarchyPanel> m_Panel;
    RendererPanel m_Renderer;
    RendererSettings m_Settings;
    TestSupport::TempDir m_Dir;
    float m_Angle = 0.0f;
    float m_FullLevel2D = 0.0f, m_FullLevel3D = 0.0f;
};

template <typename T>
float& FieldOf(EngineRowsTest& test, const char* section, float T::*field)
{
    return test.Owner(section).GetComponent<T>().*field;
}

} // namespace

TEST_F(EngineRowsTest, EachDragRowKeepsItsEndsStepsAtItsSpeedShowsItsFactorAndActsOnlyAsItShould)
{
    using E = End;
    using F = Effect;
    const auto translation = [](EngineRowsTest& t) -> float& { return t.m_Box.GetComponent<TransformComponent>().Translation.x; };
    const auto rotation = [](EngineRowsTest& t) -> float& { return t.m_Box.GetComponent<TransformComponent>().Rotation.x; };
    const auto scale = [](EngineRowsTest& t) -> float& { return t.m_Box.GetComponent<TransformComponent>().Scale.x; };
    const auto direction = [](EngineRowsTest& t) -> float& { return t.m_Sun.GetComponent<DirectionalLightComponent>().Direction.x; };
    const auto sunColor = [](EngineRowsTest& t) -> float& { return t.m_Sun.GetComponent<DirectionalLightComponent>().Color.x; };
    const auto lampColor = [](EngineRowsTest& t) -> float& { return t.m_Lamp.GetComponent<PointLightComponent>().Color.x; };
    const auto movement = [](EngineRowsTest& t) -> float& { return t.m_Mover.GetComponent<KinematicMovementComponent>().Movement.x; };
    const auto point = [](float PointLightComponent::*field) {
        return [field](EngineRowsTest& t) -> float& { return FieldOf(t, "Point Light", field); };
    };
    const auto camera = [](float CameraComponent::*field) {
        return [field](EngineRowsTest& t) -> float& { return FieldOf(t, "Camera", field); };
    };
    const auto particles = [](float ParticleSystemComponent::*field) {
        return [field](EngineRowsTest& t) -> float& { return FieldOf(t, "Particle System", field); };
    };
    const auto friction = [](float PhysicsMaterialComponent::*field) {
        return [field](EngineRowsTest& t) -> float& { return FieldOf(t, "Physics Material", field); };
    };
    const auto controller = [](float CharacterControllerComponent::*field) {
        return [field](EngineRowsTest& t) -> float& { return FieldOf(t, "Character Controller", field); };
    };
    const auto sound2D = [](EngineRowsTest& t) -> float& { return t.m_Radio.GetComponent<Sound2DComponent>().Volume; };
    const auto sound3D = [](EngineRowsTest& t) -> float& { return t.m_Speaker.GetComponent<Sound3DComponent>().Volume; };
    const auto exposure = [](EngineRowsTest&) -> float& { return Renderer::GetSettings().Exposure; };
    const auto kinematic = [](EngineRowsTest& t) -> float& { return t.Rotation(); };

    // Minimum and maximum 0 and 0, or a minimum not below the maximum: unbounded.
    const DragRow rows[] = {
        {"Transform", "Translation", translation, 1.0f, 0.0f, 0.0f, 0.01f, E::GoesOn, E::GoesOn, F::Nothing, 1.0f},
        {"Transform", "Rotation", rotation, Degrees, 0.0f, 0.0f, 0.1f, E::GoesOn, E::GoesOn, F::Nothing, 30.0f},
        {"Transform", "Scale", scale, 1.0f, 0.0f, 0.0f, 0.001f, E::GoesOn, E::GoesOn, F::Nothing, 1.0f},
        {"Directional Light", "Direction", direction, 1.0f, 0.01f, 0.0f, 0.1f, E::GoesOn, E::GoesOn, F::Nothing, 0.5f},
        {"Directional Light", "Color", sunColor, 1.0f, 0.01f, 0.0f, 0.1f, E::GoesOn, E::GoesOn, F::Nothing, 0.5f},
        {"Point Light", "Color", lampColor, 1.0f, 0.01f, 0.0f, 0.1f, E::GoesOn, E::GoesOn, F::Nothing, 0.5f},
        {"Point Light", "Constant", point(&PointLightComponent::Constant), 1.0f, 0.0f, 10.0f, 0.001f, E::Stops,
         E::Stops, F::Nothing, 5.0f},
        {"Point Light", "Linear", point(&PointLightComponent::Linear), 1.0f, 0.0f, 10.0f, 0.001f, E::Stops, E::Stops,
         F::Nothing, 5.0f},
        {"Point Light", "Quadratic", point(&PointLightComponent::Quadratic), 1.0f, 0.0f, 10.0f, 0.001f, E::Stops,
         E::Stops, F::Nothing, 5.0f},
        // A lens no projection can be built from (a field of view of 0 or of
        // 180 degrees and more, a Near not above 0 or not below Far) is refused.
        {"Camera", "FOV", camera(&CameraComponent::FOV), Degrees, 0.0f, 360.0f, 0.1f, E::Refused, E::Refused,
         F::RecomputesProjection, 45.0f},
        {"Camera", "Near", camera(&CameraComponent::Near), 1.0f, 0.0f, 0.0f, 0.1f, E::Refused, E::Refused,
         F::RecomputesProjection, 1.0f},
        {"Camera", "Far", camera(&CameraComponent::Far), 1.0f, 0.0f, 0.0f, 0.1f, E::Refused, E::GoesOn,
         F::RecomputesProjection, 100.0f},
        {"Particle System", "Emit Power", particles(&ParticleSystemComponent::EmitPower), 1.0f, 0.00001f, 1.0f,
         0.00001f, E::Stops, E::Stops, F::Nothing, 0.5f, 40, true},
        {"Particle System", "Cooling", particles(&ParticleSystemComponent::Cooling), 1.0f, 0.00001f, 1.0f, 0.00001f,
         E::Stops, E::Stops, F::Nothing, 0.5f, 40, true},
        {"Particle System", "Particle Size", particles(&ParticleSystemComponent::ParticleSize), 1.0f, 0.00001f, 0.1f,
         0.00001f, E::Stops, E::Stops, F::Nothing, 0.05f, 40, true},
        {"Physics Material", "Static Friction", friction(&PhysicsMaterialComponent::StaticFriction), 1.0f, 0.0f, 1.0f,
         0.01f, E::Stops, E::Stops, F::PublishesUpdate, 0.5f},
        {"Physics Material", "Dynamic Friction", friction(&PhysicsMaterialComponent::DynamicFriction), 1.0f, 0.0f,
         1.0f, 0.01f, E::Stops, E::Stops, F::PublishesUpdate, 0.5f},
        {"Physics Material", "Restitution", friction(&PhysicsMaterialComponent::Restitution), 1.0f, 0.0f, 1.0f, 0.01f,
         E::Stops, E::Stops, F::PublishesUpdate, 0.5f},
        {"Character Controller", "TranslationSpeed", controller(&CharacterControllerComponent::TranslationSpeed), 1.0f,
         0.0f, 20.0f, 0.01f, E::Stops, E::Stops, F::Nothing, 10.0f},
        {"Character Controller", "RotationSpeed", controller(&CharacterControllerComponent::RotationSpeed), 1000.0f,
         1.0f, 10.0f, 0.01f, E::Stops, E::Stops, F::Nothing, 5.0f},
        // A capsule needs a radius above 0 and both heights above twice the radius.
        {"Character Controller", "Standing Height", controller(&CharacterControllerComponent::StandingHeight), 1.0f,
         0.0f, 10.0f, 0.01f, E::Refused, E::Stops, F::PublishesUpdate, 5.0f},
        {"Character Controller", "Crouching Height", controller(&CharacterControllerComponent::CrouchingHeight), 1.0f,
         0.0f, 10.0f, 0.01f, E::Refused, E::Stops, F::PublishesUpdate, 1.5f},
        {"Character Controller", "Radius", controller(&CharacterControllerComponent::Radius), 1.0f, 0.0f, 10.0f, 0.01f,
         E::Refused, E::Refused, F::PublishesUpdate, 0.2f, 20},
        {"Kinematic Movement", "Movement/s", movement, 1.0f, 0.0f, 0.0f, 0.01f, E::GoesOn, E::GoesOn, F::Nothing,
         1.0f},
        {"Kinematic Movement", "Rotation", kinematic, 1.0f, 0.0f, 20.0f, 0.01f, E::Stops, E::Stops, F::Nothing, 0.5f},
        // From three quarters to a half and on to a quarter, heard in the mix.
        {"Sound [2D]", "Volume", sound2D, 1.0f, 0.0f, 1.0f, 0.001f, E::Stops, E::Stops, F::PlaysAtTheNewVolume, 0.75f,
         -250},
        {"Sound [3D]", "Volume", sound3D, 1.0f, 0.0f, 1.0f, 0.001f, E::Stops, E::Stops, F::PlaysAtTheNewVolume, 0.75f,
         -250},
        {"Renderer", "Exposure", exposure, 1.0f, 0.01f, 20.0f, 0.01f, E::Stops, E::Stops, F::Nothing, 10.0f},
    };

    for (const DragRow& row : rows) {
        SCOPED_TRACE(std::string(row.Section) + " / " + row.Label);
        const bool quaternion = std::string(row.Section) == "Kinematic Movement" && std::string(row.Label) == "Rotation";
        const auto store = [&](float shown) {
            if (quaternion)
                SetRotation(shown);
            else
                row.Field(*this) = shown / row.Factor;
        };
        const auto stored = [&] { return row.Field(*this); };
        // An angle kept as a quaternion reads back as the same turn.
        const auto expectStored = [&](float shown, float tolerance, const char* what) {
            const float expected = shown / row.Factor;
            const float difference = quaternion ? std::remainder(stored() - expected, Turn) : stored() - expected;
            EXPECT_NEAR(difference, 0.0f, tolerance / row.Factor) << what << ": " << stored() << " for " << expected;
        };
        const bool heard = row.Does == Effect::PlaysAtTheNewVolume;
        Show(row.Section);
        store(row.Middle);
        if (heard) // as if made at that volume
            SoundOf(row.Section).SetVolume(row.Middle);
        m_Ui.Frame();
        char shown[32];
        std::snprintf(shown, sizeof shown, row.Precise ? "%.5f" : "%.2f", static_cast<double>(row.Middle));
        EXPECT_EQ(RowIn(row.Section, row.Label).Value.substr(0, std::string(shown).size()), shown) << "the shown value";

        // The speed, in a drag of four steps.
        const glm::mat4 projection = m_Eye.GetComponent<CameraComponent>().Projection;
        m_Updates = 0;
        m_Ui.Drag(At(row.Section, row.Label), {row.Pixels, 0.0f});
        const float moved = row.Middle + row.Pixels * row.Speed;
        expectStored(moved, 0.25f * std::fabs(row.Pixels * row.Speed), "a drag");
        EXPECT_EQ(m_Updates, row.Does == Effect::PublishesUpdate ? 4 : 0) << "update signals";
        if (row.Does == Effect::RecomputesProjection) {
            CameraComponent lens = m_Eye.GetComponent<CameraComponent>();
            EXPECT_NE(lens.Projection, projection);
            lens.RecalculateProjection();
            EXPECT_EQ(m_Eye.GetComponent<CameraComponent>().Projection, lens.Projection) << "the projection follows";
        }
        if (heard) {
            const float full = std::string(row.Section) == "Sound [2D]" ? m_FullLevel2D : m_FullLevel3D;
            EXPECT_NEAR(Level(), moved * full, 0.02f * full) << "what the sound plays at";
            m_Ui.Drag(At(row.Section, row.Label), {row.Pixels, 0.0f});
            EXPECT_EQ(m_Updates, 0) << "a volume change does not restart the sound";
            EXPECT_NEAR(Level(), (moved + row.Pixels * row.Speed) * full, 0.02f * full);
        }

        // Far drags to either side.
        for (const float side : {-1.0f, 1.0f}) {
            const End end = side < 0.0f ? row.Low : row.High;
            store(row.Middle);
            m_Ui.Frame();
            m_Ui.Drag(At(row.Section, row.Label), {side * 1.0e6f, 0.0f});
            if (end == End::Stops)
                expectStored(side < 0.0f ? row.Minimum : row.Maximum, 1e-6f, "a far drag stops at the end");
            else if (end == End::Refused)
                expectStored(row.Middle, 1e-4f, "a far drag to a value the engine cannot build is refused");
            else
                EXPECT_GT(side * (stored() * row.Factor - row.Middle), 100.0f) << "a far drag goes on";
        }
        if (heard)
            SoundOf(row.Section).SetVolume(0.0f);
    }
}

// Every choice row of those sections and of the renderer window: the item
// chosen, what it sets, and whether it publishes the component's update (for
// a sound: it starts anew), also when the item was already the chosen one.
TEST_F(EngineRowsTest, EachChoiceRowSetsItsFieldAndPublishesOnlyWhereItShould)
{
    SoundLibrary::Add(std::make_shared<Audio::SoundSource>("Soft", "assets/sounds/healing.wav", 0.3f));
    const auto& radio = m_Radio.GetComponent<Sound2DComponent>();
    const auto& speaker = m_Speaker.GetComponent<Sound3DComponent>();
    const auto& walker = m_Walker.GetComponent<CharacterControllerComponent>();
    const auto& fire = m_Fire.GetComponent<ParticleSystemComponent>();
    const RendererSettings& settings = Renderer::GetSettings();
    struct ChoiceRow {
        const char* Section;
        const char* Label;
        const char* Item;
        std::function<bool()> Holds;
        int Updates;
    };
    const ChoiceRow rows[] = {
        {"Sound [2D]", "Loop", "false", [&] { return !radio.Loop; }, 1},
        {"Sound [2D]", "Loop", "false", [&] { return !radio.Loop; }, 1},
        {"Sound [2D]", "SoundSource", "Soft", [&] { return radio.SoundSource == "Soft" && radio.Volume == 0.3f; }, 1},
        {"Sound [3D]", "Loop", "false", [&] { return !speaker.Loop; }, 1},
        {"Sound [3D]", "Paused", "true", [&] { return speaker.Paused; }, 1},
        {"Sound [3D]", "SoundSource", "Soft", [&] { return speaker.SoundSource == "Soft" && speaker.Volume == 0.3f; },
         1},
        {"Character Controller", "Active", "true", [&] { return walker.Active; }, 0},
        {"Character Controller", "Active", "false", [&] { return !walker.Active; }, 0},
        {"Particle System", "Type", "MagicBall",
         [&] { return fire.Type == ParticleSystem::MagicBall && fire.System->GetType() == ParticleSystem::MagicBall; },
         0},
        {"Renderer", "HDR", "false", [&] { return !settings.HDR; }, 0},
        {"Renderer", "Bloom", "false", [&] { return !settings.Bloom; }, 0},
        {"Renderer", "Gamma Correction", "true", [&] { return settings.GammaCorrection; }, 0},
    };
    for (const ChoiceRow& row : rows) {
        SCOPED_TRACE(std::string(row.Section) + " / " + row.Label + " / " + row.Item);
        const std::string section = row.Section;
        Show(section);
        const Audio::Sound before = section.rfind("Sound", 0) == 0 ? SoundOf(section) : Audio::Sound{};
        m_Updates = 0;
        m_Ui.Click(RowIn(section, row.Label).Center());
        const EditorUI::ProbedRow open = RowIn(section, row.Label);
        ASSERT_NE(open.Part(row.Item), nullptr) << m_Ui.Labels();
        m_Ui.Click(open.Part(row.Item)->Center());
        EXPECT_TRUE(row.Holds());
        EXPECT_EQ(m_Updates, row.Updates);
        if (before) {
            EXPECT_NE(SoundOf(section), before) << "the sound starts anew";
        }
        EXPECT_EQ(RowIn(section, row.Label).Value, row.Item);
    }
}
