/*
 * Owns the kit system and what hangs from it: start-up with its fall-backs, shutdown, the group
 * tree, the effect registry, the pause clock and the output device. Loading the settings starts
 * the kit, and a later load with different settings restarts it. Update runs mixers, due sources,
 * listeners and sources before the kit's own update, and only then carries out a reset that a
 * device change asked for. Sources and listeners are linked in lists without being owned, while
 * the sound manager is swapped under a lock because a loading thread uses it too.
 */
#include "Modules/Audio/Public/AudioManager.h"
#include <algorithm>
#include <cstring>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioCustomFilter.h"
#include "Modules/Audio/Public/AudioScriptBufferManager.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioSource.h"
#include "Modules/Audio/Public/IWWWStream.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioMasterDSP.h"
#include "Modules/Audio/Public/AudioNativePlugins.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/AudioKitMemory.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/FileAccessor.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"
#include "Runtime/VirtualFileSystem/FileSystemTypes.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioManager";

const bool s_AudioManagerHooksSet =
    SetNativeClassHooks(TypeRecords::AudioManager,
                        NativeClassHooks{&NativeObjectFactory<AudioManager>,
                                         static_cast<int32_t>(sizeof(AudioManager)), nullptr, nullptr, nullptr});

// The kit's debug level the engine asks for.
const unsigned kFMODDebugLevel = 0x9000000;
// Stream buffers hold this many raw bytes per stream.
const unsigned kStreamBufferSize = 64000;
// The kit's silent output, the last resort of the start-up.
const int kOutputNoSoundDevice = kOutputNoSound;
// What the manager's start-ups and resets ask the kit for.
int s_StartupOutput = kOutputAutoDetect;
// The only speaker mode a driver with fewer speakers is not lowered from (it encodes to stereo).
const int kSpeakerModeKeptOnAnyDriver = 7;
const int kDeviceChangeOutputQuery = 7;

// The iOS audio session settings handed to the output, as FMOD numbers them.
struct IOSDriverData
{
    int sessionCategory;
    bool forceSpeakerOutput;
    bool forceMixWithOthers;
};

// Only the low 16 bits choose the label, so 0x10004 counts as 4 and gets the sample label. The
// three memory callbacks all map through here, which keeps a block's label the same from
// allocation to release as long as the kit passes the same type.
MemLabelId LabelForMemoryType(unsigned type)
{
    switch (type & 0xFFFFu)
    {
        case 1:
        case 2: return kMemFMODStream;
        case 4: return kMemFMODSample;
        case 8: return kMemFMODExtraDSP;
        default: return kMemFMOD;
    }
}

void* FMODAllocate(unsigned size, unsigned type, const char*)
{
    return VZ_MALLOC_ALIGNED(LabelForMemoryType(type), size, 16);
}

void* FMODReallocate(void* ptr, unsigned size, unsigned type, const char*)
{
    return ReallocWithLabel(ptr, size, 16, LabelForMemoryType(type), 0, __FILE__, __LINE__);
}

void FMODFree(void* ptr, unsigned type, const char*)
{
    VZ_FREE(LabelForMemoryType(type), ptr);
}

// Opens a file for the kit through the engine's file system. On success the accessor lives behind
// the kit's handle until FMODFileClose deletes it; on failure it is deleted here and neither out
// value is written. A size beyond 32 bits is reported as 0xFFFFFFFF, the most the kit's size field
// can hold.
FMOD_RESULT FMODFileOpen(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    FileSystem* fileSystem = GetFileSystemPointer();
    if (fileSystem == nullptr || name == nullptr)
        return kAudioErrFileNotFound;
    const core::string path = fileSystem->ToAbsolutePath(name);
    FileAccessor* accessor = VZ_NEW(FileAccessor, kMemAudio)();
    if (accessor == nullptr)
        return kAudioErrMemory;
    if (!accessor->Open(path.c_str(), kFileAccessRead, 0))
    {
        VZ_DELETE(accessor, kMemAudio);
        return kAudioErrFileNotFound;
    }
    const uint64_t size = accessor->GetSize();
    *fileSize = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(size);
    *handle = accessor;
    return kAudioOk;
}

FMOD_RESULT FMODFileClose(void* handle, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (accessor == nullptr)
        return kAudioErrFileBad;
    // The accessor is deleted whether or not closing worked, so the handle is dead after this call
    // even when an error is returned.
    const bool closed = accessor->Close();
    VZ_DELETE(accessor, kMemAudio);
    return closed ? kAudioOk : kAudioErrFileBad;
}

FMOD_RESULT FMODFileRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (accessor == nullptr)
        return kAudioErrInternal;
    uint64_t read = 0;
    const bool ok = accessor->Read(sizeBytes, buffer, read);
    *bytesRead = static_cast<unsigned>(read);
    if (!ok)
        return kAudioErrFileBad;
    // A short read is reported as end of file together with the bytes it did get: 4096 asked and
    // 1000 read gives a count of 1000 and kAudioErrFileEof.
    return read < sizeBytes ? kAudioErrFileEof : kAudioOk;
}

FMOD_RESULT FMODFileSeek(void* handle, unsigned position, void*)
{
    FileAccessor* accessor = static_cast<FileAccessor*>(handle);
    if (accessor == nullptr)
        return kAudioErrInternal;
    return accessor->Seek(position, kFileSeekBegin) ? kAudioOk : kAudioErrFileBad;
}

// FMOD's own distance attenuation stays off: the engine computes it.
float RolloffCallback(FMOD::Channel*, float)
{
    return 1.0f;
}

FMOD_RESULT RecorderInit(void*, int, int, int* format, void*)
{
    *format = kFormatPcmFloat;
    return kAudioOk;
}

AudioKitOutputDescription MakeRecorderDescription()
{
    AudioKitOutputDescription description = {};
    std::strncpy(description.name, "VuruzAudioRenderer", sizeof(description.name) - 1);
    description.init = &RecorderInit;
    return description;
}

bool IsZeroGUID(const FMOD_GUID* guid)
{
    static const FMOD_GUID zero = {};
    return guid == nullptr || std::memcmp(guid, &zero, sizeof(zero)) == 0;
}

