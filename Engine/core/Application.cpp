#include "Engine/core/Application.h"

#include <algorithm>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/FreedMemory.h"
#include "Engine/core/ImGuiAPI.h"
#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"
#include "Engine/core/Time.h"
#include "Engine/core/WindowImpl.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/physics/PhysicsAPI.h"
#include "Engine/renderer/ParticleSystem.h"
#include "Engine/renderer/RenderCalls.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/Renderer2D.h"
#include "Engine/renderer/ShadowMap.h"

namespace Engine {

Application* Application::s_Instance = nullptr;

// Each service relies on the ones started before it. The order: log, a fresh
// startup report, the application pointer, window, event callback, the renderers' brightness,
// Renderer::Init at the window's size, Renderer::SetExposure, Renderer2D::Init,
// SoundEngine::Init, PhysicsAPI::Init, ImGuiAPI::Init, the texture, shader,
// material, mesh and sound libraries, ShadowMap::Init, ParticleSystem::Init,
// and last the empty layer stack.
Application::Application(const DisplaySettings& display, const WindowSettings& window)
    : m_InputRouter({[this] { return m_EditorShown && ImGuiAPI::WantsPointer(); },
                     [this] { return m_EditorShown && ImGuiAPI::TakesText(); }})
{
    Log::Init();
    StartupReport::Begin();
    s_Instance = this;

    try {
        m_Window = std::make_unique<WindowImpl>(window);
    } catch (...) {
        s_Instance = nullptr;
        throw;
    }
    m_Window->SetEventCallback([this](Event& event) { OnEvent(event); });

    // The shader library and the sky read the 3-D brightness whenever they
    // build a shader, the 2-D renderer at its Init.
    Renderer::SetBrightness(display.Brightness);
    Renderer2D::SetBrightness(display.Brightness2D);

    Renderer::Init(m_Window->GetWidth(), m_Window->GetHeight());
    Renderer::SetExposure(display.Exposure);
    Renderer2D::Init();
    SoundEngine::Init();
    PhysicsAPI::Init();
    ImGuiAPI::Init();
    Texture2DLibrary::Init();
    ShaderLibrary::Init();
    MaterialLibrary::Init();
    MeshLibrary::Init();
    SoundLibrary::Init();
    ShadowMap::Init();
    ParticleSystem::Init();
    // Only now is every texture a material may name registered.
    MaterialLibrary::ReportNamesNotHeld();

    m_LayerStack = std::make_unique<LayerStack>();
}

Application::~Application()
{
    // Layers may still use the services while they detach and are deleted.
    m_LayerStack.reset();
    m_RemovedLayers.clear();

    // The assets' GPU, physics and sound objects go while their context and
    // devices still exist.
    SoundLibrary::Clear();
    MeshLibrary::Clear();
    MaterialLibrary::Clear();
    ShaderLibrary::Clear();
    Texture2DLibrary::Clear();

    // Then, in this order: ImGuiAPI, the particle systems, the shadow map,
    // Renderer, Renderer2D, SoundEngine, PhysicsAPI.
    ImGuiAPI::Shutdown();
    ParticleSystem::Shutdown();
    ShadowMap::Shutdown();
    Renderer::Shutdown();
    Renderer2D::Shutdown();
    SoundEngine::Shutdown();
    PhysicsAPI::Shutdown();

    m_RemovalQueue.clear();
    m_Window.reset();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void Application::PushLayer(Layer* layer)
{
    m_LayerStack->PushLayer(layer);
    layer->OnAttach();
}

void Application::PushOverlay(Layer* overlay)
{
    m_LayerStack->PushOverlay(overlay);
    overlay->OnAttach();
}

void Application::QueuePopLayer(Layer* layer)
{
    m_RemovalQueue.push_back(layer);
}

void Application::QueuePopTopLayer()
{
    // The stack is gone while the application tears it down.
    if (!m_LayerStack)
        return;
    if (Layer* top = m_LayerStack->GetTopLayer())
        m_RemovalQueue.push_back(top);
}

bool Application::IsQueuedForRemoval(const Layer* layer) const
{
    return std::find(m_RemovalQueue.begin(), m_RemovalQueue.end(), layer) != m_RemovalQueue.end();
}

void Application::Run()
{
    // Everything the game reads at start has been read by now: the libraries
    // in the constructor, the start scene and the sky as the layers attached;
    // the interface's settings, which wait for the handlers the layers add,
    // last.
    ImGuiAPI::ReadSettings();
    StartupReport::Finish();
    while (m_Running)
        RunFrame();
}

void Application::RunFrame()
{
    // The clock stays a double; only the step is narrowed.
    const double time = Time::GetTimePrecise();
    const float timeStep = static_cast<float>(time - m_LastFrameTime);
    m_LastFrameTime = time;

    RemoveQueuedLayers();

    RenderCalls::Clear();

    if (!m_Minimized) {
        for (Layer* layer : *m_LayerStack)
            layer->OnUpdate(timeStep);
    }

    ImGuiAPI::Begin();
    if (m_EditorShown) {
        for (Layer* layer : *m_LayerStack)
            layer->OnImGuiDraw();
    }
    ImGuiAPI::End();

    m_Window->OnUpdate();

    // What play frees comes back from the allocator now and then rather than
    // piling up inside its heap (see ReturnFreedMemory).
    if (time - m_LastMemoryReturnTime >= MemoryReturnInterval) {
        ReturnFreedMemory();
        m_LastMemoryReturnTime = time;
    }
}

void Application::RemoveQueuedLayers()
{
    // A detaching layer may queue another removal (its teardown can raise
    // events); that one waits for the next frame instead of growing the list
    // being walked.
    std::vector<Layer*> queue;
    queue.swap(m_RemovalQueue);
    for (Layer* layer : queue) {
        if (m_LayerStack->PopLayer(layer))
            m_RemovedLayers.emplace_back(layer);
    }
}

namespace {

bool IsEditorToggle(const Event& event)
{
    const EventType type = event.GetEventType();
    return (type == EventType::KeyPressed || type == EventType::KeyReleased) &&
           static_cast<const KeyEvent&>(event).GetKeyCode() == Application::EditorToggleKey;
}

} // namespace

void Application::OnEvent(Event& event)
{
    if (event.GetEventType() == EventType::WindowClose) {
        m_Running = false;
        event.Handled = true;
    }

    if (event.GetEventType() == EventType::WindowResize) {
        auto& resize = static_cast<WindowResizeEvent&>(event);
        if (resize.GetWidth() != 0 && resize.GetHeight() != 0) {
            m_Minimized = false;
            Renderer::OnWindowResize(resize.GetWidth(), resize.GetHeight());
            event.Handled = false;
        } else {
            m_Minimized = true;
            event.Handled = true;
        }
    }

    if (event.GetEventType() == EventType::KeyPressed) {
        auto& key = static_cast<KeyPressedEvent&>(event);
        if (key.GetKeyCode() == EditorToggleKey) {
            m_EditorShown = !m_EditorShown;
            event.Handled = true;
        } else {
            event.Handled = false;
        }
    }

    // Clicks, wheel turns and typing aimed at the editor stay in the editor;
    // F4 is always the application's.
    if (!event.Handled && !IsEditorToggle(event) && m_InputRouter.IsEditors(event))
        event.Handled = true;

    if (!m_LayerStack)
        return;
    for (auto it = m_LayerStack->rbegin(); it != m_LayerStack->rend(); ++it) {
        if (event.Handled)
            break;
        (*it)->OnEvent(event);
    }
}

} // namespace Engine
