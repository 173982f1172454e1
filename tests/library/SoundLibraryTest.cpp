/*
 * Checks the sound library by what it holds, by what it logs and by what is actually heard. Tests
 * write short tones to a temporary folder, name them in a YAML file, deserialize it and then
 * compare entries and messages, or play a source and measure the rendered mix. The sound engine
 * and the library are static, so each test starts the engine afresh, then clears the library and
 * shuts the engine down. Within a test, a sound must be stopped before the next is measured, or
 * both are in the mix. Many expected messages quote line numbers and so depend on the exact layout
 * of the YAML texts.
 */
#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/core/StartupReport.h"
#include "Engine/library/SoundLibrary.h"
#include "support/LogCapture.h"
#include "support/Loudness.h"
#include "support/RunFolder.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

namespace {

// Frames per second of both the loopback device and the tones written, so lengths in seconds are
// turned into frames with this one number.
constexpr int SampleRate = 22050;

// The library on OpenAL Soft's loopback device, so that a test hears what its
// sources play.
class SoundLibraryTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test plays sounds on
    // an engine that did not start.
    void SetUp() override { ASSERT_TRUE(Engine::SoundEngine::InitLoopback(SampleRate)); }
    void TearDown() override
    {
        // The library lets go of its sources while the engine still runs; the shutdown comes
        // after.
        SoundLibrary::Clear();
        Engine::SoundEngine::Shutdown();
    }

    std::string WriteTone(const std::string& name) const
    {
        // Half a second, 11025 samples of a 440 Hz sine with a peak of 0.5. That outlasts the
        // tenth of a second that the tests listen to.
        std::vector<float> samples(SampleRate / 2);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * float(i) / SampleRate);
        const auto path = m_Dir.Path() / name;
        WavWriter::Write(path, WavWriter::ToPcm16(samples), 1, SampleRate);
        return path.string();
    }

    // Plays the source for a tenth of a second and reports whether the peak of the mix rises above
    // 0.01, which tells a sounding source from silence without depending on its exact level.
    static bool Audible(const std::shared_ptr<Engine::Audio::SoundSource>& source)
    {
        Engine::Audio::Sound sound = source->Play2D(false, false, true);
        // Two floats for each frame: 2205 frames need 4410 values, while RenderLoopback is given
        // the number of frames.
        std::vector<float> mix(2 * SampleRate / 10);
        Engine::SoundEngine::RenderLoopback(mix.data(), SampleRate / 10);
        // Stopped and dropped before the result is worked out, so that the sound does not play on
        // into the next measurement.
        sound.Stop();
        sound.Drop();
        float loudest = 0.0f;
        for (float s : mix)
            loudest = std::fmax(loudest, std::fabs(s));
        return loudest > 0.01f;
    }

    TestSupport::TempDir m_Dir;
};

TEST_F(SoundLibraryTest, DefaultAnswersNamesNotHeldAndIsNeverAnEntry)
{
    // The default is set by hand because Init is not called here, so the library has no entries
    // besides what the test adds.
    SoundLibrary::s_DefaultSound = std::make_shared<Engine::Audio::SoundSource>("DefaultSound", WriteTone("d.wav"), 0.05f);
    const auto sound = SoundLibrary::Get("Nothing");
    ASSERT_EQ(sound, SoundLibrary::s_DefaultSound);
    EXPECT_EQ(sound->GetName(), "DefaultSound");
    EXPECT_FLOAT_EQ(sound->GetDefaultVolume(), 0.05f);
    EXPECT_TRUE(SoundLibrary::GetNames().empty());
    // A null source is ignored. The map itself is checked next, since a null entry would be met by
    // every later walk through it.
    SoundLibrary::Add(nullptr);
    EXPECT_TRUE(SoundLibrary::s_Sounds.empty());
}

TEST_F(SoundLibraryTest, ASoundPlaysNothingForAnEmptyNameTheDefaultForOneNotHeldAndItsEntryOtherwise)
{
    SoundLibrary::s_DefaultSound = std::make_shared<Engine::Audio::SoundSource>("DefaultSound", WriteTone("d.wav"), 0.05f);
    const auto zap = std::make_shared<Engine::Audio::SoundSource>("Zap", WriteTone("z.wav"), 0.5f);
    SoundLibrary::Add(zap);
    const struct {
        const char* Name;
        std::shared_ptr<Engine::Audio::SoundSource> Plays;
    } rows[] = {{"", nullptr}, {"Nothing", SoundLibrary::s_DefaultSound}, {"Zap", zap}};
    for (const auto& row : rows)
        EXPECT_EQ(SoundLibrary::PlayableSource(row.Name), row.Plays) << '"' << row.Name << '"';
}

