#pragma once
#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"

namespace FMOD
{
class DSP;
}

// How the rest of the engine reaches audio without linking against its classes (GetIAudio, null
// while the module is not loaded). Main thread only.
class IAudio
{
public:
    virtual void SetPause(bool pause) = 0;
    virtual void SetApplicationPause(bool pause) = 0;
    virtual void FixedUpdate() = 0;
    virtual void Update() = 0;
    virtual uint64_t GetDSPClock() = 0;
    virtual int GetOutputSampleRate() = 0;
    virtual int GetDSPBufferSize() = 0;
    virtual void ResetVideoTextures() = 0;
    virtual void UpdateVideoTextures() = 0;
    virtual void VideoTexturesSceneLoaded() = 0;
    virtual void VideoTexturesEventA() = 0;
    virtual void VideoTexturesEventB() = 0;
    virtual void SetDSPBypass(FMOD::DSP* dsp, bool bypass) = 0;
    virtual void ReservedA() = 0;
    virtual void ReservedB() = 0;
    virtual void ReservedC() = 0;
    virtual void AwakeAudioManager(int32_t mode) = 0;
    virtual bool SetOutputDevice(const FMOD_GUID* guid) = 0;
    virtual void SetRequestedOutputDevice(const FMOD_GUID* guid) = 0;
    virtual int GetNumOutputDevices() = 0;
    // True while there is no audio manager or its settings switch audio off.
    virtual bool IsAudioDisabled() = 0;
    virtual ~IAudio() = default;
};
