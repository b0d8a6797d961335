/*
 * Processes the mixer's own effects on blocks of interleaved samples: a side-chain compressor, a
 * send and a receive that meet in a shared buffer, and a fader that also meters. Each kind has a
 * definition whose process callback unwraps the effect's state and hands it to a plain Process
 * function. The compressor makes and frees its state through its own callbacks; the others need
 * effectdata set before their first block. Gains and levels stay in the state between blocks, so a
 * ramp starts where the last one ended.
 */
#include "Modules/Audio/Public/mixer/AudioMixerUnits.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Modules/Audio/Public/AudioFastMath.h"
#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace audio
{
namespace mixer
{
namespace
{
// Positions must match DuckVolumeState::Parameter: the index that reaches DuckSetParameter picks
// the slot that ProcessDuckVolume reads by enum name.
const AudioEffectParameterDefinition kDuckParameters[DuckVolumeState::kParameterCount] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, 1.0f, 1.0f, 0},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f, 0},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f, 0},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f, 0},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f, 0},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f, 0},
    {"Sidechain Mix", "%",
     "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f, 1.0f,
     1.0f, 100.0f, 1.0f, 0},
};

AudioEffectDefinition BaseDefinition(const char* name, uint64_t flags)
{
    AudioEffectDefinition definition;
    // Callbacks that a definition does not set stay null, and the name stays terminated because
    // the copy stops one byte short of the array.
    std::memset(&definition, 0, sizeof(definition));
    definition.structsize = sizeof(AudioEffectDefinition);
    definition.paramstructsize = sizeof(AudioEffectParameterDefinition);
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.flags = flags;
    return definition;
}

int DuckCreate(AudioEffectState* state)
{
    DuckVolumeState* duck = static_cast<DuckVolumeState*>(VZ_MALLOC(kMemAudio, sizeof(DuckVolumeState)));
    // The zero counter makes the first frame compute a gain target, and the zero gain makes the
    // output fade in over the first 8 frames.
    std::memset(duck, 0, sizeof(*duck));
    state->effectdata = duck;
    return 0;
}

int DuckRelease(AudioEffectState* state)
{
    if (state->effectdata != nullptr)
        VZ_FREE(kMemAudio, state->effectdata);
    // A later parameter or process call then takes its null path instead of touching freed memory.
    state->effectdata = nullptr;
    return 0;
}

int DuckSetParameter(AudioEffectState* state, int index, float value)
{
    DuckVolumeState* duck = static_cast<DuckVolumeState*>(state->effectdata);
    // An index out of range is ignored. A stored value counts from the next block on, because
    // ProcessDuckVolume derives its constants anew in each call.
    if (duck != nullptr && index >= 0 && index < DuckVolumeState::kParameterCount)
        duck->parameters[index] = value;
    return 0;
}

int DuckGetFloatBuffer(AudioEffectState* state, const char*, float* buffer, int numsamples)
{
    const DuckVolumeState* duck = static_cast<const DuckVolumeState*>(state->effectdata);
    if (duck == nullptr || buffer == nullptr || numsamples < 2)
        return 0;
    // The detector holds a power and the gain is an amplitude, hence 10 and 20: a power of 0.01
    // reads -20 dB, a gain of 0.5 about -6 dB.
    buffer[0] = 10.0f * std::log10(duck->detectorPower);
    buffer[1] = 20.0f * std::log10(duck->currentGain);
    return 0;
}

int DuckProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    DuckVolumeState* duck = static_cast<DuckVolumeState*>(state->effectdata);
    if (duck == nullptr)
    {
        // The clamp keeps a negative channel count from becoming a huge unsigned size.
        std::memcpy(out, in, sizeof(float) * length * unsigned(std::max(inChannels, 0)));
        return 0;
    }
    ProcessDuckVolume(*duck, state->sidechainbuffer, static_cast<float>(state->samplerate), in, out, length, inChannels);
    return 0;
}

int ReceiveProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    // The receive definition has no create callback, so whoever makes the unit must point
    // effectdata at a MixerEffectState first.
    ProcessReceive(*static_cast<MixerEffectState*>(state->effectdata), in, out, length, inChannels);
    return 0;
}

int SendProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    ProcessSend(*static_cast<MixerEffectState*>(state->effectdata), in, out, length, inChannels);
    return 0;
}

int FaderProcess(AudioEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    ProcessFader(*static_cast<MixerFaderState*>(state->effectdata), in, out, length, inChannels);
    return 0;
}

// Turns the base-2 logarithm of a power ratio into decibels; the constant after it turns a power
// of ten into a power of two for FastExp2.
const float kTenLog10Of2 = 3.0103f;
const float kLog2Of10 = 3.321928f;

