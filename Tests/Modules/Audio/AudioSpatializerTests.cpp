/*
 * Drives audio sources through fake native plug-ins and checks what reaches those plug-ins and
 * what comes back to the source. A test sets source fields on the main thread, plays a clip and
 * calls Frame, which updates the manager and then pumps the sound system. The fake process
 * callbacks copy the data they were given into s_SpatializerSeen or s_DecoderSeen under
 * s_SeenLock, and the test compares those copies with its own settings. The plug-in's name must be
 * set on the manager before Play, because the tests expect its unit right after that call. The
 * data block has its own two-thread test, which needs no fixture.
 */
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioNativePlugins.h"
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
// What the test plug-ins read on the mixer thread, copied out for the main thread.
std::mutex s_SeenLock;
AudioSpatializerData s_SpatializerSeen;
AmbisonicDecoderData s_DecoderSeen;
float s_Attenuation = 0.25f;
float s_DecoderParameters[2];

// Ignores the three floats it is given, so the result is 0.25 wherever the source stands. A test
// that finds 0.25 therefore knows the value came from here and not from a rolloff curve.
int ReplaceAttenuation(AudioEffectState*, float, float, float* out)
{
    *out = s_Attenuation;
    return 0;
}

int SpatializerCreate(AudioEffectState* state)
{
    // The callback is installed once at creation and lives inside the same structure that carries
    // the published parameters, so publications must leave this field alone.
    state->spatializerdata->distanceattenuationcallback = &ReplaceAttenuation;
    return 0;
}

int SpatializerProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    {
        std::lock_guard<std::mutex> guard(s_SeenLock);
        // The whole structure is copied while the lock is held, so the main thread reads values
        // that belong to one process call.
        s_SpatializerSeen = *state->spatializerdata;
    }
    // length counts samples per channel, so a block of 512 with 2 channels copies 1024 floats.
    // With differing counts nothing is written to out.
    if (inChannels == outChannels)
        std::memcpy(out, in, sizeof(float) * length * unsigned(outChannels));
    return 0;
}

int DecoderCreate(AudioEffectState*)
{
    // The same values as the defaults in s_DecoderParameterDefinitions. Each creation restores
    // them, whatever DecoderSet stored before.
    s_DecoderParameters[0] = 0.5f;
    s_DecoderParameters[1] = 0.75f;
    return 0;
}

int DecoderProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    {
        std::lock_guard<std::mutex> guard(s_SeenLock);
        s_DecoderSeen = *static_cast<AmbisonicDecoderData*>(state->ambisonicdata);
    }
    if (inChannels == outChannels)
        std::memcpy(out, in, sizeof(float) * length * unsigned(outChannels));
    return 0;
}

int DecoderGet(AudioEffectState*, int index, float* value, char*)
{
    // Two parameters exist, so index 2 returns 1 and leaves *value as it was.
    if (index < 0 || index > 1)
        return 1;
    *value = s_DecoderParameters[index];
    return 0;
}

int DecoderSet(AudioEffectState*, int index, float value)
{
    if (index < 0 || index > 1)
        return 1;
    s_DecoderParameters[index] = value;
    return 0;
}

AudioEffectParameterDefinition s_DecoderParameterDefinitions[2] = {
    {"Width", "", "", 0.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0}, {"Depth", "", "", 0.0f, 1.0f, 0.75f, 1.0f, 1.0f, 0}};

// Builds a definition with just the header fields filled. Zero initialisation leaves the callbacks
// null until the caller sets them.
AudioEffectDefinition MakeDefinition(const char* name, uint64_t flags)
{
    AudioEffectDefinition definition = {};
    definition.structsize = sizeof(AudioEffectDefinition);
    definition.paramstructsize = sizeof(AudioEffectParameterDefinition);
    definition.flags = flags;
    // Copying at most size minus one characters keeps the last byte zero, so even an overlong name
    // stays terminated.
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    return definition;
}

AudioEffectDefinition s_Spatializer;
AudioEffectDefinition s_SelfAttenuating;
AudioEffectDefinition s_Decoder;
AudioEffectDefinition* s_Offers[3];

