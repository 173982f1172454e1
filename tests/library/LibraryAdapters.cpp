/*
 * Fills in, for each library, the table of callbacks through which one set of shared tests drives
 * them all. A fixture calls MakeDefault first and Clear last; in between, a test makes assets with
 * Make or reads entries built by GoodEntry, and compares them through Describe and Identity. The
 * assets live in the libraries' static maps and defaults, not in the Library object, so whatever
 * is not cleared stays for the next test. The variant number goes into file names and field
 * values, which is how two assets of one name are told apart.
 */
#include "LibraryAdapters.h"

#include <stb/stb_image_write.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/library/MaterialLibrary.h"
#include "Engine/library/MeshLibrary.h"
#include "Engine/library/ShaderLibrary.h"
#include "Engine/library/SoundLibrary.h"
#include "Engine/library/Texture2DLibrary.h"
#include "Engine/library/YamlVectors.h"
#include "tools/assetgen/WavWriter.h"

namespace LibraryTests {

namespace {

// One file holds both stages, each headed by its #type line. The output uses u_Brightness, so the
// linker keeps it as an active uniform. All variants share this text and differ only in the file's
// name.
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
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels make 8.
    stbi_write_png(path.c_str(), 2, 2, 4, pixels, 8);
    return path;
}

std::string WavFile(const TestSupport::TempDir& dir, int variant)
{
    const auto path = dir.Path() / ("sound" + std::to_string(variant) + ".wav");
    // 2205 samples at 22050 a second last a tenth of a second, long enough to load and quick to
    // write.
    WavWriter::Write(path, WavWriter::ToPcm16(std::vector<float>(2205, 0.25f)), 1, 22050);
    return path.string();
}

std::string ObjFile(const TestSupport::TempDir& dir, int variant)
{
    // OBJ counts vertices from 1, so the face names all three. The file has no normals or texture
    // coordinates.
    return dir.Write("mesh" + std::to_string(variant) + ".obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n").string();
}

} // namespace

