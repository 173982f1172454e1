#include "Engine/core/FontAtlas.h"

#include <map>

#include <imgui.h>
#include <imgui_freetype.h>

#include "Engine/core/FontFaceCheck.h"
#include "Engine/core/Log.h"
#include "Engine/core/StartupReport.h"

namespace Engine {

namespace {

// FreeType's full hinting: the font's own hinting instructions where it has
// them (Open Sans has), the auto-hinter where it has none. At the editor's
// 18 and 24 px it snaps stems to whole pixels both ways, so the text is
// sharper than unhinted or lightly hinted (vertically only) glyphs are.
constexpr unsigned int BuilderFlags = 0;

void AddDefaultFont(ImFontAtlas& atlas, const FontRequest& font, const std::string& problem)
{
    ENGINE_WARN("Font {0} could not be loaded ({1}); using ImGui's default font at {2} px", font.Path, problem,
                font.Size);
    StartupReport::NotRead(font.Path);
    ImFontConfig config;
    config.SizePixels = font.Size;
    atlas.AddFontDefault(&config);
}

} // namespace

void AddFonts(ImFontAtlas& atlas, std::span<const FontRequest> fonts, const FontFileReader& read)
{
    atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    atlas.FontBuilderFlags = BuilderFlags;
    std::map<std::string, FontFileBytes> files;
    for (const FontRequest& font : fonts) {
        auto [file, added] = files.try_emplace(font.Path);
        if (added)
            file->second = read(font.Path);
        const FontFileBytes& bytes = file->second;
        if (!bytes.Bytes) {
            AddDefaultFont(atlas, font, bytes.Problem);
            continue;
        }
        ImFontConfig config;
        const std::string problem = FontFaceProblem(*bytes.Bytes, font.Size, atlas.GetGlyphRangesDefault(),
                                                    atlas.FontBuilderFlags | config.FontBuilderFlags);
        if (!problem.empty()) {
            AddDefaultFont(atlas, font, problem);
            continue;
        }
        // Not owned: the atlas takes a copy of its own and frees it with
        // itself, so the bytes read here can go. (ImGui's signature takes
        // the data as void*; it only reads it.)
        config.FontDataOwnedByAtlas = false;
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(bytes.Bytes->data()),
                                   static_cast<int>(bytes.Bytes->size()), font.Size, &config);
    }
}

} // namespace Engine
