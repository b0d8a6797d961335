#pragma once
#include <cstdint>

namespace FMOD
{
class DSP;
class System;
}

// The process-wide record audio effects read: the DSP tick the master DSP advances on the mixer
// thread, and what the main thread refreshes (flags every update, rate and block length at start-up).
struct AudioEffectSharedState
{
    enum Flags : uint32_t
    {
        kIsPlaying = 1u << 0,
        kIsPaused = 1u << 1,
    };

    uint64_t currdsptick;
    uint32_t flags;
    uint32_t samplerate;
    uint32_t dspbuffersize;
};

AudioEffectSharedState& GetAudioEffectSharedState();

// The engine's own "MasterDSP": it passes its input through and counts the processed frames into
// the shared DSP tick. Null when the kit refuses it.
FMOD::DSP* CreateMasterDSP(FMOD::System* system);
