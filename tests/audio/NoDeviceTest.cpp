#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Engine/audio/SoundEngine.h"
#include "Engine/audio/SoundSource.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/assetgen/WavWriter.h"

using Engine::SoundEngine;
using Engine::Audio::Sound;
using Engine::Audio::SoundSource;
using Engine::Audio::SoundSourceId;

namespace {

std::string WriteClick(const TestSupport::TempDir& dir)
{
    const auto path = dir.Path() / "click.wav";
    WavWriter::Write(path, WavWriter::ToPcm16(std::vector<float>(2205, 0.5f)), 1, 22050);
    return path.string();
}

// Everything a caller might do, on whatever device there is (or none).
void UseEverything(const std::string& path)
{
    SoundSource source("Click", path, 0.5f);
    SoundEngine::SetListenerPosition({1, 2, 3}, {0, 0, 1});
    source.Play2D(false, false, false);
    Sound sound = source.Play3D({1, 0, 0}, true, true, true);
    sound.SetVolume(0.3f);
    sound.SetPlaybackSpeed(1.5f);
    sound.SetPosition({2, 0, 0});
    sound.Resume();
    sound.Stop();
    sound.Drop();
}

} // namespace

TEST(NoDeviceTest, WithoutInitEveryCallIsANoOp)
{
    TestSupport::TempDir dir;
    const std::string path = WriteClick(dir);
    EXPECT_FALSE(SoundEngine::HasDevice());
    EXPECT_EQ(SoundEngine::GetSoundSource(path), SoundSourceId::None);
    SoundSource source("Click", path, 1.0f);
    Sound sound = source.Play2D(true, false, true);
    EXPECT_FALSE(sound);
    EXPECT_FALSE(sound.IsPlaying());
    UseEverything(path);
    float mix[4] = {1, 1, 1, 1};
    SoundEngine::RenderLoopback(mix, 2);
    EXPECT_EQ(mix[3], 0.0f);
}

// The sound library's sources are static objects destroyed after the
// application has shut the engine down; handles may outlive it too.
TEST(NoDeviceTest, AfterShutdownSourcesAndHandlesAreInert)
{
    TestSupport::TempDir dir;
    const std::string path = WriteClick(dir);
    ASSERT_TRUE(SoundEngine::InitLoopback(22050));
    auto source = std::make_unique<SoundSource>("Click", path, 1.0f);
    Sound sound = source->Play2D(true, false, true);
    ASSERT_TRUE(sound);

    SoundEngine::Shutdown();
    EXPECT_FALSE(SoundEngine::HasDevice());
    EXPECT_FALSE(sound.IsPlaying());
    sound.Stop();
    sound.Drop();
    EXPECT_FALSE(source->Play2D(false, false, true));
    source.reset();
    UseEverything(path);

    // A handle or source id from the old device means nothing to a new one.
    ASSERT_TRUE(SoundEngine::InitLoopback(22050));
    SoundSource fresh("Click", path, 1.0f);
    Sound stale = fresh.Play2D(true, false, true);
    const Sound old = stale;
    stale.Drop();
    Sound current = fresh.Play2D(true, false, true);
    old.Stop();
    EXPECT_TRUE(current.IsPlaying());
    current.Stop();
    current.Drop();
    SoundEngine::Shutdown();
}

// Without any usable output driver Init warns once and the game runs silent.
// OpenAL Soft reads its driver list once in a process, when the process first
// asks it for a device, so a list naming no driver holds only in a process of
// its own: the case runs in a fresh start of this program (gtest's
// "threadsafe" death-test style starts one), with the environment it inherits.
// That run names on its error output whatever it found wrong and exits with 0
// only when nothing was.
namespace {

[[noreturn]] void InitWithoutAnyDriverAndExit()
{
    std::string wrong;
    const auto expect = [&wrong](bool holds, const char* what) {
        if (!holds)
            wrong += std::string(what) + "\n";
    };
    TestSupport::TempDir dir;
    const std::string path = WriteClick(dir);
    {
        TestSupport::LogCapture log;
        SoundEngine::Init();
        expect(!SoundEngine::HasDevice(), "a device was opened");
        expect(log.Count("SoundEngine::Init...") == 1, "no \"SoundEngine::Init...\" line");
        expect(log.Warnings().size() == 1u, "not one warning at start");
        UseEverything(path);
        SoundEngine::Shutdown();
        expect(log.Count("SoundEngine::Shutdown...") == 1, "no \"SoundEngine::Shutdown...\" line");
        expect(log.Warnings().size() == 1u, "warnings after the start");
        if (!wrong.empty())
            wrong += "The log:\n" + log.Text();
    }
    std::fputs(wrong.c_str(), stderr);
    std::exit(wrong.empty() ? 0 : 1);
}

} // namespace

TEST(NoDeviceTest, InitWithoutAnyDeviceWarnsAndRunsSilently)
{
    const std::string style = GTEST_FLAG_GET(death_test_style);
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    const std::optional<std::string> previous = drivers ? std::optional<std::string>(drivers) : std::nullopt;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);

    EXPECT_EXIT(InitWithoutAnyDriverAndExit(), testing::ExitedWithCode(0), "");

    if (previous)
        ::setenv("ALSOFT_DRIVERS", previous->c_str(), 1);
    else
        ::unsetenv("ALSOFT_DRIVERS");
    GTEST_FLAG_SET(death_test_style, style);
}

// On the machine's default output (OpenAL Soft's null output on CI).
TEST(NoDeviceTest, DefaultDeviceInitAndShutdown)
{
    TestSupport::TempDir dir;
    const std::string path = WriteClick(dir);
    SoundEngine::Init();
    SoundEngine::Init(); // a second start keeps the first device
    UseEverything(path);
    SoundEngine::Shutdown();
    SoundEngine::Shutdown();
    EXPECT_FALSE(SoundEngine::HasDevice());
}
