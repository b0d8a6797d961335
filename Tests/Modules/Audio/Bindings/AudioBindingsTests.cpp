/*
 * Exercises the internal calls through which scripts reach audio sources, listeners, settings,
 * clips and sample providers, calling them from C++ with script wrappers as receivers. Three
 * script classes are declared natively here, and their methods leave what they were given in
 * file-wide atomics, which a test resets before the step it measures. The fixture starts the
 * manager on the silent output. Tests that check what is heard close that system, start it again
 * on the capture output, pump a few blocks and take the loudest sample.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "Platform/AudioKit/System.h"
#include "Platform/VO2ROD/InternalCallMap.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Export/InternalCallTable.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Tests/Fixtures/TestRun/TestRunFolder.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Modules/Audio/Public/AudioModule.h"
#include "Modules/Audio/Public/AudioScriptBufferManager.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Mono/BehaviourModuleInterfaces.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"

// Game.HalvingFilter: an OnAudioFilterRead that halves the block and counts its calls (from the
// mixer thread) and the channel counts it was given.
struct AudioBindingsTests_HalvingFilter
{
    // The inherited part comes first, so a pointer to the script object is also a pointer to its
    // base.
    VuruzEngine_MonoBehaviour base;
};
VO2ROD_DECLARE_CLASS(AudioBindingsTests_HalvingFilter);
namespace
{
std::atomic<int> s_FilterCalls{0};
std::atomic<int> s_FilterChannels{0};
std::atomic<uint32_t> s_FilterLength{0};
void HalvingFilter_OnAudioFilterRead(ScriptingObject*, ScriptingArray* data, int32_t channels)
{
    // The length counts floats over all channels, not frames: 1024 stereo frames arrive as 2048.
    const uint32_t length = scripting_array_length_u32(data);
    // The samples are changed in place, since the filter's output is whatever the array holds on
    // return.
    float* samples = static_cast<float*>(scripting_array_element_address(data, sizeof(float), 0));
    for (uint32_t i = 0; i < length; ++i)
        samples[i] *= 0.5f;
    // The call count is raised last, so a thread that sees the new count also sees a length and
    // channel count at least as recent as that call.
    s_FilterLength.store(length);
    s_FilterChannels.store(channels);
    s_FilterCalls.fetch_add(1);
}
} // namespace
// The type strings have to agree with the C++ signature: Single[] arrives as a ScriptingArray and
// Int32 as int32_t, while the receiver is an extra first parameter that the strings do not list.
VO2ROD_CLASS_BEGIN(AudioBindingsTests_HalvingFilter, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "HalvingFilter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_METHOD("OnAudioFilterRead", HalvingFilter_OnAudioFilterRead, "System.Void", "System.Single[],System.Int32",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()


// Game.ToneClip: the managed side of a clip made by script; its reader fills every block with a
// constant and remembers the length it was handed, its set-position hook the last position.
struct AudioBindingsTests_ToneClip
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(AudioBindingsTests_ToneClip);
namespace
{
std::atomic<int> s_ReaderCalls{0};
std::atomic<uint32_t> s_ReaderLength{0};
// Starts at -1 so that a seek to position 0 can be told from no seek at all.
std::atomic<int32_t> s_ReaderPosition{-1};
// The constant 0.25 has an exact float form, so a test may compare the samples with == as well as
// by peak.
void ToneClip_OnRead(ScriptingObject*, ScriptingArray* data)
{
    const uint32_t length = scripting_array_length_u32(data);
    float* samples = static_cast<float*>(scripting_array_element_address(data, sizeof(float), 0));
    for (uint32_t i = 0; i < length; ++i)
        samples[i] = 0.25f;
    s_ReaderLength.store(length);
    s_ReaderCalls.fetch_add(1);
}
void ToneClip_OnSetPosition(ScriptingObject*, int32_t position)
{
    s_ReaderPosition.store(position);
}
} // namespace
VO2ROD_CLASS_BEGIN(AudioBindingsTests_ToneClip, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "ToneClip",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD("OnRead", ToneClip_OnRead, "System.Void", "System.Single[]", kMethodAttrPublic);
    // The tests look up both methods by name and parameter count, so a renamed method or a changed
    // parameter list makes the lookup fail.
    VO2ROD_METHOD("OnSetPosition", ToneClip_OnSetPosition, "System.Void", "System.Int32", kMethodAttrPublic);
VO2ROD_CLASS_END()

// Game.ProviderListener: stands in for the managed provider, counting the notifications it gets.
struct AudioBindingsTests_ProviderListener
{
    VuruzEngine_Object base;
};
VO2ROD_DECLARE_CLASS(AudioBindingsTests_ProviderListener);
namespace
{
std::atomic<int> s_OverflowCalls{0};
std::atomic<uint32_t> s_OverflowFrames{0};
std::atomic<int> s_AvailableCalls{0};
std::atomic<uint32_t> s_AvailableFrames{0};
// The argument counts frames, not floats: 24000 lost frames of a two-channel provider are 48000
// floats. It is stored before the call count, as in the other hooks.
void ProviderListener_Overflow(ScriptingObject*, uint32_t frames)
{
    s_OverflowFrames.store(frames);
    s_OverflowCalls.fetch_add(1);
}
void ProviderListener_Available(ScriptingObject*, uint32_t frames)
{
    s_AvailableFrames.store(frames);
    s_AvailableCalls.fetch_add(1);
}
} // namespace
VO2ROD_CLASS_BEGIN(AudioBindingsTests_ProviderListener, VUZ_BEHAVIOUR_TEST_IMAGE, "Game", "ProviderListener",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
    VO2ROD_METHOD("InvokeSampleFramesOverflow", ProviderListener_Overflow, "System.Void", "System.UInt32",
                  kMethodAttrPublic);
    // Registered apart from the overflow hook because the two follow different rules: overflows
    // are always reported to an attached object, available frames only once managed notification
    // is enabled.
    VO2ROD_METHOD("InvokeSampleFramesAvailable", ProviderListener_Available, "System.Void", "System.UInt32",
                  kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
// A script engine with a running audio manager on the silent output. Unlike the start-up fixture,
// the system is already initialized when a test body begins.
class AudioBindings : public BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the code below would run on a half-built engine.
        if (HasFatalFailure())
            return;
        if (GetFileSystemPointer() == nullptr)
            CreateFileSystem(kMemFile);
        GetAudioKitEnvironment().Reset();
        GetAudioKitEnvironment().pumpMode = true;
        m_Manager = static_cast<AudioManager*>(
            Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, m_Manager);
        // Started explicitly, because an awake without a running system would start one itself and
        // the choice of the silent output would not be made here.
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputNoSound));
        m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    }
    void TearDown() override
    {
        // The base goes first, so that whatever it tears down can still reach the manager. The
        // manager is deleted after that, and the kit is reset last.
        BehaviourFixture::TearDown();
        DeleteObject(m_Manager);
        SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
        GetAudioKitEnvironment().Reset();
    }
    AudioSource& NewSource()
    {
        GameObject& gameObject = NewGameObject("Speaker");
        AudioSource* source = static_cast<AudioSource*>(AddComponent(gameObject, &TypeRecords::AudioSource, nullptr, nullptr));
        EXPECT_NE(nullptr, source);
        // Ends anything that adding the component may have started, so a test begins with a silent
        // source and decides itself when to play.
        source->Stop(true);
        return *source;
    }
    // Returns a script object whose native source is gone: the reference is not null, yet nothing
    // stands behind it.
    ScriptingObjectPtr DestroyedSourceWrapper()
    {
        AudioSource& source = NewSource();
        // The wrapper has to be made while the source is still alive; it then outlasts the source.
        ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(&source);
        DestroyObjectChecked(&source, false);
        return wrapper;
    }
    AudioManager* m_Manager = nullptr;
    TestLogRecorder m_Log;
};

TEST(AudioBindingRegistration, EveryAudioCallIsRegisteredAndTheSourceCallsAreNative)
{
    // No fixture is needed, since the test uses the table of calls and neither an engine nor a
    // manager.
    RegisterInternalCallTable();
    // The list is included with INTERNAL_CALL expanding to the name alone, so the array gets one
    // string per entry and follows the list without further upkeep.
    const char* const names[] = {
#define INTERNAL_CALL(id, name, parameters, type, native) name,
#include "Runtime/Export/InternalCalls/InternalCallList.inc"
#undef INTERNAL_CALL
    };
    int audio = 0;
    for (const char* name : names)
    {
        const std::string text(name);
        // rfind with position 0 can match at the start only, which makes it a prefix test.
        // "VuruzEngine.AudioSource::set_spread" passes, while a name starting with
        // "VuruzEngine.Experimental.Audio" is left out.
        if (text.rfind("VuruzEngine.Audio", 0) != 0)
            continue;
        ++audio;
        EXPECT_NE(nullptr, runtime_resolve_internal_call(name)) << name;
    }
    // An exact count, so a call added to or dropped from the list under this prefix has to be
    // matched here. It also catches a loop that matched nothing.
    EXPECT_EQ(75, audio);
    // Comparing addresses shows that the name leads to this very function, where the loop above
    // asks only for some function.
    EXPECT_EQ(reinterpret_cast<void*>(&InternalCalls::AudioSource_set_spread),
              runtime_resolve_internal_call("VuruzEngine.AudioSource::set_spread"));
    EXPECT_EQ(reinterpret_cast<void*>(&InternalCalls::AudioSettings_get_dspTime),
              runtime_resolve_internal_call("VuruzEngine.AudioSettings::get_dspTime"));
}

TEST_F(AudioBindings, NullOrDestroyedSourceRaisesNullReferenceWithoutEffect)
{
    ScriptingObjectPtr destroyed = DestroyedSourceWrapper();
    // A null wrapper here would turn the destroyed case into a second null case without anyone
    // noticing.
    ASSERT_NE(nullptr, destroyed);
    // The lambdas give calls with different parameters one common form, so the loop below can run
    // each of them on both receivers, seven calls on two receivers making fourteen cases.
    const struct
    {
        const char* call;
        std::function<void(ScriptingObjectPtr)> invoke;
    } cases[] = {
        {"get_volume", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_get_volume(o); }},
        {"set_volume", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_set_volume(o, 0.5f); }},
        {"set_pitch", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_set_pitch(o, 2.0f); }},
        {"Play", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_Play(o, 0); }},
        {"Stop", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_Stop(o); }},
        {"get_isPlaying", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_get_isPlaying(o); }},
        {"GetNumExtensionProperties", [](ScriptingObjectPtr o) { InternalCalls::AudioSource_GetNumExtensionProperties(o); }},
    };
    for (const auto& c : cases)
        for (ScriptingObjectPtr receiver : {static_cast<ScriptingObjectPtr>(nullptr), destroyed})
        {
            SCOPED_TRACE(testing::Message() << c.call << (receiver == nullptr ? " on null" : " on destroyed"));
            RaisedException exception = RaisedBy([&] { c.invoke(receiver); });
            // Fatal, since the exception's class says something only if an exception was raised.
            ASSERT_TRUE(exception.Raised());
            EXPECT_EQ("System.NullReferenceException", exception.klass);
        }
    // The Play calls must stop at the receiver check; had one gone further, it could have left
    // this warning.
    EXPECT_EQ(0u, m_Log.Count("disabled audio source"));
}

TEST_F(AudioBindings, RefusedPitchIsLoggedBeforeTheReceiverIsLookedAt)
{
    AudioSource& source = NewSource();
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&source);
    InternalCalls::AudioSource_set_pitch(self, 1.5f);
    // The refused value leaves the earlier pitch in place, which is why 1.5 is read back.
    InternalCalls::AudioSource_set_pitch(self, NAN);
    EXPECT_EQ(1.5f, InternalCalls::AudioSource_get_pitch(self));
    EXPECT_EQ(1u, m_Log.Count("Attempt to set pitch to NaN value from script ignored!"));
    // Even a destroyed source only gets the warning.
    RaisedException raised = RaisedBy([&] { InternalCalls::AudioSource_set_pitch(DestroyedSourceWrapper(), INFINITY); });
    // A finite pitch on a destroyed source raises an exception, as the test above shows. None is
    // raised here because the value is checked first; looking up the receiver before that would
    // break this.
    EXPECT_FALSE(raised.Raised());
    EXPECT_EQ(1u, m_Log.Count("Attempt to set pitch to infinite value from script ignored!"));
}

TEST_F(AudioBindings, SettersClampAsTheSourceDoes)
{
    AudioSource& source = NewSource();
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&source);
    // Values outside the range are pulled to its nearest end instead of being refused: spread 400
    // becomes 360, volume 2 becomes 1, priority -4 becomes 0 and reverb zone mix 5 becomes 1.1.
    InternalCalls::AudioSource_set_spread(self, 400.0f);
    EXPECT_FLOAT_EQ(360.0f, InternalCalls::AudioSource_get_spread(self));
    InternalCalls::AudioSource_set_volume(self, 2.0f);
    EXPECT_EQ(1.0f, InternalCalls::AudioSource_get_volume(self));
    InternalCalls::AudioSource_set_priority(self, -4);
    EXPECT_EQ(0, InternalCalls::AudioSource_get_priority(self));
    InternalCalls::AudioSource_set_reverbZoneMix(self, 5.0f);
    EXPECT_FLOAT_EQ(1.1f, InternalCalls::AudioSource_get_reverbZoneMix(self));
    InternalCalls::AudioSource_set_rolloffMode(self, 2);
    EXPECT_EQ(2, InternalCalls::AudioSource_get_rolloffMode(self));
    InternalCalls::AudioSource_set_bypassEffects(self, 1);
    EXPECT_EQ(1, InternalCalls::AudioSource_get_bypassEffects(self));
    // Starts at 7 so that the 0 written for the invalid index -1 can be seen.
    int32_t name = 7;
    InternalCalls::AudioSource_INTERNAL_CALL_ReadExtensionName(self, -1, &name);
    EXPECT_EQ(0, name);
    // Index 0 is also outside the range here, because a new source has no extension records; the
    // value read is then 0.
    EXPECT_EQ(0.0f, InternalCalls::AudioSource_ReadExtensionPropertyValue(self, 0));
}

TEST_F(AudioBindings, OneShotWithoutAClipDoesNothing)
{
    AudioSource& source = NewSource();
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&source);
    RaisedException raised = RaisedBy([&] { InternalCalls::AudioSource_PlayOneShotHelper(self, nullptr, 1.0f); });
    EXPECT_FALSE(raised.Raised());
    // Not even the receiver is looked at.
    raised = RaisedBy([&] { InternalCalls::AudioSource_PlayOneShotHelper(nullptr, nullptr, 1.0f); });
    // A null receiver would raise an exception in the other source calls; here the missing clip
    // ends the call before that.
    EXPECT_FALSE(raised.Raised());
    EXPECT_EQ(0u, source.GetOneShotCount());
}

TEST_F(AudioBindings, DeprecatedDelayOfPlayIsInSamplesAtTheOldFixedRate)
{
    const std::string folder = NewTemporaryFolder("vuruz-audio-bindings");
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/beep.resource";
    std::vector<ResourceEntry> layout;
    std::string error;
    // One second of a constant 0.5 on one channel, written to a real file that the clip reads
    // through its resource record.
    ASSERT_TRUE(WriteResourceFile(path, {MakeConstantWav(0.5f, 1, 48000, 48000)}, layout, error)) << error;
    AudioClip* clip = static_cast<AudioClip*>(
        Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
    // Source, offset and size together locate the sound in the file, so all three are filled in
    // before the clip is given to a source.
    clip->m_Resource.m_Source = path.c_str();
    clip->m_Resource.m_Offset = layout[0].offset;
    clip->m_Resource.m_Size = layout[0].size;
    AudioSource& source = NewSource();
    source.SetClip(clip);
    ScriptingObjectPtr self = GetOrCreateScriptingWrapper(&source);

    // Moves the clock away from zero, so the check below can tell a delay added to the current
    // clock from a bare delay.
    m_Manager->GetFMODSystem()->pump(2);
    InternalCalls::AudioSource_Play(self, 44100);
    // Nothing is pumped between Play and this line, so this is the clock value from which Play
    // counted its delay.
    const uint64_t clock = m_Manager->GetDSPClock();
    m_Manager->Update();
    EXPECT_EQ(1u, m_Log.Count("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
    unsigned hi = 0, lo = 0;
    // The delay is read through the channel, so the test has to stop here if playback did not
    // start.
    ASSERT_NE(nullptr, source.GetChannel().GetInstance()) << m_Log.Text();
    // The kit splits the 64-bit start clock into two 32-bit halves. The high half is widened
    // before the shift, or its bits would be lost. The argument 44100 stands for one second, so at
    // an output rate of 48000 the start lies 48000 ticks ahead, not 44100.
    source.GetChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo);
    // One second at the output's own rate.
    EXPECT_EQ(clock + uint64_t(m_Manager->GetOutputSampleRate()), (uint64_t(hi) << 32) | lo);
    // A delay of zero is ordinary playback and must not warn, so the count stays at the one
    // message from before.
    InternalCalls::AudioSource_Play(self, 0);
    EXPECT_EQ(1u, m_Log.Count("Delayed playback via the optional argument of Play is deprecated."));

    // set_clip with null stops the main channel.
    InternalCalls::AudioSource_set_clip(self, nullptr);
    EXPECT_EQ(nullptr, source.GetChannel().GetInstance());
    EXPECT_EQ(nullptr, InternalCalls::AudioSource_get_clip(self));
    // Deleted once the source has let go of it, and ahead of the file it reads from.
    DeleteObject(clip);
    unlink(path.c_str());
    rmdir(folder.c_str());
}

TEST_F(AudioBindings, DSPTimeAndTheActiveListener)
{
    // No block has been mixed yet, so the time is exactly zero and can be compared without a
    // tolerance.
    EXPECT_EQ(0.0, InternalCalls::AudioSettings_get_dspTime());
    m_Manager->GetFMODSystem()->pump(3);
    EXPECT_DOUBLE_EQ(m_Manager->GetDSPTime(), InternalCalls::AudioSettings_get_dspTime());
    EXPECT_EQ(nullptr, InternalCalls::AudioExtensionManager_GetAudioListener());
    GameObject& ear = NewGameObject("Ear");
    // Receives the reason if the component is refused, which the assertion below then prints.
    core::string refusal;
    AudioListener* listener =
        static_cast<AudioListener*>(AddComponent(ear, &TypeRecords::AudioListener, nullptr, &refusal));
    ASSERT_NE(nullptr, listener) << refusal.c_str();
    // Comparing wrappers by address works because a listener that already has a wrapper gives back
    // the same one.
    EXPECT_EQ(GetOrCreateScriptingWrapper(listener), InternalCalls::AudioExtensionManager_GetAudioListener());
}

// A script filter on the source's GameObject: the mixer thread hands it each block of the source,
// and what it leaves in the array is what is heard. A disabled script is bypassed; a destroyed one
// leaves the source audible; a system reset gives its unit back and the next play makes another.
TEST_F(AudioBindings, ScriptFilterOnTheSourceShapesWhatIsHeard)
{
    AudioModuleLoad();
    struct Unload
    {
        // Runs on every way out of the test body, including the early return of a failed ASSERT,
        // so the module does not stay loaded for the next test.
        ~Unload() { AudioModuleUnload(); }
    } unload;
    ASSERT_NE(nullptr, GetAudioModule());
    // The fixture's silent system has to be closed before the manager can be started again on the
    // output that records what is mixed.
    m_Manager->CloseFMOD();
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    const std::string folder = NewTemporaryFolder("vuruz-audio-filter");
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "/tone.resource";
    std::vector<ResourceEntry> layout;
    std::string error;
    ASSERT_TRUE(WriteResourceFile(path, {MakeConstantWav(0.5f, 1, 48000, 48000)}, layout, error)) << error;
    AudioClip* clip = static_cast<AudioClip*>(
        Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
    clip->m_Resource.m_Source = path.c_str();
    clip->m_Resource.m_Offset = layout[0].offset;
    clip->m_Resource.m_Size = layout[0].size;

    AudioSource& source = NewSource();
    // The script sits on the same GameObject as the source, which is what puts its filter into
    // that source's path.
    MonoBehaviour* script = Load(source.GetGameObject(), VO2ROD_CLASS(AudioBindingsTests_HalvingFilter));
    ASSERT_NE(nullptr, script);
    source.SetClip(clip);
    // Update comes first, so that a script just enabled, disabled or destroyed has reached the kit
    // before mixing. The old capture is then dropped, four blocks are mixed and the largest
    // absolute sample is returned. With 1024 samples or fewer the loop does not run and the result
    // is 0, which fails the checks below.
    auto peak = [&] {
        m_Manager->Update();
        FMOD::System* system = m_Manager->GetFMODSystem();
        system->clearCaptured();
        system->pump(4);
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        float loudest = 0.0f;
        for (size_t i = 1024; i < count; ++i)  // past the first block, where the voice starts
            loudest = std::max(loudest, std::fabs(samples[i]));
        return loudest;
    };
    s_FilterCalls = 0;
    source.Play(0.0);
    ASSERT_NE(nullptr, script->GetAudioCustomFilter());
    // The source's 0.5 halved by the filter gives 0.25. The tolerance leaves room for small errors
    // in decoding and mixing.
    EXPECT_NEAR(0.25f, peak(), 2e-3f) << m_Log.Text();
    // Four blocks were pumped and the filter is called for each, so fewer than four calls would
    // mean a block went past it.
    EXPECT_GE(s_FilterCalls.load(), 4);
    int outputChannels = 0;
    m_Manager->GetFMODSystem()->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    EXPECT_EQ(outputChannels, s_FilterChannels.load());
    // The array holds exactly one block over all channels: a buffer of 1024 frames with two output
    // channels gives 2048 floats.
    EXPECT_EQ(uint32_t(m_Manager->GetDSPBufferSize()) * uint32_t(outputChannels), s_FilterLength.load());
    ASSERT_NE(nullptr, m_Manager->GetExistingScriptBufferManager());
    // The buffer's capacity may exceed the block, so it is compared with >=, while the length the
    // script sees has to be exact.
    EXPECT_GE(m_Manager->GetExistingScriptBufferManager()->GetFilterBufferCapacity(), s_FilterLength.load());

    // Disabled: the unit is bypassed and the script is not called.
    script->SetEnabled(false);
    // Cleared after the script was disabled, so a single call during the next four blocks would
    // show.
    s_FilterCalls = 0;
    EXPECT_NEAR(0.5f, peak(), 2e-3f);
    EXPECT_EQ(0, s_FilterCalls.load());
    script->SetEnabled(true);
    EXPECT_NEAR(0.25f, peak(), 2e-3f);

    // A reset of the system: the filter's unit goes with it and the next play attaches a new one.
    m_Manager->CloseFMOD();
    // The script buffers belong to the system's lifetime and must not outlast it.
    EXPECT_EQ(nullptr, m_Manager->GetExistingScriptBufferManager());
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    // The source has outlived the system it was playing on, so it is awoken on the new one before
    // it plays again.
    source.AwakeFromLoad(kAwakeFromLoadInactive);
    source.Play(0.0);
    s_FilterCalls = 0;
    EXPECT_NEAR(0.25f, peak(), 2e-3f);
    EXPECT_GE(s_FilterCalls.load(), 4);

    // Destroyed: the source is heard as it is, and nothing calls the script any more.
    DestroyObjectChecked(script, false);
    // Cleared after the destruction, so the zero below covers the blocks mixed without the script.
    s_FilterCalls = 0;
    EXPECT_NEAR(0.5f, peak(), 2e-3f);
    EXPECT_EQ(0, s_FilterCalls.load());
    // Playback ends before the clip it draws on is deleted.
    source.Stop(true);
    DeleteObject(clip);
    unlink(path.c_str());
    rmdir(folder.c_str());
}
// A clip made by script: the kit asks its reader for every block (a stream) or for the whole
// sample while it is created, and what the reader writes is what the source plays.
TEST_F(AudioBindings, ScriptClipPlaysWhatItsReaderWrites)
{
    m_Manager->CloseFMOD();
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    ScriptingClassPtr klass = VO2ROD_CLASS(AudioBindingsTests_ToneClip);
    // The last argument is the parameter count, so a method of the same name with other parameters
    // would not be found.
    ScriptingMethodPtr reader = scripting_class_get_method_from_name(klass, "OnRead", 1);
    ScriptingMethodPtr seeker = scripting_class_get_method_from_name(klass, "OnSetPosition", 1);
    ASSERT_NE(nullptr, reader);
    ASSERT_NE(nullptr, seeker);
    // Makes a clip with a ToneClip object bound to it; the reader and the seek hook need that
    // object as their receiver.
    auto newClip = [&] {
        AudioClip* clip = static_cast<AudioClip*>(
            Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
        EXPECT_NE(nullptr, scripting_object_new_bound(klass, clip));
        return clip;
    };
    AudioSource& source = NewSource();
    // Measured as in the filter test: Update, drop the old capture, mix four blocks and skip the
    // first 1024 samples, where the voice starts.
    auto peak = [&] {
        m_Manager->Update();
        FMOD::System* system = m_Manager->GetFMODSystem();
        system->clearCaptured();
        system->pump(4);
        const float* samples = nullptr;
        size_t count = 0;
        system->getCaptured(&samples, &count);
        float loudest = 0.0f;
        for (size_t i = 1024; i < count; ++i)
            loudest = std::max(loudest, std::fabs(samples[i]));
        return loudest;
    };
    for (bool stream : {true, false})
    {
        SCOPED_TRACE(stream ? "stream" : "sample");
        // Cleared before the clip is initialized, because a clip that is not a stream calls its
        // reader during InitScriptClip.
        s_ReaderCalls = 0;
        AudioClip* clip = newClip();
        // 48000 frames on two channels at 48000 per second. The length counts frames, so the clip
        // lasts one second and not two.
        ASSERT_TRUE(clip->InitScriptClip(48000, 2, 48000, stream, reader, seeker)) << m_Log.Text();
        EXPECT_TRUE(clip->IsScriptClip());
        EXPECT_FLOAT_EQ(1.0f, clip->GetLength());
        ASSERT_NE(nullptr, clip->GetSound().GetInstance());
        // A sample is read whole before it plays; a stream only as it plays.
        EXPECT_EQ(stream, s_ReaderCalls.load() == 0);
        source.SetClip(clip);
        source.Play(0.0);
        // No file is involved, so a peak of 0.25 can only come from the values the reader wrote.
        EXPECT_NEAR(0.25f, peak(), 2e-3f) << m_Log.Text();
        EXPECT_GT(s_ReaderCalls.load(), 0);
        // Two channels of interleaved floats per frame asked for.
        EXPECT_EQ(0u, s_ReaderLength.load() % 2);
        // The source is used again on the next pass, so it is stopped and its clip detached before
        // the clip is deleted.
        source.Stop(true);
        source.SetClip(nullptr);
        DeleteObject(clip);
    }
    // Checked once after both passes, so a kit call that failed without changing the sound is
    // still noticed.
    EXPECT_EQ(0u, m_Log.Count("Error executing")) << m_Log.Text();
}

// A read longer than the PCM array was made for gets a larger array, never a length field past
// the end; the reader's values reach every byte asked for and none beyond. Seeks reach the hook.
TEST_F(AudioBindings, ScriptClipReadBeyondTheArrayAndSeek)
{
    ScriptingClassPtr klass = VO2ROD_CLASS(AudioBindingsTests_ToneClip);
    AudioClip* clip = static_cast<AudioClip*>(
        Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
    ASSERT_NE(nullptr, scripting_object_new_bound(klass, clip));
    // A stream of 1048576 frames, about 24 seconds at 44100. As a stream it is not read during
    // creation, so the direct callback call below controls the read being tested.
    ASSERT_TRUE(clip->InitScriptClip(1 << 20, 1, 44100, true, scripting_class_get_method_from_name(klass, "OnRead", 1),
                                     scripting_class_get_method_from_name(klass, "OnSetPosition", 1)));
    SoundHandle::Instance* instance = clip->GetSound().GetInstance();
    ASSERT_NE(nullptr, instance);
    // The kit's sound may be held in either of two fields; m_Sound is preferred when it is set.
    FMOD::Sound* sound = instance->m_Sound != nullptr ? instance->m_Sound : instance->m_FSB;
    ASSERT_NE(nullptr, sound);
    AudioScriptBufferManager* buffers = m_Manager->GetScriptBufferManager();
    ASSERT_NE(nullptr, buffers);
    // Well past the present capacity, and odd, so that rounding to a convenient size would show. A
    // capacity of 4096 gives 8195.
    const uint32_t wanted = buffers->GetPCMBufferCapacity() * 2 + 3;
    // Sixteen extra floats stand guard behind the requested range. The reader never writes -1, so
    // both a missing write and a write too far are visible.
    std::vector<float> block(wanted + 16, -1.0f);
    // The callback takes its size in bytes, whereas the reader is handed a number of floats; the
    // next check compares that number.
    EXPECT_EQ(kAudioOk, AudioClip::ScriptPCMReadCallback(sound, block.data(), wanted * sizeof(float)));
    EXPECT_EQ(wanted, s_ReaderLength.load());
    // The array grew to fit the read. It may be larger than asked for, while the length given to
    // the reader may not.
    EXPECT_GE(buffers->GetPCMBufferCapacity(), wanted);
    EXPECT_TRUE(std::all_of(block.begin(), block.begin() + wanted, [](float v) { return v == 0.25f; }));
    EXPECT_TRUE(std::all_of(block.begin() + wanted, block.end(), [](float v) { return v == -1.0f; }));
    // The position is given in PCM samples and has to reach the hook unchanged.
    EXPECT_EQ(kAudioOk, AudioClip::ScriptPCMSetPositionCallback(sound, 0, 777, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(777, s_ReaderPosition.load());

    // Sizes the kit cannot hold are refused before anything is made.
    AudioClip* huge = static_cast<AudioClip*>(
        Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
    // 2147483647 frames on 8 channels make 17179869176 samples, far beyond 32 bits, so the product
    // must not be allowed to wrap to a small size.
    EXPECT_FALSE(huge->InitScriptClip(0x7FFFFFFF, 8, 44100, true));
    EXPECT_FALSE(huge->InitScriptClip(0, 1, 44100, true));
    // After both refusals the object is still an ordinary clip without a sound and can simply be
    // deleted.
    EXPECT_FALSE(huge->IsScriptClip());
    EXPECT_EQ(nullptr, huge->GetSound().GetInstance());
    EXPECT_EQ(1u, m_Log.Count("Length of created clip is too large"));
    EXPECT_EQ(1u, m_Log.Count("Length of created clip must be larger than 0"));
    DeleteObject(huge);
    DeleteObject(clip);
}
} // namespace

// The internal call attaches a managed object to a provider by id: it hears every overflow, and frames
// becoming available only with managed notification on; detaching silences it.
TEST_F(AudioBindings, AProvidersManagedObjectHearsOverflowsAndAvailableFrames)
{
    RegisterInternalCallTable();
    using SetScriptingPtr = void (*)(uint32_t, ScriptingObjectPtr);
    // The table returns an untyped address, so the alias has to repeat the call's real parameters:
    // the provider's id and the managed object.
    SetScriptingPtr setScriptingPtr = reinterpret_cast<SetScriptingPtr>(
        runtime_resolve_internal_call("VuruzEngine.Experimental.Audio.AudioSampleProvider::InternalSetScriptingPtr"));
    ASSERT_NE(nullptr, setScriptingPtr);
    const uint32_t id = AudioSampleProvider::Create(2, 48000);
    AudioSampleProvider* provider = nullptr;
    // Looks up the provider by id and takes a reference to it, which the Release at the end gives
    // back.
    ASSERT_TRUE(AudioSampleProvider::Acquire(id, provider));
    ScriptingObjectPtr listener = scripting_object_new(VO2ROD_CLASS(AudioBindingsTests_ProviderListener));
    setScriptingPtr(id, listener);
    setScriptingPtr(id + 1000, listener); // an unknown id does nothing
    s_OverflowCalls = 0;
    s_AvailableCalls = 0;

    // 72000 frames of two channels, hence 144000 floats.
    const std::vector<float> samples(size_t(72000) * 2, 0.25f);
    // No native callback is given, so the managed object alone can report available frames.
    provider->SetFramesAvailableCallback(nullptr, nullptr, 1000);
    // The queue takes 48000 frames and turns down the other 24000, which is the number the
    // overflow hook must receive.
    EXPECT_EQ(48000u, provider->QueueSampleFrames(samples.data(), 72000));
    EXPECT_EQ(1, s_OverflowCalls.load());
    EXPECT_EQ(24000u, s_OverflowFrames.load());
    // Frames are waiting by now, but managed notification has not been enabled, so the hook stays
    // quiet.
    EXPECT_EQ(0, s_AvailableCalls.load());

    // Room for 1024 frames of two channels. The loop below reads until a call returns 0, so the
    // next 48000 frames fit exactly and cause no overflow.
    float block[2048];
    while (provider->ConsumeSampleFrames(block, 1024) != 0)
    {
    }
    provider->SetManagedNotificationEnabled(true);
    EXPECT_EQ(48000u, provider->QueueSampleFrames(samples.data(), 48000));
    EXPECT_EQ(1, s_AvailableCalls.load());
    // The reader ran dry and faded out, so no fade is held back from what is available.
    EXPECT_EQ(48000u, s_AvailableFrames.load());

    setScriptingPtr(id, nullptr);
    // The queue is still full, so none of the ten frames is taken. That would be an overflow, but
    // the object has been detached and the count stays at one.
    EXPECT_EQ(0u, provider->QueueSampleFrames(samples.data(), 10));
    EXPECT_EQ(1, s_OverflowCalls.load());
    provider->Release();
}

// Extension records read back by index (0 outside the range), and clearing one extension keeps the
// others' records; the same for sources and listeners. A reset empties them.
TEST_F(AudioBindings, ExtensionPropertiesReadByIndexAndClearOneExtension)
{
    // Collects the calls of one component type, so the same checks run on sources and listeners.
    // Plain function pointers serve for the internal calls; the reset captures its component and
    // so needs std::function.
    struct Kind
    {
        const char* name;
        AudioExtensionProperties* properties;
        ScriptingObjectPtr self;
        int32_t (*count)(ScriptingObjectPtr);
        void (*readExtension)(ScriptingObjectPtr, int32_t, void*);
        void (*readProperty)(ScriptingObjectPtr, int32_t, void*);
        float (*readValue)(ScriptingObjectPtr, int32_t);
        void (*clear)(ScriptingObjectPtr, void*);
        std::function<void()> reset;
    };
    AudioSource& source = NewSource();
    AudioListener* listener = static_cast<AudioListener*>(
        AddComponent(NewGameObject("Ears"), &TypeRecords::AudioListener, nullptr, nullptr));
    ASSERT_NE(nullptr, listener);
    const Kind kinds[] = {
        {"source", &source.GetExtensionProperties(), GetOrCreateScriptingWrapper(&source),
         &InternalCalls::AudioSource_GetNumExtensionProperties, &InternalCalls::AudioSource_INTERNAL_CALL_ReadExtensionName,
         &InternalCalls::AudioSource_INTERNAL_CALL_ReadExtensionPropertyName,
         &InternalCalls::AudioSource_ReadExtensionPropertyValue,
         &InternalCalls::AudioSource_INTERNAL_CALL_ClearExtensionProperties, [&] { source.ResetFields(); }},
        {"listener", &listener->GetExtensionProperties(), GetOrCreateScriptingWrapper(listener),
         &InternalCalls::AudioListener_GetNumExtensionProperties,
         &InternalCalls::AudioListener_INTERNAL_CALL_ReadExtensionName,
         &InternalCalls::AudioListener_INTERNAL_CALL_ReadExtensionPropertyName,
         &InternalCalls::AudioListener_ReadExtensionPropertyValue,
         &InternalCalls::AudioListener_INTERNAL_CALL_ClearExtensionProperties, [&] { listener->ResetFields(); }},
    };
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.name);
        // The arguments are extension, property and value. Extension 10 is added twice with
        // another one in between, so clearing it has to remove records that are not neighbours.
        kind.properties->Add(10, 1, 0.5f);
        kind.properties->Add(20, 2, 1.5f);
        kind.properties->Add(10, 3, 2.5f);
        kind.properties->Add(30, 4, 3.5f);
        EXPECT_EQ(4, kind.count(kind.self));
        int32_t name = -1;
        // Index 1 is the second record added, whose extension is 20; the checks after it read the
        // property at index 3 and the value at index 2.
        kind.readExtension(kind.self, 1, &name);
        EXPECT_EQ(20, name);
        kind.readProperty(kind.self, 3, &name);
        EXPECT_EQ(4, name);
        EXPECT_EQ(2.5f, kind.readValue(kind.self, 2));
        // The indexes just below and just past the four records.
        for (int32_t outside : {-1, 4})
        {
            // Set back to -1 each time, so the 0 has to come from this call and not from the one
            // before.
            name = -1;
            kind.readExtension(kind.self, outside, &name);
            EXPECT_EQ(0, name);
            EXPECT_EQ(0.0f, kind.readValue(kind.self, outside));
        }
        int32_t extension = 10;
        kind.clear(kind.self, &extension);
        // Clearing extension 10 removes two of the four records. Fatal, because the loop below
        // reads indexes 0 and 1.
        ASSERT_EQ(2, kind.count(kind.self));
        std::vector<int32_t> left;
        for (int32_t i = 0; i < 2; ++i)
        {
            kind.readProperty(kind.self, i, &name);
            left.push_back(name);
        }
        // Sorted before comparing, so the test does not depend on the order in which the remaining
        // records are kept.
        std::sort(left.begin(), left.end());
        EXPECT_EQ((std::vector<int32_t>{2, 4}), left);
        kind.reset();
        EXPECT_EQ(0, kind.count(kind.self));
    }
}
