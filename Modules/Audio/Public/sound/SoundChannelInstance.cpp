/*
 * Keeps one playing voice and carries every value set on it to its kit channel. Until
 * SetFMODChannel supplies that channel, setters store values in the parameter buffer and mark them
 * pending; attaching replays them, then composes volume, pitch and pause from the voice's own
 * factors. Afterwards setters store the value and forward it at once, and Update retries a seek
 * the kit was not ready for. The voice ends by deleting itself, either in Stop when no channel
 * exists, or in the kit's end callback, which finds it again through the channel's user data.
 */
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include <cstring>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/sound/SoundChannel";

// What a setter refused off the main thread answers: the value never reached the kit.
const FMOD_RESULT kRefusedOffMainThread = kAudioErrInvalidHandle;

// The kit's loop modes under the names the check texts use.
const unsigned FMOD_LOOP_OFF = kModeLoopOff;
const unsigned FMOD_LOOP_NORMAL = kModeLoopNormal;

// Gives the pending bit for the high word of one delay type. The types occupy four adjacent bits,
// so type must stay within 0 to 3: type 3 gives 1 << 10, the last bit before the low-word group
// begins at 1 << 11. A larger value would mark some other parameter.
uint32_t DelayHiBit(int type)
{
    return SoundChannelInstance::ParameterBuffer::kDelayHi0 << type;
}

// Counterpart for the low word: type 3 gives 1 << 14, just below kPan at 1 << 15.
uint32_t DelayLoBit(int type)
{
    return SoundChannelInstance::ParameterBuffer::kDelayLo0 << type;
}

// Expects low <= high. A spread of 400 against 0 and 360 comes back as 360, and values on a bound
// pass unchanged.
float Clamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

typedef SoundChannelInstance::ParameterBuffer Buffer;

// This text is the input from which the tag is computed, so editing it changes the tag. It must
// stay different from the text of other types that store user data on kit objects.
const char* SoundChannelInstance::GetUserDataString()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";
}

// Computes the tag on the first call and keeps it in a function static. The constructor stores the
// same tag that FMODChannelCallback later asks for, which is how a void pointer from the kit is
// matched to this type.
uint32_t SoundChannelInstance::GetUserDataTag()
{
    static const uint32_t tag = ComputeSoundUserDataTag(GetUserDataString());
    return tag;
}

// Builds a voice without a kit channel, so setters only buffer until SetFMODChannel is called. The
// requested pause is remembered and applied on attachment.
SoundChannelInstance::SoundChannelInstance(SoundHandle sound, bool paused)
    : m_SoundHandle(sound), m_ChannelsNode(this), m_PendingNode(this), m_ManagerNode(this), m_PauseRequested(paused)
{
    CheckIsMainThread("SoundChannelInstance::SoundChannelInstance(SoundHandle, bool)");
    // Zeroes the pending mask together with the values, so nothing counts as set yet. This works
    // only while ParameterBuffer holds plain data; a member with a constructor of its own would be
    // overwritten.
    std::memset(&m_ParameterBuffer, 0, sizeof(m_ParameterBuffer));
    // The kit is later given the address of m_UserData, which lies inside this object, so the
    // voice must stay at one address for its whole life.
    m_UserData.Set(GetUserDataTag(), GetUserDataString(), this);
    // The voice holds one reference to this block itself and gives it up in the destructor.
    // SoundChannel handles count on the same block.
    m_Shared = WeakPtr<SoundChannelInstance>::SharedData::Create(this);
    if (SoundManager* manager = GetSoundManager())
        ListNode<SoundChannelInstance>::InsertBefore(manager->GetChannels(), m_ManagerNode);
}

// Unlinks the voice from its lists and cuts off its handles. m_SoundHandle is a member and is
// destroyed only after this body, so the sound can still be looked up here; its release may then
// be what lets the sound be disposed.
SoundChannelInstance::~SoundChannelInstance()
{
    CheckIsMainThread("virtual SoundChannelInstance::~SoundChannelInstance()");
    if (m_DecoderDSP != nullptr)
        m_DecoderDSP->release();
    m_DecoderDSP = nullptr;
    // The nodes are embedded in the voice, so each must leave its list before the memory goes;
    // otherwise the sound and the manager would walk into freed nodes.
    m_ChannelsNode.RemoveFromList();
    m_PendingNode.RemoveFromList();
    m_ManagerNode.RemoveFromList();
    // Each streamed play owns its stream: the clip lets it go with its last voice.
    if (const SoundHandle::Instance* sound = m_SoundHandle.GetInstance())
        if ((sound->m_Mode & kModeCreateStream) != 0 && sound->m_ResourceSize != 0)
            if (SampleClip* clip = sound->GetClip())
                if (GetSampleClipHooks().releaseHandleIfPlaying != nullptr)
                    GetSampleClipHooks().releaseHandleIfPlaying(clip, sound->m_Sound);
    // The target is cleared before the reference is dropped because SoundChannel handles may keep
    // the block alive longer than the voice, and they must read null from then on.
    m_Shared->ClearTarget();
    m_Shared->Release();
    m_Shared = nullptr;
}

