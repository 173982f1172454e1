// The four library files the editor writes are shipped as the writer itself
// writes them, so a library opened and saved unchanged gives the same bytes;
// all five read whole, without a warning.
//
// After a hand edit of one of them, run this test with EV_WRITE_SHIPPED_FILES=1
// in the environment (from the repository root, as ctest does): it then saves
// each library over its shipped file instead of comparing, e.g.
//     EV_WRITE_SHIPPED_FILES=1 build/dev/tests/tests_library --gtest_filter='ShippedLibraryFiles.*'
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/StartupReport.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "support/LogCapture.h"
#include "support/RendererFixture.h"
#include "support/TempDir.h"

namespace {

// The libraries as the program starts them: read from assets/, with the
// renderer's framebuffer textures in the texture library.
class ShippedLibraryFiles : public RendererTests::RendererFixture {};

TEST_F(ShippedLibraryFiles, SavedUnchangedEachGivesTheSameBytes)
{
    const struct {
        const char* Path;
        std::function<bool(const std::string&, std::string*)> Save;
    } files[] = {
        {"assets/Texture2DLibrary.yaml", &Texture2DLibrary::Save},
        {"assets/ShaderLibrary.yaml", &ShaderLibrary::Save},
        {"assets/MaterialLibrary.yaml", &MaterialLibrary::Save},
        {"assets/MeshLibrary.yaml", &MeshLibrary::Save},
    };
    const char* rewrite = std::getenv("EV_WRITE_SHIPPED_FILES");
    TestSupport::TempDir dir;
    for (const auto& file : files) {
        SCOPED_TRACE(file.Path);
        if (rewrite && std::string(rewrite) == "1") {
            ASSERT_TRUE(file.Save(file.Path, nullptr));
            continue;
        }
        const std::string saved = (dir.Path() / "saved.yaml").string();
        ASSERT_TRUE(file.Save(saved, nullptr));
        EXPECT_EQ(TestSupport::ReadFile(saved), TestSupport::ReadFile(file.Path))
            << "write the shipped file again with EV_WRITE_SHIPPED_FILES=1 (see this test's file)";
    }
}

// Read again as the program reads them at start, the five files give no
// warning and leave nothing out.
TEST_F(ShippedLibraryFiles, EachReadsWholeWithoutAWarning)
{
    ASSERT_TRUE(Engine::SoundEngine::InitLoopback(22050));
    SoundLibrary::Init();
    const struct {
        const char* Path;
        std::function<void(const std::string&)> Deserialize;
    } files[] = {
        {"assets/Texture2DLibrary.yaml", &Texture2DLibrary::Deserialize},
        {"assets/ShaderLibrary.yaml", &ShaderLibrary::Deserialize},
        {"assets/MaterialLibrary.yaml", &MaterialLibrary::Deserialize},
        {"assets/MeshLibrary.yaml", &MeshLibrary::Deserialize},
        {"assets/SoundLibrary.yaml", &SoundLibrary::Deserialize},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Path);
        Engine::StartupReport::Begin();
        TestSupport::LogCapture log;
        file.Deserialize(file.Path);
        EXPECT_TRUE(log.Warnings().empty()) << log.Text();
        EXPECT_TRUE(Engine::StartupReport::Missing().empty());
        EXPECT_TRUE(Engine::StartupReport::PartlyRead().empty());
    }
    Engine::StartupReport::Begin();
    SoundLibrary::Clear();
    Engine::SoundEngine::Shutdown();
}

} // namespace
