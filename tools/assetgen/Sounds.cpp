// The game's sound effects, synthesised: mono, 16-bit, 22050 Hz, short.

#include <cmath>
#include <filesystem>
#include <string>

#include "Generator.h"
#include "Synth.h"
#include "WavWriter.h"

using namespace Synth;

namespace {

// Electric crackle: sparse sharp sparks over a falling zap.
Signal LightningShoot()
{
    Signal s = Silence(0.6f);
    Noise noise(11);
    // The oscillator and filters carry state from one sample to the next, so they live outside the
    // loop and are called once per sample, in order.
    Oscillator zap;
    BandPass sparkTone;
    LowPass soften;
    float spark = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // A new spark replaces the level instead of adding to it, so sparks close together cannot
        // pile up.
        if (noise.Uniform() < 0.012f)
            spark = 0.6f + 0.4f * noise.Uniform();
        // The level halves in about 46 samples, roughly 2 ms, which keeps each spark a separate
        // click.
        spark *= 0.985f;
        const float crackle = soften.Process(sparkTone.Process(noise.Next() * spark, 3200.0f, 1.2f), 5000.0f);
        // The pitch drops from 1780 Hz at the start to about 770 Hz at 0.2 s and 260 Hz at the
        // end.
        const float sweep = 1600.0f * std::exp(-t * 5.0f) + 180.0f;
        const float buzz = zap.SoftSaw(sweep) * Envelope(t, 0.005f, 0.12f);
        // The outer envelope also covers the buzz, which already has a shorter one, so the crackle
        // outlasts it.
        s[i] = (1.6f * crackle + 0.45f * buzz) * Envelope(t, 0.003f, 0.22f);
    }
    return s;
}

// Charging hum that rises and crackles more and more.
Signal LightningCast()
{
    Signal s = Silence(0.8f);
    Noise noise(12);
    Oscillator hum, tremolo;
    BandPass sparkTone;
    float spark = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float rise = t / 0.8f;
        // The threshold climbs from 0.002 to 0.012, making sparks about six times as frequent at
        // the end as at the start.
        if (noise.Uniform() < 0.002f + 0.01f * rise)
            spark = 0.5f + 0.5f * noise.Uniform();
        spark *= 0.98f;
        const float crackle = sparkTone.Process(noise.Next() * spark, 2800.0f, 1.5f);
        const float body = hum.SoftSaw(110.0f + 160.0f * rise) * (0.7f + 0.3f * tremolo.Sine(18.0f));
        // Rises over 0.3 s, holds, then falls to zero in the last 0.08 s; at 0.76 s it is 0.5. The
        // 0.8 here and in rise repeats the signal's length, so change them together: past 0.8 s
        // the second factor would turn negative and grow.
        const float envelope = std::min(1.0f, t / 0.3f) * std::min(1.0f, (0.8f - t) / 0.08f);
        s[i] = (0.35f * body + 1.2f * crackle) * envelope;
    }
    return s;
}

// A crack, then a long low rumble that rolls.
Signal Thunder()
{
    Signal s = Silence(2.2f);
    Noise noise(13);
    LowPass rumble, rumble2, crack;
    Oscillator roll;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        const float white = noise.Next();
        // Two low-pass filters in series cut the highs more steeply than one; the factor 6 makes
        // up for the level they take away. The same white noise feeds the crack, so both parts
        // come from one source.
        const float low = rumble2.Process(rumble.Process(white, 260.0f), 180.0f) * 6.0f;
        const float sharp = crack.Process(white, 2500.0f) * Envelope(t, 0.002f, 0.06f);
        // The roll speeds up from 2.3 to 4.5 cycles per second over the sound, moving the gain
        // between 0.3 and 1.
        const float rolling = 0.65f + 0.35f * roll.Sine(2.3f + t);
        s[i] = sharp * 0.9f + low * Envelope(t, 0.05f, 0.7f) * rolling;
    }
    return s;
}

// Ignition: a soft rising whoosh with a warm low flutter.
Signal FireballCast()
{
    Signal s = Silence(0.8f);
    Noise noise(14);
    BandPass whoosh;
    LowPass flutterFilter;
    Oscillator flutter;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The band's centre climbs evenly from 300 to 2100 Hz, which is what makes the whoosh
        // rise.
        const float centre = 300.0f + 1800.0f * (t / 0.8f);
        const float air = whoosh.Process(noise.Next(), centre, 1.5f);
        // Draws its own noise value instead of reusing the one for the air, so the two layers do
        // not move in step.
        const float body = flutterFilter.Process(noise.Next(), 220.0f) * (0.6f + 0.4f * flutter.Sine(13.0f));
        const float envelope = std::min(1.0f, t / 0.35f) * std::min(1.0f, (0.8f - t) / 0.25f);
        s[i] = (air + 3.0f * body) * envelope;
    }
    return s;
}

