#pragma once

#include <memory>
#include <vector>

#include "Engine/core/InputRouter.h"
#include "Engine/core/KeyCodes.h"
#include "Engine/core/LayerStack.h"
#include "Engine/core/Window.h"
#include "Engine/core/events/Event.h"

namespace Engine {

struct DisplaySettings {
    float Brightness = 1.0f;
    float Brightness2D = 1.0f;
    float Exposure = 1.0f;
};

// The one application: owns the window and the layer stack, starts the engine
// services, runs the main loop and is the entry point of every event.
class Application {
public:
    // Throws std::runtime_error (after logging why) when the window cannot be
    // made; nothing else is started then.
    Application(const DisplaySettings& display, const WindowSettings& window);
    virtual ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Get() { return *s_Instance; }
    static bool Exists() { return s_Instance != nullptr; }

    Window& GetWindow() { return *m_Window; }

    // The stack takes ownership; the layer is attached at once.
    void PushLayer(Layer* layer);
    void PushOverlay(Layer* overlay);

    // Removal happens at the start of the next frame; queuing a layer twice
    // removes it once.
    void QueuePopLayer(Layer* layer);
    // Queues the topmost layer below the overlays, if there is one.
    void QueuePopTopLayer();
    // Whether the layer waits for removal at the start of the next frame.
    bool IsQueuedForRemoval(const Layer* layer) const;

    void Run();
    // One pass of the main loop. Run repeats it while the application runs.
    void RunFrame();

    // The event bus: window, input, collision and game events all come here.
    void OnEvent(Event& event);

    bool IsRunning() const { return m_Running; }
    bool IsMinimized() const { return m_Minimized; }
    bool IsEditorShown() const { return m_EditorShown; }
    LayerStack& GetLayerStack() { return *m_LayerStack; }
    // Which input the editor took; the input poll leaves it out.
    const InputRouter& GetInputRouter() const { return m_InputRouter; }

    static constexpr int EditorToggleKey = Key::F4;
    // Seconds between two returns of freed memory to the system.
    static constexpr double MemoryReturnInterval = 5.0;

private:
    void RemoveQueuedLayers();

    static Application* s_Instance;

    std::unique_ptr<Window> m_Window;
    bool m_Running = true;
    bool m_Minimized = false;
    bool m_EditorShown = false;
    std::unique_ptr<LayerStack> m_LayerStack;
    InputRouter m_InputRouter;
    std::vector<Layer*> m_RemovalQueue;
    // Layers taken out during the run; they are freed with the application.
    std::vector<std::unique_ptr<Layer>> m_RemovedLayers;
    double m_LastFrameTime = 0.0;
    double m_LastMemoryReturnTime = 0.0;
};

} // namespace Engine
