/*
 * Tests how sounds are opened, shared, played and given up by the sound manager, and how voices
 * behave before and after they own a kit channel. A test starts the manager through the fixture,
 * gets a SoundHandle for a one-second sound, and creates a SoundChannel from it. Loading and
 * playback can be held back or made to fail through the kit environment, after which
 * Sounds().Update() drives the retries and the disposal. Results are read from the live kit
 * channel, the kit's call log, the message log or the captured output.
 */
#include <cmath>
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"
#include "Tests/Runtime/File/FailedFileRecorder.h"

namespace
{
const FMOD_MODE kSampleMode = kModeCreateSample;
// Opens the sound on the kit's loader, so a test that holds the loader can observe a sound that
// has not loaded yet.
const FMOD_MODE kOpeningMode = kModeCreateSample | kModeNonBlocking;

class AudioPlayback : public AudioTest
{
protected:
    // Separate from SetUp, because some tests must set manager fields such as m_Volume or
    // m_VirtualVoiceCount before InitFMOD reads them.
    void Start(int output = kOutputAutoDetect)
    {
        ASSERT_TRUE(m_Manager->InitFMOD(output));
        ASSERT_NE(nullptr, m_Manager->GetSoundManager());
    }

    // The loudest sample the capture output received.
    float CapturedPeak()
    {
        const float* samples = nullptr;
        size_t count = 0;
        m_Manager->GetFMODSystem()->getCaptured(&samples, &count);
        // Takes absolute values, so a negative swing counts as well; with nothing captured the
        // peak is 0.
        float peak = 0.0f;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::fabs(samples[i]));
        return peak;
    }

    // Plays the sound through one group for a few blocks and measures what came out.
    float PeakThrough(const SoundHandle& sound, FMOD::ChannelGroup* group)
    {
        FMOD::System* system = m_Manager->GetFMODSystem();
        // Without this, the peak of an earlier and louder measurement would be returned again.
        system->clearCaptured();
        // CreateChannel may make a handle point to another instance, so it works on a copy and the
        // caller's handle stays as it is.
        SoundHandle handle = sound;
        SoundChannel channel = handle.CreateChannel(true);
        // A function that returns a value cannot use the ASSERT macros, hence the EXPECT followed
        // by an early return.
        EXPECT_NE(nullptr, channel.GetInstance());
        if (channel.GetInstance() == nullptr)
            return 0.0f;
        channel->setChannelGroup(group);
        // The channel was created paused and is released once it is in the group, so no block is
        // heard through another group. The request alone changes nothing until UpdatePauseState
        // applies it.
        channel->m_PauseRequested = false;
        channel->UpdatePauseState();
        system->pump(4);
        const float peak = CapturedPeak();
        // Ends the voice so that it does not add to the next measurement.
        channel->Stop();
        return peak;
    }

    // Polls the sound manager until the sound opened on the kit's loader has loaded.
    void WaitUntilLoaded(const SoundHandle& handle)
    {
        // Waits at most 20000 polls of 0.5 ms, about ten seconds or somewhat more, and gives up
        // early if the handle loses its instance. The two checks after the loop tell a timeout
        // from a lost sound.
        for (int i = 0; i < 20000 && handle.GetInstance() != nullptr &&
                        handle.GetInstance()->m_LoadState != SoundHandle::kLoadStateLoaded;
             ++i)
        {
            // The load state advances in Update on this thread; sleeping alone would never end the
            // loop.
            Sounds().Update();
            SleepSeconds(0.0005);
        }
        ASSERT_NE(nullptr, handle.GetInstance());
        ASSERT_EQ(SoundHandle::kLoadStateLoaded, handle.GetInstance()->m_LoadState);
    }
};

