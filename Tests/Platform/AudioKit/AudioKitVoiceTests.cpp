/*
 * Checks how voices start, rank, mix and end. Most tests pump blocks by hand and compare the
 * captured samples exactly; the ClockedSystem ones let the mixer thread follow a manual clock and
 * poll the DSP clock until it has caught up. A voice's end is queued by the mixer and delivered
 * later on the calling thread, which is what the end-callback tests pin down. Those using
 * RecordEnd share gEnds, which has to point at a live log for as long as the system exists.
 */
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include "Platform/AudioKit/AudioKitClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace AudioKitTest;

namespace
{
// One entry per delivered end in both vectors, at the same index. The test raises insideCall
// around the calls that may deliver; an end arriving at another time counts in outsideCalls.
struct EndLog
{
    std::vector<FMOD::Channel*> channels;
    std::vector<std::thread::id> threads;
    bool insideCall = false;
    int outsideCalls = 0;
};
// RecordEnd finds its log here instead of in the channel's user data, which it reads and clears as
// part of the test.
EndLog* gEnds = nullptr;

FMOD_RESULT RecordEnd(FMOD::Channel* channel, int type, void*, void*)
{
    if (type != kChannelEndCallback)
        return kAudioOk;
    gEnds->channels.push_back(channel);
    gEnds->threads.push_back(std::this_thread::get_id());
    if (!gEnds->insideCall)
        ++gEnds->outsideCalls;
    // What the engine does in it: read its user data, then forget the voice.
    void* data = nullptr;
    channel->getUserData(&data);
    channel->setUserData(nullptr);
    return kAudioOk;
}

// A constant mono level stored as 32-bit float, so that it comes back without rounding and can be
// compared with ==. At 1024 frames a block, 100 frames end inside the first block, while 48000
// last almost 47.
std::vector<uint8_t> Blip(int frames, float value)
{
    return MakeWav(std::vector<float>(size_t(frames), value), 1, 48000, 32, 3);
}

// A system on the capture output that mixes in real time on its own thread, by a clock the test
// advances: blocks of 1024 frames at 48 kHz. `init` is the first set-up call that failed, else 0.
struct ClockedSystem
{
    // The environment gets this clock's address. As a member it is destroyed only after the
    // destructor's body has released the system.
    AudioKitManualClock clock;
    FMOD::System* system = nullptr;
    FMOD_RESULT init = 0;

    // 0 real voices keeps the kit's own count.
    explicit ClockedSystem(int realVoices = 0)
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        environment.Reset();
        // Set before System_Create, so the system never starts without the test's clock.
        environment.clock = &clock;
        init = System_Create(&system);
        if (init == 0)
            init = system->setOutput(kOutputCapture);
        if (init == 0)
            init = system->setDSPBufferSize(1024, 4);
        if (init == 0 && realVoices > 0)
            init = system->setSoftwareChannels(realVoices);
        if (init == 0)
            init = system->init(8, 0, nullptr);
    }
    ~ClockedSystem()
    {
        if (system != nullptr)
            system->release();
        GetAudioKitEnvironment().Reset();
    }
    // A copy would release the same system a second time.
    ClockedSystem(const ClockedSystem&) = delete;
    ClockedSystem& operator=(const ClockedSystem&) = delete;
};
}

