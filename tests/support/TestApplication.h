#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/core/Application.h"
#include "Engine/core/WindowImpl.h"

namespace TestSupport {

// A real Engine::Application (GLFW window, OpenGL context, ImGui) on a small
// window under Xvfb, with no layers. Drive it with RunFrame and OnEvent.
class TestApplication : public Engine::Application {
public:
    static constexpr uint32_t Width = 64;
    static constexpr uint32_t Height = 64;

    TestApplication();

    GLFWwindow* NativeWindow() { return Engine::GlfwWindowOf(GetWindow()); }
};

// A layer that writes what happens to it into a shared journal as
// "<name>:<what>", events by their text form. OnEventHook runs after the
// entry is written and may mark the event handled or raise another one.
class JournalLayer : public Engine::Layer {
public:
    using Journal = std::vector<std::string>;

    JournalLayer(std::string name, std::shared_ptr<Journal> journal);
    ~JournalLayer() override;

    void OnAttach() override;
    void OnDetach() override;
    void OnUpdate(float timeStep) override;
    void OnEvent(Engine::Event& event) override;
    void OnImGuiDraw() override;

    std::function<void(Engine::Event&)> OnEventHook;
    std::function<void()> OnImGuiDrawHook;
    float LastTimeStep = -1.0f;

private:
    void Write(const std::string& what);

    std::shared_ptr<Journal> m_Journal;
};

// The entries without the pointer moves the X server may send: the tests
// share its pointer, which another test's window moves about, and a window
// that appears, moves or grows under it is told where it is.
inline JournalLayer::Journal WithoutPointerMoves(JournalLayer::Journal entries)
{
    std::erase_if(entries, [](const std::string& entry) { return entry.find("MouseMovedEvent") != std::string::npos; });
    return entries;
}

} // namespace TestSupport