Library MeshLibraryAdapter()
{
    Library l;
    l.Name = "MeshLibrary";
    l.SequenceKey = "Meshes";
    l.EntryKeys = {"Mesh", "Path", "TangentSpace"};
    l.DefaultName = "DefaultCube";
    // The cube comes from the project's assets by a relative path, so the temporary folder is left
    // unused.
    l.MakeDefault = [](const TestSupport::TempDir&) {
        MeshLibrary::s_DefaultMesh = std::make_shared<Engine::Mesh>("DefaultCube", "assets/objects/cube.obj", false);
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        const auto mesh = MeshLibrary::Load(name, ObjFile(dir, variant));
        // Odd variants carry tangents, even ones do not. The flag is set on the loaded mesh, so
        // Reload has to follow for the mesh to be read again with it.
        if (variant % 2 == 1) {
            mesh->GetTangentSpace() = true;
            mesh->Reload();
        }
    };
    // The first part is the name the mesh itself holds, not the key it was found under, so a
    // rename that changed only the key would show.
    l.Describe = [](const std::string& name) {
        const auto mesh = MeshLibrary::Get(name);
        return mesh->GetName() + "|" + mesh->GetPath() + "|" + (mesh->GetTangentSpace() ? "tangents" : "plain");
    };
    // The address holds no share in the mesh. It tells two meshes apart only while both are alive,
    // since a new one may be given the address of one already freed.
    l.Identity = [](const std::string& name) -> const void* { return MeshLibrary::Get(name).get(); };
    l.GetNames = [] { return MeshLibrary::GetNames(); };
    l.Remove = [](const std::string& name) { MeshLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { MeshLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return MeshLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { MeshLibrary::Deserialize(path); };
    // Empties the map and leaves s_DefaultMesh in place, so a test can read a file into an empty
    // library without making the default again.
    l.ClearEntries = [] { MeshLibrary::s_Meshes.clear(); };
    l.Clear = [] { MeshLibrary::Clear(); };
    // Writes the mesh file as it builds the text, so the path exists by the time the entry is
    // read. The path goes in without quotes and must hold nothing YAML gives a meaning in a flow
    // map, such as a comma or a brace.
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        return "{Mesh: " + name + ", Path: " + ObjFile(dir, variant) + ", TangentSpace: false}";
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
        // Number 99 gives the default a file of its own, as long as tests keep to other variants.
        ShaderLibrary::s_DefaultShader = std::make_shared<Engine::OpenGL::GlShader>("DefaultShader", ShaderFile(dir, 99));
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        ShaderLibrary::Load(name, ShaderFile(dir, variant));
    };
    // The shaders' texts are alike, so the path is what shows that one variant has replaced
    // another.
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
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        return "{Shader: " + name + ", Path: " + ShaderFile(dir, variant) + "}";
    };
    // Here the name itself has the wrong type, so the expected message gives only the entry's
    // number, where the other adapters' messages also quote "Bad".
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
    // Made from a specification alone, one pixel in size, so no image file is needed.
    l.MakeDefault = [](const TestSupport::TempDir&) {
        Engine::TextureSpecification spec;
        spec.Width = spec.Height = 1;
        spec.InternalFormat = 0x8058;
        spec.DataFormat = 0x1908;
        Texture2DLibrary::s_DefaultTexture = std::make_shared<Engine::OpenGL::GlTexture2D>("DefaultTexture", spec);
    };
    l.Make = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        const auto texture = Texture2DLibrary::Load(name, ImageFile(dir, variant));
        // This is a reference to the texture's own specification, so the edits below change the
        // texture itself. Reload comes last, once all of them are in place.
        Engine::TextureSpecification& spec = texture->GetSpecification();
        spec.WrapS = variant % 2 ? 0x812D : 0x2901; // GL_CLAMP_TO_BORDER or GL_REPEAT
        // A third has no finite decimal form, so it survives a save only if enough digits are
        // written.
        spec.BorderColor = {0.1f * variant, 0.5f, 1.0f / 3.0f, 1.0f};
        spec.MinFilter = 0x2600;
        // Together with the wrap mode, this makes variant 1 clamp to the border with comparison 1
        // and no mipmaps, and variant 2 repeat with comparison 0 and mipmaps.
        spec.ComparisonMode = variant % 2;
        spec.GenerateMipmaps = variant % 2 == 0;
        texture->Reload();
    };
    l.Describe = [](const std::string& name) {
        const auto texture = Texture2DLibrary::Get(name);
        const Engine::TextureSpecification& s = texture->GetSpecification();
        // The border goes through the YAML emitter because std::to_string keeps six decimals and
        // would hide a small loss between saving and reading.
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
        // Tests that compare these names must list what they expect in sorted order too.
        std::sort(names.begin(), names.end());
        return names;
    };
    l.Remove = [](const std::string& name) { Texture2DLibrary::Remove(name); };
    l.Rename = [](const std::string& a, const std::string& b) { Texture2DLibrary::Rename(a, b); };
    l.Save = [](const std::string& path) { return Texture2DLibrary::Save(path); };
    l.Deserialize = [](const std::string& path) { Texture2DLibrary::Deserialize(path); };
    l.ClearEntries = [] { Texture2DLibrary::s_Textures.clear(); };
    l.Clear = [] { Texture2DLibrary::Clear(); };
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        return "{Texture: " + name + ", Path: " + ImageFile(dir, variant) + ", Specification: {}}";
    };
    // Border has three numbers where four are wanted. No helper here writes x.png, yet the
    // expected message is about Border and not about the file.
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
    // A material has no file of its own, so the folder goes unused. The shader and texture names
    // are plain text here; nothing in this function loads them.
    l.Make = [](const TestSupport::TempDir&, const std::string& name, int variant) {
        const auto material = MaterialLibrary::Create(name);
        material->ShaderName = "Shader" + std::to_string(variant);
        material->SetAmbient({0.1f * variant, 1.0f / 3.0f, 0.0f});
        // Values that a careless number format would lose: std::to_string turns 1e-7 into
        // 0.000000, and the negative zero has a sign to keep.
        material->SetDiffuse({1e-7f, 2.5f, -0.0f});
        material->SetSpecular({0.3f, 0.3f, 0.3f});
        // Variant 0 gives 1/7, which has no finite decimal form, and variant 1 gives 0.125.
        material->SetShininess(1.0f / (variant + 7));
        material->SetTexture(0, "Diffuse" + std::to_string(variant));
        // A colon followed by a space would start a mapping in plain YAML, so the writer has to
        // quote this name. Slot 5 leaves a gap after slot 0, so slot numbers must be saved, not
        // just the order of the textures.
        material->SetTexture(5, "Shadow: map");
    };
    l.Describe = [](const std::string& name) {
        const auto material = MaterialLibrary::Get(name);
        YAML::Emitter values;
        // Flow style keeps the ten numbers on one line, and the emitter shows tiny values that
        // fixed decimals would flatten to zero.
        values << YAML::Flow << YAML::BeginSeq << material->GetAmbient() << material->GetDiffuse()
               << material->GetSpecular() << material->GetShininess() << YAML::EndSeq;
        std::string text = material->Name + "|" + material->ShaderName + "|" + values.c_str();
        // Appended piece by piece: GCC 12 warns of overlapping copies
        // (-Wrestrict) in an optimised build of `"|" + std::to_string(slot)`.
        for (const auto& [slot, texture] : material->Textures) {
            text += '|';
            text += std::to_string(slot);
            text += '=';
            text += texture;
        }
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
    // Leaves out Textures, which the writer has among its keys but the reader can do without. Two
    // variants differ in the shader's name alone, S1 against S2.
    l.GoodEntry = [](const TestSupport::TempDir&, const std::string& name, int variant) {
        return "{Material: " + name + ", Shader: S" + std::to_string(variant) +
               ", Ambient: [1, 1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}";
    };
    l.BadEntry = "{Material: Bad, Shader: S, Ambient: [1, 1], Diffuse: [1, 1, 1], Specular: [1, 1, 1], Shininess: 2}";
    l.BadEntryError = "entry 3 \"Bad\" is skipped: \"Ambient\" is not a list of three numbers";
    return l;
}