bool SameGUID(const FMOD_GUID& a, const FMOD_GUID& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

template <class T> T ClampValue(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

// True for unattended runs started with one of these arguments. InitFMOD then treats a machine
// without sound as normal: it prints a plain message and does not arm the retry that
// SetApplicationPause makes.
bool IsForceDirectGfxMode()
{
    return HasCommandLineArgument("batchmode") || HasCommandLineArgument("automated") ||
           HasCommandLineArgument("runTests") || HasCommandLineArgument("runEditorTests");
}

AudioManager::AudioManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_SpatializerPlugin(label), m_AmbisonicDecoderPlugin(label),
      m_LastFMODErrorString(label), m_CachedSpatializerPluginName(label), m_CachedAmbisonicDecoderPluginName(label)
{
    (void)s_AudioManagerHooksSet;
    // The components register their factories from their own units: asking for their types keeps
    // those units in every program that has the manager.
    (void)AudioSource::GetStaticType();
    (void)AudioListener::GetStaticType();
    (void)AudioClip::GetStaticType();
    // Each head must be set up as an empty list before anything joins or walks it; the loops in
    // this class stop when they meet the head again.
    m_Sources.InitializeAsHead();
    m_Listeners.InitializeAsHead();
    m_ScheduledSources.InitializeAsHead();
    m_Mixers.InitializeAsHead();
    m_PlayableOutputs.InitializeAsHead();
    SetDefaults();
    std::memset(&m_SpatializerDataTemplate, 0, sizeof(m_SpatializerDataTemplate));
    for (int i = 0; i < 4; ++i)
    {
        // In a 4x4 matrix stored as 16 floats, steps of 5 hit indices 0, 5, 10 and 15, the
        // diagonal, so both matrices start as identity.
        m_SpatializerDataTemplate.listenermatrix[i * 5] = 1.0f;
        m_SpatializerDataTemplate.sourcematrix[i * 5] = 1.0f;
    }
}

// Unlinks what the manager does not own and deletes what it does: the registry entries and the
// script buffers. The kit system is not released here; MainThreadCleanup does that and has to run
// first.
AudioManager::~AudioManager()
{
    // Sources that outlive the manager must not point into its lists.
    while (!m_ScheduledSources.IsEmptyList())
        m_ScheduledSources.GetNext()->RemoveFromList();
    while (!m_Sources.IsEmptyList())
        m_Sources.GetNext()->RemoveFromList();
    while (!m_Listeners.IsEmptyList())
        m_Listeners.GetNext()->RemoveFromList();
    while (!m_Mixers.IsEmptyList())
        m_Mixers.GetNext()->RemoveFromList();
    while (!m_PlayableOutputs.IsEmptyList())
        m_PlayableOutputs.GetNext()->RemoveFromList();
    for (AudioEffectPlugin* plugin : m_EffectPlugins)
        VZ_DELETE(plugin, kMemAudio);
    if (AudioScriptBufferManager* buffers = m_ScriptBufferManager.exchange(nullptr))
        VZ_DELETE(buffers, kMemAudio);
}

// Created on first use, and only while a kit system exists. The release store pairs with the
// acquire load: a thread that sees the pointer also sees a finished object. CloseFMOD takes the
// object away again, so callers should fetch it afresh rather than keep it across a restart.
AudioScriptBufferManager* AudioManager::GetScriptBufferManager()
{
    AudioScriptBufferManager* buffers = m_ScriptBufferManager.load(std::memory_order_acquire);
    if (buffers == nullptr && m_FMODSystem != nullptr)
    {
        buffers = VZ_NEW(AudioScriptBufferManager, kMemAudio)();
        m_ScriptBufferManager.store(buffers, std::memory_order_release);
    }
    return buffers;
}

void AudioManager::AddCustomFilter(AudioCustomFilter& filter)
{
    if (std::find(m_CustomFilters.begin(), m_CustomFilters.end(), &filter) == m_CustomFilters.end())
        m_CustomFilters.push_back(&filter);
}

void AudioManager::RemoveCustomFilter(AudioCustomFilter& filter)
{
    m_CustomFilters.erase(std::remove(m_CustomFilters.begin(), m_CustomFilters.end(), &filter), m_CustomFilters.end());
}

void AudioManager::SetDefaults()
{
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = kSpeakerModeStereo;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin.clear();
    m_AmbisonicDecoderPlugin.clear();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
    m_RequestedDSPBufferSize = 0;
}

void AudioManager::ResetFields()
{
    SetDefaults();
}

void AudioManager::Reset()
{
    SetDefaults();
    m_RequestedOutputDevice = FMOD_GUID();
    m_CurrentOutputDevice = FMOD_GUID();
}

const Vuruz::Type* AudioManager::GetType() const
{
    return &TypeRecords::AudioManager;
}

const Vuruz::Type* AudioManager::GetStaticType()
{
    return &TypeRecords::AudioManager;
}

// Brings stored values into the ranges the kit calls are given. InitNormal runs it before reading
// a setting, so a virtual voice count of 0 becomes 1 and a sample rate of 192000 becomes 96000
// before they reach the kit.
void AudioManager::CheckConsistency()
{
    m_Volume = ClampValue(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = ClampValue(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = ClampValue(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = ClampValue(m_DefaultSpeakerMode, 1, 7);
    m_SampleRate = ClampValue(m_SampleRate, 0, 96000);
    m_DSPBufferSize = ClampValue(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = ClampValue(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = ClampValue(m_RealVoiceCount, 1, 255);
    m_RequestedDSPBufferSize = ClampValue(m_RequestedDSPBufferSize, 0, 8192);
}

// Stored since the first version, in this order; TransferFields (at the end of the file) follows
// them with the requested buffer size.
template <class TransferFunction> void AudioManager::TransferFirstVersionSettings(TransferFunction& transfer)
{
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Transfer(m_AmbisonicDecoderPlugin, "m_AmbisonicDecoderPlugin");
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
    transfer.Align();
}

void AudioManager::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void AudioManager::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

void AudioManager::Transfer(PPtrRemapTransfer&)
{
    // The settings hold no references.
}

void AudioManager::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// Reads data whose layout may differ from the current one. The version is tested before the fields
// are read, but the copy is made after, because only then does m_DSPBufferSize hold the stored
// value: version 1 data with 512 ends with a requested size of 512 as well.
void AudioManager::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    // Version 1 had no requested size: what the project asked for was the stored buffer size.
    const bool beforeRequestedSize = transfer.IsVersionAtMost(1);
    TransferFields(transfer);
    if (beforeRequestedSize)
        m_RequestedDSPBufferSize = m_DSPBufferSize;
    transfer.EndTransfer();
}

template void AudioManager::TransferFirstVersionSettings(BinaryStreamWriteTransfer&);
template void AudioManager::TransferFirstVersionSettings(BinaryStreamReadTransfer&);
template void AudioManager::TransferFirstVersionSettings(TypeTreeGenerateTransfer&);
template void AudioManager::TransferFirstVersionSettings(ConvertingReadTransfer&);

// For steps whose failure ends the operation: unlike FMOD_CHECK it returns a bool to branch on and
// remembers the text and number of the latest failure. A success leaves the remembered error as it
// was.
bool AudioManager::CheckFMODError(FMOD_RESULT result, const char* message)
{
    if (result == kAudioOk)
        return true;
    m_LastFMODErrorString = FMODErrorString(result);
    m_LastFMODErrorResult = result;
    ErrorString(FormatString("%s: \"%s\" (%d)", message, FMODErrorString(result), result).c_str());
    return false;
}

void AudioManager::SetStartupOutput(int outputType)
{
    s_StartupOutput = outputType;
}

int AudioManager::GetStartupOutput()
{
    return s_StartupOutput;
}

// Brings the kit from nothing, or from closed, to running: system object, recorder output,
// callbacks, output device, master group, group tree and sound manager, in that order. A restart
// reuses the system and the output registration that CloseFMOD left in place. A false result can
// leave a system without groups behind, so users of the groups test those pointers themselves.
bool AudioManager::InitFMOD(int outputType)
{
    if (m_DisableAudio)
        return false;

    unsigned level = 0;
    AudioKit_GetDebugLevel(&level);
    if (level != kFMODDebugLevel && AudioKit_SetDebugLevel(kFMODDebugLevel) == kAudioErrUnsupported)
        ErrorString("This version of FMOD does not support debug output. Please rebuild Vuruz with the Debug (-D "
                    "postfixed) version of the FMOD libraries, or turn off the FMOD logging switches.");

    if (m_FMODSystem == nullptr)
    {
        // The memory callbacks go in before the system is created, so that its first allocation
        // already comes from the engine's allocator and can be freed by it.
        AudioKit_SetMemoryCallbacks(&FMODAllocate, &FMODReallocate, &FMODFree, kMemoryAll);
        FMOD::System* system = nullptr;
        if (!CheckFMODError(System_Create(&system), "FMOD failed to create System object ... "))
            return false;
        m_FMODSystem = system;
        FMOD_CHECK(m_FMODSystem->setFileSystem(FMODFileOpen, FMODFileClose, FMODFileRead, FMODFileSeek, 0));
    }

    unsigned version = 0;
    FMOD_CHECK(m_FMODSystem->getVersion(&version));

    // The recorder output is registered once per kit system; a restart creates its instance again.
    if (m_RecorderSystem != m_FMODSystem)
    {
        const AudioKitOutputDescription recorder = MakeRecorderDescription();
        if (!CheckFMODError(m_FMODSystem->registerOutput(&recorder, &m_RecorderOutput),
                            "FMOD failed to register internal output recorder ... "))
            return false;
        m_RecorderSystem = m_FMODSystem;
    }
    if (!CheckFMODError(m_FMODSystem->createOutputInstance(m_RecorderOutput),
                        "FMOD failed to create internal output recorder ... "))
        return false;
    m_RecorderInstanceCreated = true;

    if (!CheckFMODError(m_FMODSystem->setStreamBufferSize(kStreamBufferSize, FMOD_TIMEUNIT_RAWBYTES),
                        "FMOD failed to set stream buffer size ... "))
        return false;
    if (!CheckFMODError(m_FMODSystem->setCallback(&AudioManager::DeviceChangedCallback),
                        "FMOD failed to setup system callbacks ... "))
        return false;
    if (!CheckFMODError(m_FMODSystem->set3DRolloffCallback(&RolloffCallback), "FMOD failed to setup 3D rolloffs ... "))
        return false;

    // Up to three tries: the requested output with the project's sample rate, the same output at
    // the driver's own rate, then the silent output. When no driver is found, the first two fail
    // and the third still lets the groups and sounds below be set up.
    if (!InitNormal(false, outputType) && !InitNormal(true, outputType))
    {
        if (InitNormal(false, kOutputNoSoundDevice))
        {
            if (!IsForceDirectGfxMode())
            {
                PrintfConsole("FMOD failed to initialize any audio devices, running on emulated software output with "
                              "no sound. Please check your audio drivers and/or hardware for malfunction.\n");
                m_NoSoundFallback = true;
            }
            else
                PrintfConsole("FMOD initialized on nosound output\n");
        }
        else
        {
            ErrorString("Unable to initalize any audio device (even FMOD nosound device), please check your audio "
                        "drivers and/or hardware for malfunction");
            // CloseFMOD comes before the release because it still calls through m_FMODSystem.
            // Setting m_DisableAudio makes later InitFMOD calls return at once rather than repeat
            // the failing search.
            CloseFMOD();
            m_FMODSystem->release();
            m_FMODSystem = nullptr;
            m_RecorderSystem = nullptr;
            m_DisableAudio = true;
            return false;
        }
    }

    if (!CheckFMODError(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster),
                        "FMOD failed to setup master channel groups ... "))
        return false;

    // Plug-ins get the rate and buffer length the kit settled on, not the ones asked for, so both
    // are read back after initialization.
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    int rate = 0;
    m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    unsigned bufferLength = 0;
    m_FMODSystem->getDSPBufferSize(&bufferLength, nullptr);
    shared.samplerate = static_cast<uint32_t>(rate);
    shared.dspbuffersize = bufferLength;
    shared.currdsptick = GetDSPClock();

    m_MasterDSP = CreateMasterDSP(m_FMODSystem);
    if (m_MasterDSP != nullptr)
        FMOD_CHECK(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL));

    // Builds two branches under the master: FX_IgnoreVol holds FX_UseVol, and NoFX_IgnoreVol holds
    // NoFX_UseVol. AwakeFromLoad sets the volume on the inner UseVol groups alone, so sources
    // routed to the outer ones are not scaled by it. The chain stops at the first failure, so
    // addGroup is not reached with a group that could not be created.
    const char* const kGroupsMessage = "FMOD failed to setup channel groups ... ";
    if (!CheckFMODError(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVol), kGroupsMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVol), kGroupsMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVol),
                        kGroupsMessage) ||
        !CheckFMODError(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVol), kGroupsMessage) ||
        !CheckFMODError(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVol), kGroupsMessage) ||
        !CheckFMODError(m_ChannelGroup_FX_IgnoreVol->addGroup(m_ChannelGroup_FX_UseVol), kGroupsMessage) ||
        !CheckFMODError(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVol), kGroupsMessage) ||
        !CheckFMODError(m_ChannelGroup_NoFX_IgnoreVol->addGroup(m_ChannelGroup_NoFX_UseVol), kGroupsMessage))
        return false;

    RerouteReverbDSP();

    // Recording the settings as active keeps SettingsDifferFromActive false after a start.
    // InitNormal may have lowered the speaker mode to the driver's and read back another buffer
    // length; without these lines the next AwakeFromLoad would see a difference and restart the
    // kit.
    m_ActiveDSPBufferSize = m_DSPBufferSize;
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    m_ActiveSampleRate = m_SampleRate;
    m_ActiveVirtualVoices = m_VirtualVoiceCount;
    m_ActiveRealVoices = m_RealVoiceCount;

    // Built outside the lock and published as the last step: PrepareSoundOnLoadingThread sees
    // either null or a manager whose kit has fully started.
    SoundManager* sounds = VZ_NEW(SoundManager, kMemAudio)();
    std::lock_guard<std::mutex> guard(m_SoundManagerLock);
    m_SoundManager = sounds;
    return true;
}

