/*
 * Manages loaded sounds through counted handles and starts voices on them. Handles share a small
 * block that points at the Instance; when only the instance's own reference is left and loading
 * has finished, the sound is handed to the sound manager for disposal. UpdateLoadState has to be
 * called repeatedly to move a sound from opening to loaded or failed. CreateChannel then plays at
 * once, queues the voice until the sound is ready, or gives a busy stream a second sound.
 */
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include <atomic>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundChannel.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/StreamedResource.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/sound/SoundManager";
// Instances are made on the loading thread too.
std::atomic<int> gLiveInstances{0};

// Stops every voice of a list; a stop may delete the voice, so the next one is taken first.
void StopChannels(ListNode<SoundChannelInstance>& list)
{
    ListNode<SoundChannelInstance>* node = list.GetNext();
    while (node != &list)
    {
        ListNode<SoundChannelInstance>* next = node->GetNext();
        node->GetData()->Stop();
        node = next;
    }
}

// Detaches nodes that outlive the list head, so that they keep no links into it. Removing the
// first node each time is what ends the loop.
void UnlinkAll(ListNode<SoundChannelInstance>& list)
{
    while (!list.IsEmptyList())
        list.GetNext()->RemoveFromList();
}
} // namespace

// Returns null both when the sound has no sub-sounds and when the index cannot be fetched.
// UpdateLoadState then plays the container itself.
FMOD::Sound* ResolveSubSound(FMOD::Sound* sound, int32_t subSoundIndex)
{
    int numSubSounds = 0;
    FMOD_CHECK(sound->getNumSubSounds(&numSubSounds));
    if (numSubSounds <= 0)
        return nullptr;
    FMOD::Sound* subSound = nullptr;
    if (sound->getSubSound(subSoundIndex, &subSound) != kAudioOk)
        return nullptr;
    return subSound;
}

// Counts on the instance's block, not on the instance. The handle is empty if the instance is null
// or has already dropped its block in Dispose.
SoundHandle::SoundHandle(Instance* instance) : m_Shared(instance != nullptr ? instance->m_Shared : nullptr)
{
    if (m_Shared != nullptr)
        m_Shared->AddRef();
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->AddRef();
}

// Drops the reference and lets the sound go if this was the last handle.
SoundHandle::~SoundHandle()
{
    if (m_Shared == nullptr || !CheckIsMainThread("SoundHandle::~SoundHandle()"))
        return;
    // The target is read first, because the block must not be touched once this handle's reference
    // is gone.
    Instance* former = m_Shared->GetTarget();
    m_Shared->Release();
    m_Shared = nullptr;
    if (former != nullptr)
        former->ReleaseIfNotReferenced();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (CheckIsMainThread("void SoundHandle::operator=(const SoundHandle &)"))
        Assign(other);
    return *this;
}

// Shared by assignment and Release. Handles to the same sound return early, which also covers
// self-assignment.
void SoundHandle::Assign(const SoundHandle& other)
{
    if (m_Shared == other.m_Shared)
        return;
    // The new block is counted before the old one is released, since that release can dispose a
    // sound and run further code.
    if (other.m_Shared != nullptr)
        other.m_Shared->AddRef();
    WeakPtr<Instance>::SharedData* old = m_Shared;
    m_Shared = other.m_Shared;
    if (old == nullptr)
        return;
    Instance* former = old->GetTarget();
    old->Release();
    if (former != nullptr)
        former->ReleaseIfNotReferenced();
}

// Assigning an empty handle runs the normal release path; on a handle that is already empty it
// does nothing.
void SoundHandle::Release()
{
    if (CheckIsMainThread("void SoundHandle::Release()"))
        Assign(SoundHandle());
}

