// The list-and-editor frame the four library windows share, through the
// material windows.
#include <string>

#include <gtest/gtest.h>

#include "Engine/editor/EditorLayout.h"
#include "Engine/editor/MaterialLibraryPanel.h"
#include "Engine/library/MaterialLibrary.h"
#include "LibraryPanelFixture.h"
#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

using EditorTests::LibraryPanelTest;

namespace {

// Each test gets its own panel, built with the fixture object and drawn only once ShowPanel is
// called, so a test can first change the library or the layout flag.
class MaterialFrameTest : public LibraryPanelTest {
protected:
    // The callback reads m_Panel through this on every frame, so no frame may run once TearDown
    // has reset the panel. Calling it again keeps the same panel and its state.
    void ShowPanel() { Show([this] { m_Panel->OnImGuiDraw(); }, "Material Library", "Material"); }

    void TearDown() override
    {
        // Left to the destructor, the panel would outlive the base TearDown and hold its selected
        // material past it.
        m_Panel.reset();
        LibraryPanelTest::TearDown();
    }

    std::unique_ptr<MaterialLibraryPanel> m_Panel = std::make_unique<MaterialLibraryPanel>();
};

} // namespace

TEST_F(MaterialFrameTest, ListsTheLibraryInItsOrderAndAClickSelectsOrDeselects)
{
    ShowPanel();
    const std::vector<std::string> names = MaterialLibrary::GetNames();
    // The test clicks both names[0] and names[1], so it stops here if the library is too small.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(Listed("Material Library"), names) << "ascending, without the default material";
    EXPECT_EQ(m_Ui.Row("MaterialLibrary").Kind, EditorUI::RowKind::Heading);
    EXPECT_NE(m_Ui.FindRow("Add Material", "Material"), nullptr);

    const std::string second = names[1];
    m_Ui.Click(m_Ui.Row(second, "Material Library").Center());
    // Compares pointers, so the selection must be the library's own object and not an equal copy.
    EXPECT_EQ(m_Panel->GetSelection(), MaterialLibrary::Get(second));
    EXPECT_EQ(Selected("Material Library"), second);
    EXPECT_EQ(m_Ui.Row("Name", "Material").Value, second);
    EXPECT_EQ(m_Ui.FindRow("Add Material"), nullptr);

    // Another entry takes the selection; clicking it again clears it.
    m_Ui.Click(m_Ui.Row(names[0], "Material Library").Center());
    EXPECT_EQ(Selected("Material Library"), names[0]);
    m_Ui.Click(m_Ui.Row(names[0], "Material Library").Center());
    EXPECT_EQ(m_Panel->GetSelection(), nullptr);
    EXPECT_EQ(Selected("Material Library"), "");
    EXPECT_NE(m_Ui.FindRow("Add Material", "Material"), nullptr);
}

TEST_F(MaterialFrameTest, AddReplacesAnEntryOfTheSameNameWithAFreshOne)
{
    auto old = MaterialLibrary::Create("New Material");
    // A marker value: if the old entry were reused or copied, the shininess check below would see
    // 7 instead of the default.
    old->SetShininess(7.0f);
    ShowPanel();

    m_Ui.Click(m_Ui.Row("Add Material").Center());
    const auto added = m_Panel->GetSelection();
    ASSERT_TRUE(added);
    // The test still holds old, so its address can't be reused and different pointers really mean
    // different objects.
    EXPECT_NE(added, old);
    EXPECT_EQ(MaterialLibrary::Get("New Material"), added);
    EXPECT_EQ(added->GetShininess(), MaterialLibrary::DefaultProperties("New Material").Shininess);
    // Counts instead of searching, so that a duplicate row for the replaced entry would show up as
    // 2.
    int listed = 0;
    for (const std::string& name : Listed("Material Library"))
        listed += name == "New Material";
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(Selected("Material Library"), "New Material");
}

TEST_F(MaterialFrameTest, RemoveDropsTheEntryAndOffersAddAgain)
{
    const std::string name = MaterialLibrary::GetNames().front();
    ShowPanel();
    m_Ui.Click(m_Ui.Row(name, "Material Library").Center());
    // A weak pointer, because a shared one held here would keep the material alive and defeat the
    // expiry check at the end.
    const std::weak_ptr<Engine::Material> removed = m_Panel->GetSelection();

    m_Ui.Click(m_Ui.Row("Remove Material").Center());
    EXPECT_EQ(m_Panel->GetSelection(), nullptr);
    EXPECT_EQ(MaterialLibrary::s_Materials.count(name), 0u);
    EXPECT_EQ(m_Ui.FindRow(name, "Material Library"), nullptr);
    EXPECT_NE(m_Ui.FindRow("Add Material", "Material"), nullptr);
    EXPECT_TRUE(removed.expired()) << "nothing holds the removed material any more";
}

