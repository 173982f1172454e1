// Play soak: runs the game as the program does, in a small window, and plays
// it with pseudo-random input for a while (walking, looking round, the wheel,
// fire and lightning charged and shot, light and heal, the menu, the editor
// opened, clicked in and closed, and thrown stones when asked for), printing
// the program's memory and what the scene holds every few seconds. The input
// is real X events sent to the game's own window, so it takes the path a
// player's does; the same seed plays the same keys and clicks.
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/release/play_soak
//         [--minutes 20] [--every 30] [--seed 1] [--stones] [--trim]
//         [--editor] [--throw N] [--size 320 200] [--shot editor.png]
//     (one command line; started from the repository root)
//
// The game runs in a temporary folder whose scene and library files are
// copies, so that nothing the editor may save reaches the repository; file
// dialogs are always cancelled. --trim hands freed memory back to the system
// (malloc_trim) before each line, to tell held memory from free memory the
// allocator keeps. --throw N first throws N stones in a row and prints what
// each one adds.
#include <malloc.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <unistd.h>

#include "Engine/core/CommandRunner.h"
#include "Engine/core/FilePicker.h"
#include "Engine/core/Log.h"
#include "Engine/core/NativeWindowId.h"
#include "Engine/core/WindowImpl.h"
#include "Engine/scene/Components.h"
#include "Engine/scene/Scene.h"
#include "ExampleLayer.h"
#include "GameApp.h"
#include "components/GameComponents.h"
#include "support/ProcessStatus.h"
#include "support/XEvents.h"

namespace fs = std::filesystem;
using namespace Engine::Component;

namespace {

using Clock = std::chrono::steady_clock;

struct Arguments {
    double Minutes = 20.0;
    double Every = 30.0;
    unsigned Seed = 1;
    bool Stones = false;
    bool Trim = false;
    bool Editor = false; // most of the time in the editor
    int Throw = 0;       // stones thrown one after another before the play
    std::string Shot; // a picture of the first editor frame, when named
    int Width = 320;
    int Height = 200;
};

bool Parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--minutes" && hasValue)
            arguments.Minutes = std::atof(argv[++i]);
        else if (argument == "--every" && hasValue)
            arguments.Every = std::atof(argv[++i]);
        else if (argument == "--seed" && hasValue)
            arguments.Seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (argument == "--stones")
            arguments.Stones = true;
        else if (argument == "--trim")
            arguments.Trim = true;
        else if (argument == "--editor")
            arguments.Editor = true;
        else if (argument == "--throw" && hasValue)
            arguments.Throw = std::atoi(argv[++i]);
        else if (argument == "--shot" && hasValue)
            arguments.Shot = argv[++i];
        else if (argument == "--size" && i + 2 < argc) {
            arguments.Width = std::atoi(argv[++i]);
            arguments.Height = std::atoi(argv[++i]);
        }
        else
            return false;
    }
    return arguments.Minutes > 0.0 && arguments.Every > 0.0 && arguments.Width > 0 && arguments.Height > 0;
}

// The start scene with monsters that neither die nor hurt: play that ends
// the game would end the soak.
void MakeEndless(const fs::path& scene)
{
    std::string text;
    {
        std::ifstream file(scene);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"Damage: 20", "Damage: 0"},
                                   std::pair<std::string, std::string>{"Hitpoints: 100\n", "Hitpoints: 1000000\n"}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    std::ofstream(scene) << text;
}

// The game's files as the program finds them in its working directory: what
// the editor writes is copied, the rest linked.
fs::path PrepareRunFolder(const fs::path& repository)
{
    const fs::path folder = fs::temp_directory_path() / ("play_soak_" + std::to_string(getpid()));
    fs::create_directories(folder / "assets");
    for (const auto& entry : fs::directory_iterator(repository / "assets")) {
        const fs::path target = folder / "assets" / entry.path().filename();
        if (entry.path().filename() == "scenes" || entry.path().extension() == ".yaml")
            fs::copy(entry.path(), target, fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), target);
    }
    MakeEndless(folder / "assets" / "scenes" / "test.scene");
    return folder;
}

