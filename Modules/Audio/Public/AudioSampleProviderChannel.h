#pragma once
#include <cstdint>
#include "Modules/Audio/Public/sound/SoundChannel.h"

class AudioSampleProvider;
namespace FMOD
{
class DSP;
}

// The standard consumer of a sample provider: a custom kit unit played on a free channel, whose read
// callback consumes the provider. Every live channel is listed so that the system can close. Main
// thread only, apart from the read callback.
class AudioSampleProviderChannel
{
public:
    // Null when the provider is unknown or the kit refuses the unit or the channel.
    static AudioSampleProviderChannel* Create(uint32_t providerId);
    static void Destroy(AudioSampleProviderChannel* channel);
    // Stops the voice and releases the unit; the channel stays allocated.
    void Release();
    static void ReleaseAll();

    AudioSampleProviderChannel() = default;
    ~AudioSampleProviderChannel();

    FMOD::DSP* m_Dsp = nullptr;
    SoundChannel m_Channel;
    AudioSampleProvider* m_SampleProvider = nullptr;

private:
    bool Start();
};