// Two voices cover the two ways to end: running out of samples, which waits for update, and stop,
// which delivers before it returns.
TEST(AudioKitVoices, EndCallbackComesOncePerChannelOnlyInsideUpdateOrStop)
{
    EndLog ends;
    gEnds = &ends;
    {
        PumpedSystem kit;
        FMOD::Sound* shortSound = kit.Memory(Blip(100, 0.5f));
        FMOD::Sound* longSound = kit.Memory(Blip(48000, 0.5f));
        FMOD::Channel* ending = nullptr;
        FMOD::Channel* stopped = nullptr;
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, shortSound, false, &ending));
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, longSound, false, &stopped));
        ending->setCallback(RecordEnd);
        stopped->setCallback(RecordEnd);
        // Three blocks are 3072 frames: the 100-frame sound runs out in the first, the 48000-frame
        // one plays on. insideCall is still false, so a callback made by the mixer would show up
        // in outsideCalls.
        ASSERT_EQ(0, kit.system->pump(3));
        EXPECT_TRUE(ends.channels.empty());  // the mixer queued it, nobody delivered it
        bool playing = true;
        ASSERT_EQ(0, ending->isPlaying(&playing));
        EXPECT_FALSE(playing);
        ends.insideCall = true;
        ASSERT_EQ(0, kit.system->update());
        ASSERT_EQ(1u, ends.channels.size());
        EXPECT_EQ(ending, ends.channels[0]);
        // A second update has nothing left to deliver, so the count stays at one.
        ASSERT_EQ(0, kit.system->update());
        EXPECT_EQ(1u, ends.channels.size());
        // A delivered voice is gone: its handle is refused.
        EXPECT_EQ(kAudioErrInvalidHandle, ending->isPlaying(&playing));

        ASSERT_EQ(0, stopped->stop());
        ASSERT_EQ(2u, ends.channels.size());
        EXPECT_EQ(stopped, ends.channels[1]);
        // Lowered again for the pump, to show that mixing after the stop brings no second callback
        // for that voice.
        ends.insideCall = false;
        ASSERT_EQ(0, kit.system->pump(2));
        ends.insideCall = true;
        ASSERT_EQ(0, kit.system->update());
        EXPECT_EQ(2u, ends.channels.size());
        EXPECT_EQ(0, ends.outsideCalls);
        for (std::thread::id id : ends.threads)
            EXPECT_EQ(std::this_thread::get_id(), id);
    }
    // Cleared only after the inner scope has released the system, since that release could still
    // deliver ends to RecordEnd.
    gEnds = nullptr;
}

namespace
{
// Written on the mixer thread and read on the test's. The plain thread id is stored before the
// atomic count goes up, so a test that has seen the final count can read it.
struct ReadLog
{
    std::atomic<int> calls{0};
    std::atomic<bool> silentOnEntry{true};
    std::thread::id thread;
};

// A generator: it ignores its input and writes 0.25. Each sample is checked before it is
// overwritten, which is how the test learns whether the mixer handed over a cleared buffer. Length
// counts frames, so 1024 frames of stereo mean 2048 samples.
FMOD_RESULT ConstantRead(FMOD::DSP* dsp, float*, float* out, unsigned length, int, int outChannels)
{
    void* data = nullptr;
    dsp->getUserData(&data);
    ReadLog* log = static_cast<ReadLog*>(data);
    log->thread = std::this_thread::get_id();
    for (unsigned i = 0; i < length * unsigned(outChannels); ++i)
    {
        if (out[i] != 0.0f)
            log->silentOnEntry = false;
        out[i] = 0.25f;
    }
    ++log->calls;
    return kAudioOk;
}

// Doubling and adding one give different results in the other order, which is what makes this pair
// show the order of the units. From 0.25, doubling first gives 1.5 and adding first would give
// 2.5.
FMOD_RESULT Double(FMOD::DSP*, float* in, float* out, unsigned length, int, int outChannels)
{
    for (unsigned i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = in[i] * 2.0f;
    return kAudioOk;
}

FMOD_RESULT AddOne(FMOD::DSP*, float* in, float* out, unsigned length, int, int outChannels)
{
    for (unsigned i = 0; i < length * unsigned(outChannels); ++i)
        out[i] = in[i] + 1.0f;
    return kAudioOk;
}

// The description starts zeroed and the copy stops one byte short, so a long name is cut but still
// terminated. userData is handed on as a bare pointer and has to live as long as the unit can run.
FMOD::DSP* MakeDSP(PumpedSystem& kit, const char* name, AudioKitDSPReadCallback read, void* userData)
{
    AudioKitDSPDescription description = {};
    std::strncpy(description.name, name, sizeof(description.name) - 1);
    description.read = read;
    description.userData = userData;
    FMOD::DSP* dsp = nullptr;
    kit.system->createDSP(&description, &dsp);
    return dsp;
}
}

TEST(AudioKitVoices, DSPReadCallbacksRunOnTheMixerThreadWithASilentOutput)
{
    PumpedSystem kit;
    ReadLog log;
    FMOD::DSP* generator = MakeDSP(kit, "Generator", ConstantRead, &log);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playDSP(kChannelFree, generator, false, &channel));
    ASSERT_EQ(0, kit.system->pump(2));
    // One read per block. The capture is interleaved stereo, so two blocks of 1024 frames give
    // 2048 * 2 samples.
    EXPECT_EQ(2, log.calls.load());
    EXPECT_TRUE(log.silentOnEntry.load());
    EXPECT_NE(std::this_thread::get_id(), log.thread);
    std::vector<float> out = kit.Captured();
    ASSERT_EQ(2048u * 2, out.size());
    for (float s : out)
        ASSERT_EQ(0.25f, s);
}