// X keysyms and buttons (see XEvents).
constexpr unsigned long KeyW = 0x77, KeyA = 0x61, KeyS = 0x73, KeyD = 0x64, KeyE = 0x65, KeyQ = 0x71,
                        KeySpace = 0x20, KeyEscape = 0xff1b, KeyF4 = 0xffc1;
constexpr unsigned ButtonLeft = 1, ButtonRight = 3, WheelUp = 4, WheelDown = 5;

class Player {
public:
    Player(GameApp& app, ExampleLayer& world, const Arguments& arguments)
        : m_App(app), m_World(world), m_X(Engine::GlfwWindowOf(app.GetWindow())), m_Random(arguments.Seed),
          m_Stones(arguments.Stones), m_Editor(arguments.Editor), m_Shot(arguments.Shot)
    {
    }

    // One action of a player, with the frames it lasts.
    void Act()
    {
        const int choice = Uniform(0, 99);
        if (m_App.IsEditorShown()) {
            if (!m_Shot.empty()) {
                TestSupport::XConnection().SavePng(Engine::NativeWindowId(m_App.GetWindow()), m_Shot);
                m_Shot.clear();
            }
            // With --editor it stays open for some fifty actions, else for ten.
            if (choice < (m_Editor ? 98 : 90))
                choice < (m_Editor ? 88 : 70) ? ClickInEditor() : Frames(Uniform(5, 20));
            else
                Tap(KeyF4);
            return;
        }
        if (m_MenuOpen) {
            if (choice < 50)
                Frames(Uniform(5, 20));
            else
                ToggleMenu();
            return;
        }
        // The editor opens after some thirty actions of play, or at once.
        if (choice < (m_Editor ? 50 : 3)) {
            // A click beside the editor's windows reaches the game.
            if (!m_Stones)
                LeaveStone();
            Tap(KeyF4);
            ++m_EditorOpenings;
            return;
        }
        const int action = Uniform(0, 99);
        if (action < 30)
            Walk();
        else if (action < 40)
            Look();
        else if (action < 50)
            Wheel();
        else if (action < 75)
            Attack();
        else if (action < 85)
            Support();
        else if (action < 89)
            Tap(KeySpace);
        else if (action < 93)
            ToggleMenu();
        else
            Frames(Uniform(5, 30));
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_App.RunFrame();
            ++m_FrameCount;
            CountShots();
        }
    }

    // Stones thrown in a row, each charged for a third of a second.
    void ThrowStones(int count)
    {
        for (int turn = 0; turn < 3 && !HoldsStone(); ++turn)
            Wheel(true);
        for (int i = 0; i < count && HoldsStone(); ++i) {
            Look();
            HoldButton(ButtonLeft, 20);
            ++m_Throws;
            Frames(4);
        }
    }

    long FrameCount() const { return m_FrameCount; }
    long Shots() const { return m_Shots; }
    long Throws() const { return m_Throws; }
    long EditorOpenings() const { return m_EditorOpenings; }

