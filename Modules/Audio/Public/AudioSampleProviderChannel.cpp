/*
 * Plays a sample provider as a kit channel of its own. Create acquires the provider and Start
 * makes a DSP unit whose ReadCallback pulls frames from it, then wraps the playing channel in a
 * SoundChannel. Release undoes Start but keeps the provider, which goes with the destructor. The
 * set of live objects lets ReleaseAll reach them.
 */
#include "Modules/Audio/Public/AudioSampleProviderChannel.h"
#include <cstring>
#include <set>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioSampleProvider.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioSampleProviderChannel";

// Holds objects from Create until their destructor. It has no lock, so creating, destroying and
// ReleaseAll must not overlap.
std::set<AudioSampleProviderChannel*>& LiveChannels()
{
    static std::set<AudioSampleProviderChannel*> channels;
    return channels;
}

FMOD_RESULT ReadCallback(FMOD::DSP* dsp, float*, float* out, unsigned length, int, int outChannels)
{
    AudioSampleProviderChannel* channel = nullptr;
    FMOD_CHECK(dsp->getUserData((void**)&channel));
    if (channel == nullptr || channel->m_SampleProvider == nullptr)
        return kAudioErrInternal;
    // The unit runs at the provider's width; the output holds length frames of it.
    (void)outChannels;
    // The count is not needed: Start turned padding on, so a short block is completed with
    // silence.
    channel->m_SampleProvider->ConsumeSampleFrames(out, length);
    return kAudioOk;
}
} // namespace

AudioSampleProviderChannel* AudioSampleProviderChannel::Create(uint32_t providerId)
{
    AudioSampleProviderChannel* channel = VZ_NEW(AudioSampleProviderChannel, kMemAudio)();
    // An unknown id leaves the provider null, which Start refuses.
    AudioSampleProvider::Acquire(providerId, channel->m_SampleProvider);
    LiveChannels().insert(channel);
    if (!channel->Start())
    {
        Destroy(channel);
        return nullptr;
    }
    return channel;
}

void AudioSampleProviderChannel::Destroy(AudioSampleProviderChannel* channel)
{
    if (channel != nullptr)
        VZ_DELETE(channel, kMemAudio);
}

AudioSampleProviderChannel::~AudioSampleProviderChannel()
{
    // Must come before the provider is released, because ReadCallback reads from it as long as the
    // unit exists.
    Release();
    LiveChannels().erase(this);
    if (m_SampleProvider != nullptr)
        m_SampleProvider->Release();
    m_SampleProvider = nullptr;
    m_Channel = SoundChannel();
}

bool AudioSampleProviderChannel::Start()
{
    AudioManager* manager = GetAudioManagerPtr();
    FMOD::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (m_SampleProvider == nullptr || system == nullptr)
        return false;
    // Set before the unit exists, as it resets fade state that the mixer thread uses afterwards.
    m_SampleProvider->SetPadWithSilence(true);
    AudioKitDSPDescription dspDesc;
    std::memset(&dspDesc, 0, sizeof(dspDesc));
    std::strncpy(dspDesc.name, "AudioSampleProviderChannel", sizeof(dspDesc.name) - 1);
    dspDesc.channels = m_SampleProvider->GetChannelCount();
    dspDesc.read = &ReadCallback;
    dspDesc.userData = this;
    FMOD::DSP* customDsp = nullptr;
    FMOD_CHECK(system->createDSP(&dspDesc, &customDsp));
    if (customDsp == nullptr)
        return false;
    m_Dsp = customDsp;
    FMOD::Channel* customChannel = nullptr;
    // Started paused, so nothing sounds before mode and frequency are set; UpdatePauseState below
    // lets it run.
    FMOD_CHECK(system->playDSP(kChannelFree, customDsp, true, &customChannel));
    if (customChannel == nullptr)
    {
        // No channel took the unit, so it is released here and m_Dsp is cleared to keep Release
        // from doing it again.
        FMOD_CHECK(m_Dsp->release());
        m_Dsp = nullptr;
        return false;
    }
    // 2D: a channel of its own plays as queued wherever the listener is; an owner that places it
    // (a hosting source) makes it 3D.
    const unsigned mode = kModeSoftware | kMode2D | kModeLoopNormal;
    FMOD_CHECK(customChannel->setMode(mode));
    FMOD_CHECK(customChannel->setFrequency(float(m_SampleProvider->GetSampleRate())));
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        instance->SetFMODChannel(customChannel);
        instance->m_PauseRequested = false;
        instance->UpdatePauseState();
    }
    return true;
}

void AudioSampleProviderChannel::Release()
{
    // The channel stops before the unit it plays is released.
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->Stop();
    m_Channel = SoundChannel();
    if (m_Dsp != nullptr)
    {
        FMOD_CHECK(m_Dsp->release());
        m_Dsp = nullptr;
    }
}

void AudioSampleProviderChannel::ReleaseAll()
{
    // Release does not erase from the set, so the iteration stays valid; the objects live on until
    // Destroy.
    for (AudioSampleProviderChannel* channel : LiveChannels())
        channel->Release();
}
