#include "ExampleLayer.h"

#include "Engine/core/Application.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/Log.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Skybox.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "GameEvents.h"

ExampleLayer::ExampleLayer() : Engine::Layer("Example") {}

ExampleLayer::~ExampleLayer()
{
    m_Scene.reset();
}

void ExampleLayer::OnAttach()
{
    Engine::RenderCalls::SetClearColor({0.0f, 0.3f, 0.5f, 1.0f});
    m_Scene = std::make_shared<Engine::Scene>();
    if (!Engine::SceneSerializer(m_Scene).Deserialize(StartScene))
        ENGINE_ERROR("The start scene {0} could not be read completely; the game goes on with what was read",
                     StartScene);
    m_Scene->EnableCharacterControllers();
    if (Engine::Application::Exists())
        Engine::Application::Get().GetWindow().DisableCursor();
    m_Scene->SetSkybox(std::make_shared<Engine::Skybox>());
}

void ExampleLayer::OnDetach()
{
    m_Scene.reset();
}

bool ExampleLayer::IsLeaving() const
{
    return Engine::Application::Exists() && Engine::Application::Get().IsQueuedForRemoval(this);
}

void ExampleLayer::OnUpdate(float timeStep)
{
    if (!m_Scene || IsLeaving())
        return;
    m_Scene->OnUpdate(timeStep);
    // The step may have ended the game; the scene then goes without another
    // picture, and the end screen shows over an empty world from this frame on.
    if (!IsLeaving())
        m_Scene->OnRender();
}

void ExampleLayer::OnEvent(Engine::Event& event)
{
    if (!m_Scene)
        return;
    // Once the end of the game has queued this layer, the scene sees no more
    // events: what arrives before the next frame (the rest of the deciding
    // event's dispatch, input, a second end) is passed on without touching it.
    const bool leaving = IsLeaving();
    if (!leaving)
        m_Scene->OnEvent(event);

    if (AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd)) {
        if (Engine::Application::Exists())
            Engine::Application::Get().QueuePopLayer(this);
        event.Handled = false;
    }
    if (auto* menu = AsGameEvent<MenuEvent>(event, GameEventType::Menu)) {
        if (!leaving) {
            if (menu->IsOpen())
                m_Scene->DisableCharacterControllers();
            else
                m_Scene->EnableCharacterControllers();
        }
        event.Handled = false;
    }
}

void ExampleLayer::OnImGuiDraw()
{
    // The editor's windows, drawn below this guard, are never offered a scene
    // whose layer the end of the game has queued for removal.
    if (IsLeaving())
        return;
}

void ExampleLayer::NewScene()
{
    m_Scene = std::make_shared<Engine::Scene>();
}

void ExampleLayer::OpenScene()
{
    const std::string path = Engine::FilePicker::PickOpenPath(SceneFilter);
    if (path.empty())
        return;
    // The new scene replaces the old one before reading, so what the file gave
    // is shown even when reading stops part way.
    m_Scene = std::make_shared<Engine::Scene>();
    if (!Engine::SceneSerializer(m_Scene).Deserialize(path))
        ENGINE_ERROR("The scene {0} could not be read completely", path);
}

void ExampleLayer::SaveScene()
{
    const std::string path = Engine::FilePicker::PickSavePath(SceneFilter);
    if (path.empty() || !m_Scene)
        return;
    Engine::SceneSerializer(m_Scene).Serialize(path);
}
