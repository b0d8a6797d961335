#include "Platform/SoundDevice/SDLSoundDevice.h"
#include <SDL.h>
#include <alsa/asoundlib.h>
#include <cstdio>
#include "Platform/Foundation/SystemLog.h"

namespace
{
// alsa-lib prints its own lines for every probe SDL makes on a machine without a card; the one line
// below says what they would.
void QuietAlsa(const char*, int, const char*, int, const char*, ...)
{
}
} // namespace

SDLSoundDevice::~SDLSoundDevice()
{
    JoinStart();
    Close();
}

void SDLSoundDevice::JoinStart()
{
    if (m_Starting != nullptr)
        SDL_WaitThread(static_cast<SDL_Thread*>(m_Starting), nullptr);
    m_Starting = nullptr;
}

void SDLSoundDevice::StartAudioInBackground()
{
    if (m_AudioUp || m_Starting != nullptr)
        return;
    snd_lib_error_set_handler(&QuietAlsa);
    m_Starting = SDL_CreateThread(
        [](void* data) {
            SDLSoundDevice& device = *static_cast<SDLSoundDevice*>(data);
            device.m_StartedUp = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!device.m_StartedUp)
                std::snprintf(device.m_StartError, sizeof(device.m_StartError), "%s", SDL_GetError());
            return 0;
        },
        "SDLAudioStart", this);
}

bool SDLSoundDevice::Open(int rate, int channels)
{
    Close();
    snd_lib_error_set_handler(&QuietAlsa);
    bool started = m_AudioUp;
    if (m_Starting != nullptr)
    {
        // A background start stands for this call's own: a failed one is this call's failure.
        JoinStart();
        started = m_StartedUp;
        if (!started)
            m_Error = m_StartError;
    }
    else if (!started)
    {
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!started)
            m_Error = SDL_GetError();
    }
    if (started)
    {
        m_AudioUp = true;
        SDL_AudioSpec wanted = {};
        wanted.freq = rate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = uint8_t(channels);
        wanted.samples = 1024;
        SDL_AudioSpec obtained = {};
        // No changes allowed: SDL converts the kit's format to the device's.
        m_Device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (m_Device == 0)
            m_Error = SDL_GetError();
    }
    if (m_Device == 0)
    {
        if (!m_Reported)
            SystemLog("No sound device (%s): the game plays without sound", m_Error.c_str());
        m_Reported = true;
        return false;
    }
    m_Error.clear();
    m_BytesPerFrame = unsigned(channels) * sizeof(float);
    // Half a second queued is as far as the mix may run ahead of a device that stalls.
    m_QueueLimit = uint32_t(rate / 2) * m_BytesPerFrame;
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SDLSoundDevice::Write(const float* samples, unsigned frames)
{
    if (m_Device == 0 || SDL_GetQueuedAudioSize(m_Device) > m_QueueLimit)
        return;
    SDL_QueueAudio(m_Device, samples, frames * m_BytesPerFrame);
}

void SDLSoundDevice::Close()
{
    if (m_Device == 0)
        return;
    SDL_CloseAudioDevice(m_Device);
    m_Device = 0;
}
