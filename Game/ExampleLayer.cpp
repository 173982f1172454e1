#include "ExampleLayer.h"

#include <filesystem>
#include <system_error>

#include "Engine/core/Application.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/Log.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Skybox.h"
#include "Engine/scene/Scene.h"
#include "Engine/scene/SceneSerializer.h"
#include "GameEvents.h"
#include "editor/GameComponentSections.h"

namespace {

// Both name one existing file.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

ExampleLayer::ExampleLayer() : Engine::Layer("Example") {}

ExampleLayer::~ExampleLayer()
{
    m_SceneHierarchyPanel.reset();
    m_Scene.reset();
}

void ExampleLayer::OnAttach()
{
    Engine::RenderCalls::SetClearColor({0.0f, 0.3f, 0.5f, 1.0f});
    m_Scene = std::make_shared<Engine::Scene>();
    const bool complete = Engine::SceneSerializer(m_Scene).Deserialize(StartScene);
    if (!complete)
        ENGINE_ERROR("The start scene {0} could not be read completely; the game goes on with what was read",
                     StartScene);
    m_Scene->EnableCharacterControllers();
    if (Engine::Application::Exists())
        Engine::Application::Get().GetWindow().DisableCursor();
    m_Scene->SetSkybox(std::make_shared<Engine::Skybox>());

    m_SceneHierarchyPanel = std::make_unique<SceneHierarchyPanel>(
        [this] { NewScene(); }, [this] { OpenScene(); }, [this] { SaveScene(); });
    InstallGameComponentSections(*m_SceneHierarchyPanel);
    ShowScene(m_Scene, StartScene, complete);
}

void ExampleLayer::OnDetach()
{
    m_SceneHierarchyPanel.reset();
    m_Scene.reset();
}

void ExampleLayer::OnUpdate(float timeStep)
{
    if (!m_Scene)
        return;
    m_Scene->OnUpdate(timeStep);
    m_Scene->OnRender();
}

void ExampleLayer::OnEvent(Engine::Event& event)
{
    if (!m_Scene)
        return;
    m_Scene->OnEvent(event);

    if (AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd)) {
        if (Engine::Application::Exists())
            Engine::Application::Get().QueuePopLayer(this);
        event.Handled = false;
    }
    if (auto* menu = AsGameEvent<MenuEvent>(event, GameEventType::Menu)) {
        if (menu->IsOpen())
            m_Scene->DisableCharacterControllers();
        else
            m_Scene->EnableCharacterControllers();
        event.Handled = false;
    }
}

void ExampleLayer::OnImGuiDraw()
{
    if (m_SceneHierarchyPanel)
        m_SceneHierarchyPanel->OnImGuiDraw();
}

void ExampleLayer::ShowScene(std::shared_ptr<Engine::Scene> scene, std::string path, bool readCompletely)
{
    m_Scene = std::move(scene);
    m_ScenePath = std::move(path);
    m_SceneIncomplete = !readCompletely;
    if (m_SceneHierarchyPanel)
        m_SceneHierarchyPanel->SetScene(m_Scene);
}

void ExampleLayer::NewScene()
{
    ShowScene(std::make_shared<Engine::Scene>(), {}, true);
}

void ExampleLayer::OpenScene()
{
    const std::string path = Engine::FilePicker::PickOpenPath(SceneFilter);
    if (path.empty())
        return;
    auto scene = std::make_shared<Engine::Scene>();
    const bool complete = Engine::SceneSerializer(scene).Deserialize(path);
    // A file that gave nothing at all (not a scene, unreadable) must not cost
    // the user the scene they are working on.
    if (!complete && scene->GetRegistry().Alive() == 0) {
        ENGINE_ERROR("The scene {0} could not be read; the current scene is kept", path);
        return;
    }
    // What the file gave is shown even when reading stopped part way.
    if (!complete)
        ENGINE_ERROR("The scene {0} could not be read completely", path);
    ShowScene(std::move(scene), path, complete);
}

void ExampleLayer::SaveScene()
{
    const std::string path = Engine::FilePicker::PickSavePath(SceneFilter);
    if (path.empty() || !m_Scene)
        return;
    // Writing the scene over the file it was read from incompletely would
    // lose what reading left out; the file as it was stays beside it.
    const bool overReadFile = SameFile(path, m_ScenePath);
    if (m_SceneIncomplete && overReadFile) {
        const std::string backup = path + ".bak";
        std::error_code error;
        std::filesystem::copy_file(path, backup, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            ENGINE_ERROR("The scene is not saved: {0} was read incompletely and could not be kept as {1} ({2})", path,
                         backup, error.message());
            return;
        }
        ENGINE_WARN("{0} was read incompletely; the file as it was is kept as {1}", path, backup);
    }
    if (!Engine::SceneSerializer(m_Scene).Serialize(path)) {
        ENGINE_ERROR("The scene could not be saved to {0}; the file is left as it was", path);
        return;
    }
    ENGINE_INFO("The scene is saved to {0}", path);
    // The file now holds the scene as it is, and the backup what it held before.
    if (overReadFile)
        m_SceneIncomplete = false;
}