TEST_F(SoundLibraryTest, ReadsEntriesSkipsBadOnesAndKeepsTheLaterOfOneName)
{
    const std::string a = WriteTone("a.wav"), b = WriteTone("b.wav");
    const auto file = m_Dir.Write("SoundLibrary.yaml",
                                  "SoundSources:\n"
                                  "  - SoundSource: Zap\n    Path: " + a + "\n"
                                  "  - SoundSource: Quiet\n    Path: " + b + "\n    Volume: 0.25\n"
                                  "  - SoundSource: NoPath\n"
                                  "  - Path: " + a + "\n"
                                  "  - SoundSource: Loud\n    Path: " + a + "\n    Volume: loud\n"
                                  "  - plain text\n"
                                  "  - SoundSource: Zap\n    Path: " + b + "\n    Volume: 0.5\n"
                                  "  - SoundSource: TooLoud\n    Path: " + b + "\n    Volume: 3\n");
    TestSupport::LogCapture log;
    SoundLibrary::Deserialize(file.string());

    EXPECT_EQ(log.Count("Deserialize SoundLibrary...\n\tfile: " + file.string()), 1);
    EXPECT_EQ(SoundLibrary::GetNames(), (std::vector<std::string>{"Quiet", "TooLoud", "Zap"}));
    // A volume out of range is reported, but the entry is kept, unlike "Loud", whose volume is no
    // number at all.
    EXPECT_EQ(log.Count("the volume 3 of \"TooLoud\" is outside 0 to 1"), 1);
    EXPECT_FLOAT_EQ(SoundLibrary::Get("Quiet")->GetDefaultVolume(), 0.25f);
    EXPECT_EQ(SoundLibrary::Get("Zap")->GetPath(), b);
    EXPECT_FLOAT_EQ(SoundLibrary::Get("Zap")->GetDefaultVolume(), 0.5f);
    // Each skipped entry is reported with the file, its line and what is
    // wrong.
    const std::string at = "SoundLibrary: " + file.string();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{
                                at + ":7: entry 3 \"NoPath\" is skipped: the entry has no \"Path\"",
                                at + ":8: entry 4 is skipped: the entry has no \"SoundSource\"",
                                at + ":11: entry 5 \"Loud\" is skipped: \"Volume\" is not a number",
                                at + ":12: entry 6 is skipped: it is not a map of keys and values",
                            }))
        << log.Text();
}

// The library is never saved, but the entry that lost is still a sound the
// file names and the game does not play: said once per name, with the line of
// each entry, and the file is listed as read in part.
TEST_F(SoundLibraryTest, ANameOfTwoEntriesIsWarnedWithTheirLinesAndTheFileIsReadInPart)
{
    const std::string a = WriteTone("a.wav"), b = WriteTone("b.wav");
    const auto file = m_Dir.Write("SoundLibrary.yaml", "SoundSources:\n"
                                                       "  - {SoundSource: Zap, Path: " + a + "}\n"
                                                       "  - {SoundSource: Hum, Path: " + a + "}\n"
                                                       "  - {SoundSource: Zap}\n"
                                                       "  - {SoundSource: Zap, Path: " + b + ", Volume: 0.5}\n");
    // Starts the report afresh, so that files noted by an earlier test are not counted here; the
    // call at the end does the same for later tests.
    Engine::StartupReport::Begin();
    TestSupport::LogCapture log;
    SoundLibrary::Deserialize(file.string());

    EXPECT_EQ(SoundLibrary::GetNames(), (std::vector<std::string>{"Hum", "Zap"}));
    EXPECT_EQ(SoundLibrary::Get("Zap")->GetPath(), b);
    // The entry on line 4 lacks its path: skipped (and said so), it replaced
    // nothing.
    EXPECT_EQ(log.Lines(spdlog::level::warn), std::vector<std::string>{"SoundLibrary: " + file.string() +
                                                       ": 2 entries are named \"Zap\", on lines 2 and 5; only the "
                                                       "last one (line 5) is used"})
        << log.Text();
    EXPECT_EQ(Engine::StartupReport::PartlyRead(), std::vector<std::string>{file.string()});
    EXPECT_TRUE(Engine::StartupReport::Missing().empty());
    Engine::StartupReport::Begin();
}

