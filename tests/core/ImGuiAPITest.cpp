#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glad/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "Engine/core/ImGuiAPI.h"
#include "Engine/core/StartupReport.h"
#include "Engine/renderer/RenderCalls.h"
#include "TestFont.h"
#include "support/LogCapture.h"
#include "support/RunFolder.h"
#include "support/TempDir.h"
#include "support/TestApplication.h"
#include "support/XEvents.h"

using TestSupport::JournalLayer;
using TestSupport::TestApplication;

namespace {

constexpr unsigned long XK_F4 = 0xffc1;

// The middle of the frame just presented. llvmpipe keeps the back buffer
// through a swap; reading the window through the X server instead would see
// whatever other tests' windows on the shared server cover it with.
std::array<int, 3> ShownPixel()
{
    std::array<uint8_t, 4> pixel{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(TestApplication::Width / 2, TestApplication::Height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return {pixel[0], pixel[1], pixel[2]};
}

// How many pixels of the frame just presented are lit like text: more red
// than half, where the editor's window background has a tenth.
int LitPixels()
{
    std::vector<std::uint8_t> pixels(TestApplication::Width * TestApplication::Height * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, TestApplication::Width, TestApplication::Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
        lit += pixels[i] > 128;
    return lit;
}

void ExpectNear(const std::array<int, 3>& actual, const std::array<int, 3>& expected)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1) << "channel " << i;
}

} // namespace

TEST(ImGuiAPI, TheEditorPassDrawsOnlyAfterF4)
{
    TestApplication app;
    auto journal = std::make_shared<JournalLayer::Journal>();
    auto* layer = new JournalLayer("editor", journal);
    layer->OnImGuiDrawHook = [] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(TestApplication::Width, TestApplication::Height));
        ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::End();
    };
    app.PushLayer(layer);
    Engine::RenderCalls::SetClearColor({0.0f, 0.3f, 0.5f, 1.0f});
    const std::array<int, 3> clearColor{0, 77, 128};
    const std::array<int, 3> windowBackground{26, 27, 28}; // 0.1, 0.105, 0.11

    app.RunFrame();
    ExpectNear(ShownPixel(), clearColor);

    TestSupport::XEvents x(app.NativeWindow());
    x.Key(XK_F4, true);
    app.RunFrame(); // the key arrives in this frame's event poll
    app.RunFrame();
    ASSERT_TRUE(app.IsEditorShown());
    ExpectNear(ShownPixel(), windowBackground);

    x.Key(XK_F4, false);
    x.Key(XK_F4, true);
    app.RunFrame();
    app.RunFrame();
    ASSERT_FALSE(app.IsEditorShown());
    ExpectNear(ShownPixel(), clearColor);
}

// Missing font files, and empty ones (which ImGui would stop on), each give
// ImGui's built-in font at the size asked for.
TEST(ImGuiAPI, MissingOrEmptyFontFilesFallBackToTheDefaultFontAtTheirSizes)
{
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "empty files" : "no files");
        TestSupport::TempDir folder;
        if (empty) {
            folder.Write("assets/fonts/opensans/OpenSans-Regular.ttf", "");
            folder.Write("assets/fonts/opensans/OpenSans-Bold.ttf", "");
        }
        TestSupport::LogCapture log;
        {
            const TestSupport::WorkingFolder inFolder(folder.Path());
            TestApplication app;
            app.RunFrame(); // builds the font atlas
            const float sizes[] = {18.0f, 18.0f, 24.0f};
            for (int index = 0; index < 3; ++index) {
                ImFont* font = Engine::ImGuiAPI::GetFont(index);
                ASSERT_NE(font, nullptr) << index;
                EXPECT_FLOAT_EQ(font->FontSize, sizes[index]) << index;
            }
            EXPECT_EQ(ImGui::GetIO().FontDefault, Engine::ImGuiAPI::GetFont(Engine::ImGuiAPI::RegularFont));
        }
        EXPECT_EQ(log.Count("Font assets/fonts/opensans/OpenSans-Regular.ttf could not be loaded"), 2) << log.Text();
        EXPECT_EQ(log.Count("Font assets/fonts/opensans/OpenSans-Bold.ttf could not be loaded"), 1);
        if (empty) {
            EXPECT_EQ(log.Count("(it is empty)"), 3) << log.Text();
        }
    }
}