TEST_F(AudioPlayback, ManagerVolumeScalesOnlyTheUseVolumeGroups)
{
    m_Manager->m_Volume = 0.5f;
    Start(kOutputCapture);
    // Applies the m_Volume set before the start to the channel groups that now exist.
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    const SoundHandle sound = Sounds().GetHandle(OneSecondSound(0.5f), -1, kSampleMode, 0, nullptr, false);
    ASSERT_EQ(SoundHandle::kLoadStateLoaded, sound.GetInstance()->m_LoadState);
    const float full = PeakThrough(sound, m_Manager->GetChannelGroup_FX_IgnoreVolume());
    const float scaled = PeakThrough(sound, m_Manager->GetChannelGroup_FX_UseVolume());
    // Makes sure there was sound at all before dividing by it.
    ASSERT_GT(full, 0.1f);
    // With a manager volume of 0.5, the group that uses the volume must give half the peak of the
    // one that ignores it. The two NoFX groups then have to match their FX counterparts.
    EXPECT_NEAR(0.5f, scaled / full, 1e-3f);
    EXPECT_NEAR(full, PeakThrough(sound, m_Manager->GetChannelGroup_NoFX_IgnoreVolume()), 1e-4f);
    EXPECT_NEAR(scaled, PeakThrough(sound, m_Manager->GetChannelGroup_NoFX_UseVolume()), 1e-4f);
}

TEST_F(AudioPlayback, SameResourceSharesOneSoundUnlessEachChannelNeedsItsOwn)
{
    Start();
    const StreamedResource resource = OneSecondSound();
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    kit.logCalls = true;
    const SoundHandle first = Sounds().GetHandle(resource, -1, kSampleMode, 0, nullptr, false);
    const SoundHandle second = Sounds().GetHandle(resource, -1, kSampleMode, 0, nullptr, false);
    ASSERT_NE(nullptr, first.GetInstance());
    EXPECT_EQ(first.GetInstance(), second.GetInstance());
    // Two handles with equal resource, mode and flags lead to one createSound call.
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::createSound"));
    // Another mode is another sound.
    const SoundHandle looping = Sounds().GetHandle(resource, -1, kSampleMode | kModeLoopNormal, 0, nullptr, false);
    EXPECT_NE(first.GetInstance(), looping.GetInstance());

    // Two clips whose every channel needs its own sound do not share one.
    const StreamedResource streamed = OneSecondSound();
    // With this flag a sound can serve one channel only, so sharing it between two clips would be
    // wrong.
    const SoundHandle own = Sounds().GetHandle(streamed, -1, kSampleMode, SoundHandle::kFlagOwnSoundPerChannel,
                                               nullptr, false);
    const SoundHandle ownToo = Sounds().GetHandle(streamed, -1, kSampleMode, SoundHandle::kFlagOwnSoundPerChannel,
                                                  nullptr, false);
    ASSERT_NE(nullptr, own.GetInstance());
    EXPECT_NE(own.GetInstance(), ownToo.GetInstance());
    // The total is 1 for the shared pair, 1 for the looping sound and 2 for the unshared ones.
    EXPECT_EQ(4u, CountCalls(kit.CallLog(), "System::createSound"));
}

TEST_F(AudioPlayback, SecondPlayOfAnOwnSoundSoundJoinsTheSharingRing)
{
    Start();
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kSampleMode, SoundHandle::kFlagOwnSoundPerChannel,
                                            nullptr, false);
    // Remembered because the second CreateChannel replaces the instance that the handle points to.
    SoundHandle::Instance* original = handle.GetInstance();
    const SoundChannel first = handle.CreateChannel(false);
    ASSERT_NE(nullptr, first.GetInstance());
    const SoundChannel second = handle.CreateChannel(false);
    ASSERT_NE(nullptr, second.GetInstance());
    EXPECT_NE(original, handle.GetInstance());
    EXPECT_EQ(handle.GetInstance(), second->GetSoundHandle().GetInstance());
    // The replacement is linked directly behind the original, so the instances for one resource
    // can be found from each other.
    EXPECT_EQ(&handle.GetInstance()->m_SharingRing, original->m_SharingRing.GetNext());
}

