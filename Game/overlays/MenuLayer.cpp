#include "overlays/MenuLayer.h"

#include <glad/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "Engine/core/Application.h"
#include "Engine/core/Log.h"
#include "Engine/core/events/KeyEvents.h"
#include "Engine/core/events/WindowEvents.h"
#include "Engine/renderer/Renderer.h"
#include "Engine/renderer/Renderer2D.h"
#include "Engine/renderer/opengl/GlTexture2D.h"
#include "GameEvents.h"
#include "overlays/OverlayCamera.h"

namespace {

// The controls sheet, 1238 x 700 pixels in the window's centre.
const glm::mat4& ControlsPlacement()
{
    static const glm::mat4 placement = glm::scale(glm::mat4(1.0f), glm::vec3(1238.0f, 700.0f, 1.0f));
    return placement;
}

// The end picture, 700 x 126 pixels in the window's centre, behind whatever
// else the overlays draw there.
const glm::mat4& EndScreenPlacement()
{
    static const glm::mat4 placement = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f)) *
                                       glm::scale(glm::mat4(1.0f), glm::vec3(700.0f, 126.0f, 1.0f));
    return placement;
}

void StepExposure(float step)
{
    // Not limited: each step is logged, and the player walks it back.
    Engine::Renderer::SetExposure(Engine::Renderer::GetSettings().Exposure + step);
}

} // namespace

MenuLayer::MenuLayer() : Engine::Layer("Menu") {}

MenuLayer::~MenuLayer() = default;

void MenuLayer::OnAttach()
{
    if (Engine::Application::Exists()) {
        const Engine::Window& window = Engine::Application::Get().GetWindow();
        m_Camera = MakeOverlayCamera(static_cast<float>(window.GetWidth()), static_cast<float>(window.GetHeight()));
    }

    // Shown one texel to a pixel: nearest filtering keeps the text sharp.
    Engine::TextureSpecification controlsSpec;
    controlsSpec.MinFilter = GL_NEAREST;
    controlsSpec.MagFilter = GL_NEAREST;
    m_ControlsPicture =
        std::make_shared<Engine::OpenGL::GlTexture2D>("Controls", controlsSpec, "assets/textures/Controls.png");
    m_VictoryPicture = std::make_shared<Engine::OpenGL::GlTexture2D>("Victory", "assets/textures/Victory.png");
    m_DefeatPicture = std::make_shared<Engine::OpenGL::GlTexture2D>("Defeat", "assets/textures/Defeat.png");
}

void MenuLayer::OnUpdate(float)
{
    Engine::Renderer2D::BeginScene(m_Camera);
    if (m_ControlsShown)
        Engine::Renderer2D::DrawQuad(ControlsPlacement(), m_ControlsPicture, glm::vec4(1.0f));
    if (m_EndScreen != EndScreen::None) {
        const auto& picture = m_EndScreen == EndScreen::Victory ? m_VictoryPicture : m_DefeatPicture;
        Engine::Renderer2D::DrawQuad(EndScreenPlacement(), picture, glm::vec4(1.0f));
    }
    Engine::Renderer2D::EndScene();
}

void MenuLayer::OnEvent(Engine::Event& event)
{
    if (event.GetEventType() == Engine::EventType::KeyPressed)
        event.Handled = OnKeyPressed(static_cast<Engine::KeyPressedEvent&>(event));

    if (event.GetEventType() == Engine::EventType::WindowResize)
        event.Handled = OnWindowResize(static_cast<Engine::WindowResizeEvent&>(event));

    if (auto* end = AsGameEvent<GameEndEvent>(event, GameEventType::GameEnd)) {
        // A later end overwrites the outcome; the world layer is queued once
        // however often this comes before the next frame.
        const EndScreen outcome = end->IsWon() ? EndScreen::Victory : EndScreen::Defeat;
        // The run's log tells how it ended (and a driver of the program can wait
        // for it), once: every further blow to a dead hero raises the same end again.
        if (outcome != m_EndScreen)
            ENGINE_INFO("End of the game: {}", end->IsWon() ? "victory" : "defeat");
        m_EndScreen = outcome;
        if (Engine::Application::Exists())
            Engine::Application::Get().QueuePopTopLayer();
        event.Handled = false;
    }
}

bool MenuLayer::OnKeyPressed(Engine::KeyPressedEvent& event)
{
    // Key repeats count as presses: holding a key repeats its action.
    const int key = event.GetKeyCode();
    const bool hasWindow = Engine::Application::Exists();

    if (key == MenuKey) {
        if (m_MenuOpen) {
            if (hasWindow)
                Engine::Application::Get().GetWindow().DisableCursor();
            m_MenuOpen = false;
            MenuEvent closed(false);
            if (hasWindow)
                Engine::Application::Get().OnEvent(closed);
        } else {
            m_MenuOpen = true;
            MenuEvent opened(true);
            if (hasWindow) {
                Engine::Application::Get().OnEvent(opened);
                Engine::Window& window = Engine::Application::Get().GetWindow();
                window.EnableCursor();
                // Whole pixels, so an odd size puts the cursor on the pixel left of and above the centre.
                window.SetCursorPosition(static_cast<float>(window.GetWidth() / 2),
                                         static_cast<float>(window.GetHeight() / 2));
            }
        }
    }

    if (key == ControlsKey)
        m_ControlsShown = !m_ControlsShown;

    if (key == FullscreenKey && hasWindow)
        Engine::Application::Get().GetWindow().ToggleFullscreen();

    if (key == DarkerKey || key == DarkerKeypadKey)
        StepExposure(-ExposureStep);

    if (key == BrighterKey || key == BrighterKeypadKey)
        StepExposure(ExposureStep);

    return false;
}

bool MenuLayer::OnWindowResize(Engine::WindowResizeEvent& event)
{
    // A minimised window (0 x 0) would make the projection infinite.
    if (event.GetWidth() != 0 && event.GetHeight() != 0)
        m_Camera = MakeOverlayCamera(static_cast<float>(event.GetWidth()), static_cast<float>(event.GetHeight()));
    return false;
}