// Attaches the kit channel and brings it up to date with everything set so far. Passing null only
// detaches: later setters go back to buffering.
void SoundChannelInstance::SetFMODChannel(FMOD::Channel* fmodchannel)
{
    if (!CheckIsMainThread("void SoundChannelInstance::SetFMODChannel(FMOD::Channel *)"))
        return;
    m_FMODChannel = fmodchannel;
    if (fmodchannel == nullptr)
        return;
    // A decoder created before the channel existed could not be inserted then, so it is inserted
    // now.
    if (m_DecoderDSP != nullptr)
        fmodchannel->addDSP(m_DecoderDSP, nullptr);
    // The user data goes in before the callback is installed, so that a callback can already find
    // its owner.
    FMOD_CHECK(fmodchannel->setUserData(&m_UserData));
    FMOD_CHECK(fmodchannel->setCallback(FMODChannelCallback));
    // Must be read before the buffered parameters are applied, because UpdatePitch multiplies by
    // it. With the initial 1.0 the channel would be set to about 1 Hz at normal pitch.
    FMOD_CHECK(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

// Replays the buffer and then recomputes the composed values, which have no pending bits and are
// therefore sent on every call. Pause comes last, so a voice about to be released already has its
// volume, frequency and position.
void SoundChannelInstance::ApplyBufferedParameters()
{
    if (!CheckIsMainThread("void SoundChannelInstance::ApplyBufferedParameters()") || m_FMODChannel == nullptr)
        return;
    m_ParameterBuffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
}

// Sends each value whose bit is pending and clears that bit, so a second call without new values
// does nothing.
void SoundChannelInstance::ParameterBuffer::Apply(FMOD::Channel* channel)
{
    if (!CheckIsMainThread("void SoundChannelInstance::ParameterBuffer::Apply(FMOD::Channel *)"))
        return;
    if (!IsPending(kAnyPending))
        return;
    // kAnyPending is a separate top bit that only serves the quick exit above. A pending mute
    // reads 0x80080000; clearing the top bit leaves 0x00080000, and the kMute test below still
    // succeeds.
    ClearPending(kAnyPending);
    if (IsPending(kMute))
    {
        FMOD_CHECK(channel->setMute(mute));
        ClearPending(kMute);
    }
    if (IsPending(kLoop))
    {
        channel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF);
        ClearPending(kLoop);
    }
    if (IsPending(kPositionPCM))
    {
        FMOD_CHECK(channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM));
        ClearPending(kPositionPCM);
    }
    if (IsPending(kGroup))
    {
        FMOD_CHECK(channel->setChannelGroup(group));
        ClearPending(kGroup);
    }
    if (IsPending(kPriority))
    {
        FMOD_CHECK(channel->setPriority(priority));
        ClearPending(kPriority);
    }
    if (IsPending(kReverbProperties))
    {
        FMOD_CHECK(channel->setReverbProperties(&reverbproperties));
        ClearPending(kReverbProperties);
    }
    // IsPending is true if either bit is set. setDelay marks both halves together, so one test
    // covers the pair and both words are sent in one call.
    if (IsPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_START) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_START)))
    {
        FMOD_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START],
                                     delaylo[FMOD_DELAYTYPE_DSPCLOCK_START]));
        ClearPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_START) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_START));
    }
    if (IsPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_END) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_END)))
    {
        FMOD_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END],
                                     delaylo[FMOD_DELAYTYPE_DSPCLOCK_END]));
        ClearPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_END) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_END));
    }
    if (IsPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_PAUSE) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_PAUSE)))
    {
        FMOD_CHECK(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE],
                                     delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE]));
        ClearPending(DelayHiBit(FMOD_DELAYTYPE_DSPCLOCK_PAUSE) | DelayLoBit(FMOD_DELAYTYPE_DSPCLOCK_PAUSE));
    }
    if (IsPending(kPan))
    {
        FMOD_CHECK(channel->setPan(pan));
        ClearPending(kPan);
    }
    // Position and velocity share one kit call, so both bits are cleared. A velocity that was
    // never given goes out as the zeros from the constructor.
    if (IsPending(kPos))
    {
        FMOD_CHECK(channel->set3DAttributes(&pos, &vel));
        ClearPending(kPos | kVel);
    }
    // Both distances are marked together by their setter, so testing the minimum is enough.
    if (IsPending(kMinDist))
    {
        FMOD_CHECK(channel->set3DMinMaxDistance(minDist, maxDist));
        ClearPending(kMinDist | kMaxDist);
    }
    if (IsPending(kPanLevel))
    {
        FMOD_CHECK(channel->set3DPanLevel(panlevel));
        ClearPending(kPanLevel);
    }
    if (IsPending(kSpread))
    {
        FMOD_CHECK(channel->set3DSpread(spread));
        ClearPending(kSpread);
    }
}

