/*
 * Runs the audio engine: it owns the sounds, voices, groups and units, mixes on one thread and
 * opens non-blocking sounds on another. init builds the graph and starts both threads; close stops
 * them before it frees anything. For each block MixBlock feeds the streams, ranks the voices,
 * pulls the graph from m_OutputUnit and writes the result. m_Lock guards the shared state and is
 * let go around file reads, stream reads and end callbacks. A voice ends in EndChannel, but its
 * owner hears of it later, from update or close, through m_EndQueue.
 */
#include "Platform/AudioKit/System.h"

#include "Platform/AudioKit/AudioKitCall.h"
#include "Platform/AudioKit/AudioKitClock.h"
#include "Platform/AudioKit/AudioKitDevice.h"
#include "Platform/AudioKit/BuiltinEffects.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/WavReader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace
{
const unsigned kKitVersion = 0x00010200;
// One level for the whole process, shared by all systems.
unsigned gDebugLevel = 0;

// Used when the engine installs no file callbacks.
FMOD_RESULT StdioOpen(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return kAudioErrFileNotFound;
    std::fseek(file, 0, SEEK_END);
    // ftell gives -1 on failure, which is reported as a size of 0.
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
    // A short read returns the end-of-file code but still sets the count; ReadResource adds the
    // count before it looks at the code, so the last bytes are not lost.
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

FMOD_RESULT StdioWriteOpen(const char* name, void** handle, void**)
{
    std::FILE* file = std::fopen(name, "wb");
    *handle = file;
    return file != nullptr ? kAudioOk : kAudioErrFileNotFound;
}

FMOD_RESULT StdioWrite(void* handle, const void* buffer, unsigned size, void*)
{
    if (handle == nullptr)
        return kAudioErrInternal;
    return std::fwrite(buffer, 1, size, static_cast<std::FILE*>(handle)) == size ? kAudioOk : kAudioErrFileBad;
}

void PutU32(uint8_t* b, uint32_t v)
{
    // Lowest byte first whatever the machine's own order, as WAV requires: 0x01020304 becomes 04
    // 03 02 01.
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(v >> (8 * i));
}

void PutU16(uint8_t* b, uint16_t v)
{
    b[0] = uint8_t(v);
    b[1] = uint8_t(v >> 8);
}

uint64_t ThreadCpuNanoseconds()
{
    timespec now = {};
    // Counts processor time of the calling thread only, so time spent waiting is left out. Two
    // readings can be subtracted only when they come from the same thread.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

bool LoaderHeld()
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    // Taken while the loader holds the system's lock. Everywhere in this code the system's lock
    // comes first and the environment's second; the reverse order could deadlock.
    std::lock_guard<std::mutex> guard(environment.lock);
    return environment.faults.holdLoader;
}

// A setting made before init, with the system locked: refused once initialised, then when out of
// range, then when the device refuses the value (a fault a test injects); otherwise stored.
template <class T>
FMOD_RESULT SetBeforeInit(bool initialised, T& field, T value, bool valid, const std::set<int> AudioKitFaults::*refused)
{
    if (initialised)
        return kAudioErrInitialized;
    if (!valid)
        return kAudioErrInvalidParam;
    // Null for settings that no injected fault covers.
    if (refused != nullptr)
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        // The pointer to member picks which set of refused values applies, so one function serves
        // outputs, rates and speaker modes.
        if ((environment.faults.*refused).count(int(value)) != 0)
            return kAudioErrOutputInit;
    }
    field = value;
    return kAudioOk;
}

// What a load produced before it is published on the sound: one PCM, or the entries of a bank.
struct LoadedAudio
{
    // Filled for a single sound; for a bank it stays empty and subSounds holds the audio.
    DecodedPcm pcm;
    AudioKitVector<DecodedPcm> subSounds;
    bool isBank = false;
};

FMOD_RESULT DecodeBytes(const uint8_t* data, size_t size, LoadedAudio& out)
{
    // Tested before the WAV reader, which would otherwise be given the container itself.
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
            // Offsets count from the start of the bank's data. One entry that does not decode
            // fails the whole bank.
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
        // The injected result is returned before the level is stored, so a refused call leaves the
        // old level in place.
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.debugLevelResult != kAudioOk)
            return environment.faults.debugLevelResult;
    }
    gDebugLevel = level;
    return kAudioOk;
}

namespace FMOD
{
// The software format starts at the default device's rate, as a real device reports it.
System::System()
{
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    std::lock_guard<std::mutex> guard(environment.lock);
    // The same range setSoftwareFormat accepts. Without a driver, or with a rate outside it,
    // m_Rate keeps its default.
    if (!environment.drivers.empty() && environment.drivers[0].rate >= 8000 && environment.drivers[0].rate <= 192000)
        m_Rate = environment.drivers[0].rate;
}

// Destroying a std::thread that is still joinable ends the program, so close has to run first, as
// release sees to.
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
    const bool builtIn = output == kOutputAutoDetect || output == kOutputNoSound || output == kOutputWavWriter || output == kOutputCapture;
    // Plug-in handles start at the base: with two registered, base and base + 1 are valid.
    const bool valid =
        builtIn || (output >= kOutputPluginBase && size_t(output - kOutputPluginBase) < m_OutputPlugins.size());
    return SetBeforeInit(m_Initialised, m_Output, output, valid, &AudioKitFaults::refusedOutputs);
}

FMOD_RESULT System::getOutput(int* output)
{
    return AudioKitGetField("System::getOutput", m_Lock, m_Output, output);
}

FMOD_RESULT System::getNumDrivers(int* count)
{
    AUDIOKIT_ENTER("System::getNumDrivers");
    if (count == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    // A plug-in output counts as having exactly one driver, whatever devices the environment
    // lists.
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
            // The handle minus 100 is the plug-in's index; setOutput has already refused a handle
            // without a plug-in.
            AudioKitCopyText(name, nameLength, m_OutputPlugins[size_t(m_Output - 100)].name);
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
        AudioKitCopyText(name, nameLength, driver.name);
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
    // Checked against the list as it is at this moment, under the environment's lock, since
    // devices can come and go.
    if (driver < 0 || size_t(driver) >= environment.drivers.size())
        return kAudioErrInvalidParam;
    if (environment.faults.refusedDrivers.count(driver) != 0)
        return kAudioErrOutputInit;
    m_Driver = driver;
    return kAudioOk;
}

FMOD_RESULT System::getDriver(int* driver)
{
    return AudioKitGetField("System::getDriver", m_Lock, m_Driver, driver);
}

FMOD_RESULT System::setSpeakerMode(int speakerMode)
{
    AUDIOKIT_ENTER("System::setSpeakerMode");
    Lock lock(m_Lock);
    const bool valid = speakerMode >= 0 && speakerMode < kSpeakerModeCount;
    // Fixed once initialised: the device, the plug-in and the WAV header are all given the channel
    // count that follows from this mode.
    return SetBeforeInit(m_Initialised, m_SpeakerMode, speakerMode, valid, &AudioKitFaults::refusedSpeakerModes);
}

FMOD_RESULT System::getSpeakerMode(int* speakerMode)
{
    return AudioKitGetField("System::getSpeakerMode", m_Lock, m_SpeakerMode, speakerMode);
}

FMOD_RESULT System::setSoftwareFormat(int rate, int format, int, int, int resampler)
{
    AUDIOKIT_ENTER("System::setSoftwareFormat");
    Lock lock(m_Lock);
    const bool valid = rate >= 8000 && rate <= 192000;
    // The rate is the part that can be refused, so it goes first; format and resampler are stored
    // only after it is accepted, and a failed call changes nothing.
    const FMOD_RESULT result = SetBeforeInit(m_Initialised, m_Rate, rate, valid, &AudioKitFaults::refusedRates);
    if (result != kAudioOk)
        return result;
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
    // Zero is allowed and makes every playing voice virtual.
    return SetBeforeInit(m_Initialised, m_SoftwareChannels, count, count >= 0, nullptr);
}

FMOD_RESULT System::getSoftwareChannels(int* count)
{
    return AudioKitGetField("System::getSoftwareChannels", m_Lock, m_SoftwareChannels, count);
}

FMOD_RESULT System::setDSPBufferSize(unsigned length, int count)
{
    AUDIOKIT_ENTER("System::setDSPBufferSize");
    Lock lock(m_Lock);
    // The length is in frames per block and sets the step in which the DSP clock advances.
    const bool valid = length >= 64 && length <= 16384 && count >= 1;
    const FMOD_RESULT result = SetBeforeInit(m_Initialised, m_BufferLength, length, valid, nullptr);
    if (result != kAudioOk)
        return result;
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
    // ReadResource looks at the open callback alone to decide whether this set is used. An open
    // callback without a read callback therefore makes file sounds fail.
    m_FileOpen = open;
    m_FileClose = close;
    m_FileRead = read;
    m_FileSeek = seek;
    return kAudioOk;
}

FMOD_RESULT System::setFileWriter(AudioKitFileWriteOpenCallback open, AudioKitFileWriteCallback write, AudioKitFileSeekCallback seek, AudioKitFileCloseCallback close)
{
    AUDIOKIT_ENTER("System::setFileWriter");
    // All four or none: a writer that cannot seek back could not finish its header.
    if ((open == nullptr) != (write == nullptr) || (open == nullptr) != (seek == nullptr) || (open == nullptr) != (close == nullptr))
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    // The file is opened in init, and its handle means something only to the callbacks that opened
    // it, so they cannot be swapped while it is in use.
    if (m_Initialised)
        return kAudioErrInitialized;
    m_WriteOpen = open;
    m_Write = write;
    m_WriteSeek = seek;
    m_WriteClose = close;
    return kAudioOk;
}

FMOD_RESULT System::setCallback(AudioKitSystemCallback callback)
{
    return AudioKitSetField("System::setCallback", m_Lock, m_Callback, callback);
}

FMOD_RESULT System::set3DRolloffCallback(AudioKitRolloffCallback callback)
{
    return AudioKitSetField("System::set3DRolloffCallback", m_Lock, m_RolloffCallback, callback);
}

FMOD_RESULT System::set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale)
{
    AUDIOKIT_ENTER("System::set3DSettings");
    Lock lock(m_Lock);
    // The 3D values take effect at the next update, which recomputes gain and Doppler for every 3D
    // voice.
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
    // The slots are position, velocity, forward and up, and Update3D reads them by these indices.
    // A null argument leaves its slot unchanged.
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
    // The description is copied. The first plug-in gets handle 100 and the second 101; index =
    // handle - 100 depends on entries keeping their place.
    m_OutputPlugins.push_back(*description);
    *handle = unsigned(100 + m_OutputPlugins.size() - 1);
    return kAudioOk;
}

