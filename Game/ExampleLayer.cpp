#include "ExampleLayer.h"

#include "Engine/core/Application.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/Log.h"
#include "Engine/editor/MaterialLibraryPanel.h"
#include "Engine/editor/MeshLibraryPanel.h"
#include "Engine/editor/RendererPanel.h"
#include "Engine/editor/ShaderLibraryPanel.h"
#include "Engine/editor/Texture2DLibraryPanel.h"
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
    m_MaterialLibraryPanel = std::make_unique<MaterialLibraryPanel>();
    m_RendererPanel = std::make_unique<RendererPanel>();
    m_ShaderLibraryPanel = std::make_unique<ShaderLibraryPanel>();
    m_Texture2DLibraryPanel = std::make_unique<Texture2DLibraryPanel>();
    m_MeshLibraryPanel = std::make_unique<MeshLibraryPanel>();
}

void ExampleLayer::OnDetach()
{
    m_MaterialLibraryPanel.reset();
    m_RendererPanel.reset();
    m_ShaderLibraryPanel.reset();
    m_Texture2DLibraryPanel.reset();
    m_MeshLibraryPanel.reset();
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

// The application calls this only while the editor is shown.
void ExampleLayer::OnImGuiDraw()
{
    // The editor's windows are never offered a scene whose layer the end of
    // the game has queued for removal.
    if (IsLeaving())
        return;
    if (m_MaterialLibraryPanel)
        m_MaterialLibraryPanel->OnImGuiDraw();
    if (m_RendererPanel)
        m_RendererPanel->OnImGuiDraw();
    if (m_ShaderLibraryPanel)
        m_ShaderLibraryPanel->OnImGuiDraw();
    if (m_Texture2DLibraryPanel)
        m_Texture2DLibraryPanel->OnImGuiDraw();
    if (m_MeshLibraryPanel)
        m_MeshLibraryPanel->OnImGuiDraw();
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
