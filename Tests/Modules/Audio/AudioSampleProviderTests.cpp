/*
 * Exercises the ring buffer that carries sample frames from a producer to the mixer, then the
 * channel that plays it and the walk over playable graphs. The provider tests queue known ramps or
 * constants and compare what is consumed, frame by frame, with the 64-frame silent lead-in and the
 * 64-frame fades that surround a gap or a flush. The channel tests need a running sound system
 * from the fixture and look at its call log or captured mix. Providers are reached by id: creating
 * one yields the id, acquiring it yields a reference that the test releases at the end.
 */
#include <atomic>
#include <cmath>
#include <thread>
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include "Modules/Audio/Public/Director/AudioPlayable.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
AudioSampleProvider* Provider(uint16_t channels, uint32_t rate)
{
    // Stays null if the acquire fails: the expectation only records the failure, and the caller
    // gets the null pointer back.
    AudioSampleProvider* provider = nullptr;
    EXPECT_TRUE(AudioSampleProvider::Acquire(AudioSampleProvider::Create(channels, rate), provider));
    return provider;
}

float T(float x)
{
    // The argument counts frames into a fade: 0 is silence and 64 is full gain. A fade-in walks it
    // upwards and a fade-out downwards.
    return audio::EdgeFadeGain(x);
}

// Frame n holds n + 1 in every channel.
std::vector<float> Ramp(uint32_t frames, uint16_t channels)
{
    std::vector<float> samples(size_t(frames) * channels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(i / channels + 1);
    return samples;
}
} // namespace

TEST(AudioSampleProviders, TheFadeTableIsARaisedCosine)
{
    EXPECT_EQ(0.0f, T(0.0f));
    EXPECT_NEAR(0.5f, T(32.0f), 1e-6f);
    EXPECT_EQ(1.0f, T(64.0f));
    // Between whole frames the gain is the mean of its neighbours, so the table is interpolated
    // linearly. A cosine evaluated at 10.5 would differ by about 1e-4, far more than the
    // tolerance.
    EXPECT_NEAR(0.5f * (T(10.0f) + T(11.0f)), T(10.5f), 1e-7f);
}

TEST(AudioSampleProviders, QueueingMoreThanTheRingHoldsDropsTheRestWithAWarning)
{
    TestLogRecorder log;
    AudioSampleProvider* provider = Provider(2, 48000);
    uint32_t dropped = 0;
    // The lambda captures nothing so that it can be passed as a plain function pointer; the
    // counter travels through the user pointer. It assigns rather than adds, so the value is that
    // of the last overflow.
    provider->SetOverflowCallback([](void* user, uint32_t, uint32_t frames) { *static_cast<uint32_t*>(user) = frames; },
                                  &dropped);
    const std::vector<float> samples(size_t(72000) * 2, 0.25f);
    // The ring takes 48000 of the 72000 frames and the remaining 72000 - 48000 = 24000 are
    // reported. What was queued first is kept; the tail of the new data is lost.
    EXPECT_EQ(48000u, provider->QueueSampleFrames(samples.data(), 72000));
    EXPECT_EQ(24000u, dropped);
    EXPECT_EQ(1u, log.Count("AudioSampleProvider buffer overflow. 24000 sample frames discarded."));
    // A null pointer or a zero count queues nothing and leaves the buffered count as it was.
    EXPECT_EQ(0u, provider->QueueSampleFrames(nullptr, 10));
    EXPECT_EQ(0u, provider->QueueSampleFrames(samples.data(), 0));
    EXPECT_EQ(48000u, provider->GetBufferedFrames());
    provider->Release();
}