FMOD_RESULT System::createOutputInstance(unsigned handle)
{
    AUDIOKIT_ENTER("System::createOutputInstance");
    Lock lock(m_Lock);
    // The lower bound is tested first because the handle is unsigned: 99 - 100 would wrap to a
    // huge number.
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
    // Everything the threads use is prepared under the lock before they start; they block on that
    // lock until init returns. The checks that can refuse come before the graph is built, so a
    // refused init leaves no units behind.
    AUDIOKIT_ENTER("System::init");
    Lock lock(m_Lock);
    if (m_Initialised)
        return kAudioErrInitialized;
    // Zero is accepted; AcquireChannel then finds no voice for any play.
    if (maxChannels < 0 || maxChannels > 4093)
        return kAudioErrInvalidParam;
    AudioKitEnvironment& environment = GetAudioKitEnvironment();
    AudioKitDevice* device = nullptr;
    {
        std::lock_guard<std::mutex> guard(environment.lock);
        // Asked again here because a default never went through its setter, and a fault may have
        // been injected after the setter ran.
        if (environment.faults.refusedOutputs.count(m_Output) != 0 || environment.faults.refusedDrivers.count(m_Driver) != 0 || environment.faults.refusedRates.count(m_Rate) != 0 || environment.faults.refusedSpeakerModes.count(m_SpeakerMode) != 0)
            return kAudioErrOutputInit;
        // A plug-in output does not need a device, so an empty driver list stops only the built-in
        // outputs.
        if (m_Output < 100 && environment.drivers.empty())
            return kAudioErrOutputInit;
        m_Clock = environment.clock;
        m_PumpMode = environment.pumpMode;
        m_DSPClock = environment.initialDSPClock;
        // Only the pointer is taken here; the device is opened further down, after the
        // environment's lock is gone.
        device = environment.device;
    }
    // Without a device, automatic selection lands on the silent output.
    m_ActiveOutput = m_Output == kOutputAutoDetect ? kOutputNoSound : m_Output;
    if (m_ActiveOutput >= 100)
    {
        const AudioKitOutputDescription& plugin = m_OutputPlugins[size_t(m_ActiveOutput - 100)];
        int format = kFormatPcmFloat;
        // A plug-in may refuse the rate and channel count; its own result is then what init
        // returns.
        if (plugin.init != nullptr)
        {
            FMOD_RESULT result = plugin.init(this, m_Rate, OutputChannels(), &format, plugin.userData);
            if (result != kAudioOk)
                return result;
        }
    }
    if (m_ActiveOutput == kOutputWavWriter && !OpenWriter())
        return kAudioErrOutputInit;
    // A device that cannot play leaves the mix to the output alone; the device says why.
    m_Device = device != nullptr && device->Open(m_Rate, OutputChannels()) ? device : nullptr;
    m_MaxChannels = maxChannels;
    m_OutputUnit = AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindOutput, "Output");
    // The system's list owns the unit: close frees whatever is in it.
    m_DSPs.push_back(m_OutputUnit);
    // The global reverb hears the voices' sends and adds only its tail; silent until given a level.
    m_Reverb = CreateBuiltin(kDSPTypeReverb, "SFX Reverb");
    for (int index : {kReverbWetLevel, kReverbDryLevel})
    {
        // Written in both places so that getParameter reports the same level the effect works
        // with.
        m_Reverb->m_Parameters[size_t(index)] = -80.0f;
        m_Reverb->m_Effect->SetParameter(index, -80.0f);
    }
    m_Master = AudioKitMemory::New<ChannelGroup>(kMemoryPersistent, this, "ChannelGroup");
    m_Groups.push_back(m_Master);
    // The output unit pulls two things: the head of the master group, under which voices and
    // groups hang, and the global reverb.
    m_OutputUnit->Connect(m_Master->m_Head, nullptr);
    m_OutputUnit->Connect(m_Reverb, nullptr);
    // Counters and flags are reset because a system can be initialised again after close. New
    // units carry a stamp of all ones, so block 0 is not mistaken for one already pulled.
    m_Capture.clear();
    m_Quit = false;
    m_PumpRequested = 0;
    m_BlocksMixed = 0;
    m_MixerCpu = 0;
    // Static, so it outlives any system that uses it. It serves when the environment supplies no
    // clock.
    static AudioKitSteadyClock steadyClock;
    if (m_Clock == nullptr)
        m_Clock = &steadyClock;
    // Real-time mixing counts its due blocks from here, so this must be set before the mixer
    // thread runs.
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
        // Set under the lock so that a thread between testing the flag and going to sleep cannot
        // miss the wake-up.
        m_Quit = true;
        m_MixerWake.notify_all();
        m_LoaderWake.notify_all();
    }
    // Joined with the lock released, because each thread needs it to leave its wait. A caller that
    // holds m_Lock here would wait forever.
    if (m_Mixer.joinable())
        m_Mixer.join();
    if (m_Loader.joinable())
        m_Loader.join();
}