// One attempt at starting the kit on one output. The output, speaker mode, buffer size, format and
// channel count have to be set before init. With skipCustomSampleRate the project's rate and the
// kit's current one are passed over, leaving the driver's. After false, InitFMOD may try again
// with other arguments.
bool AudioManager::InitNormal(bool skipCustomSampleRate, int outputType)
{
    CheckConsistency();
    const int output = m_DisableAudio ? kOutputNoSoundDevice : outputType;
    if (!CheckFMODError(m_FMODSystem->setOutput(output),
                        FormatString("FMOD was unable to select requested output: %d", output).c_str()))
        return false;
    int numDrivers = 0;
    if (!CheckFMODError(m_FMODSystem->getNumDrivers(&numDrivers), "FMOD failed to get number of drivers ... "))
        return false;
    if (numDrivers < 1)
        return false;
    int driver = 0;
    if (!CheckFMODError(m_FMODSystem->getDriver(&driver), "FMOD failed to get driver the current driver ... "))
        return false;
    int driverRate = 0;
    if (!CheckFMODError(m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, &driverRate, &m_DriverSpeakerMode),
                        "FMOD failed to get driver capabilities ... "))
        return false;

    // The requested size is the project's wish, and m_DSPBufferSize is what the kit really uses.
    // The latter starts from the wish again here, because the previous start overwrote it with the
    // actual length.
    m_ActiveSampleRate = m_SampleRate;
    m_ActiveRequestedDSPBufferSize = m_RequestedDSPBufferSize;
    m_DSPBufferSize = m_RequestedDSPBufferSize;
    m_ActiveDSPBufferSize = m_RequestedDSPBufferSize;
    m_ActiveSpeakerMode = m_DefaultSpeakerMode;
    m_ActiveVirtualVoices = m_VirtualVoiceCount;
    m_ActiveRealVoices = m_RealVoiceCount;
    // Mode 6 on a driver that reports 3 becomes 3, while 7 stays 7. Only the active value is
    // lowered, so the project's setting is still there for another driver.
    if (m_DriverSpeakerMode < m_ActiveSpeakerMode && m_ActiveSpeakerMode != kSpeakerModeKeptOnAnyDriver)
        m_ActiveSpeakerMode = m_DriverSpeakerMode;

    // Without player settings these defaults stand: category 1, mixing with other sound. Preparing
    // for recording picks category 4 ahead of muting's 2, but mixing still follows the mute flag
    // alone. The struct is passed by address to init further down, so it has to stay in scope
    // until then.
    IOSDriverData driverData = {1, false, true};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        driverData.sessionCategory = settings->prepareIOSForRecording ? 4 : (settings->muteOtherAudioSources ? 2 : 1);
        driverData.forceSpeakerOutput = settings->forceIOSSpeakersWhenRecording;
        driverData.forceMixWithOthers = !settings->muteOtherAudioSources;
    }

    if (m_FMODSystem->setSpeakerMode(m_ActiveSpeakerMode) != kAudioOk)
    {
        WarningString(FormatString("FMOD could not set speaker mode to the one specified in the project settings "
                                   "(%d). Falling back to stereo.",
                                   m_ActiveSpeakerMode)
                          .c_str());
        if (!CheckFMODError(m_FMODSystem->setSpeakerMode(kSpeakerModeStereo), "FMOD failed to set speaker mode ... "))
            return false;
    }

    unsigned bufferLength = 0;
    int bufferCount = 0;
    if (!CheckFMODError(m_FMODSystem->getDSPBufferSize(&bufferLength, &bufferCount),
                        "FMOD failed to get number of DSP buffers"))
        return false;
    // Remembered on the first start only, since setDSPBufferSize below changes what the kit
    // reports. With a default of 1024, a project that asks for 256 and later for 0 gets 1024 back
    // instead of staying at 256.
    if (m_DefaultDSPBufferLength == 0)
        m_DefaultDSPBufferLength = static_cast<int>(bufferLength);
    const unsigned length = static_cast<unsigned>(m_RequestedDSPBufferSize != 0 ? m_DSPBufferSize : m_DefaultDSPBufferLength);
    if (!CheckFMODError(m_FMODSystem->setDSPBufferSize(length, bufferCount), "FMOD failed to set DSP Buffer size ... "))
        return false;

    int currentRate = 0;
    int format = 0;
    int resampler = 0;
    if (!CheckFMODError(m_FMODSystem->getSoftwareFormat(&currentRate, &format, nullptr, nullptr, &resampler, nullptr),
                        "FMOD failed to get software format ... "))
        return false;
    // Rates are tried in turn: the project's, the kit's current one, then the driver's. With a
    // setting of 44100, a current rate of 48000 and a driver at 96000, two refusals end at 96000.
    // A setting of 0 starts with the current rate, and only a refusal of the driver's rate fails
    // the attempt.
    bool rateSet = false;
    if (!skipCustomSampleRate)
    {
        if (m_ActiveSampleRate != 0)
        {
            rateSet = m_FMODSystem->setSoftwareFormat(m_ActiveSampleRate, format, 0, 8, resampler) == kAudioOk;
            if (!rateSet)
                WarningString(FormatString("FMOD failed to set the software format to the custom sample rate %d, "
                                           "trying software fallback rate %d",
                                           m_ActiveSampleRate, currentRate)
                                  .c_str());
        }
        if (!rateSet)
        {
            rateSet = m_FMODSystem->setSoftwareFormat(currentRate, format, 0, 8, resampler) == kAudioOk;
            if (!rateSet)
                WarningString(FormatString("FMOD failed to set the software format to the previously acquired "
                                           "software sample rate %d, trying device driver's system output rate %d",
                                           currentRate, driverRate)
                                  .c_str());
        }
    }
    if (!rateSet)
    {
        WarningString(FormatString("Forced to initialize FMOD to to the device driver's system output rate %d, this "
                                   "may impact performance and/or give inconsistent experiences compared to selected "
                                   "sample rate %d",
                                   driverRate, m_ActiveSampleRate != 0 ? m_ActiveSampleRate : currentRate)
                          .c_str());
        if (!CheckFMODError(m_FMODSystem->setSoftwareFormat(driverRate, format, 0, 8, resampler),
                            "FMOD failed to set the software format to the device driver's system output rate"))
            return false;
    }

    if (!CheckFMODError(m_FMODSystem->setSoftwareChannels(m_RealVoiceCount), "FMOD failed to set software channel count ... "))
        return false;
    if (!CheckFMODError(m_FMODSystem->init(m_VirtualVoiceCount, 0, &driverData), "FMOD failed to initialize the output device."))
        return false;
    if (m_FMODSystem->getDSPBufferSize(&bufferLength, nullptr) == kAudioOk)
        m_DSPBufferSize = static_cast<int32_t>(bufferLength);
    return true;
}