// The ball leaves the hand: a whoosh that swells and falls away.
Signal FireballShoot()
{
    Signal s = Silence(0.7f);
    Noise noise(15);
    BandPass whoosh;
    LowPass roar;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // Here the centre falls, from 1650 Hz to about 490 Hz at the end, so the ball seems to
        // move away.
        const float centre = 1400.0f * std::exp(-t * 2.5f) + 250.0f;
        const float air = whoosh.Process(noise.Next(), centre, 2.0f);
        const float low = roar.Process(noise.Next(), 300.0f) * 2.5f;
        s[i] = (air + low) * Envelope(t, 0.06f, 0.18f);
    }
    return s;
}

// A thud with a burst of debris.
Signal Impact()
{
    Signal s = Silence(0.6f);
    Noise noise(16);
    Oscillator thump;
    LowPass debris;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The pitch dives from 135 Hz towards 45 Hz and is already near 60 Hz after 0.1 s; that
        // quick drop makes it a thud, not a steady tone.
        const float body = thump.Sine(45.0f + 90.0f * std::exp(-t * 18.0f)) * Envelope(t, 0.002f, 0.12f);
        // The cutoff closes from 2000 Hz towards 200 Hz, so the debris gets duller as it fades.
        const float burst = debris.Process(noise.Next(), 1800.0f * std::exp(-t * 6.0f) + 200.0f) *
                            Envelope(t, 0.001f, 0.09f) * 2.0f;
        s[i] = body + burst;
    }
    return s;
}

// A bright three-note chime.
Signal CollectItem()
{
    Signal s = Silence(0.45f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f}; // C6, E6, G6
    for (int n = 0; n < 3; ++n) {
        Oscillator tone, overtone;
        const float start = 0.06f * n;
        // Each note begins 0.06 s after the one before, the second near sample 1323, and is added
        // up to the end of the signal, so earlier notes ring on under later ones.
        for (std::size_t i = static_cast<std::size_t>(start * SampleRate); i < s.size(); ++i) {
            const float t = Time(i) - start;
            s[i] += (tone.Sine(notes[n]) + 0.25f * overtone.Sine(2.0f * notes[n])) * Envelope(t, 0.004f, 0.09f);
        }
    }
    return s;
}

// A shimmering major chord that swells (played sped up while held).
Signal LightCast()
{
    Signal s = Silence(1.0f);
    const float chord[] = {880.0f, 1108.7f, 1318.5f, 1760.0f}; // A5 major
    Oscillator voices[4], vibrato;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // All four voices are scaled by the same ratio, so the chord stays in tune with itself; at
        // 880 Hz the swing is about 3.5 Hz either way.
        const float wobble = 1.0f + 0.004f * vibrato.Sine(6.0f);
        float sum = 0.0f;
        // Higher voices are quieter: their weights are 1, 0.67, 0.5 and 0.4.
        for (int v = 0; v < 4; ++v)
            sum += voices[v].Sine(chord[v] * wobble) / (1.0f + v * 0.5f);
        s[i] = sum * std::min(1.0f, t / 0.25f) * std::min(1.0f, (1.0f - t) / 0.3f);
    }
    return s;
}

// A warm rising arpeggio over a soft pad.
Signal Healing()
{
    Signal s = Silence(1.2f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f}; // C5 E5 G5 C6
    Oscillator pad, padFifth;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The pad assigns its samples while the notes below add theirs, so this loop has to come
        // first. Its two tones, a fifth apart, lie an octave below the first and third notes.
        s[i] = 0.3f * (pad.Sine(261.6f) + 0.5f * padFifth.Sine(392.0f)) * std::min(1.0f, t / 0.2f) *
               std::min(1.0f, (1.2f - t) / 0.4f);
    }
    for (int n = 0; n < 4; ++n) {
        Oscillator tone;
        const float start = 0.12f * n;
        for (std::size_t i = static_cast<std::size_t>(start * SampleRate); i < s.size(); ++i) {
            const float t = Time(i) - start;
            s[i] += 0.6f * tone.Sine(notes[n]) * Envelope(t, 0.02f, 0.25f);
        }
    }
    return s;
}

