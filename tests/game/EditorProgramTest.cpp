// The real program with its editor, driven by real X input: F4 shows the
// editor, Escape frees the pointer, and clicks add an entity and a component,
// save the scene through the file dialog and open it again, a save that
// cannot be written and a file that cannot be opened show in the hierarchy
// window, a save over a start scene read in part keeps it beside, and the
// tree takes a click in the smallest window. The program
// writes out the rows it draws (the row probe's file), so the test finds
// every row it clicks by what the editor drew, and knows when the interface
// sees the pointer and when a frame has passed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "EditorProgram.h"

using namespace EditorProgram;

namespace {

// The failure colour's pixels in that part of the picture: red text over the
// window's dark background.
int RedPixels(const TestSupport::Picture& picture, const Rect& area)
{
    int red = 0;
    for (int y = std::max(0, static_cast<int>(area.Y0)); y < static_cast<int>(area.Y1) && y < picture.Height; ++y)
        for (int x = std::max(0, static_cast<int>(area.X0)); x < static_cast<int>(area.X1) && x < picture.Width; ++x) {
            const TestSupport::Rgb pixel = picture.At(x, y);
            red += pixel.R > 180 && pixel.G < 140 && pixel.B < 140;
        }
    return red;
}

constexpr int TreeNodeRow = static_cast<int>(EditorUI::RowKind::TreeNode);

} // namespace

TEST_F(EditorProgramSerial, F4ThenAddAnEntityAndAComponentSaveAndOpenTheSceneAgain)
{
    const fs::path first = m_Folder.Path() / "first.scene";
    const fs::path second = m_Folder.Path() / "second.scene";
    Answer(first.string() + "\n" + first.string() + "\n" + second.string() + "\n");
    ASSERT_TRUE(Start());

    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());

    // The new entity is selected, and its inspector offers "Add Comp.".
    ASSERT_TRUE(ClickRow("Add Entity", StyledButtonRow, "Entity"));
    Shot("2-added");
    ASSERT_TRUE(ClickRow("Add Comp.", ComboValueRow)) << "no entity was added";
    Shot("3-combo");
    ASSERT_TRUE(ClickItem("Add Comp.", "Mesh"));
    // The component's section (drawn in a child of the "Entity" window).
    const Frame frame = WaitFor([](const Frame& now) {
        const Row* combo = now.Find("Add Comp.");
        return combo && combo->Parts.empty() && now.Find("Mesh") != nullptr;
    });
    Shot("4-mesh");
    ASSERT_NE(frame.Find("Mesh"), nullptr) << "no Mesh section";

    const auto saved = [&](const fs::path& file) {
        WaitFor([&](const Frame&) { return fs::exists(file); });
        return fs::exists(file);
    };
    ChooseFileItem("Save...");
    ASSERT_TRUE(saved(first)) << m_Program->Output();
    Shot("5-saved");

    ChooseFileItem("Open...");
    ChooseFileItem("Save...");
    ASSERT_TRUE(saved(second)) << m_Program->Output();

    const std::multiset<std::string> outline = Outline(first);
    EXPECT_EQ(outline.count("Entity: MeshComponent TagComponent TransformComponent"), 1u)
        << TestSupport::ReadFile(first);
    EXPECT_EQ(outline.size(), 2u);
    EXPECT_EQ(Outline(second), outline) << "the scene read back is the scene saved";
    EXPECT_NE(m_Program->Output().find("Deserialize Scene...\n\tfile: " + first.string()), std::string::npos);
    EXPECT_NE(TestSupport::ReadFile(m_Folder.Path() / "zenity.calls").find("--save"), std::string::npos);

    ExpectCleanExitOnClose();
}