TEST_F(MaterialFrameTest, EnterInTheNameFieldRenamesAndKeepsTheSelection)
{
    const std::vector<std::string> names = MaterialLibrary::GetNames();
    const std::string edited = names[0], other = names[1];
    ShowPanel();
    m_Ui.Click(m_Ui.Row(edited, "Material Library").Center());
    const auto material = m_Panel->GetSelection();

    // The same name changes nothing.
    m_Ui.Click(m_Ui.Row("Name").Center());
    // Enter on the untouched text submits the entry's own name. Replacing the entry of that name
    // would here mean dropping the very material being renamed.
    m_Ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(MaterialLibrary::Get(edited), material);
    EXPECT_EQ(Selected("Material Library"), edited);

    // Onto another entry's name: that entry is gone, the edited one takes its place.
    m_Ui.Click(m_Ui.Row("Name").Center());
    // One Backspace for each byte of the old name, so four for a four-letter one. The field ends
    // up empty only if the click left the caret behind the text or the text selected.
    for (size_t i = 0; i < edited.size(); ++i)
        m_Ui.TapKey(ImGuiKey_Backspace);
    m_Ui.Type(other);
    EXPECT_EQ(material->Name, edited) << "not before Enter";
    m_Ui.TapKey(ImGuiKey_Enter);
    EXPECT_EQ(material->Name, other);
    EXPECT_EQ(MaterialLibrary::Get(other), material);
    EXPECT_EQ(MaterialLibrary::s_Materials.count(edited), 0u);
    EXPECT_EQ(m_Panel->GetSelection(), material);
    EXPECT_EQ(Selected("Material Library"), other);
    // Renaming onto an existing name merges two entries into one, so three entries would become
    // two.
    EXPECT_EQ(Listed("Material Library").size(), names.size() - 1);
}

TEST_F(MaterialFrameTest, SaveWritesOnlyWhenChosenAndAFailedSaveSaysSoUntilOneSucceeds)
{
    // A relative path, which resolves inside the test's working folder, so the saves below write
    // to the copy there.
    const std::string path = MaterialLibraryPanel::LibraryPath;
    const std::string before = TestSupport::ReadFile(path);
    // With an empty file, the later checks that the contents are unchanged would prove little.
    ASSERT_FALSE(before.empty());
    ShowPanel();
    // Puts an unsaved entry in the library, whose name shows at the end whether the second save
    // reached the file.
    m_Ui.Click(m_Ui.Row("Add Material").Center());
    EXPECT_EQ(TestSupport::ReadFile(path), before) << "nothing is written before Save";

    {
        // The disk fills up: only 100 bytes of the file would fit.
        TestSupport::FileSizeLimit full(100);
        ASSERT_TRUE(full.InForce());
        TestSupport::LogCapture log;
        ChooseSave("Material Library");
        // Has to be an ASSERT, as the next line indexes the first error.
        ASSERT_EQ(log.Errors().size(), 1u) << log.Text();
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(log.Count("written to"), 0) << log.Text();
    }

    EXPECT_TRUE(m_Panel->LastSaveFailed());
    // The failed save must leave the old contents whole, neither cut off at 100 bytes nor emptied.
    EXPECT_EQ(TestSupport::ReadFile(path), before);
    EXPECT_EQ(m_Ui.Row("Save failed", "Material Library").Value, path + ": over the file size limit");
    m_Ui.Frame(3);
    EXPECT_NE(m_Ui.FindRow("Save failed"), nullptr) << "the row stays";

    // A fresh capture, so that only messages of the second save are counted. The size limit ended
    // with the block above, so this save can succeed.
    TestSupport::LogCapture log;
    ChooseSave("Material Library");
    EXPECT_EQ(log.Count("MaterialLibrary written to " + path), 1) << log.Text();
    EXPECT_FALSE(m_Panel->LastSaveFailed());
    EXPECT_EQ(m_Ui.FindRow("Save failed"), nullptr);
    EXPECT_NE(TestSupport::ReadFile(path).find("Material: New Material"), std::string::npos);
}