TEST(AudioKitVoices, UnitsOnAGroupRunInTheOrderAdded)
{
    PumpedSystem kit;
    ReadLog log;
    FMOD::DSP* generator = MakeDSP(kit, "Generator", ConstantRead, &log);
    FMOD::ChannelGroup* group = nullptr;
    kit.system->createChannelGroup("Effects", &group);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playDSP(kChannelFree, generator, false, &channel));
    // The generator plays through the group, so the units added to the group below see its 0.25 as
    // their input.
    ASSERT_EQ(0, channel->setChannelGroup(group));
    FMOD::DSP* twice = MakeDSP(kit, "Double", Double, nullptr);
    FMOD::DSP* plusOne = MakeDSP(kit, "AddOne", AddOne, nullptr);
    FMOD::DSPConnection* connection = nullptr;
    ASSERT_EQ(0, group->addDSP(twice, nullptr));
    ASSERT_EQ(0, group->addDSP(plusOne, &connection));
    ASSERT_EQ(0, kit.system->pump(1));
    // The signal is constant, so one sample stands for the whole block; index 7 is simply past the
    // start.
    EXPECT_EQ(1.5f, kit.Captured()[7]);
    // Bypass passes the input through; an inactive unit is silent; the connection's mix scales.
    kit.system->clearCaptured();
    // Doubling gives 0.5, the bypassed unit hands it on without its one, and the connection's mix
    // halves it to 0.25.
    ASSERT_EQ(0, plusOne->setBypass(true));
    ASSERT_EQ(0, connection->setMix(0.5f));
    ASSERT_EQ(0, kit.system->pump(1));
    EXPECT_EQ(0.25f, kit.Captured()[7]);
    kit.system->clearCaptured();
    // Silence from the first unit stays silence, as AddOne is still bypassed and cannot lift it to
    // one.
    ASSERT_EQ(0, twice->setActive(false));
    ASSERT_EQ(0, kit.system->pump(1));
    EXPECT_EQ(0.0f, kit.Captured()[7]);
    kit.system->clearCaptured();
    // With the doubler gone the generator's 0.25 reaches the bypassed unit directly, and the mix
    // of 0.5, still in force, makes it 0.125.
    ASSERT_EQ(0, twice->remove());
    ASSERT_EQ(0, kit.system->pump(1));
    EXPECT_EQ(0.125f, kit.Captured()[7]);
}

TEST(AudioKitVoices, VirtualVoiceLimitRefusesTheNextPlay)
{
    // The real voices stay at 32, so the refusal can only come from the limit of two virtual ones.
    PumpedSystem::Options options;
    options.virtualVoices = 2;
    PumpedSystem kit(options);
    FMOD::Sound* sound = kit.Memory(Blip(48000, 0.5f));
    FMOD::Channel* channels[3] = {};
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channels[0]));
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channels[1]));
    EXPECT_EQ(kAudioErrChannelAlloc, kit.system->playSound(kChannelFree, sound, false, &channels[2]));
    // The voice comes back once its end has been delivered.
    ASSERT_EQ(0, channels[0]->stop());
    // No update is needed in between, because stopping a single channel delivers its end at once.
    EXPECT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &channels[2]));
}