FMOD_RESULT System::close()
{
    AUDIOKIT_ENTER("System::close");
    // A second close, or the one inside release, then has nothing to do and succeeds.
    if (!m_Initialised)
        return kAudioOk;
    // From here on nothing mixes or decodes, so the objects can be taken apart on this thread
    // alone.
    StopThreads();
    Lock lock(m_Lock);
    // Comes after the mixer has stopped: only then is the frame count written into the header
    // final.
    CloseWriter();
    if (m_Device != nullptr)
        m_Device->Close();
    m_Device = nullptr;
    // No update follows: every voice ends here and its owner hears of it now, once, on this thread.
    // A callback may start another voice; a few rounds settle that.
    for (int round = 0; round < 4; ++round)
    {
        for (size_t i = 0; i < m_Channels.size(); ++i)
            if (m_Channels[i]->m_InUse && !m_Channels[i]->m_Ended)
                EndChannel(m_Channels[i]);
        if (m_EndQueue.empty())
            break;
        // DeliverEnd takes its voice off the queue, so the front is a new one each time round.
        while (!m_EndQueue.empty())
            DeliverEnd(m_EndQueue.front(), lock);
    }
    // Sounds go before voices, since ReleaseSound walks m_Channels. It also removes sub-sounds
    // from the list, which is why the last entry is looked up afresh each time and no iterator is
    // kept.
    while (!m_Sounds.empty())
        ReleaseSound(m_Sounds.back(), lock);
    for (Channel* channel : m_Channels)
        AudioKitMemory::Delete(channel, kMemoryPersistent);
    m_Channels.clear();
    m_EndQueue.clear();
    for (ChannelGroup* group : m_Groups)
        AudioKitMemory::Delete(group, kMemoryPersistent);
    m_Groups.clear();
    // Units go last. A unit's destructor cuts its links to neighbours, which are either still
    // alive or have already cut theirs.
    for (DSP* dsp : m_DSPs)
    {
        // Custom units hear of their end here just as in DSP::release, so their creator can free
        // what belongs to them.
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
    // The environment is asked first, so the question is put even when no callback is installed.
    if (GetAudioKitEnvironment().TakeDeviceListChanged() && m_Callback != nullptr)
    {
        AudioKitSystemCallback callback = m_Callback;
        // The callback runs without the lock, so it may call into the system and does not hold up
        // the mixer. The local copy stays good if setCallback is called meanwhile.
        lock.unlock();
        callback(this, kDeviceListChangedCallback, nullptr, nullptr);
        lock.lock();
    }
    Update3D(lock);
    // Also delivers the ends that the callbacks themselves cause, since the queue is tested again
    // each time.
    while (!m_EndQueue.empty())
        DeliverEnd(m_EndQueue.front(), lock);
    return kAudioOk;
}

namespace
{
float Dot(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

FMOD_VECTOR Cross(const FMOD_VECTOR& a, const FMOD_VECTOR& b)
{
    // Crossing up (0, 1, 0) with forward (0, 0, 1) gives (1, 0, 0), which is the right-hand side
    // Update3D needs; swapping the arguments would mirror the pan.
    return FMOD_VECTOR{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

const float kSpeedOfSound = 340.0f;  // metres per second
}

// 3D voices, once per update: distance attenuation (the rolloff callback's, else an inverse law
// scaled by the rolloff setting), pan from the side the voice is on, Doppler from both velocities.
void System::Update3D(Lock& lock)
{
    const FMOD_VECTOR listener = m_Listener[0];
    const FMOD_VECTOR listenerVelocity = m_Listener[1];
    FMOD_VECTOR forward = m_Listener[2], up = m_Listener[3];
    // A listener whose direction is all zero gets a usable one, looking along z with y up.
    if (Dot(forward, forward) == 0.0f)
        forward = FMOD_VECTOR{0.0f, 0.0f, 1.0f};
    if (Dot(up, up) == 0.0f)
        up = FMOD_VECTOR{0.0f, 1.0f, 0.0f};
    // Left-handed: x to the right of a listener looking along z with y up.
    const FMOD_VECTOR right = Cross(up, forward);
    // Zero when up and forward are parallel; the pan then stays in the middle instead of dividing
    // by zero.
    const float rightLength = std::sqrt(Dot(right, right));
    // A member list, so that its memory is reused from one update to the next.
    m_3DWork.clear();
    for (Channel* channel : m_Channels)
    {
        if (!channel->m_InUse || channel->m_Ended || (channel->m_Mode & kMode3D) == 0)
            continue;
        const FMOD_VECTOR offset = {channel->m_Position3D.x - listener.x, channel->m_Position3D.y - listener.y, channel->m_Position3D.z - listener.z};
        const float distance = std::sqrt(Dot(offset, offset));
        // The cosine of the angle between the voice and the right-hand side. With the listener at
        // the origin, a voice at (3, 0, 4) is 5 away and gets 3 / 5 = 0.6. The clamp takes up
        // rounding just past 1, and a voice exactly at the listener is centred.
        channel->m_3DPan = distance > 0.0f && rightLength > 0.0f ? std::min(1.0f, std::max(-1.0f, Dot(offset, right) / (distance * rightLength))) : 0.0f;
        // Kept above zero because the gain below divides by an expression that starts with it.
        const float minDistance = std::max(channel->m_MinDistance, 1e-6f);
        // Nearer than the minimum the gain stays 1, and past the maximum it falls no further. The
        // upper bound is lifted to the minimum if it was set lower.
        const float clamped = std::min(std::max(distance, minDistance), std::max(channel->m_MaxDistance, minDistance));
        // With a minimum of 1 and a rolloff scale of 1, a voice at distance 4 gets 1 / (1 + 3) =
        // 0.25. A rolloff scale of 0 switches the attenuation off.
        channel->m_3DGain = minDistance / (minDistance + m_Rolloff * (clamped - minDistance));
        channel->m_Doppler = 1.0f;
        if (m_Doppler > 0.0f && distance > 0.0f)
        {
            // Speeds along the line from the voice to the listener.
            const FMOD_VECTOR toListener = {-offset.x / distance, -offset.y / distance, -offset.z / distance};
            // The distance factor is units per metre: at 100 units to the metre, sound travels
            // 34000 units per second.
            const float speed = kSpeedOfSound * m_DistanceFactor;
            const float source = Dot(channel->m_Velocity3D, toListener) * m_Doppler;
            const float receiver = Dot(listenerVelocity, toListener) * m_Doppler;
            // A source speed is positive when the voice approaches, a receiver speed when the
            // listener moves away. Approaching at 34 against 340 gives 340 / 306, about 1.11. The
            // divisor stays at 1 percent of the speed of sound or more, so a voice at or beyond
            // that speed cannot make it zero or negative.
            const float factor = (speed - receiver) / std::max(speed - source, speed * 0.01f);
            channel->m_Doppler = std::min(std::max(factor, 0.0f), 100.0f);
        }
        m_3DWork.push_back(std::make_pair(channel, distance));
    }
    AudioKitRolloffCallback rolloff = m_RolloffCallback;
    // Without a callback the inverse law's gain, already stored on the voice, stands.
    if (rolloff == nullptr || m_3DWork.empty())
        return;
    // The engine works out attenuation itself; it answers without calling back into the kit's lock.
    AudioKitVector<std::pair<Channel*, float>> work;
    // Moved to a local list because the lock is about to be released and another update could
    // clear the member meanwhile. The swap at the end gives the memory back.
    work.swap(m_3DWork);
    lock.unlock();
    // The second value goes in as the distance and comes out as the gain.
    for (std::pair<Channel*, float>& entry : work)
        entry.second = rolloff(entry.first, entry.second);
    lock.lock();
    // The voices may have changed while the lock was free, hence the second look. An answer that
    // is not finite keeps the inverse law's gain, and a negative one becomes silence.
    for (const std::pair<Channel*, float>& entry : work)
        if (entry.first->m_InUse && std::isfinite(entry.second))
            entry.first->m_3DGain = std::max(0.0f, entry.second);
    work.swap(m_3DWork);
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
    // New groups hang below the master at once, so that their sound reaches the output without
    // further calls.
    m_Master->AttachGroup(created);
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
    // Copies the structure but not the parameter table it points to. setParameter reads that table
    // later for its ranges, so the creator must keep it alive as long as the unit.
    created->m_Description = *description;
    created->m_UserData = description->userData;
    // A negative count is taken as none. Without a table the parameters start at zero.
    created->m_Parameters.resize(size_t(std::max(0, description->numParameters)));
    for (int i = 0; i < description->numParameters && description->parameters != nullptr; ++i)
        created->m_Parameters[size_t(i)] = description->parameters[i].defaultValue;
    m_DSPs.push_back(created);
    if (description->create != nullptr)
    {
        // Runs with the lock held and the unit already filled in, so the callback can read its
        // user data and parameters.
        FMOD_RESULT result = description->create(created);
        if (result != kAudioOk)
        {
            // A unit that refuses its creation is deleted without its release callback being
            // called.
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
    // An effect without a name is an unknown type.
    if (dsp == nullptr || AudioKitEffect::Name(type) == nullptr)
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    DSP* created = CreateBuiltin(type, AudioKitEffect::Name(type));
    if (created == nullptr)
        return kAudioErrMemory;
    *dsp = created;
    return kAudioOk;
}

DSP* System::CreateBuiltin(int type, const char* name)
{
    // The effect is built for the current rate; its callers run it only when init has accepted the
    // rate or already finished.
    AudioKitEffect* effect = AudioKitEffect::Create(type, m_Rate);
    DSP* created = effect != nullptr ? AudioKitMemory::New<DSP>(kMemoryPersistent, this, DSP::kKindBuiltin, name) : nullptr;
    if (created == nullptr)
    {
        // The effect has no unit to own it yet, so it has to be freed here.
        AudioKitEffect::Destroy(effect);
        return nullptr;
    }
    created->m_Type = type;
    created->m_Effect = effect;
    int count = 0;
    // The table gives setParameter the ranges to clamp to, for built-in units as for custom ones.
    created->m_Description.parameters = AudioKitEffect::Parameters(type, &count);
    created->m_Description.numParameters = count;
    for (int i = 0; i < count; ++i)
        created->m_Parameters.push_back(created->m_Description.parameters[i].defaultValue);
    m_DSPs.push_back(created);
    return created;
}

FMOD_RESULT System::createSound(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    AUDIOKIT_ENTER("System::createSound");
    return CreateSoundCommon(nameOrData, mode, info, sound);
}

FMOD_RESULT System::createStream(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    AUDIOKIT_ENTER("System::createStream");
    // Only a user-created sound acts on the stream bit when it is opened; files and memory are
    // decoded whole either way.
    return CreateSoundCommon(nameOrData, mode | kModeCreateStream, info, sound);
}

FMOD_RESULT System::CreateSoundCommon(const char* nameOrData, unsigned mode, AudioKitCreateSoundInfo* info, Sound** sound)
{
    const bool user = (mode & kModeOpenUser) != 0;
    if (sound == nullptr || (nameOrData == nullptr && !user))
        return kAudioErrInvalidParam;
    *sound = nullptr;
    // Memory carries no size of its own, so the info has to state it.
    if ((mode & kModeOpenMemory) != 0 && (info == nullptr || info->length == 0))
        return kAudioErrInvalidParam;
    // A user-created sound says in the info what its callback delivers.
    if (user && (info == nullptr || info->numchannels < 1 || info->numchannels > 8 || info->defaultfrequency <= 0 || WavReader::BytesPerSample(info->format) == 0 || info->length == 0))
        return kAudioErrInvalidParam;
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        if (environment.faults.failNextCreateSoundFormat)
        {
            // The fault works once: it is cleared before the error is returned, and the next call
            // goes through.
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
        // Copied, so the caller's structure may go away even while a non-blocking open is still
        // queued.
        created->m_Info = *info;
        created->m_UserData = info->userdata;
    }
    // The bytes are not copied: the caller must keep them until the sound has been opened. A name
    // too long for its field is cut and still ends in a zero.
    if ((mode & kModeOpenMemory) != 0)
        created->m_Memory = nameOrData;
    else if (nameOrData != nullptr)
        std::strncpy(created->m_Name, nameOrData, sizeof(created->m_Name) - 1);
    m_Sounds.push_back(created);

    if ((mode & kModeNonBlocking) != 0)
    {
        // Lets ReleaseSound know that the work can simply be taken off the queue. The caller gets
        // the sound before it is loaded and follows its progress with getOpenState.
        created->m_Queued = true;
        m_LoadQueue.push_back(created);
        m_LoaderWake.notify_all();
        *sound = created;
        return kAudioOk;
    }
    // A blocking open reads outside the lock so that the mixer keeps running; the sound is not visible
    // to anyone else until it is returned.
    created->m_OnLoader = true;
    // With m_OnLoader set, a close on another thread waits in ReleaseSound for this open to finish
    // instead of deleting a sound that is still being written.
    lock.unlock();
    FMOD_RESULT result = OpenSound(created, created->m_Name);
    lock.lock();
    created->m_OnLoader = false;
    // Wakes whoever waits to release this sound.
    m_LoaderDone.notify_all();
    if (result != kAudioOk)
    {
        // A failed blocking open leaves nothing behind: the sound is deleted and the caller's
        // pointer stays null.
        ReleaseSound(created, lock);
        return result;
    }
    *sound = created;
    return kAudioOk;
}

FMOD_RESULT System::ReadResource(Sound* sound, const char* name, AudioKitVector<uint8_t, kMemoryStreamFile>& bytes)
{
    const AudioKitCreateSoundInfo& info = sound->m_Info;
    // The sound's own callbacks come first, then the system's, then stdio. The open callback
    // decides for the whole set, because a handle must not reach functions that did not create it.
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
    // The min keeps the unsigned subtraction from wrapping when the offset lies past the end. In a
    // file of 1000 bytes with offset 200, a length of 300 reads 300 bytes, while a length of 0 or
    // 2000 reads the remaining 800.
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
            // Read in pieces of at most 65536 bytes.
            const unsigned want = unsigned(std::min<size_t>(length - done, 65536));
            FMOD_RESULT readResult = read(handle, bytes.data() + done, want, &got, userData);
            // Counts no more than was asked for, so a callback that reports too much cannot push
            // the position past the buffer.
            done += std::min<size_t>(got, want);
            // End of file is not an error here: the bytes read so far are the result. Stopping
            // when nothing arrived keeps the loop from running forever.
            if (readResult == kAudioErrFileEof || got == 0)
                break;
            if (readResult != kAudioOk)
            {
                result = readResult;
                break;
            }
        }
        // Cuts the buffer to what really arrived, so the decoder does not take trailing zeros for
        // data.
        bytes.resize(done);
    }
    // Reached after a failed seek or read as well, so an opened file is closed on every path.
    if (close != nullptr)
        close(handle, userData);
    return result;
}

FMOD_RESULT System::OpenUserSound(Sound* sound)
{
    const AudioKitCreateSoundInfo& info = sound->m_Info;
    const unsigned bytesPerSample = WavReader::BytesPerSample(info.format);
    // Cannot be zero: CreateSoundCommon has already refused unknown formats and channel counts
    // outside 1 to 8.
    const unsigned frameBytes = bytesPerSample * unsigned(info.numchannels);
    const bool endless = info.length == 0xFFFFFFFFu;
    const bool stream = (sound->m_Mode & kModeCreateStream) != 0;
    // 16-bit stereo has 4 bytes to a frame, so a length of 4000 gives 1000 frames. Leftover bytes
    // that do not fill a frame are dropped. A length of all ones stands for a stream without an
    // end.
    const unsigned frames = endless ? 0xFFFFFFFFu : info.length / frameBytes;
    FMOD_RESULT result = kAudioOk;
    DecodedPcm pcm;
    pcm.channels = info.numchannels;
    pcm.frequency = info.defaultfrequency;
    pcm.format = info.format;
    pcm.bits = int(bytesPerSample * 8);
    pcm.frames = frames;
    if (endless && !stream)
        result = kAudioErrInvalidParam;  // a sample is read whole, so it needs an end
    if (result == kAudioOk && !stream)
    {
        // The length is the creator's word; one too large for memory fails the open.
        try
        {
            // Starts as silence, which is also what a sound without a read callback keeps.
            pcm.samples.assign(size_t(frames) * size_t(info.numchannels), 0.0f);
        }
        catch (const std::bad_alloc&)
        {
            result = kAudioErrMemory;
        }
    }
    if (result == kAudioOk && !stream)
    {
        // The creator's decode buffer size is in frames; 1024 is used when it is zero.
        const unsigned chunk = info.decodebuffersize != 0 ? info.decodebuffersize : 1024u;
        AudioKitVector<uint8_t, kMemoryStreamDecode> bytes;
        for (unsigned done = 0; done < frames && info.pcmreadcallback != nullptr;)
        {
            const unsigned count = std::min(chunk, frames - done);
            // Cleared for each piece, so a callback that fills only part of it leaves zeros and
            // not the previous piece's data.
            bytes.assign(size_t(count) * frameBytes, 0);
            // Called without the lock and before the sound is ready. Any result but success ends
            // the reading and fails the open.
            result = info.pcmreadcallback(sound, bytes.data(), unsigned(bytes.size()));
            if (result != kAudioOk)
                break;
            // The target position counts samples, hence the frames done times the channels.
            WavReader::ToFloat(bytes.data(), size_t(count) * size_t(info.numchannels), info.format, pcm.samples.data() + size_t(done) * size_t(info.numchannels));
            done += count;
        }
    }
    // Only the publishing needs the lock; the callbacks above may take as long as they like
    // without stopping the mixer.
    Lock lock(m_Lock);
    sound->m_OpenResult = result;
    if (result != kAudioOk)
    {
        sound->m_OpenState.store(kOpenStateError, std::memory_order_release);
        return result;
    }
    // For a stream this passes on format, length and rate only; its samples are empty and arrive
    // later through ReadStream.
    PublishPcm(sound, pcm);
    sound->m_UserStream = stream;
    sound->m_Endless = endless;
    // Stored last and with release order, so a thread that sees the sound as ready also sees the
    // fields written before it.
    sound->m_OpenState.store(kOpenStateReady, std::memory_order_release);
    return kAudioOk;
}

FMOD_RESULT System::OpenSound(Sound* sound, const char* name)
{
    // Reading and decoding below run without the lock, which is taken only to publish. The outcome
    // is kept on the sound too, because the loader thread does not look at the returned value.
    if ((sound->m_Mode & kModeOpenUser) != 0)
        return OpenUserSound(sound);
    LoadedAudio loaded;
    FMOD_RESULT result;
    if (sound->m_Memory != nullptr)
    {
        result = DecodeBytes(static_cast<const uint8_t*>(sound->m_Memory), sound->m_Info.length, loaded);
    }
    else
    {
        // The raw bytes live only until they are decoded; the sound keeps the decoded samples.
        AudioKitVector<uint8_t, kMemoryStreamFile> bytes;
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
    // A bank gets no samples of its own, so its channel count stays 0, by which playSound
    // recognises that it cannot be played directly.
    if (!loaded.isBank)
        PublishPcm(sound, loaded.pcm);
    for (DecodedPcm& pcm : loaded.subSounds)
    {
        Sound* sub = AudioKitMemory::New<Sound>(kMemoryPersistent, this);
        sub->m_Parent = sound;
        // Sub-sounds are decoded already, so the non-blocking bit means nothing for them.
        sub->m_Mode = sound->m_Mode & ~kModeNonBlocking;
        // The parent's name is cut to 200 characters to leave room for the number. The third entry
        // of "steps" is called "steps#2".
        std::snprintf(sub->m_Name, sizeof(sub->m_Name), "%.200s#%d", sound->m_Name, int(sound->m_SubSounds.size()));
        PublishPcm(sub, pcm);
        // Each sub-sound is in the system's list, which makes it playable, and in the bank's,
        // which releases it along with the bank.
        m_Sounds.push_back(sub);
        sub->m_OpenState.store(kOpenStateReady, std::memory_order_release);
        sound->m_SubSounds.push_back(sub);
    }
    // The bank becomes ready after its last sub-sound is in place, so a caller that sees it ready
    // finds the complete list.
    sound->m_OpenState.store(kOpenStateReady, std::memory_order_release);
    return kAudioOk;
}

void System::PublishPcm(Sound* sound, DecodedPcm& pcm)
{
    // The samples are moved, not copied; the caller's PCM is empty afterwards.
    sound->m_Samples = std::move(pcm.samples);
    sound->m_Channels = pcm.channels;
    sound->m_Frames = pcm.frames;
    sound->m_Format = pcm.format;
    sound->m_Bits = pcm.bits;
    sound->m_Type = 1;
    sound->m_Frequency = float(pcm.frequency);
    sound->m_LoopStart = 0;
    // The loop end is the last frame itself: 1000 frames loop from 0 to 999. The test keeps an
    // empty sound from wrapping to the largest unsigned value.
    sound->m_LoopEnd = pcm.frames > 0 ? pcm.frames - 1 : 0;
}

// Must be called with the lock held, and may let go of it while waiting, so callers cannot count
// on the state they saw before the call.
void System::ReleaseSound(Sound* sound, Lock& lock)
{
    // Work still queued for the loader is cancelled; work the loader is doing is waited for, since
    // the loader writes into the sound, and so is a stream read the mixer has in progress.
    if (sound->m_Queued)
    {
        m_LoadQueue.erase(std::find(m_LoadQueue.begin(), m_LoadQueue.end(), sound));
        sound->m_Queued = false;
    }
    // Tested again after each wake-up, since the same signal also reports other sounds and stream
    // reads.
    while (sound->m_OnLoader || sound->m_Readers > 0)
        m_LoaderDone.wait(lock);
    for (Sound* sub : sound->m_SubSounds)
    {
        // Cleared first, so that the nested release does not erase the sub-sound from the list
        // this loop is walking.
        sub->m_Parent = nullptr;
        ReleaseSound(sub, lock);
    }
    sound->m_SubSounds.clear();
    // A sub-sound released on its own leaves its bank's list; the bank would otherwise release it
    // a second time.
    if (sound->m_Parent != nullptr)
    {
        AudioKitVector<Sound*>& siblings = sound->m_Parent->m_SubSounds;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), sound), siblings.end());
    }
    // Playing voices point at the samples, so they end before the sound is deleted. Their owners
    // are told at the next update.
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
        // A voice that has ended still counts until its end has been delivered, so a full system
        // gets free voices only through update.
        if (channel->m_InUse)
            ++inUse;
        else if (free == nullptr)
            free = channel;
    }
    if (inUse >= m_MaxChannels)
        return nullptr;
    // The list grows only when no voice is free, so it never holds more than m_MaxChannels. Voices
    // are not deleted before close, which keeps their addresses valid.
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
    // Destroyed and built again in place, which returns every member to its default while the
    // address stays the same. A pointer kept from the earlier play therefore refers to the new
    // one.
    free->~Channel();
    new (free) Channel(this, head, source);
    free->m_InUse = true;
    // Increases with every play, so ChooseVirtualVoices can tell the older of two otherwise equal
    // voices.
    free->m_Order = ++m_PlayOrder;
    return free;
}

void System::StartChannel(Channel* channel, bool paused)
{
    channel->m_Paused = paused;
    // Last step of a play: the voice is filled in completely before it becomes part of the graph.
    m_Master->AttachChannel(channel);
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
            // Works once; the next play goes through.
            environment.faults.nextPlaySoundResult = kAudioOk;
            return injected;
        }
    }
    // Compares addresses without reading the sound, so a pointer to one already released is
    // refused and not followed.
    if (std::find(m_Sounds.begin(), m_Sounds.end(), sound) == m_Sounds.end())
        return kAudioErrInvalidHandle;
    // A failed open reports its own error, while one still under way reports that it is not ready.
    if (!sound->Ready())
        return sound->m_OpenState.load() == kOpenStateError ? sound->m_OpenResult : kAudioErrNotReady;
    if (!sound->m_SubSounds.empty() && sound->m_Channels == 0)
        return kAudioErrInvalidParam;
    // Acquired before a stream is taken over: when no voice is free, the channel already playing
    // the stream goes on undisturbed.
    Channel* voice = AcquireChannel();
    if (voice == nullptr)
        return kAudioErrChannelAlloc;
    if (sound->m_UserStream)
    {
        // A stream has one read position: a new play takes it over from the channel that had it.
        for (Channel* other : m_Channels)
            if (other != voice && other->m_InUse && !other->m_Ended && other->m_Sound == sound)
                EndChannel(other);
        // Begins at the first frame, and makes a read still in flight for the old channel discard
        // its bytes.
        RestartStream(sound, 0);
    }
    voice->m_Sound = sound;
    // Copied at the start, so later changes to the sound's defaults do not touch a voice that is
    // already playing.
    voice->m_Frequency = sound->m_Frequency;
    voice->m_Volume = sound->m_DefaultVolume;
    voice->m_Pan = sound->m_DefaultPan;
    voice->m_Priority = sound->m_DefaultPriority;
    // The voice takes over only looping and 3D from the sound. Anything but normal looping counts
    // as looping off.
    voice->m_Mode = ((sound->m_Mode & kModeLoopNormal) != 0 ? kModeLoopNormal : kModeLoopOff) | (sound->m_Mode & kMode3D);
    // EndChannel takes this back.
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
    // The unit generates at the mix rate, so the voice starts with that as its frequency.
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
    // Paused voices count as playing; ended ones do not, even while their callback is still to
    // come.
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
    // The 64-bit frame count goes out in two halves, so the caller rebuilds it as hi * 2^32 + lo.
    // The clock moves by a whole block at a time.
    Lock lock(m_Lock);
    *hi = unsigned(m_DSPClock >> 32);
    *lo = unsigned(m_DSPClock & 0xFFFFFFFFu);
    return kAudioOk;
}