// Moves the kit's reverb units from beside the master group to a place below its head, so that
// their sound passes through the master's chain as well. They are found among the inputs of the
// unit the master's head feeds, and are hung on the unit two inputs below the head. A missing link
// in that walk ends it with the graph unchanged.
void AudioManager::RerouteReverbDSP()
{
    if (m_FMODSystem == nullptr || m_ChannelGroup_FMODMaster == nullptr)
        return;
    FMOD_CHECK(m_FMODSystem->update());
    FMOD::DSP* dspMaster = nullptr;
    FMOD_CHECK(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster));
    if (dspMaster == nullptr)
        return;
    FMOD::DSP* dspMasterParent = nullptr;
    FMOD_CHECK(dspMaster->getOutput(0, &dspMasterParent, NULL));
    if (dspMasterParent == nullptr)
        return;
    FMOD::DSP* dspTarget = nullptr;
    FMOD_CHECK(dspMaster->getInput(0, &dspTarget, NULL));
    if (dspTarget != nullptr)
        FMOD_CHECK(dspTarget->getInput(0, &dspTarget, NULL));
    if (dspTarget == nullptr)
        return;
    int numInputs = 0;
    FMOD_CHECK(dspMasterParent->getNumInputs(&numInputs));
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        FMOD_CHECK(dspMasterParent->getInput(n, &dspToBeRerouted, NULL));
        if (dspToBeRerouted == nullptr)
            continue;
        char namebuf[32] = {};
        FMOD_CHECK(dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL));
        if (std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        FMOD_CHECK(dspToBeRerouted->disconnectAll(false, true));
        FMOD_CHECK(dspTarget->addInput(dspToBeRerouted, NULL));
        // The parent lost this input: the walk would skip the next one.
        --n;
        --numInputs;
    }
}

// Closes the kit but keeps the system object, so that InitFMOD can start it again;
// MainThreadCleanup and a failed start release it afterwards. The order goes from users to what
// they use: sources, filters and mixers let go first, then the groups, the master unit and the
// sounds go, and the kit itself closes after them.
void AudioManager::CloseFMOD()
{
    if (m_FMODSystem == nullptr)
        return;
    if (m_RecorderInstanceCreated)
        FMOD_CHECK(m_FMODSystem->releaseOutputInstance(m_RecorderOutput));
    m_RecorderInstanceCreated = false;
    // Sources let go of their channels and groups before the groups they hang under go.
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources; node = node->GetNext())
        node->GetData()->ReleaseKitObjects();
    // Script filters give their units back; they make new ones when next attached.
    const std::vector<AudioCustomFilter*> filters = m_CustomFilters;
    for (AudioCustomFilter* filter : filters)
        filter->Release();
    ReleaseMixersAndPlayables();
    FMOD::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVol, &m_ChannelGroup_NoFX_IgnoreVol,
                                     &m_ChannelGroup_FX_UseVol, &m_ChannelGroup_NoFX_UseVol};
    for (FMOD::ChannelGroup** group : groups)
    {
        if (*group != nullptr)
            FMOD_CHECK((*group)->release());
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        FMOD_CHECK(m_MasterDSP->release());
    m_MasterDSP = nullptr;
    // The master group is the kit's own, so the pointer is dropped without a release.
    m_ChannelGroup_FMODMaster = nullptr;
    if (m_SoundManager != nullptr)
    {
        // Sounds disposed while it is deleted still find it through the manager. A sound that the
        // loading thread is preparing in it is waited for, and disposed with the others.
        std::lock_guard<std::mutex> guard(m_SoundManagerLock);
        VZ_DELETE(m_SoundManager, kMemAudio);
        m_SoundManager = nullptr;
    }
    FMOD_CHECK(m_FMODSystem->close());
    // The mixer has stopped: nothing reads the script arrays any more.
    if (AudioScriptBufferManager* buffers = m_ScriptBufferManager.exchange(nullptr))
        VZ_DELETE(buffers, kMemAudio);
}