// Smoothing factor that leaves about 1% of a gap after channels x seconds x sampleRate steps: one
// channel, 0.1 s and 48000 Hz give 4800 steps. A product of zero or less returns 1, so the
// follower jumps straight to its input.
float Coefficient(int channels, float seconds, float sampleRate)
{
    const float product = float(channels) * seconds * sampleRate;
    return product <= 0.0f ? 1.0f : 1.0f - std::pow(0.00999999f, 1.0f / product);
}
} // namespace

AudioEffectDefinition DuckVolumeDefinition()
{
    AudioEffectDefinition definition = BaseDefinition("Duck Volume", AudioEffectDefinition::kIsSideChainTarget);
    definition.numparameters = DuckVolumeState::kParameterCount;
    // The table is const, so nothing may write through this pointer; being static, it outlives the
    // returned copies.
    definition.paramdefs = const_cast<AudioEffectParameterDefinition*>(kDuckParameters);
    definition.create = &DuckCreate;
    definition.release = &DuckRelease;
    definition.process = &DuckProcess;
    definition.setfloatparameter = &DuckSetParameter;
    definition.getfloatbuffer = &DuckGetFloatBuffer;
    return definition;
}

AudioEffectDefinition ReceiveDefinition()
{
    AudioEffectDefinition definition = BaseDefinition("Receive", AudioEffectDefinition::kIsSideChainTarget);
    definition.process = &ReceiveProcess;
    return definition;
}

AudioEffectDefinition SendDefinition()
{
    AudioEffectDefinition definition = BaseDefinition("Send", 0);
    definition.process = &SendProcess;
    return definition;
}

// The name does not affect processing: the flags in the attached MixerFaderState select gain,
// metering and power following.
AudioEffectDefinition FaderDefinition(const char* name)
{
    AudioEffectDefinition definition = BaseDefinition(name, 0);
    definition.process = &FaderProcess;
    return definition;
}

// Follows the power of the loudest channel and glides one common gain towards the curve's answer,
// which keeps the balance between channels. Each frame is read before it is written, so in and out
// may be the same buffer.
void ProcessDuckVolume(DuckVolumeState& duck, const float* sideChain, float sampleRate, const float* in, float* out,
                       unsigned frames, int channels)
{
    if (channels <= 0)
        return;
    const float* p = duck.parameters;
    const float attack = Coefficient(channels, p[DuckVolumeState::kAttackTime], sampleRate);
    const float release = Coefficient(channels, p[DuckVolumeState::kReleaseTime], sampleRate);
    const float makeup = std::pow(10.0f, 0.05f * p[DuckVolumeState::kMakeupGain]);
    // Scales the detector so that 1 means exactly at the threshold: -10 dB gives 10, and a
    // detector power of 0.1 then gives x = 1.
    const float inverseThreshold = std::pow(10.0f, -0.1f * p[DuckVolumeState::kThreshold]);
    const float knee = p[DuckVolumeState::kKnee];
    const float kneeLow = std::pow(10.0f, -0.1f * knee);
    const float kneeHigh = 1.0f / kneeLow;
    const float ratio = p[DuckVolumeState::kRatio];
    // The half converts a power ratio to an amplitude gain. Ratio 2 gives -0.25, so above the knee
    // a level 10 dB over the threshold is cut by 5 dB.
    const float slope = (1.0f / ratio - 1.0f) * 0.5f;
    // A knee of 0 makes kneeLow and kneeHigh both 1, so the knee branch is not reached and the
    // substitute 1 only avoids dividing by zero.
    const float kneeFactor = (slope * 0.025f) / (knee > 0.0f ? knee : 1.0f);
    const float mix = p[DuckVolumeState::kSidechainMix];
    float detector = duck.detectorPower;
    float gain = duck.currentGain;
    float gainStep = duck.gainStep;
    int32_t counter = duck.frameCounter;
    for (unsigned frame = 0; frame < frames; ++frame)
    {
        const size_t base = size_t(frame) * size_t(channels);
        // This floor keeps the detector above zero in silence, as the logarithms need.
        float level = 1e-11f;
        for (int c = 0; c < channels; ++c)
        {
            const float x = in[base + c];
            const float s = sideChain != nullptr ? sideChain[base + c] : 0.0f;
            const float v = x + (s - x) * mix;
            level = std::max(level, v * v);
        }
        detector += (level - detector) * (level > detector ? attack : release) + 1e-16f;
        // The gain target is worked out every 8 frames; a fresh state starts at once.
        if (--counter <= 0)
        {
            counter = 8;
            const float x = inverseThreshold * detector;
            // The gain computer in powers of two: a few parts in a thousand do not matter here, and
            // it runs every 8 frames of every block.
            float target;
            if (x < kneeLow)
                target = makeup;
            else if (x >= kneeHigh)
                target = makeup * FastExp2(slope * FastLog2(x));
            else
            {
                // y is the distance in dB from the lower knee edge, 0 to twice the knee, and its
                // square joins both outer branches without a jump. With knee 10 and ratio 2, x = 1
                // gives y = 10 and a cut of 1.25 dB; x = 10 gives y = 20 and 5 dB, the same as the
                // branch above.
                const float y = kTenLog10Of2 * FastLog2(x) + knee;
                target = makeup * FastExp2(kLog2Of10 * kneeFactor * y * y);
            }
            // Eight steps of an eighth land on the target just as the next one is computed: from
            // 0.5 to 1 the step is 0.0625.
            gainStep = (target - gain) * 0.125f;
        }
        gain += gainStep;
        for (int c = 0; c < channels; ++c)
            out[base + c] = in[base + c] * gain;
    }
    // Saving the counter and step too lets an unfinished ramp go on across a block border,
    // whatever the block length.
    duck.detectorPower = detector;
    duck.currentGain = gain;
    duck.gainStep = gainStep;
    duck.frameCounter = counter;
}