FMOD_RESULT System::setUserData(void* userData)
{
    return AudioKitSetField("System::setUserData", m_Lock, m_UserData, userData);
}

FMOD_RESULT System::getUserData(void** userData)
{
    return AudioKitGetField("System::getUserData", m_Lock, m_UserData, userData);
}

FMOD_RESULT System::pump(unsigned blocks)
{
    AUDIOKIT_ENTER("System::pump");
    Lock lock(m_Lock);
    if (!m_Initialised)
        return kAudioErrUninitialized;
    // Outside pump mode the mixer follows the clock and would never work off the request.
    if (!m_PumpMode)
        return kAudioErrUnsupported;
    m_PumpRequested += blocks;
    m_MixerWake.notify_all();
    // Returns when the mixer has done all the blocks asked for. The mixer also clears the count
    // when it quits, so a caller is not left waiting by close.
    while (m_PumpRequested != 0)
        m_MixerDone.wait(lock);
    return kAudioOk;
}

FMOD_RESULT System::getMixerCpuTime(uint64_t* nanoseconds)
{
    return AudioKitGetField("System::getMixerCpuTime", m_Lock, m_MixerCpu, nanoseconds);
}

FMOD_RESULT System::getCaptured(const float** samples, size_t* count)
{
    AUDIOKIT_ENTER("System::getCaptured");
    if (samples == nullptr || count == nullptr)
        return kAudioErrInvalidParam;
    // The pointer leads straight into the capture buffer: the next captured block may move it, and
    // clearCaptured empties it. The count is in samples, not frames.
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
    // Taken off the list before it is deleted, or close would free it again.
    auto found = std::find(m_DSPs.begin(), m_DSPs.end(), dsp);
    if (found != m_DSPs.end())
        m_DSPs.erase(found);
    AudioKitMemory::Delete(dsp, kMemoryPersistent);
}

