/*
 * Runs the configuration reader on small YAML texts and compares the settings it yields, the
 * warnings it logs and how much of the file it reports as read. The first two tests are tables:
 * each row gets a temporary directory of its own, is read while a log capture listens, and is then
 * checked. A rejected value shows up as its default with a warning beside it. The last test reads
 * the config file found in the working directory and allows no warning at all.
 */
#include <optional>

#include <gtest/gtest.h>

#include "Engine/core/ApplicationConfig.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using Engine::ApplicationConfig;
using Reading = ApplicationConfig::Reading;

namespace {

// Members a row leaves out of its braces keep these defaults: {1, 1, 1, 1280, 600} still expects a
// refresh rate of -1 and no fullscreen. They have to match the reader's own defaults, because a
// missing or empty file is compared with them unchanged.
struct Values {
    float brightness = 1.0f;
    float brightness2D = 1.0f;
    float exposure = 1.0f;
    int width = 1280;
    int height = 750;
    int refreshRate = -1;
    bool fullscreen = false;
};

struct Row {
    const char* what;
    std::optional<std::string> text; // nullopt: no file at all
    Values expected;
    std::vector<std::string> warnings; // one warning line containing each
    // A row that leaves this out expects the file to count as read whole. That holds for an empty
    // file too, and for values that are kept but warned about, such as a brightness of 0.
    Reading reading = Reading::Whole;
};

} // namespace

