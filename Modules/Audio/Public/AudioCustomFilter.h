#pragma once
#include <atomic>
#include <mutex>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

class MonoBehaviour;

// A script's OnAudioFilterRead as a kit DSP: each block is copied into a managed float array, the
// script is called with it on the mixer thread, and the array becomes the block's output. The DSP
// starts bypassed until the script component is enabled.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour& behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Gives the unit back (it leaves any chain it was in); the next GetOrCreateDSP makes another.
    void Release();
    // Bypass follows the component: a disabled component's script is never called.
    static void SetBypass(FMOD::DSP* dsp, bool bypass);

    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }

private:
    // What the DSP's user data points at; outlives the filter until the kit releases the DSP.
    struct CallbackData
    {
        std::mutex mutex;
        AudioCustomFilter* filter = nullptr;
        std::atomic<bool> enabled{false};
    };

    void EnsureDSP();
    static FMOD_RESULT ReadCallback(FMOD::DSP* dsp, float* in, float* out, unsigned length, int inChannels,
                                    int outChannels);
    static FMOD_RESULT ReleaseCallback(FMOD::DSP* dsp);

    FMOD::DSP* m_DSP = nullptr;
    ScriptingDomain* m_Domain = nullptr;
    MonoBehaviour* m_Behaviour;
    // Read on the mixer thread without the main thread's objects.
    ScriptingObjectPtr m_Instance = nullptr;
    ScriptingMethodPtr m_Method = nullptr;
    int32_t m_InstanceID = 0;
};