void System::DestroyGroup(ChannelGroup* group)
{
    // The group's own units go first, while the group can still be asked for them.
    DestroyDSP(group->m_Head);
    DestroyDSP(group->m_Mix);
    auto found = std::find(m_Groups.begin(), m_Groups.end(), group);
    if (found != m_Groups.end())
        m_Groups.erase(found);
    AudioKitMemory::Delete(group, kMemoryPersistent);
}

void System::EndChannel(Channel* channel)
{
    // Ending is separate from reuse: the voice leaves the graph and its sound now, but m_InUse
    // stays set until DeliverEnd has told the owner.
    channel->m_Ended = true;
    if (channel->m_Group != nullptr)
        channel->m_Group->DetachChannel(channel);
    if (channel->m_Sound != nullptr)
        --channel->m_Sound->m_Playing;
    // Cleared so that the sound or generator can be freed at once, without waiting for the
    // callback.
    channel->m_Sound = nullptr;
    channel->m_Generator = nullptr;
    // One end, one callback: a voice already in the queue is not added again.
    if (!channel->m_CallbackQueued)
    {
        channel->m_CallbackQueued = true;
        m_EndQueue.push_back(channel);
    }
}

void System::DeliverEnd(Channel* channel, Lock& lock)
{
    // Off the queue before the callback runs, so an update called from inside it does not deliver
    // the same end twice.
    auto queued = std::find(m_EndQueue.begin(), m_EndQueue.end(), channel);
    if (queued != m_EndQueue.end())
        m_EndQueue.erase(queued);
    if (!channel->m_CallbackQueued)
        return;
    channel->m_CallbackQueued = false;
    AudioKitChannelCallback callback = channel->m_Callback;
    if (callback != nullptr)
    {
        // Released so that the callback may start voices or release sounds, and so that the mixer
        // keeps running meanwhile.
        lock.unlock();
        callback(channel, kChannelEndCallback, nullptr, nullptr);
        lock.lock();
    }
    // Only now may the voice be reused: the callback was the owner's last look at it.
    channel->m_InUse = false;
}