// Creates a sound ahead of its first use, from a loading thread. Holding the lock for the whole
// creation stops CloseFMOD from deleting the sound manager meanwhile. Only success is reported,
// not the instance; false means that there is no sound manager or that the creation gave nothing.
bool AudioManager::PrepareSoundOnLoadingThread(SampleClip* clip, const char* name, FMOD_MODE mode, unsigned length,
                                               unsigned offset)
{
    std::lock_guard<std::mutex> guard(m_SoundManagerLock);
    if (m_SoundManager == nullptr)
        return false;
    SoundHandle::Instance* prepared = nullptr;
    m_SoundManager->CreateFMODSound(&prepared, name, mode, clip, length, offset, nullptr);
    return prepared != nullptr;
}

// Restarts the kit and wakes each source again, since CloseFMOD made them release their kit
// objects. The notification goes out with deviceWasChanged false, even when a device change led to
// the reset. InitFMOD may fail, so callers look at m_FMODSystem again before using it.
void AudioManager::ReloadFMODSounds()
{
    CloseFMOD();
    InitFMOD(s_StartupOutput);
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources; node = node->GetNext())
        node->GetData()->AwakeFromLoad(kAwakeFromLoadInactive);
    m_ConfigurationChanged = true;
    m_DeviceWasChanged = false;
    InvokeOnAudioConfigurationChanged();
}

bool AudioManager::SettingsDifferFromActive() const
{
    return m_SampleRate != m_ActiveSampleRate || m_DSPBufferSize != m_ActiveDSPBufferSize ||
           m_DefaultSpeakerMode != m_ActiveSpeakerMode || m_VirtualVoiceCount != m_ActiveVirtualVoices ||
           m_RealVoiceCount != m_ActiveRealVoices || m_RequestedDSPBufferSize != m_ActiveRequestedDSPBufferSize;
}

// The first load starts the kit. A later one restarts it only if a value that is fixed at start-up
// differs, while volume and rolloff are applied each time without a restart.
void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    if (m_DisableAudio)
        return;
    if (m_FMODSystem == nullptr)
    {
        InitFMOD(s_StartupOutput);
        m_ListenerPause = false;
    }
    if (m_FMODSystem == nullptr)
        return;
    if (SettingsDifferFromActive())
    {
        ReloadFMODSounds();
        if (m_FMODSystem == nullptr)
            return;
    }
    m_AppliedVolume = m_Volume;
    // A start-up that stopped half-way has no groups to set.
    if (m_ChannelGroup_FX_UseVol != nullptr)
        FMOD_CHECK(m_ChannelGroup_FX_UseVol->setVolume(m_AppliedVolume));
    if (m_ChannelGroup_NoFX_UseVol != nullptr)
        FMOD_CHECK(m_ChannelGroup_NoFX_UseVol->setVolume(m_AppliedVolume));
    // The first argument is the kit's Doppler scale: zero keeps the kit from bending pitch by
    // itself. The second is the number of units per metre.
    FMOD_CHECK(m_FMODSystem->set3DSettings(0.0f, 1.0f, m_RolloffScale));
}

void AudioManager::MainThreadCleanup()
{
    if (m_FMODSystem != nullptr)
    {
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
        m_RecorderSystem = nullptr;
    }
    GlobalGameManager::MainThreadCleanup();
}

// Called by the kit. When the device list changes, it selects the current device again and, if
// that fails, only asks for a reset: restarting here would close the system from inside its own
// call, so Update does it after the kit's update has returned. With no drivers left, the output
// stays as it is.
FMOD_RESULT AudioManager::DeviceChangedCallback(FMOD::System* system, int type, void*, void* data2)
{
    if (type == kDeviceChangeOutputQuery)
        return data2 != nullptr ? kAudioErrInvalidParam : kAudioOk;
    if (type != kDeviceListChangedCallback)
        return kAudioOk;
    int numDrivers = 0;
    const FMOD_RESULT result = system->getNumDrivers(&numDrivers);
    if (result != kAudioOk || numDrivers == 0)
        return result;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return kAudioOk;
    // A copy, because SetOutputDevice may write m_CurrentOutputDevice while it still holds a
    // pointer to the GUID it was given.
    const FMOD_GUID current = manager->m_CurrentOutputDevice;
    if (manager->SetOutputDevice(&current))
    {
        manager->m_ConfigurationChanged = true;
        manager->m_DeviceWasChanged = true;
    }
    else
    {
        WarningString("Default audio device was changed, but the audio system failed to initialize it. Attempting to "
                      "reset sound system.");
        manager->m_ResetRequested = true;
    }
    return kAudioOk;
}

// Switches to the driver with this GUID, or to driver 0 when none is given. Driver numbers can
// shift as devices come and go, so the GUID is looked up afresh in the kit's list. A device
// already in use returns true without setting the change flags. False means that the kit is
// absent, the GUID is not listed or its driver could not be set.
bool AudioManager::SetOutputDevice(const FMOD_GUID* guid)
{
    if (m_FMODSystem == nullptr)
        return false;
    if (IsZeroGUID(guid))
    {
        m_CurrentOutputDevice = FMOD_GUID();
        return FMOD_CHECK(m_FMODSystem->setDriver(0)) == kAudioOk;
    }
    int numDrivers = 0;
    int currentDriver = 0;
    FMOD_CHECK(m_FMODSystem->getNumDrivers(&numDrivers));
    FMOD_CHECK(m_FMODSystem->getDriver(&currentDriver));
    char name[64];
    FMOD_GUID driverGUID = {};
    if (m_FMODSystem->getDriverInfo(currentDriver, name, sizeof(name), &driverGUID) == kAudioOk &&
        SameGUID(driverGUID, *guid))
        return true;
    for (int driver = 0; driver < numDrivers; ++driver)
    {
        if (m_FMODSystem->getDriverInfo(driver, name, sizeof(name), &driverGUID) != kAudioOk ||
            !SameGUID(driverGUID, *guid))
            continue;
        const FMOD_RESULT result = m_FMODSystem->setDriver(driver);
        if (result == kAudioOk)
        {
            m_ConfigurationChanged = true;
            m_DeviceWasChanged = true;
            m_CurrentOutputDevice = *guid;
            return true;
        }
        if (result == kAudioErrOutputInit)
        {
            // The new device would not open, so the earlier driver is selected again instead of
            // leaving the kit on the failed one.
            m_FMODSystem->setDriver(currentDriver);
            return false;
        }
    }
    return false;
}

void AudioManager::SetRequestedOutputDevice(const FMOD_GUID* guid)
{
    m_RequestedOutputDevice = guid != nullptr ? *guid : FMOD_GUID();
}

int AudioManager::GetNumOutputDevices()
{
    if (m_FMODSystem == nullptr)
        return 0;
    int numDrivers = 0;
    FMOD_CHECK(m_FMODSystem->getNumDrivers(&numDrivers));
    return numDrivers;
}

// Tells native callbacks first, then the script class, that the output or the settings changed.
// The flags are copied and cleared before the calls, so a change made by a handler counts as a new
// one rather than being wiped afterwards.
void AudioManager::InvokeOnAudioConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_ConfigurationChanged = false;
    m_DeviceWasChanged = false;
    // Depths 0 and 1 get through and depth 2 is refused: a handler that restarts the audio is
    // notified once more, and a restart from that second call ends in the error. The counter is
    // lowered on both paths.
    if (m_NotificationDepth++ < 2)
    {
        GetGlobalCallbacks().audioConfigurationChanged.Invoke();
        // Without a managed domain there is nobody to tell.
        if (scripting_domain_get() != nullptr)
        {
            ScriptingMethodPtr method = GetAudioScriptingClasses().audioSettings_InvokeOnAudioConfigurationChanged;
            if (method != nullptr)
            {
                ScriptingInvocation invocation(method);
                invocation.AddBoolean(deviceWasChanged);
                invocation.Invoke();
            }
        }
    }
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                    "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                    "AudioSettings.SetConfiguration in response to device changes.");
    --m_NotificationDepth;
}