// Passes itself by reference because the instance may repoint this handle to a different sound
// when a stream is already in use.
SoundChannel SoundHandle::CreateChannel(bool paused)
{
    if (!CheckIsMainThread("SoundChannel SoundHandle::CreateChannel(bool)"))
        return SoundChannel();
    Instance* instance = GetInstance();
    if (instance == nullptr || instance->m_LoadState == kLoadStateFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

SoundHandleAPI* SoundHandle::operator->() const
{
    if (!CheckIsMainThread("SoundHandleAPI *SoundHandle::operator->() const"))
        return nullptr;
    return GetInstance();
}

// Null for an empty handle and for a sound that has been disposed, so callers must test the
// result.
SoundHandle::Instance* SoundHandle::GetInstance() const
{
    return m_Shared != nullptr ? m_Shared->GetTarget() : nullptr;
}

// The cast relies on every SoundHandleAPI being the base of an Instance; the methods below do the
// same.
SoundHandle::LoadState SoundHandleAPI::GetLoadState() const
{
    if (!CheckIsMainThread("SoundHandle::LoadState SoundHandleAPI::GetLoadState() const"))
        return SoundHandle::kLoadStateNone;
    return static_cast<const SoundHandle::Instance*>(this)->m_LoadState;
}

// Returns 0 until the sound is loaded, so 0 does not have to mean an empty sound.
float SoundHandleAPI::GetLengthMS() const
{
    if (!CheckIsMainThread("float SoundHandleAPI::GetLengthMS() const"))
        return 0.0f;
    const SoundHandle::Instance* instance = static_cast<const SoundHandle::Instance*>(this);
    if (instance->m_LoadState != SoundHandle::kLoadStateLoaded || instance->m_Sound == nullptr)
        return 0.0f;
    unsigned length = 0;
    FMOD_CHECK(instance->m_Sound->getLength(&length, FMOD_TIMEUNIT_MS));
    return static_cast<float>(length);
}

// Gives the sound's default rate, not that of any voice playing it; 0 until loaded.
float SoundHandleAPI::GetFrequency() const
{
    if (!CheckIsMainThread("float SoundHandleAPI::GetFrequency() const"))
        return 0.0f;
    const SoundHandle::Instance* instance = static_cast<const SoundHandle::Instance*>(this);
    if (instance->m_LoadState != SoundHandle::kLoadStateLoaded || instance->m_Sound == nullptr)
        return 0.0f;
    float frequency = 0.0f;
    FMOD_CHECK(instance->m_Sound->getDefaults(&frequency, NULL, NULL, NULL));
    return frequency;
}

FMOD::Sound* SoundHandleAPI::GetSound() const
{
    return static_cast<const SoundHandle::Instance*>(this)->m_Sound;
}

const char* SoundHandle::Instance::GetUserDataString()
{
    return "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";
}

uint32_t SoundHandle::Instance::GetUserDataTag()
{
    static const uint32_t tag = ComputeSoundUserDataTag(GetUserDataString());
    return tag;
}

// Leaves m_Shared with one reference that belongs to the instance, which is why
// ReleaseIfNotReferenced compares with 1.
SoundHandle::Instance::Instance(FMOD_MODE mode, SampleClip* clip)
    : m_ManagerNode(this), m_Channels(nullptr), m_Mode(mode), m_ResourcePath(kMemString), m_PendingChannels(nullptr),
      m_SharingRing(this)
{
    gLiveInstances.fetch_add(1, std::memory_order_relaxed);
    m_UserData.Set(GetUserDataTag(), GetUserDataString(), this);
    m_Channels.InitializeAsHead();
    m_PendingChannels.InitializeAsHead();
    m_Shared = WeakPtr<Instance>::SharedData::Create(this);
    const SampleClipHooks& hooks = GetSampleClipHooks();
    if (clip != nullptr && hooks.getWeakData != nullptr)
    {
        // Only the clip's weak block is counted, so the sound does not keep its clip alive and
        // GetClip turns null when the clip goes.
        m_Clip = hooks.getWeakData(clip);
        if (m_Clip != nullptr)
            m_Clip->AddRef();
    }
}

SoundHandle::Instance::~Instance()
{
    // Only the sound manager destroys instances, and it runs on the main thread; the guard reports
    // misuse but a destructor cannot decline its work.
    CheckIsMainThread("SoundHandle::Instance::~Instance()");
    // Voices are stopped while the kit sound still exists; it is released further down.
    StopChannels(m_Channels);
    if (m_Shared != nullptr)
    {
        m_Shared->ClearTarget();
        m_Shared->Release();
        m_Shared = nullptr;
    }
    m_SharingRing.RemoveFromList();
    // While m_FSB is set, m_Sound is a sub-sound inside it, so only the container is released.
    // Without a container, m_Sound is owned directly.
    if (m_FSB != nullptr)
        FMOD_CHECK(m_FSB->release());
    else if (m_Sound != nullptr)
        FMOD_CHECK(m_Sound->release());
    m_FSB = nullptr;
    m_Sound = nullptr;
    m_ManagerNode.RemoveFromList();
    UnlinkAll(m_Channels);
    UnlinkAll(m_PendingChannels);
    if (m_Clip != nullptr)
        m_Clip->Release();
    m_Clip = nullptr;
    gLiveInstances.fetch_sub(1, std::memory_order_relaxed);
}

// Relaxed order is enough, as the number guards no other data.
int SoundHandle::Instance::GetLiveCount()
{
    return gLiveInstances.load(std::memory_order_relaxed);
}

SampleClip* SoundHandle::Instance::GetClip() const
{
    return m_Clip != nullptr ? m_Clip->GetTarget() : nullptr;
}

// Compares the two numbers first, so the path is compared only when they match.
bool SoundHandle::Instance::ResourceEquals(const core::string& path, uint64_t offset, uint64_t size) const
{
    return m_ResourceOffset == offset && m_ResourceSize == size && m_ResourcePath == path;
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    if (!CheckIsMainThread("void SoundHandle::Instance::ReleaseIfNotReferenced()"))
        return;
    // Two handles make the count 3; it falls to 1 when both are gone. The null test stops a sound
    // already in Dispose from being disposed again.
    if (m_Shared == nullptr || m_Shared->GetRefCount() != 1)
        return;
    // A sound still opening stays until a later release finds it loaded, or its clip unloads.
    if (m_LoadState == SoundHandle::kLoadStateLoaded || m_LoadState == SoundHandle::kLoadStateFailed)
        if (SoundManager* manager = GetSoundManager())
            manager->DisposeSound(this);
}

// Ends the sound even while handles to it remain; they read null afterwards.
void SoundHandle::Instance::Dispose()
{
    if (!CheckIsMainThread("void SoundHandle::Instance::Dispose()"))
        return;
    // Keeps the block alive while the voices that refer to it end.
    SoundHandle self(this);
    StopChannels(m_Channels);
    if (m_Shared != nullptr)
    {
        // Done before the manager is called, so that self's destructor finds no target and does
        // not touch an instance that may be gone.
        m_Shared->ClearTarget();
        m_Shared->Release();
        m_Shared = nullptr;
    }
    m_SharingRing.RemoveFromList();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

// Advances loading by at most one stage per call. A container with sub-sounds needs two ready
// answers, one for itself and one for the sub-sound; a plain sound needs one.
void SoundHandle::Instance::UpdateLoadState()
{
    if (!CheckIsMainThread("void SoundHandle::Instance::UpdateLoadState()"))
        return;
    int openState = kOpenStateLoading;
    if (m_LoadState == SoundHandle::kLoadStateOpeningContainer)
    {
        // A failed query leaves the state alone, so the next call asks again.
        if (m_FSB == nullptr || m_FSB->getOpenState(&openState, nullptr, nullptr) != kAudioOk)
            return;
        if (openState == kOpenStateReady)
        {
            if (FMOD::Sound* subSound = ResolveSubSound(m_FSB, m_SubSoundIndex))
            {
                m_Sound = subSound;
                m_LoadState = SoundHandle::kLoadStateOpeningSubSound;
            }
            else
            {
                // Ownership moves to m_Sound and m_FSB is cleared, so the destructor releases the
                // sound exactly once.
                m_Sound = m_FSB;
                m_FSB = nullptr;
                m_LoadState = SoundHandle::kLoadStateLoaded;
            }
        }
        else if (openState == kOpenStateError)
            m_LoadState = SoundHandle::kLoadStateFailed;
    }
    else if (m_LoadState == SoundHandle::kLoadStateOpeningSubSound)
    {
        if (m_Sound == nullptr || m_Sound->getOpenState(&openState, nullptr, nullptr) != kAudioOk)
            return;
        if (openState == kOpenStateReady)
        {
            FMOD_CHECK(m_Sound->setUserData(&m_UserData));
            m_LoadState = SoundHandle::kLoadStateLoaded;
        }
        else if (openState == kOpenStateError)
            m_LoadState = SoundHandle::kLoadStateFailed;
    }
}

// Makes a voice on this sound, or on a fresh one if this stream is busy. The handle is taken by
// reference and may refer to another instance on return. An empty channel means nothing was
// started.
SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    if (!CheckIsMainThread("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle &, bool)"))
        return SoundChannel();
    if (m_LoadState == SoundHandle::kLoadStateFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        ErrorString("Error: Trying to play disposed sound!\n");
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return SoundChannel();

    // Voices still waiting are in m_Channels too, so they also count as using the stream.
    if ((m_HandleFlags & SoundHandle::kFlagOwnSoundPerChannel) != 0 && !m_Channels.IsEmptyList())
    {
        // A stream has one read position: a second simultaneous play needs a sound of its own.
        StreamedResource resource;
        resource.m_Source = m_ResourcePath;
        resource.m_Offset = m_ResourceOffset;
        resource.m_Size = m_ResourceSize;
        SoundHandle fresh = manager->GetHandle(resource, m_SubSoundIndex, m_Mode, m_HandleFlags, GetClip(), true);
        Instance* other = fresh.GetInstance();
        if (other == nullptr)
            return SoundChannel();
        // The first extra sound turns this node into the head of the ring; later ones are added to
        // the same ring.
        if (!m_SharingRing.IsInList())
            m_SharingRing.InitializeAsHead();
        ListNode<Instance>::InsertBefore(m_SharingRing, other->m_SharingRing);
        if (other->m_LoadState == SoundHandle::kLoadStateFailed)
        {
            other->Dispose();
            return SoundChannel();
        }
        // The current sound survives losing this handle, because the voices in its list hold
        // handles of their own.
        handle = fresh;
        if (other->m_LoadState == SoundHandle::kLoadStateLoaded)
            return other->CreateChannel(handle, paused);
        // The new sound is still opening, so the voice joins both of its lists: pending so it can
        // be started later, channels so that stopping the sound reaches it.
        SoundChannel waiting = SoundChannel::Create(handle, paused);
        if (SoundChannelInstance* channel = waiting.GetInstance())
        {
            ListNode<SoundChannelInstance>::InsertBefore(other->m_PendingChannels, channel->m_PendingNode);
            ListNode<SoundChannelInstance>::InsertBefore(other->m_Channels, channel->m_ChannelsNode);
        }
        return waiting;
    }

    SoundChannel result = SoundChannel::Create(handle, paused);
    SoundChannelInstance* channel = result.GetInstance();
    if (channel == nullptr)
        return SoundChannel();
    if (m_LoadState == SoundHandle::kLoadStateLoaded)
    {
        // Three outcomes: success puts the voice in m_Channels only, not-ready falls through to
        // the queue below, and any other error ends it.
        const FMOD_RESULT played = PlayLoadedSound(*this, *channel);
        if (played == kAudioOk)
        {
            ListNode<SoundChannelInstance>::InsertBefore(m_Channels, channel->m_ChannelsNode);
            return result;
        }
        if (played != kAudioErrNotReady)
        {
            // The voice is in neither list of this sound yet, so nothing else here would end it.
            channel->Stop();
            return SoundChannel();
        }
        // Deferred: the sound manager starts it at a later update.
    }
    ListNode<SoundChannelInstance>::InsertBefore(m_PendingChannels, channel->m_PendingNode);
    ListNode<SoundChannelInstance>::InsertBefore(m_Channels, channel->m_ChannelsNode);
    return result;
}