private:
    // Balls seen in flight for the first time (a flying ball has a body).
    void CountShots()
    {
        const auto& scene = m_World.GetScene();
        if (!scene)
            return;
        Engine::Registry& registry = scene->GetRegistry();
        std::set<std::uint32_t> flying;
        for (Engine::EntityId ball : registry.ViewOf<MagicBallComponent, Physics::RigidDynamicComponent>())
            if (const auto* identifier = registry.TryGet<Core::Identifier>(ball))
                flying.insert(identifier->ID);
        for (std::uint32_t ball : flying)
            if (!m_Flying.contains(ball))
                ++m_Shots;
        m_Flying = std::move(flying);
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_Random); }

    void Tap(unsigned long key)
    {
        m_X.Key(key, true);
        Frames(1);
        m_X.Key(key, false);
        Frames(1);
    }

    void Hold(unsigned long key, int frames)
    {
        m_X.Key(key, true);
        Frames(frames);
        m_X.Key(key, false);
        Frames(1);
    }

    void HoldButton(unsigned button, int frames)
    {
        m_X.Button(button, true);
        Frames(frames);
        m_X.Button(button, false);
        Frames(1);
    }

    void Walk()
    {
        static constexpr unsigned long Keys[] = {KeyW, KeyW, KeyA, KeyS, KeyD};
        Hold(Keys[Uniform(0, 4)], Uniform(5, 60));
    }

    void Look()
    {
        const int width = static_cast<int>(m_App.GetWindow().GetWidth());
        const int height = static_cast<int>(m_App.GetWindow().GetHeight());
        for (int i = 0; i < 4; ++i) {
            m_X.Motion(Uniform(0, width - 1), Uniform(height / 3, 2 * height / 3));
            Frames(2);
        }
    }

    // A stone in the hand, not yet thrown.
    bool HoldsStone()
    {
        const auto& scene = m_World.GetScene();
        if (!scene)
            return false;
        Engine::Registry& registry = scene->GetRegistry();
        for (Engine::EntityId stone : registry.ViewOf<StoneComponent>())
            if (registry.Has<Core::ParentComponent>(stone))
                return true;
        return false;
    }

    // Up from the stone or from an empty hand reaches fire.
    void LeaveStone()
    {
        for (int turn = 0; turn < 2 && !HoldsBallSpell(); ++turn)
            Wheel(true);
    }

    // Fire or lightning, whose effect the hand shows.
    bool HoldsBallSpell()
    {
        const auto& scene = m_World.GetScene();
        if (!scene)
            return false;
        Engine::Registry& registry = scene->GetRegistry();
        // The scene's own fires (torches) are children too, but saved with it.
        return !registry.ViewOf<Renderer::ParticleSystemComponent, Core::ParentComponent, Core::Unserializable>()
                    .Empty();
    }

    void Wheel() { Wheel(Uniform(0, 1) == 0); }

    void Wheel(bool up)
    {
        m_X.Button(up ? WheelUp : WheelDown, true);
        m_X.Button(up ? WheelUp : WheelDown, false);
        Frames(2);
    }

    // Fire and lightning charged long enough to be shot, or cut short; with
    // stones, every other attack turns the wheel to the stone and throws it.
    void Attack()
    {
        if (m_Stones && Uniform(0, 1) == 0) {
            // Up: None, fire, lightning, stone.
            for (int turn = 0; turn < 3 && !HoldsStone(); ++turn)
                Wheel(true);
        } else {
            LeaveStone();
        }
        const bool stone = HoldsStone();
        HoldButton(ButtonLeft, Uniform(0, 3) == 0 ? Uniform(5, 30) : Uniform(40, 120));
        m_Throws += stone ? 1 : 0;
        Frames(Uniform(0, 20));
    }

    void Support()
    {
        Tap(Uniform(0, 1) ? KeyE : KeyQ);
        HoldButton(ButtonRight, Uniform(5, 60));
    }

    void ToggleMenu()
    {
        Tap(KeyEscape);
        m_MenuOpen = !m_MenuOpen;
    }

    void ClickInEditor()
    {
        const int width = static_cast<int>(m_App.GetWindow().GetWidth());
        const int height = static_cast<int>(m_App.GetWindow().GetHeight());
        m_X.Motion(Uniform(0, width - 1), Uniform(0, height - 1));
        Frames(1);
        m_X.Button(ButtonLeft, true);
        Frames(1);
        m_X.Button(ButtonLeft, false);
        Frames(Uniform(1, 4));
    }

    GameApp& m_App;
    ExampleLayer& m_World;
    TestSupport::XEvents m_X;
    std::mt19937 m_Random;
    bool m_Stones;
    bool m_Editor;
    std::string m_Shot;
    bool m_MenuOpen = false;
    long m_FrameCount = 0;
    long m_Shots = 0;
    long m_Throws = 0;
    long m_EditorOpenings = 0;
    std::set<std::uint32_t> m_Flying;
};