// A failed save of a long name shows its row in at most two lines, the name
// shortened in its middle with its extension kept and the reason below it,
// and the tree's first entity stays in the window at 1280 x 750.
TEST_F(EditorProgramSerial, AFailedSceneSaveShowsItsRowInTheHierarchyWindow)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    // No file can be made in /proc, not even by root, for whom a folder's
    // read-only mode changes nothing.
    const std::string target = "/proc/self/first_very_long_file_name_for_a_failed_save.scene";
    Answer(target + "\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());
    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Save..."));

    WaitFor([&](const Frame& now) { return now.Find("Save failed", -1, "Scene Hierarchy") != nullptr; });
    // A row's first frame lays its columns out before they have their widths.
    const Frame frame = Frames(3);
    Shot("save-failed");
    const Row* row = frame.Find("Save failed", -1, "Scene Hierarchy");
    ASSERT_NE(row, nullptr) << TestSupport::ReadFile(RowFile()) << m_Program->Output();
    ASSERT_EQ(row->Parts.size(), 2u) << row->Value;
    EXPECT_EQ(row->Parts[0].Text.rfind("first_", 0), 0u) << row->Value;
    EXPECT_NE(row->Parts[0].Text.find("..."), std::string::npos) << row->Value;
    EXPECT_EQ(row->Parts[0].Text.substr(row->Parts[0].Text.size() - 7), ".scene:") << row->Value;
    EXPECT_EQ(row->Parts[1].Text, "cannot be made") << row->Value;
    EXPECT_NE(m_Program->Output().find("The scene could not be saved to " + target), std::string::npos)
        << m_Program->Output();

    // The row is on the screen, in red: the path's text is drawn in the
    // failure colour over the window's dark background; the tree's first
    // entity is still in the window below it.
    const Row* menu = frame.Find("File", MenuRow, "Scene Hierarchy");
    ASSERT_NE(menu, nullptr);
    EXPECT_GT(row->Area.Y0, menu->Area.Y1) << "below the menu bar";
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), row->Area), 20) << "no red text where the row is";
    const Row* entity = nullptr;
    for (const Row& each : frame.Rows)
        if (!entity && each.Kind == TreeNodeRow && each.Window == "Scene Hierarchy")
            entity = &each;
    const Row* inspector = frame.Find("Add Entity", StyledButtonRow, "Entity");
    ASSERT_NE(entity, nullptr) << TestSupport::ReadFile(RowFile());
    ASSERT_NE(inspector, nullptr) << TestSupport::ReadFile(RowFile());
    // The inspector's title bar lies between the hierarchy's foot and its button.
    EXPECT_LT(entity->Area.Y1, inspector->Area.Y0 - 24.0f) << "the first entity is out of the hierarchy window";

    ExpectCleanExitOnClose();
}

// An open of a file that is not there and a save onto a folder, both refused
// by the file dialog before anything is read or written, show their rows
// with their reasons, the latest two.
TEST_F(EditorProgramSerial, AnOpenOfAMissingFileAndASaveOntoAFolderShowTheirRows)
{
    const fs::path missing = m_Folder.Path() / "missing.scene";
    const fs::path folder = m_Folder.Path() / "levels";
    fs::create_directories(folder);
    Answer(missing.string() + "\n" + folder.string() + "\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());

    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Open..."));
    const auto shows = [](const Row* row, const std::string& end) {
        return row && row->Value.size() >= end.size() && row->Value.substr(row->Value.size() - end.size()) == end;
    };
    WaitFor([&](const Frame& now) { return shows(now.Find("Open failed", -1, "Scene Hierarchy"), "missing.scene: not found"); });
    Frame frame = Frames(3);
    Shot("open-missing");
    const Row* open = frame.Find("Open failed", -1, "Scene Hierarchy");
    ASSERT_TRUE(shows(open, "missing.scene: not found")) << TestSupport::ReadFile(RowFile());
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), open->Area), 20) << "no red text where the row is";

    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Save..."));
    WaitFor([&](const Frame& now) { return now.Find("Save failed", -1, "Scene Hierarchy") != nullptr; });
    frame = Frames(3);
    Shot("save-onto-folder");
    const Row* save = frame.Find("Save failed", -1, "Scene Hierarchy");
    ASSERT_NE(save, nullptr) << TestSupport::ReadFile(RowFile());
    // Two rows of a line each: the name whole, the reason perhaps cut short.
    EXPECT_EQ(save->Value.rfind("levels: a", 0), 0u) << save->Value;
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), save->Area), 20) << "no red text where the row is";
    open = frame.Find("Open failed", -1, "Scene Hierarchy");
    ASSERT_NE(open, nullptr) << "the older failure's row stays";
    EXPECT_EQ(open->Value.rfind("missing.scene: ", 0), 0u) << open->Value;
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_NE(m_Program->Output().find(folder.string() + " is a folder; nothing is saved"), std::string::npos);

    ExpectCleanExitOnClose();
}