TEST(ApplicationConfig, FilesAndWhatTheyGive)
{
    // A bad value costs only itself: a width of 100000 falls back to 1280 while the height of 600
    // beside it is kept, and the file counts as read in part. A file that is missing, broken,
    // nested too deeply or not a map gives the defaults throughout and counts as not read.
    const Row rows[] = {
        {"missing file", std::nullopt, {}, {"not found"}, Reading::NotRead},
        {"empty file", "", {}, {"is empty"}},
        {"no known map", "other: 3\n", {}, {"other is not a setting"}, Reading::InPart},
        {"broken YAML", "window: {width: 800\n", {}, {"could not be read"}, Reading::NotRead},
        {"root is a list", "- 1\n- 2\n", {}, {"does not hold a map"}, Reading::NotRead},
        {"every key", "application: {brightness: 1.5, brightness2D: 0.5, exposure: 2}\n"
                      "window: {width: 800, height: 600, refreshRate: 60, fullscreen: true}\n",
         {1.5f, 0.5f, 2.0f, 800, 600, 60, true}, {}},
        {"only fullscreen", "window:\n  fullscreen: true\n", {1, 1, 1, 1280, 750, -1, true}, {}},
        {"wrong types keep their defaults, the rest is read",
         "application: {brightness: bright, exposure: 3}\nwindow: {width: wide, height: 600, fullscreen: maybe}\n",
         {1, 1, 3, 1280, 600, -1, false},
         {"application/brightness", "window/width", "window/fullscreen"}, Reading::InPart},
        {"numbers that are not finite keep their defaults",
         "application: {brightness: .nan, brightness2D: -.inf, exposure: .inf}\nwindow: {height: 600}\n",
         {1, 1, 1, 1280, 600},
         {"application/brightness has", "application/brightness2D", "application/exposure"}, Reading::InPart},
        {"a section that is not a map", "window: 5\napplication: {exposure: 0.5}\n", {1, 1, 0.5f}, {"window is not a map"},
         Reading::InPart},
        {"sizes below one", "window: {width: 0, height: -5}\n", {}, {"window/width", "window/height"}, Reading::InPart},
        {"absurd size", "window: {width: 100000, height: 600}\n", {1, 1, 1, 1280, 600}, {"window/width"},
         Reading::InPart},
        // Each end of the window's size: at it, one inside it, one past it.
        {"the smallest window", "window: {width: 1, height: 1}\n", {1, 1, 1, 1, 1}, {}},
        {"one above the smallest", "window: {width: 2, height: 2}\n", {1, 1, 1, 2, 2}, {}},
        {"one below the smallest", "window: {width: 0, height: 0}\n", {},
         {"window/width 0 is out of range (1..16384); using 1280",
          "window/height 0 is out of range (1..16384); using 750"},
         Reading::InPart},
        {"the largest window", "window: {width: 16384, height: 16384}\n", {1, 1, 1, 16384, 16384}, {}},
        {"one below the largest", "window: {width: 16383, height: 16383}\n", {1, 1, 1, 16383, 16383}, {}},
        {"one past the largest", "window: {width: 16385, height: 16385}\n", {},
         {"window/width 16385 is out of range (1..16384); using 1280",
          "window/height 16385 is out of range (1..16384); using 750"},
         Reading::InPart},
        {"nested deeper than the reader follows", "application: " + std::string(600, '[') + std::string(600, ']') + "\n",
         {}, {"could not be read (line 1: it nests too deeply"}, Reading::NotRead},
        // Kept as given, but never without a word.
        {"a brightness, 2-D brightness and exposure that draw black",
         "application: {brightness: 0, brightness2D: -0.5, exposure: -2}\n", {0, -0.5f, -2},
         {"application/brightness is 0, which turns the 3-D world black",
          "application/brightness2D is -0.5, which turns the HUD and the menu black",
          "application/exposure is -2, which turns the 3-D world black"}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        const std::string path = (dir.Path() / "config.yaml").string();
        // Without a text nothing is written, so the path names a file that does not exist.
        if (row.text)
            dir.Write("config.yaml", *row.text);

        // The capture has to be in place first, because the reader does its reading and warning
        // while it is constructed.
        TestSupport::LogCapture log;
        const ApplicationConfig config(path);

        EXPECT_EQ(config.Path, path);
        EXPECT_FLOAT_EQ(config.Brightness, row.expected.brightness);
        EXPECT_FLOAT_EQ(config.Brightness2D, row.expected.brightness2D);
        EXPECT_FLOAT_EQ(config.Exposure, row.expected.exposure);
        EXPECT_EQ(config.Width, row.expected.width);
        EXPECT_EQ(config.Height, row.expected.height);
        EXPECT_EQ(config.RefreshRate, row.expected.refreshRate);
        EXPECT_EQ(config.Fullscreen, row.expected.fullscreen);

        EXPECT_EQ(static_cast<int>(log.Warnings().size()), static_cast<int>(row.warnings.size())) << log.Text();
        EXPECT_EQ(log.Count(path), static_cast<int>(row.warnings.size())) << "every warning names the file";
        // Each fragment must match exactly one line, so it has to tell similar keys apart:
        // "application/brightness" alone would also match a warning about
        // application/brightness2D, which is why the row with both adds "has". With the total
        // checked above, a warning no fragment accounts for fails the row.
        for (const std::string& warning : row.warnings)
            EXPECT_EQ(log.Count(warning), 1) << warning << " in:\n" << log.Text();
        EXPECT_EQ(config.FileRead, row.reading);
    }
}

// A key the reader does not know, at any level, is named with its line and
// ignored, with the known key it comes close to; so is a known key given a
// second time, whose value is never read. The values beside them are read,
// and the file counts as read in part.
TEST(ApplicationConfig, UnknownKeysAreNamedWithAKnownKeyCloseToThem)
{
    // The rows also fix when a known key is suggested: widthxy is two letters from width and gets
    // a suggestion, widthxyz is three away and gets none. Letter case does not count as a
    // difference, so FULLSCREEN still leads to fullscreen. An ignored section is warned about
    // once, without a line for the keys inside it.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> warnings; // each after "<file>: "
        // Left at the default where the width is never read, as with widht: 800. Of two widths,
        // 800 and then 900, the first must remain.
        int width = 1280;
        float exposure = 1.0f;
    } rows[] = {
        {"a key of the window spelt wrong", "window:\n  widht: 800\n  height: 600\n",
         {"line 2: window/widht is not a setting; it is ignored (did you mean window/width?)"}},
        {"two letters wrong", "window: {widthxy: 800}\n",
         {"line 1: window/widthxy is not a setting; it is ignored (did you mean window/width?)"}},
        {"three letters wrong", "window: {widthxyz: 800}\n",
         {"line 1: window/widthxyz is not a setting; it is ignored"}},
        {"a key in the wrong case", "window: {width: 900, refreshrate: 60}\n",
         {"line 1: window/refreshrate is not a setting; it is ignored (did you mean window/refreshRate?)"}, 900},
        {"a key in the wrong section", "application: {width: 800, exposure: 2}\n",
         {"line 1: application/width is not a setting; it is ignored (did you mean window/width?)"}, 1280, 2.0f},
        {"a section spelt wrong", "windw:\n  width: 800\napplication: {exposure: 2}\n",
         {"line 1: windw is not a setting; it is ignored (did you mean window?)"}, 1280, 2.0f},
        {"a section in the wrong case", "Application: {exposure: 2}\n",
         {"line 1: Application is not a setting; it is ignored (did you mean application?)"}},
        {"a key in capitals", "window: {FULLSCREEN: true}\n",
         {"line 1: window/FULLSCREEN is not a setting; it is ignored (did you mean window/fullscreen?)"}},
        {"a key of the window out of place", "width: 800\n",
         {"line 1: width is not a setting; it is ignored (did you mean window/width?)"}},
        {"keys like none it knows", "sound: {volume: 1}\nwindow:\n  colour: red\n  width: 700\n",
         {"line 1: sound is not a setting; it is ignored", "line 3: window/colour is not a setting; it is ignored"},
         700},
        {"a key that is no name", "window: {[1, 2]: 3, width: 640}\n",
         {"line 1: a key that is not a name in window is ignored"}, 640},
        {"a key of a section short like a section's name", "window: {w: 1}\n",
         {"line 1: window/w is not a setting; it is ignored"}},
        {"a key given twice", "window:\n  width: 800\n  width: 900\n",
         {"line 3: a second window/width is ignored; only the first is read"}, 800},
        {"a section given twice", "window: {width: 800}\napplication: {}\nwindow: {width: 900}\n",
         {"line 3: a second window is ignored; only the first is read"}, 800},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TestSupport::TempDir dir;
        const std::string path = dir.Write("config.yaml", row.text).string();

        TestSupport::LogCapture log;
        const ApplicationConfig config(path);

        EXPECT_EQ(config.Width, row.width);
        EXPECT_FLOAT_EQ(config.Exposure, row.exposure);
        std::vector<std::string> expected;
        // The directory is made anew for each row, so its path can only be put in front of the
        // expected text here.
        for (const std::string& warning : row.warnings)
            expected.push_back(path + ": " + warning);
        // Comparing whole lists makes the exact wording, the line numbers and the order count, and
        // a single extra warning fails the row.
        EXPECT_EQ(log.Warnings(), expected) << log.Text();
        // Every row holds at least one ignored key, so none may count as read whole; nor may the
        // reader give up on the file because of it.
        EXPECT_EQ(config.FileRead, Reading::InPart);
    }
}

TEST(ApplicationConfig, TheShippedFileReadsWithoutWarnings)
{
    TestSupport::LogCapture log;
    // The path is relative, so the test has to run from the directory that holds the file. Started
    // elsewhere it fails instead of passing unnoticed, since a missing file logs a warning of its
    // own.
    const ApplicationConfig config("config.yaml");
    EXPECT_TRUE(log.Warnings().empty()) << log.Text();
}