// Refills the static definitions on each call and hands out a pointer to s_Offers. The storage is
// static because the caller uses the table after this function has returned.
int TestPluginDefinitions(AudioEffectDefinition*** definitions)
{
    s_Spatializer = MakeDefinition("TestSpatializer", AudioEffectDefinition::kIsSpatializer);
    s_Spatializer.create = &SpatializerCreate;
    // Both callbacks must be set before the copy below, which is how the self-attenuating variant
    // gets them.
    s_Spatializer.process = &SpatializerProcess;
    // Bit 3: the plug-in applies the distance attenuation itself.
    s_SelfAttenuating = s_Spatializer;
    s_SelfAttenuating.flags |= 8u;
    std::strncpy(s_SelfAttenuating.name, "SelfAttenuating", sizeof(s_SelfAttenuating.name) - 1);
    s_Decoder = MakeDefinition("TestDecoder", AudioEffectDefinition::kIsAmbisonicDecoder);
    s_Decoder.create = &DecoderCreate;
    s_Decoder.process = &DecoderProcess;
    s_Decoder.getfloatparameter = &DecoderGet;
    s_Decoder.setfloatparameter = &DecoderSet;
    s_Decoder.numparameters = 2;
    s_Decoder.paramdefs = s_DecoderParameterDefinitions;
    s_Offers[0] = &s_Spatializer;
    s_Offers[1] = &s_SelfAttenuating;
    s_Offers[2] = &s_Decoder;
    *definitions = s_Offers;
    // Must match the number of entries filled in s_Offers.
    return 3;
}

// Fixture that brings up the type system, the fake plug-ins and a capturing sound output for each
// test, and owns the clips that tests create.
class AudioSpatializers : public AudioTest
{
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        TypeManager::Get().CallInitializeClass();
        // Registered before InitFMOD, so the definitions are already there when the sound system
        // starts.
        RegisterAudioNativePlugin(&TestPluginDefinitions);
        ASSERT_TRUE(m_Manager->InitFMOD(kOutputCapture));
        m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
        // The captured data is global and outlives a test, so it is cleared here to keep one test
        // from passing on values left by another.
        s_SpatializerSeen = {};
        s_DecoderSeen = {};
        s_Attenuation = 0.25f;
    }
    void TearDown() override
    {
        // Sources go before the clips they play, and both go before the plug-ins and the type
        // system are taken down.
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DestroyObjectInternal(leftovers[i]);
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        UnregisterAudioNativePlugin(&TestPluginDefinitions);
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        AudioTest::TearDown();
    }
    AudioSource& NewSource()
    {
        GameObject& gameObject = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
        AudioSource& source = *gameObject.QueryComponent<AudioSource>();
        source.ResetFields();
        // Set after ResetFields, which would otherwise overwrite it. Playback then starts only
        // when the test calls Play, after its plug-in and fields are set.
        source.m_PlayOnAwake = false;
        return source;
    }
    AudioClip* NewClip(bool ambisonic)
    {
        AudioClip* clip = static_cast<AudioClip*>(
            Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
        // Recorded so that TearDown deletes it; callers must not delete the clip themselves.
        m_Clips.push_back(clip);
        clip->m_Channels = 1;
        clip->m_Frequency = 48000;
        clip->m_Length = 1.0f;
        // This flag is the sole difference between the two kinds of clip. Both are mono and last
        // 48000 samples, one second at 48000 Hz.
        clip->m_Ambisonic = ambisonic;
        clip->m_Resource = OneSecondSound();
        return clip;
    }
    void Frame()
    {
        // The update comes first so that changes a test made to its sources are taken up before
        // the system is pumped.
        m_Manager->Update();
        m_Manager->GetFMODSystem()->pump(1);
    }
    std::vector<AudioClip*> m_Clips;
};