// A scene file that cannot be read shows a red "Open failed" row naming it
// in the hierarchy window, and a file that is read ends it.
TEST_F(EditorProgramSerial, AFailedSceneOpenShowsItsRowUntilAnOpenSucceeds)
{
    const fs::path bad = m_Folder.Path() / "notes.scene";
    const fs::path good = m_Folder.Path() / "good.scene";
    m_Folder.Write("notes.scene", "just a line of text\n");
    m_Folder.Write("good.scene", StartScene);
    Answer(bad.string() + "\n" + good.string() + "\n");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());
    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Open..."));

    const auto failed = [](const Frame& now) {
        const Row* row = now.Find("Open failed", -1, "Scene Hierarchy");
        return row && row->Value.find("notes.scene: no scene in it") != std::string::npos;
    };
    WaitFor(failed);
    const Frame frame = Frames(3);
    Shot("open-failed");
    ASSERT_TRUE(failed(frame)) << TestSupport::ReadFile(RowFile()) << m_Program->Output();
    const Row* row = frame.Find("Open failed", -1, "Scene Hierarchy");
    EXPECT_GT(RedPixels(m_X.Capture(m_Window), row->Area), 20) << "no red text where the row is";
    EXPECT_NE(m_Program->Output().find("could not be read; the current scene is kept"), std::string::npos);
    EXPECT_NE(frame.Find("Add Entity"), nullptr) << "the scene is kept";

    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Open..."));
    const Frame after = WaitFor([](const Frame& now) { return !now.Find("Open failed"); });
    Shot("open-failed-then-read");
    EXPECT_EQ(after.Find("Open failed"), nullptr) << TestSupport::ReadFile(RowFile());
    EXPECT_NE(m_Program->Output().find("Deserialize Scene...\n\tfile: " + good.string()), std::string::npos);

    ExpectCleanExitOnClose();
}

