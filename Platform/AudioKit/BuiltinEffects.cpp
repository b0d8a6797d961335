/*
 * Implements the built-in effects and the factory that makes them by type number. Create builds an
 * effect with the defaults from its parameter table; SetParameter then changes one value by its
 * row index, and Process turns interleaved input into output of the same frame and channel count.
 * Filter histories and delay lines live in the effect and carry over between blocks, so
 * consecutive blocks must go through the same instance in order. Reset silences that history but
 * keeps the parameters.
 */
#include "Platform/AudioKit/BuiltinEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Equals the largest channel count a speaker mode gives; Biquad sizes its history by it, so its
// Process must not get more channels.
const int kMaxChannels = 8;
const double kPi = 3.14159265358979323846;

// Each row holds minimum, maximum and default, and its position is the index SetParameter takes.
// The effects read their values by that position, so reordering rows changes what a value
// controls.
const AudioKitDSPParameterDesc kFilterParameters[] = {
    {10.0f, 22000.0f, 5000.0f, "Cutoff", "Hz", "Corner frequency"},
    {1.0f, 10.0f, 1.0f, "Resonance", "Q", "Sharpness of the corner"},
};
const AudioKitDSPParameterDesc kHighpassParameters[] = {
    {10.0f, 22000.0f, 500.0f, "Cutoff", "Hz", "Corner frequency"},
    {1.0f, 10.0f, 1.0f, "Resonance", "Q", "Sharpness of the corner"},
};
const AudioKitDSPParameterDesc kEchoParameters[] = {
    {10.0f, 5000.0f, 500.0f, "Delay", "ms", "Time between repeats"},
    {0.0f, 1.0f, 0.5f, "Feedback", "", "Level of each repeat against the one before"},
    {0.0f, 1.0f, 1.0f, "Dry", "", "Level of the input"},
    {0.0f, 1.0f, 1.0f, "Wet", "", "Level of the repeats"},
};
const AudioKitDSPParameterDesc kDistortionParameters[] = {
    {0.0f, 1.0f, 0.5f, "Level", "", "How hard the signal is clipped"},
};
const AudioKitDSPParameterDesc kEqParameters[] = {
    {20.0f, 22000.0f, 8000.0f, "Center", "Hz", "Middle of the band"},
    {0.2f, 5.0f, 1.0f, "Bandwidth", "oct", "Width of the band"},
    {0.05f, 3.0f, 1.0f, "Gain", "", "Amplitude gain inside the band"},
};
const AudioKitDSPParameterDesc kReverbParameters[] = {
    {0.1f, 20.0f, 1.5f, "Decay Time", "s", "Time for the tail to fall by 60 dB"},
    {0.0f, 1.0f, 0.5f, "HF Damping", "", "How much faster highs die away"},
    {-80.0f, 20.0f, -6.0f, "Wet Level", "dB", "Level of the reverberation"},
    {-80.0f, 20.0f, 0.0f, "Dry Level", "dB", "Level of the input"},
};

// The mixer type's effect: it has no parameters or history, and copies its input. The buffers must
// not overlap, as memcpy requires.
class PassThrough : public AudioKitEffect
{
public:
    void SetParameter(int, float) override {}
    void Reset() override {}
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        std::memcpy(out, in, sizeof(float) * size_t(frames) * size_t(channels));
    }
};

