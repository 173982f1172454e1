#include "ExampleLayer.h"

#include <filesystem>
#include <system_error>

#include "Engine/core/Application.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/FileReplacement.h"
#include "Engine/core/Log.h"
#include "Engine/editor/MaterialLibraryPanel.h"
#include "Engine/editor/MeshLibraryPanel.h"
#include "Engine/editor/RendererPanel.h"
#include "Engine/editor/ShaderLibraryPanel.h"
#include "Engine/editor/Texture2DLibraryPanel.h"
#include "Engine/editor/WindowPlacer.h"
#include "Engine/editor/SceneHierarchyPanel.h"
#include "Engine/library/LibraryFile.h"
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
    // The game stays in view beside the scene windows when the editor opens;
    // each library window opens from its title bar. Which windows the user
    // has moved is read with ImGui's settings, in the first frame.
    EditorLayout::LibraryWindowsStartCollapsed() = true;
    EditorLayout::InstallSettings();
    m_MaterialLibraryPanel = std::make_unique<MaterialLibraryPanel>();
    m_RendererPanel = std::make_unique<RendererPanel>();
    m_ShaderLibraryPanel = std::make_unique<ShaderLibraryPanel>();
    m_Texture2DLibraryPanel = std::make_unique<Texture2DLibraryPanel>();
    m_MeshLibraryPanel = std::make_unique<MeshLibraryPanel>();

    m_SceneHierarchyPanel = std::make_unique<SceneHierarchyPanel>(
        [this] { NewScene(); }, [this] { OpenScene(); }, [this] { SaveScene(); });
    InstallGameComponentSections(*m_SceneHierarchyPanel);
    ShowScene(m_Scene, StartScene, complete);
}

void ExampleLayer::OnDetach()
{
    // The editor no longer shares a window with this game.
    EditorLayout::LibraryWindowsStartCollapsed() = false;
    m_MaterialLibraryPanel.reset();
    m_RendererPanel.reset();
    m_ShaderLibraryPanel.reset();
    m_Texture2DLibraryPanel.reset();
    m_MeshLibraryPanel.reset();
    m_SceneHierarchyPanel.reset();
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

void ExampleLayer::ReportSave(const std::string& path, bool saved, const std::string& reason)
{
    // The log alone goes unseen by a user who does not watch the terminal.
    if (m_SceneHierarchyPanel)
        m_SceneHierarchyPanel->ReportSave(path, saved, reason);
}

void ExampleLayer::ReportOpen(const std::string& path, bool opened, const std::string& reason)
{
    if (m_SceneHierarchyPanel)
        m_SceneHierarchyPanel->ReportOpen(path, opened, reason);
}

void ExampleLayer::NewScene()
{
    ShowScene(std::make_shared<Engine::Scene>(), {}, true);
}

void ExampleLayer::OpenScene()
{
    Engine::FilePicker::Refusal refused;
    const std::string path = Engine::FilePicker::PickOpenPath(SceneFilter, &refused);
    if (path.empty()) {
        // A path the dialog gave but nothing can be read from (a folder, a
        // file gone since) is a failed open like any other.
        if (!refused.Path.empty())
            ReportOpen(refused.Path, false, refused.Reason);
        return;
    }
    auto scene = std::make_shared<Engine::Scene>();
    // The file is read while the current scene still lives; most often it was
    // saved from that scene, and its entities keep their identifiers only if
    // the current scene lets go of them first.
    if (m_Scene)
        m_Scene->ReleaseIdentifiers();
    std::string reason;
    const bool complete = Engine::SceneSerializer(scene).Deserialize(path, &reason);
    // A file that gave nothing at all (not a scene, unreadable) must not cost
    // the user the scene they are working on.
    if (!complete && scene->GetRegistry().Alive() == 0) {
        if (m_Scene)
            m_Scene->ReclaimIdentifiers();
        ENGINE_ERROR("The scene {0} could not be read; the current scene is kept", path);
        ReportOpen(path, false, reason.empty() ? "no scene in it" : reason);
        return;
    }
    // What the file gave is shown even when reading stopped part way.
    if (!complete)
        ENGINE_ERROR("The scene {0} could not be read completely", path);
    ShowScene(std::move(scene), path, complete);
    ReportOpen(path, true);
}

void ExampleLayer::SaveScene()
{
    Engine::FilePicker::Refusal refused;
    const std::string path = Engine::FilePicker::PickSavePath(SceneFilter, &refused);
    if (!refused.Path.empty() && m_Scene)
        ReportSave(refused.Path, false, refused.Reason);
    if (path.empty() || !m_Scene)
        return;
    // Writing the scene over the file it was read from incompletely would
    // lose what reading left out; the file as it was stays beside it.
    const bool overReadFile = SameFile(path, m_ScenePath);
    // A save refused anyway (too large to read back, a file the user may not
    // write) goes on to say why, and leaves an older backup as it was.
    if (m_SceneIncomplete && overReadFile &&
        Engine::CanReplace(path, Engine::SceneSerializer(m_Scene).SerializeToText().size(),
                           Engine::SceneSerializer::SceneFiles)) {
        const std::string backup = path + ".bak";
        // Written like the scene itself, through a temporary file: a backup
        // that does not fit (a full disk) leaves no empty or cut-short
        // "<file>.bak", and an older one stays as it was.
        std::string reason;
        std::string shortReason;
        if (!Engine::LibraryFile::KeepBackup("Scene", path, Engine::SceneSerializer::SceneFiles, reason,
                                             &shortReason)) {
            ENGINE_ERROR("The scene is not saved: {0} was read incompletely and could not be kept as {1}{2}", path,
                         backup, reason.empty() ? "" : " (" + reason + ")");
            ReportSave(path, false, shortReason);
            return;
        }
        ENGINE_WARN("{0} was read incompletely; the file as it was is kept as {1}", path, backup);
    }
    std::string reason;
    if (!Engine::SceneSerializer(m_Scene).Serialize(path, &reason)) {
        ENGINE_ERROR("The scene could not be saved to {0}; the file is left as it was", path);
        ReportSave(path, false, reason);
        return;
    }
    ENGINE_INFO("The scene is saved to {0}", path);
    ReportSave(path, true);
    // The file now holds the scene as it is, and the backup what it held before.
    if (overReadFile)
        m_SceneIncomplete = false;
}
