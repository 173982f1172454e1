// The folder layering of DEVELOPERS.md, checked on the source tree: a folder
// includes only the folders to its left, the peers in the middle row never one
// another, and each known exception is listed below by name, so a new upward
// include fails here until it is argued for in DEVELOPERS.md and added. A file
// is held to everything it reaches through our own headers, not only to what
// it includes itself: a header that reaches up carries its includers with it.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Left to right; folders of one rank are peers.
struct Layer {
    const char* Folder;
    int Rank;
};

constexpr Layer Layers[] = {
    {"Engine/core/", 0},    {"Engine/physics/", 1}, {"Engine/audio/", 1},  {"Engine/renderer/", 1},
    {"Engine/library/", 2}, {"Engine/scene/", 3},   {"Engine/editor/", 4}, {"Game/", 5},
};

// What a file may include against the layering: a folder (ending in '/') or
// one header.
struct Exception {
    const char* File;
    const char* Included;
};

constexpr Exception Exceptions[] = {
    // The application starts and stops every service.
    {"Engine/core/Application.cpp", "Engine/audio/SoundEngine.h"},
    {"Engine/core/Application.cpp", "Engine/physics/PhysicsAPI.h"},
    {"Engine/core/Application.cpp", "Engine/renderer/"},
    {"Engine/core/Application.cpp", "Engine/library/"},
    {"Engine/core/WindowImpl.cpp", "Engine/renderer/opengl/GlContext.h"},
    // Entity values in collision events.
    {"Engine/physics/CollisionEvent.h", "Engine/scene/Entity.h"},
    {"Engine/physics/PsScene.h", "Engine/scene/Entity.h"},
    // The renderers look up shaders, textures and meshes; the 2-D one draws a registry.
    {"Engine/renderer/Material.cpp", "Engine/library/"},
    {"Engine/renderer/Renderer.cpp", "Engine/library/"},
    {"Engine/renderer/ShadowMap.cpp", "Engine/library/"},
    {"Engine/renderer/Skybox.cpp", "Engine/library/"},
    {"Engine/renderer/Renderer2D.cpp", "Engine/scene/"},
    // A mesh keeps its collision mesh.
    {"Engine/renderer/Mesh.cpp", "Engine/physics/PsMesh.h"},
};

// The window's platform files and the ImGui glue.
const std::set<std::string> GlfwFiles = {
    "Engine/core/WindowImpl.cpp",   "Engine/core/Input.cpp",     "Engine/core/Time.cpp",
    "Engine/core/NativeWindowId.cpp", "Engine/core/ImGuiAPI.cpp", "Engine/renderer/opengl/GlContext.cpp",
};

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

const Layer* LayerOf(const std::string& path)
{
    for (const Layer& layer : Layers)
        if (StartsWith(path, layer.Folder))
            return &layer;
    return nullptr;
}

bool IsExcepted(const Exception& exception, const std::string& file, const std::string& included)
{
    return file == exception.File && StartsWith(included, exception.Included);
}

// Paths from the repository's root.
bool LayeringAllows(const std::string& file, const std::string& included)
{
    const Layer* from = LayerOf(file);
    const Layer* to = LayerOf(included);
    return !from || !to || from == to || to->Rank < from->Rank;
}

bool IsListedException(const std::string& file, const std::string& included)
{
    for (const Exception& exception : Exceptions)
        if (IsExcepted(exception, file, included))
            return true;
    return false;
}

bool MayInclude(const std::string& file, const std::string& included)
{
    return LayeringAllows(file, included) || IsListedException(file, included);
}

struct Include {
    std::string File;     // from the root
    std::string Included; // from the root for one of our files, as written otherwise
    bool Ours;
};

// The name between the quotes or angle brackets of an #include line.
std::optional<std::pair<char, std::string>> IncludedName(const std::string& line)
{
    std::istringstream in(line);
    in >> std::ws;
    if (in.peek() != '#')
        return std::nullopt;
    in.get();
    std::string word;
    in >> std::ws;
    while (std::isalpha(in.peek()))
        word += static_cast<char>(in.get());
    in >> std::ws;
    const char open = static_cast<char>(in.get());
    if (word != "include" || (open != '"' && open != '<'))
        return std::nullopt;
    std::string name;
    std::getline(in, name, open == '"' ? '"' : '>');
    return std::make_pair(open, name);
}