// Creates a sound whose bytes come from the reader through AudioClip's stream callbacks. A kit
// failure is kept in the last-error fields without a log entry here, in contrast to
// CreateMovieSound. Streaming wins over compressed when both flags are set.
SoundHandle::Instance* AudioManager::CreateUserSound(IWWWStream* reader, int suggestedSoundType, int format,
                                                     int frequency, int channels, bool stream, bool compressed,
                                                     SampleClip* clip)
{
    if (m_FMODSystem == nullptr || m_SoundManager == nullptr || reader == nullptr)
        return nullptr;
    // Mode and type numbers are the kit's: MPEG data gets accurate lengths, raw data a flag of its own.
    FMOD_MODE mode = suggestedSoundType == 13 ? 0x8051u : 0x2000051u;
    mode |= stream ? kModeCreateStream : compressed ? kModeCreateCompressedSample : kModeCreateSample;
    if (suggestedSoundType == 16)
        mode |= 0x1000u;
    FMOD_CREATESOUNDEXINFO info;
    std::memset(&info, 0, sizeof(info));
    info.cbsize = 216;
    info.numchannels = channels;
    info.defaultfrequency = frequency;
    info.format = format;
    info.decodebuffersize = 16384;
    info.suggestedsoundtype = suggestedSoundType;
    info.useropen = &AudioClip::StreamOpen;
    info.userclose = &AudioClip::StreamClose;
    info.userread = &AudioClip::StreamRead;
    info.userseek = &AudioClip::StreamSeek;
    info.fileuserdata = reader;
    SoundHandle::Instance* instance = nullptr;
    const FMOD_RESULT result =
        m_SoundManager->CreateFMODSound(&instance, reader->GetFMODName(), mode, clip, 0, 0, &info);
    if (result != kAudioOk)
    {
        m_LastFMODErrorString = FMODErrorString(result);
        m_LastFMODErrorResult = result;
        return nullptr;
    }
    return instance;
}

// A movie's sound has no name or file: the kit pulls its samples from moviepcmread. The length is
// the largest the field can hold, so that no end is reached in practice: 0xFFFFFFFF bytes of
// 16-bit mono at 22050 Hz last about 27 hours.
SoundHandle::Instance* AudioManager::CreateMovieSound(AudioClip* clip)
{
    if (m_FMODSystem == nullptr || m_SoundManager == nullptr)
        return nullptr;
    FMOD_CREATESOUNDEXINFO info;
    std::memset(&info, 0, sizeof(info));
    info.cbsize = 216;
    info.length = 0xFFFFFFFFu;
    info.numchannels = 1;
    info.defaultfrequency = 22050;
    info.format = kFormatPcm16;
    info.decodebuffersize = 4096;
    info.pcmreadcallback = &AudioClip::moviepcmread;
    SoundHandle::Instance* instance = nullptr;
    const FMOD_RESULT result = m_SoundManager->CreateFMODSound(&instance, nullptr, 0x20004D1u, clip, 0, 0, &info);
    if (!CheckFMODError(result, "Failed to create FMOD sound from movie"))
        return nullptr;
    return instance;
}

// The order matters: sources that are due get their start set first, listeners move before the
// sources are updated, and the kit's update then sees the results of the whole frame.
void AudioManager::Update()
{
    if (m_FMODSystem == nullptr)
        return;
    UpdateMixers();
    ProcessScheduledSources();
    for (ListNode<AudioListener>* node = m_Listeners.GetNext(); node != &m_Listeners;)
    {
        ListNode<AudioListener>* next = node->GetNext();
        node->GetData()->Update();
        node = next;
    }
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources;)
    {
        // A source may leave the list in its own update.
        ListNode<AudioSource>* next = node->GetNext();
        node->GetData()->Update();
        node = next;
    }
    AudioEffectSharedState& shared = GetAudioEffectSharedState();
    // Plug-ins read these on the mixer thread: single words, stored whole.
    const uint32_t keep = __atomic_load_n(&shared.flags, __ATOMIC_RELAXED) &
                          ~(AudioEffectSharedState::kIsPlaying | AudioEffectSharedState::kIsPaused);
    __atomic_store_n(&shared.samplerate, static_cast<uint32_t>(GetOutputSampleRate()), __ATOMIC_RELAXED);
    __atomic_store_n(&shared.flags,
                     keep | AudioEffectSharedState::kIsPlaying |
                         (m_ApplicationPause ? AudioEffectSharedState::kIsPaused : 0u),
                     __ATOMIC_RELAXED);
    FMOD_CHECK(m_FMODSystem->update());
    // A device change seen inside the kit's update asks for the reset handled here.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ReloadFMODSounds();
        if (m_FMODSystem == nullptr)
            return;
    }
    InvokeOnAudioConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    for (ListNode<AudioListener>* node = m_Listeners.GetNext(); node != &m_Listeners;)
    {
        ListNode<AudioListener>* next = node->GetNext();
        node->GetData()->FixedUpdate();
        node = next;
    }
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources;)
    {
        ListNode<AudioSource>* next = node->GetNext();
        node->GetData()->FixedUpdate();
        node = next;
    }
}

void AudioManager::AddListener(AudioListener& listener)
{
    ListNode<AudioListener>::InsertBefore(m_Listeners, listener.GetNode());
}

// The head's predecessor is the listener that AddListener put in last. When that one leaves the
// list, the one enabled before it becomes active.
AudioListener* AudioManager::GetActiveListener() const
{
    return m_Listeners.IsEmptyList() ? nullptr : m_Listeners.GetPrev()->GetData();
}

// Writes kit listener 0, whichever listener calls. Update walks the list from the front, so the
// active one at the tail comes last there. The matrix for spatializers is taken from the active
// listener, not from the caller.
void AudioManager::SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                                         const Vector3f& up)
{
    if (m_FMODSystem == nullptr)
        return;
    const FMOD_VECTOR pos = {position.x, position.y, position.z};
    const FMOD_VECTOR vel = {velocity.x, velocity.y, velocity.z};
    const FMOD_VECTOR fwd = {forward.x, forward.y, forward.z};
    const FMOD_VECTOR upward = {up.x, up.y, up.z};
    FMOD_CHECK(m_FMODSystem->set3DListenerAttributes(0, &pos, &vel, &fwd, &upward));
    if (const AudioListener* active = GetActiveListener())
    {
        std::memcpy(m_SpatializerDataTemplate.listenermatrix, active->GetWorldToLocal().GetPtr(),
                    sizeof(m_SpatializerDataTemplate.listenermatrix));
        m_SpatializerDataTemplateBlock.Publish(&m_SpatializerDataTemplate);
    }
}

void AudioManager::AddSource(AudioSource& source)
{
    ListNode<AudioSource>& node = source.GetSourceNode();
    if (!node.IsInList())
        ListNode<AudioSource>::InsertBefore(m_Sources, node);
}

// Both nodes go: if it stayed on the waiting list, a removed source would still be handled by
// ProcessScheduledSources and put back among the sources.
void AudioManager::RemoveSource(AudioSource& source)
{
    source.GetSourceNode().RemoveFromList();
    source.GetScheduledNode().RemoveFromList();
}

// Stop must leave m_Sources as it is: this walk reads the next node after stopping the source,
// without saving it first as Update does.
void AudioManager::StopSources()
{
    // Sources waiting for their start are listed here too (only a disabled source leaves the list);
    // stopping one also takes it off the waiting list.
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources; node = node->GetNext())
        node->GetData()->Stop(true);
}

