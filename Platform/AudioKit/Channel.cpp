/*
 * Turns one playing voice into samples and carries the controls that steer it. The public setters
 * only store values under the system lock; Produce, run on the mixer thread with that lock held,
 * reads them at the start of each block. Produce works out gain, pan and the clock limits of the
 * block, then has RenderFrom resample from a unit's feed, a stream's feed or a sound's samples
 * into the output. The shared state is m_Position, a 32.32 fixed-point frame number that
 * setPosition writes and rendering advances. Produce marks a finished voice through m_Finished,
 * while stop goes through the system to end it and deliver its callback.
 */
#include "Platform/AudioKit/Channel.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>

namespace FMOD
{
// Takes a head and source pair from an earlier voice, or builds a new pair when `head` is null.
// Either way the voice starts with the source directly under the head and no effects between them.
Channel::Channel(System* system, DSP* head, DSP* source)
    : m_System(system), m_Head(head), m_Source(source)
{
    if (m_Head == nullptr)
    {
        // New nodes are also entered in the system's m_DSPs list, so the channel is not their only
        // holder.
        m_Head = AudioKitMemory::New<DSP>(kMemoryPersistent, system, DSP::kKindChannelHead, "Channel");
        m_Source = AudioKitMemory::New<DSP>(kMemoryPersistent, system, DSP::kKindChannelSource, "Channel Source");
        system->m_DSPs.push_back(m_Head);
        system->m_DSPs.push_back(m_Source);
        m_Head->Connect(m_Source, nullptr);
    }
    else
    {
        // A recycled voice drops the effects its last owner added.
        while (!m_Head->m_Inputs.empty())
            m_Head->Disconnect(m_Head->m_Inputs.back()->m_Input);
        // The loop above cuts only the links into the head. The source may still be tied to a
        // dropped effect, so its own links go too before it returns to its place under the head.
        m_Source->Unlink();
        m_Head->Connect(m_Source, nullptr);
    }
    // Needed on both paths: a reused source still points at its former channel.
    m_Source->m_Channel = this;
}

// Does not delete the head and source nodes, which the constructor can take over for a later
// voice.
Channel::~Channel()
{
}

// Handles stay valid until the end callback is delivered; afterwards they are refused.
#define AUDIOKIT_CHANNEL_LOCK() \
    System::Lock lock(m_System->m_Lock); \
    if (!m_InUse) \
        return kAudioErrInvalidHandle

// Also accepts a voice that has already ended but whose callback is still waiting: EndChannel is
// then skipped and only the delivery is done, so ending does not happen twice.
FMOD_RESULT Channel::stop()
{
    AUDIOKIT_ENTER("Channel::stop");
    AUDIOKIT_CHANNEL_LOCK();
    if (!m_Ended)
        m_System->EndChannel(this);
    // `lock` is the variable declared by AUDIOKIT_CHANNEL_LOCK; DeliverEnd receives it still held.
    m_System->DeliverEnd(this, lock);
    return kAudioOk;
}

// Takes neither the lock nor the in-use check, so a handle that other calls refuse can still name
// its system.
FMOD_RESULT Channel::getSystemObject(System** system)
{
    if (system == nullptr)
        return kAudioErrInvalidParam;
    *system = m_System;
    return kAudioOk;
}

// A paused, muted or virtual voice still counts as playing. One that has ended but is not yet
// delivered answers false with kAudioOk; after delivery the handle itself is refused.
FMOD_RESULT Channel::isPlaying(bool* playing)
{
    AUDIOKIT_ENTER("Channel::isPlaying");
    if (playing == nullptr)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    *playing = !m_Ended;
    return kAudioOk;
}

// The field helpers are given the lock and the address of m_InUse, the same flag
// AUDIOKIT_CHANNEL_LOCK tests.
FMOD_RESULT Channel::isVirtual(bool* isVirtual)
{
    return AudioKitGetField("Channel::isVirtual", m_System->m_Lock, m_Virtual, isVirtual, &m_InUse);
}

// Out-of-range volumes are clamped, not refused: 1.5 is stored as 1.0. A voice can therefore only
// attenuate; amplification has to come from its group.
FMOD_RESULT Channel::setVolume(float volume)
{
    return AudioKitSetFiniteField("Channel::setVolume", m_System->m_Lock, m_Volume, volume,
                                  std::min(std::max(volume, 0.0f), 1.0f), &m_InUse);
}

FMOD_RESULT Channel::getVolume(float* volume)
{
    return AudioKitGetField("Channel::getVolume", m_System->m_Lock, m_Volume, volume, &m_InUse);
}

FMOD_RESULT Channel::setFrequency(float frequency)
{
    // Playing backwards is not offered; a negative rate holds the voice still.
    return AudioKitSetFiniteField("Channel::setFrequency", m_System->m_Lock, m_Frequency, frequency,
                                  std::max(0.0f, frequency), &m_InUse);
}

// Reports the stored rate before group pitch and Doppler, which Step applies on the fly.
FMOD_RESULT Channel::getFrequency(float* frequency)
{
    return AudioKitGetField("Channel::getFrequency", m_System->m_Lock, m_Frequency, frequency, &m_InUse);
}

// Clamped to -1 (left) through 1 (right). At either end the opposite side's gain in Produce
// reaches 0.
FMOD_RESULT Channel::setPan(float pan)
{
    return AudioKitSetFiniteField("Channel::setPan", m_System->m_Lock, m_Pan, pan, std::min(std::max(pan, -1.0f), 1.0f),
                                  &m_InUse);
}

FMOD_RESULT Channel::getPan(float* pan)
{
    return AudioKitGetField("Channel::getPan", m_System->m_Lock, m_Pan, pan, &m_InUse);
}

// A muted voice keeps advancing, so unmuting resumes further on, where the sound would have been.
FMOD_RESULT Channel::setMute(bool mute)
{
    return AudioKitSetField("Channel::setMute", m_System->m_Lock, m_Mute, mute, &m_InUse);
}

FMOD_RESULT Channel::getMute(bool* mute)
{
    return AudioKitGetField("Channel::getMute", m_System->m_Lock, m_Mute, mute, &m_InUse);
}

// Unlike mute, pausing holds the position: Produce returns before anything is rendered or
// advanced.
FMOD_RESULT Channel::setPaused(bool paused)
{
    return AudioKitSetField("Channel::setPaused", m_System->m_Lock, m_Paused, paused, &m_InUse);
}

FMOD_RESULT Channel::getPaused(bool* paused)
{
    return AudioKitGetField("Channel::getPaused", m_System->m_Lock, m_Paused, paused, &m_InUse);
}

// Values outside 0 to 256 are refused and the old priority stays, where setVolume would clamp.
FMOD_RESULT Channel::setPriority(int priority)
{
    AUDIOKIT_ENTER("Channel::setPriority");
    if (priority < 0 || priority > 256)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_Priority = priority;
    return kAudioOk;
}

FMOD_RESULT Channel::getPriority(int* priority)
{
    return AudioKitGetField("Channel::getPriority", m_System->m_Lock, m_Priority, priority, &m_InUse);
}

// Changes only the parts that `mode` mentions: without a loop bit the loop setting stays, and
// without a 2D or 3D bit the placement stays.
FMOD_RESULT Channel::setMode(unsigned mode)
{
    AUDIOKIT_ENTER("Channel::setMode");
    AUDIOKIT_CHANNEL_LOCK();
    // The two loop bits are kept exclusive by clearing one while setting the other; normal looping
    // wins when both are given.
    if ((mode & kModeLoopNormal) != 0)
        m_Mode = (m_Mode & ~kModeLoopOff) | kModeLoopNormal;
    else if ((mode & kModeLoopOff) != 0)
        m_Mode = (m_Mode & ~kModeLoopNormal) | kModeLoopOff;
    // 2D is represented by the absence of kMode3D, the bit Produce tests; kMode2D itself is not
    // stored here.
    if ((mode & kMode3D) != 0)
        m_Mode |= kMode3D;
    else if ((mode & kMode2D) != 0)
        m_Mode &= ~kMode3D;
    // This bit can be added here but not taken away.
    m_Mode |= mode & kModeSoftware;
    return kAudioOk;
}

FMOD_RESULT Channel::getMode(unsigned* mode)
{
    return AudioKitGetField("Channel::getMode", m_System->m_Lock, m_Mode, mode, &m_InUse);
}

uint64_t Channel::FrameCount() const
{
    return m_Sound != nullptr ? m_Sound->m_Frames : 0;
}

// Converts the position to a whole source frame, checks it against the sound's length, and only
// then moves the voice, so a refused call leaves it where it was.
FMOD_RESULT Channel::setPosition(unsigned position, FMOD_TIMEUNIT unit)
{
    AUDIOKIT_ENTER("Channel::setPosition");
    AUDIOKIT_CHANNEL_LOCK();
    // A played unit has no length to seek in, so the request is accepted without effect. With
    // neither sound nor unit it is an error.
    if (m_Sound == nullptr)
        return m_Generator != nullptr ? kAudioOk : kAudioErrInvalidParam;
    // At 44100 Hz, 500 ms becomes frame 22050. For 16-bit stereo a frame is 2 x 16 / 8 = 4 bytes,
    // so byte 10 rounds down to frame 2; the lower bound of 1 keeps the division from being by
    // zero.
    uint64_t frame;
    if (unit == FMOD_TIMEUNIT_PCM)
        frame = position;
    else if (unit == FMOD_TIMEUNIT_MS)
        frame = uint64_t(double(position) * double(m_Sound->m_Frequency) / 1000.0);
    else if (unit == FMOD_TIMEUNIT_PCMBYTES)
        frame = position / unsigned(std::max(1, m_Sound->m_Channels * m_Sound->m_Bits / 8));
    else
        return kAudioErrInvalidParam;
    // The frame equal to the count is already past the end, so a sound of length 0 cannot be
    // positioned at all.
    if (frame >= FrameCount())
        return kAudioErrInvalidParam;
    // The low 32 bits become 0, so playback restarts exactly on a frame and not between two.
    m_Position = frame << 32;
    // A stream reads on from there: the feed starts over at the new frame.
    if (m_Sound->m_UserStream)
        m_System->RestartStream(m_Sound, unsigned(frame));
    return kAudioOk;
}

FMOD_RESULT Channel::getPosition(unsigned* position, FMOD_TIMEUNIT unit)
{
    AUDIOKIT_ENTER("Channel::getPosition");
    if (position == nullptr)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    // The fraction is dropped, so the answer is the frame being played. For a looping stream of
    // 48000 frames, a timeline position of 100000 is then reported as 4000.
    uint64_t frame = m_Position >> 32;
    // A looping stream's timeline runs on past its end; the position is the frame inside it.
    if (m_Sound != nullptr && m_Sound->m_UserStream && !m_Sound->m_Endless && m_Sound->m_Frames != 0)
        frame %= m_Sound->m_Frames;
    if (unit == FMOD_TIMEUNIT_PCM)
        *position = unsigned(frame);
    else if (unit == FMOD_TIMEUNIT_MS)
        *position = m_Sound != nullptr && m_Sound->m_Frequency > 0 ? unsigned(double(frame) * 1000.0 / double(m_Sound->m_Frequency)) : 0;
    else if (unit == FMOD_TIMEUNIT_PCMBYTES)
        *position = m_Sound != nullptr ? unsigned(frame * uint64_t(m_Sound->m_Channels * m_Sound->m_Bits / 8)) : 0;
    else
        return kAudioErrInvalidParam;
    return kAudioOk;
}

// A null group means the master group.
FMOD_RESULT Channel::setChannelGroup(ChannelGroup* group)
{
    AUDIOKIT_ENTER("Channel::setChannelGroup");
    AUDIOKIT_CHANNEL_LOCK();
    if (group == nullptr)
        group = m_System->m_Master;
    // An ended voice is not put back into a group's list; the call still reports success.
    if (m_Ended)
        return kAudioOk;
    // AttachChannel does not look at the former group, so without this step the voice would stay
    // in two lists and be connected to two mixes.
    if (m_Group != nullptr)
        m_Group->DetachChannel(this);
    group->AttachChannel(this);
    return kAudioOk;
}

FMOD_RESULT Channel::getChannelGroup(ChannelGroup** group)
{
    return AudioKitGetField("Channel::getChannelGroup", m_System->m_Lock, m_Group, group, &m_InUse);
}

// The type doubles as the index into both arrays, which is why it is range-checked first. Produce
// joins the halves of a clock delay into 64 bits: hi 1 and lo 2 mean clock 4294967298. A clock of
// 0 leaves that delay unset.
FMOD_RESULT Channel::setDelay(FMOD_DELAYTYPE type, unsigned hi, unsigned lo)
{
    AUDIOKIT_ENTER("Channel::setDelay");
    if (type < FMOD_DELAYTYPE_END_MS || type > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_DelayHi[type] = hi;
    m_DelayLo[type] = lo;
    return kAudioOk;
}

FMOD_RESULT Channel::getDelay(FMOD_DELAYTYPE type, unsigned* hi, unsigned* lo)
{
    AUDIOKIT_ENTER("Channel::getDelay");
    if (type < FMOD_DELAYTYPE_END_MS || type > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    // Either half may be left out by passing null.
    if (hi) *hi = m_DelayHi[type];
    if (lo) *lo = m_DelayLo[type];
    return kAudioOk;
}

FMOD_RESULT Channel::setUserData(void* userData)
{
    return AudioKitSetField("Channel::setUserData", m_System->m_Lock, m_UserData, userData, &m_InUse);
}

FMOD_RESULT Channel::getUserData(void** userData)
{
    return AudioKitGetField("Channel::getUserData", m_System->m_Lock, m_UserData, userData, &m_InUse);
}

FMOD_RESULT Channel::setCallback(AudioKitChannelCallback callback)
{
    return AudioKitSetField("Channel::setCallback", m_System->m_Lock, m_Callback, callback, &m_InUse);
}

// A null pointer leaves that vector as it was. Produce does not read these vectors; it uses the
// gain and pan worked out from the 3D state by System::update.
FMOD_RESULT Channel::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    AUDIOKIT_ENTER("Channel::set3DAttributes");
    AUDIOKIT_CHANNEL_LOCK();
    if (pos) m_Position3D = *pos;
    if (vel) m_Velocity3D = *vel;
    return kAudioOk;
}

FMOD_RESULT Channel::set3DMinMaxDistance(float minDistance, float maxDistance)
{
    AUDIOKIT_ENTER("Channel::set3DMinMaxDistance");
    // This must come before the range test: comparisons with NaN are false, so a NaN would pass
    // both of the checks below.
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance))
        return kAudioErrInvalidFloat;
    if (minDistance < 0.0f || maxDistance < minDistance)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_MinDistance = minDistance;
    m_MaxDistance = maxDistance;
    return kAudioOk;
}

