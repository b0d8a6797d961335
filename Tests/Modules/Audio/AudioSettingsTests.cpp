/*
 * Checks how the audio manager's settings are stored, read back and clamped, and how the audio
 * module behaves around the manager. The fixture fills a source manager with distinctive values,
 * writes it as the body of a chosen version and reads that into a fresh manager. The other tests
 * use the fixture's main manager: the module looks it up through the manager context, so replacing
 * that pointer changes its answers.
 */
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioModule.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Audio/AudioSettingsWriter.h"

namespace
{
class AudioSettings : public AudioTest
{
protected:
    // A fresh manager read back from the stored body of `source`.
    AudioManager* ReadBack(int version)
    {
        const ObjectBody body = MakeAudioManagerSettingsBody(*m_Source, version);
        AudioManager* read = MakeManager();
        // Recorded at once so that TearDown deletes it; the tests themselves free none of these
        // managers.
        m_Made.push_back(read);
        StoredBytes stored(body.bytes);
        stored.ReadConverting(*read, *body.tree);
        return read;
    }
    void SetUp() override
    {
        AudioTest::SetUp();
        m_Source = MakeManager();
        m_Made.push_back(m_Source);
        m_Source->m_Volume = 0.25f;
        m_Source->m_DSPBufferSize = 512;
        // Differs from the buffer size on purpose: a read that gives 512 derived the value, one
        // that gives 0 took the stored one.
        m_Source->m_RequestedDSPBufferSize = 0;
        m_Source->m_SampleRate = 22050;
        m_Source->m_SpatializerPlugin = "Spatial";
        m_Source->m_VirtualizeEffects = false;
    }
    void TearDown() override
    {
        for (AudioManager* made : m_Made)
            DeleteObject(made);
        AudioTest::TearDown();
    }

    AudioManager* m_Source = nullptr;
    std::vector<AudioManager*> m_Made;
};

TEST_F(AudioSettings, VersionOneRecordTakesTheRequestedSizeFromTheBufferSize)
{
    const AudioManager* old = ReadBack(1);
    EXPECT_EQ(512, old->m_DSPBufferSize);
    // The source asked for 0, so 512 can only have come from the buffer size.
    EXPECT_EQ(512, old->m_RequestedDSPBufferSize);
    EXPECT_EQ(0.25f, old->m_Volume);
    EXPECT_EQ(22050, old->m_SampleRate);
    EXPECT_STREQ("Spatial", old->m_SpatializerPlugin.c_str());
    EXPECT_FALSE(old->m_VirtualizeEffects);

    // The current version keeps what the project asked for, even none.
    const AudioManager* current = ReadBack(2);
    EXPECT_EQ(512, current->m_DSPBufferSize);
    EXPECT_EQ(0, current->m_RequestedDSPBufferSize);
    EXPECT_FALSE(current->m_VirtualizeEffects);
}

TEST_F(AudioSettings, EmptyPluginNamesStoreAsAZeroCountAlignedToFour)
{
    m_Source->m_SpatializerPlugin.clear();
    // The numbers fill bytes 0 to 31, the two string counts 32 to 39, the flags 40 and 41 with two
    // bytes of padding, and the requested size 44 to 47: 48 bytes in all.
    const ObjectBody body = MakeAudioManagerSettingsBody(*m_Source, 2);
    // 8 four-byte numbers, two empty strings, two flags padded to four, the requested size.
    ASSERT_EQ(size_t(8 * 4 + 4 + 4 + 4 + 4), body.bytes.size());
    const uint8_t zero[8] = {};
    EXPECT_EQ(0, std::memcmp(body.bytes.data() + 32, zero, 8));
    EXPECT_EQ(0u, body.bytes[40]);  // m_DisableAudio
    EXPECT_EQ(0u, body.bytes[41]);  // m_VirtualizeEffects
}

TEST_F(AudioSettings, CheckConsistencyClampsStoredValues)
{
    struct Case
    {
        // A pointer to member lets one loop cover different integer fields.
        int32_t AudioManager::*field;
        int32_t stored;
        int32_t clamped;
    };
    const Case cases[] = {
        {&AudioManager::m_DefaultSpeakerMode, 9, 7},   {&AudioManager::m_DefaultSpeakerMode, 0, 1},
        {&AudioManager::m_SampleRate, 192000, 96000},  {&AudioManager::m_VirtualVoiceCount, 5000, 4095},
        {&AudioManager::m_VirtualVoiceCount, 0, 1},    {&AudioManager::m_RealVoiceCount, 300, 255},
        {&AudioManager::m_DSPBufferSize, 10000, 8192}, {&AudioManager::m_RequestedDSPBufferSize, -4, 0},
    };
    for (const Case& c : cases)
    {
        // Restores the defaults, so an out-of-range value from the previous case cannot affect
        // this one.
        m_Manager->Reset();
        m_Manager->*c.field = c.stored;
        m_Manager->CheckConsistency();
        EXPECT_EQ(c.clamped, m_Manager->*c.field) << "stored " << c.stored;
    }
    m_Manager->m_Volume = 1.5f;
    m_Manager->m_RolloffScale = 11.0f;
    m_Manager->CheckConsistency();
    EXPECT_EQ(1.0f, m_Manager->m_Volume);
    EXPECT_EQ(10.0f, m_Manager->m_RolloffScale);
}

TEST_F(AudioSettings, ModuleAnswersDisabledWithoutManagerAndLoadsOnce)
{
    AudioModuleLoad();
    IAudio* audio = GetIAudio();
    ASSERT_NE(nullptr, audio);
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    const PlayerLoopStepFunction update = slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio];
    EXPECT_NE(nullptr, update);
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate]);
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideoTextures]);

    // Loading again must change nothing: the interface pointer and the update step stay the same.
    AudioModuleLoad();
    EXPECT_EQ(audio, GetIAudio());
    EXPECT_EQ(update, slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio]);

    // The answer follows the context pointer both ways, so the module must not hold on to a
    // manager. No manager counts as disabled.
    SetManagerPtrInContext(ManagerContext::kAudioManager, nullptr);
    EXPECT_TRUE(audio->IsAudioDisabled());
    SetManagerPtrInContext(ManagerContext::kAudioManager, m_Manager);
    EXPECT_FALSE(audio->IsAudioDisabled());
    m_Manager->m_DisableAudio = true;
    EXPECT_TRUE(audio->IsAudioDisabled());

    AudioModuleUnload();
    EXPECT_EQ(nullptr, GetIAudio());
    EXPECT_EQ(nullptr, slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio]);
    EXPECT_EQ(nullptr, slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate]);
    // With everything already taken down, another unload has to return without touching the
    // cleared interface.
    AudioModuleUnload();
}

TEST_F(AudioSettings, DisabledAudioStartsNothing)
{
    m_Manager->m_DisableAudio = true;
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    // With no sound system behind it, the clock answers zero.
    EXPECT_EQ(0u, m_Manager->GetDSPClock());
}
} // namespace