TEST_F(SoundLibraryTest, AnEntryWithoutVolumePlaysAtFullVolume)
{
    const auto file = m_Dir.Write("s.yaml", "SoundSources:\n  - SoundSource: A\n    Path: " + WriteTone("a.wav") + "\n");
    SoundLibrary::Deserialize(file.string());
    // Without a "Volume" key the volume is 1, and the entry is not skipped, whereas a missing
    // "Path" does skip it.
    EXPECT_FLOAT_EQ(SoundLibrary::Get("A")->GetDefaultVolume(), 1.0f);
}

// What a source plays, as a user hears it: the level of the mix over the
// first tenth of a second of a play from its start.
float PlayedLevel(const std::shared_ptr<Engine::Audio::SoundSource>& source)
{
    Engine::Audio::Sound sound = source->Play2D(false, false, true);
    // Rendering moves the loopback device on by a tenth of a second, so each measurement uses up
    // playing time and has to begin with a new play.
    const float level = TestSupport::MixLevels(0.1f, SampleRate).Loudest();
    sound.Stop();
    sound.Drop();
    // Rendered and thrown away; otherwise the end of this sound would add to the level measured by
    // the next call.
    TestSupport::MixLevels(0.05f, SampleRate); // the stop's fade
    return level;
}

TEST_F(SoundLibraryTest, EachEntryPlaysAtItsDefaultVolume)
{
    // One file each: entries of one file share its default volume.
    const auto file = m_Dir.Write("s.yaml", "SoundSources:\n"
                                            "  - {SoundSource: Full, Path: " + WriteTone("full.wav") + "}\n"
                                            "  - {SoundSource: Half, Path: " + WriteTone("half.wav") + ", Volume: 0.5}\n"
                                            "  - {SoundSource: Quarter, Path: " + WriteTone("quarter.wav") + ", Volume: 0.25}\n");
    SoundLibrary::Deserialize(file.string());
    // Levels are compared with this measured one, not with fixed numbers, so the test does not
    // depend on how the mixer scales a tone.
    const float full = PlayedLevel(SoundLibrary::Get("Full"));
    ASSERT_GT(full, 0.2f) << "a tone of amplitude 0.5 at full volume";
    const struct {
        const char* Name;
        float Volume;
    } rows[] = {{"Full", 1.0f}, {"Half", 0.5f}, {"Quarter", 0.25f}};
    // The tolerance is 2% of the full level, so "Quarter" has to lie between 0.23 and 0.27 of it.
    // "Full" is played again, which also shows that repeated plays measure alike.
    for (const auto& row : rows)
        EXPECT_NEAR(PlayedLevel(SoundLibrary::Get(row.Name)), row.Volume * full, 0.02f * full) << row.Name;
}

TEST_F(SoundLibraryTest, TheDefaultSoundPlaysAtOneTwentiethOfItsFilesLevel)
{
    // A folder with the default sound's file and no library file, so that no
    // entry shares the default's file (and with it its volume).
    const std::filesystem::path sounds = m_Dir.Path() / "run" / "assets" / "sounds";
    std::filesystem::create_directories(sounds);
    const std::filesystem::path shipped = std::filesystem::path(EV_SOURCE_DIR) / "assets/sounds/lightning-shoot.wav";
    std::filesystem::copy_file(shipped, sounds / "lightning-shoot.wav");
    // The same file under another path keeps a volume of its own.
    std::filesystem::copy_file(shipped, m_Dir.Path() / "whole.wav");
    const auto whole = std::make_shared<Engine::Audio::SoundSource>("Whole", (m_Dir.Path() / "whole.wav").string(), 1.0f);
    // The reference is the same recording at volume 1, measured before Init loads the default
    // sound.
    const float full = PlayedLevel(whole);
    ASSERT_GT(full, 0.01f);
    {
        // Init finds its files by relative paths, so it has to run inside the folder prepared
        // above. The block limits the change of folder to that one call.
        TestSupport::WorkingFolder run(m_Dir.Path() / "run");
        TestSupport::LogCapture log; // the missing library file
        SoundLibrary::Init();
    }
    // No entry has this name, so the default answers, at 0.05 of the full level. The tolerance of
    // 0.002 allows 0.048 to 0.052.
    EXPECT_NEAR(PlayedLevel(SoundLibrary::Get("NoSuchSound")), 0.05f * full, 0.002f * full);
}

