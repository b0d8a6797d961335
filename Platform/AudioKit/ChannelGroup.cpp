/*
 * Arranges voices and nested groups in a tree and mirrors each change in the DSP graph. A group
 * has a head, which its parent's mix connects to, and a mix, which its channels and child groups
 * feed. The attach and detach methods alter the member lists, the back pointers and the
 * connections together, and must run with the system lock held. Volume, pitch, mute and pause are
 * stored per group and combined up the parent chain when asked for, so a change high in the tree
 * reaches the voices below without being copied down.
 */
#include "Platform/AudioKit/ChannelGroup.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace FMOD
{
// A new group has no parent yet and is not heard until it is attached to one.
ChannelGroup::ChannelGroup(System* system, const char* name)
    : m_System(system)
{
    std::strncpy(m_Name, name, sizeof(m_Name) - 1);
    m_Head = AudioKitMemory::New<DSP>(kMemoryPersistent, system, DSP::kKindGroupHead, "ChannelGroup");
    m_Mix = AudioKitMemory::New<DSP>(kMemoryPersistent, system, DSP::kKindGroupMix, "ChannelGroup Mix");
    system->m_DSPs.push_back(m_Head);
    system->m_DSPs.push_back(m_Mix);
    m_Head->Connect(m_Mix, nullptr);
}

ChannelGroup::~ChannelGroup()
{
}

// From this group up to the master: factors multiply in that order, starting from 1.
float ChannelGroup::ComposedProduct(float ChannelGroup::*factor) const
{
    // A volume of 0.5 under a master at 0.8 gives 0.4. The member pointer lets volume, pitch and
    // similar factors share this walk.
    float product = 1.0f;
    for (const ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
        product *= group->*factor;
    return product;
}

// One flagged ancestor is enough, so clearing the flag on a child does not free it from a paused
// or muted parent.
bool ChannelGroup::ComposedAny(bool ChannelGroup::*flag) const
{
    for (const ChannelGroup* group = this; group != nullptr; group = group->m_Parent)
        if (group->*flag)
            return true;
    return false;
}

// Does nothing for a group without a parent, so callers need not check. m_Parent is cleared last
// because the steps before it go through it.
void ChannelGroup::Detach()
{
    if (m_Parent == nullptr)
        return;
    AudioKitVector<ChannelGroup*>& siblings = m_Parent->m_Groups;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent->m_Mix->Disconnect(m_Head);
    m_Parent = nullptr;
}

// The group must be detached first; an old parent's list would otherwise keep it.
void ChannelGroup::AttachGroup(ChannelGroup* group)
{
    group->m_Parent = this;
    m_Groups.push_back(group);
    m_Mix->Connect(group->m_Head, nullptr);
}

// Likewise expects a voice without a group: the former one is neither looked up nor updated.
void ChannelGroup::AttachChannel(Channel* channel)
{
    channel->m_Group = this;
    m_Channels.push_back(channel);
    m_Mix->Connect(channel->m_Head, nullptr);
}

// Leaves m_Group null, and Channel::Produce renders nothing until the voice is attached again.
void ChannelGroup::DetachChannel(Channel* channel)
{
    m_Channels.erase(std::remove(m_Channels.begin(), m_Channels.end(), channel), m_Channels.end());
    m_Mix->Disconnect(channel->m_Head);
    channel->m_Group = nullptr;
}

// The master is refused because it is where the children of released groups go.
FMOD_RESULT ChannelGroup::release()
{
    AUDIOKIT_ENTER("ChannelGroup::release");
    System::Lock lock(m_System->m_Lock);
    if (this == m_System->m_Master)
        return kAudioErrInvalidParam;
    // What hung below goes to the master group rather than falling silent.
    ChannelGroup* master = m_System->m_Master;
    // Detach removes the entry from m_Groups, which is what ends this loop. Taking the last entry
    // avoids iterating over a list that is shrinking.
    while (!m_Groups.empty())
    {
        ChannelGroup* child = m_Groups.back();
        child->Detach();
        master->AttachGroup(child);
    }
    while (!m_Channels.empty())
    {
        Channel* channel = m_Channels.back();
        // Detaching comes first because AttachChannel overwrites m_Group and DetachChannel clears
        // it; the other way round the voice would end up without a group.
        DetachChannel(channel);
        master->AttachChannel(channel);
    }
    // Takes the group out of its parent's list before it is destroyed, so no pointer to it stays
    // there. No member may be touched after DestroyGroup.
    Detach();
    m_System->DestroyGroup(this);
    return kAudioOk;
}

FMOD_RESULT ChannelGroup::getSystemObject(System** system)
{
    if (system == nullptr)
        return kAudioErrInvalidParam;
    *system = m_System;
    return kAudioOk;
}

// Only negative values are raised to 0. Unlike a channel's volume there is no upper limit, so a
// group can amplify.
FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    return AudioKitSetFiniteField("ChannelGroup::setVolume", m_System->m_Lock, m_Volume, volume,
                                  std::max(0.0f, volume));
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    return AudioKitGetField("ChannelGroup::getVolume", m_System->m_Lock, m_Volume, volume);
}

// Multiplies the playback rate of every voice below through Channel::Step: 2 plays twice as fast,
// 0 holds the voices in place.
FMOD_RESULT ChannelGroup::setPitch(float pitch)
{
    return AudioKitSetFiniteField("ChannelGroup::setPitch", m_System->m_Lock, m_Pitch, pitch, std::max(0.0f, pitch));
}

FMOD_RESULT ChannelGroup::getPitch(float* pitch)
{
    return AudioKitGetField("ChannelGroup::getPitch", m_System->m_Lock, m_Pitch, pitch);
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    return AudioKitSetField("ChannelGroup::setMute", m_System->m_Lock, m_Mute, mute);
}

FMOD_RESULT ChannelGroup::getMute(bool* mute)
{
    return AudioKitGetField("ChannelGroup::getMute", m_System->m_Lock, m_Mute, mute);
}

// Stored on this group only; the voices' own pause flags stay untouched and apply again once the
// group resumes.
FMOD_RESULT ChannelGroup::setPaused(bool paused)
{
    return AudioKitSetField("ChannelGroup::setPaused", m_System->m_Lock, m_Paused, paused);
}

FMOD_RESULT ChannelGroup::getPaused(bool* paused)
{
    return AudioKitGetField("ChannelGroup::getPaused", m_System->m_Lock, m_Paused, paused);
}

FMOD_RESULT ChannelGroup::setAudibilityFactor(float factor)
{
    return AudioKitSetFiniteField("ChannelGroup::setAudibilityFactor", m_System->m_Lock, m_Audibility, factor,
                                  std::max(0.0f, factor));
}

FMOD_RESULT ChannelGroup::getAudibilityFactor(float* factor)
{
    return AudioKitGetField("ChannelGroup::getAudibilityFactor", m_System->m_Lock, m_Audibility, factor);
}

FMOD_RESULT ChannelGroup::stop()
{
    AUDIOKIT_ENTER("ChannelGroup::stop");
    System::Lock lock(m_System->m_Lock);
    // The end callbacks wait for the next update: only it and a channel's own stop deliver them.
    AudioKitVector<Channel*> channels = m_Channels;
    // The loop walks a copy, so it stays valid if ending a voice alters m_Channels.
    for (Channel* channel : channels)
        m_System->EndChannel(channel);
    AudioKitVector<ChannelGroup*> groups = m_Groups;
    // The nested call takes m_Lock again while it is held here, so the lock must allow that on the
    // same thread.
    for (ChannelGroup* group : groups)
        group->stop();
    return kAudioOk;
}

// Moves a group below this one. The upward walk starts at this group itself, so adding a group to
// itself is refused too; with A above B above C, adding A to C would close a cycle and the parent
// walks would never end.
FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    AUDIOKIT_ENTER("ChannelGroup::addGroup");
    if (group == nullptr || group == m_System->m_Master)
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    // A group cannot hang below itself.
    for (const ChannelGroup* up = this; up != nullptr; up = up->m_Parent)
        if (up == group)
            return kAudioErrInvalidParam;
    // A group has one parent at a time. Adding an existing child again just moves it to the end of
    // the list.
    group->Detach();
    AttachGroup(group);
    return kAudioOk;
}

FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    return AudioKitGetField("ChannelGroup::getParentGroup", m_System->m_Lock, m_Parent, group);
}

FMOD_RESULT ChannelGroup::getNumGroups(int* count)
{
    return AudioKitGetCount("ChannelGroup::getNumGroups", m_System->m_Lock, m_Groups, count);
}

// Indices follow the order of attachment and shift when an earlier group leaves, so they are not
// lasting names.
FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    return AudioKitGetEntry("ChannelGroup::getGroup", m_System->m_Lock, m_Groups, index, group);
}

FMOD_RESULT ChannelGroup::getNumChannels(int* count)
{
    return AudioKitGetCount("ChannelGroup::getNumChannels", m_System->m_Lock, m_Channels, count);
}

// Voices come and go as they play, so an index taken from getNumChannels may already be out of
// date by this call.
FMOD_RESULT ChannelGroup::getChannel(int index, Channel** channel)
{
    return AudioKitGetEntry("ChannelGroup::getChannel", m_System->m_Lock, m_Channels, index, channel);
}

// The effect sits below the group's head and so works on the group's combined sound, where
// Channel::addDSP affects one voice.
FMOD_RESULT ChannelGroup::addDSP(DSP* dsp, DSPConnection** connection)
{
    AUDIOKIT_ENTER("ChannelGroup::addDSP");
    if (dsp == nullptr || !dsp->IsCreated())
        return kAudioErrInvalidParam;
    System::Lock lock(m_System->m_Lock);
    m_Head->ChainBelow(dsp, connection);
    return kAudioOk;
}

FMOD_RESULT ChannelGroup::getDSPHead(DSP** dsp)
{
    AUDIOKIT_ENTER("ChannelGroup::getDSPHead");
    if (dsp == nullptr)
        return kAudioErrInvalidParam;
    *dsp = m_Head;
    return kAudioOk;
}

FMOD_RESULT ChannelGroup::getName(char* name, int length)
{
    AUDIOKIT_ENTER("ChannelGroup::getName");
    if (name == nullptr || length <= 0)
        return kAudioErrInvalidParam;
    AudioKitCopyText(name, length, m_Name);
    return kAudioOk;
}

FMOD_RESULT ChannelGroup::setUserData(void* userData)
{
    return AudioKitSetField("ChannelGroup::setUserData", m_System->m_Lock, m_UserData, userData);
}

FMOD_RESULT ChannelGroup::getUserData(void** userData)
{
    return AudioKitGetField("ChannelGroup::getUserData", m_System->m_Lock, m_UserData, userData);
}
}
