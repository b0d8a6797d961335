/*
 * Connects the player loop to the audio manager. Loading creates the one module object; the loop
 * steps and the pause service then go through it, and its methods look the manager up on each call
 * instead of keeping a pointer. Without a manager, commands do nothing and numeric queries answer
 * 0. Custom filters take a separate path, from the behaviour interface straight to
 * AudioCustomFilter. Unloading withdraws the loop steps before it deletes the module.
 */
#include "Modules/Audio/Public/AudioModule.h"
#include "Modules/Audio/Public/AudioCustomFilter.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/StaticModuleRegistration.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Misc/PlayerFrameState.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Misc/PlayerStartupServices.h"
#include "Runtime/Mono/BehaviourModuleInterfaces.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioModule";

// Set between load and unload, null otherwise; the loop steps and the pause service test it before
// use.
AudioModule* s_Module = nullptr;

// What behaviours use to run their OnAudioFilterRead.
class CustomFilterInterface final : public AudioModuleInterface
{
public:
    void* CreateCustomFilter(MonoBehaviour& behaviour) override
    {
        // The caller holds the filter as an untyped pointer and must hand it back to
        // DestroyCustomFilter, which deletes it under the same memory label.
        return VZ_NEW(AudioCustomFilter, kMemAudio)(behaviour);
    }
    void* GetFilterDSP(void* filter) override
    {
        return filter != nullptr ? static_cast<AudioCustomFilter*>(filter)->GetOrCreateDSP() : nullptr;
    }
    void DestroyCustomFilter(MonoBehaviour&, void* filter) override
    {
        if (filter != nullptr)
            VZ_DELETE(static_cast<AudioCustomFilter*>(filter), kMemAudio);
    }
    void SetBypass(void* dsp, bool bypass) override
    {
        AudioCustomFilter::SetBypass(static_cast<FMOD::DSP*>(dsp), bypass);
    }
};

CustomFilterInterface s_CustomFilterInterface;

void RegisterAudioBindings()
{
}

void AudioFixedUpdateStep()
{
    // Fixed updates are skipped in frames where the world is not playing, whereas UpdateAudioStep
    // has no such condition and keeps the manager updated then too.
    if (s_Module != nullptr && IsWorldPlayingThisFrame())
        s_Module->FixedUpdate();
}

void UpdateAudioStep()
{
    if (s_Module != nullptr)
        s_Module->Update();
}

// The player's pause: the application pause of the manager.
void SetAudioPaused(bool paused)
{
    if (s_Module != nullptr)
        s_Module->SetApplicationPause(paused);
}

void StopAudio()
{
    // Goes straight to the manager, so unlike the pause service it does not depend on the module
    // object.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->StopSources();
}

void UpdateVideoTexturesStep()
{
    const PlayerFrameServices& services = GetPlayerFrameServices();
    // The device check is an optional service, so its pointer is tested before the call. With no
    // service installed the step does nothing, just as with an invalid device.
    if (s_Module != nullptr && ShouldRenderThisFrame() && services.deviceIsValidState != nullptr &&
        services.deviceIsValidState())
        s_Module->UpdateVideoTextures();
}
} // namespace

void AudioModule::SetPause(bool pause)
{
    // This pause and the application pause below are separate requests to the manager; the
    // player's pause service uses only the other one.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

void AudioModule::SetApplicationPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetApplicationPause(pause);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    // The manager goes first, and the sound manager is fetched after that update, so the pointer
    // is current. It may be null, in which case only the manager is updated.
    manager->Update();
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

uint64_t AudioModule::GetDSPClock()
{
    AudioManager* manager = GetAudioManagerPtr();
    // A result of 0 can also mean that there is no manager, so callers should not take it as proof
    // of a running clock.
    return manager != nullptr ? manager->GetDSPClock() : 0;
}

int AudioModule::GetOutputSampleRate()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetOutputSampleRate() : 0;
}

int AudioModule::GetDSPBufferSize()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDSPBufferSize() : 0;
}

void AudioModule::ResetVideoTextures()
{
}

void AudioModule::UpdateVideoTextures()
{
}

void AudioModule::VideoTexturesSceneLoaded()
{
}

void AudioModule::VideoTexturesEventA()
{
}

void AudioModule::VideoTexturesEventB()
{
}

void AudioModule::SetDSPBypass(FMOD::DSP* dsp, bool bypass)
{
    if (dsp != nullptr)
        FMOD_CHECK(dsp->setBypass(bypass));
}

void AudioModule::AwakeAudioManager(int32_t mode)
{
    // The interface carries the mode as a plain integer; it must hold AwakeFromLoadMode flags, as
    // it is cast without a check.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(static_cast<AwakeFromLoadMode>(mode));
}

bool AudioModule::SetOutputDevice(const FMOD_GUID* guid)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && manager->SetOutputDevice(guid);
}

void AudioModule::SetRequestedOutputDevice(const FMOD_GUID* guid)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetRequestedOutputDevice(guid);
}

int AudioModule::GetNumOutputDevices()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetNumOutputDevices() : 0;
}

bool AudioModule::IsAudioDisabled()
{
    AudioManager* manager = GetAudioManagerPtr();
    // A missing manager counts as disabled, so a false result also tells the caller that a manager
    // exists.
    return manager == nullptr || manager->m_DisableAudio;
}

void AudioModuleLoad()
{
    if (s_Module != nullptr)
        return;
    // The object must exist before the interfaces and slots below are filled, because they lead
    // back to it.
    s_Module = VZ_NEW_ALIGNED(AudioModule, kMemAudio, 16)();
    SetIAudio(s_Module);
    SetAudioModule(&s_CustomFilterInterface);
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate] = &AudioFixedUpdateStep;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio] = &UpdateAudioStep;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideoTextures] = &UpdateVideoTexturesStep;
    GetPlayerFrameServices().setAudioPaused = &SetAudioPaused;
    GetPlayerStartupServices().stopAudio = &StopAudio;
}

void AudioModuleUnload()
{
    if (s_Module == nullptr)
        return;
    // The slots are emptied unconditionally, which relies on nobody else having taken over these
    // three steps since loading.
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    slots[kPlayerLoopSystem_FixedUpdate_AudioFixedUpdate] = nullptr;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateAudio] = nullptr;
    slots[kPlayerLoopSystem_PostLateUpdate_UpdateVideoTextures] = nullptr;
    PlayerFrameServices& frame = GetPlayerFrameServices();
    // The service is cleared only if it still holds this module's function, so a replacement
    // installed by other code survives the unload. The stop service and the behaviour interface
    // below are treated the same way.
    if (frame.setAudioPaused == &SetAudioPaused)
        frame.setAudioPaused = nullptr;
    PlayerStartupServices& startup = GetPlayerStartupServices();
    if (startup.stopAudio == &StopAudio)
        startup.stopAudio = nullptr;
    VZ_DELETE(s_Module, kMemAudio);
    s_Module = nullptr;
    SetIAudio(nullptr);
    if (GetAudioModule() == &s_CustomFilterInterface)
        SetAudioModule(nullptr);
}

void InstallAudioModuleCallbacks()
{
    // Only hands over the three callbacks; no module object exists until the load callback runs.
    SetStaticModuleCallbacks(kStaticModule_RegisterModule_Audio,
                             StaticModuleCallbacks{&RegisterAudioBindings, &AudioModuleLoad, &AudioModuleUnload});
}
