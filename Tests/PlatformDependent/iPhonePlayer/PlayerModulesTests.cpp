#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/IAudio.h"
#include "Platform/AudioKit/AudioKitEnvironment.h"
#include "PlatformDependent/iPhonePlayer/iPhonePlayerEntryPoints.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/CameraAnimationBindings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Misc/PlayerStartup.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/Utilities/ModuleRegistration.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"
#include "Tests/PlatformDependent/iPhonePlayer/PlayerChildRun.h"
#include "Tests/Runtime/Utilities/TemporaryFolder.h"
#include "Tools/DataTool/Audio/AudioSettingsWriter.h"
#include "Tools/DataTool/Audio/ResourceFileWriter.h"
#include "Tools/DataTool/GameManagers/GlobalGameManagersWriter.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// The player's start-up with the modules it links, on a data folder whose managers include the audio
// manager. Start-up changes process-wide state for good, so each step runs in a child of its own.
namespace
{
// The one source the test plays, by instance ID: the clean-up destroys it.
int32_t s_SourceID = 0;

const char* SourceState()
{
    const AudioSource* source = static_cast<AudioSource*>(InstanceIDToObject(s_SourceID));
    return source == nullptr ? "source gone" : source->IsPlaying() ? "source playing" : "source stopped";
}

class PlayerModulesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(0, mkdir(DataPath().c_str(), 0755));
        WriteManagersWithAudio();
        const std::string command = std::string(VURUZ_DATATOOL_PROGRAM) + " sharedassets '" + DataPath() +
                                    "/globalgamemanagers.assets' > /dev/null 2>&1";
        ASSERT_EQ(0, std::system(command.c_str()));
        std::vector<ResourceEntry> layout;
        std::string error;
        ASSERT_TRUE(WriteResourceFile(SoundPath(), {MakeConstantWav(0.5f, 1, 48000, 48000)}, layout, error)) << error;
        m_SoundSize = layout[0].size;
    }

    std::string DataPath() const { return m_Folder / "Data"; }
    std::string SoundPath() const { return m_Folder / "sound.resource"; }
    std::string OutputFile() const { return m_Folder / "events.txt"; }

    // "globalgamemanagers" as the data tool writes it, with the audio manager's settings in slot 3.
    void WriteManagersWithAudio() const
    {
        const std::string path = DataPath() + "/globalgamemanagers";
        EXPECT_EXIT(
            {
                RunStaticInitializers();
                InitializeObjectUnit();
                RegisterNativeClassesByModule();
                TypeManager::Get().InitializeAllTypes();
                Object* settings = Produce(&TypeRecords::AudioManager, &TypeRecords::AudioManager, 0, kMemManager,
                                           kCreateObjectDefault);
                GlobalGameManagersWriter managers;
                SerializedFileWriter file;
                const bool written = settings != nullptr && managers.Fill(file) &&
                                     AddAudioManagerSettings(file, *static_cast<AudioManager*>(settings), 2) &&
                                     file.WriteFile(path);
                _exit(written ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // Runs the player's start-up in a fresh child, then the body; the events go to OutputFile().
    template <typename Body> void RunChild(Body body) const
    {
        const std::string data = DataPath();
        const std::string app = m_Folder.Path();
        RunPlayerChild(OutputFile(),
                       [&]
                       {
                           // No graphics device: the built-in textures are not made.
                           GetPlayerStartupServices().initializeBuiltinGraphicsResources = nullptr;
                           GetPlayerStartupServices().cleanupGraphicsSystems = nullptr;
                           // Nothing is mixed unless asked, so a clip plays until it is stopped.
                           GetAudioKitEnvironment().pumpMode = true;
                           return PlayerInitEngineNoGraphics(data.c_str(), app.c_str()) && PlayerInitEngineGraphics() &&
                                  body();
                       });
    }

    TemporaryFolder m_Folder;
    uint64_t m_SoundSize = 0;
};
} // namespace

// Loading the modules fills the audio services of the frame and the quit; the manager starts from
// its slot; pausing the player pauses the audio, and the quit stops the playing source before the
// clean-up destroys it. The clean-up's unload takes the services away again.
TEST_F(PlayerModulesTest, AudioModuleServesThePauseAndStopsTheSoundBeforeCleanUp)
{
    const std::string sound = SoundPath();
    const uint64_t soundSize = m_SoundSize;
    RunChild(
        [&]
        {
            PlayerFrameServices& frame = GetPlayerFrameServices();
            PlayerStartupServices& startup = GetPlayerStartupServices();
            AudioManager* manager = GetAudioManagerPtr();
            if (GetIAudio() == nullptr || frame.setAudioPaused == nullptr || startup.stopAudio == nullptr ||
                manager == nullptr || manager->GetFMODSystem() == nullptr)
                return false;
            Event("audio started");

            GameObject& speaker = CreateGameObject("Speaker", "Transform", "AudioSource", nullptr);
            AudioSource& source = *speaker.QueryComponent<AudioSource>();
            s_SourceID = source.GetInstanceID();
            AudioClip* clip = static_cast<AudioClip*>(
                Produce(&TypeRecords::AudioClip, &TypeRecords::AudioClip, 0, kMemAudio, kCreateObjectDefault));
            clip->m_Channels = 1;
            clip->m_Frequency = 48000;
            clip->m_Length = 1.0f;
            clip->m_Resource.m_Source = sound.c_str();
            clip->m_Resource.m_Size = soundSize;
            source.SetClip(clip);
            source.Play(0.0);
            Event(SourceState());

            SetPlayerPause(kPlayerPausedByApplication, true);
            Event(manager->IsApplicationPaused() ? "paused" : "not paused");
            SetPlayerPause(kPlayerRunning, true);
            Event(manager->IsApplicationPaused() ? "paused" : "resumed");

            GetGlobalCallbacks().beforeEngineCleanup.Register([] { Event(std::string("clean-up: ") + SourceState()); });
            if (!PlayerCleanup(false))
                return false;
            Event(GetIAudio() == nullptr && frame.setAudioPaused == nullptr && startup.stopAudio == nullptr
                      ? "services withdrawn"
                      : "services left");
            return true;
        });
    EXPECT_EQ("audio started\nsource playing\npaused\nresumed\nclean-up: source stopped\nservices withdrawn\n",
              ReadChildEvents(OutputFile()));
}

// The player's modules load with the engine and bind their loop steps; running the module step of the
// start-up again changes nothing.
TEST_F(PlayerModulesTest, ModulesLoadOnceAndBindTheirSteps)
{
    RunChild(
        [&]
        {
            const PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
            const int32_t steps[] = {kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate,
                                     kPlayerLoopSystem_PostLateUpdate_UpdateAudio,
                                     kPlayerLoopSystem_PostLateUpdate_UpdateVideoTextures,
                                     kPlayerLoopSystem_FixedUpdate_Physics2DFixedUpdate,
                                     kPlayerLoopSystem_PreUpdate_Physics2DUpdate};
            std::vector<PlayerLoopStepFunction> bound;
            for (int32_t step : steps)
                bound.push_back(slots[step]);
            IAnimation* animation = GetIAnimation();
            IAudio* audio = GetIAudio();
            IPhysics2D* physics2D = GetIPhysics2D();
            if (animation == nullptr || audio == nullptr || physics2D == nullptr)
                return false;
            for (size_t i = 0; i < bound.size(); ++i)
                Event(bound[i] != nullptr ? "bound" : "unbound");

            ModuleCallbackRegistry& modules = GetModuleCallbackRegistry();
            InitializeModules(modules);
            modules.moduleLoad.Invoke();
            bool same = animation == GetIAnimation() && audio == GetIAudio() && physics2D == GetIPhysics2D();
            for (size_t i = 0; i < bound.size(); ++i)
                same = same && bound[i] == slots[steps[i]];
            Event(same ? "second load changed nothing" : "second load changed something");
            return PlayerCleanup(true);
        });
    EXPECT_EQ("bound\nbound\nbound\nbound\nbound\nsecond load changed nothing\n", ReadChildEvents(OutputFile()));
}

// The player's own module install lets the camera and light classes register their animation
// bindings as they start, so that a clip can animate a camera's field of view or a light's colour.
TEST_F(PlayerModulesTest, TheCameraAndLightClassesRegisterTheirAnimationBindingsAtTheStart)
{
    RunChild(
        [&]
        {
            Event(GetCameraAnimationBinding() != nullptr ? "camera bound" : "camera unbound");
            Event(GetLightAnimationBinding() != nullptr ? "light bound" : "light unbound");
            return PlayerCleanup(true);
        });
    EXPECT_EQ("camera bound\nlight bound\n", ReadChildEvents(OutputFile()));
}
