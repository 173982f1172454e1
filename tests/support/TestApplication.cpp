#include "support/TestApplication.h"

#include <GLFW/glfw3.h>
#include <imgui.h>

namespace TestSupport {

namespace {

Engine::WindowSettings SmallWindow()
{
    Engine::WindowSettings settings;
    settings.Title = "test";
    settings.Width = TestApplication::Width;
    settings.Height = TestApplication::Height;
    return settings;
}

} // namespace

TestApplication::TestApplication() : Engine::Application(Engine::DisplaySettings{}, SmallWindow())
{
    // Tests run in the repository root; keep ImGui's layout file out of it.
    ImGui::GetIO().IniFilename = nullptr;

    // The X server reports the new window's size and mapping a little later;
    // take those events now, before a test pushes layers and counts what they
    // see. On a loaded machine they can otherwise land inside a test's first
    // frame (a real resize would, say, end a simulated minimize).
    for (int i = 0; i < 5; ++i)
        glfwWaitEventsTimeout(0.01);
}

JournalLayer::JournalLayer(std::string name, std::shared_ptr<Journal> journal)
    : Engine::Layer(std::move(name)), m_Journal(std::move(journal))
{
}

JournalLayer::~JournalLayer()
{
    Write("Deleted");
}

void JournalLayer::OnAttach()
{
    Write("Attach");
}

void JournalLayer::OnDetach()
{
    Write("Detach");
}

void JournalLayer::OnUpdate(float timeStep)
{
    LastTimeStep = timeStep;
    Write("Update");
}

void JournalLayer::OnEvent(Engine::Event& event)
{
    Write(event.ToString());
    if (OnEventHook)
        OnEventHook(event);
}

void JournalLayer::OnImGuiDraw()
{
    Write("Draw");
    if (OnImGuiDrawHook)
        OnImGuiDrawHook();
}

void JournalLayer::Write(const std::string& what)
{
    m_Journal->push_back(GetName() + ":" + what);
}

} // namespace TestSupport
