// The operations the texture, shader, material and mesh libraries share, run
// on each of them through one adapter per library.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/library/YamlVectors.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using Names = std::vector<std::string>;

// What a test needs to drive one library. "Variant" makes assets that differ
// in something the library writes to its file, so replacements show.
struct Library {
    const char* Name;
    const char* SequenceKey;
    Names EntryKeys; // in the order the writer emits them
    std::string DefaultName;
    std::function<void(const TestSupport::TempDir&)> MakeDefault;
    std::function<void(const TestSupport::TempDir&, const std::string& name, int variant)> Make;
    // The asset under the name as the library file would describe it,
    // starting with the asset's own name.
    std::function<std::string(const std::string& name)> Describe;
    // An address of the asset under the name (to tell objects apart).
    std::function<const void*(const std::string& name)> Identity;
    std::function<Names()> GetNames;
    std::function<void(const std::string&)> Remove;
    std::function<void(const std::string&, const std::string&)> Rename;
    std::function<bool(const std::string&)> Save;
    std::function<void(const std::string&)> Deserialize;
    std::function<void()> ClearEntries;
    std::function<void()> Clear;
    // An entry (YAML flow map) the reader accepts, and one with a value of
    // the wrong type, with what its error says after the file and line (as
    // the third entry of the file).
    std::function<std::string(const TestSupport::TempDir&, const std::string& name)> GoodEntry;
    std::string BadEntry;
    std::string BadEntryError;
};

const char* FlatShader = "#type vertex\n#version 450\nlayout(location = 0) in vec3 a_Position;\n"
                         "void main() { gl_Position = vec4(a_Position, 1.0); }\n"
                         "#type fragment\n#version 450\nlayout(location = 0) out vec4 o_Color;\n"
                         "uniform float u_Brightness;\n"
                         "void main() { o_Color = vec4(u_Brightness); }\n";

std::string ShaderFile(const TestSupport::TempDir& dir, int variant)
{
    const std::string name = "shader" + std::to_string(variant) + ".glsl";
    return dir.Write(name, FlatShader).string();
}

std::string ImageFile(const TestSupport::TempDir& dir, int variant)
{
    const std::string path = (dir.Path() / ("image" + std::to_string(variant) + ".png")).string();
    const unsigned char pixels[4 * 2 * 2] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    stbi_write_png(path.c_str(), 2, 2, 4, pixels, 8);
    return path;
}

