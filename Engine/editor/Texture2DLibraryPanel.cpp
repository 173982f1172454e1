/*
 * Lists the library's 2-D textures and inspects one of them, working on the live texture object,
 * so an edit needs no separate apply step. IsFromSpecification decides the path: such a texture
 * gets read-only rows, while another gets rows that write into its path or its specification.
 * Those edits store the new value first and call Reload after, since Reload takes no arguments.
 * The preview is drawn last and so shows the texture as this frame's edits left it.
 */
#include "Engine/editor/Texture2DLibraryPanel.h"

#include <cstdint>
#include <sstream>
#include <utility>

#include <glad/gl.h>

#include "Engine/library/Texture2DLibrary.h"
#include "Engine/renderer/opengl/GlEnumToString.h"

using Engine::TextureSpecification;
using Engine::OpenGL::GlEnumToString;
using Engine::OpenGL::GlTexture2D;

namespace {

// Each description and each pattern ends in a NUL; the literal's own closing NUL follows the last
// one and so ends the list.
constexpr char ImageFilter[] = "PNG (*.png)\0*.png\0JPG (*.jpg)\0*.jpg\0All files (*.*)\0*.*\0";

using Choice = std::pair<const char*, uint32_t>;

const std::vector<Choice> WrapModes = {
    {"GL_REPEAT", GL_REPEAT},
    {"GL_MIRRORED_REPEAT", GL_MIRRORED_REPEAT},
    {"GL_CLAMP_TO_EDGE", GL_CLAMP_TO_EDGE},
    {"GL_CLAMP_TO_BORDER", GL_CLAMP_TO_BORDER},
};

// Offered for magnification too, and stored as chosen: OpenGL refuses a
// mipmap filter there, so the texture then keeps magnifying as it did.
const std::vector<Choice> Filters = {
    {"GL_NEAREST", GL_NEAREST},
    {"GL_LINEAR", GL_LINEAR},
    {"GL_NEAREST_MIPMAP_NEAREST", GL_NEAREST_MIPMAP_NEAREST},
    {"GL_LINEAR_MIPMAP_NEAREST", GL_LINEAR_MIPMAP_NEAREST},
    {"GL_NEAREST_MIPMAP_LINEAR", GL_NEAREST_MIPMAP_LINEAR},
    {"GL_LINEAR_MIPMAP_LINEAR", GL_LINEAR_MIPMAP_LINEAR},
};

std::vector<std::string> NamesOf(const std::vector<Choice>& choices)
{
    std::vector<std::string> names;
    for (const Choice& choice : choices)
        names.emplace_back(choice.first);
    return names;
}

// A combo over the choices, showing the current value by its OpenGL name;
// true when one was chosen, which is then in *value.
bool ChoiceRow(const std::string& label, uint32_t* value, const std::vector<Choice>& choices)
{
    std::string chosen = GlEnumToString(*value);
    if (!EditorUI::ComboValueRow(label, &chosen, NamesOf(choices)))
        return false;
    // The combo hands back text, so the value is found again by name. A name that matches no
    // choice leaves *value as it was, yet the row still counts as changed.
    for (const Choice& choice : choices) {
        if (chosen == choice.first)
            *value = choice.second;
    }
    return true;
}

// Streamed rather than joined with std::to_string, which would pad each number to six decimals:
// (0, 0.5, 1, 1) gives "[0, 0.5, 1, 1]".
std::string BorderText(const glm::vec4& color)
{
    std::ostringstream text;
    text << "[" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << "]";
    return text.str();
}

void SpecificationRows(const TextureSpecification& spec)
{
    EditorUI::TextRow("Wrap_S", GlEnumToString(spec.WrapS));
    EditorUI::TextRow("Wrap_T", GlEnumToString(spec.WrapT));
    EditorUI::TextRow("Border", BorderText(spec.BorderColor));
    EditorUI::TextRow("Min Filter", GlEnumToString(spec.MinFilter));
    EditorUI::TextRow("Mag Filter", GlEnumToString(spec.MagFilter));
    EditorUI::TextRow("ComparisonMode", GlEnumToString(spec.ComparisonMode));
    EditorUI::TextRow("Mipmaps", spec.GenerateMipmaps ? "true" : "false");
}

// Each change goes into the texture's sampling settings and reloads it at once.
void SamplingRows(GlTexture2D& texture)
{
    TextureSpecification& spec = texture.GetSpecification();
    // Joined with |= and not ||, which would skip the remaining rows in the frame where an earlier
    // one changed. However many rows report a change, the texture reloads once.
    bool changed = ChoiceRow("Wrap_S", &spec.WrapS, WrapModes);
    changed |= ChoiceRow("Wrap_T", &spec.WrapT, WrapModes);
    changed |= ChoiceRow("Min Filter", &spec.MinFilter, Filters);
    changed |= ChoiceRow("Mag Filter", &spec.MagFilter, Filters);
    changed |= EditorUI::FalseTrueRow("Mipmaps", &spec.GenerateMipmaps);
    if (changed)
        texture.Reload();
}

// The texture across the window's width, upright. A texture without pixels
// (an attachment of a framebuffer of size 0) has no shape to scale, so
// nothing is drawn for it.
void Preview(const GlTexture2D& texture)
{
    const TextureSpecification& spec = texture.GetSpecification();
    const float width = ImGui::GetContentRegionAvail().x;
    // This also keeps the division below from a zero width.
    if (spec.Width == 0 || spec.Height == 0 || width <= 0.0f)
        return;
    // The height follows the width: a 1024 x 512 texture in 400 pixels of room has scale 0.390625
    // and is drawn 400 x 200.
    const float scale = width / static_cast<float>(spec.Width);
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(texture.GetRendererID()));
    // The vertical coordinates run from 1 to 0 because OpenGL counts them from the bottom, while
    // ImGui draws from the top down.
    ImGui::Image(id, ImVec2(width, static_cast<float>(spec.Height) * scale), ImVec2(0.0f, 1.0f), ImVec2(1.0f, 0.0f),
                 ImVec4(1.0f, 1.0f, 1.0f, 1.0f), ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace

Texture2DLibraryPanel::Texture2DLibraryPanel()
    : LibraryPanel({"Texture Library (2D)", "Texture Library (2D)", "Texture", "Texture", "Add Texture",
                    EditorLayout::TextureLibrary, EditorLayout::Texture},
                   LibraryPath)
{
}

std::vector<std::shared_ptr<GlTexture2D>> Texture2DLibraryPanel::GetEntries() const
{
    return ValuesOf(Texture2DLibrary::s_Textures);
}

std::shared_ptr<GlTexture2D> Texture2DLibraryPanel::HeldNow(std::shared_ptr<GlTexture2D> selection) const
{
    if (!selection->IsFromSpecification())
        return selection;
    const auto held = Texture2DLibrary::s_Textures.find(selection->GetName());
    // The selection is kept when its name is gone, holds null or now belongs to an image texture,
    // so the result is null only if the selection was.
    if (held == Texture2DLibrary::s_Textures.end() || !held->second || !held->second->IsFromSpecification())
        return selection;
    return held->second;
}

const std::string& Texture2DLibraryPanel::GetName(const GlTexture2D& texture) const
{
    return texture.GetName();
}

bool Texture2DLibraryPanel::Save(const std::string& path, std::string& reason)
{
    return Texture2DLibrary::Save(path, &reason);
}

std::shared_ptr<GlTexture2D> Texture2DLibraryPanel::AddEntry()
{
    return Texture2DLibrary::Load("New Texture", "assets/textures/WoodFloor.jpg");
}

void Texture2DLibraryPanel::DrawTexture(std::shared_ptr<GlTexture2D> texture)
{
    const bool fromSpecification = texture->IsFromSpecification();
    if (fromSpecification) {
        EditorUI::TextRow("Name", texture->GetName());
    } else {
        DrawNameRow(texture->GetName(),
                    [](const std::string& from, const std::string& to) { Texture2DLibrary::Rename(from, to); });
        // The row edits a copy, so the texture keeps its old path until the row reports a change.
        std::string path = texture->GetPath();
        if (EditorUI::PathInputRow("Path", &path, ImageFilter)) {
            texture->GetPath() = path;
            texture->Reload();
        }
    }
    ImGui::Dummy(ImVec2(0.0f, 2.0f));

    // Copied after the path row, so that these rows read what a reload just above left in the
    // specification.
    const TextureSpecification shown = texture->GetSpecification();
    EditorUI::TextRow("Size", std::to_string(shown.Width) + " x " + std::to_string(shown.Height));
    EditorUI::TextRow("Internalformat", GlEnumToString(shown.InternalFormat));
    EditorUI::TextRow("Format", GlEnumToString(shown.DataFormat));
    EditorUI::TextRow("Type", GlEnumToString(shown.Type));
    ImGui::Dummy(ImVec2(0.0f, 2.0f));

    if (fromSpecification)
        SpecificationRows(shown);
    else
        SamplingRows(*texture);
    ImGui::Dummy(ImVec2(0.0f, 2.0f));

    Preview(*texture);
}