// A second-order section per channel; the coefficients follow the usual bilinear designs.
class Biquad : public AudioKitEffect
{
public:
    enum Shape
    {
        kLowpass,
        kHighpass,
        kPeak
    };
    // The table may have at most three rows, the size of m_Values. Reset is needed here because
    // m_State has no initialiser of its own.
    Biquad(Shape shape, int rate, const AudioKitDSPParameterDesc* parameters, int count) : m_Shape(shape), m_Rate(rate)
    {
        for (int i = 0; i < count; ++i)
            m_Values[i] = parameters[i].defaultValue;
        Design();
        Reset();
    }
    void SetParameter(int index, float value) override
    {
        // Index and value are stored unchecked, so both must already fit the table; a gain or
        // resonance of 0 would divide by zero in Design. The history is kept, so the sound runs on
        // through the change.
        m_Values[index] = value;
        Design();
    }
    void Reset() override { std::memset(m_State, 0, sizeof(m_State)); }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        for (int c = 0; c < channels; ++c)
        {
            // The history is worked on in locals and stored back after the block, in the order
            // last input, the input before it, last output, the output before it.
            float x1 = m_State[c][0], x2 = m_State[c][1], y1 = m_State[c][2], y2 = m_State[c][3];
            for (unsigned f = 0; f < frames; ++f)
            {
                const size_t i = size_t(f) * size_t(channels) + size_t(c);
                const float x = in[i];
                const float y = m_B0 * x + m_B1 * x1 + m_B2 * x2 - m_A1 * y1 - m_A2 * y2;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;
                out[i] = y;
            }
            m_State[c][0] = x1;
            m_State[c][1] = x2;
            // Denormals would slow a silent tail down.
            m_State[c][2] = std::fabs(y1) < 1e-20f ? 0.0f : y1;
            m_State[c][3] = std::fabs(y2) < 1e-20f ? 0.0f : y2;
        }
    }

private:
    // Turns the parameters into the five coefficients Process uses. It must run after every change
    // to m_Values.
    void Design()
    {
        // Keeps the corner just under half the sample rate, where sinw stays positive. At 44100 Hz
        // the limit is 21609 Hz, so a cutoff of 22000 is lowered to that; at 48000 Hz it is 23520
        // and 22000 stands.
        const double nyquist = 0.49 * m_Rate;
        const double frequency = std::min(double(m_Values[0]), nyquist);
        const double w = 2.0 * kPi * frequency / m_Rate;
        const double cosw = std::cos(w), sinw = std::sin(w);
        double b0, b1, b2, a0, a1, a2;
        if (m_Shape == kPeak)
        {
            // The root is applied once in the numerator and once in the denominator, so the centre
            // gets the full gain: 0.25 gives an amplitude of 0.5 and a centre gain of 0.25. At
            // gain 1 both halves are equal and the signal passes unchanged.
            const double amplitude = std::sqrt(double(m_Values[2]));
            const double alpha = sinw * std::sinh(std::log(2.0) / 2.0 * double(m_Values[1]) * w / sinw);
            b0 = 1.0 + alpha * amplitude;
            b1 = -2.0 * cosw;
            b2 = 1.0 - alpha * amplitude;
            a0 = 1.0 + alpha / amplitude;
            a1 = -2.0 * cosw;
            a2 = 1.0 - alpha / amplitude;
        }
        else
        {
            const double alpha = sinw / (2.0 * double(m_Values[1]));
            // One formula serves both shapes. With -1 the numerator sums to 2 - 2cosw, the same as
            // the denominator, so a constant signal passes at gain 1; with +1 it sums to 0 and a
            // constant signal is removed.
            const double sign = m_Shape == kLowpass ? -1.0 : 1.0;
            b0 = (1.0 + sign * cosw) / 2.0;
            b1 = -sign * (1.0 + sign * cosw);
            b2 = b0;
            a0 = 1.0 + alpha;
            a1 = -2.0 * cosw;
            a2 = 1.0 - alpha;
        }
        // Dividing by a0 lets Process leave out the factor on the current output.
        m_B0 = float(b0 / a0);
        m_B1 = float(b1 / a0);
        m_B2 = float(b2 / a0);
        m_A1 = float(a1 / a0);
        m_A2 = float(a2 / a0);
    }

    Shape m_Shape;
    int m_Rate;
    float m_Values[3] = {};
    float m_B0 = 1, m_B1 = 0, m_B2 = 0, m_A1 = 0, m_A2 = 0;
    float m_State[kMaxChannels][4];
};