// Queues the start for the next Update, so sources scheduled in one frame are measured against one
// clock reading. Scheduling again replaces the earlier time and moves the source to the end of the
// queue. A time of 0 means no delay.
void AudioManager::ScheduleSource(AudioSource& source, double time)
{
    ListNode<AudioSource>& node = source.GetScheduledNode();
    node.RemoveFromList();
    source.SetScheduledTime(time);
    ListNode<AudioSource>::InsertBefore(m_ScheduledSources, node);
}

// Empties the waiting list and gives each source that still has a channel its start tick; one
// without a channel is just dropped from the list. Clock and rate are read once, so equal delays
// start on the same tick.
void AudioManager::ProcessScheduledSources()
{
    if (m_ScheduledSources.IsEmptyList())
        return;
    const uint64_t clock = GetDSPClock();
    const double rate = static_cast<double>(GetOutputSampleRate());
    while (!m_ScheduledSources.IsEmptyList())
    {
        ListNode<AudioSource>* node = m_ScheduledSources.GetNext();
        AudioSource& source = *node->GetData();
        node->RemoveFromList();
        SoundChannelInstance* instance = source.GetChannel().GetInstance();
        if (instance == nullptr)
            continue;
        // At 48000 Hz with 4800 paused ticks, a time of 2.0 starts at tick 96000 + 4800 = 100800.
        // A time of -0.5 at clock 96000 starts at 24000 + 96000 = 120000.
        const double time = source.GetScheduledTime();
        if (time != 0.0)
        {
            // Positive: a time on the paused-adjusted DSP scale; negative: a delay from now.
            const uint64_t start = time > 0.0 ? static_cast<uint64_t>(time * rate) + m_PausedDSPTicks
                                              : static_cast<uint64_t>(-time * rate) + clock;
            // The kit takes the 64-bit tick as two 32-bit halves, high one first. The delay is set
            // before UpdateSourcePause, so a channel that gets unpaused there already waits for
            // its tick.
            instance->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, static_cast<unsigned>(start >> 32),
                               static_cast<unsigned>(start));
            source.SetHasScheduledStartDelay(true);
        }
        ListNode<AudioSource>::InsertBefore(m_Sources, source.GetSourceNode());
        UpdateSourcePause(source);
    }
}

void AudioManager::UpdateSourcePause(AudioSource& source)
{
    source.UpdatePause(m_ApplicationPause, m_ListenerPause, GetDSPClock());
}

bool AudioManager::IsSourcePlaying(const AudioSource& source) const
{
    return source.IsPlaying();
}

// Places a source's two groups in the tree. Wet goes under the output; dry goes under wet, or
// straight under the output when effects are bypassed. Parents are compared first, so a group
// already in place is not attached again and a repeated call moves only what differs. Without both
// groups nothing happens.
void AudioManager::RouteSource(AudioSource& source)
{
    FMOD::ChannelGroup* dry = source.GetDryGroup();
    FMOD::ChannelGroup* wet = source.GetWetGroup();
    if (dry == nullptr || wet == nullptr)
        return;
    // A mixer group that resolves to a group of a working mixer, else one of the fixed groups.
    FMOD::ChannelGroup* output = GetSourceMixerGroup(source);
    if (output == nullptr)
        output = source.m_BypassListenerEffects
                     ? (source.m_IgnoreListenerVolume ? m_ChannelGroup_NoFX_IgnoreVol : m_ChannelGroup_NoFX_UseVol)
                     : (source.m_IgnoreListenerVolume ? m_ChannelGroup_FX_IgnoreVol : m_ChannelGroup_FX_UseVol);
    if (output == nullptr)
        return;
    const char* const kSourcePath = "Modules/Audio/Public/AudioSource";
    FMOD::ChannelGroup* parentGroup = nullptr;
    CheckFMODResult(dry->getParentGroup(&parentGroup), kSourcePath, __LINE__, "m_dryGroup->getParentGroup(&parentGroup)");
    if (source.m_BypassEffects)
    {
        if (parentGroup != output)
            CheckFMODResult(output->addGroup(dry), kSourcePath, __LINE__, "newParentGroup->addGroup(m_dryGroup)");
    }
    else if (parentGroup != wet)
        CheckFMODResult(wet->addGroup(dry), kSourcePath, __LINE__, "m_wetGroup->addGroup(m_dryGroup)");
    parentGroup = nullptr;
    CheckFMODResult(wet->getParentGroup(&parentGroup), kSourcePath, __LINE__, "m_wetGroup->getParentGroup(&parentGroup)");
    if (parentGroup != output)
        CheckFMODResult(output->addGroup(wet), kSourcePath, __LINE__, "newParentGroup->addGroup(m_wetGroup)");
    source.AttachEffectChain();
    WakeSourceMixer(source);
}

void AudioManager::SetPause(bool pause)
{
    if (m_ListenerPause == pause)
        return;
    m_ListenerPause = pause;
    UpdatePauseState();
}

void AudioManager::SetApplicationPause(bool pause)
{
    if (m_ApplicationPause == pause)
        return;
    // The silent fall-back is kept only until the application comes back: then the real output
    // gets another try.
    if (!pause && m_NoSoundFallback && m_FMODSystem != nullptr)
    {
        // Cleared before the restart, because InitFMOD sets it again if the real output still
        // fails, which arms another try at the next resume.
        m_NoSoundFallback = false;
        ReloadFMODSounds();
    }
    m_ApplicationPause = pause;
    UpdatePauseState();
}

// Keeps the DSP time still during a pause and passes the new state to the sources. Both kinds of
// pause share one span: a listener pause from tick 48000, overlapped by an application pause and
// over when both are off at 72000, adds 24000 ticks once.
void AudioManager::UpdatePauseState()
{
    const bool paused = m_ListenerPause || m_ApplicationPause;
    // Held apart from the tick itself: a pause may begin at clock 0.
    if (paused && !m_PauseStartHeld)
    {
        m_PauseStartTick = GetDSPClock();
        m_PauseStartHeld = true;
    }
    else if (!paused && m_PauseStartHeld)
    {
        const uint64_t now = GetDSPClock();
        m_PausedDSPTicks += now > m_PauseStartTick ? now - m_PauseStartTick : 0;
        m_PauseStartTick = 0;
        m_PauseStartHeld = false;
    }
    for (ListNode<AudioSource>* node = m_Sources.GetNext(); node != &m_Sources; node = node->GetNext())
        UpdateSourcePause(*node->GetData());
}

// Seconds of DSP time without the paused spans: clock 144000 with 48000 paused ticks at 48000 Hz
// gives 2.0. Positive scheduled times are on this scale, which is why ProcessScheduledSources adds
// the paused ticks back. Without a kit the result is 0.
double AudioManager::GetDSPTime()
{
    const int rate = GetOutputSampleRate();
    if (rate <= 0)
        return 0.0;
    // While paused the clock reads as it was when the pause began.
    const uint64_t clock = m_PauseStartHeld ? m_PauseStartTick : GetDSPClock();
    const uint64_t ticks = clock > m_PausedDSPTicks ? clock - m_PausedDSPTicks : 0;
    return static_cast<double>(ticks) / static_cast<double>(rate);
}

// Joins the kit's two 32-bit halves, so the count does not wrap after 2^32 ticks, about 25 hours
// at 48000 Hz. Without a kit it reads 0.
uint64_t AudioManager::GetDSPClock()
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned hi = 0;
    unsigned lo = 0;
    FMOD_CHECK(m_FMODSystem->getDSPClock(&hi, &lo));
    return (static_cast<uint64_t>(hi) << 32) | lo;
}