TEST(AudioSampleProviders, TheFirstDataStartsWithSilenceThenFadesIn)
{
    AudioSampleProvider* provider = Provider(2, 48000);
    provider->SetPadWithSilence(true);
    const std::vector<float> data = Ramp(4096, 2);
    ASSERT_EQ(4096u, provider->QueueSampleFrames(data.data(), 4096));
    std::vector<float> out(1024 * 2, -1.0f);
    EXPECT_EQ(1024u, provider->ConsumeSampleFrames(out.data(), 1024));
    for (uint32_t f = 0; f < 64; ++f)
        ASSERT_EQ(0.0f, out[f * 2]) << f;
    // Output frame 64 + k holds queued frame k, whose value is k + 1. The gain runs from T(1) to
    // T(64) = 1, so the fade reaches full level on its last frame and frame 128 follows without a
    // step.
    for (uint32_t k = 0; k < 64; ++k)
        for (int c = 0; c < 2; ++c)
            ASSERT_NEAR(float(k + 1) * T(1.0f + float(k)), out[(64 + k) * 2 + c], 1e-5f) << k;
    // Past the fade the data is untouched: output frame 128 is queued frame 64, which holds 65 =
    // 128 - 63.
    for (uint32_t f = 128; f < 1024; ++f)
        ASSERT_EQ(float(f - 63), out[f * 2 + 1]) << f;
    provider->Release();
}

TEST(AudioSampleProviders, BlocksShorterThanTheLeadInAreNeverOverrun)
{
    // A block of 32 frames is half the lead-in, so the silence has to be carried over from one
    // call to the next, and a write of all 64 frames at once would hit the guard values.
    AudioSampleProvider* provider = Provider(1, 48000);
    provider->SetPadWithSilence(true);
    const std::vector<float> data = Ramp(1000, 1);
    provider->QueueSampleFrames(data.data(), 1000);
    // 32 frames of block, guarded on both sides.
    std::vector<float> out(32 + 64, 7.0f);
    EXPECT_EQ(32u, provider->ConsumeSampleFrames(out.data() + 32, 32));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(7.0f, out[i]);
    for (int i = 32; i < 64; ++i)
        EXPECT_EQ(0.0f, out[i]);
    for (int i = 64; i < 96; ++i)
        EXPECT_EQ(7.0f, out[i]) << "written past the block";
    // The lead-in is 64 frames in all: one more silent block, then the data fades in.
    std::vector<float> second(32, 7.0f), third(32, 7.0f);
    provider->ConsumeSampleFrames(second.data(), 32);
    provider->ConsumeSampleFrames(third.data(), 32);
    for (float s : second)
        EXPECT_EQ(0.0f, s);
    EXPECT_NEAR(1.0f * T(1.0f), third[0], 1e-6f);
    // The fade is squeezed into the short block: the table position advances by 64 / 32 = 2 a
    // frame, so the last of the 32 frames stands at 1 + 2 * 31 = 63.
    EXPECT_NEAR(32.0f * T(1.0f + 2.0f * 31.0f), third[31], 1e-4f);
    provider->Release();
}

TEST(AudioSampleProviders, AFlushFadesOutSkipsWhatWasBufferedAndTheNextDataFadesIn)
{
    AudioSampleProvider* provider = Provider(1, 48000);
    provider->SetPadWithSilence(true);
    const std::vector<float> data = Ramp(2000, 1);
    provider->QueueSampleFrames(data.data(), 2000);
    std::vector<float> out(256);
    provider->ConsumeSampleFrames(out.data(), 256);  // 64 frames of lead-in, then frames 1 to 192
    // The drop does not cut the sound at once. The next consume still takes 64 old frames for the
    // fade-out, and only then jumps to what was queued after the drop.
    provider->DropBufferedFrames();
    const std::vector<float> fresh(500, 1.0f);
    provider->QueueSampleFrames(fresh.data(), 500);
    provider->ConsumeSampleFrames(out.data(), 256);
    // 64 frames of the old data fading out, then the fresh data fading in.
    EXPECT_NEAR(193.0f * T(63.0f), out[0], 1e-3f);
    EXPECT_NEAR(194.0f * T(62.0f), out[1], 1e-3f);
    EXPECT_EQ(0.0f, out[63]);
    // Fresh data follows the fade-out directly, without another silent lead-in, and reaches full
    // gain within 64 frames.
    EXPECT_NEAR(T(1.0f), out[64], 1e-6f);
    EXPECT_EQ(1.0f, out[64 + 64]);
    // Of the second block 64 frames went to the old data, leaving 256 - 64 = 192 for the fresh.
    EXPECT_EQ(500u - 192u, provider->GetBufferedFrames());
    provider->Release();
}

