#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Classes/PlayerRunFixture.h"
#include "Tests/Runtime/Utilities/TestFiles.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"

// The player on bundles that use the 2D physics and audio modules: a box falling onto a static ground,
// and a looping 440 Hz clip mixed into a WAV file and played on a sound device.
namespace
{
// The first channel of a float WAV file as the audio kit writes it (44-byte header).
struct Mix
{
    int rate = 0;
    std::vector<float> samples;
};

bool ReadMix(const std::string& path, Mix& mix)
{
    std::string bytes;
    if (!ReadTestFile(path, bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0)
        return false;
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t dataBytes = 0;
    std::memcpy(&format, bytes.data() + 20, 2);
    std::memcpy(&channels, bytes.data() + 22, 2);
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    // The sizes are written when the output closes: a clean quit leaves them right.
    if (format != 3 || channels == 0 || dataBytes != bytes.size() - 44)
        return false;
    mix.rate = static_cast<int>(rate);
    const size_t frames = dataBytes / (4u * channels);
    mix.samples.resize(frames);
    for (size_t i = 0; i < frames; ++i)
        std::memcpy(&mix.samples[i], bytes.data() + 44 + i * 4u * channels, 4);
    return true;
}

const float kSilence = 1e-4f;

// Where the sound is: the first and one past the last sample above the silence level.
std::pair<size_t, size_t> SoundingSpan(const std::vector<float>& samples)
{
    size_t first = samples.size();
    size_t end = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > kSilence)
        {
            first = std::min(first, i);
            end = i + 1;
        }
    return {first, end};
}

// The frequency the zero crossings of [first, end) fit: half the crossings between the first and the
// last, over the time between them, each crossing placed between its two samples.
double CrossingFrequency(const std::vector<float>& samples, size_t first, size_t end, int rate)
{
    double firstCrossing = -1;
    double lastCrossing = -1;
    int crossings = 0;
    for (size_t i = first + 1; i < end; ++i)
    {
        const float a = samples[i - 1];
        const float b = samples[i];
        if ((a < 0) == (b < 0))
            continue;
        const double at = static_cast<double>(i - 1) + a / (a - b);
        if (firstCrossing < 0)
            firstCrossing = at;
        lastCrossing = at;
        ++crossings;
    }
    if (crossings < 2)
        return 0;
    return (crossings - 1) / 2.0 / ((lastCrossing - firstCrossing) / rate);
}

class PhysicsAudioRunTest : public PlayerRunFixture
{
protected:
    // The looping-tone bundle with its script's fields set to `fields`.
    void WriteToneBundle(const std::string& fields)
    {
        // One second of a 440 Hz sine at 48 kHz: exactly 440 periods, so the loop has no seam.
        std::vector<float> tone(48000);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
        const std::vector<uint8_t> wav = MakePcm16Wav(tone, 1, 48000);
        ASSERT_TRUE(WriteTestFile(m_Folder / "Tone.wav", std::string(wav.begin(), wav.end())));
        WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/LoopingTone.json",
                    "\"pauseAfter\": 0, \"quitAfter\": 0.5", fields);
    }
};
} // namespace

// The box starts at y = 3 over a ground whose top is at 0.5. Each collider keeps the default contact
// offset of 0.01 around its shape, so the two touch when the box is at 1 + 2 * 0.01; the solver lets
// them overlap by a little less than a centimetre. The script sees it there from 2 s on, and its one
// OnCollisionEnter2D names the ground.
TEST_F(PhysicsAudioRunTest, ABoxFallsOntoTheGroundAndRestsThere)
{
    WriteBundle(std::string(VURUZ_FIXTURES_DIR) + "/Bundles/RestingBox.json", "\"quitAfterSeconds\": 0",
                "\"quitAfterSeconds\": 2.5");
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    const std::vector<std::pair<float, float>> heights = BodyWatcherHeights(run.output);
    ASSERT_FALSE(heights.empty()) << run.output;
    EXPECT_GT(heights.front().second, 2.9f);
    const float contactHeight = 1.0f + 2 * 0.01f;
    int settled = 0;
    float farthest = 0;
    for (const auto& [time, y] : heights)
        if (time >= 2.0f)
        {
            farthest = std::max(farthest, std::fabs(y - contactHeight));
            ++settled;
        }
    EXPECT_GT(settled, 0) << "the run ended before 2 s: last time " << heights.back().first;
    EXPECT_LE(farthest, 0.01f);
    EXPECT_EQ(1, CountOf(run.output, "BodyWatcher: OnCollisionEnter2D"));
    EXPECT_EQ(1, CountOf(run.output, "BodyWatcher: OnCollisionEnter2D collider Ground\n"));
}

