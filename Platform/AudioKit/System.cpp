#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/AudioKitClock.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/WavReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace
{
const unsigned kKitVersion = 0x00010200;
unsigned gDebugLevel = 0;

// Used when the engine installs no file callbacks.
FMOD_RESULT StdioOpen(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return kAudioErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    *fileSize = size < 0 ? 0u : unsigned(size);
    *handle = file;
    return kAudioOk;
}

FMOD_RESULT StdioClose(void* handle, void*)
{
    return handle != nullptr && std::fclose(static_cast<std::FILE*>(handle)) == 0 ? kAudioOk : kAudioErrFileBad;
}

FMOD_RESULT StdioRead(void* handle, void* buffer, unsigned size, unsigned* bytesRead, void*)
{
    if (handle == nullptr)
        return kAudioErrInternal;
    *bytesRead = unsigned(std::fread(buffer, 1, size, static_cast<std::FILE*>(handle)));
    return *bytesRead < size ? kAudioErrFileEof : kAudioOk;
}

FMOD_RESULT StdioSeek(void* handle, unsigned position, void*)
{
    if (handle == nullptr)
        return kAudioErrInternal;
    return std::fseek(static_cast<std::FILE*>(handle), long(position), SEEK_SET) == 0 ? kAudioOk : kAudioErrFileBad;
}

void WriteU32(std::FILE* file, uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, file);
}

void WriteU16(std::FILE* file, uint16_t v)
{
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, file);
}

bool LoaderHeld()
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    return environment.faults.holdLoader;
}

// What a load produced before it is published on the sound: one PCM, or the entries of a bank.
struct LoadedAudio
{
    DecodedPcm pcm;
    AudioKitVector<DecodedPcm> subSounds;
    bool isBank = false;
};

FMOD_RESULT DecodeBytes(const uint8_t* data, size_t size, LoadedAudio& out)
{
    if (SoundBankReader::LooksLikeBank(data, size))
    {
        AudioKitVector<SoundBankReader::Entry> entries;
        FMOD_RESULT result = SoundBankReader::ReadEntries(data, size, entries);
        if (result != kAudioOk)
            return result;
        out.isBank = true;
        out.subSounds.resize(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
        {
            result = WavReader::Decode(data + entries[i].offset, entries[i].size, out.subSounds[i]);
            if (result != kAudioOk)
                return result;
        }
        return kAudioOk;
    }
    // Everything that is not a PCM WAV (MP3, Vorbis, AAC ...) is a format this kit does not decode.
    return WavReader::Decode(data, size, out.pcm);
}

}

FMOD_RESULT System_Create(FMOD::System** system)
{
    if (system == nullptr)
        return kAudioErrInvalidParam;
    AUDIOKIT_ENTER("System_Create");
    *system = AudioKitMemory::New<FMOD::System>(kMemoryPersistent);
    return *system != nullptr ? kAudioOk : kAudioErrMemory;
}

FMOD_RESULT AudioKit_GetDebugLevel(unsigned* level)
{
    if (level == nullptr)
        return kAudioErrInvalidParam;
    *level = gDebugLevel;
    return kAudioOk;
}

FMOD_RESULT AudioKit_SetDebugLevel(unsigned level)
{
    AUDIOKIT_ENTER("AudioKit_SetDebugLevel");
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    {
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.debugLevelResult != kAudioOk)
            return environment.faults.debugLevelResult;
    }
    gDebugLevel = level;
    return kAudioOk;
}

