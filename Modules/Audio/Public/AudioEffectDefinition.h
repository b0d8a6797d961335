/*
 * Fixes the byte layouts and callback signatures through which the host and an audio effect talk.
 * An AudioEffectDefinition lists an effect's entry points and parameters; the callbacks take as
 * first argument an AudioEffectState, the record of one instance. That state in turn points to the
 * spatializer or ambisonic data for the instance. The static asserts at the end stop the build
 * when a checked size or offset changes.
 */
#pragma once
// The native audio-effect interface shared with plug-ins: the records an effect provides and the
// per-instance state it is handed. The layouts are a binary contract (little-endian, 8-byte pointers).
#include <cstddef>
#include <cstdint>
#include "Modules/Audio/Public/AudioMasterDSP.h"

namespace FMOD
{
class DSP;
}
struct AudioEffectState;
struct AudioPluginDescription;

typedef int (*AudioEffectCallback)(AudioEffectState* state);
typedef int (*AudioEffectProcessCallback)(AudioEffectState* state, float* inbuffer, float* outbuffer, unsigned length,
                                          int inchannels, int outchannels);
typedef int (*AudioEffectSetPositionCallback)(AudioEffectState* state, unsigned position);
typedef int (*AudioEffectSetFloatParameterCallback)(AudioEffectState* state, int index, float value);
typedef int (*AudioEffectGetFloatParameterCallback)(AudioEffectState* state, int index, float* value, char* valuestr);
typedef int (*AudioEffectGetFloatBufferCallback)(AudioEffectState* state, const char* name, float* buffer,
                                                 int numsamples);
typedef int (*AudioSpatializerDistanceAttenuationCallback)(AudioEffectState* state, float distanceIn,
                                                           float attenuationIn, float* attenuationOut);

// Takes 64 bytes: two 16-byte strings, an 8-byte pointer, five floats and 4 bytes of explicit
// padding. In an array this size is also the stride, so it cannot grow without breaking existing
// effects.
struct AudioEffectParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultval;
    float displayscale;
    float displayexponent;
    uint32_t padding;
};

struct AudioEffectDefinition
{
    enum Flags : uint64_t
    {
        kIsSideChainTarget = 1u << 0,
        kIsSpatializer = 1u << 1,
        kIsAmbisonicDecoder = 1u << 2,
        kNeedsSpatializerData = 1u << 4,
    };

    uint32_t structsize;
    uint32_t paramstructsize;
    uint32_t apiversion;
    uint32_t pluginversion;
    uint32_t channels;
    uint32_t numparameters;
    uint64_t flags;
    // AudioEffectPlugin::GetName returns this as a C string, so the terminator has to fit: at most
    // 31 characters.
    char name[32];
    AudioEffectCallback create;
    AudioEffectCallback release;
    AudioEffectCallback reset;
    AudioEffectProcessCallback process;
    AudioEffectSetPositionCallback setposition;
    AudioEffectParameterDefinition* paramdefs;
    AudioEffectSetFloatParameterCallback setfloatparameter;
    AudioEffectGetFloatParameterCallback getfloatparameter;
    AudioEffectGetFloatBufferCallback getfloatbuffer;
};

// The two matrices fill 128 bytes and the four floats reach 144, where the callback sits; the
// distances follow at 152 and 156.
struct AudioSpatializerData
{
    float listenermatrix[16];
    float sourcematrix[16];
    float spatialblend;
    float reverbzonemix;
    float spread;
    float stereopan;
    AudioSpatializerDistanceAttenuationCallback distanceattenuationcallback;
    float minDistance;
    float maxDistance;
};

// What an ambisonic decoder reads: the spatializer fields up to the callback, then the output's
// channel count and the source's volume.
struct AmbisonicDecoderData
{
    float listenermatrix[16];
    float sourcematrix[16];
    float spatialblend;
    float reverbzonemix;
    float spread;
    float stereopan;
    AudioSpatializerDistanceAttenuationCallback distanceattenuationcallback;
    // Sits at offset 152, where AudioSpatializerData has minDistance. The two records agree in
    // size but not in meaning past the callback, so one cannot stand in for the other.
    int32_t ambisonicOutChannels;
    float volume;
};

struct AudioEffectState
{
    enum Flags : uint32_t
    {
        kIsPlaying = 1u << 0,
        kIsPaused = 1u << 1,
        // Bit 3 here but bit 0 in AudioEffectDefinition::Flags, so CreateDSP tests one and sets
        // the other; copying the word across would turn a side-chain target into kIsPlaying.
        kIsSideChainTarget = 1u << 3,
    };
    // Covers the fields up to ambisonicdata: offset 72 plus 8 bytes gives 80. CreateDSP stores
    // this in structsize instead of sizeof, which is 128 and would count the host's part.
    static constexpr uint32_t kStructSize = 80;
    static constexpr uint32_t kHostAPIVersion = 0x10402;

    // What the effect sees.
    uint32_t structsize;
    uint32_t samplerate;
    uint64_t currdsptick;
    uint64_t prevdsptick;
    float* sidechainbuffer;
    void* effectdata;
    uint32_t flags;
    // Fills bytes 44 to 47, so the pointer after it starts at 48 without hidden padding.
    uint32_t padding;
    AudioEffectSharedState* shared;
    AudioSpatializerData* spatializerdata;
    uint32_t dspbuffersize;
    uint32_t hostapiversion;
    void* ambisonicdata;
    // The host's part.
    uint8_t reserved[32];
    // CreateDSP takes a reference for this pointer, so the description can outlive the
    // AudioEffectPlugin that made it.
    AudioPluginDescription* description;
    FMOD::DSP* dsp;
};

// With 4-byte pointers this record would shrink to 60 bytes, and the build would stop here.
static_assert(sizeof(AudioEffectParameterDefinition) == 64, "parameter definition layout");
static_assert(sizeof(AudioEffectDefinition) == 136, "effect definition layout");
static_assert(offsetof(AudioEffectDefinition, name) == 32 && offsetof(AudioEffectDefinition, getfloatbuffer) == 128,
              "effect definition layout");
static_assert(sizeof(AudioSpatializerData) == 160, "spatializer data layout");
static_assert(offsetof(AudioSpatializerData, distanceattenuationcallback) == 144, "spatializer data layout");
static_assert(offsetof(AmbisonicDecoderData, distanceattenuationcallback) == 144 && sizeof(AmbisonicDecoderData) == 160,
              "ambisonic data layout");
static_assert(sizeof(AudioEffectState) == 128, "effect state layout");
static_assert(offsetof(AudioEffectState, flags) == 40 && offsetof(AudioEffectState, shared) == 48 &&
                  offsetof(AudioEffectState, dspbuffersize) == 64 && offsetof(AudioEffectState, ambisonicdata) == 72,
              "effect state layout");