namespace
{
// Meters of neighbouring channels over a block, side by side so that their chains overlap. Locals
// keep the recurrences in registers (the output may alias nothing the compiler can rule out), and
// each follower is written as decay x value + input so that the chain from frame to frame is one
// multiply and one add.
template <int kCount>
void MeterChannels(MixerChannelMeter* meters, const MixerFaderState& state, const float* out, unsigned frames,
                   int channels)
{
    // The caller has moved out to the first metered channel; channels is still the full stride
    // from frame to frame.
    const float c = state.rmsCoefficient;
    const float keep = 1.0f - c;
    const float peakDecay = state.peakDecay;
    const float holdDecay = state.holdDecay;
    const int32_t holdFrames = state.holdFrames;
    float rms[kCount], rmsHold[kCount], peak[kCount], peakHold[kCount];
    int32_t rmsCounter[kCount], peakCounter[kCount];
    for (int k = 0; k < kCount; ++k)
    {
        rms[k] = meters[k].rms;
        rmsHold[k] = meters[k].rmsHold;
        peak[k] = meters[k].peak;
        peakHold[k] = meters[k].peakHold;
        rmsCounter[k] = meters[k].rmsHoldCounter;
        peakCounter[k] = meters[k].peakHoldCounter;
    }
    for (unsigned frame = 0; frame < frames; ++frame)
        for (int k = 0; k < kCount; ++k)
        {
            const float x = out[size_t(frame) * size_t(channels) + k];
            // No root is taken, so this is smoothed power: a steady 0.5 settles near 0.25. The
            // tiny addend keeps the decay out of denormal numbers.
            rms[k] = rms[k] * keep + (x * x * c + 1e-16f);
            if (rms[k] > rmsHold[k])
            {
                rmsHold[k] = rms[k];
                // With holdFrames at 3, the next three frames without a new maximum leave the held
                // value alone and the fourth starts its decay.
                rmsCounter[k] = holdFrames;
            }
            else if (rmsCounter[k]-- <= 0)
                rmsHold[k] = rmsHold[k] * holdDecay + 1e-16f;
            const float magnitude = std::fabs(x);
            peak[k] = magnitude >= peak[k] ? magnitude : peak[k] * peakDecay + 1e-16f;
            if (peak[k] > peakHold[k])
            {
                peakHold[k] = peak[k];
                peakCounter[k] = holdFrames;
            }
            else if (peakCounter[k]-- <= 0)
                peakHold[k] = peakHold[k] * holdDecay + 1e-16f;
        }
    for (int k = 0; k < kCount; ++k)
    {
        meters[k].rms = rms[k];
        meters[k].rmsHold = rmsHold[k];
        meters[k].peak = peak[k];
        meters[k].peakHold = peakHold[k];
        meters[k].rmsHoldCounter = rmsCounter[k];
        meters[k].peakHoldCounter = peakCounter[k];
    }
}
} // namespace