namespace FMOD
{
System::System()
{
}

System::~System()
{
}

FMOD_RESULT System::release()
{
    AUDIOKIT_ENTER("System::release");
    close();
    AudioKitMemory::Delete(this, kMemoryPersistent);
    return kAudioOk;
}

FMOD_RESULT System::getVersion(unsigned* version)
{
    AUDIOKIT_ENTER("System::getVersion");
    if (version == nullptr)
        return kAudioErrInvalidParam;
    *version = kKitVersion;
    return kAudioOk;
}

FMOD_RESULT System::setOutput(int output)
{
    AUDIOKIT_ENTER("System::setOutput");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    const bool builtIn = output == kOutputAutoDetect || output == kOutputNoSound || output == kOutputWavWriter || output == kOutputCapture;
    if (!builtIn && (output < kOutputPluginBase || size_t(output - kOutputPluginBase) >= m_OutputPlugins.size()))
        return kAudioErrInvalidParam;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (environment.faults.refusedOutputs.count(output) != 0)
        return kAudioErrOutputInit;
    m_Output = output;
    return kAudioOk;
}

FMOD_RESULT System::getOutput(int* output)
{
    AUDIOKIT_ENTER("System::getOutput");
    if (output == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *output = m_Output;
    return kAudioOk;
}

FMOD_RESULT System::getNumDrivers(int* count)
{
    AUDIOKIT_ENTER("System::getNumDrivers");
    if (count == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (m_Output >= 100)
    {
        *count = 1;
        return kAudioOk;
    }
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    *count = int(environment.drivers.size());
    return kAudioOk;
}

FMOD_RESULT System::getDriverInfo(int id, char* name, int nameLength, FMOD_GUID* guid)
{
    AUDIOKIT_ENTER("System::getDriverInfo");
    Lock lock(m_Lock);
    if (m_Output >= 100)
    {
        if (id != 0)
            return kAudioErrInvalidParam;
        if (name != nullptr && nameLength > 0)
        {
            std::strncpy(name, m_OutputPlugins[size_t(m_Output - 100)].name, size_t(nameLength) - 1);
            name[nameLength - 1] = 0;
        }
        if (guid != nullptr)
            *guid = FMOD_GUID();
        return kAudioOk;
    }
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (id < 0 || size_t(id) >= environment.drivers.size())
        return kAudioErrInvalidParam;
    const AudioKitDriver& driver = environment.drivers[size_t(id)];
    if (name != nullptr && nameLength > 0)
    {
        std::strncpy(name, driver.name, size_t(nameLength) - 1);
        name[nameLength - 1] = 0;
    }
    if (guid != nullptr)
        *guid = driver.guid;
    return kAudioOk;
}

FMOD_RESULT System::getDriverCaps(int id, int* caps, int* rate, int* speakerMode)
{
    AUDIOKIT_ENTER("System::getDriverCaps");
    Lock lock(m_Lock);
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (m_Output >= 100)
    {
        if (caps) *caps = 0;
        if (rate) *rate = 48000;
        if (speakerMode) *speakerMode = kSpeakerModeStereo;
        return id == 0 ? kAudioOk : kAudioErrInvalidParam;
    }
    if (id < 0 || size_t(id) >= environment.drivers.size())
        return kAudioErrInvalidParam;
    const AudioKitDriver& driver = environment.drivers[size_t(id)];
    if (caps) *caps = driver.caps;
    if (rate) *rate = driver.rate;
    if (speakerMode) *speakerMode = driver.speakerMode;
    return kAudioOk;
}

FMOD_RESULT System::setDriver(int driver)
{
    AUDIOKIT_ENTER("System::setDriver");
    Lock lock(m_Lock);
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (driver < 0 || size_t(driver) >= environment.drivers.size())
        return kAudioErrInvalidParam;
    if (environment.faults.refusedDrivers.count(driver) != 0)
        return kAudioErrOutputInit;
    m_Driver = driver;
    return kAudioOk;
}

FMOD_RESULT System::getDriver(int* driver)
{
    AUDIOKIT_ENTER("System::getDriver");
    if (driver == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *driver = m_Driver;
    return kAudioOk;
}

FMOD_RESULT System::setSpeakerMode(int speakerMode)
{
    AUDIOKIT_ENTER("System::setSpeakerMode");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    if (speakerMode < 0 || speakerMode >= kSpeakerModeCount)
        return kAudioErrInvalidParam;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (environment.faults.refusedSpeakerModes.count(speakerMode) != 0)
        return kAudioErrOutputInit;
    m_SpeakerMode = speakerMode;
    return kAudioOk;
}

FMOD_RESULT System::getSpeakerMode(int* speakerMode)
{
    AUDIOKIT_ENTER("System::getSpeakerMode");
    if (speakerMode == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *speakerMode = m_SpeakerMode;
    return kAudioOk;
}

FMOD_RESULT System::setSoftwareFormat(int rate, int format, int, int, int resampler)
{
    AUDIOKIT_ENTER("System::setSoftwareFormat");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    if (rate < 8000 || rate > 192000)
        return kAudioErrInvalidParam;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    if (environment.faults.refusedRates.count(rate) != 0)
        return kAudioErrOutputInit;
    m_Rate = rate;
    m_Format = format;
    m_Resampler = resampler;
    return kAudioOk;
}

FMOD_RESULT System::getSoftwareFormat(int* rate, int* format, int* outputChannels, int* maxInputChannels, int* resampler, int* bits)
{
    AUDIOKIT_ENTER("System::getSoftwareFormat");
    Lock lock(m_Lock);
    if (rate) *rate = m_Rate;
    if (format) *format = m_Format;
    if (outputChannels) *outputChannels = OutputChannels();
    if (maxInputChannels) *maxInputChannels = 8;
    if (resampler) *resampler = m_Resampler;
    if (bits) *bits = 32;
    return kAudioOk;
}

FMOD_RESULT System::setSoftwareChannels(int count)
{
    AUDIOKIT_ENTER("System::setSoftwareChannels");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    if (count < 0)
        return kAudioErrInvalidParam;
    m_SoftwareChannels = count;
    return kAudioOk;
}

FMOD_RESULT System::getSoftwareChannels(int* count)
{
    AUDIOKIT_ENTER("System::getSoftwareChannels");
    if (count == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *count = m_SoftwareChannels;
    return kAudioOk;
}

FMOD_RESULT System::setDSPBufferSize(unsigned length, int count)
{
    AUDIOKIT_ENTER("System::setDSPBufferSize");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    if (length < 64 || length > 16384 || count < 1)
        return kAudioErrInvalidParam;
    m_BufferLength = length;
    m_BufferCount = count;
    return kAudioOk;
}

FMOD_RESULT System::getDSPBufferSize(unsigned* length, int* count)
{
    AUDIOKIT_ENTER("System::getDSPBufferSize");
    Lock lock(m_Lock);
    if (length) *length = m_BufferLength;
    if (count) *count = m_BufferCount;
    return kAudioOk;
}

FMOD_RESULT System::setStreamBufferSize(unsigned size, FMOD_TIMEUNIT unit)
{
    AUDIOKIT_ENTER("System::setStreamBufferSize");
    if (size == 0)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    m_StreamBufferSize = size;
    m_StreamBufferUnit = unit;
    return kAudioOk;
}

FMOD_RESULT System::getStreamBufferSize(unsigned* size, FMOD_TIMEUNIT* unit)
{
    AUDIOKIT_ENTER("System::getStreamBufferSize");
    Lock lock(m_Lock);
    if (size) *size = m_StreamBufferSize;
    if (unit) *unit = m_StreamBufferUnit;
    return kAudioOk;
}

FMOD_RESULT System::setFileSystem(AudioKitFileOpenCallback open, AudioKitFileCloseCallback close, AudioKitFileReadCallback read, AudioKitFileSeekCallback seek, int)
{
    AUDIOKIT_ENTER("System::setFileSystem");
    Lock lock(m_Lock);
    m_FileOpen = open;
    m_FileClose = close;
    m_FileRead = read;
    m_FileSeek = seek;
    return kAudioOk;
}

FMOD_RESULT System::setCallback(AudioKitSystemCallback callback)
{
    AUDIOKIT_ENTER("System::setCallback");
    Lock lock(m_Lock);
    m_Callback = callback;
    return kAudioOk;
}

FMOD_RESULT System::set3DRolloffCallback(AudioKitRolloffCallback callback)
{
    AUDIOKIT_ENTER("System::set3DRolloffCallback");
    Lock lock(m_Lock);
    m_RolloffCallback = callback;
    return kAudioOk;
}

FMOD_RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    AUDIOKIT_ENTER("System::set3DSettings");
    Lock lock(m_Lock);
    m_Doppler = dopplerScale;
    m_DistanceFactor = distanceFactor;
    m_Rolloff = rolloffScale;
    return kAudioOk;
}

FMOD_RESULT System::get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale)
{
    AUDIOKIT_ENTER("System::get3DSettings");
    Lock lock(m_Lock);
    if (dopplerScale) *dopplerScale = m_Doppler;
    if (distanceFactor) *distanceFactor = m_DistanceFactor;
    if (rolloffScale) *rolloffScale = m_Rolloff;
    return kAudioOk;
}

FMOD_RESULT System::set3DListenerAttributes(int listener, const FMOD_VECTOR* pos, const FMOD_VECTOR* vel, const FMOD_VECTOR* forward, const FMOD_VECTOR* up)
{
    AUDIOKIT_ENTER("System::set3DListenerAttributes");
    // One listener is all the engine drives.
    if (listener != 0)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (pos) m_Listener[0] = *pos;
    if (vel) m_Listener[1] = *vel;
    if (forward) m_Listener[2] = *forward;
    if (up) m_Listener[3] = *up;
    return kAudioOk;
}

FMOD_RESULT System::get3DListenerAttributes(int listener, FMOD_VECTOR* pos, FMOD_VECTOR* vel, FMOD_VECTOR* forward, FMOD_VECTOR* up)
{
    AUDIOKIT_ENTER("System::get3DListenerAttributes");
    if (listener != 0)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (pos) *pos = m_Listener[0];
    if (vel) *vel = m_Listener[1];
    if (forward) *forward = m_Listener[2];
    if (up) *up = m_Listener[3];
    return kAudioOk;
}

FMOD_RESULT System::registerOutput(const AudioKitOutputDescription* description, unsigned* handle)
{
    AUDIOKIT_ENTER("System::registerOutput");
    if (description == nullptr || handle == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    m_OutputPlugins.push_back(*description);
    *handle = unsigned(100 + m_OutputPlugins.size() - 1);
    return kAudioOk;
}

FMOD_RESULT System::createOutputInstance(unsigned handle)
{
    AUDIOKIT_ENTER("System::createOutputInstance");
    Lock lock(m_Lock);
    if (handle < 100 || handle - 100 >= m_OutputPlugins.size())
        return kAudioErrInvalidParam;
    // A plug-in instance records samples only when selected as the output; it has nothing to open here.
    return kAudioOk;
}

FMOD_RESULT System::releaseOutputInstance(unsigned handle)
{
    AUDIOKIT_ENTER("System::releaseOutputInstance");
    Lock lock(m_Lock);
    return handle >= 100 && handle - 100 < m_OutputPlugins.size() ? kAudioOk : kAudioErrInvalidParam;
}

int System::OutputChannels() const
{
    return AudioKitSpeakerModeChannels(m_SpeakerMode);
}

FMOD_RESULT System::init(int maxChannels, unsigned, void*)
{
    AUDIOKIT_ENTER("System::init");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    if (maxChannels < 0 || maxChannels > 4093)
        return kAudioErrInvalidParam;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    {
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.refusedOutputs.count(m_Output) != 0 || environment.faults.refusedDrivers.count(m_Driver) != 0 || environment.faults.refusedRates.count(m_Rate) != 0 || environment.faults.refusedSpeakerModes.count(m_SpeakerMode) != 0)
            return kAudioErrOutputInit;
        if (m_Output < 100 && environment.drivers.empty())
            return kAudioErrOutputInit;
        m_Clock = environment.clock;
        m_PumpMode = environment.pumpMode;
        m_DSPClock = environment.initialDSPClock;
    }
    // Without a device, automatic selection lands on the silent output.
    m_ActiveOutput = m_Output == kOutputAutoDetect ? kOutputNoSound : m_Output;
    if (m_ActiveOutput >= 100)
    {
        const AudioKitOutputDescription& plugin = m_OutputPlugins[size_t(m_ActiveOutput - 100)];
        int format = kFormatPcmFloat;
        if (plugin.init != nullptr)
        {
            FMOD_RESULT result = plugin.init(this, m_Rate, OutputChannels(), &format, plugin.userData);
            if (result != kAudioOk)
                return result;
        }
    }
    if (m_ActiveOutput == kOutputWavWriter)
    {
        OpenWriter();
        if (m_Writer == nullptr)
            return kAudioErrOutputInit;
    }
    m_MaxChannels = maxChannels;
    m_OutputUnit = AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindOutput, "Output");
    m_Reverb = AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindBuiltin, "SFX Reverb");
    m_DSPs.push_back(m_OutputUnit);
    m_DSPs.push_back(m_Reverb);
    m_Master = AudioKitMemory::New<ChannelGroup>(kMemoryPersistent, this, "ChannelGroup");
    m_Groups.push_back(m_Master);
    m_OutputUnit->Connect(m_Master->m_Head, nullptr);
    m_OutputUnit->Connect(m_Reverb, nullptr);
    m_Capture.clear();
    m_Quit = false;
    m_PumpRequested = 0;
    m_BlocksMixed = 0;
    static AudioKitSteadyClock steadyClock;
    if (m_Clock == nullptr)
        m_Clock = &steadyClock;
    m_StartTime = m_Clock->NowNanoseconds();
    m_Initialised = true;
    m_Mixer = std::thread(&System::MixerThread, this);
    m_Loader = std::thread(&System::LoaderThread, this);
    return kAudioOk;
}

void System::StopThreads()
{
    {
        Lock lock(m_Lock);
        m_Quit = true;
        m_MixerWake.notify_all();
        m_LoaderWake.notify_all();
    }
    if (m_Mixer.joinable())
        m_Mixer.join();
    if (m_Loader.joinable())
        m_Loader.join();
}

FMOD_RESULT System::close()
{
    AUDIOKIT_ENTER("System::close");
    if (!m_Initialised)
        return kAudioOk;
    StopThreads();
    Lock lock(m_Lock);
    CloseWriter();
    while (!m_Sounds.empty())
        ReleaseSound(m_Sounds.back(), lock);
    for (Channel* channel : m_Channels)
        AudioKitMemory::Delete(channel, kMemoryPersistent);
    m_Channels.clear();
    m_EndQueue.clear();
    for (ChannelGroup* group : m_Groups)
        AudioKitMemory::Delete(group, kMemoryPersistent);
    m_Groups.clear();
    for (DSP* dsp : m_DSPs)
    {
        if (dsp->m_Kind == DSP::kKindCustom && dsp->m_Description.release != nullptr)
            dsp->m_Description.release(dsp);
        AudioKitMemory::Delete(dsp, kMemoryPersistent);
    }
    m_DSPs.clear();
    m_Master = nullptr;
    m_OutputUnit = nullptr;
    m_Reverb = nullptr;
    m_Initialised = false;
    return kAudioOk;
}

FMOD_RESULT System::update()
{
    AUDIOKIT_ENTER("System::update");
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    if (GetAudioKitEnvironment().TakeDeviceListChanged() && m_Callback != nullptr)
    {
        AudioKitSystemCallback callback = m_Callback;
        lock.unlock();
        callback(this, kDeviceListChangedCallback, nullptr, nullptr);
        lock.lock();
    }
    while (!m_EndQueue.empty())
        DeliverEnd(m_EndQueue.front(), lock);
    return kAudioOk;
}

FMOD_RESULT System::getMasterChannelGroup(ChannelGroup** group)
{
    AUDIOKIT_ENTER("System::getMasterChannelGroup");
    if (group == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    *group = m_Master;
    return kAudioOk;
}

FMOD_RESULT System::createChannelGroup(const char* name, ChannelGroup** group)
{
    AUDIOKIT_ENTER("System::createChannelGroup");
    if (group == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    ChannelGroup* created = AudioKitMemory::New<ChannelGroup>(kMemoryPersistent, this, name != nullptr ? name : "");
    if (created == nullptr)
        return kAudioErrMemory;
    m_Groups.push_back(created);
    created->m_Parent = m_Master;
    m_Master->m_Groups.push_back(created);
    m_Master->m_Mix->Connect(created->m_Head, nullptr);
    *group = created;
    return kAudioOk;
}

FMOD_RESULT System::createDSP(const AudioKitDSPDescription* description, DSP** dsp)
{
    AUDIOKIT_ENTER("System::createDSP");
    if (description == nullptr || dsp == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    DSP* created = AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindCustom, description->name);
    if (created == nullptr)
        return kAudioErrMemory;
    created->m_Description = *description;
    created->m_UserData = description->userData;
    created->m_Parameters.resize(size_t(std::max(0, description->numParameters)));
    for (int i = 0; i < description->numParameters && description->parameters != nullptr; ++i)
        created->m_Parameters[size_t(i)] = description->parameters[i].defaultValue;
    m_DSPs.push_back(created);
    if (description->create != nullptr)
    {
        FMOD_RESULT result = description->create(created);
        if (result != kAudioOk)
        {
            m_DSPs.pop_back();
            AudioKitMemory::Delete(created, kMemoryPersistent);
            return result;
        }
    }
    *dsp = created;
    return kAudioOk;
}

FMOD_RESULT System::createDSPByType(int type, DSP** dsp)
{
    AUDIOKIT_ENTER("System::createDSPByType");
    if (dsp == nullptr || type <= 0 || type >= 1000)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    char name[32];
    std::snprintf(name, sizeof(name), "Effect %d", type);
    DSP* created = AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindBuiltin, name);
    if (created == nullptr)
        return kAudioErrMemory;
    // Built-in effects of this kit pass their input through; they keep parameters for the caller.
    created->m_Type = type;
    created->m_Parameters.resize(16, 0.0f);
    m_DSPs.push_back(created);
    *dsp = created;
    return kAudioOk;
}

FMOD_RESULT System::createSound(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    AUDIOKIT_ENTER("System::createSound");
    return CreateSoundCommon(nameOrData, mode, info, sound);
}

FMOD_RESULT System::createStream(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    AUDIOKIT_ENTER("System::createStream");
    return CreateSoundCommon(nameOrData, mode | kModeCreateStream, info, sound);
}

FMOD_RESULT System::CreateSoundCommon(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    if (sound == nullptr || nameOrData == nullptr)
        return kAudioErrInvalidParam;
    *sound = nullptr;
    if ((mode & kModeOpenMemory) != 0 && (info == nullptr || info->length == 0))
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.failNextCreateSoundFormat)
        {
            environment.faults.failNextCreateSoundFormat = false;
            return kAudioErrFormat;
        }
    }
    Sound* created = AudioKitMemory::New<Sound>(kMemoryPersistent, this);
    if (created == nullptr)
        return kAudioErrMemory;
    created->m_Mode = mode;
    if (info != nullptr)
    {
        created->m_Info = *info;
        created->m_UserData = info->userdata;
    }
    if ((mode & kModeOpenMemory) != 0)
        created->m_Memory = nameOrData;
    else
        std::strncpy(created->m_Name, nameOrData, sizeof(created->m_Name) - 1);
    m_Sounds.push_back(created);

    if ((mode & kModeNonBlocking) != 0)
    {
        created->m_Queued = true;
        m_LoadQueue.push_back(created);
        m_LoaderWake.notify_all();
        *sound = created;
        return kAudioOk;
    }
    // A blocking open reads outside the lock so that the mixer keeps running; the sound is not visible
    // to anyone else until it is returned.
    created->m_OnLoader = true;
    lock.unlock();
    FMOD_RESULT result = OpenSound(created, created->m_Name);
    lock.lock();
    created->m_OnLoader = false;
    m_LoaderDone.notify_all();
    if (result != kAudioOk)
    {
        ReleaseSound(created, lock);
        return result;
    }
    *sound = created;
    return kAudioOk;
}

FMOD_RESULT System::ReadResource(Sound* sound, const char* name, AudioKitVector<uint8_t>& bytes)
{
    const AudioKitCreateSoundInfo& info = sound->m_Info;
    AudioKitFileOpenCallback open = info.useropen ? info.useropen : m_FileOpen ? m_FileOpen : StdioOpen;
    AudioKitFileCloseCallback close = info.useropen ? info.userclose : m_FileOpen ? m_FileClose : StdioClose;
    AudioKitFileReadCallback read = info.useropen ? info.userread : m_FileOpen ? m_FileRead : StdioRead;
    AudioKitFileSeekCallback seek = info.useropen ? info.userseek : m_FileOpen ? m_FileSeek : StdioSeek;
    if (open == nullptr || read == nullptr)
        return kAudioErrInvalidParam;
    unsigned fileSize = 0;
    void* handle = nullptr;
    void* userData = info.useropen ? info.fileuserdata : nullptr;
    FMOD_RESULT result = open(name, 0, &fileSize, &handle, &userData);
    if (result != kAudioOk)
        return result;
    // The resource is the range (offset, length) of the file; it cannot reach past the file's end.
    if (info.fileoffset > fileSize)
        result = kAudioErrFileBad;
    size_t length = fileSize - std::min(fileSize, info.fileoffset);
    if (info.length != 0 && info.length < length)
        length = info.length;
    if (result == kAudioOk && info.fileoffset != 0 && seek != nullptr)
        result = seek(handle, info.fileoffset, userData);
    if (result == kAudioOk)
    {
        bytes.resize(length);
        size_t done = 0;
        while (done < length)
        {
            unsigned got = 0;
            const unsigned want = unsigned(std::min<size_t>(length - done, 65536));
            FMOD_RESULT readResult = read(handle, bytes.data() + done, want, &got, userData);
            done += std::min<size_t>(got, want);
            if (readResult == kAudioErrFileEof || got == 0)
                break;
            if (readResult != kAudioOk)
            {
                result = readResult;
                break;
            }
        }
        bytes.resize(done);
    }
    if (close != nullptr)
        close(handle, userData);
    return result;
}

FMOD_RESULT System::OpenSound(Sound* sound, const char* name)
{
    LoadedAudio loaded;
    FMOD_RESULT result;
    if (sound->m_Memory != nullptr)
    {
        result = DecodeBytes(static_cast<const uint8_t*>(sound->m_Memory), sound->m_Info.length, loaded);
    }
    else
    {
        AudioKitVector<uint8_t> bytes;
        result = ReadResource(sound, name, bytes);
        if (result == kAudioOk)
            result = DecodeBytes(bytes.data(), bytes.size(), loaded);
    }
    Lock lock(m_Lock);
    sound->m_OpenResult = result;
    if (result != kAudioOk)
    {
        sound->m_OpenState.store(kOpenStateError, std::memory_order_release);
        return result;
    }
    if (!loaded.isBank)
        PublishPcm(sound, loaded.pcm);
    for (DecodedPcm& pcm : loaded.subSounds)
    {
        Sound* sub = AudioKitMemory::New<Sound>(kMemoryPersistent, this);
        sub->m_Parent = sound;
        sub->m_Mode = sound->m_Mode & ~kModeNonBlocking;
        std::snprintf(sub->m_Name, sizeof(sub->m_Name), "%.200s#%d", sound->m_Name, int(sound->m_SubSounds.size()));
        PublishPcm(sub, pcm);
        m_Sounds.push_back(sub);
        sub->m_OpenState.store(kOpenStateReady, std::memory_order_release);
        sound->m_SubSounds.push_back(sub);
    }
    sound->m_OpenState.store(kOpenStateReady, std::memory_order_release);
    return kAudioOk;
}

void System::PublishPcm(Sound* sound, DecodedPcm& pcm)
{
    sound->m_Samples = std::move(pcm.samples);
    sound->m_Channels = pcm.channels;
    sound->m_Frames = pcm.frames;
    sound->m_Format = pcm.format;
    sound->m_Bits = pcm.bits;
    sound->m_Type = 1;
    sound->m_Frequency = float(pcm.frequency);
    sound->m_LoopStart = 0;
    sound->m_LoopEnd = pcm.frames > 0 ? pcm.frames - 1 : 0;
}

void System::ReleaseSound(Sound* sound, Lock& lock)
{
    // Work still queued for the loader is cancelled; work the loader is doing is waited for, since
    // the loader writes into the sound.
    if (sound->m_Queued)
    {
        m_LoadQueue.erase(std::find(m_LoadQueue.begin(), m_LoadQueue.end(), sound));
        sound->m_Queued = false;
    }
    while (sound->m_OnLoader)
        m_LoaderDone.wait(lock);
    for (Sound* sub : sound->m_SubSounds)
    {
        sub->m_Parent = nullptr;
        ReleaseSound(sub, lock);
    }
    sound->m_SubSounds.clear();
    if (sound->m_Parent != nullptr)
    {
        AudioKitVector<Sound*>& siblings = sound->m_Parent->m_SubSounds;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), sound), siblings.end());
    }
    for (Channel* channel : m_Channels)
        if (channel->m_InUse && !channel->m_Ended && channel->m_Sound == sound)
            EndChannel(channel);
    auto found = std::find(m_Sounds.begin(), m_Sounds.end(), sound);
    if (found != m_Sounds.end())
        m_Sounds.erase(found);
    AudioKitMemory::Delete(sound, kMemoryPersistent);
}