// Make, Identity, Remove, Rename and Save stay empty, and calling an empty std::function throws
// std::bad_function_call, so this adapter suits only tests that read.
Library SoundLibraryAdapter()
{
    Library l;
    l.Name = "SoundLibrary";
    l.SequenceKey = "SoundSources";
    l.EntryKeys = {"SoundSource", "Path", "Volume"};
    l.DefaultName = "DefaultSound";
    // Sources are made on OpenAL Soft's loopback device, started with the
    // library's default and stopped with its end.
    l.MakeDefault = [](const TestSupport::TempDir& dir) {
        // The device has to run before the first source is made. A failed ASSERT leaves only this
        // lambda, so the default sound is then not made and the caller goes on.
        ASSERT_TRUE(Engine::SoundEngine::InitLoopback(22050));
        SoundLibrary::s_DefaultSound =
            std::make_shared<Engine::Audio::SoundSource>("DefaultSound", WavFile(dir, 99), 0.05f);
    };
    l.Describe = [](const std::string& name) {
        const auto source = SoundLibrary::Get(name);
        return source->GetName() + "|" + source->GetPath() + "|" + std::to_string(source->GetDefaultVolume());
    };
    l.GetNames = [] { return SoundLibrary::GetNames(); };
    l.Deserialize = [](const std::string& path) { SoundLibrary::Deserialize(path); };
    l.ClearEntries = [] { SoundLibrary::s_Sounds.clear(); };
    l.Clear = [] {
        // The sources are let go first, while the device they were made on is still running.
        SoundLibrary::Clear();
        Engine::SoundEngine::Shutdown();
    };
    // The volume is put together as text: variant 0 gives 0.1 and variant 8 gives 0.9. Variant 9
    // gives 0.10, the same volume as variant 0, and then only the path differs.
    l.GoodEntry = [](const TestSupport::TempDir& dir, const std::string& name, int variant) {
        return "{SoundSource: " + name + ", Path: " + WavFile(dir, variant) + ", Volume: 0." +
               std::to_string(variant + 1) + "}";
    };
    l.BadEntry = "{SoundSource: Bad, Path: x.wav, Volume: loud}";
    l.BadEntryError = "entry 3 \"Bad\" is skipped: \"Volume\" is not a number";
    return l;
}

// The sound library is left out because tests run over this list may call Make, Save and the other
// callbacks it does not fill in.
std::vector<Library> SavedLibraries()
{
    return {TextureLibraryAdapter(), ShaderLibraryAdapter(), MaterialLibraryAdapter(), MeshLibraryAdapter()};
}

// gtest puts this text into the test's name, so it must be unique in the list and hold only
// letters, digits and underscores, as the adapters' names do.
std::string LibraryName(const ::testing::TestParamInfo<Library>& info)
{
    return info.param.Name;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Library;
// without it a failing test would print the object's raw bytes.
void PrintTo(const Library& library, std::ostream* os) { *os << library.Name; }

} // namespace LibraryTests