FMOD_RESULT Channel::get3DMinMaxDistance(float* minDistance, float* maxDistance)
{
    AUDIOKIT_ENTER("Channel::get3DMinMaxDistance");
    AUDIOKIT_CHANNEL_LOCK();
    if (minDistance) *minDistance = m_MinDistance;
    if (maxDistance) *maxDistance = m_MaxDistance;
    return kAudioOk;
}

// At 0 a 3D voice plays with its plain volume and pan, at 1 fully with its 3D gain and pan;
// Produce blends linearly between them.
FMOD_RESULT Channel::set3DPanLevel(float level)
{
    AUDIOKIT_ENTER("Channel::set3DPanLevel");
    if (!std::isfinite(level) || level < 0.0f || level > 1.0f)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_PanLevel = level;
    return kAudioOk;
}

FMOD_RESULT Channel::set3DSpread(float angle)
{
    AUDIOKIT_ENTER("Channel::set3DSpread");
    if (!std::isfinite(angle) || angle < 0.0f || angle > 360.0f)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_Spread = angle;
    return kAudioOk;
}

// The whole structure is copied, so the caller's may go away afterwards. Produce reads its
// `direct` and `room` levels on the next block.
FMOD_RESULT Channel::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    AUDIOKIT_ENTER("Channel::setReverbProperties");
    if (properties == nullptr)
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_Reverb = *properties;
    return kAudioOk;
}