// A circular delay line with one slot per channel in each frame. It is allocated by the first
// Process call, since the channel count is not known earlier.
class Echo : public AudioKitEffect
{
public:
    explicit Echo(int rate) : m_Rate(rate)
    {
        for (int i = 0; i < 4; ++i)
            m_Values[i] = kEchoParameters[i].defaultValue;
    }
    void SetParameter(int index, float value) override { m_Values[index] = value; }
    void Reset() override
    {
        std::fill(m_Line.begin(), m_Line.end(), 0.0f);
        m_Cursor = 0;
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // The delay in whole frames, at least one so that the cursor always has a slot: 500 ms at
        // 48000 Hz is 24000 frames.
        const size_t delay = std::max<size_t>(1, size_t(double(m_Values[0]) * m_Rate / 1000.0));
        // A new delay or channel count starts from an empty line.
        if (m_Line.size() != delay * size_t(channels))
        {
            m_Line.assign(delay * size_t(channels), 0.0f);
            m_Cursor = 0;
        }
        const float feedback = m_Values[1], dry = m_Values[2], wet = m_Values[3];
        for (unsigned f = 0; f < frames; ++f)
        {
            float* slot = m_Line.data() + m_Cursor * size_t(channels);
            for (int c = 0; c < channels; ++c)
            {
                const size_t i = size_t(f) * size_t(channels) + size_t(c);
                const float delayed = slot[c];
                // The slot is read before it is overwritten, which makes it exactly one delay old.
                // With the defaults, a single sample of 1 comes out at once, again at 1 after
                // 24000 frames, then at 0.5 after 48000. The input is read again for the slot
                // after the output is written, so the two buffers must be distinct.
                out[i] = in[i] * dry + delayed * wet;
                slot[c] = in[i] + delayed * feedback;
            }
            if (++m_Cursor == delay)
                m_Cursor = 0;
        }
    }

private:
    int m_Rate;
    float m_Values[4];
    AudioKitDSPBuffer m_Line;
    size_t m_Cursor = 0;
};

class Distortion : public AudioKitEffect
{
public:
    void SetParameter(int, float value) override { m_Level = value; }
    void Reset() override {}
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // A soft clip that leaves small signals at unit gain when the level is 0.
        const float level = std::min(m_Level, 0.999f);
        // Level 0.5 gives a drive of 2, so an input of 0.5 becomes 0.5 * 3 / 2 = 0.75. An input of
        // 1 stays at 1 whatever the level, so full scale is not exceeded.
        const float drive = 2.0f * level / (1.0f - level);
        const size_t samples = size_t(frames) * size_t(channels);
        for (size_t i = 0; i < samples; ++i)
            out[i] = in[i] * (1.0f + drive) / (1.0f + drive * std::fabs(in[i]));
    }

private:
    float m_Level = kDistortionParameters[0].defaultValue;
};

