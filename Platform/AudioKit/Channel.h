#pragma once
// One voice: a sound or a custom unit played through a group. Its position advances by the channel's
// frequency over the output rate with linear interpolation. The end callback is queued by the mixer
// and delivered once, inside System::update or Channel::stop, on the calling thread.
#include "Platform/AudioKit/AudioKitMemory.h"

namespace FMOD
{
class Channel
{
public:
    // Made by the system only.
    Channel(System* system, DSP* head, DSP* source);
    ~Channel();

    FMOD_RESULT stop();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT isVirtual(bool* isVirtual);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT getPan(float* pan);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT getPriority(int* priority);
    // Loop off or normal, and 2D or 3D (3D when both are given); other bits are kept or ignored.
    FMOD_RESULT setMode(unsigned mode);
    FMOD_RESULT getMode(unsigned* mode);
    FMOD_RESULT setPosition(unsigned position, FMOD_TIMEUNIT unit);
    FMOD_RESULT getPosition(unsigned* position, FMOD_TIMEUNIT unit);
    FMOD_RESULT setChannelGroup(ChannelGroup* group);
    FMOD_RESULT getChannelGroup(ChannelGroup** group);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned hi, unsigned lo);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned* hi, unsigned* lo);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);
    FMOD_RESULT setCallback(AudioKitChannelCallback callback);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* pos, const FMOD_VECTOR* vel);
    FMOD_RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD_RESULT get3DMinMaxDistance(float* minDistance, float* maxDistance);
    FMOD_RESULT set3DPanLevel(float level);
    // Degrees, 0 to 360: a 3D pan p plays as p x (1 - angle / 360), so 0 keeps the point source's
    // side and 360 plays both sides equally; the distance gain stays as it is.
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);
    FMOD_RESULT getCurrentSound(Sound** sound);
    FMOD_RESULT getDSPHead(DSP** dsp);

private:
    friend class System;
    friend class ChannelGroup;
    friend class Sound;
    friend class DSP;
    friend class DSPConnection;
    void Produce(float* out, unsigned frames, int outChannels, uint64_t clock);
    void PauseByClock();
    uint64_t FrameCount() const;
    uint64_t Step() const;
    uint64_t FramesNeeded(unsigned count) const;

    System* m_System;
    bool m_InUse = false;
    bool m_Ended = false;
    bool m_Virtual = false;
    bool m_CallbackQueued = false;
    bool m_Finished = false;  // set by the mixer, ended after the block
    Sound* m_Sound = nullptr;
    DSP* m_Generator = nullptr;
    ChannelGroup* m_Group = nullptr;
    DSP* m_Head = nullptr;
    DSP* m_Source = nullptr;
    float m_Volume = 1.0f;
    float m_Frequency = 48000.0f;
    float m_Pan = 0.0f;
    bool m_Mute = false;
    bool m_Paused = false;
    int m_Priority = kDefaultPriority;
    unsigned m_Mode = kModeLoopOff;
    uint64_t m_Position = 0;  // frames in 32.32 fixed point
    unsigned m_DelayHi[4] = {};
    unsigned m_DelayLo[4] = {};
    void* m_UserData = nullptr;
    AudioKitChannelCallback m_Callback = nullptr;
    FMOD_VECTOR m_Position3D = {};
    FMOD_VECTOR m_Velocity3D = {};
    float m_MinDistance = 1.0f, m_MaxDistance = 10000.0f, m_PanLevel = 1.0f, m_Spread = 0.0f;
    FMOD_REVERB_CHANNELPROPERTIES m_Reverb = {};
    // Worked out by System::update for a 3D voice: distance attenuation, pan and Doppler factor.
    float m_3DGain = 1.0f;
    float m_3DPan = 0.0f;
    float m_Doppler = 1.0f;
    // A played unit's frames ahead of the voice; `m_FeedStart` is the frame of the first.
    AudioKitStreamBuffer m_Feed;
    uint64_t m_FeedStart = 0;
    AudioKitDSPBuffer m_SendScratch;  // a voice that feeds the reverb renders here first
    uint64_t m_Order = 0;  // play order, the last tie-breaker among equal voices
};
}