// A monster's breathing growl, looped while it lives.
Signal MonsterLive()
{
    Signal s = Silence(2.2f);
    Noise noise(17);
    Oscillator voice, breath;
    BandPass formant, formant2;
    LowPass rasp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Swings between 0.1 and 1 once a second. It drives the loudness and also lifts the pitch
        // slightly, from about 68.6 to 74 Hz, so louder breaths sound more strained.
        const float swell = 0.55f + 0.45f * breath.Sine(1.0f);
        const float source = voice.SoftSaw(68.0f + 6.0f * swell) + 0.6f * rasp.Process(noise.Next(), 900.0f);
        // Both band-pass filters hear the same source side by side; their two resonances give the
        // growl a throat-like colour.
        s[i] = (formant.Process(source, 420.0f, 3.0f) + 0.6f * formant2.Process(source, 1100.0f, 4.0f)) * swell;
    }
    // Works on the finished samples, so it comes after the loop. The recipe must stay marked as
    // looped, or FadeEnds would undo the join.
    MakeLoop(s, 0.2f);
    return s;
}

// A falling groan that dies away.
Signal MonsterDeath()
{
    Signal s = Silence(1.5f);
    Noise noise(18);
    Oscillator voice;
    BandPass formant;
    LowPass rasp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = Time(i);
        // The voice sinks from 185 Hz to about 60 Hz, while the resonance below slides from 580 to
        // about 390 Hz.
        const float pitch = 150.0f * std::exp(-t * 1.2f) + 35.0f;
        const float source = voice.SoftSaw(pitch) + 0.8f * rasp.Process(noise.Next(), 700.0f);
        s[i] = formant.Process(source, 380.0f + 200.0f * std::exp(-t * 2.0f), 2.5f) * Envelope(t, 0.04f, 0.5f);
    }
    return s;
}

// Two steps on earth and gravel in one second, looped while walking.
Signal Footsteps()
{
    Signal s = Silence(1.0f);
    Noise noise(19);
    for (const float start : {0.0f, 0.5f}) {
        // Fresh filters for each step keep the first from colouring the second. The noise runs on
        // across both, so the two steps are not identical.
        LowPass thud, thud2;
        BandPass gravel;
        for (std::size_t i = static_cast<std::size_t>(start * SampleRate); i < s.size(); ++i) {
            const float t = Time(i) - start;
            // Each step stops after 0.25 s. The second is over by 0.75 s, so the loop's end is
            // silent and needs no MakeLoop.
            if (t > 0.25f)
                break;
            const float white = noise.Next();
            const float low = thud2.Process(thud.Process(white, 400.0f), 300.0f) * 8.0f * Envelope(t, 0.004f, 0.03f);
            const float grit = gravel.Process(white, 2500.0f, 1.0f) * Envelope(t, 0.01f, 0.05f) * 0.5f;
            s[i] += low + grit;
        }
    }
    return s;
}

// One output file: its name inside the sounds folder and the function that builds its samples.
// Looped is a promise that the ends already join, since it turns the end fades off.
struct Recipe {
    const char* File;
    Signal (*Make)();
    bool Looped;
};

// Every function creates its own noise, oscillators and filters, so entries can be added or
// reordered without changing the other sounds.
const Recipe Recipes[] = {
    {"lightning-shoot.wav", LightningShoot, false},
    {"lightning-cast.wav", LightningCast, false},
    {"thunder.wav", Thunder, false},
    {"fireball-cast.wav", FireballCast, false},
    {"fireball-shoot.wav", FireballShoot, false},
    {"impact.wav", Impact, false},
    {"collect-item.wav", CollectItem, false},
    {"light-cast.wav", LightCast, false},
    {"healing.wav", Healing, false},
    {"monster-live.wav", MonsterLive, true},
    {"monster-death.wav", MonsterDeath, false},
    {"footsteps.wav", Footsteps, true},
};

void GenerateSounds(const std::filesystem::path& assets)
{
    const auto folder = assets / "sounds";
    std::filesystem::create_directories(folder);
    for (const Recipe& recipe : Recipes) {
        // The functions only balance their layers against each other; the final level is set here.
        // Drift is removed before normalising, because taking an offset out afterwards would move
        // the peaks again.
        Signal signal = recipe.Make();
        RemoveDrift(signal);
        Normalize(signal, 0.8f);
        // A loop's ends already meet; fading them would put a gap in it.
        if (!recipe.Looped)
            FadeEnds(signal);
        WavWriter::Write(folder / recipe.File, WavWriter::ToPcm16(signal), 1, SampleRate);
    }
}

AssetGenerator s_Sounds("sound effects", GenerateSounds);

} // namespace