// Every #include of Engine/ and Game/. A quoted name is looked for where the
// compiler looks: beside the file, from the root, and from Game/ (the game's
// include folder).
std::vector<Include> SourceIncludes(const fs::path& root)
{
    std::vector<Include> includes;
    for (const char* top : {"Engine", "Game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp"))
                continue;
            const std::string file = path.lexically_relative(root).generic_string();
            std::ifstream in(path);
            for (std::string line; std::getline(in, line);) {
                const auto name = IncludedName(line);
                if (!name)
                    continue;
                std::vector<fs::path> places = {root / name->second};
                if (name->first == '"')
                    places = {path.parent_path() / name->second, root / name->second, root / "Game" / name->second};
                Include include{file, name->second, false};
                for (const fs::path& place : places) {
                    if (fs::is_regular_file(place)) {
                        include.Included = place.lexically_normal().lexically_relative(root).generic_string();
                        include.Ours = true;
                        break;
                    }
                }
                includes.push_back(std::move(include));
            }
        }
    }
    return includes;
}

// Our own headers each file includes directly.
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

IncludeGraph OwnIncludes(const std::vector<Include>& includes)
{
    IncludeGraph graph;
    for (const Include& include : includes)
        if (include.Ours)
            graph[include.File].push_back(include.Included);
    return graph;
}

// Every header a file reaches through our headers against the layering, one
// line each: "A includes B" when A names it itself, "A reaches C through B -> ..."
// otherwise. A listed exception allows the include it names and what the
// included header reaches by the layering itself, for the file it names and,
// when that file is a header, for the other files of its folder that reach it
// (the physics files that include PsScene.h have the entity values it
// carries). A step that only an exception of another folder allows ends that:
// from there on, what is reached counts against the file that reaches it. The
// walk stops at a header that is not allowed: what lies behind it is named by
// that header's own line.
std::vector<std::string> ReachesAgainstLayering(const IncludeGraph& graph)
{
    std::vector<std::string> lines;
    for (const auto& [file, direct] : graph) {
        const Layer* fileLayer = LayerOf(file);
        // A header as reached: by which chain, and whether inside what an
        // exception allows.
        struct Step {
            std::string Header;
            bool Granted = false;
            std::vector<std::string> Through;
        };
        std::set<std::pair<std::string, bool>> seen;
        std::set<std::string> reported;
        std::vector<Step> queue;
        const auto reach = [&](const std::string& from, const Step& via, const std::string& header) {
            const bool granted = (IsListedException(from, header) && LayerOf(from) == fileLayer) ||
                                 (via.Granted && LayeringAllows(from, header));
            if (!seen.insert({header, granted}).second)
                return;
            std::vector<std::string> through = via.Through;
            if (!via.Header.empty())
                through.push_back(via.Header);
            if (!granted && !LayeringAllows(file, header)) {
                if (!reported.insert(header).second)
                    return;
                std::string line = file + (through.empty() ? " includes " : " reaches ") + header;
                for (std::size_t i = 0; i < through.size(); ++i)
                    line += (i == 0 ? " through " : " -> ") + through[i];
                lines.push_back(line);
                return;
            }
            queue.push_back({header, granted, std::move(through)});
        };
        for (const std::string& header : direct)
            reach(file, Step{}, header);
        // Breadth first, so each line names the shortest chain.
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const Step step = queue[next];
            const auto includes = graph.find(step.Header);
            if (includes != graph.end())
                for (const std::string& header : includes->second)
                    reach(step.Header, step, header);
        }
    }
    return lines;
}

const std::vector<Include>& TreeIncludes()
{
    static const std::vector<Include> includes = SourceIncludes(EV_SOURCE_DIR);
    return includes;
}

} // namespace

