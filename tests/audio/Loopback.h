#pragma once

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "support/Loudness.h"
#include "support/TempDir.h"

namespace AudioTest {

constexpr int SampleRate = TestSupport::LoopbackSampleRate;

using TestSupport::Levels;

// The sound engine on OpenAL Soft's loopback device, so a test hears exactly
// what the engine mixes, on machines with or without sound hardware.
class LoopbackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sine tone file: one amplitude per channel (an amplitude of 0 leaves
    // that channel silent).
    std::filesystem::path WriteTone(const std::string& name, float seconds,
                                    const std::vector<float>& channelAmplitudes = {0.5f},
                                    float frequency = 440.0f) const;

    // Mixes the next stretch and measures it.
    static Levels Render(float seconds);

    TestSupport::TempDir m_Dir;
};

} // namespace AudioTest