Channel* System::AcquireChannel()
{
    int inUse = 0;
    Channel* free = nullptr;
    for (Channel* channel : m_Channels)
    {
        if (channel->m_InUse)
            ++inUse;
        else if (free == nullptr)
            free = channel;
    }
    if (inUse >= m_MaxChannels)
        return nullptr;
    if (free == nullptr)
    {
        free = AudioKitMemory::New<Channel>(kMemoryPersistent, this, nullptr, nullptr);
        if (free == nullptr)
            return nullptr;
        m_Channels.push_back(free);
    }
    // A recycled voice starts from a clean slate but keeps its units.
    DSP* head = free->m_Head;
    DSP* source = free->m_Source;
    free->~Channel();
    new (free) Channel(this, head, source);
    free->m_InUse = true;
    free->m_Order = ++m_PlayOrder;
    return free;
}

void System::StartChannel(Channel* channel, bool paused)
{
    channel->m_Paused = paused;
    channel->m_Group = m_Master;
    m_Master->m_Channels.push_back(channel);
    m_Master->m_Mix->Connect(channel->m_Head, nullptr);
}

FMOD_RESULT System::playSound(int, Sound* sound, bool paused, Channel** channel)
{
    AUDIOKIT_ENTER("System::playSound");
    if (sound == nullptr || channel == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.nextPlaySoundResult != kAudioOk)
        {
            FMOD_RESULT injected = environment.faults.nextPlaySoundResult;
            environment.faults.nextPlaySoundResult = kAudioOk;
            return injected;
        }
    }
    if (std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end())
        return kAudioErrInvalidHandle;
    if (!sound->Ready())
        return sound->m_OpenState.load() == kOpenStateError ? sound->m_OpenResult : kAudioErrNotReady;
    if (!sound->m_SubSounds.empty() && sound->m_Channels == 0)
        return kAudioErrInvalidParam;
    Channel* voice = AcquireChannel();
    if (voice == nullptr)
        return kAudioErrChannelAlloc;
    voice->m_Sound = sound;
    voice->m_Frequency = sound->m_Frequency;
    voice->m_Volume = sound->m_DefaultVolume;
    voice->m_Pan = sound->m_DefaultPan;
    voice->m_Priority = sound->m_DefaultPriority;
    voice->m_Mode = (sound->m_Mode & kModeLoopNormal) != 0 ? kModeLoopNormal : kModeLoopOff;
    ++sound->m_Playing;
    StartChannel(voice, paused);
    *channel = voice;
    return kAudioOk;
}