TEST(FolderLayering, AFolderMayIncludeOnlyFoldersToItsLeftAndTheListedExceptions)
{
    struct Row {
        const char* File;
        const char* Included;
        bool Allowed;
    };
    const Row rows[] = {
        {"Engine/core/Log.cpp", "Engine/core/Log.h", true},
        {"Engine/core/events/KeyEvents.h", "Engine/core/events/Event.h", true},
        {"Engine/audio/Sound.cpp", "Engine/core/Log.h", true},
        {"Engine/library/SoundLibrary.h", "Engine/audio/SoundSource.h", true},
        {"Engine/library/MeshLibrary.cpp", "Engine/renderer/Mesh.h", true},
        {"Engine/scene/Scene.cpp", "Engine/physics/PsScene.h", true},
        {"Engine/editor/EditorUI.cpp", "Engine/scene/Entity.h", true},
        {"Game/scripts/HeroScript.cpp", "Engine/editor/EditorUI.h", true},
        // Upward.
        {"Engine/core/Log.cpp", "Engine/audio/Sound.h", false},
        {"Engine/core/events/KeyEvents.h", "Engine/scene/Entity.h", false},
        {"Engine/library/LibraryFile.cpp", "Engine/scene/Scene.h", false},
        {"Engine/scene/Scene.cpp", "Engine/editor/EditorUI.h", false},
        {"Engine/editor/EditorUI.cpp", "Game/components/GameComponents.h", false},
        {"Engine/core/Log.cpp", "Game/GameEvents.h", false},
        // Peers.
        {"Engine/physics/PsWorld.cpp", "Engine/audio/Sound.h", false},
        {"Engine/audio/Sound.cpp", "Engine/renderer/Mesh.h", false},
        {"Engine/renderer/ObjectLoader.cpp", "Engine/physics/PsMesh.h", false},
        // The exceptions hold for their own file and what they name, nothing more.
        {"Engine/core/Application.cpp", "Engine/library/MeshLibrary.h", true},
        {"Engine/core/Application.cpp", "Engine/audio/SoundEngine.h", true},
        {"Engine/core/Application.cpp", "Engine/audio/Sound.h", false},
        {"Engine/core/Application.cpp", "Engine/scene/Scene.h", false},
        {"Engine/core/WindowImpl.cpp", "Engine/renderer/opengl/GlContext.h", true},
        {"Engine/core/WindowImpl.cpp", "Engine/renderer/Renderer.h", false},
        {"Engine/physics/PsScene.h", "Engine/scene/Entity.h", true},
        {"Engine/physics/PsScene.h", "Engine/scene/Scene.h", false},
        {"Engine/physics/PsWorld.cpp", "Engine/scene/Entity.h", false},
        {"Engine/renderer/Renderer2D.cpp", "Engine/scene/Registry.h", true},
        {"Engine/renderer/Renderer2D.cpp", "Engine/editor/EditorUI.h", false},
        {"Engine/renderer/Mesh.cpp", "Engine/physics/PsMesh.h", true},
        {"Engine/renderer/Mesh.cpp", "Engine/physics/PhysicsAPI.h", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MayInclude(row.File, row.Included), row.Allowed) << row.File << " includes " << row.Included;
}

// Small include graphs of the tree's own names, each with what the walk must say.
TEST(FolderLayering, AFileIsHeldToWhatItReachesThroughOurHeaders)
{
    struct Row {
        const char* Case;
        IncludeGraph Graph;
        std::vector<std::string> Lines;
    };
    const Row rows[] = {
        {"a listed header that reaches up through another one of its folder",
         {{"Engine/renderer/Mesh.cpp", {"Engine/physics/PsMesh.h"}},
          {"Engine/physics/PsMesh.h", {"Engine/physics/PsScene.h"}},
          {"Engine/physics/PsScene.h", {"Engine/scene/Entity.h"}},
          {"Engine/scene/Entity.h", {"Engine/scene/Registry.h"}}},
         {"Engine/renderer/Mesh.cpp reaches Engine/scene/Entity.h through Engine/physics/PsMesh.h -> "
          "Engine/physics/PsScene.h"}},
        {"the files of an excepted header's folder have what it brings",
         {{"Engine/physics/PsWorld.cpp", {"Engine/physics/PsScene.h", "Engine/core/Log.h"}},
          {"Engine/physics/PsScene.h", {"Engine/scene/Entity.h"}},
          {"Engine/scene/Entity.h", {"Engine/scene/Registry.h", "Engine/core/Log.h"}}},
         {}},
        {"a file of another folder does not",
         {{"Engine/library/MeshLibrary.cpp", {"Engine/physics/PsScene.h"}},
          {"Engine/physics/PsScene.h", {"Engine/scene/Entity.h"}}},
         {"Engine/library/MeshLibrary.cpp reaches Engine/scene/Entity.h through Engine/physics/PsScene.h"}},
        {"what an allowed header reaches by the layering comes with it",
         {{"Engine/core/Application.cpp", {"Engine/library/MeshLibrary.h"}},
          {"Engine/library/MeshLibrary.h", {"Engine/renderer/Mesh.h"}},
          {"Engine/renderer/Mesh.h", {"Engine/core/Log.h"}}},
         {}},
        {"what it reaches against the layering does not",
         {{"Engine/physics/PsScene.h", {"Engine/scene/Entity.h"}},
          {"Engine/scene/Entity.h", {"Engine/scene/Registry.h"}},
          {"Engine/scene/Registry.h", {"Engine/editor/EditorUI.h"}}},
         {"Engine/physics/PsScene.h reaches Engine/editor/EditorUI.h through Engine/scene/Entity.h -> "
          "Engine/scene/Registry.h",
          "Engine/scene/Entity.h reaches Engine/editor/EditorUI.h through Engine/scene/Registry.h",
          "Engine/scene/Registry.h includes Engine/editor/EditorUI.h"}},
        {"a folder exception, and an upward include behind it",
         {{"Engine/core/Application.cpp", {"Engine/renderer/Renderer.h"}},
          {"Engine/renderer/Renderer.h", {"Engine/renderer/opengl/GlContext.h", "Engine/scene/Scene.h"}}},
         {"Engine/core/Application.cpp reaches Engine/scene/Scene.h through Engine/renderer/Renderer.h",
          "Engine/renderer/Renderer.h includes Engine/scene/Scene.h"}},
        {"an include loop ends",
         {{"Engine/scene/Scene.h", {"Engine/scene/Entity.h"}},
          {"Engine/scene/Entity.h", {"Engine/scene/Scene.h", "Game/GameEvents.h"}}},
         {"Engine/scene/Entity.h includes Game/GameEvents.h",
          "Engine/scene/Scene.h reaches Game/GameEvents.h through Engine/scene/Entity.h"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReachesAgainstLayering(row.Graph), row.Lines) << row.Case;
}

TEST(FolderLayering, EverythingTheEngineAndTheGameReachKeepsToIt)
{
    const std::vector<Include>& includes = TreeIncludes();
    // The walk found the tree: at least the application's own header.
    const auto found = [&](const char* file, const char* included) {
        for (const Include& include : includes)
            if (include.File == file && include.Included == included)
                return true;
        return false;
    };
    ASSERT_TRUE(found("Engine/core/Application.cpp", "Engine/core/Application.h"));
    ASSERT_TRUE(found("Game/scripts/HeroScript.cpp", "Game/scripts/HeroScript.h"));

    std::string against;
    for (const std::string& line : ReachesAgainstLayering(OwnIncludes(includes)))
        against += "\n  " + line;
    EXPECT_TRUE(against.empty()) << "Against the folder layering (see DEVELOPERS.md):" << against;
}

TEST(FolderLayering, EveryListedExceptionIsStillTaken)
{
    const std::vector<Include>& includes = TreeIncludes();
    for (const Exception& exception : Exceptions) {
        bool taken = false;
        for (const Include& include : includes)
            taken = taken || (include.Ours && IsExcepted(exception, include.File, include.Included));
        EXPECT_TRUE(taken) << exception.File << " no longer includes " << exception.Included
                           << ": take it off the list here and in DEVELOPERS.md";
    }
}

TEST(FolderLayering, OnlyThePlatformFilesAndTheImGuiGlueIncludeGlfw)
{
    std::set<std::string> including;
    for (const Include& include : TreeIncludes())
        if (StartsWith(include.Included, "GLFW/"))
            including.insert(include.File);
    EXPECT_EQ(including, GlfwFiles);
}
