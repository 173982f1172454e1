// The renderer window writes the renderer's settings, and the next composite
// uses them.
#include <cmath>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include "Engine/editor/RendererPanel.h"
#include "LibraryPanelFixture.h"
#include "support/LogCapture.h"

using EditorTests::LibraryPanelTest;
using Engine::Renderer;

namespace {

// Draws the real renderer window and measures what its settings do by compositing a known image
// and reading back one pixel.
class RendererWindowTest : public LibraryPanelTest {
protected:
    void SetUp() override
    {
        LibraryPanelTest::SetUp();
        m_Ui.SetContent(
            [this] {
                // Placing a window by name has no effect until that window exists. The first frame
                // creates it and the second moves it, which is why SetUp runs two.
                ImGui::SetWindowPos("Renderer", ImVec2(0.0f, 0.0f));
                ImGui::SetWindowSize("Renderer", ImVec2(400.0f, 300.0f));
                m_Panel.OnImGuiDraw();
            },
            TestSupport::ImGuiHarness::ContentWindow::None);
        m_Ui.Frame(2);
    }

    // The red channel of the window after a composite of an HDR image of 0.5.
    static int Composite()
    {
        const glm::vec4 image(0.5f, 0.5f, 0.5f, 1.0f), dark(0.0f, 0.0f, 0.0f, 1.0f);
        const GLuint framebuffer = Renderer::GetHDRFramebuffer()->GetRendererID();
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, &image[0]);
        // The second colour attachment is black so that it adds no light, and the expected numbers
        // depend on exposure and gamma alone.
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 1, &dark[0]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Renderer::PostProcess();
        return ReadPixel(Width / 2, Height / 2)[0];
    }

    RendererPanel m_Panel;
};

// The byte a channel value is stored as, with values above 1 held at 255. For example, 0.5 gives
// 127.5, which rounds to 128.
int Byte(float value)
{
    return static_cast<int>(std::lround(std::fmin(value, 1.0f) * 255.0f));
}

} // namespace

TEST_F(RendererWindowTest, RowsWriteTheSettingsAndTheNextCompositeUsesThem)
{
    auto& settings = Renderer::GetSettings();
    EXPECT_EQ(m_Ui.Row("Renderer").Kind, EditorUI::RowKind::Heading);
    EXPECT_EQ(m_Ui.Row("HDR").Value, "true");
    // With HDR on, exposure 1 and no gamma, 0.5 maps to 1 - exp(-0.5) = 0.393, about byte 100.
    EXPECT_NEAR(Composite(), Byte(1.0f - std::exp(-0.5f)), 2);

    Pick("HDR", "false");
    EXPECT_FALSE(settings.HDR);
    EXPECT_EQ(m_Ui.Row("HDR").Value, "false");
    EXPECT_NEAR(Composite(), Byte(0.5f), 2);

    Pick("Gamma Correction", "true");
    EXPECT_TRUE(settings.GammaCorrection);
    // HDR is still off here, so only gamma acts: 0.5 becomes 0.73, about byte 186 instead of 128.
    EXPECT_NEAR(Composite(), Byte(std::pow(0.5f, 1.0f / 2.2f)), 2);

    Pick("Bloom", "false");
    EXPECT_FALSE(settings.Bloom);

    // Back to tone mapping without gamma, so that exposure is the only thing that changes the last
    // composite.
    Pick("HDR", "true");
    Pick("Gamma Correction", "false");
    TestSupport::LogCapture log;
    m_Ui.Drag(m_Ui.Row("Exposure").Center(), {100.0f, 0.0f});
    const float exposure = settings.Exposure;
    EXPECT_GT(exposure, 1.0f);
    EXPECT_EQ(log.Count("exposure"), 0) << "written in place, not through SetExposure";
    EXPECT_NEAR(Composite(), Byte(1.0f - std::exp(-0.5f * exposure)), 2);
}

TEST_F(RendererWindowTest, ExposureDragsStayInRangeAndAValueSetElsewhereShowsUnchanged)
{
    auto& settings = Renderer::GetSettings();
    // Far more travel than the range needs, so the value ends at its lower bound of 0.01 and not
    // at zero or below.
    m_Ui.Drag(m_Ui.Row("Exposure").Center(), {-3000.0f, 0.0f});
    EXPECT_FLOAT_EQ(settings.Exposure, 0.01f);

    // Written past the panel, as other code may do. Drawing the row must show this value and not
    // write a limited one back.
    settings.Exposure = 25.0f;
    m_Ui.Frame();
    EXPECT_EQ(m_Ui.Row("Exposure").Value, "25.00");
    EXPECT_EQ(settings.Exposure, 25.0f);
}