TEST(AudioKitVoices, WithOneRealVoiceTheLowerPriorityIsVirtualSilentAndAdvancing)
{
    PumpedSystem::Options options;
    options.realVoices = 1;
    PumpedSystem kit(options);
    // The levels tell the voices apart in the capture: 0.25 means that only the important one was
    // mixed, 0.5 only the other, 0.75 both. The higher level belongs to the voice that must lose,
    // so ranking by loudness would fail here.
    FMOD::Sound* loud = kit.Memory(Blip(48000, 0.25f));
    FMOD::Sound* quiet = kit.Memory(Blip(48000, 0.5f));
    FMOD::Channel* important = nullptr;
    FMOD::Channel* minor = nullptr;
    // Started paused, so its priority is in place before it can be mixed. The lower number wins:
    // 10 beats 200.
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, quiet, true, &minor));
    ASSERT_EQ(0, minor->setPriority(200));
    ASSERT_EQ(0, minor->setPaused(false));
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, loud, false, &important));
    ASSERT_EQ(0, important->setPriority(10));
    ASSERT_EQ(0, kit.system->pump(2));
    bool isVirtual = true;
    ASSERT_EQ(0, important->isVirtual(&isVirtual));
    EXPECT_FALSE(isVirtual);
    ASSERT_EQ(0, minor->isVirtual(&isVirtual));
    EXPECT_TRUE(isVirtual);
    for (float s : kit.Captured())
        ASSERT_EQ(0.25f, s);
    unsigned position = 0;
    ASSERT_EQ(0, minor->getPosition(&position, FMOD_TIMEUNIT_PCM));
    // The sound has the system's rate, so two silent blocks still move it on by 2 * 1024 frames.
    EXPECT_EQ(2048u, position);
    // The important voice ending makes the other real again.
    ASSERT_EQ(0, important->stop());
    // Drops the earlier blocks, so that index 0 below is the first sample after the voice became
    // real again. It is already at the full 0.5, with no fade from silence.
    kit.system->clearCaptured();
    ASSERT_EQ(0, kit.system->pump(1));
    ASSERT_EQ(0, minor->isVirtual(&isVirtual));
    EXPECT_FALSE(isVirtual);
    EXPECT_EQ(0.5f, kit.Captured()[0]);
}

TEST(AudioKitVoices, RealTimeMixingFollowsTheInjectedClock)
{
    ClockedSystem kit;
    ASSERT_EQ(0, kit.init);
    FMOD::System* system = kit.system;
    // Pumping by hand is refused while the mixer runs on its own thread.
    EXPECT_EQ(kAudioErrUnsupported, system->pump(1));
    unsigned hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(0u, lo);
    // Ten blocks of time; the mixer catches up on its own thread.
    kit.clock.Advance(uint64_t(10) * 1024 * 1000000000ull / 48000 + 1);
    // This limit is in real time, so a stuck mixer fails the test instead of hanging it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (lo < 10240 && std::chrono::steady_clock::now() < giveUp)
    {
        std::this_thread::yield();
        system->getDSPClock(&hi, &lo);
    }
    // Equality also shows that the mixer did not run ahead of the clock.
    EXPECT_EQ(10240u, lo);
    ASSERT_EQ(0, system->release());
    // Already released here, so the destructor must not do it again.
    kit.system = nullptr;
}

TEST(AudioKitVoices, StoppingAGroupLeavesTheEndCallbacksToTheNextUpdate)
{
    EndLog ends;
    gEnds = &ends;
    {
        PumpedSystem kit;
        FMOD::Sound* sound = kit.Memory(Blip(48000, 0.5f));
        FMOD::ChannelGroup* group = nullptr;
        FMOD::ChannelGroup* inner = nullptr;
        kit.system->createChannelGroup("Sfx", &group);
        kit.system->createChannelGroup("Inner", &inner);
        // One voice sits in the group and one in the nested group, so both ends arrive only if the
        // stop reaches down the tree.
        group->addGroup(inner);
        FMOD::Channel* a = nullptr;
        FMOD::Channel* b = nullptr;
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &a));
        ASSERT_EQ(0, kit.system->playSound(kChannelFree, sound, false, &b));
        a->setCallback(RecordEnd);
        b->setCallback(RecordEnd);
        a->setChannelGroup(group);
        b->setChannelGroup(inner);
        ASSERT_EQ(0, group->stop());
        // Unlike Channel::stop, the group's stop only queues the ends.
        EXPECT_TRUE(ends.channels.empty());
        ASSERT_EQ(0, kit.system->update());
        EXPECT_EQ(2u, ends.channels.size());
        // Starts at -1 so that a call which writes nothing cannot pass for an empty group.
        int count = -1;
        inner->getNumChannels(&count);
        EXPECT_EQ(0, count);
    }
    gEnds = nullptr;
}