FMOD_RESULT Channel::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties)
{
    return AudioKitGetField("Channel::getReverbProperties", m_System->m_Lock, m_Reverb, properties, &m_InUse);
}

// The unit goes in below the head and stays with the voice's nodes until it is removed or the
// constructor reuses the head for another voice.
FMOD_RESULT Channel::addDSP(DSP* dsp, DSPConnection** connection)
{
    AUDIOKIT_ENTER("Channel::addDSP");
    if (dsp == nullptr || !dsp->IsCreated())
        return kAudioErrInvalidParam;
    AUDIOKIT_CHANNEL_LOCK();
    m_Head->ChainBelow(dsp, connection);
    return kAudioOk;
}

FMOD_RESULT Channel::getCurrentSound(Sound** sound)
{
    return AudioKitGetField("Channel::getCurrentSound", m_System->m_Lock, m_Sound, sound, &m_InUse);
}

FMOD_RESULT Channel::getDSPHead(DSP** dsp)
{
    return AudioKitGetField("Channel::getDSPHead", m_System->m_Lock, m_Head, dsp, &m_InUse);
}

namespace
{
// `left` and `right` already include `gain` and the pan. `gain` alone serves a mono output and
// output channels past the second. With gain 0.8 and pan 0.5, left is 0.4 and right 0.8.
struct Gains
{
    float gain, left, right;
};

// Adds one frame of `sourceChannels` values into an output frame: a mono output takes the average,
// a mono source goes to both sides, extra source channels fold onto the output's.
inline void Place(float* frameOut, const float* values, int sourceChannels, int outChannels, const Gains& g)
{
    // Averaging keeps the sum in range: 0.2 and 0.6 at gain 0.5 add 0.2. A plain sum would make a
    // stereo source louder on a mono output.
    if (outChannels == 1)
    {
        float sum = 0.0f;
        for (int c = 0; c < sourceChannels; ++c)
            sum += values[c];
        frameOut[0] += sum / float(sourceChannels) * g.gain;
    }
    else if (sourceChannels == 1)
    {
        frameOut[0] += values[0] * g.left;
        frameOut[1] += values[0] * g.right;
    }
    else
    {
        for (int c = 0; c < sourceChannels; ++c)
        {
            // With six source channels and two outputs, channels 0, 2 and 4 go left and 1, 3 and 5
            // go right.
            const int o = c < outChannels ? c : c % 2;
            frameOut[o] += values[c] * (o == 0 ? g.left : o == 1 ? g.right : g.gain);
        }
    }
}

// Adds output frames [f, last) read from `data` (`total` frames of `sourceChannels`) at `position`
// (32.32 fixed point) advancing by `step`, linearly interpolated. A silent voice only advances.
// Returns the frame it stopped at; `ranOut` tells that the data ended first.
unsigned RenderFrom(float* out, unsigned f, unsigned last, int outChannels, const float* data, int sourceChannels, uint64_t total, bool loop, uint64_t loopStart, uint64_t loopEnd, uint64_t step, uint64_t& position, const Gains& g, bool silent, bool& ranOut)
{
    // One over 2 to the 32nd: turns the low half of a position into a fraction from 0 up to 1.
    const float kFraction = 1.0f / 4294967296.0f;
    // Holds one interpolated frame, so sources must not have more than 8 channels here.
    float values[8];
    while (f < last)
    {
        uint64_t frame = position >> 32;
        // `loopEnd` is the last frame played, hence the 1 in the span. With a loop from 100 to 199
        // the span is 100 frames and position 203.25 becomes 103.25; the fraction survives, so the
        // pitch does not jitter at the seam. The inner loop covers a step longer than the whole
        // loop.
        if (loop && frame > loopEnd)
        {
            const uint64_t span = (loopEnd - loopStart + 1) << 32;
            while ((position >> 32) > loopEnd)
                position -= span;
            frame = position >> 32;
        }
        if (frame >= total)
        {
            ranOut = true;
            break;
        }
        // Both conditions matter: at a step of exactly one frame the fraction never changes, so a
        // zero fraction now holds for the entire run.
        if (step == (uint64_t(1) << 32) && (position & 0xFFFFFFFFu) == 0)
        {
            // Whole frames at the output rate: no interpolation, a run up to the end or loop end.
            const uint64_t limit = loop ? loopEnd + 1 : total;
            // Never 0: `frame` is below `limit` here and `f` below `last`, so each pass makes
            // progress. A run stopped by the loop end is wrapped on the next pass.
            const unsigned run = unsigned(std::min<uint64_t>(last - f, limit - frame));
            const float* __restrict src = data + size_t(frame) * size_t(sourceChannels);
            float* __restrict dst = out + size_t(f) * size_t(outChannels);
            const size_t count = run;
            if (silent)
            {
            }
            else if (sourceChannels == outChannels && (outChannels == 1 || g.left == g.right))
            {
                // One gain for every sample: a straight multiply-add the compiler vectorises.
                const float gain = outChannels == 1 ? g.gain : g.left;
                // Samples, not frames: with equal gains the channels need not be told apart.
                const size_t samples = count * size_t(outChannels);
                for (size_t k = 0; k < samples; ++k)
                    dst[k] += src[k] * gain;
            }
            else if (sourceChannels == 2 && outChannels == 2)
            {
                const float left = g.left, right = g.right;
                for (size_t i = 0; i < count; ++i)
                {
                    dst[2 * i] += src[2 * i] * left;
                    dst[2 * i + 1] += src[2 * i + 1] * right;
                }
            }
            else if (sourceChannels == 1 && outChannels == 2)
            {
                const float left = g.left, right = g.right;
                for (size_t i = 0; i < count; ++i)
                {
                    dst[2 * i] += src[i] * left;
                    dst[2 * i + 1] += src[i] * right;
                }
            }
            else
            {
                for (unsigned i = 0; i < run; ++i)
                    Place(dst + size_t(i) * size_t(outChannels), src + size_t(i) * size_t(sourceChannels), sourceChannels, outChannels, g);
            }
            f += run;
            position += uint64_t(run) << 32;
            continue;
        }
        if (!silent)
        {
            const float fraction = float(uint32_t(position & 0xFFFFFFFFu)) * kFraction;
            // The right-hand neighbour for the interpolation. In a loop, the frame after `loopEnd`
            // is `loopStart`, so the seam is smooth; at the end of unlooped data it is taken as 0.
            uint64_t next = frame + 1;
            const bool haveNext = loop ? true : next < total;
            if (loop && next > loopEnd)
                next = loopStart;
            const float* a = data + size_t(frame) * size_t(sourceChannels);
            const float* b = data + size_t(next) * size_t(sourceChannels);
            for (int c = 0; c < sourceChannels; ++c)
            {
                // `b` may point just past the data, so it is read only when a next frame exists.
                // Halfway between 0.2 and 0.6 the result is 0.2 + 0.4 x 0.5 = 0.4.
                const float bv = haveNext ? b[c] : 0.0f;
                values[c] = a[c] + (bv - a[c]) * fraction;
            }
            Place(out + size_t(f) * size_t(outChannels), values, sourceChannels, outChannels, g);
        }
        position += step;
        ++f;
    }
    return f;
}

// Hundredths of a decibel to amplitude: -600 gives about 0.5. At -10000 and below the result is
// exactly 0, which Produce relies on to tell that there is no reverb send.
float MillibelsToGain(int millibels)
{
    return millibels <= -10000 ? 0.0f : millibels == 0 ? 1.0f : float(std::pow(10.0, double(millibels) / 2000.0));
}
}

