#include "GameWorld.h"

#include <algorithm>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/Layer.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/MouseEvents.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/Mesh.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Transform.h"
#include "components/GameComponents.h"
#include "scripts/HeroScript.h"
#include "scripts/MonsterScript.h"
#include "scripts/ScriptBinding.h"
#include "support/Loudness.h"

namespace GameTest {

using namespace Engine;

namespace {

constexpr int SampleRate = TestSupport::LoopbackSampleRate;

// Both members are references to the fixture's own variables. A test that assigns a new scene to
// m_Scene therefore gets its events there without pushing another layer.
class WorldStandIn : public Layer {
public:
    WorldStandIn(std::shared_ptr<Scene>& scene, std::vector<RaisedEvent>& raised)
        : Layer("World"), m_Scene(scene), m_Raised(raised)
    {
    }

    void OnEvent(Event& event) override
    {
        if (event.GetEventType() == EventType::Game) {
            auto& game = static_cast<GameEvent&>(event);
            const auto kind = static_cast<GameEventType>(game.GetGameEventType());
            float value = 0.0f;
            if (auto* health = AsGameEvent<CharacterHealthEvent>(event, GameEventType::CharacterHealth))
                value = health->GetHealth();
            if (auto* mana = AsGameEvent<CharacterManaEvent>(event, GameEventType::CharacterMana))
                value = mana->GetMana();
            // Noted before the scene sees it, so an event that a script raises in response lands
            // after its cause in the list.
            m_Raised.push_back({kind, value});
        }
        // The layer is pushed before SetUp makes the scene and outlives it in TearDown, so the
        // pointer can be null here.
        if (m_Scene)
            m_Scene->OnEvent(event);
    }

private:
    std::shared_ptr<Scene>& m_Scene;
    std::vector<RaisedEvent>& m_Raised;
};

} // namespace

void GameWorldTest::SetUp()
{
    m_App = std::make_unique<TestSupport::TestApplication>();
    // The same sounds, heard on the loopback device.
    SoundLibrary::Clear();
    // The running device has to be closed before the loopback one opens, and the library is filled
    // again only once the new device is there.
    SoundEngine::Shutdown();
    ASSERT_TRUE(SoundEngine::InitLoopback(SampleRate));
    SoundLibrary::Init();
    m_App->PushLayer(new WorldStandIn(m_Scene, m_Raised));
    m_Scene = std::make_shared<Scene>();
}

void GameWorldTest::TearDown()
{
    m_Scene.reset();
    // The application goes last, so the scene's entities are released while the engine is still
    // up.
    m_App.reset();
}

void GameWorldTest::Step(int fixedSteps)
{
    // A frame a little longer than the fixed step runs exactly one.
    for (int i = 0; i < fixedSteps; ++i)
        m_Scene->OnUpdate(0.017f);
}

void GameWorldTest::Send(Event& event)
{
    m_App->OnEvent(event);
}

void GameWorldTest::PressButton(int button)
{
    // The polled state changes before the event goes out, so a script that asks for the button
    // while handling the event sees it down.
    m_Input.Press(button);
    MouseButtonPressedEvent event(button);
    Send(event);
}

void GameWorldTest::ReleaseButton(int button)
{
    m_Input.Release(button);
    MouseButtonReleasedEvent event(button);
    Send(event);
}

void GameWorldTest::Scroll(float yOffset)
{
    MouseScrolledEvent event(0.0f, yOffset);
    Send(event);
}

void GameWorldTest::PressKey(int key)
{
    KeyPressedEvent event(key, false);
    Send(event);
}

Entity GameWorldTest::MakeHero(const glm::vec3& at)
{
    Entity hero = m_Scene->CreateEntity("Hero");
    hero.GetComponent<Component::Core::TransformComponent>().Translation = at;
    hero.AddComponent<HeroComponent>(100.0f, 100.0f, 0.0f);
    EXPECT_NE(BindScript<HeroScript>(hero, "HeroComponent"), nullptr);
    return hero;
}

HeroScript& GameWorldTest::ScriptOf(Entity hero)
{
    // Needs an entity whose HeroScript is already bound, as MakeHero leaves it; the cast result is
    // dereferenced unchecked.
    return *dynamic_cast<HeroScript*>(hero.GetComponent<Component::Core::NativeScriptComponent>().Instance);
}

Entity GameWorldTest::MakeMonster(const glm::vec3& at, bool withScript, Entity parent)
{
    Entity monster = m_Scene->CreateEntity("Monster");
    if (parent)
        monster.AddComponent<Component::Core::ParentComponent>(parent.GetEntityId());
    monster.GetComponent<Component::Core::TransformComponent>().Translation = at;
    monster.AddComponent<Component::Renderer::MeshComponent>(std::string("Cube"));
    // Taken after the parent and the translation are set, because the actor is placed in world
    // space while the translation is relative to the parent.
    const auto world = GetWorldTransform(m_Scene->GetRegistry(), monster.GetEntityId());
    auto actor = PhysicsAPI::CreateKinematicMeshActor(MeshLibrary::Get("Cube")->GetPsMesh(), world.Translation,
                                                      world.Rotation, world.Scale);
    EXPECT_TRUE(actor);
    monster.AddComponent<Component::Physics::RigidDynamicComponent>(actor);
    monster.AddComponent<MonsterComponent>();
    if (withScript) {
        EXPECT_NE(BindScript<MonsterScript>(monster, "MonsterComponent"), nullptr);
    }
    return monster;
}

int GameWorldTest::CountOf(GameEventType kind) const
{
    return static_cast<int>(
        std::count_if(m_Raised.begin(), m_Raised.end(), [&](const RaisedEvent& e) { return e.Kind == kind; }));
}

float GameWorldTest::Loudness(float seconds)
{
    return TestSupport::MixLevels(seconds, SampleRate).Loudest();
}

} // namespace GameTest