TEST(AudioKitVoices, CloseDeliversTheEndCallbacksStillOwedOnce)
{
    // Declared before the kit and so destroyed after it: the channels point at these counters
    // until the system is gone.
    EndCallbackCounter finished, playing, stopped;
    PumpedSystem kit;
    FMOD::Sound* shortSound = kit.Memory(Blip(100, 0.5f));
    FMOD::Sound* longSound = kit.Memory(Blip(48000, 0.5f));
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, shortSound, false, &channel));
    finished.Watch(channel);
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, longSound, false, &channel));
    playing.Watch(channel);
    ASSERT_EQ(0, kit.system->playSound(kChannelFree, longSound, false, &channel));
    stopped.Watch(channel);
    // One block is enough for the 100-frame sound to run out, which leaves its end queued; the two
    // long ones are still playing.
    ASSERT_EQ(0, kit.system->pump(1));
    // `channel` was reused for each play, so this stops the third voice, whose end is delivered at
    // once.
    ASSERT_EQ(0, channel->stop());
    EXPECT_EQ(0, finished.count);
    EXPECT_EQ(1, stopped.count);
    // Close owes two ends, the queued one and that of the voice still playing. The stopped voice
    // has had its own and must stay at one.
    ASSERT_EQ(0, kit.system->close());
    EXPECT_EQ(1, finished.count);
    EXPECT_EQ(1, playing.count);
    EXPECT_EQ(1, stopped.count);
    EXPECT_EQ(std::this_thread::get_id(), finished.thread);
    EXPECT_EQ(std::this_thread::get_id(), playing.thread);
}

// The mixer ranks the voices in every block it mixes on its own thread; the main thread's look at
// a voice's virtual state meanwhile reads it under the lock and sees the ranking of whole blocks.
TEST(AudioKitVoices, VirtualStateReadWhileTheMixerRanksTheVoicesIsItsRanking)
{
    // A single real voice forces the mixer to choose between the two in each block.
    ClockedSystem kit(1);
    ASSERT_EQ(0, kit.init);
    FMOD::System* system = kit.system;
    const std::vector<uint8_t> wav = Blip(48000, 0.5f);
    AudioKitCreateSoundInfo info = {};
    info.cbsize = sizeof(info);
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(0, system->createSound(reinterpret_cast<const char*>(wav.data()), kModeLoopOff | kModeOpenMemory, &info,
                                     &sound));
    FMOD::Channel* minor = nullptr;
    FMOD::Channel* important = nullptr;
    ASSERT_EQ(0, system->playSound(kChannelFree, sound, true, &minor));
    ASSERT_EQ(0, minor->setPriority(200));
    ASSERT_EQ(0, minor->setPaused(false));
    ASSERT_EQ(0, system->playSound(kChannelFree, sound, false, &important));
    ASSERT_EQ(0, important->setPriority(10));
    // A block lasts 21333333.3 ns, rounded up to 21333334. Over 20 steps the surplus is about 13
    // ns, far too little to start a 21st block.
    const uint64_t kBlockNanoseconds = uint64_t(1024) * 1000000000ull / 48000 + 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    unsigned hi = 0, lo = 0;
    bool minorVirtual = false;
    bool importantVirtual = true;
    for (unsigned block = 1; block <= 20; ++block)
    {
        kit.clock.Advance(kBlockNanoseconds);
        // The states are read at least once per step, and over and over while the mixer may be
        // working on the block. The 30-second limit covers all the steps together.
        do
        {
            ASSERT_EQ(0, minor->isVirtual(&minorVirtual));
            ASSERT_EQ(0, important->isVirtual(&importantVirtual));
            system->getDSPClock(&hi, &lo);
        } while (lo < block * 1024 && std::chrono::steady_clock::now() < giveUp);
    }
    EXPECT_EQ(20u * 1024, lo);
    // Inside the loop the states are read before the clock, so the last pair may be older than the
    // final block. They are read again once the clock has arrived.
    ASSERT_EQ(0, minor->isVirtual(&minorVirtual));
    ASSERT_EQ(0, important->isVirtual(&importantVirtual));
    EXPECT_TRUE(minorVirtual);
    EXPECT_FALSE(importantVirtual);
}
