#include "Platform/SoundDevice/SDLSoundDevice.h"
#include <cstdio>
#include "Platform/Foundation/SystemLog.h"
#include "Platform/SDL/SDLLibrary.h"

namespace
{
// alsa-lib prints its own lines for every probe SDL makes on a machine without a card; the one line
// below says what they would.
void QuietAlsa(const char*, int, const char*, int, const char*, ...)
{
}

// The library with alsa-lib quieted, or null with the reason in error.
const SDLLibrary* LoadQuietSDL(char* error, size_t size)
{
    const SDLLibrary* sdl = GetSDLLibrary();
    if (sdl == nullptr)
        std::snprintf(error, size, "%s", GetSDLLibraryError());
    else if (sdl->SetAlsaErrorHandler != nullptr)
        sdl->SetAlsaErrorHandler(&QuietAlsa);
    return sdl;
}

// The kit's float mix at its rate and channel count; SDL converts it to what the device takes.
uint32_t OpenFloatDevice(const SDLLibrary& sdl, int rate, int channels, SDL_AudioSpec& obtained)
{
    SDL_AudioSpec wanted = {};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = uint8_t(channels);
    wanted.samples = 1024;
    obtained = SDL_AudioSpec{};
    return sdl.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}
} // namespace

SDLSoundDevice::~SDLSoundDevice()
{
    JoinStart();
    Close();
    CloseEarlyDevice();
}

void SDLSoundDevice::CloseEarlyDevice()
{
    if (m_EarlyDevice != 0)
        GetSDLLibrary()->CloseAudioDevice(m_EarlyDevice);
    m_EarlyDevice = 0;
    m_EarlyOpened = false;
}

void SDLSoundDevice::JoinStart()
{
    if (m_Starting)
        pthread_join(m_StartThread, nullptr);
    m_Starting = false;
}

void SDLSoundDevice::StartAudioInBackground(int rate, int channels)
{
    if (m_AudioUp || m_Starting)
        return;
    m_StartedUp = false;
    m_EarlyRate = rate;
    m_EarlyChannels = channels;
    // A plain thread: this may run before the engine's allocators are up, and a standard thread's record
    // would be freed through them from the new thread meanwhile.
    m_Starting = pthread_create(&m_StartThread, nullptr, &SDLSoundDevice::StartAudio, this) == 0;
    if (!m_Starting)
        std::snprintf(m_StartError, sizeof(m_StartError), "no thread for the sound device's start");
}

void* SDLSoundDevice::StartAudio(void* data)
{
    SDLSoundDevice& device = *static_cast<SDLSoundDevice*>(data);
    // The library loads here too, off the engine's start.
    const SDLLibrary* sdl = LoadQuietSDL(device.m_StartError, sizeof(device.m_StartError));
    if (sdl == nullptr)
        return nullptr;
    // SDL's start on a thread of SDL's own, which frees what SDL keeps per thread when it ends.
    SDL_Thread* start = sdl->CreateThread(
        [](void* started)
        {
            SDLSoundDevice& device = *static_cast<SDLSoundDevice*>(started);
            const SDLLibrary& sdl = *GetSDLLibrary();
            device.m_StartedUp = sdl.InitSubSystem(SDL_INIT_AUDIO) == 0;
            // alsa-lib reads its configuration files on the first open, on the engine's thread, unless
            // they are read here; it keeps them, and reads them again only when they change.
            if (device.m_StartedUp && sdl.UpdateAlsaConfiguration != nullptr)
                sdl.UpdateAlsaConfiguration();
            if (!device.m_StartedUp)
                std::snprintf(device.m_StartError, sizeof(device.m_StartError), "%s", sdl.GetError());
            else if (device.m_EarlyRate > 0 && device.m_EarlyChannels > 0)
            {
                // The drivers' probing for the device, which a machine without a card repeats on every
                // open, runs here too; the device stays paused until the Open that takes it.
                device.m_EarlyDevice =
                    OpenFloatDevice(sdl, device.m_EarlyRate, device.m_EarlyChannels, device.m_EarlyFormat);
                if (device.m_EarlyDevice == 0)
                    std::snprintf(device.m_StartError, sizeof(device.m_StartError), "%s", sdl.GetError());
                device.m_EarlyOpened = true;
            }
            return 0;
        },
        "SDLAudioStart", &device);
    if (start == nullptr)
        std::snprintf(device.m_StartError, sizeof(device.m_StartError), "%s", sdl->GetError());
    else
        sdl->WaitThread(start, nullptr);
    return nullptr;
}

bool SDLSoundDevice::Open(int rate, int channels)
{
    Close();
    bool started = m_AudioUp;
    const SDLLibrary* sdl = nullptr;
    if (m_Starting)
    {
        // A background start stands for this call's own: a failed one is this call's failure.
        JoinStart();
        started = m_StartedUp;
        if (!started)
            m_Error = m_StartError;
        sdl = started ? GetSDLLibrary() : nullptr;
    }
    else
    {
        char error[256] = {};
        sdl = LoadQuietSDL(error, sizeof(error));
        if (sdl == nullptr)
        {
            started = false;
            m_Error = error;
        }
        else if (!started)
        {
            started = sdl->InitSubSystem(SDL_INIT_AUDIO) == 0;
            if (!started)
                m_Error = sdl->GetError();
        }
    }
    if (started)
    {
        m_AudioUp = true;
        if (m_EarlyOpened && m_EarlyRate == rate && m_EarlyChannels == channels)
        {
            // The background start's open, for this format, stands for this one, a failure too.
            m_Device = m_EarlyDevice;
            m_Format = m_EarlyFormat;
            if (m_Device == 0)
                m_Error = m_StartError;
            m_EarlyDevice = 0;
            m_EarlyOpened = false;
        }
        else
        {
            CloseEarlyDevice();
            m_Device = OpenFloatDevice(*sdl, rate, channels, m_Format);
            if (m_Device == 0)
                m_Error = sdl->GetError();
        }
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
    sdl->PauseAudioDevice(m_Device, 0);
    return true;
}

void SDLSoundDevice::Write(const float* samples, unsigned frames)
{
    // An open device means the library is loaded.
    if (m_Device == 0)
        return;
    const SDLLibrary& sdl = *GetSDLLibrary();
    if (sdl.GetQueuedAudioSize(m_Device) > m_QueueLimit)
        return;
    sdl.QueueAudio(m_Device, samples, frames * m_BytesPerFrame);
}

void SDLSoundDevice::Close()
{
    if (m_Device == 0)
        return;
    GetSDLLibrary()->CloseAudioDevice(m_Device);
    m_Device = 0;
}