void ProcessFader(MixerFaderState& state, const float* in, float* out, unsigned frames, int channels)
{
    if (channels <= 0)
        return;
    const size_t samples = size_t(frames) * size_t(channels);
    // Read once, so a change from the control thread during the block cannot bend the ramp or the
    // gain stored after it.
    const float target = state.targetGain;
    // Targets within 0.001 of 1 take the copy path, as do empty blocks, which keeps the division
    // by frames valid.
    if ((state.flags & MixerFaderState::kApplyGain) != 0 && std::fabs(target - 1.0f) >= 0.001f && frames != 0)
    {
        const float start = state.currentGain;
        if (start == target)
        {
            for (size_t i = 0; i < samples; ++i)
                out[i] = in[i] * target;
        }
        else
        {
            float gain = start;
            // The last frame stops one step short and the next block begins on the target: 1 to
            // 0.5 over 4 frames plays 1, 0.875, 0.75, 0.625.
            const float step = (target - start) / float(frames);
            for (unsigned frame = 0; frame < frames; ++frame)
            {
                const size_t base = size_t(frame) * size_t(channels);
                for (int c = 0; c < channels; ++c)
                    out[base + c] = in[base + c] * gain;
                gain += step;
            }
        }
        state.currentGain = target;
    }
    else
    {
        if (out != in)
            std::memcpy(out, in, samples * sizeof(float));
        state.currentGain = target;
    }

    if ((state.flags & MixerFaderState::kMeter) != 0)
    {
        // Five channels are metered as two pairs and a single; channels past the eighth are passed
        // on but not metered.
        const int metered = std::min(channels, MixerFaderState::kMeteredChannels);
        int c = 0;
        for (; c + 1 < metered; c += 2)
            MeterChannels<2>(&state.meters[c], state, out + c, frames, channels);
        if (c < metered)
            MeterChannels<1>(&state.meters[c], state, out + c, frames, channels);
        float peak = 0.0f, peakHold = 0.0f, rms = 0.0f, rmsHold = 0.0f;
        for (int c = 0; c < metered; ++c)
        {
            peak = std::max(peak, state.meters[c].peak);
            peakHold = std::max(peakHold, state.meters[c].peakHold);
            rms = std::max(rms, state.meters[c].rms);
            rmsHold = std::max(rmsHold, state.meters[c].rmsHold);
        }
        state.overallPeak = peak;
        state.overallPeakHold = peakHold;
        state.overallRMS = rms;
        state.overallRMSHold = rmsHold;
    }

    if ((state.flags & MixerFaderState::kFollowPower) != 0)
    {
        const float c = state.rmsCoefficient;
        const float keep = 1.0f - c;
        float power = state.outputPower;
        for (unsigned frame = 0; frame < frames; ++frame)
        {
            float m = 0.0f;
            for (int ch = 0; ch < channels; ++ch)
                m = std::max(m, std::fabs(out[size_t(frame) * size_t(channels) + ch]));
            power = power * keep + (m * m * c + 1e-16f);
        }
        state.outputPower = power;
        // Counts processed frames, stopping at 0: from 1000, blocks of 512 leave 488 and then 0.
        if (state.suspendCountdown > 0)
            state.suspendCountdown = std::max(0, state.suspendCountdown - static_cast<int32_t>(frames));
    }
}

void ProcessSend(MixerEffectState& state, const float* in, float* out, unsigned frames, int channels)
{
    if (channels <= 0)
        return;
    const size_t samples = size_t(frames) * size_t(channels);
    if (out != in)
        std::memcpy(out, in, samples * sizeof(float));
    const float target = state.wetLevel;
    float* buffer = state.sideChainBuffer;
    if (buffer != nullptr && samples != 0)
    {
        // A block wider than the buffer adds only what fits.
        const size_t count = std::min(samples, size_t(state.sideChainSamples));
        const float start = state.currentSendLevel;
        // The level moves per sample, not per frame, and is spread over the whole block even when
        // the buffer takes only part of it. Adding to the buffer lets several sends feed one
        // receiver.
        const float step = (target - start) / float(samples);
        for (size_t i = 0; i < count; ++i)
            buffer[i] += in[i] * (start + step * float(i));
    }
    // Stored without a buffer too, so one attached later starts from this level and not from an
    // outdated one.
    state.currentSendLevel = target;
}

// Only reads the side-chain buffer, so a send is heard in this block only if it has already added
// its part.
void ProcessReceive(const MixerEffectState& state, const float* in, float* out, unsigned frames, int channels)
{
    if (channels <= 0)
        return;
    const size_t samples = size_t(frames) * size_t(channels);
    const float* buffer = state.sideChainBuffer;
    // A null buffer gives a count of 0, which turns the whole block over to the plain copy below.
    const size_t count = buffer != nullptr ? std::min(samples, size_t(state.sideChainSamples)) : 0;
    for (size_t i = 0; i < count; ++i)
        out[i] = in[i] + buffer[i];
    for (size_t i = count; i < samples; ++i)
        out[i] = in[i];
}
} // namespace mixer
} // namespace audio