void System::ChooseVirtualVoices()
{
    // A member list reused for every block, so ranking needs no new memory once it has grown.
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
    // Mute, from the voice or a group above it, counts as inaudible. The pan level blends the 3D
    // gain in: a gain of 0.2 at level 0.5 counts as 1 - 0.8 * 0.5 = 0.6.
    auto audibility = [](const Channel* c) {
        if (c->m_Mute || c->m_Group == nullptr || c->m_Group->ComposedMute())
            return 0.0f;
        // A far 3D voice is heard less and goes virtual first.
        const float spatial = (c->m_Mode & kMode3D) != 0 ? 1.0f + (c->m_3DGain - 1.0f) * c->m_PanLevel : 1.0f;
        return c->m_Volume * spatial * c->m_Group->ComposedVolume() * c->m_Group->ComposedAudibility();
    };
    // Priority decides first, then audibility, then age, with the older voice ahead. The last rule
    // keeps two equally loud voices from trading places from block to block.
    std::stable_sort(voices.begin(), voices.end(), [&](const Channel* a, const Channel* b) {
        if (a->m_Priority != b->m_Priority)
            return a->m_Priority < b->m_Priority;
        const float aa = audibility(a), ab = audibility(b);
        if (aa != ab)
            return aa > ab;
        return a->m_Order < b->m_Order;
    });
    // With 32 real voices and 40 playing, places 0 to 31 stay real and 32 to 39 become virtual.
    for (size_t i = 0; i < voices.size(); ++i)
        voices[i]->m_Virtual = int(i) >= m_SoftwareChannels;
}

// One unit's output for this block; null is silence. A unit that only passes on what it sums hands
// out its single full-mix input in place instead of copying it.
const float* System::Pull(DSP* unit)
{
    // A unit with several outputs is worked out once per block; later pulls get the same buffer.
    if (unit->m_Stamp == m_BlocksMixed)
        return unit->m_Result;
    // Stamped before the inputs are pulled, so a loop in the graph gets the result left from
    // before instead of recursing without end.
    unit->m_Stamp = m_BlocksMixed;
    const int channels = OutputChannels();
    const size_t samples = size_t(m_BufferLength) * size_t(channels);
    // At most one of the two is set: a borrowed buffer from the only input so far, or this unit's
    // own sum. While both are null the input is silent.
    const float* single = nullptr;
    float* sum = nullptr;
    // Turns a borrowed buffer, or silence, into a sum of this unit's own that can be added to.
    // Calling it again does nothing.
    auto materialise = [&]() {
        if (sum != nullptr)
            return;
        unit->m_In.resize(samples);
        sum = unit->m_In.data();
        if (single != nullptr)
            std::memcpy(sum, single, samples * sizeof(float));
        else
            std::fill(sum, sum + samples, 0.0f);
        single = nullptr;
    };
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
                // Both units are marked as done, because this path skips their own Pull. A later
                // pull in the same block would otherwise make the voice produce, and so advance, a
                // second time.
                input->m_Stamp = m_BlocksMixed;
                input->m_Result = nullptr;
                source->m_Stamp = m_BlocksMixed;
                source->m_Result = nullptr;
                materialise();
                source->m_Channel->Produce(sum, m_BufferLength, channels, m_DSPClock);
                continue;
            }
        }
        const float* in = Pull(input);
        if (in == nullptr)
            continue;
        const float mix = connection->m_Mix;
        // With A at full mix and B at 0.5, A's buffer is borrowed first. When B arrives, A is
        // copied into the sum and B is added at half level.
        if (sum == nullptr && single == nullptr && mix == 1.0f)
        {
            single = in;
            continue;
        }
        materialise();
        // The two buffers do not overlap; saying so lets the compiler add several samples at a
        // time.
        float* __restrict to = sum;
        const float* __restrict from = in;
        for (size_t s = 0; s < samples; ++s)
            to[s] += from[s] * mix;
    }
    if (unit == m_Reverb && m_ReverbLive && !m_ReverbReturn.empty())
    {
        // The sends of the block before: the reverb does not depend on where it sits in the graph.
        materialise();
        float* __restrict to = sum;
        const float* __restrict sends = m_ReverbReturn.data();
        for (size_t s = 0; s < samples; ++s)
            to[s] += sends[s];
    }
    const float* input = sum != nullptr ? sum : single;
    // Tested after the inputs were pulled, so the voices below an inactive unit keep moving on.
    if (!unit->m_Active)
    {
        unit->m_Result = nullptr;
    }
    else if (unit->m_Kind == DSP::kKindChannelSource)
    {
        // Cleared because Produce adds to what is already there.
        unit->m_Out.assign(samples, 0.0f);
        if (unit->m_Channel != nullptr)
            unit->m_Channel->Produce(unit->m_Out.data(), m_BufferLength, channels, m_DSPClock);
        unit->m_Result = unit->m_Out.data();
    }
    else if (unit->m_Kind == DSP::kKindCustom)
    {
        // Custom units always hand out their own buffer, which starts silent.
        materialise();
        // Cleared for each block, so a read callback that writes nothing gives silence and not the
        // block before.
        unit->m_Out.assign(samples, 0.0f);
        if (!unit->m_Bypass && unit->m_Description.read != nullptr)
            unit->m_Description.read(unit, unit->m_In.data(), unit->m_Out.data(), m_BufferLength, channels, channels);
        else
            unit->m_Out = unit->m_In;
        unit->m_Result = unit->m_Out.data();
    }
    else if (unit->m_Effect != nullptr && !unit->m_Bypass && (unit != m_Reverb || m_ReverbLive))
    {
        // The effect reads m_In, so even a single borrowed input has to be copied there first.
        materialise();
        unit->m_Out.resize(samples);
        unit->m_Effect->Process(unit->m_In.data(), unit->m_Out.data(), m_BufferLength, channels);
        unit->m_Result = unit->m_Out.data();
    }
    else if (unit == m_Reverb)
    {
        // An idle global reverb adds nothing (it has no dry path).
        unit->m_Result = nullptr;
    }
    else
    {
        // Other built-in units pass their sum through untouched.
        unit->m_Result = input;
    }
    // May point into another unit's buffer when the sum was only passed on, so it is good for this
    // block alone.
    return unit->m_Result;
}

