#pragma once
#include <cstdint>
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

    bool Open(int rate, int channels) override;
    void Write(const float* samples, unsigned frames) override;
    void Close() override;

    bool IsOpen() const { return m_Device != 0; }
    // Why the last Open failed; empty after one that succeeded.
    const std::string& GetError() const { return m_Error; }

private:
    uint32_t m_Device = 0;
    unsigned m_BytesPerFrame = 0;
    uint32_t m_QueueLimit = 0;
    bool m_Reported = false;
    // SDL's audio stays up for the rest of the run once started: quitting it joins SDL's device watch
    // thread, which sleeps in 100 ms steps, so a start-up without a sound card would wait for it.
    bool m_AudioUp = false;
    std::string m_Error;
};
