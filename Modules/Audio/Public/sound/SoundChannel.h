#pragma once
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Modules/Audio/Public/sound/WeakPtr.h"

class SoundChannelInstance;

// A counted reference to one voice. It never keeps the voice alive: once the voice ends, every
// handle to it yields null.
class SoundChannel
{
public:
    SoundChannel() = default;
    explicit SoundChannel(WeakPtr<SoundChannelInstance>::SharedData* shared);
    SoundChannel(const SoundChannel& other);
    ~SoundChannel();
    SoundChannel& operator=(const SoundChannel& other);

    // A new voice for the sound (or for nothing: a unit played on a channel), not yet playing.
    static SoundChannel Create(SoundHandle handle, bool paused);

    // Null once the voice is gone (after the guard's error off the main thread, too).
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* GetInstance() const;
    bool IsNull() const { return GetInstance() == nullptr; }

private:
    WeakPtr<SoundChannelInstance>::SharedData* m_Shared = nullptr;
};