// The plug-in reads only whole publications: a writer that fills every byte of the block with the
// frame number and a reader that takes them between "blocks" never see two frames mixed.
TEST(AudioPluginDataBlocks, PublicationsArriveWhole)
{
    const size_t size = sizeof(AudioSpatializerData);
    AudioPluginDataBlock block(size, offsetof(AudioSpatializerData, distanceattenuationcallback),
                               sizeof(AudioSpatializerDistanceAttenuationCallback));
    // The 0xEE fill marks bytes that Receive has not touched, which is how the check below
    // recognises the preserved callback field.
    std::vector<uint8_t> live(size, 0xEE);
    std::atomic<bool> done{false};
    std::atomic<int> received{0};
    std::atomic<int> torn{0};
    std::thread mixer([&] {
        uint32_t seen = 0;
        while (!done.load())
        {
            if (!block.Receive(live.data(), seen))
                continue;
            received.fetch_add(1);
            const uint8_t first = live[0];
            for (size_t i = 0; i < size; ++i)
            {
                // Bytes 144 to 151 hold the callback pointer, the range given to the block's
                // constructor. For k = 5 the published frame is 5 throughout, yet live must read 5
                // outside this range and still 0xEE inside it.
                const bool kept = i >= 144 && i < 152;
                if ((kept && live[i] != 0xEE) || (!kept && live[i] != first))
                    torn.fetch_add(1);
            }
        }
    });
    std::vector<uint8_t> frame(size);
    for (int k = 1; k <= 2000; ++k)
    {
        std::memset(frame.data(), k & 0xFF, size);
        block.Publish(frame.data());
    }
    // Without this wait the writer could finish before the reader took a single frame, and a torn
    // count of zero would prove nothing.
    while (received.load() == 0)
        std::this_thread::yield();
    done = true;
    // After the join, live belongs to this thread alone and can be reused below.
    mixer.join();
    EXPECT_EQ(0, torn.load());
    // The last publication is what a later block sees.
    uint32_t seen = 0;
    ASSERT_TRUE(block.Receive(live.data(), seen));
    // 2000 is 7 * 256 + 208, so the last frame is filled with 208.
    EXPECT_EQ(uint8_t(2000 & 0xFF), live[0]);
    EXPECT_EQ(0xEE, live[144]);
    // The call above brought seen up to date, so the same publication is not delivered twice.
    EXPECT_FALSE(block.Receive(live.data(), seen));
}

// A spatialized source gets the selected plug-in's unit: placed before or after the effects as
// asked, its distance callback replacing the rolloff, and the source's parameters reaching it only
// through publications.
TEST_F(AudioSpatializers, SourceDrivesThePluginThroughPublishedData)
{
    m_Manager->m_SpatializerPlugin = "TestSpatializer";
    AudioSource& source = NewSource();
    source.m_Spatialize = true;
    source.SetSpatialBlend(1.0f);
    source.m_MaxDistance = 42.0f;
    source.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(3.0f, 0.0f, 0.0f));
    source.SetClip(NewClip(false));
    source.Play(0.0);
    FMOD::DSP* dsp = source.GetSpatializerDSP();
    ASSERT_NE(nullptr, dsp) << m_Log.Text();
    ASSERT_NE(nullptr, source.GetSpatializerData());
    int outputs = 0;
    dsp->getNumOutputs(&outputs);
    EXPECT_EQ(1, outputs);
    Frame();
    Frame();
    {
        // Held only for this block: SpatializerProcess takes the same non-recursive mutex, so
        // calling Frame with it locked could hang.
        std::lock_guard<std::mutex> guard(s_SeenLock);
        EXPECT_EQ(42.0f, s_SpatializerSeen.maxDistance);
        EXPECT_EQ(1.0f, s_SpatializerSeen.spatialblend);
        // Element 12 is the x translation of the column-major matrix, hence the 3 set on the
        // Transform.
        EXPECT_EQ(3.0f, s_SpatializerSeen.sourcematrix[12]);
    }
    // The callback's 0.25 replaces the rolloff; before the effects the source's volume carries it.
    EXPECT_FLOAT_EQ(0.25f, source.GetCache().distanceAttenuation);
    EXPECT_FLOAT_EQ(0.25f, source.GetCache().volume);
    SoundChannelInstance* instance = source.GetChannel().GetInstance();
    ASSERT_NE(nullptr, instance);
    EXPECT_NE(0u, instance->m_Flags & SoundChannelInstance::kHasSpatializer);
    // The channel's own distance factor stays at 1, otherwise the sound would be attenuated a
    // second time on top of the 0.25 in the volume.
    EXPECT_EQ(1.0f, instance->m_DistanceFactor);

    // After the effects the attenuation moves to the unit's input and the dry group's audibility.
    source.SetSpatializePostEffects(true);
    Frame();
    EXPECT_FLOAT_EQ(1.0f, source.GetCache().volume);
    float audibility = 0.0f;
    source.GetDryGroup()->getAudibilityFactor(&audibility);
    EXPECT_FLOAT_EQ(0.25f, audibility);

    // Spatialize off: the unit goes and the kit pans again.
    source.SetSpatialize(false);
    EXPECT_EQ(nullptr, source.GetSpatializerDSP());
    EXPECT_EQ(nullptr, source.GetSpatializerData());
    Frame();
    EXPECT_EQ(0u, instance->m_Flags & SoundChannelInstance::kHasSpatializer);
    EXPECT_FLOAT_EQ(1.0f, source.GetCache().volume);
    source.Stop(true);
}