FMOD_RESULT System::playDSP(int, DSP* dsp, bool paused, Channel** channel)
{
    AUDIOKIT_ENTER("System::playDSP");
    if (dsp == nullptr || channel == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    Channel* voice = AcquireChannel();
    if (voice == nullptr)
        return kAudioErrChannelAlloc;
    voice->m_Generator = dsp;
    voice->m_Frequency = float(m_Rate);
    voice->m_Mode = kModeLoopNormal;
    StartChannel(voice, paused);
    *channel = voice;
    return kAudioOk;
}

FMOD_RESULT System::getChannelsPlaying(int* count)
{
    AUDIOKIT_ENTER("System::getChannelsPlaying");
    if (count == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    int playing = 0;
    for (Channel* channel : m_Channels)
        playing += channel->m_InUse && !channel->m_Ended ? 1 : 0;
    *count = playing;
    return kAudioOk;
}

FMOD_RESULT System::getDSPClock(unsigned* hi, unsigned* lo)
{
    AUDIOKIT_ENTER("System::getDSPClock");
    if (hi == nullptr || lo == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *hi = unsigned(m_DSPClock >> 32);
    *lo = unsigned(m_DSPClock & 0xFFFFFFFFu);
    return kAudioOk;
}

FMOD_RESULT System::setUserData(void* userData)
{
    AUDIOKIT_ENTER("System::setUserData");
    Lock lock(m_Lock);
    m_UserData = userData;
    return kAudioOk;
}

FMOD_RESULT System::getUserData(void** userData)
{
    AUDIOKIT_ENTER("System::getUserData");
    if (userData == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *userData = m_UserData;
    return kAudioOk;
}

FMOD_RESULT System::pump(unsigned blocks)
{
    AUDIOKIT_ENTER("System::pump");
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    if (!m_PumpMode)
        return kAudioErrUnsupported;
    m_PumpRequested += blocks;
    m_MixerWake.notify_all();
    while (m_PumpRequested != 0)
        m_MixerDone.wait(lock);
    return kAudioOk;
}

FMOD_RESULT System::getCaptured(const float** samples, size_t* count)
{
    AUDIOKIT_ENTER("System::getCaptured");
    if (samples == nullptr || count == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    *samples = m_Capture.data();
    *count = m_Capture.size();
    return kAudioOk;
}

FMOD_RESULT System::clearCaptured()
{
    AUDIOKIT_ENTER("System::clearCaptured");
    Lock lock(m_Lock);
    m_Capture.clear();
    return kAudioOk;
}

void System::DestroyDSP(DSP* dsp)
{
    auto found = std::find(m_DSPs.begin(), m_DSPs.end(), dsp);
    if (found != m_DSPs.end())
        m_DSPs.erase(found);
    AudioKitMemory::Delete(dsp, kMemoryPersistent);
}

void System::DestroyGroup(ChannelGroup* group)
{
    DestroyDSP(group->m_Head);
    DestroyDSP(group->m_Mix);
    auto found = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (found != m_Groups.end())
        m_Groups.erase(found);
    AudioKitMemory::Delete(group, kMemoryPersistent);
}

void System::EndChannel(Channel* channel)
{
    channel->m_Ended = true;
    if (channel->m_Group != nullptr)
    {
        AudioKitVector<Channel*>& list = channel->m_Group->m_Channels;
        list.erase(std::remove(list.begin(), list.end(), channel), list.end());
        channel->m_Group->m_Mix->Disconnect(channel->m_Head);
        channel->m_Group = nullptr;
    }
    if (channel->m_Sound != nullptr)
        --channel->m_Sound->m_Playing;
    channel->m_Sound = nullptr;
    channel->m_Generator = nullptr;
    if (!channel->m_CallbackQueued)
    {
        channel->m_CallbackQueued = true;
        m_EndQueue.push_back(channel);
    }
}

void System::DeliverEnd(Channel* channel, Lock& lock)
{
    auto queued = std::find(m_EndQueue.begin(), m_EndQueue.end(), channel);
    if (queued != m_EndQueue.end())
        m_EndQueue.erase(queued);
    if (!channel->m_CallbackQueued)
        return;
    channel->m_CallbackQueued = false;
    AudioKitChannelCallback callback = channel->m_Callback;
    if (callback != nullptr)
    {
        lock.unlock();
        callback(channel, kChannelEndCallback, nullptr, nullptr);
        lock.lock();
    }
    // Only now may the voice be reused: the callback was the owner's last look at it.
    channel->m_InUse = false;
}

void System::ChooseVirtualVoices()
{
    AudioKitVector<Channel*>& voices = m_VoiceOrder;
    voices.clear();
    for (Channel* channel : m_Channels)
        if (channel->m_InUse && !channel->m_Ended)
            voices.push_back(channel);
    // Enough real voices for everyone: nothing to rank.
    if (int(voices.size()) <= m_SoftwareChannels)
    {
        for (Channel* channel : voices)
            channel->m_Virtual = false;
        return;
    }
    auto audibility = [](const Channel* c) {
        if (c->m_Mute || c->m_Group == nullptr || c->m_Group->ComposedMute())
            return 0.0f;
        return c->m_Volume * c->m_Group->ComposedVolume() * c->m_Group->ComposedAudibility();
    };
    std::stable_sort(voices.begin(), voices.end(), [&](const Channel* a, const Channel* b) {
        if (a->m_Priority != b->m_Priority)
            return a->m_Priority < b->m_Priority;
        const float aa = audibility(a), ab = audibility(b);
        if (aa != ab)
            return aa > ab;
        return a->m_Order < b->m_Order;
    });
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i]->m_Virtual = int(i) >= m_SoftwareChannels;
}

const float* System::Pull(DSP* unit)
{
    const int channels = OutputChannels();
    const size_t samples = size_t(m_BufferLength) * size_t(channels);
    if (unit->m_Stamp == m_BlocksMixed)
        return unit->m_Kind == DSP::kKindCustom || unit->m_Kind == DSP::kKindChannelSource || !unit->m_Active ? unit->m_Out.data() : unit->m_In.data();
    unit->m_Stamp = m_BlocksMixed;
    unit->m_In.assign(samples, 0.0f);
    for (size_t i = 0; i < unit->m_Inputs.size(); ++i)
    {
        DSPConnection* connection = unit->m_Inputs[i];
        DSP* input = connection->m_Input;
        // A plain voice (no effects, full mix, one output) adds itself straight into this sum.
        if (input->m_Kind == DSP::kKindChannelHead && input->m_Active && connection->m_Mix == 1.0f && input->m_Outputs.size() == 1 && input->m_Inputs.size() == 1)
        {
            DSPConnection* inner = input->m_Inputs[0];
            DSP* source = inner->m_Input;
            if (source->m_Kind == DSP::kKindChannelSource && source->m_Active && inner->m_Mix == 1.0f && source->m_Channel != nullptr)
            {
                input->m_Stamp = m_BlocksMixed;
                source->m_Stamp = m_BlocksMixed;
                source->m_Out.clear();
                source->m_Channel->Produce(unit->m_In.data(), m_BufferLength, channels, m_DSPClock);
                continue;
            }
        }
        const float* in = Pull(input);
        const float mix = connection->m_Mix;
        float* sum = unit->m_In.data();
        for (size_t s = 0; s < samples; ++s)
            sum[s] += in[s] * mix;
    }
    if (!unit->m_Active)
    {
        unit->m_Out.assign(samples, 0.0f);
        return unit->m_Out.data();
    }
    if (unit->m_Kind == DSP::kKindChannelSource)
    {
        unit->m_Out.assign(samples, 0.0f);
        if (unit->m_Channel != nullptr)
            unit->m_Channel->Produce(unit->m_Out.data(), m_BufferLength, channels, m_DSPClock);
        return unit->m_Out.data();
    }
    if (unit->m_Kind == DSP::kKindCustom)
    {
        // Custom units always hand out their own buffer, which starts silent.
        unit->m_Out.assign(samples, 0.0f);
        if (!unit->m_Bypass && unit->m_Description.read != nullptr)
            unit->m_Description.read(unit, unit->m_In.data(), unit->m_Out.data(), m_BufferLength, channels, channels);
        else
            unit->m_Out = unit->m_In;
        return unit->m_Out.data();
    }
    // Built-in units pass their sum through untouched.
    return unit->m_In.data();
}

void System::MixBlock()
{
    ChooseVirtualVoices();
    const float* out = Pull(m_OutputUnit);
    WriteOutput(out, m_BufferLength);
    for (Channel* channel : m_Channels)
        if (channel->m_InUse && !channel->m_Ended && channel->m_Finished)
            EndChannel(channel);
    m_DSPClock += m_BufferLength;
    ++m_BlocksMixed;
}

void System::OpenWriter()
{
    std::string path;
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        path = environment.wavWriterPath;
    }
    m_Writer = std::fopen(path.c_str(), "wb");
    m_WriterFrames = 0;
    if (m_Writer == nullptr)
        return;
    // Sizes are written when the output closes.
    const int channels = OutputChannels();
    std::fwrite("RIFF", 1, 4, m_Writer);
    WriteU32(m_Writer, 0);
    std::fwrite("WAVEfmt ", 1, 8, m_Writer);
    WriteU32(m_Writer, 16);
    WriteU16(m_Writer, 3);
    WriteU16(m_Writer, uint16_t(channels));
    WriteU32(m_Writer, uint32_t(m_Rate));
    WriteU32(m_Writer, uint32_t(m_Rate * channels * 4));
    WriteU16(m_Writer, uint16_t(channels * 4));
    WriteU16(m_Writer, 32);
    std::fwrite("data", 1, 4, m_Writer);
    WriteU32(m_Writer, 0);
}

void System::CloseWriter()
{
    if (m_Writer == nullptr)
        return;
    const uint32_t dataBytes = uint32_t(m_WriterFrames * uint64_t(OutputChannels()) * 4);
    std::fseek(m_Writer, 4, SEEK_SET);
    WriteU32(m_Writer, 36 + dataBytes);
    std::fseek(m_Writer, 40, SEEK_SET);
    WriteU32(m_Writer, dataBytes);
    std::fclose(m_Writer);
    m_Writer = nullptr;
}

void System::WriteOutput(const float* samples, unsigned frames)
{
    const size_t count = size_t(frames) * size_t(OutputChannels());
    if (m_ActiveOutput == kOutputCapture)
    {
        m_Capture.insert(m_Capture.end(), samples, samples + count);
    }
    else if (m_ActiveOutput == kOutputWavWriter && m_Writer != nullptr)
    {
        std::fwrite(samples, sizeof(float), count, m_Writer);
        m_WriterFrames += frames;
    }
}

void System::MixerThread()
{
    Lock lock(m_Lock);
    while (!m_Quit)
    {
        if (m_PumpMode)
        {
            if (m_PumpRequested == 0)
            {
                m_MixerWake.wait(lock);
                continue;
            }
            while (m_PumpRequested != 0 && !m_Quit)
            {
                MixBlock();
                --m_PumpRequested;
            }
            m_MixerDone.notify_all();
            continue;
        }
        // Real time: catch up with the clock block by block.
        const uint64_t elapsed = m_Clock->NowNanoseconds() - m_StartTime;
        const uint64_t due = uint64_t((unsigned __int128)(elapsed) * unsigned(m_Rate) / 1000000000u / m_BufferLength);
        while (m_BlocksMixed < due && !m_Quit)
            MixBlock();
        m_MixerWake.wait_for(lock, std::chrono::milliseconds(1));
    }
    m_PumpRequested = 0;
    m_MixerDone.notify_all();
}

void System::LoaderThread()
{
    Lock lock(m_Lock);
    while (!m_Quit)
    {
        if (m_LoadQueue.empty() || LoaderHeld())
        {
            m_LoaderWake.wait_for(lock, std::chrono::milliseconds(1));
            continue;
        }
        Sound* sound = m_LoadQueue.front();
        m_LoadQueue.erase(m_LoadQueue.begin());
        sound->m_Queued = false;
        sound->m_OnLoader = true;
        lock.unlock();
        OpenSound(sound, sound->m_Name);
        lock.lock();
        sound->m_OnLoader = false;
        m_LoaderDone.notify_all();
    }
}
}
