/*
 * Drives the audio manager through start-up, fallback and reset against a simulated kit whose
 * environment can refuse rates, outputs or single calls. A test sets its faults or settings first,
 * then calls InitFMOD or AwakeFromLoad, and then reads the captured log, the kit's call log and
 * the manager's getters. The two configuration handlers share one file-wide counter, so a test
 * that registers a handler sets the counter to zero first and unregisters the handler again.
 */
#include "Modules/Audio/Public/AudioModule.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Modules/Audio/AudioTestSupport.h"

namespace
{
int s_ConfigurationChanges = 0;

void CountConfigurationChange()
{
    ++s_ConfigurationChanges;
}

// A handler that changes the configuration again every time it hears of a change.
void ChangeConfigurationAgain()
{
    ++s_ConfigurationChanges;
    AudioManager& manager = GetAudioManager();
    // The rate has to differ from the one in use at each call, or AwakeFromLoad would find nothing
    // to reset and the recursion would end by itself. Starting from 44100 it becomes 32000, and on
    // the next call 22050.
    manager.m_SampleRate = manager.m_SampleRate == 32000 ? 22050 : 32000;
    manager.AwakeFromLoad(kAwakeFromLoadDidLoad);
}

class AudioStartup : public AudioTest
{
protected:
    // Replaces the interactive command line that SetUp parsed, so it is called before InitFMOD.
    // TearDown parses the interactive one again.
    void UseBatchMode()
    {
        // Static, because the command line still refers to these strings after the method has
        // returned.
        static const char* const kBatch[] = {"ModulesAudioTests", "-batchmode"};
        ParseCommandLine(2, kBatch);
    }
};

TEST_F(AudioStartup, AnyNonInteractiveOptionForcesTheQuietOutcome)
{
    // The command line keeps the arguments it is given: they must outlive the test.
    static const char* const kRuns[][2] = {{"ModulesAudioTests", "-batchmode"},
                                           {"ModulesAudioTests", "-automated"},
                                           {"ModulesAudioTests", "-runTests"},
                                           {"ModulesAudioTests", "-runEditorTests"}};
    for (const auto& run : kRuns)
    {
        ParseCommandLine(2, run);
        EXPECT_TRUE(IsForceDirectGfxMode()) << run[1];
    }
    static const char* const kOther[] = {"ModulesAudioTests", "-nographics"};
    // The false result also shows that a new parse drops the earlier options, since
    // -runEditorTests was parsed just before.
    ParseCommandLine(2, kOther);
    EXPECT_FALSE(IsForceDirectGfxMode());
}

TEST_F(AudioStartup, RefusedCustomRateFallsBackToTheCurrentSoftwareRate)
{
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    // The driver's rate differs from the refused one, so the final rate tells which of the two was
    // used.
    kit.drivers[0].rate = 44100;
    kit.faults.refusedRates = {48000};
    m_Manager->m_SampleRate = 48000;
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    EXPECT_EQ(1u, m_Log.Count("FMOD failed to set the software format to the custom sample rate 48000, trying "
                              "software fallback rate 44100"));
    // 48000 is the one refused rate, so the attempt with 44100 succeeds and no later fallback may
    // be reported.
    EXPECT_EQ(0u, m_Log.Count("previously acquired"));
    EXPECT_EQ(0u, m_Log.Count("Forced to initialize"));
    EXPECT_EQ(44100, m_Manager->GetOutputSampleRate());
    EXPECT_NE(nullptr, m_Manager->GetSoundManager());
}

TEST_F(AudioStartup, BatchRunOnTheSilentOutputOnlySaysSo)
{
    // The silent output is not in the refused list, so start-up still succeeds on it.
    GetAudioKitEnvironment().faults.refusedOutputs = {kOutputAutoDetect};
    UseBatchMode();
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    EXPECT_EQ(1u, m_Log.Count("FMOD initialized on nosound output\n"));
    EXPECT_EQ(0u, m_Log.Count("running on emulated software output"));
    // The flag stays false although the silent output is in use: it marks a fallback that is
    // retried when a pause is lifted, not the output itself.
    EXPECT_FALSE(m_Manager->IsNoSoundFallback());
    // Starts at -1 so that a getOutput that writes nothing fails the check.
    int output = -1;
    m_Manager->GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(kOutputNoSound, output);
}

TEST_F(AudioStartup, InteractiveSilentFallbackResetsOnceWhenThePauseIsLifted)
{
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    kit.faults.refusedOutputs = {kOutputAutoDetect};
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    EXPECT_EQ(1u, m_Log.Count("FMOD failed to initialize any audio devices, running on emulated software output "
                              "with no sound. Please check your audio drivers and/or hardware for malfunction.\n"));
    EXPECT_TRUE(m_Manager->IsNoSoundFallback());

    kit.faults.refusedOutputs.clear();
    // Call logging starts after the first start-up, so the counts below cover the reset alone.
    kit.logCalls = true;
    m_Manager->SetApplicationPause(true);
    // Entering the pause must not reset anything; the retry waits until the pause is lifted.
    EXPECT_EQ(0u, CountCalls(kit.CallLog(), "System::init"));
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::close"));
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::init"));
    EXPECT_FALSE(m_Manager->IsNoSoundFallback());
    int output = -1;
    m_Manager->GetFMODSystem()->getOutput(&output);
    EXPECT_EQ(kOutputAutoDetect, output);

    // A second pause finds the fallback flag cleared, so the count of init calls stays at one.
    m_Manager->SetApplicationPause(true);
    m_Manager->SetApplicationPause(false);
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::init"));
}

TEST_F(AudioStartup, NoOutputAtAllDisablesAudio)
{
    GetAudioKitEnvironment().faults.refusedOutputs = {kOutputAutoDetect, kOutputNoSound};
    // GetIAudio is asked below whether audio is disabled, so the module is loaded here and
    // unloaded at the end of the test.
    AudioModuleLoad();
    EXPECT_FALSE(m_Manager->InitFMOD(kOutputAutoDetect));
    EXPECT_EQ(1u, m_Log.Count("Unable to initalize any audio device (even FMOD nosound device), please check your "
                              "audio drivers and/or hardware for malfunction"));
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    EXPECT_EQ(nullptr, m_Manager->GetSoundManager());
    EXPECT_TRUE(GetIAudio()->IsAudioDisabled());
    // A refused output is reported with the step's message, the kit's text and the number.
    EXPECT_EQ(2u, m_Log.Count(std::string("FMOD was unable to select requested output: 0: \"") +
                              AudioKitErrorString(kAudioErrOutputInit) + "\" (60)"));
    EXPECT_EQ(m_Manager->GetLastFMODErrorResult(), kAudioErrOutputInit);
    AudioModuleUnload();
}

TEST_F(AudioStartup, FailedKitCallIsLoggedWithItsTextAndStartUpGoesOn)
{
    // Faults are keyed by the name of the kit call. A failing version query is logged but does not
    // stop start-up, unlike the stream buffer failure in the next test.
    GetAudioKitEnvironment().faults.failingCalls["System::getVersion"] = kAudioErrInvalidHandle;
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    // The expected text begins at the closing parenthesis because the source line number before it
    // changes whenever the manager's code moves.
    const std::string expected = std::string(") : Error executing m_FMODSystem->getVersion(&version) (") +
                                 AudioKitErrorString(kAudioErrInvalidHandle) + ")";
    const std::string text = m_Log.Text();
    const size_t at = text.find(expected);
    ASSERT_NE(std::string::npos, at) << text;
    const std::string prefix = "./Modules/Audio/Public/AudioManager(";
    // Searching backwards from the message finds the nearest prefix before it, so an earlier error
    // logged from the same source is not picked up.
    const size_t start = text.rfind(prefix, at);
    ASSERT_NE(std::string::npos, start);
    // What lies between prefix and message must be the line number: from "AudioManager(123) :
    // Error" this cuts out "123".
    const std::string line = text.substr(start + prefix.size(), at - start - prefix.size());
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(std::string::npos, line.find_first_not_of("0123456789")) << line;
    EXPECT_NE(nullptr, m_Manager->GetSoundManager());
}

TEST_F(AudioStartup, AwakeAfterAStartUpThatStoppedHalfWayTouchesNoMissingGroup)
{
    // This failure stops start-up after the system has been created but before the channel groups
    // and the sound manager exist. No InitFMOD call comes first, so AwakeFromLoad itself starts
    // the system.
    GetAudioKitEnvironment().faults.failingCalls["System::setStreamBufferSize"] = kAudioErrInvalidParam;
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_NE(nullptr, m_Manager->GetFMODSystem());
    EXPECT_EQ(nullptr, m_Manager->GetChannelGroup_FX_UseVolume());
    EXPECT_EQ(nullptr, m_Manager->GetSoundManager());
    // A lower bound, so more than one start-up attempt during the awake is allowed.
    EXPECT_LE(1u, m_Log.Count("FMOD failed to set stream buffer size ... : \""));
    EXPECT_EQ(kAudioErrInvalidParam, m_Manager->GetLastFMODErrorResult());
}

TEST_F(AudioStartup, GroupTreeHangsOffTheMaster)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    // One row per group. Parents are compared by address, so a group of the right name under the
    // wrong parent still fails.
    struct Expected
    {
        FMOD::ChannelGroup* group;
        const char* name;
        FMOD::ChannelGroup* parent;
    };
    FMOD::ChannelGroup* master = m_Manager->GetChannelGroup_FMODMaster();
    ASSERT_NE(nullptr, master);
    // Both branches have the same shape: the IgnoreVol group hangs off the master and the UseVol
    // group hangs off its IgnoreVol group.
    const Expected tree[] = {
        {m_Manager->GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", master},
        {m_Manager->GetChannelGroup_FX_UseVolume(), "FX_UseVol", m_Manager->GetChannelGroup_FX_IgnoreVolume()},
        {m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", master},
        {m_Manager->GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", m_Manager->GetChannelGroup_NoFX_IgnoreVolume()},
    };
    for (const Expected& entry : tree)
    {
        // Stops the test here, because the calls below go through this pointer.
        ASSERT_NE(nullptr, entry.group);
        char name[64] = {};
        entry.group->getName(name, sizeof(name));
        EXPECT_STREQ(entry.name, name);
        FMOD::ChannelGroup* parent = nullptr;
        entry.group->getParentGroup(&parent);
        EXPECT_EQ(entry.parent, parent) << entry.name;
    }
    EXPECT_NE(nullptr, m_Manager->GetMasterDSP());
}

TEST_F(AudioStartup, ChangedSettingResetsOnceAtAwake)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    AudioKitEnvironment& kit = GetAudioKitEnvironment();
    kit.logCalls = true;
    // With unchanged settings an awake must leave the running system alone.
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(0u, CountCalls(kit.CallLog(), "System::init"));
    m_Manager->m_SampleRate = 32000;
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::init"));
    EXPECT_EQ(32000, m_Manager->GetOutputSampleRate());
    // The reset has taken over the new rate, so a further awake with 32000 sees no difference and
    // does not reset again.
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    EXPECT_EQ(1u, CountCalls(kit.CallLog(), "System::init"));
}
TEST_F(AudioStartup, DeviceListChangeNotifiesOnceAtTheNextUpdate)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    s_ConfigurationChanges = 0;
    GetGlobalCallbacks().audioConfigurationChanged.Register(&CountConfigurationChange);
    m_Manager->Update();
    EXPECT_EQ(0, s_ConfigurationChanges);
    // Raising the event does not call the handler at once; the next Update delivers it and uses it
    // up, so the Update after that is silent.
    GetAudioKitEnvironment().RaiseDeviceListChanged();
    m_Manager->Update();
    EXPECT_EQ(1, s_ConfigurationChanges);
    m_Manager->Update();
    EXPECT_EQ(1, s_ConfigurationChanges);
    GetGlobalCallbacks().audioConfigurationChanged.Unregister(&CountConfigurationChange);
}

TEST_F(AudioStartup, HandlerThatKeepsChangingTheConfigurationIsCutOffAfterTwoNestedCalls)
{
    ASSERT_TRUE(m_Manager->InitFMOD(kOutputAutoDetect));
    s_ConfigurationChanges = 0;
    GetGlobalCallbacks().audioConfigurationChanged.Register(&ChangeConfigurationAgain);
    // The outer awake calls the handler, which sets 32000 and awakes again; the second call sets
    // 22050 and awakes once more, and there the manager stops calling. That gives a count of two.
    m_Manager->m_SampleRate = 44100;
    m_Manager->AwakeFromLoad(kAwakeFromLoadDidLoad);
    GetGlobalCallbacks().audioConfigurationChanged.Unregister(&ChangeConfigurationAgain);
    EXPECT_EQ(2, s_ConfigurationChanges);
    EXPECT_EQ(1u, m_Log.Count("It appears that OnAudioConfigurationChanged is being called recursively and therefore "
                              "the calls have been aborted after two recursions."));
    // Cutting off the notifications must still leave a working system behind.
    EXPECT_NE(nullptr, m_Manager->GetSoundManager());
}
} // namespace
