#pragma once
#include <cstdint>
#include <pthread.h>
#include <SDL_audio.h>
#include <string>
#include "Platform/AudioKit/AudioKitDevice.h"

// The audio kit's mix played on the machine's default SDL audio device (SDL_AUDIODRIVER chooses the
// driver as usual). The mix is queued as it comes; SDL converts it to what the device takes. When no
// device opens, one line of the log says so, once per run, and the kit goes on silent.
class SDLSoundDevice : public AudioKitDevice
{
public:
    SDLSoundDevice() {}
    ~SDLSoundDevice() override;
    SDLSoundDevice(const SDLSoundDevice&) = delete;
    SDLSoundDevice& operator=(const SDLSoundDevice&) = delete;

    // SDL's load and its audio start (its drivers' probing: the sound server, ALSA's configuration) on
    // a thread of their own, so that they run while the program starts; the first Open waits for them
    // and goes on as after its own start. Only for a run in which nothing else calls SDL meanwhile.
    // Given the rate and channel count the first Open will ask for, the device opens there as well and
    // that Open takes it, or its failure; an Open for another format closes it and opens its own.
    void StartAudioInBackground(int rate = 0, int channels = 0);

    bool Open(int rate, int channels) override;
    void Write(const float* samples, unsigned frames) override;
    void Close() override;

    bool IsOpen() const { return m_Device != 0; }
    // The rate and channel count the open device plays.
    int GetRate() const { return m_Device != 0 ? m_Format.freq : 0; }
    int GetChannels() const { return m_Device != 0 ? m_Format.channels : 0; }
    // Why the last Open failed; empty after one that succeeded.
    const std::string& GetError() const { return m_Error; }

private:
    static void* StartAudio(void* device);
    void JoinStart();
    void CloseEarlyDevice();

    uint32_t m_Device = 0;
    SDL_AudioSpec m_Format = {};
    unsigned m_BytesPerFrame = 0;
    uint32_t m_QueueLimit = 0;
    bool m_Reported = false;
    // SDL's audio stays up for the rest of the run once started: quitting it joins SDL's device watch
    // thread, which sleeps in 100 ms steps, so a start-up without a sound card would wait for it.
    bool m_AudioUp = false;
    std::string m_Error;
    // The background start, its result, and the reason (SDL keeps its own per thread) when it failed.
    pthread_t m_StartThread{};
    bool m_Starting = false;
    bool m_StartedUp = false;
    char m_StartError[256] = {};
    // The background start's open, for the format it was given, until an Open takes or closes it.
    int m_EarlyRate = 0;
    int m_EarlyChannels = 0;
    uint32_t m_EarlyDevice = 0;
    SDL_AudioSpec m_EarlyFormat = {};
    bool m_EarlyOpened = false;
};