// Either pointer may be null, meaning that part stays as it was; only the parts given are stored
// and marked.
FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR *, const FMOD_VECTOR *)"))
        return kRefusedOffMainThread;
    uint32_t bits = 0;
    if (pos != nullptr)
    {
        m_ParameterBuffer.pos = *pos;
        bits |= Buffer::kPos;
    }
    if (vel != nullptr)
    {
        m_ParameterBuffer.vel = *vel;
        bits |= Buffer::kVel;
    }
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(bits);
        return kAudioOk;
    }
    // The value goes straight to the kit here, so an older pending mark is dropped to keep a later
    // Apply from sending it again. The other setters do the same.
    m_ParameterBuffer.ClearPending(bits);
    return FMOD_CHECK(m_FMODChannel->set3DAttributes(pos, vel));
}

// The buffer keeps the distances as given; the ordering below is applied to what is sent directly.
FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float minDist, float maxDist)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float, float)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.minDist = minDist;
    m_ParameterBuffer.maxDist = maxDist;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kMinDist | Buffer::kMaxDist);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kMinDist | Buffer::kMaxDist);
    // The minimum is raised to zero first, since the maximum is then measured against it. A call
    // with 10 and 4 sends 10 and 10, and one with -1 and -5 sends 0 and 0.
    minDist = minDist > 0.0f ? minDist : 0.0f;
    maxDist = minDist < maxDist ? maxDist : minDist;
    return FMOD_CHECK(m_FMODChannel->set3DMinMaxDistance(minDist, maxDist));
}

FMOD_RESULT SoundChannelInstance::set3DPanLevel(float panlevel)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::set3DPanLevel(float)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.panlevel = panlevel;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kPanLevel);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kPanLevel);
    panlevel = Clamp(panlevel, 0.0f, 1.0f);
    return FMOD_CHECK(m_FMODChannel->set3DPanLevel(panlevel));
}

FMOD_RESULT SoundChannelInstance::set3DSpread(float spread)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::set3DSpread(float)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.spread = spread;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kSpread);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kSpread);
    spread = Clamp(spread, 0.0f, 360.0f);
    return FMOD_CHECK(m_FMODChannel->set3DSpread(spread));
}

// Only the pointer is stored, so a group set before the channel exists must still be valid when
// the buffer is applied.
FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup *)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.group = group;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kGroup);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kGroup);
    return FMOD_CHECK(m_FMODChannel->setChannelGroup(group));
}

FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE delaytype, unsigned delayhi, unsigned delaylo)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)"))
        return kRefusedOffMainThread;
    // The type indexes two arrays of four and selects the pending bits, so it is checked before
    // either use.
    if (delaytype < FMOD_DELAYTYPE_END_MS || delaytype > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return kAudioErrInvalidParam;
    // Stored even when a channel exists, because getDelay answers from these arrays and not from
    // the kit.
    m_ParameterBuffer.delayhi[delaytype] = delayhi;
    m_ParameterBuffer.delaylo[delaytype] = delaylo;
    const uint32_t bits = DelayHiBit(delaytype) | DelayLoBit(delaytype);
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(bits);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(bits);
    return FMOD_CHECK(m_FMODChannel->setDelay(delaytype, delayhi, delaylo));
}

FMOD_RESULT SoundChannelInstance::setMute(bool mute)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setMute(bool)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.mute = mute;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kMute);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kMute);
    return FMOD_CHECK(m_FMODChannel->setMute(mute));
}