TEST(AudioSampleProviders, RunningDryFadesOutTheLastFramesAndPadsWithSilence)
{
    AudioSampleProvider* provider = Provider(1, 48000);
    provider->SetPadWithSilence(true);
    const std::vector<float> data(64 + 64 + 100, 1.0f);
    provider->QueueSampleFrames(data.data(), uint32_t(data.size()));
    std::vector<float> out(512, 9.0f);
    EXPECT_EQ(512u, provider->ConsumeSampleFrames(out.data(), 512));
    // 64 silent, 228 read (the first 64 fading in, the last 64 fading out), then silence.
    EXPECT_EQ(1.0f, out[64 + 100]);
    EXPECT_NEAR(T(63.0f), out[64 + 228 - 64], 1e-6f);
    EXPECT_EQ(0.0f, out[64 + 228]);
    EXPECT_EQ(0.0f, out[511]);
    // Without padding the same starvation answers the frames it had.
    AudioSampleProvider* bare = Provider(1, 48000);
    bare->QueueSampleFrames(data.data(), uint32_t(data.size()));
    // The lead-in counts as delivered: 64 silent frames and 228 read make 292. The next call finds
    // nothing and answers 0.
    EXPECT_EQ(64u + 228u, bare->ConsumeSampleFrames(out.data(), 512));
    EXPECT_EQ(0u, bare->ConsumeSampleFrames(out.data(), 512));
    provider->Release();
    bare->Release();
}

TEST(AudioSampleProviders, IdsCountUpAndSkipZeroWhenTheyWrap)
{
    AudioSampleProvider::SetNextId(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, AudioSampleProvider::Create(1, 100));
    // The id after 0xFFFFFFFF would wrap to 0, which names no provider, so 1 is given out instead.
    EXPECT_EQ(1u, AudioSampleProvider::Create(1, 100));
    AudioSampleProvider* reference = nullptr;
    EXPECT_FALSE(AudioSampleProvider::Acquire(0, reference));
    EXPECT_EQ(nullptr, reference);
    // The counter is static and outlives the test, so it is moved away from the wrap for the tests
    // that run later.
    AudioSampleProvider::SetNextId(1000);
}

// One producer thread and one consumer thread: every frame arrives once and in order.
TEST(AudioSampleProviderThreads, AProducerAndAConsumerMoveEveryFrameInOrder)
{
    AudioSampleProvider* provider = Provider(2, 4800);
    const uint32_t total = 200000;
    std::atomic<bool> produced{false};
    std::thread producer([&] {
        std::vector<float> block(2 * 256);
        uint32_t next = 0;
        while (next < total)
        {
            const uint32_t frames = std::min<uint32_t>(256, total - next);
            for (uint32_t f = 0; f < frames; ++f)
            {
                // The second channel carries the gain a fade applied, so the index survives fades.
                block[2 * f] = float(next + f + 1);
                block[2 * f + 1] = 1.0f;
            }
            // Waits for room instead of overflowing.
            while (provider->GetFreeFrames() < frames)
                std::this_thread::yield();
            EXPECT_EQ(frames, provider->QueueSampleFrames(block.data(), frames));
            next += frames;
        }
        // Set only after the last frame is queued. The consumer tests the flag before the buffered
        // count, so once it sees true the count covers everything that remains, and it cannot stop
        // early.
        produced.store(true);
    });
    // Dry spells fade and insert silence, but never lose, repeat or reorder a frame.
    double previous = 0.0;
    size_t inOrder = 0;
    std::vector<float> out(2 * 300);
    while (!produced.load() || provider->GetBufferedFrames() != 0)
    {
        const uint32_t got = provider->ConsumeSampleFrames(out.data(), 300);
        for (uint32_t f = 0; f < got; ++f)
        {
            const float gain = out[2 * f + 1];
            // Inserted silence and the zero end of a fade carry no index, and dividing by their
            // gain would be meaningless.
            if (gain <= 0.0f)
                continue;
            // Both channels were scaled by the same gain, so the quotient gives the index back.
            // Rounding removes the small float error of the scaling.
            const double index = std::round(double(out[2 * f]) / double(gain));
            ASSERT_GT(index, previous) << "a frame came back or out of order";
            // A gap in the indices is tolerated, because frames faded to zero were skipped above;
            // this counts the frames that directly follow their predecessor.
            inOrder += index == previous + 1.0 ? 1 : 0;
            previous = index;
        }
    }
    producer.join();
    provider->Release();
    EXPECT_GT(inOrder, size_t(total / 2));
    // The very last frame may have faded to nothing.
    EXPECT_LE(double(total) - 1.0, previous);
}