TEST_F(MaterialFrameTest, AFailedSaveStaysInViewHoweverTheListIsScrolled)
{
    // More entries than the window holds, so that the list scrolls.
    for (int i = 0; i < 40; ++i)
        MaterialLibrary::Create("Extra " + std::to_string(i));
    const std::string path = MaterialLibraryPanel::LibraryPath;
    ShowPanel();
    {
        TestSupport::FileSizeLimit full(100);
        ASSERT_TRUE(full.InForce());
        ChooseSave("Material Library");
    }
    // Kept as a copy from before the scroll, so that its position can be compared with the row's
    // position afterwards.
    const EditorUI::ProbedRow failed = m_Ui.Row("Save failed", "Material Library");
    EXPECT_EQ(failed.Value, path + ": over the file size limit");
    EXPECT_TRUE(m_Ui.InView(failed));

    const std::string first = Listed("Material Library").front();
    const float firstTop = m_Ui.Row(first, "Material Library").Min.y;
    const EditorUI::ProbedRow last = m_Ui.Row(Listed("Material Library").back(), "Material Library");
    // Without this the test could pass with a list that never needed to scroll.
    ASSERT_FALSE(m_Ui.InView(last)) << "the list is longer than its window";
    // ImGui sends the wheel to the window under the mouse, so the pointer is placed over the list
    // and a frame is run before the wheel turns.
    m_Ui.MoveMouse(m_Ui.Row(first, "Material Library").Center());
    m_Ui.Frame();
    // Far more than the list's length; ImGui stops scrolling at the end, which brings the last
    // entry into view.
    m_Ui.Wheel(-100.0f);
    m_Ui.Frame(2);
    // The first entry is still probed when scrolled out of view. If its top was at 60, it must now
    // be above -140.
    EXPECT_LT(m_Ui.Row(first, "Material Library").Min.y, firstTop - 200.0f) << "the list scrolled";
    EXPECT_TRUE(m_Ui.InView(m_Ui.Row(Listed("Material Library").back(), "Material Library")));
    const EditorUI::ProbedRow scrolled = m_Ui.Row("Save failed", "Material Library");
    EXPECT_TRUE(m_Ui.InView(scrolled)) << "the row stays in view";
    EXPECT_EQ(scrolled.Min.y, failed.Min.y) << "where it was";

    ChooseSave("Material Library");
    EXPECT_EQ(m_Ui.FindRow("Save failed"), nullptr);
}

TEST_F(MaterialFrameTest, ClosingHidesBothWindowsUntilTheEditorIsShownAgain)
{
    ShowPanel();
    CloseWindow("Material Library");
    // Closing the list window closes the whole panel, so the next frame must leave no rows from
    // the editor window either.
    EXPECT_FALSE(m_Panel->IsOpen());
    m_Ui.Frame();
    EXPECT_TRUE(m_Ui.Rows().empty()) << m_Ui.Labels();

    // A frame without the editor (F4), then the editor again.
    m_Ui.SetContent(nullptr, TestSupport::ImGuiHarness::ContentWindow::None);
    // This frame passes without a call to OnImGuiDraw. ShowPanel doesn't open anything itself, so
    // the panel has to reopen on being drawn again after the gap.
    m_Ui.Frame();
    ShowPanel();
    EXPECT_TRUE(m_Panel->IsOpen());
    EXPECT_NE(m_Ui.FindRow("MaterialLibrary", "Material Library"), nullptr);
    EXPECT_NE(m_Ui.FindRow("Add Material", "Material"), nullptr);
}

TEST_F(MaterialFrameTest, InTheGameTheEditorStartsAsItsTitleBarAndOpensWhenAnEntryIsChosen)
{
    // Set before the first draw, because it decides how the editor window starts. The flag isn't
    // part of the fixture and would carry over to later tests, hence the reset at the end.
    EditorLayout::LibraryWindowsStartCollapsed() = true;
    ShowPanel();
    EXPECT_EQ(m_Ui.FindRow("Add Material", "Material"), nullptr) << "the editor starts collapsed";
    const std::string first = MaterialLibrary::GetNames().at(0);
    ASSERT_NE(m_Ui.FindRow(first, "Material Library"), nullptr) << "the list stays open";

    m_Ui.Click(m_Ui.Row(first, "Material Library").Center());
    // The Name row is probed only when the editor's contents are drawn, so finding it shows that
    // the window has opened as well as which entry it edits.
    EXPECT_EQ(m_Ui.Row("Name", "Material").Value, first) << "choosing an entry opens its editor";
    EditorLayout::LibraryWindowsStartCollapsed() = false;
}
