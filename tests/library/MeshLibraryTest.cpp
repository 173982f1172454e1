/*
 * Checks how meshes get into the library, by Init, by a YAML file or by a direct Load, and that
 * tangents are built only for an entry that asks for them. All three tests use the same cube file,
 * so the expected counts follow from one shape. The library is static, so the fixture clears it
 * after each test, before the base fixture is torn down.
 */
#include <gtest/gtest.h>

#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class MeshLibraryTest : public TestSupport::GlContextTest {
protected:
    void TearDown() override
    {
        MeshLibrary::Clear();
        GlContextTest::TearDown();
    }
    TestSupport::TempDir m_Dir;
};

TEST_F(MeshLibraryTest, InitLoadsTheDefaultCubeWhichIsNeverListed)
{
    MeshLibrary::Init();
    const auto mesh = MeshLibrary::Get("Not held");
    // The same pointer, not an equal mesh, is expected, and the test stops here otherwise because
    // the following lines dereference it.
    ASSERT_EQ(mesh, MeshLibrary::s_DefaultMesh);
    EXPECT_EQ(mesh->GetName(), "DefaultCube");
    EXPECT_EQ(mesh->GetPath(), "assets/objects/cube.obj");
    EXPECT_FALSE(mesh->GetTangentSpace());
    EXPECT_EQ(mesh->GetPositions().size(), 8u);
    EXPECT_EQ(mesh->GetGlMesh()->GetSubmeshes().size(), 1u);
    // Init may have filled the library with entries of its own, so the names are searched for the
    // default instead of being expected empty.
    for (const std::string& name : MeshLibrary::GetNames())
        EXPECT_NE(name, "DefaultCube");
}

TEST_F(MeshLibraryTest, TangentSpaceIsRequiredAndBuildsTangents)
{
    const auto file = m_Dir.Write("meshes.yaml", "Meshes:\n"
                                                 "  - {Mesh: Flat, Path: assets/objects/cube.obj, TangentSpace: false}\n"
                                                 "  - {Mesh: Lacking, Path: assets/objects/cube.obj}\n"
                                                 "  - {Mesh: Bumpy, Path: assets/objects/cube.obj, TangentSpace: true}\n");
    TestSupport::LogCapture log;
    MeshLibrary::Deserialize(file.string());

    EXPECT_EQ(MeshLibrary::GetNames(), (std::vector<std::string>{"Bumpy", "Flat"}));
    EXPECT_TRUE(MeshLibrary::Get("Flat")->GetTangents().empty());
    // One tangent for each corner of each triangle: 6 faces of 2 triangles with 3 corners make 36,
    // although the cube has just 8 positions.
    EXPECT_EQ(MeshLibrary::Get("Bumpy")->GetTangents().size(), 36u);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(file.string() + ":3: entry 2 \"Lacking\" is skipped: the entry has no "
                                   "\"TangentSpace\""),
              std::string::npos)
        << log.Errors()[0];
}

TEST_F(MeshLibraryTest, LoadReadsTheFileAtOnceWithoutTangents)
{
    // Load both returns the mesh and enters it under the name given, without Init having run.
    const auto mesh = MeshLibrary::Load("New Mesh", "assets/objects/cube.obj");
    EXPECT_EQ(MeshLibrary::Get("New Mesh"), mesh);
    EXPECT_FALSE(mesh->GetTangentSpace());
    EXPECT_EQ(mesh->GetShapes().size(), 1u);
}

} // namespace