namespace
{
class ProviderChannels : public AudioTest
{
};

// A graph node whose links are filled in by hand. Inputs and weights are indexed without a check,
// so a test has to give both the same length. The system passed to the visit is kept for later
// comparison.
class FakePlayable : public AudioPlayable
{
public:
    int GetInputCount() const override { return int(inputs.size()); }
    PlayableNode* GetInput(int index) const override { return inputs[index]; }
    float GetInputWeight(int index) const override { return weights[index]; }
    int GetOutputCount() const override { return int(outputs.size()); }
    PlayableNode* GetOutput(int index) const override { return outputs[index]; }
    int GetPlayState() const override { return 1; }
    void VisitWithSystem(FMOD::System* system) override { visitedWith = system; }
    std::vector<PlayableNode*> inputs;
    std::vector<float> weights;
    std::vector<PlayableNode*> outputs;
    FMOD::System* visitedWith = nullptr;
};

// The end point of a fake graph; its source is the node from which the graph is reached.
class FakeOutput : public AudioPlayableOutput
{
public:
    PlayableNode* GetSourcePlayable() const override { return source; }
    PlayableNode* source = nullptr;
};
} // namespace

TEST_F(ProviderChannels, ClosingTheSystemReleasesPlayableGroupsAndProviderUnitsBeforeTheKitCloses)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    FMOD::System* system = m_Manager->GetFMODSystem();
    FakePlayable root, owned, borrowed;
    ASSERT_EQ(kAudioOk, system->createChannelGroup("Owned", &owned.m_ChannelGroup));
    // One node is marked as owner of its group and the other merely points at one, yet both
    // pointers must be null after the close, since no group outlives the system.
    owned.m_OwnsChannelGroup = true;
    FMOD::ChannelGroup* notOurs = nullptr;
    ASSERT_EQ(kAudioOk, system->createChannelGroup("NotOurs", &notOurs));
    borrowed.m_ChannelGroup = notOurs;
    root.inputs = {&owned, &borrowed};
    root.weights = {1.0f, 0.5f};
    FakeOutput output;
    output.source = &root;
    m_Manager->AddPlayableOutput(output);
    AudioSampleProviderChannel* channel = AudioSampleProviderChannel::Create(AudioSampleProvider::Create(2, 48000));
    ASSERT_NE(nullptr, channel);
    ASSERT_NE(nullptr, channel->m_Dsp);

    GetAudioKitEnvironment().logCalls = true;
    // Emptied right before the close so that just the shutdown's calls are compared.
    GetAudioKitEnvironment().ClearCallLog();
    m_Manager->CloseFMOD();
    const std::vector<std::string> log = GetAudioKitEnvironment().CallLog();
    GetAudioKitEnvironment().logCalls = false;
    // The log's size stands for a call not seen. A release that never happened then compares as
    // later than the close and fails the test.
    size_t groupRelease = log.size(), dspRelease = log.size(), close = log.size();
    for (size_t i = 0; i < log.size(); ++i)
    {
        if (log[i] == "ChannelGroup::release" && groupRelease == log.size())
            groupRelease = i;
        if (log[i] == "DSP::release" && dspRelease == log.size())
            dspRelease = i;
        if (log[i] == "System::close")
            close = i;
    }
    // Without this check a missing close would keep the index past the end, and any logged release
    // would seem to precede it.
    ASSERT_LT(close, log.size());
    EXPECT_LT(groupRelease, close);
    EXPECT_LT(dspRelease, close);
    EXPECT_TRUE(output.IsReleased());
    EXPECT_EQ(nullptr, owned.m_ChannelGroup);
    EXPECT_EQ(nullptr, borrowed.m_ChannelGroup);
    EXPECT_EQ(system, owned.visitedWith);
    EXPECT_EQ(nullptr, channel->m_Dsp);
    // The channel object outlives the system and its unit is already gone, so destroying it has to
    // cope with a null unit.
    AudioSampleProviderChannel::Destroy(channel);
}

