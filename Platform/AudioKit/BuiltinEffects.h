#pragma once
// The effects behind System::createDSPByType and the global reverb: small filters and delays, each
// processing a whole block at a time. Parameters arrive clamped to their ranges.
#include "Platform/AudioKit/AudioKitMemory.h"

// The kit's own DSP type numbers, with their parameters in index order.
enum AudioKitDSPType : int
{
    kDSPTypeMixer = 1,       // passes its input through
    kDSPTypeLowpass = 2,     // cutoff (Hz), resonance (Q)
    kDSPTypeHighpass = 3,    // cutoff (Hz), resonance (Q)
    kDSPTypeEcho = 4,        // delay (ms), feedback, dry level, wet level (linear)
    kDSPTypeDistortion = 5,  // level (0 clean to 1 hard)
    kDSPTypeParamEQ = 6,     // centre (Hz), bandwidth (octaves), gain (linear)
    kDSPTypeReverb = 7,      // decay time (s), high-frequency damping (0 to 1), wet level (dB), dry level (dB)
    kDSPTypeCount
};

enum
{
    kReverbDecayTime = 0,
    kReverbDamping = 1,
    kReverbWetLevel = 2,
    kReverbDryLevel = 3,
};

class AudioKitEffect
{
public:
    // Null for a type this kit does not know.
    static AudioKitEffect* Create(int type, int rate);
    static void Destroy(AudioKitEffect* effect);
    // The parameter table of a type (count 0 and null for none).
    static const AudioKitDSPParameterDesc* Parameters(int type, int* count);
    static const char* Name(int type);

    virtual ~AudioKitEffect() {}
    virtual void SetParameter(int index, float value) = 0;
    virtual void Reset() = 0;
    // `out` from `in`; both hold `frames` frames of `channels` (at most 8) interleaved samples.
    virtual void Process(const float* in, float* out, unsigned frames, int channels) = 0;
    // Whether the output can be other than silence for a silent input (a tail still ringing or a
    // wet path open); the global reverb is skipped while it cannot.
    virtual bool Audible() const { return true; }
};

// Decibels to amplitude; -80 dB and below are silence.
float AudioKitDecibelsToGain(float decibels);