int AudioManager::GetOutputSampleRate()
{
    if (m_FMODSystem == nullptr)
        return 0;
    int rate = 0;
    FMOD_CHECK(m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    return rate;
}

int AudioManager::GetDSPBufferSize()
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned length = 0;
    FMOD_CHECK(m_FMODSystem->getDSPBufferSize(&length, nullptr));
    return static_cast<int>(length);
}

// Brings the registry in line with what the native plug-ins offer now: it marks entries, matches
// by name, adds new ones and deletes the unmarked. The array and its entries stay the manager's; a
// later call may delete an entry or move the array, so callers should not keep the pointers across
// calls.
AudioEffectPlugin** AudioManager::GetAudioEffectPlugins(int& count)
{
    count = 0;
    if (m_DisableAudio || m_FMODSystem == nullptr)
        return nullptr;
    if (m_EffectPlugins.capacity() == 0)
        m_EffectPlugins.reserve(1024);
    // Entries of a kit DSP type count as seen from the outset, since the match below skips entries
    // without a definition. The others have to be found again.
    for (AudioEffectPlugin* plugin : m_EffectPlugins)
        plugin->m_SeenInLastScan = plugin->GetFMODDSPType() != 0;
    for (AudioPluginGetEffectDefinitionsFunc getDefinitions : GetAudioNativePlugins())
    {
        AudioEffectDefinition** definitions = nullptr;
        const int offered = getDefinitions(&definitions);
        for (int i = 0; definitions != nullptr && i < offered; ++i)
        {
            const AudioEffectDefinition* definition = definitions[i];
            if (definition == nullptr)
                continue;
            AudioEffectPlugin* known = nullptr;
            for (AudioEffectPlugin* plugin : m_EffectPlugins)
                if (plugin->GetDefinition() != nullptr &&
                    std::strncmp(plugin->GetName(), definition->name, sizeof(definition->name)) == 0)
                    known = plugin;
            // A name already known keeps its existing entry, so pointers to that entry stay valid
            // through the scan, and the same name offered twice yields one entry.
            if (known != nullptr)
            {
                known->m_SeenInLastScan = true;
                continue;
            }
            AudioEffectPlugin* created = VZ_NEW(AudioEffectPlugin, kMemAudio)(*definition);
            if (created->ConstructionFailed())
            {
                VZ_DELETE(created, kMemAudio);
                continue;
            }
            created->m_SeenInLastScan = true;
            m_EffectPlugins.push_back(created);
        }
    }
    for (size_t i = 0; i < m_EffectPlugins.size();)
    {
        if (m_EffectPlugins[i]->m_SeenInLastScan)
        {
            ++i;
            continue;
        }
        // The last entry fills the gap and i stays, so the moved entry is examined next. The
        // registry's order is therefore not kept.
        VZ_DELETE(m_EffectPlugins[i], kMemAudio);
        m_EffectPlugins[i] = m_EffectPlugins.back();
        m_EffectPlugins.pop_back();
    }
    count = static_cast<int>(m_EffectPlugins.size());
    return m_EffectPlugins.empty() ? nullptr : m_EffectPlugins.data();
}

// Takes ownership: the destructor deletes the entry, so it must be handed over only once. Its DSP
// type should not be 0, since an entry of type 0 survives a scan only if a plug-in offers its
// name.
void AudioManager::AddBuiltinEffectPlugin(AudioEffectPlugin* plugin)
{
    if (plugin == nullptr)
        return;
    plugin->m_SeenInLastScan = true;
    m_EffectPlugins.push_back(plugin);
}

namespace
{
// Each lookup refreshes the registry first, so a plug-in added since the last scan is found. One
// bit shared by flags and mask is enough; entries without a definition are passed over.
AudioEffectPlugin* FindPluginByName(const core::string& name, uint64_t mask)
{
    int count = 0;
    AudioEffectPlugin** registry = GetAudioEffectPlugins(count);
    for (int i = 0; i < count; ++i)
    {
        const AudioEffectDefinition* definition = registry[i]->GetDefinition();
        if (definition != nullptr && (definition->flags & mask) != 0 &&
            std::strcmp(registry[i]->GetName(), name.c_str()) == 0)
            return registry[i];
    }
    return nullptr;
}

core::string LookUpPluginName(const core::string& setting, core::string& cached, AudioEffectPlugin* found)
{
    if (found == nullptr)
        return core::string();
    cached = setting;
    return core::string(found->GetName());
}
} // namespace

AudioEffectPlugin* AudioManager::GetSpatializerPlugin()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    return FindPluginByName(m_SpatializerPlugin, AudioEffectDefinition::kIsSpatializer);
}

// Once the setting has been found, an unchanged one is answered from the cache without scanning
// the plug-ins again. The result is empty when there is no setting or no match, and a failed
// lookup is repeated on the next call.
core::string AudioManager::GetSpatializerPluginName()
{
    if (!m_SpatializerPlugin.empty() && m_SpatializerPlugin == m_CachedSpatializerPluginName)
        return m_SpatializerPlugin;
    return LookUpPluginName(m_SpatializerPlugin, m_CachedSpatializerPluginName, GetSpatializerPlugin());
}

AudioEffectPlugin* AudioManager::GetAmbisonicDecoderPlugin(uint32_t mask)
{
    if (m_AmbisonicDecoderPlugin.empty())
        return nullptr;
    return FindPluginByName(m_AmbisonicDecoderPlugin, mask);
}

core::string AudioManager::GetAmbisonicDecoderPluginName(uint32_t mask)
{
    if (!m_AmbisonicDecoderPlugin.empty() && m_AmbisonicDecoderPlugin == m_CachedAmbisonicDecoderPluginName)
        return m_AmbisonicDecoderPlugin;
    return LookUpPluginName(m_AmbisonicDecoderPlugin, m_CachedAmbisonicDecoderPluginName,
                            GetAmbisonicDecoderPlugin(mask));
}

FMOD::DSP* AudioManager::CreateDecoderPluginDSP(uint32_t mask, void* pluginData)
{
    AudioEffectPlugin* plugin = GetAmbisonicDecoderPlugin(mask);
    if (plugin == nullptr)
        return nullptr;
    return plugin->CreateDSP(m_FMODSystem, nullptr, nullptr, pluginData, nullptr);
}

AudioEffectPlugin** GetAudioEffectPlugins(int& count)
{
    count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetAudioEffectPlugins(count) : nullptr;
}

// Appends to the vector without clearing it, so a caller can gather several masks in one; an entry
// that matches two of them then appears twice.
void GetAudioEffectPluginsWithFlags(std::vector<AudioEffectPlugin*>& plugins, uint64_t mask)
{
    int count = 0;
    AudioEffectPlugin** registry = GetAudioEffectPlugins(count);
    for (int i = 0; i < count; ++i)
    {
        const AudioEffectDefinition* definition = registry[i]->GetDefinition();
        if (definition != nullptr && (definition->flags & mask) != 0)
            plugins.push_back(registry[i]);
    }
}

AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerFromContext(ManagerContext::kAudioManager));
}

// Below the kit calls, whose logged failures carry their line in this file.
template <class TransferFunction> void AudioManager::TransferFields(TransferFunction& transfer)
{
    // These calls fix the stored order: base fields, first-version settings, then the size that
    // version 1 did not have.
    GlobalGameManager::TransferFields(transfer);
    TransferFirstVersionSettings(transfer);
    transfer.Transfer(m_RequestedDSPBufferSize, "m_RequestedDSPBufferSize");
}

// One instantiation for each transfer kind whose overload calls TransferFields; the
// reference-remapping overload does nothing and needs none.
template void AudioManager::TransferFields(BinaryStreamWriteTransfer&);
template void AudioManager::TransferFields(BinaryStreamReadTransfer&);
template void AudioManager::TransferFields(TypeTreeGenerateTransfer&);
template void AudioManager::TransferFields(ConvertingReadTransfer&);
