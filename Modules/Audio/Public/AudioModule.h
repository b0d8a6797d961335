#pragma once
#include "Modules/Audio/Public/IAudio.h"

// The module's IAudio: every operation forwards to the audio manager (or does nothing without one).
class AudioModule : public IAudio
{
public:
    void SetPause(bool pause) override;
    void SetApplicationPause(bool pause) override;
    void FixedUpdate() override;
    // The manager's update, then the sound manager's.
    void Update() override;
    uint64_t GetDSPClock() override;
    int GetOutputSampleRate() override;
    int GetDSPBufferSize() override;
    // Nothing in this build registers video textures: these walk an empty registry.
    void ResetVideoTextures() override;
    void UpdateVideoTextures() override;
    void VideoTexturesSceneLoaded() override;
    void VideoTexturesEventA() override;
    void VideoTexturesEventB() override;
    void SetDSPBypass(FMOD::DSP* dsp, bool bypass) override;
    void ReservedA() override {}
    void ReservedB() override {}
    void ReservedC() override {}
    void AwakeAudioManager(int32_t mode) override;
    bool SetOutputDevice(const FMOD_GUID* guid) override;
    void SetRequestedOutputDevice(const FMOD_GUID* guid) override;
    int GetNumOutputDevices() override;
    bool IsAudioDisabled() override;
};

// Loading runs once (a second load does nothing): it publishes the module's IAudio, binds the three
// audio loop steps and gives the player its pause and quit services (the application pause, stopping
// every source). Unloading runs only after a load and withdraws them all.
void AudioModuleLoad();
void AudioModuleUnload();
// Hands the hooks to the static module list; the start-up calls it before the modules initialise.
void InstallAudioModuleCallbacks();
