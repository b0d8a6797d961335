/*
 * Implements a copyable handle that reaches a channel instance through a reference-counted shared
 * block. Each non-empty handle holds one reference to that block, and calls pass through
 * operator->, which returns null for an empty handle or off the main thread.
 */
#include "Modules/Audio/Public/sound/SoundChannel.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Runtime/Allocator/MemoryMacros.h"

SoundChannel::SoundChannel(WeakPtr<SoundChannelInstance>::SharedData* shared) : m_Shared(shared)
{
    if (m_Shared != nullptr)
        m_Shared->AddRef();
}

SoundChannel::SoundChannel(const SoundChannel& other) : m_Shared(other.m_Shared)
{
    if (m_Shared != nullptr)
        m_Shared->AddRef();
}

SoundChannel::~SoundChannel()
{
    if (m_Shared != nullptr)
        m_Shared->Release();
}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    if (m_Shared == other.m_Shared)
        return *this;
    // Taking the new reference before dropping the old one keeps the incoming block alive
    // throughout.
    if (other.m_Shared != nullptr)
        other.m_Shared->AddRef();
    if (m_Shared != nullptr)
        m_Shared->Release();
    m_Shared = other.m_Shared;
    return *this;
}

SoundChannel SoundChannel::Create(SoundHandle handle, bool paused)
{
    if (!CheckIsMainThread("static SoundChannel SoundChannel::Create(SoundHandle, bool)"))
        return SoundChannel();
    SoundChannelInstance* instance = VZ_NEW(SoundChannelInstance, kMemAudio)(handle, paused);
    // The handle references the shared block only, so destroying it does not itself delete the
    // instance.
    return SoundChannel(instance->GetSharedData());
}

SoundChannelInstance* SoundChannel::operator->() const
{
    if (!CheckIsMainThread("SoundChannelInstance *SoundChannel::operator->() const"))
        return nullptr;
    return GetInstance();
}

SoundChannelInstance* SoundChannel::GetInstance() const
{
    return m_Shared != nullptr ? m_Shared->GetTarget() : nullptr;
}
