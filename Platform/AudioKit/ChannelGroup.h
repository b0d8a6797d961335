#pragma once
// A node of the group tree. Volume, pitch, mute and pause compose down to every channel below;
// the audibility factor only ranks voices for virtualisation.
#include "Platform/AudioKit/AudioKitMemory.h"

namespace FMOD
{
class ChannelGroup
{
public:
    // Made by the system only.
    ChannelGroup(System* system, const char* name);
    ~ChannelGroup();

    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setPitch(float pitch);
    FMOD_RESULT getPitch(float* pitch);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setAudibilityFactor(float factor);
    FMOD_RESULT getAudibilityFactor(float* factor);
    FMOD_RESULT stop();
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getGroup(int index, ChannelGroup** group);
    FMOD_RESULT getNumChannels(int* count);
    FMOD_RESULT getChannel(int index, Channel** channel);
    FMOD_RESULT addDSP(DSP* dsp, DSPConnection** connection);
    FMOD_RESULT getDSPHead(DSP** dsp);
    FMOD_RESULT getName(char* name, int length);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

private:
    friend class System;
    friend class Channel;
    friend class Sound;
    friend class DSP;
    friend class DSPConnection;
    void Detach();
    // Hangs a child group or a channel below this group's mix, or takes a channel off it.
    void AttachGroup(ChannelGroup* group);
    void AttachChannel(Channel* channel);
    void DetachChannel(Channel* channel);
    float ComposedProduct(float ChannelGroup::*factor) const;
    bool ComposedAny(bool ChannelGroup::*flag) const;
    float ComposedVolume() const { return ComposedProduct(&ChannelGroup::m_Volume); }
    float ComposedPitch() const { return ComposedProduct(&ChannelGroup::m_Pitch); }
    float ComposedAudibility() const { return ComposedProduct(&ChannelGroup::m_Audibility); }
    bool ComposedMute() const { return ComposedAny(&ChannelGroup::m_Mute); }
    bool ComposedPaused() const { return ComposedAny(&ChannelGroup::m_Paused); }

    System* m_System;
    char m_Name[64] = {};
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    float m_Audibility = 1.0f;
    bool m_Mute = false;
    bool m_Paused = false;
    void* m_UserData = nullptr;
    ChannelGroup* m_Parent = nullptr;
    AudioKitVector<ChannelGroup*> m_Groups;
    AudioKitVector<Channel*> m_Channels;
    DSP* m_Head = nullptr;  // what the parent pulls
    DSP* m_Mix = nullptr;   // where channels and child groups sum
};
}