// Replacing an entry whose file another entry also plays must not take the
// file away from the other entry.
TEST_F(SoundLibraryTest, ReplacedEntriesLeaveNoDanglingSource)
{
    // One file is shared by "A", by "B" and by a second "A" that replaces the first within the
    // same list. The second file then moves "A" to another tone, so "A" is replaced twice while
    // "B" still needs the shared file.
    const std::string tone = WriteTone("shared.wav");
    const auto first = m_Dir.Write("1.yaml", "SoundSources:\n"
                                             "  - {SoundSource: A, Path: " + tone + "}\n"
                                             "  - {SoundSource: B, Path: " + tone + "}\n"
                                             "  - {SoundSource: A, Path: " + tone + "}\n");
    SoundLibrary::Deserialize(first.string());
    const auto second = m_Dir.Write("2.yaml", "SoundSources:\n  - {SoundSource: A, Path: " + WriteTone("other.wav") + "}\n");
    SoundLibrary::Deserialize(second.string());

    // "B" was not touched by either replacement, so silence here would mean that its file went
    // away together with an old "A".
    EXPECT_TRUE(Audible(SoundLibrary::Get("B")));
    EXPECT_TRUE(Audible(SoundLibrary::Get("A")));
}

// One way for a library file to be unusable. Name becomes part of the test's name and so has to be
// made of letters, digits or underscores; Logged is a piece of text that the error must contain.
struct BrokenFile {
    const char* Name;
    const char* Text; // nullptr: no file at all
    const char* Logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its output,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.Name; }

// SoundLibraryTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SoundLibraryBrokenFile : public SoundLibraryTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(SoundLibraryBrokenFile, LogsAnErrorAndKeepsWhatItHolds)
{
    // A good file is read first, because keeping the entries can be tested only if there is one to
    // lose.
    const auto good = m_Dir.Write("good.yaml", "SoundSources:\n  - {SoundSource: Kept, Path: " + WriteTone("k.wav") + "}\n");
    SoundLibrary::Deserialize(good.string());

    // For a case without text the path names a file that was not written, so the library meets a
    // file that does not exist.
    const auto path = GetParam().Text ? m_Dir.Write("broken.yaml", GetParam().Text) : m_Dir.Path() / "absent.yaml";
    TestSupport::LogCapture log;
    SoundLibrary::Deserialize(path.string());

    EXPECT_EQ(SoundLibrary::GetNames(), std::vector<std::string>{"Kept"});
    // Exactly one error: a broken file is reported once as a whole and not again for its parts.
    // The assertion also guards the indexing below.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(path.string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find(GetParam().Logged), std::string::npos) << log.Errors()[0];
}

// The cases are no file, text that breaks off, a map where the list of entries belongs and a list
// at the top level. The lambda names each test after its case instead of giving it a number.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundLibraryBrokenFile,
    ::testing::Values(BrokenFile{"Missing", nullptr, "cannot open"},
                      BrokenFile{"NotYaml", "SoundSources: [\n  - {SoundSource: A\n", ":"},
                      BrokenFile{"SequenceIsAMap", "SoundSources:\n  SoundSource: A\n", "is not a sequence"},
                      BrokenFile{"NotAMap", "- just\n- a list\n", "not a map"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.Name); });

// Nothing is added, but a library without entries leaves every sound the
// default: the file is named with the reason.
TEST_F(SoundLibraryTest, AnEmptyOrNullListAddsNothingAndSaysSo)
{
    // The texts are a file with nothing in it, the key with a null value and a file without the
    // key. All three count as a library with no entries and give one warning each, unlike the
    // broken files above, which give errors.
    for (const char* text : {"", "SoundSources:\n", "SoundLibrary: Untitled\n"}) {
        TestSupport::LogCapture log;
        const std::string path = m_Dir.Write("e.yaml", text).string();
        SoundLibrary::Deserialize(path);
        // The text is printed on failure, as the loop otherwise does not tell which of the three
        // went wrong.
        EXPECT_TRUE(SoundLibrary::GetNames().empty()) << text;
        ASSERT_EQ(log.Warnings().size(), 1u) << text;
        EXPECT_NE(log.Warnings()[0].find("SoundLibrary: " + path), std::string::npos) << log.Warnings()[0];
        EXPECT_NE(log.Warnings()[0].find("the library has no entries"), std::string::npos) << log.Warnings()[0];
    }
}

} // namespace