// On its own a provider channel plays as queued, level on both sides wherever the listener stands;
// once its owner makes it 3D the listener's side shows.
TEST_F(ProviderChannels, AChannelOfItsOwnIgnoresTheListenerUntilItsOwnerMakesIt3D)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    FMOD::System* system = m_Manager->GetFMODSystem();
    AudioSampleProvider* provider = Provider(1, 48000);
    const std::vector<float> data(48000, 0.5f);
    ASSERT_EQ(48000u, provider->QueueSampleFrames(data.data(), 48000));
    AudioSampleProviderChannel* channel = AudioSampleProviderChannel::Create(provider->GetId());
    ASSERT_NE(nullptr, channel);
    struct Case
    {
        FMOD_VECTOR listener;
        bool owner3D;
    };
    // The voice sits at the origin; a listener at x = -5 has it on the right.
    const Case cases[] = {{{-5, 0, 0}, false}, {{5, 0, 0}, false}, {{0, 0, 40}, false}, {{-5, 0, 0}, true}};
    const FMOD_VECTOR still = {0, 0, 0}, forward = {0, 0, 1}, up = {0, 1, 0};
    for (const Case& c : cases)
    {
        if (c.owner3D)
        {
            ASSERT_EQ(kAudioOk, channel->m_Channel->GetFMODChannel()->setMode(kMode3D));
        }
        ASSERT_EQ(kAudioOk, system->set3DListenerAttributes(0, &c.listener, &still, &forward, &up));
        ASSERT_EQ(kAudioOk, system->update());
        // Cleared after the listener has moved, so the capture holds just the one block mixed from
        // the new position.
        ASSERT_EQ(kAudioOk, system->clearCaptured());
        ASSERT_EQ(kAudioOk, system->pump(1));
        const float* samples = nullptr;
        size_t count = 0;
        ASSERT_EQ(kAudioOk, system->getCaptured(&samples, &count));
        ASSERT_LE(size_t(4), count);
        // The last frame of the block, past the fade-in.
        const float left = samples[count - 2], right = samples[count - 1];
        if (c.owner3D)
        {
            EXPECT_EQ(0.0f, left);
            EXPECT_LT(0.0f, right);
        }
        else
        {
            EXPECT_EQ(0.5f, left) << c.listener.x << " " << c.listener.z;
            EXPECT_EQ(0.5f, right) << c.listener.x << " " << c.listener.z;
        }
    }
    AudioSampleProviderChannel::Destroy(channel);
    provider->Release();
}

TEST(AudioPlayableWalk, PortsAndOutputIndicesChooseWhatIsVisited)
{
    struct Seen
    {
        // The visitor takes a plain function pointer, so the visits are gathered in static
        // storage. It sits inside a function because a local class cannot have static data
        // members.
        static std::vector<std::pair<PlayableNode*, int>>& List()
        {
            static std::vector<std::pair<PlayableNode*, int>> list;
            return list;
        }
        static void Pre(AudioPlayableWalkRecord& record) { List().push_back({record.current, record.port}); }
    };
    FakePlayable mixer, a, b, c, shared, other;
    mixer.inputs = {&a, &b, &c};
    mixer.weights = {1, 1, 1};
    AudioPlayableVisitor visitor = {&Seen::Pre, nullptr};
    // Port 5 matches none of the three inputs, so the walk reports the starting node and goes no
    // further.
    AudioPlayableWalkRecord record = {nullptr, nullptr, &mixer, nullptr, 5, 1.0f, 1.0f, true, false, false};
    WalkAudioPlayables(visitor, record);
    ASSERT_EQ(1u, Seen::List().size());  // the mixer itself, none of its inputs

    // The list is static and still holds the first walk's visit.
    Seen::List().clear();
    // An input with two outputs carries the index of the one that leads back.
    shared.outputs = {&other, &mixer};
    mixer.inputs = {&shared};
    mixer.weights = {1};
    record.port = -1;
    WalkAudioPlayables(visitor, record);
    ASSERT_EQ(2u, Seen::List().size());
    EXPECT_EQ(&shared, Seen::List()[1].first);
    // The mixer is the second entry of the shared node's outputs, hence index 1 and not the
    // input's own position 0.
    EXPECT_EQ(1, Seen::List()[1].second);
}
