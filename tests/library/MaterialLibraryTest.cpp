/*
 * Checks what is particular to materials: default values, texture slots, numbers that are not
 * finite, skipped entries and names that other libraries lack. The tests feed short YAML texts
 * through a helper that writes a file and deserializes it, then look at the library's entries, at
 * the file it saves or at the captured log. The library is static and so shared by all tests,
 * which is why the fixture empties it before each test and clears it afterwards. Several expected
 * messages contain line numbers, so the layout of the YAML texts is part of the tests.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "support/GlContext.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Sets up in the order base, then library, and tears down in reverse, so the library is cleared
// while the base fixture is still in place.
class MaterialLibraryTest : public TestSupport::GlContextTest {
protected:
    void SetUp() override
    {
        GlContextTest::SetUp();
        MaterialLibrary::Init();
        // The shipped file's entries are the game's data; each test starts
        // from the default alone.
        for (const std::string& name : MaterialLibrary::GetNames())
            MaterialLibrary::Remove(name);
    }
    void TearDown() override
    {
        MaterialLibrary::Clear();
        GlContextTest::TearDown();
    }

    std::string Read(const std::string& entries)
    {
        const auto path = m_Dir.Write("m.yaml", "MaterialLibrary: Untitled\nMaterials:\n" + entries).string();
        MaterialLibrary::Deserialize(path);
        return path;
    }

    static void ExpectDefaultValues(const Engine::Material& material)
    {
        EXPECT_EQ(material.ShaderName, "DefaultShader");
        EXPECT_EQ(material.GetAmbient(), glm::vec3(1.0f));
        EXPECT_EQ(material.GetDiffuse(), glm::vec3(0.8f));
        EXPECT_EQ(material.GetSpecular(), glm::vec3(0.5f));
        EXPECT_EQ(material.GetShininess(), 1.0f);
        EXPECT_TRUE(material.Textures.empty());
    }

    TestSupport::TempDir m_Dir;
};

TEST_F(MaterialLibraryTest, DefaultAndCreatedMaterialsHaveTheDefaultValues)
{
    const auto fallback = MaterialLibrary::Get("Not held");
    EXPECT_EQ(fallback->Name, "DefaultMaterial");
    ExpectDefaultValues(*fallback);

    const auto created = MaterialLibrary::Create("Fresh");
    EXPECT_EQ(created->Name, "Fresh");
    ExpectDefaultValues(*created);
    // These are pointers: a created material has to be an object of its own, or changing it would
    // change the default that every unknown name answers with.
    EXPECT_NE(created, fallback);

    // Moves the shininess away from its default, so that the second Create is seen to put a new
    // material in place of the old: 9 becomes 1 again, and the name is still listed once.
    created->SetShininess(9.0f);
    const auto again = MaterialLibrary::Create("Fresh");
    EXPECT_EQ(MaterialLibrary::Get("Fresh"), again);
    EXPECT_EQ(again->GetShininess(), 1.0f);
    EXPECT_EQ(MaterialLibrary::GetNames(), std::vector<std::string>{"Fresh"});
}

TEST_F(MaterialLibraryTest, TextureSlotsAreReadAndWrittenOnlyWhenPresent)
{
    const std::string colours = "Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2";
    // Slot 2 is given twice and out of order. The later value wins, so the material ends with 0 as
    // "Wood" and 2 as "Later".
    Read("  - {Material: Plain, " + colours + "}\n"
         "  - {Material: EmptyList, " + colours + ", Textures: []}\n"
         "  - {Material: Slots, " + colours + ", Textures: {2: Stone, 0: Wood, 2: Later}}\n");

    EXPECT_TRUE(MaterialLibrary::Get("Plain")->Textures.empty());
    EXPECT_TRUE(MaterialLibrary::Get("EmptyList")->Textures.empty());
    EXPECT_EQ(MaterialLibrary::Get("Slots")->Textures, (std::map<uint16_t, std::string>{{0, "Wood"}, {2, "Later"}}));

    const std::string saved = (m_Dir.Path() / "saved.yaml").string();
    ASSERT_TRUE(MaterialLibrary::Save(saved));
    const YAML::Node materials = YAML::LoadFile(saved)["Materials"];
    ASSERT_EQ(materials.size(), 3u);
    // Entries are saved in name order, not in the order read, so index 0 is "EmptyList" and index
    // 1 is "Plain". IsDefined tells a key that was not written from one written with an empty
    // value.
    EXPECT_FALSE(materials[0]["Textures"].IsDefined()) << "EmptyList";
    EXPECT_FALSE(materials[1]["Textures"].IsDefined()) << "Plain";
    // Collected in a vector rather than a map, so that the order of the slots in the file is
    // checked too.
    std::vector<std::pair<int, std::string>> slots;
    for (const auto& slot : materials[2]["Textures"])
        slots.emplace_back(slot.first.as<int>(), slot.second.as<std::string>());
    EXPECT_EQ(slots, (std::vector<std::pair<int, std::string>>{{0, "Wood"}, {2, "Later"}}));
}

// A colour or shininess that is no finite number (left there by a script, say)
// is saved as the nearest finite float, so the file reads back whole.
TEST_F(MaterialLibraryTest, AValueThatIsNotFiniteIsSavedAsTheNearestFiniteFloat)
{
    const float inf = std::numeric_limits<float>::infinity();
    const auto material = MaterialLibrary::Create("Glow");
    // Two of these three values are not finite. With one more in the specular colour and the
    // shininess that makes the four warnings counted below, one for each number and not for each
    // colour.
    material->SetAmbient({inf, std::nanf(""), 0.25f});
    material->SetSpecular({-inf, 1.0f, 1.0f});
    material->SetShininess(inf);
    const std::string path = (m_Dir.Path() / "saved.yaml").string();
    {
        TestSupport::LogCapture log;
        ASSERT_TRUE(MaterialLibrary::Save(path));
        EXPECT_EQ(log.Count("is not a finite number"), 4) << log.Text();
    }
    const std::string text = TestSupport::ReadFile(path);
    // Infinity becomes the largest finite float with its sign kept, NaN becomes 0, and the
    // ordinary 0.25 beside them is left as it was.
    EXPECT_NE(text.find("Ambient: [3.4028235e+38, 0, 0.25]"), std::string::npos) << text;
    EXPECT_NE(text.find("Specular: [-3.4028235e+38, 1, 1]"), std::string::npos) << text;
    EXPECT_NE(text.find("Shininess: 3.4028235e+38"), std::string::npos) << text;

    // Removed so that the values checked below come from the file and not from the material still
    // in memory.
    MaterialLibrary::Remove("Glow");
    TestSupport::LogCapture log;
    MaterialLibrary::Deserialize(path);
    EXPECT_TRUE(log.Warnings().empty() && log.Errors().empty()) << log.Text();
    const auto read = MaterialLibrary::Get("Glow");
    // Get answers a missing name with the default material, so the name is checked first;
    // otherwise a failed read would show up as puzzling wrong colours.
    ASSERT_EQ(read->Name, "Glow");
    EXPECT_EQ(read->GetAmbient(), glm::vec3(3.4028235e38f, 0.0f, 0.25f));
    EXPECT_EQ(read->GetSpecular(), glm::vec3(-3.4028235e38f, 1.0f, 1.0f));
    EXPECT_EQ(read->GetShininess(), 3.4028235e38f);
}

TEST_F(MaterialLibraryTest, EntriesLackingAValueOrWithBadSlotsAreSkipped)
{
    // This array and the next run in parallel: required[k] is the text for keys[k]. A key added to
    // one has to be added to the other, and the sixes in the loops raised.
    const char* required[] = {"Material: X", "Shader: S", "Ambient: [1, 1, 1]", "Diffuse: [1, 1, 1]",
                              "Specular: [1, 1, 1]", "Shininess: 2"};
    const char* keys[] = {"Material", "Shader", "Ambient", "Diffuse", "Specular", "Shininess"};
    std::string entries;
    // Six entries, each lacking one required key, which each is skipped for.
    for (int missing = 0; missing < 6; ++missing) {
        entries += "  - {";
        // Leaves out one part and ends each of the others with a comma, which the "Texture" key
        // added below needs in front of it. For missing = 1 the entry begins "{Material: X,
        // Ambient: [1, 1, 1], " and has no shader.
        for (int k = 0; k < 6; ++k)
            entries += k == missing ? "" : std::string(required[k]) + ", ";
        entries += "Texture: Wood}\n";
    }
    const std::string colours = "Shader: S, Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2";
    // Three entries have all their keys but one bad value each: a list instead of a map, a slot
    // beyond 65535, the largest uint16_t, and a word as a colour component. "Kept" comes last to
    // show that reading goes on after errors.
    entries += "  - {Material: SlotList, " + colours + ", Textures: [Wood]}\n";
    entries += "  - {Material: SlotTooLarge, " + colours + ", Textures: {70000: Wood}}\n";
    entries += "  - {Material: Red, Shader: S, Ambient: [1, 1, 1], Diffuse: [red, 0, 0], Specular: [1, 1, 1], "
               "Shininess: 2}\n";
    entries += "  - {Material: Kept, " + colours + "}\n";

    TestSupport::LogCapture log;
    Read(entries);
    EXPECT_EQ(MaterialLibrary::GetNames(), std::vector<std::string>{"Kept"});
    const auto errors = log.Errors();
    // Six entries lack a key and three hold a bad value. The count is asserted because the checks
    // below index up to errors[8].
    ASSERT_EQ(errors.size(), 9u) << log.Text();
    for (int missing = 0; missing < 6; ++missing) {
        // Line and place appended one by one: GCC 12 warns of overlapping
        // copies (-Wrestrict) in an optimised build of ":" + std::to_string(n).
        std::string said = ":";
        // Two header lines plus counting from one give missing + 3. For missing = 2 the text is
        // ":5: entry 3 "X" is skipped: the entry has no "Ambient"".
        said += std::to_string(missing + 3);
        said += ": entry ";
        said += std::to_string(missing + 1);
        // The first entry is the one without "Material", so there is no name to quote in its
        // message.
        said += missing == 0 ? "" : " \"X\"";
        said += std::string(" is skipped: the entry has no \"") + keys[missing] + "\"";
        EXPECT_NE(errors[missing].find(said), std::string::npos) << errors[missing];
    }
    EXPECT_NE(errors[6].find("entry 7 \"SlotList\" is skipped: \"Textures\" is not a map of texture slots to "
                             "texture names"),
              std::string::npos)
        << errors[6];
    EXPECT_NE(errors[7].find("entry 8 \"SlotTooLarge\" is skipped: \"Textures\" slot 70000 is not a whole number "
                             "from 0 to 65535"),
              std::string::npos)
        << errors[7];
    EXPECT_NE(errors[8].find("entry 9 \"Red\" is skipped: \"Diffuse\" is not a list of three numbers"),
              std::string::npos)
        << errors[8];
    // "Texture" is no key of a material (its slots are "Textures"): ignored
    // in each entry, and said each time.
    EXPECT_EQ(log.Count("the key \"Texture\" is not known; it is ignored"), 6) << log.Text();
}

// Binding a material quietly falls back to the default shader and texture of
// a name not held; once the libraries are filled each such name is said once,
// with the material and the file it came from.
TEST_F(MaterialLibraryTest, ShadersAndTexturesNotHeldAreNamedOnceWithTheFile)
{
    // Copies of the static maps, put back after the report. The report goes by name, so null
    // pointers are enough as the entries added here.
    const auto shaders = ShaderLibrary::s_Shaders;
    const auto textures = Texture2DLibrary::s_Textures;
    ShaderLibrary::s_Shaders["LitShader"] = nullptr;
    Texture2DLibrary::s_Textures["Wood"] = nullptr;
    Texture2DLibrary::s_Textures["ShadowMap"] = nullptr;

    const std::string colours = "Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2";
    const std::string path = Read("  - {Material: Held, Shader: LitShader, " + colours +
                                  ", Textures: {0: Wood, 1: ShadowMap}}\n"
                                  "  - {Material: Misspelt, Shader: LitShder, " + colours +
                                  ", Textures: {0: Wood, 2: Wod}}\n");
    // Started after Read, so that the counts below cover the report alone and nothing logged while
    // reading.
    TestSupport::LogCapture log;
    MaterialLibrary::ReportNamesNotHeld();
    // Restored before the first assertion: a failing ASSERT returns from the test at once and
    // would leave the null entries in the static maps for later tests.
    ShaderLibrary::s_Shaders = shaders;
    Texture2DLibrary::s_Textures = textures;

    // "Held" names nothing unknown, and slot 0 of "Misspelt" is held as well, which leaves one
    // warning for the shader and one for the texture in slot 2.
    ASSERT_EQ(log.Warnings().size(), 2u) << log.Text();
    EXPECT_NE(log.Warnings()[0].find("MaterialLibrary: " + path + ": material \"Misspelt\" names the shader "
                                     "\"LitShder\", which the shader library does not hold; it is drawn with the "
                                     "default shader"),
              std::string::npos)
        << log.Warnings()[0];
    EXPECT_NE(log.Warnings()[1].find("MaterialLibrary: " + path + ": material \"Misspelt\" names the texture \"Wod\" "
                                     "in slot 2, which the texture library does not hold; the default texture "
                                     "(white) is bound there"),
              std::string::npos)
        << log.Warnings()[1];
}

} // namespace