std::string ObjFile(const TestSupport::TempDir& dir, int variant)
{
    return dir.Write("mesh" + std::to_string(variant) + ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n").string();
}

Library MeshLibraryAdapter()
{
    Library l;
    l.Name = "MeshLibrary";
    l.SequenceKey = "Meshes";
    l.EntryKeys = {"Mesh", "Path", "TangentSpace"};
    l.DefaultName = "DefaultCube";
    l.MakeDefault = [](const TestSupport::TempDir&) {
        MeshLibrary::s_DefaultMesh = std::make_shared<Engine::Mesh>("DefaultCube", "assets/objects/cube.obj", false);
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        const auto mesh = MeshLibrary::Load(name, ObjFile(dir, variant));
        if (variant % 2 == 1) {
            mesh->GetTangentSpace() = true;
            mesh->Reload();
        }
    };
    l.Describe = [](const std::string& name) {
        const auto mesh = MeshLibrary::Get(name);
        return mesh->GetName() + "|" + mesh->GetPath() + "|" + (mesh->GetTangentSpace() ? "tangents" : "plain");
    };
    l.Identity = [](const std::string& name) -> const void* { return MeshLibrary::Get(name).get(); };
    l.GetNames = [] { return MeshLibrary::GetNames(); };
    l.Remove = [](const std::string& name) { MeshLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { MeshLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return MeshLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { MeshLibrary::Deserialize(path); };
    l.ClearEntries = [] { MeshLibrary::s_Meshes.clear(); };
    l.Clear = [] { MeshLibrary::Clear(); };
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name) {
        return "{Mesh: " + name + ", Path: " + ObjFile(dir, 0) + ", TangentSpace: false}";
    };
    l.BadEntry = "{Mesh: Bad, Path: assets/objects/cube.obj, TangentSpace: perhaps}";
    l.BadEntryError = "entry 3 \"Bad\" is skipped: \"TangentSpace\" is not true or false";
    return l;
}

Library ShaderLibraryAdapter()
{
    Library l;
    l.Name = "ShaderLibrary";
    l.SequenceKey = "Shaders";
    l.EntryKeys = {"Shader", "Path"};
    l.DefaultName = "DefaultShader";
    l.MakeDefault = [](const TestSupport::TempDir& dir) {
        ShaderLibrary::s_DefaultShader = std::make_shared<Engine::OpenGL::GlShader>("DefaultShader", ShaderFile(dir, 99));
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        ShaderLibrary::Load(name, ShaderFile(dir, variant));
    };
    l.Describe = [](const std::string& name) {
        const auto shader = ShaderLibrary::Get(name);
        return shader->GetName() + "|" + shader->GetFilepath();
    };
    l.Identity = [](const std::string& name) -> const void* { return ShaderLibrary::Get(name).get(); };
    l.GetNames = [] { return ShaderLibrary::GetNames(); };
    l.Remove = [](const std::string& name) { ShaderLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { ShaderLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return ShaderLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { ShaderLibrary::Deserialize(path); };
    l.ClearEntries = [] { ShaderLibrary::s_Shaders.clear(); };
    l.Clear = [] { ShaderLibrary::Clear(); };
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name) {
        return "{Shader: " + name + ", Path: " + ShaderFile(dir, 0) + "}";
    };
    l.BadEntry = "{Shader: [not, a, name], Path: x.glsl}";
    l.BadEntryError = "entry 3 is skipped: \"Shader\" is not a text";
    return l;
}

Library TextureLibraryAdapter()
{
    Library l;
    l.Name = "Texture2DLibrary";
    l.SequenceKey = "Textures";
    l.EntryKeys = {"Texture", "Path", "Specification"};
    l.DefaultName = "DefaultTexture";
    l.MakeDefault = [](const TestSupport::TempDir&) {
        Engine::TextureSpecification spec;
        spec.Width = spec.Height = 1;
        spec.InternalFormat = 0x8058;
        spec.DataFormat = 0x1908;
        Texture2DLibrary::s_DefaultTexture = std::make_shared<Engine::OpenGL::GlTexture2D>("DefaultTexture", spec);
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        const auto texture = Texture2DLibrary::Load(name, ImageFile(dir, variant));
        Engine::TextureSpecification& spec = texture->GetSpecification();
        spec.WrapS = variant % 2 ? 0x812D : 0x2901; // GL_CLAMP_TO_BORDER or GL_REPEAT
        spec.BorderColor = {0.1f * variant, 0.5f, 1.0f / 3.0f, 1.0f};
        spec.MinFilter = 0x2600;
        spec.ComparisonMode = variant % 2;
        spec.GenerateMipmaps = variant % 2 == 0;
        texture->Reload();
    };
    l.Describe = [](const std::string& name) {
        const auto texture = Texture2DLibrary::Get(name);
        const Engine::TextureSpecification& s = texture->GetSpecification();
        YAML::Emitter border;
        border << s.BorderColor;
        return texture->GetName() + "|" + texture->GetPath() + "|" + std::to_string(s.WrapS) + "," +
               std::to_string(s.WrapT) + "," + border.c_str() + "," + std::to_string(s.MinFilter) + "," +
               std::to_string(s.MagFilter) + "," + std::to_string(s.ComparisonMode) + "," +
               (s.GenerateMipmaps ? "mipmaps" : "single");
    };
    l.Identity = [](const std::string& name) -> const void* { return Texture2DLibrary::Get(name).get(); };
    // A hash map: its listing has no order to compare.
    l.GetNames = [] {
        Names names = Texture2DLibrary::GetNames();
        std::sort(names.begin(), names.end());
        return names;
    };
    l.Remove = [](const std::string& name) { Texture2DLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { Texture2DLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return Texture2DLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { Texture2DLibrary::Deserialize(path); };
    l.ClearEntries = [] { Texture2DLibrary::s_Textures.clear(); };
    l.Clear = [] { Texture2DLibrary::Clear(); };
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name) {
        return "{Texture: " + name + ", Path: " + ImageFile(dir, 0) + ", Specification: {}}";
    };
    l.BadEntry = "{Texture: Bad, Path: x.png, Specification: {Border: [1, 0, 0]}}";
    l.BadEntryError = "entry 3 \"Bad\" is skipped: \"Border\" of \"Specification\" is not a list of four numbers";
    return l;
}

Library MaterialLibraryAdapter()
{
    Library l;
    l.Name = "MaterialLibrary";
    l.SequenceKey = "Materials";
    l.EntryKeys = {"Material", "Shader", "Ambient", "Diffuse", "Specular", "Shininess", "Textures"};
    l.DefaultName = "DefaultMaterial";
    l.MakeDefault = [](const TestSupport::TempDir&) {
        MaterialLibrary::s_DefaultMaterial =
            std::make_shared<Engine::Material>(MaterialLibrary::DefaultProperties("DefaultMaterial"));
    };
    l.Make = [](const TestSupport::TempDir&, const std::string& name, int variant) {
        const auto material = MaterialLibrary::Create(name);
        material->ShaderName = "Shader" + std::to_string(variant);
        material->SetAmbient({0.1f * variant, 1.0f / 3.0f, 0.0f});
        material->SetDiffuse({1e-7f, 2.5f, -0.0f});
        material->SetSpecular({0.3f, 0.3f, 0.3f});
        material->SetShininess(1.0f / (variant + 7));
        material->SetTexture(0, "Diffuse" + std::to_string(variant));
        material->SetTexture(5, "Shadow: map");
    };
    l.Describe = [](const std::string& name) {
        const auto material = MaterialLibrary::Get(name);
        YAML::Emitter values;
        values << YAML::Flow << YAML::BeginSeq << material->GetAmbient() << material->GetDiffuse()
               << material->GetSpecular() << material->GetShininess() << YAML::EndSeq;
        std::string text = material->Name + "|" + material->ShaderName + "|" + values.c_str();
        for (const auto& [slot, texture] : material->Textures)
            text += "|" + std::to_string(slot) + "=" + texture;
        return text;
    };
    l.Identity = [](const std::string& name) -> const void* { return MaterialLibrary::Get(name).get(); };
    l.GetNames = [] { return MaterialLibrary::GetNames(); };
    l.Remove = [](const std::string& name) { MaterialLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { MaterialLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return MaterialLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { MaterialLibrary::Deserialize(path); };
    l.ClearEntries = [] { MaterialLibrary::s_Materials.clear(); };
    l.Clear = [] { MaterialLibrary::Clear(); };
    l.GoodEntry = [](const TestSupport::TempDir&, const std::string& name) {
        return "{Material: " + name + ", Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], "
               "Shininess: 2}";
    };
    l.BadEntry = "{Material: Bad, Shader: S, Ambient: [1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}";
    l.BadEntryError = "entry 3 \"Bad\" is skipped: \"Ambient\" is not a list of three numbers";
    return l;
}

void PrintTo(const Library& library, std::ostream* os) { *os << library.Name; }

class LibraryTable : public TestSupport::GlContextTest, public ::testing::WithParamInterface<Library> {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        GetParam().MakeDefault(m_Dir);
    }
    void TearDown() override
    {
        // Every GPU object goes while the context is there.
        GetParam().Clear();
        GlContextTest::TearDown();
    }

    void Make(const std::string& name, int variant = 0) { GetParam().Make(m_Dir, name, variant); }
    Names GetNames() { return GetParam().GetNames(); }

    std::string WriteFile(const std::vector<std::string>& entries)
    {
        std::string text = std::string(GetParam().Name) + ": Untitled\n" + GetParam().SequenceKey + ":\n";
        for (const std::string& entry : entries)
            text += "  - " + entry + "\n";
        return m_Dir.Write("library.yaml", text).string();
    }

    TestSupport::TempDir m_Dir;
};

TEST_P(LibraryTable, DefaultAnswersNamesNotHeldAndIsNeverAnEntry)
{
    const Library& l = GetParam();
    EXPECT_EQ(l.Describe("Not held").substr(0, l.DefaultName.size() + 1), l.DefaultName + "|");
    EXPECT_TRUE(GetNames().empty()) << "a miss must not insert";
    l.Remove(l.DefaultName);
    l.Rename(l.DefaultName, "Other");
    EXPECT_TRUE(GetNames().empty());
    EXPECT_EQ(l.Describe("Other").substr(0, l.DefaultName.size()), l.DefaultName);
}

TEST_P(LibraryTable, AddingUnderANameHeldReplacesTheEntry)
{
    const Library& l = GetParam();
    Make("A", 1);
    const std::string first = l.Describe("A");
    const void* firstObject = l.Identity("A");
    Make("A", 2);
    EXPECT_EQ(GetNames(), Names{"A"});
    EXPECT_NE(l.Identity("A"), firstObject);
    EXPECT_NE(l.Describe("A"), first);
}

TEST_P(LibraryTable, RenameMovesTheEntryAndTheAssetsName)
{
    const Library& l = GetParam();
    struct Case {
        const char* From;
        const char* To;
        Names After;
        const char* MovedFrom; // whose asset is under To afterwards (null: nothing moved)
    };
    const Case cases[] = {
        {"A", "C", {"B", "C"}, "A"},
        {"A", "B", {"B"}, "A"},
        {"A", "A", {"A", "B"}, nullptr},
        {"X", "Y", {"A", "B"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " -> " + c.To);
        Make("A", 1);
        Make("B", 2);
        const void* a = l.Identity("A");
        const void* b = l.Identity("B");
        const std::string describedA = l.Describe("A");

        l.Rename(c.From, c.To);

        EXPECT_EQ(GetNames(), c.After);
        if (c.MovedFrom) {
            EXPECT_EQ(l.Identity(c.To), a);
            // The asset carries its new name; everything else is as it was.
            EXPECT_EQ(l.Describe(c.To), std::string(c.To) + describedA.substr(1));
            EXPECT_EQ(l.Describe(c.From).substr(0, l.DefaultName.size()), l.DefaultName);
        } else {
            EXPECT_EQ(l.Identity("A"), a);
            EXPECT_EQ(l.Identity("B"), b);
            EXPECT_EQ(l.Describe("A"), describedA);
        }
        l.ClearEntries();
    }
}

TEST_P(LibraryTable, RemoveErasesOnlyANameHeld)
{
    const Library& l = GetParam();
    Make("A");
    Make("B");
    l.Remove("Not held");
    EXPECT_EQ(GetNames(), (Names{"A", "B"}));
    l.Remove("A");
    EXPECT_EQ(GetNames(), Names{"B"});
}

TEST_P(LibraryTable, SavedFileHasTheLibrarysShapeAndReadsBackEqual)
{
    const Library& l = GetParam();
    const Names names = {"A", "Name: with a colon # and spaces", "Zed"};
    for (size_t i = 0; i < names.size(); ++i)
        Make(names[i], static_cast<int>(i) + 1);
    std::vector<std::string> described;
    for (const std::string& name : names)
        described.push_back(l.Describe(name));

    const std::string path = (m_Dir.Path() / "saved.yaml").string();
    TestSupport::LogCapture log;
    ASSERT_TRUE(l.Save(path));
    EXPECT_EQ(log.Count(std::string("Serialize ") + l.Name + "...\n\tfile: " + path), 1);
    EXPECT_EQ(log.Count(std::string(l.Name) + " written to " + path), 1) << log.Text();
    const std::string text = TestSupport::ReadFile(path);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.back(), '\n') << "a line feed ends the file";
    EXPECT_NE(text[text.size() - 2], '\n') << "one line feed";

    const YAML::Node root = YAML::LoadFile(path);
    ASSERT_TRUE(root.IsMap());
    ASSERT_EQ(root.size(), 2u);
    auto top = root.begin();
    EXPECT_EQ(top->first.as<std::string>(), l.Name);
    EXPECT_EQ(top->second.as<std::string>(), "Untitled");
    ++top;
    EXPECT_EQ(top->first.as<std::string>(), l.SequenceKey);
    const YAML::Node entries = top->second;
    ASSERT_TRUE(entries.IsSequence());
    ASSERT_EQ(entries.size(), names.size());
    for (const YAML::Node& entry : entries) {
        Names keys;
        for (const auto& key : entry)
            keys.push_back(key.first.as<std::string>());
        EXPECT_EQ(keys, l.EntryKeys);
    }

    l.ClearEntries();
    l.Deserialize(path);
    EXPECT_EQ(GetNames(), names);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(l.Describe(names[i]), described[i]);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_P(LibraryTable, AnEmptyLibrarySavesAnEmptySequence)
{
    const Library& l = GetParam();
    const std::string path = (m_Dir.Path() / "empty.yaml").string();
    ASSERT_TRUE(l.Save(path));
    const YAML::Node root = YAML::LoadFile(path);
    EXPECT_EQ(root[l.Name].as<std::string>(), "Untitled");
    EXPECT_TRUE(root[l.SequenceKey].IsSequence());
    EXPECT_EQ(root[l.SequenceKey].size(), 0u);
}

TEST_P(LibraryTable, BadEntriesAreSkippedAndTheRestIsRead)
{
    const Library& l = GetParam();
    const std::string path = WriteFile({l.GoodEntry(m_Dir, "First"), "{Path: nameless}", l.BadEntry,
                                        "not a map", l.GoodEntry(m_Dir, "Last"), l.GoodEntry(m_Dir, "First")});
    TestSupport::LogCapture log;
    l.Deserialize(path);

    EXPECT_EQ(log.Count(std::string("Deserialize ") + l.Name + "...\n\tfile: " + path), 1);
    EXPECT_EQ(GetNames(), (Names{"First", "Last"}));
    // The entry without a name is skipped quietly; the two broken ones are
    // reported with their lines, places and names, and what is wrong.
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(path + ":5: " + l.BadEntryError), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(path + ":6: entry 4 is skipped: it is not a map of keys and values"), std::string::npos)
        << errors[1];
}

TEST_P(LibraryTable, ABrokenOrMissingFileKeepsTheEntriesAndIsReported)
{
    const Library& l = GetParam();
    Make("Kept");
    for (const char* text : std::vector<const char*>{"Entries: [\n  - {", "- a\n- list\n", nullptr}) {
        const std::string path = text ? m_Dir.Write("broken.yaml", text).string() : (m_Dir.Path() / "none.yaml").string();
        TestSupport::LogCapture log;
        l.Deserialize(path);
        EXPECT_EQ(GetNames(), Names{"Kept"});
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(path), std::string::npos);
    }
}

// Saving over a file read in part would lose what reading left out: what the
// file held is kept beside it first, once; a file read whole is replaced as it
// is, and so is the saved file the next time.
TEST_P(LibraryTable, SavingOverAFileReadInPartKeepsItAsABackup)
{
    const Library& l = GetParam();
    const std::string path = WriteFile({l.GoodEntry(m_Dir, "First"), l.BadEntry});
    std::string original;
    {
        std::ifstream in(path);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    l.Deserialize(path);
    ASSERT_EQ(GetNames(), Names{"First"});

    TestSupport::LogCapture log;
    ASSERT_TRUE(l.Save(path));
    std::string backup;
    {
        std::ifstream in(path + ".bak");
        backup.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(backup, original);
    EXPECT_TRUE(log.Contains(spdlog::level::warn, path + " was read in part; the file as it was is kept as " + path +
                                                      ".bak"))
        << log.Text();
    EXPECT_EQ(YAML::LoadFile(path)[l.SequenceKey].size(), 1u);

    // The file now holds the library: a second save keeps no other backup.
    std::filesystem::remove(path + ".bak");
    ASSERT_TRUE(l.Save(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

    // Nor does a save over a file read whole.
    const std::string whole = (m_Dir.Path() / "whole.yaml").string();
    ASSERT_TRUE(l.Save(whole));
    l.Deserialize(whole);
    ASSERT_TRUE(l.Save(whole));
    EXPECT_FALSE(std::filesystem::exists(whole + ".bak"));
}

TEST_P(LibraryTable, AFailedSaveIsReportedAndWritesNothing)
{
    const Library& l = GetParam();
    Make("A");
    const std::string path = (m_Dir.Path() / "missing-folder" / "library.yaml").string();
    TestSupport::LogCapture log;
    EXPECT_FALSE(l.Save(path));
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(log.Count("written to"), 0) << log.Text();
    EXPECT_FALSE(std::filesystem::exists(m_Dir.Path() / "missing-folder"));
}

INSTANTIATE_TEST_SUITE_P(Libraries, LibraryTable,
                         ::testing::Values(TextureLibraryAdapter(), ShaderLibraryAdapter(), MaterialLibraryAdapter(),
                                           MeshLibraryAdapter()),
                         [](const ::testing::TestParamInfo<Library>& info) { return std::string(info.param.Name); });

} // namespace