TEST_F(AudioPlayback, UnsupportedFormatIsRetriedOnceWithoutTheSuggestedType)
{
    Start();
    const StreamedResource resource = OneSecondSound();
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    kit.logCalls = true;
    // Fails a single call: the first createSound reports the format error and the retry succeeds,
    // giving two calls and no message.
    kit.faults.failNextCreateSoundFormat = true;
    const SoundHandle retried = Sounds().GetHandle(resource, -1, kSampleMode, 0, nullptr, false);
    EXPECT_NE(nullptr, retried.GetInstance());
    EXPECT_EQ(2u, CountCalls(kit.CallLog(), "System::createSound"));
    EXPECT_EQ(0u, m_Log.Count("Cannot create FMOD::Sound"));

    kit.ClearCallLog();
    // Now every attempt fails. Two calls again show that there is one retry and no more.
    kit.faults.failingCalls["System::createSound"] = kAudioErrFormat;
    FailedFileRecorder failedFiles;
    // The looping mode keeps this request from being answered with the sound that the first handle
    // still holds.
    const SoundHandle failed = Sounds().GetHandle(resource, -1, kSampleMode | kModeLoopNormal, 0, nullptr, false);
    EXPECT_EQ(nullptr, failed.GetInstance());
    EXPECT_EQ(2u, CountCalls(kit.CallLog(), "System::createSound"));
    EXPECT_EQ(1u, m_Log.Count("Error: Cannot create FMOD::Sound instance for resource " + std::string(resource.m_Source.c_str()) +
                              ", (" + AudioKitErrorString(kAudioErrFormat) + ")"));
    // The resource file is named to the player, so that a bounded run ends with status 1.
    EXPECT_EQ(std::vector<std::string>{GetFileSystem().ToAbsolutePath(resource.m_Source.c_str()).c_str()},
              failedFiles.Reported());
}

TEST_F(AudioPlayback, LastHandleOfALoadedSoundDisposesItAtTheNextUpdate)
{
    Start();
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kSampleMode, 0, nullptr, false);
    // The raw pointer outlives the handle's reference. It may be read until the next Update, which
    // removes the instance from the disposed list.
    SoundHandle::Instance* instance = handle.GetInstance();
    ASSERT_NE(nullptr, instance);
    handle.Release();
    EXPECT_TRUE(instance->m_Disposed);
    // The lists are circular, so a node followed by the list head is the last one in that list.
    EXPECT_EQ(&Sounds().GetDisposed(), instance->m_ManagerNode.GetNext());
    Sounds().Update();
    EXPECT_TRUE(Sounds().GetDisposed().IsEmptyList());
    EXPECT_TRUE(Sounds().GetLoaded().IsEmptyList());
}

TEST_F(AudioPlayback, FlushGivesUpASoundThatNeverFinishesOpening)
{
    Start();
    // The loader is held for the rest of the test, so the sound cannot leave its opening state.
    GetAudioKitEnvironment().HoldLoader(true);
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kOpeningMode, 0, nullptr, false);
    SoundHandle::Instance* instance = handle.GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_EQ(SoundHandle::kLoadStateOpeningContainer, instance->m_LoadState);
    // Disposing clears the handles at once, although the instance itself has to wait until the kit
    // is done with it.
    instance->Dispose();
    EXPECT_EQ(nullptr, handle.GetInstance());
    // A short limit keeps the test quick; the flush waits this long for the opening before it
    // gives up.
    Sounds().SetOpeningWaitLimit(0.02);
    Sounds().FlushDisposedSounds();
    EXPECT_TRUE(Sounds().GetDisposed().IsEmptyList());
    EXPECT_EQ(1u, m_Log.Count("to finish opening; it is released unopened."));
}

TEST_F(AudioPlayback, ShutdownGivesUpASoundThatNeverFinishesOpening)
{
    Start();
    GetAudioKitEnvironment().HoldLoader(true);
    const SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kOpeningMode, 0, nullptr, false);
    ASSERT_NE(nullptr, handle.GetInstance());
    // Nothing is disposed by hand here, so CloseFMOD must do that itself and then apply the same
    // limit. It is set beforehand because the sound manager is gone afterwards.
    Sounds().SetOpeningWaitLimit(0.02);
    m_Manager->CloseFMOD();
    EXPECT_EQ(nullptr, m_Manager->GetSoundManager());
    // The handle outlives the manager and must have been cleared, not left pointing at a freed
    // instance.
    EXPECT_EQ(nullptr, handle.GetInstance());
    EXPECT_EQ(1u, m_Log.Count("to finish opening; it is released unopened."));
}