// Seeks a stream: the next read starts at `frame`, and the set-position callback hears of it first.
void System::RestartStream(Sound* sound, unsigned frame)
{
    // A read in flight has moved the callback's own position on, so it is told even of the same frame.
    if (frame != sound->m_StreamRead || sound->m_StreamDone || !sound->m_Feed.empty() || sound->m_Readers > 0)
    {
        // A new stream started at frame 0 meets none of the conditions above, so its set-position
        // callback is not called.
        sound->m_SeekPending = true;
        sound->m_SeekTo = frame;
    }
    // What is left in the feed belongs to the old position, so the feed, its start and the read
    // position all move together.
    sound->m_Feed.clear();
    sound->m_FeedStart = frame;
    sound->m_StreamRead = frame;
    sound->m_StreamDone = false;
    // Tells a read that is under way without the lock that its bytes are no longer wanted.
    ++sound->m_Generation;
}

// One read of the stream's callback with the lock released. False when nothing came: the stream
// starves this block (54, not ready) or has ended.
bool System::ReadStream(Sound* sound, bool loop, Lock& lock)
{
    const AudioKitCreateSoundInfo& info = sound->m_Info;
    const int channels = sound->m_Channels;
    const unsigned frameBytes = WavReader::BytesPerSample(sound->m_Format) * unsigned(channels);
    if (!sound->m_Endless && sound->m_StreamRead >= sound->m_Frames)
    {
        // A stream without frames counts as done even when looping; starting over would never
        // yield anything.
        if (!loop || sound->m_Frames == 0)
        {
            sound->m_StreamDone = true;
            return false;
        }
        // A looping stream starts over; the channel's timeline goes on.
        sound->m_StreamRead = 0;
        sound->m_SeekPending = true;
        sound->m_SeekTo = 0;
    }
    const unsigned chunk = info.decodebuffersize != 0 ? info.decodebuffersize : 1024u;
    // The last piece is shorter: of 5000 frames in pieces of 1024, the read at 4096 asks for 904.
    const unsigned count = sound->m_Endless ? chunk : std::min(chunk, sound->m_Frames - sound->m_StreamRead);
    // Copied while the lock is held, because a seek from another thread may change these during
    // the callbacks.
    const bool seek = sound->m_SeekPending;
    const unsigned seekTo = sound->m_SeekTo;
    const unsigned generation = sound->m_Generation;
    sound->m_SeekPending = false;
    sound->m_ReadBytes.assign(size_t(count) * frameBytes, 0);
    // Keeps the sound, its info and its read buffer alive while the lock is released: ReleaseSound
    // waits until this is back to zero.
    ++sound->m_Readers;
    lock.unlock();
    // The position callback comes first, so the read that follows delivers data from the new
    // place.
    if (seek && info.pcmsetposcallback != nullptr)
        info.pcmsetposcallback(sound, 0, seekTo, FMOD_TIMEUNIT_PCM);
    const FMOD_RESULT result = info.pcmreadcallback != nullptr ? info.pcmreadcallback(sound, sound->m_ReadBytes.data(), unsigned(sound->m_ReadBytes.size())) : kAudioOk;
    lock.lock();
    --sound->m_Readers;
    // Stream reads share this signal with the loader; a release may be waiting for either.
    m_LoaderDone.notify_all();
    if (generation != sound->m_Generation)
        return false;  // sought meanwhile: these bytes belong to the old position
    // The position has not moved, so the same frames are asked for again at the next block.
    if (result == kAudioErrNotReady)
        return false;
    // Any other failure ends the stream; RestartStream is what clears the flag again.
    if (result != kAudioOk)
    {
        sound->m_StreamDone = true;
        return false;
    }
    // New frames go behind those still unread.
    const size_t at = sound->m_Feed.size();
    sound->m_Feed.resize(at + size_t(count) * size_t(channels));
    WavReader::ToFloat(sound->m_ReadBytes.data(), size_t(count) * size_t(channels), sound->m_Format, sound->m_Feed.data() + at);
    sound->m_StreamRead += count;
    return true;
}

// Before a block: every playing stream gets the frames the block will read, plus one to interpolate
// towards. The main thread may change channels while a read runs, so each step looks again.
void System::FeedStreams(Lock& lock)
{
    // Walked by index because the list may grow while a read has the lock released, which would
    // invalidate an iterator.
    for (size_t i = 0; i < m_Channels.size(); ++i)
    {
        Channel* channel = m_Channels[i];
        Sound* sound = channel->m_Sound;
        for (;;)
        {
            // The voice may have ended or been given another sound during the last read, so
            // everything is checked before the sound is touched again.
            if (!channel->m_InUse || channel->m_Ended || channel->m_Sound != sound || sound == nullptr || !sound->m_UserStream || channel->m_Group == nullptr)
                break;
            if (channel->m_Paused || channel->m_Group->ComposedPaused())
                break;
            const int channels = sound->m_Channels;
            // The position is fixed point, with whole frames in the upper 32 bits and the fraction
            // in the lower.
            const uint64_t current = channel->m_Position >> 32;
            uint64_t have = sound->m_Feed.size() / size_t(channels);
            if (current > sound->m_FeedStart)
            {
                // Frames the voice has passed are dropped, but never more than are there.
                const uint64_t drop = std::min(have, current - sound->m_FeedStart);
                sound->m_Feed.erase(sound->m_Feed.begin(), sound->m_Feed.begin() + long(drop * uint64_t(channels)));
                sound->m_FeedStart += drop;
                have -= drop;
            }
            // At frame 100 with a step of one frame and a block of 512, the block runs up to 612
            // and this gives 614, so frames 612 and 613 are in the feed as well.
            const uint64_t needEnd = ((channel->m_Position + channel->Step() * m_BufferLength) >> 32) + 2;
            if (sound->m_StreamDone || sound->m_FeedStart + have >= needEnd)
                break;
            // One read may bring less than the block needs, so this repeats until there is enough
            // or nothing more comes.
            if (!ReadStream(sound, (channel->m_Mode & kModeLoopNormal) != 0, lock))
                break;
        }
    }
}

