// The four library files the editor writes are shipped as the writer itself
// writes them, so a library opened and saved unchanged gives the same bytes.
//
// After a hand edit of one of them, run this test with EV_WRITE_SHIPPED_FILES=1
// in the environment (from the repository root, as ctest does): it then saves
// each library over its shipped file instead of comparing, e.g.
//     EV_WRITE_SHIPPED_FILES=1 build/dev/tests/tests_library --gtest_filter='ShippedLibraryFiles.*'
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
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

} // namespace