TEST_F(AudioPlayback, DeferredStartIsRetriedAtLaterUpdatesUntilItPlays)
{
    Start();
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kSampleMode, 0, nullptr, false);
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    // Applies to one playSound call, which is why it is armed again below to make the first retry
    // fail too.
    kit.faults.nextPlaySoundResult = kAudioErrNotReady;
    const SoundChannel channel = handle.CreateChannel(false);
    // A deferred start still yields a channel instance; it merely has no kit channel yet.
    ASSERT_NE(nullptr, channel.GetInstance());
    EXPECT_TRUE(channel->IsWaitingForSound());
    EXPECT_EQ(nullptr, channel->GetFMODChannel());
    EXPECT_EQ(1u, m_Log.Count(std::string("Streaming system overload -- deferring playback. FMOD Error: ") +
                              AudioKitErrorString(kAudioErrNotReady)));

    kit.faults.nextPlaySoundResult = kAudioErrNotReady;
    // This Update uses up the second failure, and the next one gets through.
    Sounds().Update();
    EXPECT_TRUE(channel->IsWaitingForSound());
    Sounds().Update();
    EXPECT_FALSE(channel->IsWaitingForSound());
    ASSERT_NE(nullptr, channel->GetFMODChannel());
    bool playing = false;
    channel->isPlaying(&playing);
    EXPECT_TRUE(playing);
    // The count is unchanged: a failed retry is silent, so a long overload does not flood the log.
    EXPECT_EQ(1u, m_Log.Count("Streaming system overload"));
}