// A start scene with keys the reader does not know: the start-up summary
// names it as read in part, and File > Save... over it keeps the file, every
// byte of it, as its .bak first.
TEST_F(EditorProgramSerial, AStartSceneReadInPartIsNamedAtStartAndKeptBesideASaveOverIt)
{
    const std::string original =
        std::string("Weather: rain\n") + StartScene + "    Aura: {Glow: 2}\n    TagComponent: {Tag: Ear}\n";
    m_Folder.Write("assets/scenes/test.scene", original);
    const fs::path file = m_Folder.Path() / "assets/scenes/test.scene";
    Answer(file.string() + "\n");
    ASSERT_TRUE(Start());
    const std::string summary = "Not every file could be read at start (see the lines above), the game goes on with "
                                "these read in part: assets/scenes/test.scene";
    WaitFor([&](const Frame&) { return m_Program->Output().find(summary) != std::string::npos; });
    EXPECT_NE(m_Program->Output().find(summary), std::string::npos) << m_Program->Output();
    for (const char* named : {"line 1: Weather is not a key of a scene file; it is ignored",
                              "line 8: entity 5101: Aura is not a component this reader knows; it is ignored",
                              "line 9: entity 5101: a second TagComponent is ignored; only the first is read"})
        EXPECT_NE(m_Program->Output().find(named), std::string::npos) << named << "\n" << m_Program->Output();

    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer());
    ASSERT_NO_FATAL_FAILURE(ChooseFileItem("Save..."));
    const fs::path backup = file.string() + ".bak";
    WaitFor([&](const Frame&) { return m_Program->Output().find("The scene is saved to") != std::string::npos; });
    EXPECT_EQ(TestSupport::ReadFile(backup), original) << m_Program->Output();
    const std::string saved = TestSupport::ReadFile(file);
    EXPECT_NE(saved.find("  - Entity: 5101\n    TagComponent:\n      Tag: Eye\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("Aura"), std::string::npos) << saved;

    ExpectCleanExitOnClose();
}

namespace {

constexpr int SectionRow = static_cast<int>(EditorUI::RowKind::Section);

// The editor's colours as the screen shows them: a field's frame, and the
// light glyphs of its text.
bool IsFieldColour(const TestSupport::Rgb& pixel)
{
    return std::abs(pixel.R - 51) <= 4 && std::abs(pixel.G - 52) <= 4 && std::abs(pixel.B - 54) <= 4;
}
bool IsGlyph(const TestSupport::Rgb& pixel)
{
    return pixel.Brightness() > 450;
}

struct Counted {
    int Field = 0, Glyph = 0, All = 0;
};
Counted Count(const TestSupport::Picture& picture, const Rect& area)
{
    Counted counted;
    for (int y = static_cast<int>(area.Y0) + 1; y < static_cast<int>(area.Y1) - 1; ++y)
        for (int x = static_cast<int>(area.X0) + 1; x < static_cast<int>(area.X1) - 1; ++x) {
            if (x < 0 || y < 0 || x >= picture.Width || y >= picture.Height)
                continue;
            const TestSupport::Rgb pixel = picture.At(x, y);
            ++counted.All;
            counted.Field += IsFieldColour(pixel) ? 1 : 0;
            counted.Glyph += IsGlyph(pixel) ? 1 : 0;
        }
    return counted;
}

} // namespace

// Choosing a material in its list shows the "Material" editor's rows at
// once, in front of the windows it opens over: the three fields of its
// "Ambient" row, read from the screen, are fields with numbers in them.
TEST_F(EditorProgramSerial, AMaterialChosenFromItsListShowsItsRowsOnTheScreenAtOnce)
{
    for (const char* size : {"1280x750", "960x600", "640x400"}) {
        SCOPED_TRACE(size);
        ASSERT_NO_FATAL_FAILURE(ChooseAMaterialAt(size));
    }
}

void EditorProgramSerial::ChooseAMaterialAt(const std::string& size)
{
    const std::string width = size.substr(0, size.find('x')), height = size.substr(size.find('x') + 1);
    m_Folder.Write("config.yaml", "window: {width: " + width + ", height: " + height + "}\n");
    fs::remove(RowFile()); // the last start's rows
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("ArenaFloor", ListEntryRow, "Material Library"));

    ASSERT_TRUE(ClickRow("ArenaFloor", ListEntryRow, "Material Library"));
    const auto ambient = [](const Frame& now) -> std::optional<Rect> {
        const Row* row = now.Find("Ambient", -1, "Material");
        return row && row->Parts.size() == 3 ? std::optional<Rect>(row->Area) : std::nullopt;
    };
    ASSERT_TRUE(Settled(ambient).has_value()) << "the material editor shows no Ambient row";
    Frame frame = Frames(2);
    const Row* row = frame.Find("Ambient", -1, "Material");
    ASSERT_NE(row, nullptr);
    const TestSupport::Picture picture = m_X.Capture(m_Window);
    Shot("material-chosen-" + size);
    ASSERT_FALSE(picture.Empty());
    for (const Part& field : row->Parts) {
        const Counted counted = Count(picture, field.Area);
        EXPECT_GT(counted.Field * 2, counted.All) << "field " << field.Text << " of Ambient is not in view";
        EXPECT_GT(counted.Glyph, 10) << "field " << field.Text << " of Ambient shows no number";
    }
    // The label, in the 150-pixel column left of the fields.
    const Counted label = Count(picture, {row->Area.X0 - 150.0f, row->Area.Y0, row->Area.X0 - 8.0f, row->Area.Y1});
    EXPECT_GT(label.Glyph, 10) << "the Ambient label is not in view";

    m_X.CloseRequest(m_Window);
    const std::optional<int> status = m_Program->Wait(60s);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << m_Program->Output();
}