// Parallel damped feedback combs into two allpass diffusers, per channel with slightly different
// lengths so that the sides do not correlate.
class Reverb : public AudioKitEffect
{
public:
    explicit Reverb(int rate) : m_Rate(rate)
    {
        for (int i = 0; i < 4; ++i)
            m_Values[i] = kReverbParameters[i].defaultValue;
        // No lines exist yet, so this sets only damping, wet and dry gains; Audible is then right
        // before the first Process. Build tunes again once the combs have lengths.
        Tune();
    }
    void SetParameter(int index, float value) override
    {
        m_Values[index] = value;
        Tune();
    }
    void Reset() override
    {
        // Lengths and comb gains stay, so no retuning is needed.
        for (Line& line : m_Lines)
        {
            std::fill(line.data.begin(), line.data.end(), 0.0f);
            line.cursor = 0;
            line.filter = 0.0f;
        }
    }
    // False when the wet level is -80 dB or lower, where the gain is exactly 0.
    bool Audible() const override { return m_Wet > 0.0f; }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // m_Channels starts at 0, so the first block builds the lines; a later change of channel
        // count rebuilds them and drops the tail.
        if (m_Channels != channels)
            Build(channels);
        for (int c = 0; c < channels; ++c)
        {
            // Lines are grouped by channel, four combs then two allpasses, so channel 1 starts at
            // index 6.
            Line* lines = &m_Lines[size_t(c) * kLinesPerChannel];
            for (unsigned f = 0; f < frames; ++f)
            {
                const size_t i = size_t(f) * size_t(channels) + size_t(c);
                const float x = in[i];
                float sum = 0.0f;
                for (int k = 0; k < kCombs; ++k)
                {
                    Line& comb = lines[k];
                    const float delayed = comb.data[comb.cursor];
                    // A one-pole lowpass inside the feedback loop: highs lose more on every pass
                    // than lows, which fall by the comb gain alone. Damping 0 feeds the delayed
                    // sample back unfiltered.
                    comb.filter = delayed * (1.0f - m_Damping) + comb.filter * m_Damping;
                    comb.data[comb.cursor] = x + comb.filter * comb.gain;
                    if (++comb.cursor == comb.data.size())
                        comb.cursor = 0;
                    sum += delayed;
                }
                float y = sum * (1.0f / kCombs);
                for (int k = kCombs; k < kLinesPerChannel; ++k)
                {
                    Line& pass = lines[k];
                    const float delayed = pass.data[pass.cursor];
                    // Feeding back and forward with the same gain makes the section allpass: it
                    // spreads echoes in time without colouring the spectrum.
                    const float w = y + kAllpassGain * delayed;
                    pass.data[pass.cursor] = w;
                    if (++pass.cursor == pass.data.size())
                        pass.cursor = 0;
                    y = delayed - kAllpassGain * w;
                }
                out[i] = x * m_Dry + y * m_Wet;
            }
            // A decaying filter state is cut to zero before it reaches the slow denormal range.
            for (int k = 0; k < kCombs; ++k)
                if (std::fabs(lines[k].filter) < 1e-20f)
                    lines[k].filter = 0.0f;
        }
    }

private:
    static const int kCombs = 4;
    static const int kLinesPerChannel = 6;
    static constexpr float kAllpassGain = 0.6f;
    struct Line
    {
        AudioKitDSPBuffer data;
        size_t cursor = 0;
        float filter = 0.0f;
        float gain = 0.0f;
    };

    // Delay lengths in milliseconds: four combs, then two allpasses.
    static double LengthMs(int k)
    {
        static const double kLengths[kLinesPerChannel] = {31.1, 34.3, 39.7, 44.2, 5.3, 1.9};
        return kLengths[k];
    }

    void Build(int channels)
    {
        m_Channels = channels;
        m_Lines.clear();
        m_Lines.resize(size_t(channels) * kLinesPerChannel);
        for (int c = 0; c < channels; ++c)
            for (int k = 0; k < kLinesPerChannel; ++k)
            {
                // Only the combs are staggered: at 48000 Hz the first is 1492 frames long on
                // channel 0 and 1518 on channel 1.
                const double ms = LengthMs(k) + (k < kCombs ? 0.53 * c : 0.0);
                m_Lines[size_t(c) * kLinesPerChannel + size_t(k)].data.assign(std::max<size_t>(1, size_t(ms * m_Rate / 1000.0)), 0.0f);
            }
        // Comb gains depend on the line lengths just set, and new lines start at gain 0, so
        // without this the combs would not repeat.
        Tune();
    }

    void Tune()
    {
        // At damping 1 the filter would ignore its input and the combs would have no feedback from
        // the delay.
        m_Damping = std::min(m_Values[kReverbDamping], 0.95f);
        m_Wet = AudioKitDecibelsToGain(m_Values[kReverbWetLevel]);
        m_Dry = AudioKitDecibelsToGain(m_Values[kReverbDryLevel]);
        // Each comb loses 60 dB over the decay time.
        for (size_t i = 0; i < m_Lines.size(); ++i)
        {
            Line& line = m_Lines[i];
            if (int(i % kLinesPerChannel) >= kCombs)
                continue;
            const double seconds = double(line.data.size()) / m_Rate;
            // One trip round a comb costs its share of the 60 dB. 1492 frames at 48000 Hz take
            // about 31 ms, so a 1.5 s decay gives a gain of about 0.867, which multiplies down to
            // 0.001 over 1.5 s.
            line.gain = float(std::pow(10.0, -3.0 * seconds / double(m_Values[kReverbDecayTime])));
        }
    }

    int m_Rate;
    int m_Channels = 0;
    float m_Values[4];
    float m_Damping = 0.5f, m_Wet = 0.0f, m_Dry = 1.0f;
    AudioKitVector<Line, kMemoryDSPBuffer> m_Lines;
};
}