TEST_F(AudioPlayback, ValuesSetWhileLoadingReachTheKitInApplyOrder)
{
    Start();
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    kit.HoldLoader(true);
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kOpeningMode, 0, nullptr, false);
    const SoundChannel channel = handle.CreateChannel(false);
    ASSERT_NE(nullptr, channel.GetInstance());
    EXPECT_TRUE(channel->IsWaitingForSound());
    FMOD::ChannelGroup* group = m_Manager->GetChannelGroup_FX_UseVolume();
    // There is no kit channel yet, so the setters store their values in the instance, to be sent
    // when playback starts.
    channel->setPan(0.5f);
    channel->setPriority(3);
    channel->setPriority(7);  // only the last value is sent
    channel->setChannelGroup(group);
    channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 4096);
    // Starting from 1 shows that getDelay really wrote both halves, since hi is expected to be 0.
    // The answer comes from the stored values.
    unsigned hi = 1, lo = 1;
    channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    EXPECT_EQ(0u, hi);
    EXPECT_EQ(4096u, lo);

    kit.logCalls = true;
    kit.HoldLoader(false);
    WaitUntilLoaded(handle);
    ASSERT_NE(nullptr, channel->GetFMODChannel());
    EXPECT_FALSE(channel->IsWaitingForSound());

    // Serves as the filter and as the expected order. Volume and frequency are sent although the
    // test did not set them. The pause state goes last, so the voice starts sounding with
    // everything else in place.
    const char* const watched[] = {"Channel::setChannelGroup", "Channel::setPriority", "Channel::setDelay",
                                   "Channel::setPan",          "Channel::setVolume",   "Channel::setFrequency",
                                   "Channel::setPaused"};
    std::vector<std::string> sent;
    for (const std::string& call : kit.CallLog())
        for (const char* name : watched)
            if (call == name)
                sent.push_back(call);
    const std::vector<std::string> expected(std::begin(watched), std::end(watched));
    // Comparing whole lists also proves that each call was made exactly once, so the priority 3
    // was not sent before the 7.
    EXPECT_EQ(expected, sent);

    FMOD::Channel* live = channel->GetFMODChannel();
    FMOD::ChannelGroup* actual = nullptr;
    live->getChannelGroup(&actual);
    EXPECT_EQ(group, actual);
    int priority = 0;
    live->getPriority(&priority);
    EXPECT_EQ(7, priority);
    float pan = 0.0f;
    live->getPan(&pan);
    EXPECT_EQ(0.5f, pan);
    live->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    EXPECT_EQ(4096u, lo);
    bool paused = true;
    live->getPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST_F(AudioPlayback, LiveDistancesAreMadeConsistentBeforeTheyReachTheKit)
{
    Start();
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kSampleMode | kMode3D, 0, nullptr, false);
    const SoundChannel channel = handle.CreateChannel(true);
    ASSERT_NE(nullptr, channel.GetInstance());
    FMOD::Channel* live = channel->GetFMODChannel();
    ASSERT_NE(nullptr, live);
    struct Case
    {
        float minDist, maxDist, sentMin, sentMax;
    };
    // A negative minimum is raised to 0, and a maximum below the minimum is raised to it, so 10
    // and 5 become 10 and 10. A valid pair passes unchanged.
    const Case cases[] = {{-1.0f, 5.0f, 0.0f, 5.0f}, {10.0f, 5.0f, 10.0f, 10.0f}, {2.0f, 8.0f, 2.0f, 8.0f}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(kAudioOk, channel->set3DMinMaxDistance(c.minDist, c.maxDist));
        // The -7 matches no expected value, so a getter that wrote nothing would be noticed.
        float sentMin = -7.0f, sentMax = -7.0f;
        live->get3DMinMaxDistance(&sentMin, &sentMax);
        EXPECT_EQ(c.sentMin, sentMin) << c.minDist << ", " << c.maxDist;
        EXPECT_EQ(c.sentMax, sentMax) << c.minDist << ", " << c.maxDist;
    }
    // Both values are beyond what the kit accepts, yet no error may be logged, so they have to be
    // brought into range first.
    channel->set3DPanLevel(1.5f);
    channel->set3DSpread(400.0f);
    EXPECT_EQ(0u, m_Log.Count("Error executing"));
}

TEST_F(AudioPlayback, UsedUpVoicesLeaveTheNextPlayEmpty)
{
    // Must precede Start, since the number of voices is fixed when the system is initialised.
    m_Manager->m_VirtualVoiceCount = 2;
    Start();
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kSampleMode, 0, nullptr, false);
    const SoundChannel first = handle.CreateChannel(false);
    const SoundChannel second = handle.CreateChannel(false);
    ASSERT_NE(nullptr, second.GetInstance());
    // Both voices are still held by first and second, so the third play gets an empty channel and
    // one message instead of taking over a voice.
    const SoundChannel third = handle.CreateChannel(false);
    EXPECT_EQ(nullptr, third.GetInstance());
    EXPECT_EQ(1u, m_Log.Count("Ran out of virtual channels. Sound will not be played."));
}

TEST_F(AudioPlayback, StoppingAVoiceWithoutKitChannelEndsItAtOnce)
{
    Start();
    GetAudioKitEnvironment().HoldLoader(true);
    SoundHandle handle = Sounds().GetHandle(OneSecondSound(), -1, kOpeningMode, 0, nullptr, false);
    const SoundChannel channel = handle.CreateChannel(false);
    ASSERT_NE(nullptr, channel.GetInstance());
    bool isVirtual = false;
    // A voice without a kit channel reports itself as virtual.
    channel->isVirtual(&isVirtual);
    EXPECT_TRUE(isVirtual);
    // No kit channel exists that could report an end later, so Stop has to finish the voice
    // itself: the channel loses its instance and leaves the sound's pending list, or it would
    // start once loading completes.
    channel->Stop();
    EXPECT_EQ(nullptr, channel.GetInstance());
    EXPECT_TRUE(handle.GetInstance()->m_PendingChannels.IsEmptyList());
}
} // namespace