void System::MixBlock(Lock& lock)
{
    // Comes first because it may release the lock; the steps after it depend on voices and graph
    // staying as they are.
    FeedStreams(lock);
    // Voices send to the global reverb only while it can be heard.
    m_ReverbLive = m_Reverb != nullptr && m_Reverb->m_Active && !m_Reverb->m_Bypass && !m_Reverb->m_Outputs.empty() && m_Reverb->m_Effect->Audible();
    // What the voices sent in the last block becomes what the reverb hears in this one, and the
    // other buffer starts collecting anew.
    m_ReverbSend.swap(m_ReverbReturn);
    if (m_ReverbLive)
        m_ReverbSend.assign(size_t(m_BufferLength) * size_t(OutputChannels()), 0.0f);
    else
    {
        // Both are emptied, so old sends are not heard when the reverb comes back later.
        m_ReverbSend.clear();
        m_ReverbReturn.clear();
    }
    // Must precede the pull, in which the voices produce their sound.
    ChooseVirtualVoices();
    const float* out = Pull(m_OutputUnit);
    if (out == nullptr)
    {
        // The output gets a full block even when the whole graph is silent, so captures, files and
        // devices keep time.
        m_Silence.resize(size_t(m_BufferLength) * size_t(OutputChannels()), 0.0f);
        out = m_Silence.data();
    }
    WriteOutput(out, m_BufferLength);
    // Finished voices are ended after the pull, because ending one takes links out of the graph
    // that the pull walks.
    for (Channel* channel : m_Channels)
        if (channel->m_InUse && !channel->m_Ended && channel->m_Finished)
            EndChannel(channel);
    m_DSPClock += m_BufferLength;
    // The new number makes the stamps of all units out of date, so each one is worked out again in
    // the next block.
    ++m_BlocksMixed;
}

bool System::OpenWriter()
{
    std::string path;
    {
        AudioKitEnvironment& environment = GetAudioKitEnvironment();
        std::lock_guard<std::mutex> guard(environment.lock);
        path = environment.wavWriterPath;
    }
    // One test covers the set, because setFileWriter accepts either all four callbacks or none.
    if (m_WriteOpen == nullptr)
    {
        m_WriteOpen = StdioWriteOpen;
        m_Write = StdioWrite;
        m_WriteSeek = StdioSeek;
        m_WriteClose = StdioClose;
    }
    m_Writer = nullptr;
    m_WriterUserData = nullptr;
    m_WriterFailed = false;
    m_WriterFrames = 0;
    // An open that reports success but gives no handle counts as failed too.
    if (m_WriteOpen(path.c_str(), &m_Writer, &m_WriterUserData) != kAudioOk || m_Writer == nullptr)
    {
        m_Writer = nullptr;
        return false;
    }
    // A float WAV; the two sizes are written when the output closes.
    const int channels = OutputChannels();
    uint8_t header[44];
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, 0);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16);
    // Format tag 3 is the WAV code for floating-point samples, which matches the 32 bits per
    // sample below.
    PutU16(header + 20, 3);
    PutU16(header + 22, uint16_t(channels));
    PutU32(header + 24, uint32_t(m_Rate));
    // Bytes per second: 48000 Hz in stereo gives 48000 * 2 * 4 = 384000.
    PutU32(header + 28, uint32_t(m_Rate * channels * 4));
    PutU16(header + 32, uint16_t(channels * 4));
    PutU16(header + 34, 32);
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, 0);
    Write(header, sizeof(header));
    return true;
}

void System::Write(const void* data, size_t size)
{
    // The first failure is final until the next open: later writes are skipped instead of leaving
    // a gap in the file.
    if (m_Writer == nullptr || m_WriterFailed)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    while (size != 0 && !m_WriterFailed)
    {
        // The callback takes a 32-bit size, so very large writes go out in pieces of at most 1
        // GiB.
        const unsigned piece = unsigned(std::min<size_t>(size, 1u << 30));
        m_WriterFailed = m_Write(m_Writer, bytes, piece, m_WriterUserData) != kAudioOk;
        bytes += piece;
        size -= piece;
    }
}

void System::CloseWriter()
{
    if (m_Writer == nullptr)
        return;
    // Computed in 64 bits and capped so that this size plus the 36 header bytes still fits the
    // 32-bit field.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(m_WriterFrames * uint64_t(OutputChannels()) * 4, 0xFFFFFFFFu - 36));
    uint8_t size[4];
    // Offset 4 holds the size of all that follows it, offset 40 that of the samples. One second of
    // 48000 Hz stereo gives 384000 for the samples and 384036 for the whole.
    if (!m_WriterFailed && m_WriteSeek(m_Writer, 4, m_WriterUserData) == kAudioOk)
    {
        PutU32(size, 36 + dataBytes);
        Write(size, 4);
    }
    if (!m_WriterFailed && m_WriteSeek(m_Writer, 40, m_WriterUserData) == kAudioOk)
    {
        PutU32(size, dataBytes);
        Write(size, 4);
    }
    // Closed even after a failed write, so the handle is not leaked.
    m_WriteClose(m_Writer, m_WriterUserData);
    m_Writer = nullptr;
}

void System::WriteOutput(const float* samples, unsigned frames)
{
    const size_t count = size_t(frames) * size_t(OutputChannels());
    // The device gets the block whichever output is active, so a capture or a file can be heard as
    // it is made.
    if (m_Device != nullptr)
        m_Device->Write(samples, frames);
    if (m_ActiveOutput == kOutputCapture)
    {
        // Grows with every block until clearCaptured or the next init.
        m_Capture.insert(m_Capture.end(), samples, samples + count);
    }
    else if (m_ActiveOutput == kOutputWavWriter && m_Writer != nullptr && !m_WriterFailed)
    {
        Write(samples, count * sizeof(float));
        // Counted only after a successful write, so the header does not claim frames that failed.
        if (!m_WriterFailed)
            m_WriterFrames += frames;
    }
}

void System::MixerThread()
{
    // Held for the whole loop; other threads get in while it waits, or while a stream callback
    // runs.
    Lock lock(m_Lock);
    while (!m_Quit)
    {
        if (m_PumpMode)
        {
            // Waits without a time limit, since pump and StopThreads both wake it; the loop then
            // tests again.
            if (m_PumpRequested == 0)
            {
                m_MixerWake.wait(lock);
                continue;
            }
            const uint64_t started = ThreadCpuNanoseconds();
            while (m_PumpRequested != 0 && !m_Quit)
            {
                MixBlock(lock);
                // Counted down after the block is complete, so pump does not return before its
                // last block is written.
                --m_PumpRequested;
            }
            m_MixerCpu += ThreadCpuNanoseconds() - started;
            m_MixerDone.notify_all();
            continue;
        }
        // Real time: catch up with the clock block by block.
        const uint64_t elapsed = m_Clock->NowNanoseconds() - m_StartTime;
        // One second at 48000 Hz with blocks of 512 makes 93 blocks due, rounded down. The product
        // is taken in 128 bits because nanoseconds times the rate would overflow 64 bits after a
        // few days.
        const uint64_t due = uint64_t((unsigned __int128)(elapsed) * unsigned(m_Rate) / 1000000000u / m_BufferLength);
        const uint64_t started = ThreadCpuNanoseconds();
        // Several blocks may be due after a delay; they are all mixed in a row, so the output
        // loses none.
        while (m_BlocksMixed < due && !m_Quit)
            MixBlock(lock);
        m_MixerCpu += ThreadCpuNanoseconds() - started;
        // Sleeps about a millisecond at most and gives up the lock meanwhile, so the calling
        // threads get their turn.
        m_MixerWake.wait_for(lock, std::chrono::milliseconds(1));
    }
    // Releases a pump still waiting for blocks that will no longer be mixed.
    m_PumpRequested = 0;
    m_MixerDone.notify_all();
}

void System::LoaderThread()
{
    Lock lock(m_Lock);
    while (!m_Quit)
    {
        // Sleeps in short steps and looks again, because a hold on the loader can be lifted
        // without a signal.
        if (m_LoadQueue.empty() || LoaderHeld())
        {
            m_LoaderWake.wait_for(lock, std::chrono::milliseconds(1));
            continue;
        }
        Sound* sound = m_LoadQueue.front();
        m_LoadQueue.erase(m_LoadQueue.begin());
        // Both flags change under the same lock, so ReleaseSound sees the sound either as queued,
        // and cancels it, or as being loaded, and waits.
        sound->m_Queued = false;
        sound->m_OnLoader = true;
        lock.unlock();
        // Runs without the lock, so a slow file does not stop the mixer. The result is left on the
        // sound, where getOpenState finds it.
        OpenSound(sound, sound->m_Name);
        lock.lock();
        sound->m_OnLoader = false;
        // Wakes a release that is waiting for this sound. Sounds still queued when the thread
        // quits are taken off the queue by ReleaseSound during close.
        m_LoaderDone.notify_all();
    }
}
}