// Covers two selections: a plug-in whose flag says it attenuates by itself, and a name that
// matches no registered definition.
TEST_F(AudioSpatializers, SelfAttenuatingPluginAndMissingPlugin)
{
    m_Manager->m_SpatializerPlugin = "SelfAttenuating";
    AudioSource& source = NewSource();
    source.m_Spatialize = true;
    source.SetSpatialBlend(1.0f);
    source.SetClip(NewClip(false));
    source.Play(0.0);
    ASSERT_NE(nullptr, source.GetSpatializerDSP());
    Frame();
    Frame();
    // Volume untouched; the audibility carries the attenuation.
    EXPECT_FLOAT_EQ(1.0f, source.GetCache().volume);
    float audibility = 0.0f;
    source.GetDryGroup()->getAudibilityFactor(&audibility);
    EXPECT_FLOAT_EQ(0.25f, audibility);
    source.Stop(true);

    // Playing with an unknown name must give no unit and log the message exactly once.
    m_Manager->m_SpatializerPlugin = "Nowhere";
    AudioSource& other = NewSource();
    other.m_Spatialize = true;
    other.SetClip(NewClip(false));
    other.Play(0.0);
    EXPECT_EQ(nullptr, other.GetSpatializerDSP());
    EXPECT_EQ(1u, m_Log.Count("An audio spatializer is specified in the audio project settings, but the associated "
                              "plugin was not found"));
    other.Stop(true);
}

// An ambisonic clip gets a decoder unit on its channel; unset parameters learn the unit's values,
// and the decoder reads its own copy of the source's data, with volume and output channels.
TEST_F(AudioSpatializers, AmbisonicClipGetsTheDecoder)
{
    // No decoder is selected yet, so this clip exercises the failure path and its single log
    // message.
    AudioSource& plain = NewSource();
    plain.SetClip(NewClip(true));
    plain.Play(0.0);
    EXPECT_EQ(1u, m_Log.Count("an ambisonic decoder could not be created successfully"));
    plain.Stop(true);

    m_Manager->m_AmbisonicDecoderPlugin = "TestDecoder";
    AudioSource& source = NewSource();
    source.m_Volume = 0.5f;
    source.SetClip(NewClip(true));
    source.Play(0.0);
    SoundChannelInstance* instance = source.GetChannel().GetInstance();
    ASSERT_NE(nullptr, instance);
    ASSERT_NE(nullptr, instance->m_DecoderDSP);
    // The test never sets these, so they come from DecoderCreate by way of DecoderGet. The extra
    // parentheses keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<float>{0.5f, 0.75f}), source.GetAmbisonicParameters());
    Frame();
    Frame();
    void* state = nullptr;
    instance->m_DecoderDSP->getUserData(&state);
    ASSERT_NE(nullptr, state);
    // The unit must point at its own storage, since the mixer thread reads it while the main
    // thread changes the source's copy.
    EXPECT_NE(static_cast<const void*>(source.GetAmbisonicData()), static_cast<AudioEffectState*>(state)->ambisonicdata);
    {
        std::lock_guard<std::mutex> guard(s_SeenLock);
        EXPECT_FLOAT_EQ(0.5f, s_DecoderSeen.volume);
        EXPECT_EQ(source.GetCache().outputChannelCount, s_DecoderSeen.ambisonicOutChannels);
    }
    // The next channel gets a unit of its own.
    source.Stop(true);
    source.Play(0.0);
    ASSERT_NE(nullptr, source.GetChannel().GetInstance());
    EXPECT_NE(nullptr, source.GetChannel().GetInstance()->m_DecoderDSP);
    source.Stop(true);
}
} // namespace
