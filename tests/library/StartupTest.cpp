/*
 * Starts the real application in a small window and checks what the asset libraries do from
 * startup to shutdown. The log capture begins before the application is built, so the lines
 * written during startup can be searched for the order of the five reads. While the application
 * lives, shaders are built in three ways and their brightness is read back from the GPU. The inner
 * block then destroys the application, and the static library members are checked for leftovers.
 */
#include <memory>

#include <glad/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Engine/core/Application.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The real application, on a small window, with a brightness other than 1.
class DimApplication : public Engine::Application {
public:
    DimApplication() : Engine::Application(Engine::DisplaySettings{0.5f, 1.0f, 1.0f}, SmallWindow())
    {
        // With no file name ImGui neither reads nor writes its layout file, so runs do not affect
        // each other. The base constructor has to come first, because GetIO needs a current ImGui
        // context.
        ImGui::GetIO().IniFilename = nullptr;
    }

private:
    // Static because it is called for the base constructor's argument, before any part of the
    // object exists.
    static Engine::WindowSettings SmallWindow()
    {
        Engine::WindowSettings settings;
        settings.Title = "test";
        settings.Width = 64;
        settings.Height = 64;
        return settings;
    }
};

// The output colour uses u_Brightness, which keeps the uniform active; an unused one may be
// dropped by the linker and have no location.
const char* BrightShader = "#type vertex\n#version 450\nlayout(location = 0) in vec3 a_Position;\n"
                           "void main() { gl_Position = vec4(a_Position, 1.0); }\n"
                           "#type fragment\n#version 450\nlayout(location = 0) out vec4 o_Color;\n"
                           "uniform float u_Brightness;\n"
                           "void main() { o_Color = vec4(u_Brightness); }\n";

float Brightness(const Engine::OpenGL::GlShader& shader)
{
    // If the uniform cannot be read, OpenGL leaves this value as it is, and -1 can never pass for
    // the expected 0.5.
    float value = -1.0f;
    const GLuint program = shader.GetRendererID();
    glGetUniformfv(program, glGetUniformLocation(program, "u_Brightness"), &value);
    return value;
}

TEST(LibraryStartup, FiveFilesReadInOrderAndEverythingReleasedAtShutdown)
{
    TestSupport::TempDir dir;
    TestSupport::LogCapture log;
    {
        DimApplication application;

        std::vector<size_t> order;
        const auto messages = log.Messages();
        for (const char* library : {"Texture2DLibrary", "ShaderLibrary", "MaterialLibrary", "MeshLibrary", "SoundLibrary"}) {
            const std::string line = std::string("Deserialize ") + library + "...\n\tfile: assets/" + library + ".yaml";
            const auto it = std::find(messages.begin(), messages.end(), line);
            ASSERT_NE(it, messages.end()) << line;
            order.push_back(it - messages.begin());
        }
        // Positions in the log such as 3, 7, 9 pass, while 7, 3, 9 would mean a library was read
        // too early.
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        EXPECT_TRUE(Texture2DLibrary::s_DefaultTexture && ShaderLibrary::s_DefaultShader &&
                    MaterialLibrary::s_DefaultMaterial && MeshLibrary::s_DefaultMesh && SoundLibrary::s_DefaultSound);
        EXPECT_FALSE(SoundLibrary::GetNames().empty());

        // Every shader the library builds gets the configured brightness:
        // from a file, by Load, and again after a rebuild.
        const std::string path = dir.Write("bright.glsl", BrightShader).string();
        ShaderLibrary::Deserialize(dir.Write("shaders.yaml", "Shaders:\n  - {Shader: FromFile, Path: " + path + "}\n").string());
        const auto loaded = ShaderLibrary::Load("Loaded", path);
        for (const char* name : {"FromFile", "Loaded"})
            EXPECT_EQ(Brightness(*ShaderLibrary::Get(name)), 0.5f) << name;
        // A freshly linked program starts with its uniforms at 0, so 0.5 afterwards shows that the
        // rebuild set it again.
        ShaderLibrary::Reload(loaded);
        EXPECT_EQ(Brightness(*loaded), 0.5f);
    }
    // The libraries let go of their GPU, physics and sound objects before the
    // context and the devices are gone.
    EXPECT_TRUE(Texture2DLibrary::s_Textures.empty() && ShaderLibrary::s_Shaders.empty() &&
                MaterialLibrary::s_Materials.empty() && MeshLibrary::s_Meshes.empty() && SoundLibrary::s_Sounds.empty());
    EXPECT_FALSE(Texture2DLibrary::s_DefaultTexture || ShaderLibrary::s_DefaultShader ||
                 MaterialLibrary::s_DefaultMaterial || MeshLibrary::s_DefaultMesh || SoundLibrary::s_DefaultSound);
}

} // namespace