FMOD_RESULT SoundChannelInstance::setPan(float pan)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setPan(float)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.pan = pan;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kPan);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kPan);
    return FMOD_CHECK(m_FMODChannel->setPan(pan));
}

FMOD_RESULT SoundChannelInstance::setPriority(int priority)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setPriority(int)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.priority = priority;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kPriority);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kPriority);
    return FMOD_CHECK(m_FMODChannel->setPriority(priority));
}

FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* reverbproperties)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::setReverbProperties(FMOD_REVERB_CHANNELPROPERTIES *)"))
        return kRefusedOffMainThread;
    if (reverbproperties != nullptr)
        m_ParameterBuffer.reverbproperties = *reverbproperties;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kReverbProperties);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kReverbProperties);
    return FMOD_CHECK(m_FMODChannel->setReverbProperties(reverbproperties));
}

// Seeks to a sample position, keeping the request if the kit cannot seek yet. The caller then
// still gets kAudioOk, since Update will carry the seek out later.
FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned position)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::SetPositionPCM(unsigned int)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.position_pcm = position;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kPositionPCM);
        return kAudioOk;
    }
    // Called without FMOD_CHECK because a not-ready answer is expected here; other failures are
    // passed to the check below.
    const FMOD_RESULT result = m_FMODChannel->setPosition(position, FMOD_TIMEUNIT_PCM);
    if (result == kAudioOk)
        m_ParameterBuffer.ClearPending(Buffer::kPositionPCM);
    else if (result == kAudioErrNotReady)
        m_ParameterBuffer.SetPending(Buffer::kPositionPCM); // a stream that cannot seek yet: Update retries
    else
        FMOD_CHECK(result);
    return kAudioOk;
}

FMOD_RESULT SoundChannelInstance::SetLoop(bool loop)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::SetLoop(bool)"))
        return kRefusedOffMainThread;
    m_ParameterBuffer.loop = loop;
    if (m_FMODChannel == nullptr)
    {
        m_ParameterBuffer.SetPending(Buffer::kLoop);
        return kAudioOk;
    }
    m_ParameterBuffer.ClearPending(Buffer::kLoop);
    return FMOD_CHECK(m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF));
}

// Answers from the stored words, so it works with or without a channel and gives zeros for a delay
// never set. Either output pointer may be null.
FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE delaytype, unsigned* delayhi, unsigned* delaylo)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE, unsigned int *, unsigned int *)"))
        return kRefusedOffMainThread;
    if (delaytype < FMOD_DELAYTYPE_END_MS || delaytype > FMOD_DELAYTYPE_DSPCLOCK_PAUSE)
        return kAudioErrInvalidParam;
    if (delayhi != nullptr)
        *delayhi = m_ParameterBuffer.delayhi[delaytype];
    if (delaylo != nullptr)
        *delaylo = m_ParameterBuffer.delaylo[delaytype];
    return kAudioOk;
}

// A voice without a kit channel counts as not playing, even while it waits for its sound to load.
// IsWaitingForSound tells the two apart.
FMOD_RESULT SoundChannelInstance::isPlaying(bool* playing)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::isPlaying(bool *)"))
        return kRefusedOffMainThread;
    if (m_FMODChannel == nullptr)
    {
        *playing = false;
        return kAudioOk;
    }
    return FMOD_CHECK(m_FMODChannel->isPlaying(playing));
}

// Without a kit channel nothing is audible, so the voice is reported as virtual.
FMOD_RESULT SoundChannelInstance::isVirtual(bool* isVirtual)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::isVirtual(bool *)"))
        return kRefusedOffMainThread;
    if (m_FMODChannel == nullptr)
    {
        *isVirtual = true;
        return kAudioOk;
    }
    return FMOD_CHECK(m_FMODChannel->isVirtual(isVirtual));
}

// The stored properties are written first and are the whole answer without a channel; with one,
// the kit is asked as well.
FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* reverbproperties)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES *)"))
        return kRefusedOffMainThread;
    if (reverbproperties != nullptr)
        *reverbproperties = m_ParameterBuffer.reverbproperties;
    if (m_FMODChannel == nullptr)
        return kAudioOk;
    return FMOD_CHECK(m_FMODChannel->getReverbProperties(reverbproperties));
}

// Before the channel exists this returns the requested start position, or 0 if none was set.
FMOD_RESULT SoundChannelInstance::GetPositionPCM(unsigned* position_pcm)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundChannelInstance::GetPositionPCM(unsigned int *)"))
        return kRefusedOffMainThread;
    if (m_FMODChannel == nullptr)
    {
        *position_pcm = m_ParameterBuffer.position_pcm;
        return kAudioOk;
    }
    return FMOD_CHECK(m_FMODChannel->getPosition(position_pcm, FMOD_TIMEUNIT_PCM));
}