void Report(double seconds, ExampleLayer& world, const Player& player, bool trim)
{
    if (trim)
        malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    std::size_t entities = 0, balls = 0, stones = 0, particles = 0, lights = 0;
    if (const auto& scene = world.GetScene()) {
        Engine::Registry& registry = scene->GetRegistry();
        entities = registry.Alive();
        for ([[maybe_unused]] Engine::EntityId e : registry.ViewOf<MagicBallComponent>())
            ++balls;
        for ([[maybe_unused]] Engine::EntityId e : registry.ViewOf<StoneComponent>())
            ++stones;
        for ([[maybe_unused]] Engine::EntityId e : registry.ViewOf<Renderer::ParticleSystemComponent>())
            ++particles;
        for ([[maybe_unused]] Engine::EntityId e : registry.ViewOf<Renderer::PointLightComponent>())
            ++lights;
    }
    std::printf("%7.0f s  rss %7ld kB  heap in use %7zu kB  heap free %7zu kB  mmap %6zu kB  entities %4zu  balls %2zu  "
                "stones %4zu  particle systems %2zu  lights %2zu  frames %7ld  shots %5ld  throws %4ld  editor %4ld\n",
                seconds, TestSupport::ResidentKb(), heap.uordblks / 1024, heap.fordblks / 1024, heap.hblkhd / 1024, entities,
                balls, stones, particles, lights, player.FrameCount(), player.Shots(), player.Throws(),
                player.EditorOpenings());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!Parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s [--minutes M] [--every S] [--seed N] [--stones] [--trim]\n", argv[0]);
        return 2;
    }
    const fs::path repository = fs::current_path();
    if (!fs::is_directory(repository / "assets")) {
        std::fprintf(stderr, "start it from the repository root\n");
        return 2;
    }
    const fs::path folder = PrepareRunFolder(repository);
    fs::current_path(folder);
    Engine::Log::Init();
    // No file dialog: every one is cancelled at once.
    Engine::FilePicker::SetCommandRunner(std::make_unique<Engine::CommandRunner>(std::string("/nonexistent")));
    {
        Engine::WindowSettings window;
        window.Title = "Ember Vigil play soak";
        window.Width = static_cast<uint32_t>(arguments.Width);
        window.Height = static_cast<uint32_t>(arguments.Height);
        GameApp app(Engine::DisplaySettings{}, window);
        ExampleLayer* world = nullptr;
        for (Engine::Layer* layer : app.GetLayerStack())
            if (auto* candidate = dynamic_cast<ExampleLayer*>(layer))
                world = candidate;
        if (!world) {
            std::fprintf(stderr, "the game has no world layer\n");
            return 1;
        }
        Player player(app, *world, arguments);
        const auto start = Clock::now();
        const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
        if (arguments.Throw > 0) {
            // Settled first, so that what is made once is not counted.
            player.Frames(60);
            player.ThrowStones(2);
            player.Frames(60);
            malloc_trim(0);
            const long rss = TestSupport::ResidentKb();
            const std::size_t heap = mallinfo2().uordblks;
            player.ThrowStones(arguments.Throw);
            player.Frames(120); // the last ones come to rest
            malloc_trim(0);
            const long stones = player.Throws() - 2;
            std::printf("%ld stones thrown: per stone %.1f kB resident, %.1f kB heap in use\n", stones,
                        static_cast<double>(TestSupport::ResidentKb() - rss) / static_cast<double>(std::max(stones, 1L)),
                        (static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heap)) / 1024.0 /
                            static_cast<double>(std::max(stones, 1L)));
        }
        double nextReport = 0.0;
        while (seconds() < arguments.Minutes * 60.0 && app.IsRunning()) {
            if (seconds() >= nextReport) {
                Report(seconds(), *world, player, arguments.Trim);
                nextReport += arguments.Every;
            }
            player.Act();
        }
        Report(seconds(), *world, player, arguments.Trim);
    }
    fs::current_path(repository);
    std::error_code error;
    fs::remove_all(folder, error);
    return 0;
}
