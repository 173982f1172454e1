// What the mesh editor does beyond the shared frame: reloading on a new file
// or a toggled tangent space, and the counts.
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/MeshLibraryPanel.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/renderer/opengl/GlMesh.h"
#include "LibraryPanelFixture.h"
#include "support/ScriptedChooser.h"

using EditorTests::LibraryPanelTest;

namespace {

// Keeps one mesh panel for the whole test. The panel draws only after a test passes it to Show, so
// each test can fill the library first.
class MeshEditorTest : public LibraryPanelTest {
protected:
    void TearDown() override
    {
        // The base TearDown runs while this object's members still exist, so without the reset the
        // panel would outlive it and go only with the fixture itself.
        m_Panel.reset();
        LibraryPanelTest::TearDown();
    }

    std::unique_ptr<MeshLibraryPanel> m_Panel = std::make_unique<MeshLibraryPanel>();
};

} // namespace

TEST_F(MeshEditorTest, TangentSpaceAndDotsReloadTheMeshWithTheSameCounts)
{
    // Loaded under its own name before the panel is shown, so that the list has a "Box" row to
    // click.
    auto mesh = MeshLibrary::Load("Box", "assets/objects/cube.obj");
    Show([this] { m_Panel->OnImGuiDraw(); }, "Mesh Library", "Mesh");
    m_Ui.Click(m_Ui.Row("Box", "Mesh Library").Center());
    ASSERT_EQ(m_Panel->GetSelection(), mesh);
    const std::string vertices = m_Ui.Row("Vertices").Value;
    const std::string submeshes = m_Ui.Row("Submeshes").Value;
    EXPECT_EQ(vertices, std::to_string(mesh->GetPositions().size()));
    EXPECT_EQ(submeshes, std::to_string(mesh->GetShapes().size()));
    // Kept for its identity and its layout: a reload puts another GL mesh behind the same Mesh, so
    // comparing these handles is how the test sees one.
    const auto plain = mesh->GetGlMesh();
    EXPECT_EQ(m_Ui.Row("Tangent space").Value, "false");

    m_Ui.Click(m_Ui.Row("Tangent space").Center());
    EXPECT_TRUE(mesh->GetTangentSpace());
    ASSERT_NE(mesh->GetGlMesh(), plain) << "reloaded";
    // Tangents widen each vertex but add none, so the stride grows while the two counts below stay
    // as they were.
    EXPECT_GT(mesh->GetGlMesh()->GetLayout().GetStride(), plain->GetLayout().GetStride()) << "with tangents";
    EXPECT_FALSE(mesh->GetTangents().empty());
    EXPECT_EQ(m_Ui.Row("Vertices").Value, vertices);
    EXPECT_EQ(m_Ui.Row("Submeshes").Value, submeshes);

    // "..." and cancel loads the unchanged file again.
    TestSupport::ScriptedChooser chooser;
    const auto tangent = mesh->GetGlMesh();
    m_Ui.Click(m_Ui.Row("Path").Part("...")->Center());
    EXPECT_EQ(chooser.Calls(), 1);
    EXPECT_EQ(mesh->GetPath(), "assets/objects/cube.obj");
    EXPECT_NE(mesh->GetGlMesh(), tangent);
    EXPECT_EQ(m_Ui.Row("Vertices").Value, vertices);
    // The library still gives the same Mesh object after two reloads, so a pointer taken before
    // them, like the one held here, stays current.
    EXPECT_EQ(MeshLibrary::Get("Box"), mesh);
}

TEST_F(MeshEditorTest, AddMeshReadsTheCubeAndRemoveDropsIt)
{
    Show([this] { m_Panel->OnImGuiDraw(); }, "Mesh Library", "Mesh");
    m_Ui.Click(m_Ui.Row("Add Mesh").Center());
    auto mesh = m_Panel->GetSelection();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(MeshLibrary::Get("New Mesh"), mesh);
    EXPECT_FALSE(mesh->GetTangentSpace());
    EXPECT_EQ(m_Ui.Row("Vertices").Value, std::to_string(MeshLibrary::s_DefaultMesh->GetPositions().size()));

    m_Ui.Click(m_Ui.Row("Remove Mesh").Center());
    EXPECT_EQ(m_Panel->GetSelection(), nullptr);
    // For a name it does not hold, the library answers with the default mesh and not with null, so
    // this equality is what shows that the entry is gone.
    EXPECT_EQ(MeshLibrary::Get("New Mesh"), MeshLibrary::s_DefaultMesh);
    EXPECT_NE(m_Ui.FindRow("Add Mesh", "Mesh"), nullptr);
}