// An entity clicked in the tree after a material was chosen shows its
// inspector at once, in front of the material editor it opened over: the
// title of its "Transform" section, read from the screen, is a section
// header with its title in it.
TEST_F(EditorProgramSerial, AnEntityChosenAfterAMaterialShowsItsInspectorOnTheScreenAtOnce)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    m_Folder.Write("assets/scenes/test.scene", std::string(StartScene) + R"(  - Entity: 5102
    TagComponent: {Tag: Player}
    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}
)");
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("ArenaFloor", ListEntryRow, "Material Library"));

    ASSERT_TRUE(ClickRow("ArenaFloor", ListEntryRow, "Material Library"));
    ASSERT_TRUE(Settled([](const Frame& now) -> std::optional<Rect> {
                    const Row* row = now.Find("Ambient", -1, "Material");
                    return row ? std::optional<Rect>(row->Area) : std::nullopt;
                }).has_value())
        << "the material editor did not open";
    Shot("material-then-player-1");
    ASSERT_TRUE(ClickRow("Player", TreeNodeRow, "Scene Hierarchy"));

    const auto section = [](const Frame& now) -> std::optional<Rect> {
        const Row* tag = now.Find("Tag", -1, "Entity");
        const Row* row = now.Find("Transform", SectionRow, "Entity");
        return tag && tag->Value == "Player" && row ? std::optional<Rect>(row->Area) : std::nullopt;
    };
    const std::optional<Rect> title = Settled(section);
    ASSERT_TRUE(title.has_value()) << "the inspector shows no Player\n" << TestSupport::ReadFile(RowFile());
    Frame frame = Frames(2);
    EXPECT_EQ(frame.Find("Ambient", -1, "Material"), nullptr) << "the material editor stays open";
    const TestSupport::Picture picture = m_X.Capture(m_Window);
    Shot("material-then-player-2");
    ASSERT_FALSE(picture.Empty());
    // The header's left part holds its title: the header's colour with
    // light glyphs in it, where the material editor would show its labels
    // over the window's background.
    const Counted header = Count(picture, {title->X0, title->Y0, title->X0 + 140.0f, title->Y1});
    EXPECT_GT(header.Field * 2, header.All) << "the Transform section's header is not in view";
    EXPECT_GT(header.Glyph, 10) << "the Transform section's header shows no title";

    ExpectCleanExitOnClose();
}

// In the smallest window the tree shows its entities with the editors
// collapsed, as at the start: one is chosen with a click, nothing collapsed
// first, and its inspector shows it.
TEST_F(EditorProgramSerial, AtTheSmallestSizeAnEntityIsChosenFromTheTreeWithNoCollapseFirst)
{
    m_Folder.Write("config.yaml", "window: {width: 640, height: 400}\n");
    std::string scene = StartScene;
    std::uint32_t id = 5102;
    for (const char* tag : {"Altar", "Brazier", "Chest", "Torch"})
        scene += "  - Entity: " + std::to_string(id++) + "\n    TagComponent: {Tag: " + tag +
                 "}\n    TransformComponent: {Translation: [0, 0, 0], Rotation: [0, 0, 0], Scale: [1, 1, 1]}\n";
    m_Folder.Write("assets/scenes/test.scene", scene);
    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("Chest", TreeNodeRow, "Scene Hierarchy"));
    Shot("small-tree");

    ASSERT_TRUE(ClickRow("Chest", TreeNodeRow, "Scene Hierarchy"));
    const Frame frame = WaitFor([](const Frame& now) {
        const Row* tag = now.Find("Tag", -1, "Entity");
        return tag && tag->Value == "Chest";
    });
    Shot("small-tree-chosen");
    const Row* tag = frame.Find("Tag", -1, "Entity");
    ASSERT_NE(tag, nullptr) << "the inspector shows no entity\n" << TestSupport::ReadFile(RowFile());
    EXPECT_EQ(tag->Value, "Chest");

    ExpectCleanExitOnClose();
}