float AudioKitDecibelsToGain(float decibels)
{
    // -80 dB, the bottom of the level parameters, counts as full silence rather than 0.0001.
    // Otherwise 20 dB gives 10 and -6 dB about 0.5.
    return decibels <= -80.0f ? 0.0f : float(std::pow(10.0, double(decibels) / 20.0));
}

// Returns null with a count of 0 both for the mixer, which has no parameters, and for unknown
// types; Name tells them apart, being null only for the latter. The count pointer may be null, and
// the table is static, so callers must not free it.
const AudioKitDSPParameterDesc* AudioKitEffect::Parameters(int type, int* count)
{
    const AudioKitDSPParameterDesc* table = nullptr;
    int n = 0;
    switch (type)
    {
        case kDSPTypeLowpass: table = kFilterParameters; n = 2; break;
        case kDSPTypeHighpass: table = kHighpassParameters; n = 2; break;
        case kDSPTypeEcho: table = kEchoParameters; n = 4; break;
        case kDSPTypeDistortion: table = kDistortionParameters; n = 1; break;
        case kDSPTypeParamEQ: table = kEqParameters; n = 3; break;
        case kDSPTypeReverb: table = kReverbParameters; n = 4; break;
        default: break;
    }
    if (count != nullptr)
        *count = n;
    return table;
}

const char* AudioKitEffect::Name(int type)
{
    switch (type)
    {
        case kDSPTypeMixer: return "Mixer";
        case kDSPTypeLowpass: return "Lowpass";
        case kDSPTypeHighpass: return "Highpass";
        case kDSPTypeEcho: return "Echo";
        case kDSPTypeDistortion: return "Distortion";
        case kDSPTypeParamEQ: return "ParamEQ";
        case kDSPTypeReverb: return "Reverb";
        default: return nullptr;
    }
}

// Returns null for an unknown type or when the effect's memory cannot be had. The caller owns the
// result and gives it back through Destroy.
AudioKitEffect* AudioKitEffect::Create(int type, int rate)
{
    int count = 0;
    const AudioKitDSPParameterDesc* parameters = Parameters(type, &count);
    switch (type)
    {
        case kDSPTypeMixer: return AudioKitMemory::New<PassThrough>(kMemoryDSPBuffer);
        case kDSPTypeLowpass: return AudioKitMemory::New<Biquad>(kMemoryDSPBuffer, Biquad::kLowpass, rate, parameters, count);
        case kDSPTypeHighpass: return AudioKitMemory::New<Biquad>(kMemoryDSPBuffer, Biquad::kHighpass, rate, parameters, count);
        case kDSPTypeEcho: return AudioKitMemory::New<Echo>(kMemoryDSPBuffer, rate);
        case kDSPTypeDistortion: return AudioKitMemory::New<Distortion>(kMemoryDSPBuffer);
        case kDSPTypeParamEQ: return AudioKitMemory::New<Biquad>(kMemoryDSPBuffer, Biquad::kPeak, rate, parameters, count);
        case kDSPTypeReverb: return AudioKitMemory::New<Reverb>(kMemoryDSPBuffer, rate);
        default: return nullptr;
    }
}

void AudioKitEffect::Destroy(AudioKitEffect* effect)
{
    // The type must be the one Create passes to New, so that the memory goes back to the allocator
    // it came from.
    AudioKitMemory::Delete(effect, kMemoryDSPBuffer);
}