// Source frames per output frame in 32.32 fixed point: 24000 Hz into 48000 gives 0.5, or
// 2147483648. Adding 0.5 rounds to nearest; a ratio of 1 gives exactly 1 << 32, the value
// RenderFrom's uninterpolated path looks for.
uint64_t Channel::Step() const
{
    const double ratio = double(m_Frequency) * double(m_Doppler) * double(m_Group != nullptr ? m_Group->ComposedPitch() : 1.0f) / double(m_System->m_Rate);
    return uint64_t(ratio * 4294967296.0 + 0.5);
}

// Frames the next `count` output frames read from the position on: one more when they interpolate.
uint64_t Channel::FramesNeeded(unsigned count) const
{
    const uint64_t step = Step();
    // The result is an absolute frame number, not a length. From position 10 at one frame per
    // step, 512 output frames give 522.
    const uint64_t end = m_Position + step * count;
    const bool whole = step == (uint64_t(1) << 32) && (m_Position & 0xFFFFFFFFu) == 0;
    // An interpolated read also touches the frame after the current one. From 0 at a step of 0.5,
    // four output frames end at 2.0 and the result is 4, enough for the last read at 1.5, which
    // uses frames 1 and 2.
    return (end >> 32) + (whole ? 0 : 2);
}

// Mixer thread, lock held: one block of this voice into `out`, already at the output's channel count.
void Channel::Produce(float* out, unsigned frames, int outChannels, uint64_t clock)
{
    // The mixer may still hold a voice that has ended or lost its group; m_Group is dereferenced
    // below.
    if (!m_InUse || m_Ended || m_Group == nullptr)
        return;
    const uint64_t startClock = (uint64_t(m_DelayHi[FMOD_DELAYTYPE_DSPCLOCK_START]) << 32) | m_DelayLo[FMOD_DELAYTYPE_DSPCLOCK_START];
    const uint64_t endClock = (uint64_t(m_DelayHi[FMOD_DELAYTYPE_DSPCLOCK_END]) << 32) | m_DelayLo[FMOD_DELAYTYPE_DSPCLOCK_END];
    const uint64_t pauseClock = (uint64_t(m_DelayHi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE]) << 32) | m_DelayLo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE];
    // This comes before the clock delays are acted on, so an end clock that passes during a pause
    // takes effect in the first block after it.
    if (m_Paused || m_Group->ComposedPaused())
        return;
    // Mute and virtual voices advance but contribute nothing.
    float gain = m_Volume * m_Group->ComposedVolume();
    float pan = m_Pan;
    if ((m_Mode & kMode3D) != 0)
    {
        // The 3D level blends between the plain voice and its place in space.
        // Spread widens the point: its side narrows linearly to the centre, both sides alike at 360.
        const float spreadPan = m_3DPan * (1.0f - m_Spread / 360.0f);
        // With a 3D gain of 0.5 and a level of 0.5 the factor is 0.75. The pan blends likewise,
        // and a spread of 180 halves the 3D side beforehand.
        gain *= 1.0f + (m_3DGain - 1.0f) * m_PanLevel;
        pan += (spreadPan - pan) * m_PanLevel;
    }
    if (m_Mute || m_Virtual || m_Group->ComposedMute())
        gain = 0.0f;
    // The reverb send is taken before the direct level, so a voice can be all reverb.
    const float direct = MillibelsToGain(m_Reverb.direct);
    const float sendLevel = m_System->m_ReverbLive && gain > 0.0f ? MillibelsToGain(m_Reverb.room) : 0.0f;
    // The direct level must be applied exactly once: here when there is no send, or in the closing
    // loop when there is one.
    if (sendLevel == 0.0f)
        gain *= direct;
    // Balance: the side away from the pan loses, the near side keeps full amplitude.
    Gains g = {gain, gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};

    // Delays are exact to the frame. In a 512-frame block at clock 1000, a start at 1200 gives
    // `first` = 200; a start beyond the block gives 512, so nothing is rendered.
    unsigned first = 0;
    if (startClock > clock)
        first = unsigned(std::min<uint64_t>(frames, startClock - clock));
    unsigned last = frames;
    if (pauseClock != 0 && pauseClock < clock + frames)
        last = pauseClock > clock ? unsigned(pauseClock - clock) : 0;
    // Tested against `last`, already shortened by a pause. With a pause at 1300 and an end at 1400
    // the voice pauses and is not finished yet. An end exactly on the block's edge is caught by
    // the next block.
    if (endClock != 0 && endClock < clock + last)
    {
        last = endClock > clock ? unsigned(endClock - clock) : 0;
        m_Finished = true;
    }
    if (first >= last)
    {
        // Nothing is audible in this block, but a pause that falls due must still fire. A finished
        // voice is left to end instead.
        if (pauseClock != 0 && pauseClock <= clock + frames && !m_Finished)
            PauseByClock();
        return;
    }

    // A voice that feeds the reverb renders apart first, so that its share can go both ways.
    float* target = out;
    if (sendLevel > 0.0f)
    {
        // Rendering adds to its target, so the scratch has to be zeroed for every block. It spans
        // the full block, so its samples line up with `out`.
        m_SendScratch.assign(size_t(frames) * size_t(outChannels), 0.0f);
        target = m_SendScratch.data();
    }
    // With a send active, `gain` does not contain the direct level, so a voice heard only through
    // the reverb is still rendered.
    const bool silent = gain == 0.0f;
    const uint64_t step = Step();
    bool ranOut = false;

    if (m_Generator != nullptr)
    {
        // A unit that declares no channel count is run at the output's; either way RenderFrom's
        // limit of 8 applies to a declared count.
        const int sourceChannels = m_Generator->m_Description.channels > 0 ? std::min(8, m_Generator->m_Description.channels) : outChannels;
        // Whole frames already produced but not yet used up, left over from earlier blocks.
        const uint64_t have = m_Feed.size() / size_t(sourceChannels);
        const uint64_t needEnd = FramesNeeded(last - first);
        if (needEnd > m_FeedStart + have)
        {
            // The unit writes at its own channel count into a silent buffer; the voice resamples it.
            const unsigned count = unsigned(needEnd - (m_FeedStart + have));
            // The new frames are appended behind the old ones and start out as zeros, so an
            // inactive unit, or one without a read callback, yields silence while the voice moves
            // on.
            const size_t at = m_Feed.size();
            m_Feed.resize(at + size_t(count) * size_t(sourceChannels), 0.0f);
            AudioKitDSPBuffer& in = m_Source->m_In;
            in.assign(size_t(count) * size_t(sourceChannels), 0.0f);
            if (m_Generator->m_Active && m_Generator->m_Description.read != nullptr)
                m_Generator->m_Description.read(m_Generator, in.data(), m_Feed.data() + at, count, sourceChannels, sourceChannels);
        }
        // RenderFrom indexes from the start of the buffer, so the voice's position is made
        // relative to the feed's first frame and converted back afterwards.
        uint64_t relative = m_Position - (m_FeedStart << 32);
        RenderFrom(target, first, last, outChannels, m_Feed.data(), sourceChannels, m_Feed.size() / size_t(sourceChannels), false, 0, 0, step, relative, g, silent, ranOut);
        m_Position = relative + (m_FeedStart << 32);
        // Only frames before the new position are dropped; the one under it may still be needed to
        // interpolate the next block. The bound keeps the erase inside the buffer.
        const uint64_t consumed = std::min<uint64_t>((m_Position >> 32) - m_FeedStart, m_Feed.size() / size_t(sourceChannels));
        m_Feed.erase(m_Feed.begin(), m_Feed.begin() + long(consumed * uint64_t(sourceChannels)));
        // Must move together with the erase, so that m_FeedStart remains the number of the feed's
        // first frame. `ranOut` is not consulted for a unit, so running short does not finish the
        // voice.
        m_FeedStart += consumed;
    }
    else if (m_Sound != nullptr && m_Sound->m_UserStream && m_Sound->m_Channels > 0)
    {
        // The feed belongs to the sound and is only read here. Looping is off in the call because
        // a stream's position runs on past the sound's end.
        Sound* sound = m_Sound;
        const int sourceChannels = sound->m_Channels;
        uint64_t relative = m_Position - (sound->m_FeedStart << 32);
        RenderFrom(target, first, last, outChannels, sound->m_Feed.data(), sourceChannels, sound->m_Feed.size() / size_t(sourceChannels), false, 0, 0, step, relative, g, silent, ranOut);
        m_Position = relative + (sound->m_FeedStart << 32);
        // Out of data: the end when the callback has no more, else a starving stream stays silent.
        if (ranOut && sound->m_StreamDone)
            m_Finished = true;
    }
    else if (m_Sound != nullptr && m_Sound->m_Channels > 0)
    {
        const uint64_t total = m_Sound->m_Frames;
        const bool loop = (m_Mode & kModeLoopNormal) != 0;
        // Loop points are held to the last existing frame, so wrapping cannot lead outside the
        // samples. Once inside the loop the voice does not run out and ends only by a stop or an
        // end clock.
        const uint64_t loopStart = std::min<uint64_t>(m_Sound->m_LoopStart, total ? total - 1 : 0);
        const uint64_t loopEnd = std::min<uint64_t>(m_Sound->m_LoopEnd, total ? total - 1 : 0);
        // m_Position is handed over by reference and advanced in place, since the samples start at
        // frame 0.
        RenderFrom(target, first, last, outChannels, m_Sound->m_Samples.data(), m_Sound->m_Channels, total, loop, loopStart, loopEnd, step, m_Position, g, silent, ranOut);
        if (ranOut)
            m_Finished = true;
    }
    if (sendLevel > 0.0f)
    {
        // Covers the full block, including the zeros outside `first` to `last`. The dry and wet
        // shares are both taken from the same rendered samples, so a direct level of 0 does not
        // weaken the send.
        const size_t samples = size_t(frames) * size_t(outChannels);
        const float* __restrict mine = target;
        float* __restrict dry = out;
        float* __restrict wet = m_System->m_ReverbSend.data();
        for (size_t k = 0; k < samples; ++k)
        {
            dry[k] += mine[k] * direct;
            wet[k] += mine[k] * sendLevel;
        }
    }
    // `<=` here, where shortening the block used `<`: a pause exactly at the block's edge lets all
    // its frames play and pauses before the next.
    if (pauseClock != 0 && pauseClock <= clock + frames && !m_Finished)
        PauseByClock();
}

// A pause delay fires once; unpausing later must not pause again.
void Channel::PauseByClock()
{
    m_Paused = true;
    // Produce reads a clock of 0 as no pause set.
    m_DelayHi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
    m_DelayLo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE] = 0;
}
}