void SoundChannelInstance::UpdateVolume()
{
    if (!CheckIsMainThread("void SoundChannelInstance::UpdateVolume()") || m_FMODChannel == nullptr)
        return;
    float mixVolume = m_DistanceFactor * m_SourceVolume;
    if (IsOneShot())
        mixVolume *= m_OneShotScale;
    FMOD_CHECK(m_FMODChannel->setVolume(mixVolume));
}

// Frequency is always derived from the base read at attachment, so repeated calls do not
// accumulate. With a base of 44100, a pitch of 1.5 and a Doppler factor of 1, the channel runs at
// 66150.
void SoundChannelInstance::UpdatePitch()
{
    if (!CheckIsMainThread("void SoundChannelInstance::UpdatePitch()") || m_FMODChannel == nullptr)
        return;
    FMOD_CHECK(m_FMODChannel->setFrequency(m_Pitch * m_DopplerPitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    if (!CheckIsMainThread("void SoundChannelInstance::UpdatePauseState()") || m_FMODChannel == nullptr)
        return;
    const bool paused = m_PauseRequested;
    FMOD_CHECK(m_FMODChannel->setPaused(paused));
}

void SoundChannelInstance::Stop()
{
    if (!CheckIsMainThread("void SoundChannelInstance::Stop()"))
        return;
    // The pointer is cleared after the release because the destructor, which both paths below can
    // reach, would otherwise release the DSP a second time.
    if (m_DecoderDSP != nullptr)
    {
        m_DecoderDSP->release();
        m_DecoderDSP = nullptr;
    }
    // With no channel there will be no end callback, so the voice has to delete itself here.
    if (m_FMODChannel == nullptr)
    {
        VZ_DELETE(this, kMemAudio);
        return;
    }
    // The kit reports the stopped channel's end, and that deletes this instance.
    FMOD_CHECK(m_FMODChannel->stop());
}

// Retries a seek that was left pending. A failure keeps the bit, so the next call tries again.
void SoundChannelInstance::Update()
{
    if (!CheckIsMainThread("void SoundChannelInstance::Update()"))
        return;
    if (m_FMODChannel == nullptr || !m_ParameterBuffer.IsPending(Buffer::kPositionPCM))
        return;
    if (m_FMODChannel->setPosition(m_ParameterBuffer.position_pcm, FMOD_TIMEUNIT_PCM) == kAudioOk)
        m_ParameterBuffer.ClearPending(Buffer::kPositionPCM);
}

// Creates the DSP on first need and keeps it; once one exists, kind and pluginData have no effect.
// The voice owns the result and releases it in Stop or in the destructor, so callers must not.
// Without a channel, insertion waits for SetFMODChannel.
FMOD::DSP* SoundChannelInstance::CreateDecoderDSP(uint32_t kind, void* pluginData)
{
    if (m_DecoderDSP == nullptr)
        if (AudioManager* manager = GetAudioManagerPtr())
            m_DecoderDSP = manager->CreateDecoderPluginDSP(kind, pluginData);
    if (m_DecoderDSP == nullptr)
        return nullptr;
    if (m_FMODChannel != nullptr)
        m_FMODChannel->addDSP(m_DecoderDSP, nullptr);
    return m_DecoderDSP;
}

// Receives the kit's channel events and acts on the end event alone, by deleting the voice. It
// answers kAudioOk in every case, including when no owner is found.
FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD::Channel* fmodchannel, int type, void*, void*)
{
    if (!CheckIsMainThread("static FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD_CHANNEL *, "
                           "FMOD_CHANNEL_CALLBACKTYPE, void *, void *)"))
        return kAudioOk;
    void* userData = nullptr;
    if (FMOD_CHECK(fmodchannel->getUserData((void**)&userData)) != kAudioOk || userData == nullptr)
        return kAudioOk;
    SoundChannelInstance* owner = SoundUserDataGeneric::GetOwner<SoundChannelInstance>(userData, GetUserDataTag());
    if (owner == nullptr || type != kChannelEndCallback)
        return kAudioOk;
    // The user data points into the voice, so it is cleared before the delete; the channel would
    // otherwise keep a pointer to freed memory.
    FMOD_CHECK(fmodchannel->setUserData(NULL));
    VZ_DELETE(owner, kMemAudio);
    return kAudioOk;
}