// Font files the atlas could not be built from (which used to end the first
// frame on an assertion) fall back like missing ones, each named with the
// reason, and the start-up report lists them; the first frames build the
// atlas and draw.
TEST(ImGuiAPI, FontFilesThatAreNoUsableFontFallBackAndAreListedByTheStartupReport)
{
    const std::string regular = TestSupport::ReadFile("assets/fonts/opensans/OpenSans-Regular.ttf");
    TestSupport::RunFolder folder([](const std::filesystem::path& entry) { return entry.filename() == "fonts"; });
    folder.Write("assets/fonts/opensans/OpenSans-Regular.ttf", regular.substr(0, 1000));
    folder.Write("assets/fonts/opensans/OpenSans-Bold.ttf", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(64, '\0'));
    TestSupport::LogCapture log;
    {
        const TestSupport::WorkingFolder inFolder(folder.Path());
        TestApplication app;
        Engine::StartupReport::Finish();
        app.RunFrame();
        app.RunFrame();
        const float sizes[] = {18.0f, 18.0f, 24.0f};
        for (int index = 0; index < 3; ++index) {
            const ImFont* font = Engine::ImGuiAPI::GetFont(index);
            ASSERT_NE(font, nullptr) << index;
            EXPECT_FLOAT_EQ(font->FontSize, sizes[index]) << index;
            EXPECT_EQ(std::string(font->GetDebugName()).rfind("ProggyClean.ttf", 0), 0u) << "ImGui's own font";
            EXPECT_NE(font->FindGlyphNoFallback('A'), nullptr);
        }
    }
    Engine::StartupReport::Begin();
    const std::string regularPath = "assets/fonts/opensans/OpenSans-Regular.ttf";
    const std::string boldPath = "assets/fonts/opensans/OpenSans-Bold.ttf";
    for (const char* size : {"18", "24"})
        EXPECT_EQ(log.Count("Font " + regularPath + " could not be loaded (FreeType cannot open it: locations (loca) "
                            "table missing); using ImGui's default font at " + size + " px"),
                  1)
            << log.Text();
    EXPECT_EQ(log.Count("Font " + boldPath + " could not be loaded (FreeType cannot open it: invalid stream operation); "
                        "using ImGui's default font at 18 px"),
              1)
        << log.Text();
    const std::vector<std::string> warnings = log.Warnings();
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "Not every file could be read at start (see the lines above), the game goes on without: " +
                            regularPath + ", " + boldPath),
              warnings.end())
        << log.Text();
}

// OpenType fonts of CFF outlines and font collections in place of the
// shipped fonts: the interface draws with them, at the sizes asked, and the
// start-up report has nothing to say of them.
TEST(ImGuiAPI, FontsOfCffOutlinesAndFontCollectionsAreDrawnWith)
{
    const std::string regular = TestSupport::ReadFile("assets/fonts/opensans/OpenSans-Regular.ttf");
    // Debian's fonts-cantarell; a collection is a font too, and its first font is used.
    const std::string cff = TestSupport::ReadFile("/usr/share/fonts/opentype/cantarell/Cantarell-Regular.otf");
    const std::string cffBold = TestSupport::ReadFile("/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf");
    ASSERT_EQ(cff.substr(0, 4), "OTTO") << "tools/setup.sh installs fonts-cantarell";
    const std::string collection = CoreTests::FontCollection({cffBold, regular});
    TestSupport::RunFolder folder([](const std::filesystem::path& entry) { return entry.filename() == "fonts"; });
    folder.Write("assets/fonts/opensans/OpenSans-Regular.ttf", cff);
    folder.Write("assets/fonts/opensans/OpenSans-Bold.ttf", collection);
    TestSupport::LogCapture log;
    {
        const TestSupport::WorkingFolder inFolder(folder.Path());
        TestApplication app;
        int shown = Engine::ImGuiAPI::RegularFont;
        auto* layer = new JournalLayer("editor", std::make_shared<JournalLayer::Journal>());
        layer->OnImGuiDrawHook = [&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(TestApplication::Width, TestApplication::Height));
            ImGui::Begin("probe", nullptr, ImGuiWindowFlags_NoDecoration);
            ImGui::PushFont(Engine::ImGuiAPI::GetFont(shown));
            ImGui::TextUnformatted("WW");
            ImGui::PopFont();
            ImGui::End();
        };
        app.PushLayer(layer);
        TestSupport::XEvents x(app.NativeWindow());
        x.Key(XK_F4, true);
        app.RunFrame();
        app.RunFrame();
        ASSERT_TRUE(app.IsEditorShown());

        const float sizes[] = {18.0f, 18.0f, 24.0f};
        int lit[3] = {};
        for (int index = 0; index < 3; ++index) {
            const ImFont* font = Engine::ImGuiAPI::GetFont(index);
            ASSERT_NE(font, nullptr) << index;
            EXPECT_FLOAT_EQ(font->FontSize, sizes[index]) << index;
            EXPECT_EQ(std::string(font->GetDebugName()).rfind("ProggyClean.ttf", 0), std::string::npos) << index;
            const ImFontGlyph* glyph = font->FindGlyphNoFallback('W');
            ASSERT_NE(glyph, nullptr) << index;
            EXPECT_GT(glyph->X1 - glyph->X0, sizes[index] / 2) << index;
            shown = index;
            app.RunFrame();
            lit[index] = LitPixels();
        }
        // Drawn: the bold font with more ink than the regular one at its
        // size, the heading font with more than both.
        EXPECT_GT(lit[Engine::ImGuiAPI::RegularFont], 40);
        EXPECT_GT(lit[Engine::ImGuiAPI::BoldFont], lit[Engine::ImGuiAPI::RegularFont]);
        EXPECT_GT(lit[Engine::ImGuiAPI::HeadingFont], lit[Engine::ImGuiAPI::BoldFont]);
    }
    EXPECT_EQ(log.Count("could not be loaded"), 0) << log.Text();
}

TEST(ImGuiAPI, StartAndShutDownAreLogged)
{
    TestSupport::LogCapture log;
    {
        TestApplication app;
        ASSERT_EQ(log.Count("ImGuiAPI::Init..."), 1);
        EXPECT_EQ(ImGui::GetIO().ConfigFlags, ImGuiConfigFlags_NavEnableKeyboard);
        EXPECT_EQ(ImGui::GetStyle().WindowRounding, 0.0f);
        EXPECT_EQ(ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w, 1.0f);
        EXPECT_EQ(log.Count("could not be loaded"), 0) << "the fonts are in the repository's assets";
    }
    EXPECT_EQ(log.Count("ImGuiAPI::Shutdown..."), 1);
}