// A material library that the reader passed over in part (a material without
// its diffuse colour, a key it does not know): the start-up summary lists it
// as read in part, and File > Save in its window keeps the file as it was,
// byte for byte, as a .bak beside it before it writes every material read.
TEST_F(EditorProgramSerial, ALibraryReadInPartIsKeptAsABackupWhenItsWindowSavesIt)
{
    m_Folder.Write("config.yaml", "window: {width: 1280, height: 750}\n");
    // A file of its own in place of the link to the repository's, which the
    // save would replace.
    const fs::path library = m_Folder.Path() / "assets" / "MaterialLibrary.yaml";
    std::string text = TestSupport::ReadFile(library);
    fs::remove(library);
    const std::string first = "  - Material: ArenaFloor\n";
    ASSERT_NE(text.find(first), std::string::npos);
    text.insert(text.find(first) + first.size(), "    Glow: 0.5\n");
    const int skippedLine = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    std::vector<std::string> names;
    for (const YAML::Node& entry : YAML::Load(text)["Materials"])
        names.push_back(entry["Material"].as<std::string>());
    text += "  - Material: Unfinished\n    Shader: LitShader\n    Ambient: [1, 1, 1]\n    Specular: [1, 1, 1]\n"
            "    Shininess: 2\n";
    m_Folder.Write("assets/MaterialLibrary.yaml", text);

    ASSERT_TRUE(Start());
    ASSERT_NO_FATAL_FAILURE(ShowEditorAndFreePointer("ArenaFloor", ListEntryRow, "Material Library"));
    const std::string output = m_Program->Output();
    const std::string file = "assets/MaterialLibrary.yaml";
    EXPECT_NE(output.find("MaterialLibrary: " + file + ":" + std::to_string(skippedLine) + ": entry " +
                          std::to_string(names.size() + 1) +
                          " \"Unfinished\" is skipped: the entry has no \"Diffuse\""),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("MaterialLibrary: " + file + ":4: entry 1 \"ArenaFloor\": the key \"Glow\" is not known"),
              std::string::npos)
        << output;
    const std::size_t summary = output.find("Not every file could be read at start");
    ASSERT_NE(summary, std::string::npos) << output;
    const std::string summaryLine = output.substr(summary, output.find('\n', summary) - summary);
    const std::size_t inPart = summaryLine.find("read in part: ");
    ASSERT_NE(inPart, std::string::npos) << summaryLine;
    EXPECT_NE(summaryLine.find(file, inPart), std::string::npos) << summaryLine;

    ASSERT_TRUE(ClickRow("File", MenuRow, "Material Library"));
    ASSERT_TRUE(ClickRow("Save", MenuItemRow)) << "the File menu did not open";
    const fs::path backup = library.string() + ".bak";
    WaitFor([&](const Frame&) { return fs::exists(backup) && TestSupport::ReadFile(library) != text; });
    Shot("library-saved");
    EXPECT_EQ(TestSupport::ReadFile(backup), text) << m_Program->Output();
    std::vector<std::string> saved;
    for (const YAML::Node& entry : YAML::LoadFile(library.string())["Materials"])
        saved.push_back(entry["Material"].as<std::string>());
    EXPECT_EQ(saved, names) << "every material read is saved";

    ExpectCleanExitOnClose();
}
