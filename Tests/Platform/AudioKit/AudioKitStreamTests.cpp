/*
 * Plays user-made sounds whose read callbacks generate a known ramp, then compares the captured
 * output with that ramp frame by frame. A callback finds its state through the sound's user data,
 * so each sound carries a pointer to a struct that lives on the test's stack. A test creates the
 * sound, plays it and calls pump, which mixes 1024 frames per block and brings about the reads;
 * end callbacks arrive only at the following update. The callback state is mostly plain fields, so
 * tests look at it between pumps, and the two tests that use a second thread add a mutex and a
 * condition variable.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace AudioKitTest;

namespace
{
// A ramp that float samples carry exactly: stream frame n has the value (n mod 997) / 1024.
float RampAt(uint64_t frame)
{
    // The period 997 shares no factor with the 1024-frame block, so a repeated or dropped block
    // shows. Frame 1024 has the value 27/1024, not the 0 that a replay of the first block would
    // give.
    return float(frame % 997) / 1024.0f;
}

// What a read callback serves: the ramp from `next` on, in the chosen format.
struct RampSource
{
    // CreateRamp copies channels and format into the sound's description, while RampRead takes
    // them from here at each read. Set both before creating the sound and leave them alone while
    // it plays.
    int channels = 1;
    int format = kFormatPcmFloat;
    // Counted in frames, not bytes or samples. A successful read moves it on and RampSeek
    // overwrites it.
    unsigned next = 0;
    int notReadyReads = 0;  // answer 54 this many times before serving
    bool endOfFile = false; // answer 22 from now on
    std::vector<unsigned> seeks;
    // Frames given by each successful read, in order; refused reads leave no entry.
    std::vector<unsigned> readFrames;
    std::thread::id readThread;
};

// The cast is unchecked: the user data has to point at a RampSource, or at a struct that has one
// as its first member.
RampSource* SourceOf(FMOD::Sound* sound)
{
    void* data = nullptr;
    sound->getUserData(&data);
    return static_cast<RampSource*>(data);
}

// Both refusals return before the buffer, `next` or readFrames is touched, so a read tried again
// later gets the very frames it was refused. End of file is tested first and so wins over pending
// not-ready answers.
FMOD_RESULT RampRead(FMOD::Sound* sound, void* data, unsigned length)
{
    RampSource* source = SourceOf(sound);
    source->readThread = std::this_thread::get_id();
    if (source->endOfFile)
        return kAudioErrFileEof;
    if (source->notReadyReads > 0)
    {
        --source->notReadyReads;
        return kAudioErrNotReady;
    }
    const unsigned bytesPerSample = source->format == kFormatPcm16 ? 2 : 4;
    // The length comes in bytes. 2800 bytes hold 700 frames of mono float and also 700 frames of
    // stereo 16-bit.
    const unsigned frames = length / (bytesPerSample * unsigned(source->channels));
    uint8_t* out = static_cast<uint8_t*>(data);
    for (unsigned f = 0; f < frames; ++f)
        for (int c = 0; c < source->channels; ++c)
        {
            // The second channel carries the ramp negated, so a swap of sides would show.
            const float value = c == 0 ? RampAt(source->next + f) : -RampAt(source->next + f);
            if (source->format == kFormatPcm16)
            {
                // A ramp value k/1024 becomes exactly k * 32, at most 996 * 32 = 31872, so neither
                // sign overflows 16 bits.
                const int16_t v = int16_t(std::lround(value * 32768.0f));
                // The output is addressed as bytes, and memcpy stores a sample there without
                // relying on alignment.
                std::memcpy(out, &v, 2);
            }
            else
                std::memcpy(out, &value, 4);
            out += bytesPerSample;
        }
    source->next += frames;
    source->readFrames.push_back(frames);
    return kAudioOk;
}

// Moving `next` makes the following read serve the ramp from the new place, so a test can check a
// seek both in the list and in the sound. The checks are EXPECT because gtest's ASSERT macros need
// a function that returns void.
FMOD_RESULT RampSeek(FMOD::Sound* sound, int subSound, unsigned position, FMOD_TIMEUNIT unit)
{
    RampSource* source = SourceOf(sound);
    EXPECT_EQ(0, subSound);
    EXPECT_EQ(FMOD_TIMEUNIT_PCM, unit);
    source->seeks.push_back(position);
    source->next = position;
    return kAudioOk;
}

// The result code goes to kit.lastResult and the sound is returned, null when creation was
// refused. The sound keeps a pointer to `source`, not a copy, which lets a test change the
// callback's behaviour between pumps.
FMOD::Sound* CreateRamp(PumpedSystem& kit, RampSource& source, unsigned mode, unsigned frames, int rate = 48000)
{
    AudioKitCreateSoundInfo info = {};
    info.cbsize = sizeof(info);
    const unsigned bytesPerSample = source.format == kFormatPcm16 ? 2 : 4;
    // The all-ones length stands for a stream without an end and must pass through unscaled, as
    // the multiplication would wrap it to another number. Otherwise frames become bytes: 5000
    // frames of stereo 16-bit are 20000.
    info.length = frames == 0xFFFFFFFFu ? frames : frames * bytesPerSample * unsigned(source.channels);
    info.numchannels = source.channels;
    info.defaultfrequency = rate;
    info.format = source.format;
    // 700 does not divide the 1024-frame block, so reads and blocks end at different places and
    // the joins between them get tested.
    info.decodebuffersize = 700;
    info.userdata = &source;
    info.pcmreadcallback = RampRead;
    info.pcmsetposcallback = RampSeek;
    FMOD::Sound* sound = nullptr;
    kit.lastResult = kit.system->createSound(nullptr, mode | kModeOpenUser, &info, &sound);
    return sound;
}

// A failed play is reported here but does not stop the test; callers that cannot go on without a
// channel assert on the returned pointer.
FMOD::Channel* Play(PumpedSystem& kit, FMOD::Sound* sound)
{
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channel));
    return channel;
}

// The left output sample of frame n.
float Left(const std::vector<float>& out, size_t n)
{
    // Captured output is interleaved stereo, so frame n starts at index 2n and its right sample
    // follows.
    return out[n * 2];
}
}

// One combination of open mode, channel count and sample format; all of them run through the same
// test body.
struct UserSoundCase
{
    const char* name;
    unsigned mode;
    int channels;
    int format;
};

class AudioKitUserSounds : public ::testing::TestWithParam<UserSoundCase>
{
};

TEST_P(AudioKitUserSounds, PlayWhatTheReadCallbackGives)
{
    const UserSoundCase& c = GetParam();
    PumpedSystem kit;
    RampSource source;
    // These go in before CreateRamp, which derives the byte length and the sound's format from
    // them.
    source.channels = c.channels;
    source.format = c.format;
    FMOD::Sound* sound = CreateRamp(kit, source, c.mode, 5000);
    ASSERT_EQ(0, kit.lastResult);
    unsigned length = 0;
    ASSERT_EQ(0, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
    // The length was given in bytes and comes back in frames, whatever the sample size and channel
    // count.
    EXPECT_EQ(5000u, length);
    ASSERT_NE(nullptr, Play(kit, sound));
    ASSERT_EQ(0, kit.system->pump(3));
    const std::vector<float> out = kit.Captured();
    // Three blocks of 1024 stereo frames. The sound has 5000 frames, so its end stays outside the
    // comparison.
    ASSERT_EQ(3072u * 2, out.size());
    // Float samples must come through exactly; 16-bit ones may be off by one step from the
    // conversion.
    const float tolerance = c.format == kFormatPcm16 ? 1.0f / 32768.0f : 0.0f;
    for (size_t n = 0; n < 3072; ++n)
    {
        ASSERT_NEAR(RampAt(n), out[n * 2], tolerance) << n;
        // A mono source has to reach both sides alike, while a stereo source must keep its negated
        // channel on the right.
        ASSERT_NEAR(c.channels == 1 ? RampAt(n) : -RampAt(n), out[n * 2 + 1], tolerance) << n;
    }
    // Reads never ask for more than the decode buffer at a time.
    for (unsigned frames : source.readFrames)
        EXPECT_LE(frames, 700u);
}

// The lambda turns each name into part of the test's name, so names must be unique and free of
// spaces and punctuation, as gtest demands.
INSTANTIATE_TEST_SUITE_P(Modes, AudioKitUserSounds,
                         ::testing::Values(UserSoundCase{"StreamFloatMono", kModeCreateStream, 1, kFormatPcmFloat},
                                           UserSoundCase{"StreamPcm16Stereo", kModeCreateStream, 2, kFormatPcm16},
                                           UserSoundCase{"SampleFloatStereo", kModeCreateSample, 2, kFormatPcmFloat},
                                           UserSoundCase{"SamplePcm16Mono", kModeCreateSample, 1, kFormatPcm16}),
                         [](const ::testing::TestParamInfo<UserSoundCase>& info) { return std::string(info.param.name); });

TEST(AudioKitStreams, ReadsRunOnTheMixerThreadAheadOfEachBlock)
{
    PumpedSystem kit;
    RampSource source;
    FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream, 0xFFFFFFFFu);
    ASSERT_EQ(0, kit.lastResult);
    // Nothing is read before the stream plays.
    EXPECT_TRUE(source.readFrames.empty());
    ASSERT_NE(nullptr, Play(kit, sound));
    ASSERT_EQ(0, kit.system->pump(1));
    // A default thread id differs from every running thread, so this would also hold if no read
    // had happened; the count of frames below rules that out.
    EXPECT_NE(std::this_thread::get_id(), source.readThread);
    unsigned read = 0;
    for (unsigned frames : source.readFrames)
        read += frames;
    // Reading stops once the block is covered, so the surplus stays below one decode buffer. Two
    // reads of 700 give 1400, which lies between 1024 and 1724.
    EXPECT_GE(read, 1024u);
    EXPECT_LT(read, 1024u + 700u);
}

TEST(AudioKitStreams, StarvingStreamIsSilentAndLosesNoFrames)
{
    PumpedSystem kit;
    RampSource source;
    // One refused read costs one block, so two refusals keep the stream silent for the first two
    // pumps and the third one plays.
    source.notReadyReads = 2;
    FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream, 0xFFFFFFFFu);
    FMOD::Channel* channel = Play(kit, sound);
    ASSERT_EQ(0, kit.system->pump(2));
    // Starts at 1 so that the expected 0 has to come from getPosition.
    unsigned position = 1;
    ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(0u, position);
    ASSERT_EQ(0, kit.system->pump(1));
    const std::vector<float> out = kit.Captured();
    ASSERT_EQ(3072u * 2, out.size());
    for (size_t n = 0; n < 2048; ++n)
        ASSERT_EQ(0.0f, out[n]) << n;
    // The third block begins at ramp frame 0: the silent blocks used up no stream frames.
    for (size_t n = 0; n < 1024; ++n)
        ASSERT_EQ(RampAt(n), Left(out, 2048 + n)) << n;
    // Not-ready means try again later; unlike end of file, it must not end the channel.
    bool playing = false;
    ASSERT_EQ(0, channel->isPlaying(&playing));
    EXPECT_TRUE(playing);
}

TEST(AudioKitStreams, HalfRateStreamAdvancesHalfAndInterpolates)
{
    PumpedSystem kit;
    RampSource source;
    FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream, 0xFFFFFFFFu, 24000);
    FMOD::Channel* channel = Play(kit, sound);
    ASSERT_EQ(0, kit.system->pump(2));
    unsigned position = 0;
    ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
    // 2048 output frames at 48000 take 1024 frames of a 24000 stream.
    EXPECT_EQ(1024u, position);
    const std::vector<float> out = kit.Captured();
    // Every other output frame lies halfway between two stream frames (the ramp steps back at 997).
    for (size_t n = 0; n + 1 < 2048; n += 2)
    {
        ASSERT_FLOAT_EQ(RampAt(n / 2), Left(out, n)) << n;
        // Output frame 1993 lies between ramp values 996/1024 and 0, where the half-step sum does
        // not apply, so that pair is left out. Elsewhere output frame 3, for one, lies between
        // stream frames 1 and 2 and has the value 1.5/1024.
        if ((n / 2 + 1) % 997 != 0)
        {
            ASSERT_FLOAT_EQ(RampAt(n / 2) + 0.5f / 1024.0f, Left(out, n + 1)) << n;
        }
    }
}

TEST(AudioKitStreams, FiniteStreamEndsAndLoopingStreamStartsOver)
{
    // Declared ahead of the kit, so it is destroyed after it and outlives the channel that reports
    // to it.
    EndCallbackCounter ends;
    {
        PumpedSystem kit;
        RampSource source;
        FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream | kModeLoopOff, 1500);
        FMOD::Channel* channel = Play(kit, sound);
        ends.Watch(channel);
        // The stream runs out 476 frames into the second block; the rest of that block and the
        // third must be silent.
        ASSERT_EQ(0, kit.system->pump(3));
        const std::vector<float> out = kit.Captured();
        for (size_t n = 0; n < 1500; ++n)
            ASSERT_EQ(RampAt(n), Left(out, n)) << n;
        for (size_t n = 1500; n < 3072; ++n)
            ASSERT_EQ(0.0f, Left(out, n)) << n;
        // Mixing past the end does not call back by itself; the notice waits for update and then
        // comes once.
        EXPECT_EQ(0, ends.count);
        ASSERT_EQ(0, kit.system->update());
        EXPECT_EQ(1, ends.count);
    }
    {
        PumpedSystem kit;
        RampSource source;
        FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream | kModeLoopNormal, 1500);
        FMOD::Channel* channel = Play(kit, sound);
        ASSERT_EQ(0, kit.system->pump(3));
        const std::vector<float> out = kit.Captured();
        // The output restarts at frames 1500 and 3000 with no gap, in the middle of a block both
        // times.
        for (size_t n = 0; n < 3072; ++n)
            ASSERT_EQ(RampAt(n % 1500), Left(out, n)) << n;
        ASSERT_FALSE(source.seeks.empty());
        // The jump back goes through the position callback; without it RampRead would carry on
        // with frame 1500.
        EXPECT_EQ(0u, source.seeks.front());
        unsigned position = 0;
        ASSERT_EQ(0, channel->getPosition(&position, FMOD_TIMEUNIT_PCM));
        // Two full passes make 3000 frames, which leaves the position at 72.
        EXPECT_EQ(3072u % 1500u, position);
    }
}

TEST(AudioKitStreams, SeekTellsTheCallbackAndPlaysOnFromThere)
{
    PumpedSystem kit;
    RampSource source;
    FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream, 100000);
    FMOD::Channel* channel = Play(kit, sound);
    ASSERT_EQ(0, kit.system->pump(1));
    ASSERT_EQ(0, channel->setPosition(50000, FMOD_TIMEUNIT_PCM));
    ASSERT_EQ(0, kit.system->pump(1));
    // Exactly one seek is expected, so starting the stream does not count as one.
    ASSERT_EQ(std::vector<unsigned>{50000u}, source.seeks);
    const std::vector<float> out = kit.Captured();
    // Frames read ahead before the seek must be dropped. Output frame 1024 has to be 150/1024,
    // from stream frame 50000, and not 27/1024, from the frame that would have come next.
    for (size_t n = 0; n < 1024; ++n)
        ASSERT_EQ(RampAt(50000 + n), Left(out, 1024 + n)) << n;
}

TEST(AudioKitStreams, EndOfFileFromTheCallbackEndsTheStream)
{
    EndCallbackCounter ends;
    PumpedSystem kit;
    RampSource source;
    // With no length to run out, only the callback's answer can end this stream.
    FMOD::Sound* sound = CreateRamp(kit, source, kModeCreateStream, 0xFFFFFFFFu);
    FMOD::Channel* channel = Play(kit, sound);
    ends.Watch(channel);
    ASSERT_EQ(0, kit.system->pump(1));
    source.endOfFile = true;
    // Frames already read ahead, fewer than 700, may still play after the callback reports the
    // end; two blocks leave room for them to drain.
    ASSERT_EQ(0, kit.system->pump(2));
    ASSERT_EQ(0, kit.system->update());
    EXPECT_EQ(1, ends.count);
}

TEST(AudioKitStreams, BadUserSoundsAreRefused)
{
    PumpedSystem kit;
    RampSource source;
    // A sample is read whole at creation, so it needs an end.
    EXPECT_EQ(nullptr, CreateRamp(kit, source, kModeCreateSample, 0xFFFFFFFFu));
    EXPECT_EQ(kAudioErrInvalidParam, kit.lastResult);
    source.channels = 9;
    EXPECT_EQ(nullptr, CreateRamp(kit, source, kModeCreateStream, 100));
    EXPECT_EQ(kAudioErrInvalidParam, kit.lastResult);
    // A sample whose callback fails does not open.
    source.channels = 1;
    // A stream would wait out one not-ready answer, but a sample has to be filled during creation,
    // so the callback's error comes back unchanged as the result.
    source.notReadyReads = 1;
    EXPECT_EQ(nullptr, CreateRamp(kit, source, kModeCreateSample, 5000));
    EXPECT_EQ(kAudioErrNotReady, kit.lastResult);
}

namespace
{
// Records the length and channel count of each call to the unit, and where the ramp goes on.
struct UnitFeed
{
    std::vector<unsigned> lengths;
    std::vector<int> channels;
    unsigned next = 0;
};

// Ignores its input and generates the signal. It writes one value per frame, so the buffer is
// filled correctly only when the unit is asked for a single channel.
FMOD_RESULT MonoRampUnit(FMOD::DSP* dsp, float*, float* out, unsigned length, int, int outChannels)
{
    void* data = nullptr;
    dsp->getUserData(&data);
    UnitFeed* feed = static_cast<UnitFeed*>(data);
    feed->lengths.push_back(length);
    feed->channels.push_back(outChannels);
    for (unsigned i = 0; i < length; ++i)
        out[i] = RampAt(feed->next + i);
    feed->next += length;
    return kAudioOk;
}
}

TEST(AudioKitStreams, PlayedUnitWritesAtItsOwnChannelCountAndFrequency)
{
    PumpedSystem kit;
    UnitFeed feed;
    AudioKitDSPDescription description = {};
    // The description was zeroed and the copy stops one byte short, so the name stays terminated
    // even if it is cut.
    std::strncpy(description.name, "Provider", sizeof(description.name) - 1);
    description.channels = 1;
    description.read = MonoRampUnit;
    description.userData = &feed;
    FMOD::DSP* unit = nullptr;
    ASSERT_EQ(0, kit.system->createDSP(&description, &unit));
    FMOD::Channel* channel = nullptr;
    // Started paused so that the frequency is in place before the first block; otherwise mixing
    // could begin at another rate.
    ASSERT_EQ(0, kit.system->playDSP(kChannelFree, unit, true, &channel));
    ASSERT_EQ(0, channel->setFrequency(24000.0f));
    ASSERT_EQ(0, channel->setPaused(false));
    ASSERT_EQ(0, kit.system->pump(2));
    unsigned asked = 0;
    for (size_t i = 0; i < feed.lengths.size(); ++i)
    {
        EXPECT_EQ(1, feed.channels[i]);
        asked += feed.lengths[i];
    }
    // Half the output rate: about half a block of frames per block.
    EXPECT_GE(asked, 1024u);
    // Two blocks at half rate need 1024 frames; the few extra allow for frames fetched ahead for
    // interpolation.
    EXPECT_LE(asked, 1024u + 4u);
    const std::vector<float> out = kit.Captured();
    // Even output frames fall right on unit frames, so they need no interpolation, and both sides
    // must carry the mono value at full level.
    for (size_t n = 0; n < 2048; n += 2)
    {
        ASSERT_FLOAT_EQ(RampAt(n / 2), out[n * 2]) << n;
        ASSERT_FLOAT_EQ(RampAt(n / 2), out[n * 2 + 1]) << n;
    }
}

namespace
{
// The first read waits until another thread has restarted the stream from its start.
struct HeldRead
{
    // Has to stay the first member: the sound's user data points at the HeldRead, and RampRead and
    // RampSeek take that same address for a RampSource.
    RampSource ramp;
    std::mutex lock;
    std::condition_variable changed;
    // Both flags are read and written under `lock`.
    bool reading = false;
    bool restarted = false;
};

FMOD_RESULT HeldRampRead(FMOD::Sound* sound, void* data, unsigned length)
{
    HeldRead* held = reinterpret_cast<HeldRead*>(SourceOf(sound));
    {
        std::unique_lock<std::mutex> guard(held->lock);
        // Only the first read is held; later ones find `reading` set and go straight to the ramp.
        if (!held->reading)
        {
            held->reading = true;
            held->changed.notify_all();
            // Waiting gives up the mutex, which lets the other thread see `reading` and later set
            // `restarted`. The predicate also covers a wake-up without cause.
            held->changed.wait(guard, [&] { return held->restarted; });
        }
    }
    return RampRead(sound, data, length);
}
}

TEST(AudioKitStreams, RestartDuringAReadStillTellsTheCallbackWhereToGo)
{
    PumpedSystem kit;
    HeldRead held;
    AudioKitCreateSoundInfo info = {};
    info.length = 0xFFFFFFFFu;
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = kFormatPcmFloat;
    info.decodebuffersize = 700;
    info.userdata = &held;  // its RampSource comes first
    info.pcmreadcallback = HeldRampRead;
    info.pcmsetposcallback = RampSeek;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &sound));
    ASSERT_NE(nullptr, Play(kit, sound));
    // Has to be running before the pump below, which cannot finish its first block until this
    // thread lets the read go.
    std::thread restarter([&] {
        std::unique_lock<std::mutex> guard(held.lock);
        held.changed.wait(guard, [&] { return held.reading; });
        guard.unlock();
        // The mixer is inside the read without the kit's lock: play the stream again from its start.
        FMOD::Channel* again = nullptr;
        // `restarted` is set only after this returns, so a playSound that waited for the read to
        // finish would lock up both threads.
        EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &again));
        guard.lock();
        held.restarted = true;
        held.changed.notify_all();
    });
    ASSERT_EQ(0, kit.system->pump(1));
    restarter.join();
    ASSERT_EQ(0, kit.system->pump(1));
    ASSERT_FALSE(held.ramp.seeks.empty());
    // The restart comes while a read is under way, which then moves `next` on. The position
    // callback must still be told 0, or the ramp would continue after the held read.
    EXPECT_EQ(0u, held.ramp.seeks.back());
    // Whatever the first block held, the second starts the ramp over from where the seek put it.
    const std::vector<float> out = kit.Captured();
    unsigned position = 0;
    FMOD::Channel* playing = nullptr;
    // The handle from the restart belongs to the other thread's lambda, so the channel now playing
    // is fetched from the master group.
    ASSERT_EQ(0, kit.master->getChannel(0, &playing));
    ASSERT_EQ(0, playing->getPosition(&position, FMOD_TIMEUNIT_PCM));
    // The position is taken at the end of the second block, so that block began 1024 frames
    // earlier. This holds whether the first block played (position 2048) or stayed silent
    // (position 1024).
    for (unsigned n = 0; n < 1024; ++n)
        ASSERT_EQ(RampAt(position - 1024 + n), Left(out, 1024 + n)) << n;
}

namespace
{
// As in HeldRead, the RampSource comes first because the callbacks reach it through the same
// address.
struct ReleaseDuringRead
{
    RampSource ramp;
    std::mutex lock;
    std::condition_variable changed;
    bool reading = false;
    // Atomic because the releasing thread sets it and the read loads it, neither holding `lock`.
    std::atomic<bool> released{false};
    bool releasedWhileReading = false;
};

FMOD_RESULT SlowRampRead(FMOD::Sound* sound, void* data, unsigned length)
{
    ReleaseDuringRead* state = reinterpret_cast<ReleaseDuringRead*>(SourceOf(sound));
    {
        std::lock_guard<std::mutex> guard(state->lock);
        state->reading = true;
        state->changed.notify_all();
    }
    // Long enough for a release that does not wait to have come back.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Loaded after the pause: true here means that release returned while this read was still
    // running. The RampRead call that follows still asks the sound for its user data, so the sound
    // has to exist until the callback is done.
    state->releasedWhileReading = state->released.load();
    return RampRead(sound, data, length);
}
}

TEST(AudioKitStreams, ReleaseWaitsForAReadInProgress)
{
    PumpedSystem kit;
    ReleaseDuringRead state;
    AudioKitCreateSoundInfo info = {};
    info.length = 0xFFFFFFFFu;
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = kFormatPcmFloat;
    info.userdata = &state;  // its RampSource comes first
    info.pcmreadcallback = SlowRampRead;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, kit.system->createSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &sound));
    ASSERT_NE(nullptr, Play(kit, sound));
    // Waits for `reading`, so release is sure to be called after the read has begun and not before
    // it.
    std::thread releaser([&] {
        std::unique_lock<std::mutex> guard(state.lock);
        state.changed.wait(guard, [&] { return state.reading; });
        guard.unlock();
        EXPECT_EQ(0, sound->release());
        // Set only once release has returned, which is what makes the flag tell whether release
        // waited.
        state.released = true;
    });
    ASSERT_EQ(0, kit.system->pump(1));
    // The thread uses locals of this test, so it must be finished before the result is checked and
    // they go out of scope.
    releaser.join();
    EXPECT_FALSE(state.releasedWhileReading);
}
