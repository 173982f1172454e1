/*
 * Turns the fuzzer's in-memory bytes into something path-based readers can open, and sets up the
 * logger and OpenGL state they run with. The scratch path and the window are function statics, so
 * they outlive each input. Set-up calls come once, before the first input; WriteInput runs per
 * input.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <glad/gl.h>
#include <GLFW/glfw3.h>
#include <unistd.h>

#include "Engine/core/Log.h"

// As in the test programs: Mesa's driver stays loaded, so what it keeps until
// exit is reported (and suppressed) under its own name.
extern "C" int dlclose(void*)
{
    return 0;
}

namespace Fuzz {

void SilenceLog()
{
    Engine::Log::GetLogger()->set_level(spdlog::level::off);
}

const std::string& WriteInput(const std::uint8_t* data, std::size_t size, const std::string& extension)
{
    static const std::string base =
        (std::filesystem::temp_directory_path() / ("ember-vigil-fuzz-" + std::to_string(getpid()))).string();
    // The returned reference is to this string, so the next call changes it: after ".mtl" then
    // ".obj", both files exist but the reference names the second.
    static std::string path;
    path = base + extension;
    // Truncating drops the tail of a longer earlier input; the stream's destructor flushes before
    // the caller reads.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void StartGl()
{
    static GLFWwindow* window = nullptr;
    if (window)
        return;
    if (glfwInit() != GLFW_TRUE) {
        std::fprintf(stderr, "fuzz: no display for an OpenGL context (run under xvfb-run)\n");
        std::abort();
    }
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    window = glfwCreateWindow(64, 64, "fuzz", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "fuzz: no OpenGL 4.5 context\n");
        std::abort();
    }
    // The loader looks functions up through the current context, so this must come first.
    glfwMakeContextCurrent(window);
    if (!gladLoadGL(glfwGetProcAddress)) {
        std::fprintf(stderr, "fuzz: OpenGL functions not found\n");
        std::abort();
    }
}

} // namespace Fuzz