// A looping 440 Hz clip plays from the first scene's start into the WAV file. Paused by its script,
// the source falls silent for the rest of the run; unpaused, it sounds until the quit, which stops it
// before the clean-up disables the scene's scripts.
TEST_F(PhysicsAudioRunTest, ALoopingToneReachesTheWavFileAndFallsSilentWhenPaused)
{
    const struct
    {
        const char* fields;
        bool pauses;
    } cases[] = {{"\"pauseAfter\": 0, \"quitAfter\": 0.4", false},
                 {"\"pauseAfter\": 0.3, \"quitAfter\": 0.6", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fields);
        WriteToneBundle(c.fields);
        const std::string output = m_Folder / "mix.wav";
        std::remove(output.c_str());
        const PlayerRunResult run = Run("'" + Bundle() + "' -audio-wav '" + output + "'");
        ASSERT_EQ(0, run.exitCode) << run.output;
        Mix mix;
        ASSERT_TRUE(ReadMix(output, mix)) << run.output;
        ASSERT_GT(mix.rate, 0);
        const auto [first, end] = SoundingSpan(mix.samples);
        ASSERT_LT(first, end) << "the mix is silent\n" << run.output;
        // At least a tenth of a second of the tone, and its crossings fit 440 Hz within 1 %.
        ASSERT_GT(end - first, static_cast<size_t>(mix.rate / 10)) << run.output;
        EXPECT_NEAR(440.0, CrossingFrequency(mix.samples, first, end, mix.rate), 4.4) << run.output;
        if (c.pauses)
        {
            EXPECT_EQ(1, CountOf(run.output, "SoundPauser: paused\n")) << run.output;
            // The pause came 0.3 s of audio clock before the quit: a tenth of a second is silent at least.
            EXPECT_GT(mix.samples.size() - end, static_cast<size_t>(mix.rate / 10)) << run.output;
        }
        EXPECT_EQ(0, CountOf(run.output, "SoundPauser: no audio source")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "SoundPauser: quitting\n")) << run.output;
        EXPECT_EQ(1, CountOf(run.output, "SoundPauser: OnDisable, the source is stopped\n")) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "the source plays")) << run.output;
    }
}

namespace
{
// The first channel of what SDL's disk audio driver wrote: the kit's float stereo, as it asked.
std::vector<float> ReadDiskAudio(const std::string& path)
{
    std::string bytes;
    std::vector<float> samples;
    if (!ReadTestFile(path, bytes))
        return samples;
    samples.resize(bytes.size() / 8);
    for (size_t i = 0; i < samples.size(); ++i)
        std::memcpy(&samples[i], bytes.data() + i * 8, 4);
    return samples;
}

// The longest stretch without a gap of silence: a device that a loaded machine's mixer falls behind
// plays silence between blocks, which the crossings must not count.
std::pair<size_t, size_t> LongestSoundingStretch(const std::vector<float>& samples)
{
    const size_t kGap = 16;  // a 440 Hz sine is near zero for a sample or two at a crossing
    std::pair<size_t, size_t> longest(0, 0);
    std::pair<size_t, size_t> current(0, 0);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        if (std::fabs(samples[i]) <= kSilence)
            continue;
        if (current.second == 0 || i - current.second >= kGap)
            current.first = i;
        current.second = i + 1;
        if (current.second - current.first > longest.second - longest.first)
            longest = current;
    }
    return longest;
}

class SoundDeviceRunTest : public PhysicsAudioRunTest
{
protected:
    void SetUp() override
    {
        PhysicsAudioRunTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (m_Folder / "device.raw").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        PhysicsAudioRunTest::TearDown();
    }
};
} // namespace

// The looping tone reaches the sound device (SDL's disk driver, which writes what it plays into a
// file in real time) headless by default and always with a window; -nosound and -audio-wav keep a
// headless run off the device. A device that does not open is one line, and the run goes on.
TEST_F(SoundDeviceRunTest, TheMixReachesTheSoundDeviceUnlessAHeadlessRunOptsOut)
{
    WriteToneBundle("\"pauseAfter\": 0, \"quitAfter\": 1");
    const std::string device = m_Folder / "device.raw";
    const std::string wav = m_Folder / "mix.wav";
    const struct
    {
        const char* options;
        bool plays;
    } cases[] = {{"", true}, {"--window -nosound", true}, {"-nosound", false}, {"-audio-wav 'mix.wav'", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        std::remove(device.c_str());
        std::remove(wav.c_str());
        const PlayerRunResult run = Run("'" + Bundle() + "' " + c.options);
        ASSERT_EQ(0, run.exitCode) << run.output;
        EXPECT_EQ(0, CountOf(run.output, "No sound device")) << run.output;
        const std::vector<float> samples = ReadDiskAudio(device);
        if (!c.plays)
        {
            EXPECT_TRUE(samples.empty()) << run.output;
            continue;
        }
        const auto [first, end] = LongestSoundingStretch(samples);
        ASSERT_LT(first, end) << "the device heard silence\n" << run.output;
        ASSERT_GT(end - first, size_t(48000 / 10)) << run.output;
        EXPECT_NEAR(440.0, CrossingFrequency(samples, first, end, 48000), 4.4) << run.output;
    }

    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const PlayerRunResult run = Run("'" + Bundle() + "'");
    ASSERT_EQ(0, run.exitCode) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "No sound device (")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "the game plays without sound\n")) << run.output;
    EXPECT_EQ(1, CountOf(run.output, "SoundPauser: quitting\n")) << run.output;
}
