/*
 * Gives a clip its sound from one of four origins: a download stream, a movie's queued data,
 * script callbacks or the stored resource. LoadSound drops the old sound and lets
 * CreateSoundHandle choose the origin; the legacy data, made on demand, holds the state of the
 * first three. The audio kit then calls back into the static functions, which find the clip
 * through the sound's user data, or the download through the file handle made in StreamOpen. Those
 * calls can come from the kit's threads, so queued data, registered streams, script buffers and
 * download bytes each have their own lock.
 */
#include "Modules/Audio/Public/AudioClip.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <type_traits>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/IWWWStream.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Platform/AudioKit/Sound.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Modules/Audio/Public/AudioScriptBufferManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Runs as part of static initialisation and tells the type record how to create an AudioClip and
// how large one is.
const bool s_AudioClipHooksSet = SetNativeClassHooks(
    TypeRecords::AudioClip,
    NativeClassHooks{&NativeObjectFactory<AudioClip>, static_cast<int32_t>(sizeof(AudioClip)), nullptr, nullptr, nullptr});

const char* const kNonLegacyError = "Trying to call %s on non-legacy AudioClip!";
const unsigned kQueuedDataReserve = 65536;
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioClip";

// Bytes of a script clip's float PCM; 0 when that does not fit the kit's 32-bit length.
unsigned ScriptClipByteLength(int32_t channels, int32_t frames)
{
    // Two channels of 44100 frames give 2 * 44100 * 4 = 352800 bytes. For positive 32-bit
    // arguments even the largest product fits 64 bits, so the comparison below sees the true size.
    const uint64_t bytes = uint64_t(uint32_t(channels)) * uint64_t(uint32_t(frames)) * sizeof(float);
    return bytes <= 0xFFFFFFFFull ? static_cast<unsigned>(bytes) : 0u;
}

// The kit's sound types as clips name them.
enum : int32_t
{
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOGG = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
};

// Guards every clip's queued movie data; the kit's stream threads take from it.
std::mutex& QueuedDataLock()
{
    // A local static is built on first use, and C++ makes that safe when several threads arrive at
    // once.
    static std::mutex lock;
    return lock;
}

// The download streams clips hold, so that a name handed back by the kit is trusted only while it
// names one of them: a forged or stale address is refused instead of being dereferenced.
std::mutex& StreamRegistryLock()
{
    static std::mutex lock;
    return lock;
}
std::set<IWWWStream*>& StreamRegistry()
{
    static std::set<IWWWStream*> streams;
    return streams;
}
void RegisterStream(IWWWStream* stream)
{
    std::lock_guard<std::mutex> guard(StreamRegistryLock());
    StreamRegistry().insert(stream);
}
void UnregisterStream(IWWWStream* stream)
{
    std::lock_guard<std::mutex> guard(StreamRegistryLock());
    StreamRegistry().erase(stream);
}
// The live stream the name points at, with a reference taken for the caller; null otherwise.
IWWWStream* AcquireRegisteredStream(void* address)
{
    // Addresses are compared without touching what they point at. The reference is taken under the
    // same lock that UnregisterStream needs, so a clip cannot drop its stream between the match
    // and the Retain.
    std::lock_guard<std::mutex> guard(StreamRegistryLock());
    std::set<IWWWStream*>& streams = StreamRegistry();
    for (IWWWStream* stream : streams)
        if (static_cast<void*>(stream) == address)
        {
            stream->Retain();
            return stream;
        }
    return nullptr;
}

// Seconds that StreamOpen waits for a download's size. Atomic, because it can be set while a kit
// thread is reading it.
std::atomic<double>& StreamSizeWaitLimit()
{
    static std::atomic<double> seconds{5.0};
    return seconds;
}

// What the kit's file handle of a download points at.
struct StreamFile
{
    // Carries the reference taken by AcquireRegisteredStream; StreamClose gives it back.
    IWWWStream* stream;
    size_t position;
    // The total size as known at opening. Reads are held to it, and a seek needs the download to
    // have reached it.
    size_t size;
};

// Walks from the kit's sound over its user data and the handle instance to the clip. The type must
// be exactly AudioClip, since the sound may belong to another kind of SampleClip; a break anywhere
// in the chain gives null.
AudioClip* ClipOfSound(FMOD::Sound* sound)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != kAudioOk || userData == nullptr)
        return nullptr;
    SoundHandle::Instance* instance =
        SoundUserDataGeneric::GetOwner<SoundHandle::Instance>(userData, SoundHandle::Instance::GetUserDataTag());
    if (instance == nullptr)
        return nullptr;
    SampleClip* clip = instance->GetClip();
    return clip != nullptr && clip->GetType() == AudioClip::GetStaticType() ? static_cast<AudioClip*>(clip) : nullptr;
}
} // namespace

AudioClipLegacyData::AudioClipLegacyData() = default;

AudioClip::AudioClip(MemLabelId label, ObjectCreationMode mode) : SampleClip(label, mode)
{
    (void)s_AudioClipHooksSet;
}

AudioClip::~AudioClip()
{
    // The stream pointer lives in the legacy data, so it is let go before that data is deleted.
    // After MainThreadCleanup this call finds no stream and does nothing.
    ReleaseStream();
    VZ_DELETE(m_LegacyData, kMemNewDelete);
    m_LegacyData = nullptr;
}

const Vuruz::Type* AudioClip::GetType() const
{
    return &TypeRecords::AudioClip;
}

const Vuruz::Type* AudioClip::GetStaticType()
{
    return &TypeRecords::AudioClip;
}

// The order of the fields and the places of the Align calls are the stored layout. Moving one
// without the other side makes binary reads take the wrong bytes for everything after it.
template <class TransferFunction> void AudioClip::TransferFields(TransferFunction& transfer)
{
    SampleClip::TransferFields(transfer);
    // A pass that remaps object references ends after the base class; the clip's own fields are
    // skipped.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_LoadType, "m_LoadType");
        transfer.Transfer(m_Channels, "m_Channels");
        transfer.Transfer(m_Frequency, "m_Frequency");
        transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
        transfer.Transfer(m_Length, "m_Length");
        transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
        transfer.Transfer(m_Ambisonic, "m_Ambisonic");
        transfer.Align();
        transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
        transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
        transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
        transfer.Transfer(m_Legacy3D, "m_Legacy3D");
        transfer.Align();
        transfer.Transfer(m_Resource, "m_Resource");
        transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
        transfer.Align();
    }
}
IMPLEMENT_OBJECT_TRANSFER(AudioClip)

void AudioClip::MainThreadCleanup()
{
    // The sound goes before the stream because it may still be reading the download.
    ReleaseSound();
    ReleaseStream();
    SampleClip::MainThreadCleanup();
}

void AudioClip::AwakeFromLoadThreaded()
{
    SampleClip::AwakeFromLoadThreaded();
    // Runs on the loading thread: the sound stays prepared in the sound manager until AwakeFromLoad
    // integrates it.
    AudioManager* manager = GetAudioManagerPtr();
    // When this returns early, nothing is prepared. AwakeFromLoad then finds no sound to take and
    // decides by the preload and streaming settings whether to call LoadSound itself.
    if (manager == nullptr || manager->m_DisableAudio || !m_PreloadAudioData || m_LoadType == kStreaming ||
        m_Resource.m_Source.empty())
        return;
    manager->PrepareSoundOnLoadingThread(this, m_Resource.m_Source.c_str(), GetMode(),
                                         static_cast<unsigned>(m_Resource.m_Size),
                                         static_cast<unsigned>(m_Resource.m_Offset));
}

void AudioClip::AwakeFromLoad(AwakeFromLoadMode mode)
{
    SampleClip::AwakeFromLoad(mode);
    if (!IsAudioEnabled())
        return;
    if ((static_cast<int>(mode) & 2) == 0)
        return;
    SoundManager* sounds = GetSoundManager();
    // A sound prepared on the loading thread is taken over and integrated here, which saves
    // opening the resource a second time.
    if (SoundHandle::Instance* prepared = sounds != nullptr ? sounds->TakePreparedSound(this) : nullptr)
        m_Sound = sounds->IntegrateFMODSound(prepared, m_Resource, GetSoundHandleFlags(), m_SubsoundIndex,
                                             SoundHandle::kLoadStateOpeningContainer);
    else if (m_PreloadAudioData && m_LoadType != kStreaming)
        LoadSound();
}

void AudioClip::OnBeforeDomainUnload()
{
    if (m_LegacyData == nullptr)
        return;
    // Without a domain the script callbacks return before they invoke any method.
    m_LegacyData->scriptDomain = nullptr;
    // A script clip's reader methods go away with the domain, so the clip cannot be kept. Its
    // sound is released first, and this object must not be used after it is destroyed.
    if (m_LegacyData->scriptClip)
    {
        ReleaseSound();
        DestroySingleObject(this);
    }
}

unsigned AudioClip::GetFrequency() const
{
    // Only a legacy clip with a live sound asks the sound; otherwise the stored value is returned.
    if (!IsAudioEnabled() || m_LegacyData == nullptr || m_Sound.GetInstance() == nullptr)
        return static_cast<unsigned>(m_Frequency);
    return static_cast<unsigned>(m_Sound->GetFrequency());
}

float AudioClip::GetLength() const
{
    if (m_LegacyData == nullptr || !IsAudioEnabled())
        return m_Length;
    // Movie data arrives while it plays, so no length can be given.
    if (IsMovieClip())
        return 0.0f;
    // A legacy clip reports what its sound holds, in seconds: 2500 ms gives 2.5. Without a sound
    // the answer is 0, even if m_Length was set.
    const SoundHandleAPI* api = m_Sound.operator->();
    return api != nullptr ? api->GetLengthMS() / 1000.0f : 0.0f;
}

void* AudioClip::GetMovie() const
{
    return m_LegacyData != nullptr && IsAudioEnabled() ? m_LegacyData->movie : nullptr;
}

// The data's existence also marks the clip as legacy: the getters and the kit callbacks test the
// pointer for null. Calling this therefore changes how the clip answers from then on.
AudioClipLegacyData& AudioClip::GetOrCreateLegacyData()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = VZ_NEW(AudioClipLegacyData, kMemNewDelete)();
    return *m_LegacyData;
}

void AudioClip::ReleaseStream()
{
    if (m_LegacyData == nullptr || m_LegacyData->stream == nullptr)
        return;
    // Unregistered before it is released, so that StreamOpen cannot find a stream whose last
    // reference is already gone.
    UnregisterStream(m_LegacyData->stream);
    m_LegacyData->stream->Release();
    m_LegacyData->stream = nullptr;
}

int32_t AudioClip::GetSoundTypeFromURL(const char* url)
{
    if (url == nullptr)
        return 0;
    const char* name = std::strrchr(url, '/');
    name = name != nullptr ? name + 1 : url;
    // The dot is searched only behind the last slash. "music/Theme.OGG" gives "ogg" and so 14,
    // while "v1.2/theme" has no extension and gives 0, the value for unknown.
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr)
        return 0;
    std::string extension(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const struct
    {
        const char* extension;
        int32_t type;
    } kTypes[] = {{"ogg", kSoundTypeOGG}, {"mp2", kSoundTypeMPEG}, {"mp3", kSoundTypeMPEG}, {"wav", kSoundTypeWAV},
                  {"it", kSoundTypeIT},   {"xm", kSoundTypeXM},    {"s3m", kSoundTypeS3M},  {"mod", kSoundTypeMOD}};
    for (const auto& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return 0;
}

bool AudioClip::IsSupportedURL(const char* url)
{
    const int32_t type = GetSoundTypeFromURL(url);
    // MPEG is recognised by its extension but not reported as supported: "a.mp3" gives 13 above
    // and false here.
    return type != 0 && type != kSoundTypeMPEG;
}

bool AudioClip::InitStream(IWWWStream* stream, const char* url, void* movie, bool realtime, bool compressed,
                           int32_t soundType)
{
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    if (stream != nullptr)
    {
        // A type of 0 means that the caller leaves the choice to the URL's extension; any other
        // value is taken as it is.
        if (soundType == 0)
            soundType = GetSoundTypeFromURL(url);
        legacy.soundType = soundType;
        if (soundType == 0)
        {
            ErrorStringObject(
                FormatString("Unable to determine the audio type from the URL (%s). Please specify the type.",
                             url != nullptr ? url : "")
                    .c_str(),
                GetInstanceID());
            return false;
        }
        if (realtime && (soundType == kSoundTypeIT || soundType == kSoundTypeMOD || soundType == kSoundTypeS3M ||
                         soundType == kSoundTypeXM))
        {
            ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully "
                              "downloaded before they can play.",
                              GetInstanceID());
            return false;
        }
        // The same stream may be passed again. Releasing it first could drop its last reference,
        // so the exchange and the registration happen only for a different one.
        if (legacy.stream != stream)
        {
            ReleaseStream();
            stream->Retain();
            legacy.stream = stream;
            RegisterStream(stream);
        }
        legacy.streaming = true;
        legacy.realtime = realtime;
        legacy.compressed = compressed;
        {
            // Reserving may move the buffer, which a kit thread could be reading at that moment.
            std::lock_guard<std::mutex> guard(QueuedDataLock());
            legacy.queuedData.reserve(kQueuedDataReserve);
        }
        // The result is not passed on, because a clip that waits for its whole download has no
        // handle yet and is still set up correctly.
        LoadSound();
    }
    // Also called with null, which clears a movie left from an earlier setup and keeps the stream.
    // A real movie replaces the stream, and the sound is then created anew.
    SetMovie(movie);
    if (movie != nullptr)
    {
        legacy.streaming = true;
        LoadSound();
    }
    return true;
}

void AudioClip::SetMovie(void* movie)
{
    if (!IsAudioEnabled())
        return;
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    legacy.movie = movie;
    if (movie == nullptr)
        return;
    legacy.streaming = true;
    // CreateSoundHandle looks at the stream before the movie, so a stream left in place would win.
    ReleaseStream();
    // Movie sound has one fixed format: 22050 samples of two bytes on one channel, or 44100 bytes
    // a second. The queue's reserve of 65536 bytes holds about one and a half seconds.
    m_Frequency = 22050;
    m_Channels = 1;
    m_BitsPerSample = 16;
    legacy.format = kFormatPcm16;
    legacy.soundType = kSoundTypeRaw;
    // Stays at 3 until LoadSound obtains a handle and sets it to 0.
    legacy.loadState = 3;
}

bool AudioClip::LoadSound()
{
    if (!IsAudioEnabled())
        return false;
    ReleaseSound();
    m_Sound = CreateSoundHandle();
    // A missing sound is reported as false and leaves loadState as it was; the previous sound is
    // gone by then.
    if (m_Sound.GetInstance() == nullptr)
        return false;
    if (m_LegacyData != nullptr)
        m_LegacyData->loadState = 0;
    return true;
}

void AudioClip::ReleaseSound()
{
    if (!IsAudioEnabled())
        return;
    m_Sound.Release();
    if (!m_Resource.m_Source.empty())
        if (SoundManager* sounds = GetSoundManager())
            sounds->UnloadClip(this);
    // Keeps a late kit callback from calling into script for a sound that is already released.
    // Whoever creates a script sound afterwards has to set the domain again.
    if (m_LegacyData != nullptr)
        m_LegacyData->scriptDomain = nullptr;
}

SoundHandle AudioClip::CreateSoundHandle()
{
    if (!IsAudioEnabled())
        return SoundHandle();
    AudioManager& manager = GetAudioManager();
    SoundManager* sounds = GetSoundManager();
    // The order decides when several origins are set: streaming before script, and both before the
    // resource. Within streaming, the download comes before the movie.
    if (m_LegacyData != nullptr && m_LegacyData->streaming)
    {
        if (IWWWStream* stream = m_LegacyData->stream)
        {
            // Without realtime the clip waits for the whole download.
            if (!m_LegacyData->realtime && !stream->IsDone())
                return SoundHandle();
            SoundHandle::Instance* instance =
                manager.CreateUserSound(stream, m_LegacyData->soundType, m_LegacyData->format, m_Frequency, m_Channels,
                                        m_LegacyData->realtime, m_LegacyData->compressed, this);
            return sounds != nullptr ? sounds->GetHandleFromFMODSound(instance, 0, this) : SoundHandle();
        }
        if (m_LegacyData->movie != nullptr)
        {
            SoundHandle::Instance* instance = manager.CreateMovieSound(this);
            return sounds != nullptr ? sounds->GetHandleFromFMODSound(instance, 0, this) : SoundHandle();
        }
        // Marked as streaming but without a source: the current handle is kept.
        return m_Sound;
    }
    if (m_LegacyData != nullptr && m_LegacyData->scriptClip)
    {
        if (sounds == nullptr)
            return SoundHandle();
        FMOD_CREATESOUNDEXINFO info;
        // Fields not set below must be zero, since the kit reads them as well; cbsize tells it how
        // large the structure is.
        std::memset(&info, 0, sizeof(info));
        info.cbsize = 216;
        // The kit wants bytes here, while scriptLength counts frames.
        info.length = ScriptClipByteLength(m_Channels, m_LegacyData->scriptLength);
        info.numchannels = m_Channels;
        info.defaultfrequency = m_Frequency;
        info.format = m_LegacyData->format;
        info.suggestedsoundtype = m_LegacyData->soundType;
        info.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
        info.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
        // The two modes differ only in that the streaming one carries 0x80 where the other carries
        // 0x100.
        const FMOD_MODE mode = m_LegacyData->scriptStream ? 0x4D2u : 0x552u;
        // A failure is reported but does not stop the function; callers learn of it by testing the
        // returned handle's instance.
        CheckFMODResult(sounds->CreateSoundInternal(GetName(), mode, &info, m_Sound, 0, this), kFMODCheckPath, __LINE__,
                        "GetSoundManager()->CreateSoundInternal(GetName(), mode, &exinfo, m_Sound, 0, this)");
        return m_Sound;
    }
    // Neither streaming nor made by script: the sound comes from the clip's stored resource and is
    // picked up from m_Sound.
    LoadFromResource();
    return m_Sound;
}

bool AudioClip::InitScriptClip(int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream,
                               ScriptingMethodPtr pcmReader, ScriptingMethodPtr pcmSetPosition)
{
    // The signs are checked first because the byte length is computed with unsigned values; a 0
    // from it then means only that the clip is too large. With one channel, 1073741823 frames make
    // 4294967292 bytes and pass, one frame more does not.
    const char* refusal = nullptr;
    if (lengthSamples <= 0)
        refusal = "Length of created clip must be larger than 0";
    else if (channels <= 0)
        refusal = "Number of channels in created clip must be greater than 0";
    else if (frequency <= 0)
        refusal = "Frequency in created clip must be greater than 0";
    else if (ScriptClipByteLength(channels, lengthSamples) == 0)
        refusal = "Length of created clip is too large";
    if (refusal != nullptr)
    {
        ErrorStringObject(refusal, GetInstanceID());
        return false;
    }
    // ReleaseSound also clears the script domain, so it must come before the domain is set below.
    ReleaseSound();
    ReleaseStream();
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    legacy.scriptClip = true;
    legacy.scriptLength = lengthSamples;
    legacy.scriptStream = stream;
    // A clip that once had a stream or a movie would otherwise still take the streaming branch in
    // CreateSoundHandle.
    legacy.streaming = false;
    legacy.movie = nullptr;
    legacy.format = kFormatPcmFloat;
    legacy.soundType = 0;
    const AudioScriptingClasses& classes = GetAudioScriptingClasses();
    // Without methods from the caller, the script class's own internal callbacks are used.
    legacy.pcmReader = pcmReader != nullptr ? pcmReader : classes.audioClip_InvokePCMReaderCallback_Internal;
    legacy.pcmSetPosition = pcmSetPosition != nullptr ? pcmSetPosition : classes.audioClip_InvokePCMSetPositionCallback_Internal;
    m_Channels = channels;
    m_Frequency = frequency;
    m_BitsPerSample = 32;
    // Divided as double so that long clips keep their precision; 66150 samples at 44100 Hz give
    // 1.5 seconds.
    m_Length = static_cast<float>(static_cast<double>(lengthSamples) / frequency);
    // The callbacks need the wrapper as their target object, so it is created before a sound
    // exists that could call them.
    GetOrCreateScriptingWrapper(this);
    // With audio off, the clip keeps its settings and counts as created, but has no sound.
    if (!IsAudioEnabled())
        return true;
    // A sample is read whole while it is created, so the domain is needed before that.
    legacy.scriptDomain = scripting_domain_get();
    // Called for its effect, not its result: the read callback only looks for an existing buffer
    // manager and returns without sound data if there is none.
    GetAudioManager().GetScriptBufferManager();
    m_Sound = CreateSoundHandle();
    if (m_Sound.GetInstance() == nullptr)
        return false;
    legacy.loadState = 0;
    return true;
}

bool AudioClip::GetQueuedAudioData(void** buffer, unsigned size)
{
    if (!IsAudioEnabled())
        return false;
    if (m_LegacyData == nullptr)
    {
        ErrorString(FormatString(kNonLegacyError, "bool AudioClip::GetQueuedAudioData(void **, unsigned int)").c_str());
        return false;
    }
    if (buffer == nullptr || *buffer == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(QueuedDataLock());
    std::vector<uint8_t>& queue = m_LegacyData->queuedData;
    // All or nothing: with 1000 bytes queued, a request for 4096 takes none and fails, while one
    // for 400 takes the oldest 400 and leaves 600.
    if (queue.size() < size)
        return false;
    std::memcpy(*buffer, queue.data(), size);
    queue.erase(queue.begin(), queue.begin() + size);
    return true;
}

void AudioClip::QueueAudioData(const void* data, unsigned size)
{
    if (data == nullptr || size == 0)
        return;
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The lock covers only the append, because insert may move the buffer that GetQueuedAudioData
    // copies from.
    std::lock_guard<std::mutex> guard(QueuedDataLock());
    legacy.queuedData.insert(legacy.queuedData.end(), bytes, bytes + size);
}

FMOD_RESULT AudioClip::moviepcmread(FMOD::Sound* sound, void* data, unsigned length)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return kAudioErrFileNotFound;
    if (clip->m_LegacyData == nullptr)
    {
        ErrorString(FormatString(kNonLegacyError, "static FMOD_RESULT AudioClip::moviepcmread(FMOD_SOUND *, void *, unsigned int)").c_str());
        return kAudioErrNotReady;
    }
    // Too little queued data is answered with not ready and leaves the queue whole for a later
    // attempt.
    return clip->GetQueuedAudioData(&data, length) ? kAudioOk : kAudioErrNotReady;
}

namespace
{
// The clip whose script callback runs, with the domain to run it in; null when it cannot run.
AudioClip* ScriptClipOfSound(FMOD::Sound* sound, const char* signature, ScriptingDomain** domain)
{
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return nullptr;
    AudioClipLegacyData* legacy = clip->GetLegacyData();
    if (legacy == nullptr)
    {
        // The signature names the callback in the message, since both script callbacks pass
        // through here.
        ErrorString(FormatString(kNonLegacyError, signature).c_str());
        return nullptr;
    }
    *domain = legacy->scriptDomain;
    // The domain may be null although the clip is valid, after its sound was released or its
    // domain unloaded. Callers then answer Ok without running script.
    return clip;
}
} // namespace

FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned length)
{
    ScriptingDomain* domain = nullptr;
    AudioClip* clip =
        ScriptClipOfSound(sound, "static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)", &domain);
    if (clip == nullptr)
        return kAudioErrFileEof;
    ScriptingMethodPtr method = clip->m_LegacyData->pcmReader;
    AudioManager* manager = GetAudioManagerPtr();
    // From here on, whatever is missing is answered with Ok and leaves the kit's buffer as it
    // came, so the kit does not treat the sound as failed.
    if (domain == nullptr || method == nullptr || manager == nullptr || data == nullptr)
        return kAudioOk;
    // The kit may call from a thread the script runtime does not know, and a thread must be
    // attached before it runs managed code.
    if (scripting_thread_attach(domain) == nullptr)
        return kAudioOk;
    // Made on the main thread when the clip was set up; never created from the kit's threads.
    AudioScriptBufferManager* buffers = manager->GetExistingScriptBufferManager();
    if (buffers == nullptr)
        return kAudioOk;
    // The length is in bytes: 4096 bytes are 1024 floats, counted over all channels.
    const uint32_t count = length / sizeof(float);
    // The array comes from a buffer manager that all clips share. The lock is held through the
    // script call and the copy, or another clip could overwrite the samples in between.
    std::lock_guard<std::mutex> guard(buffers->m_PCMMutex);
    ScriptingArrayPtr array = buffers->GetPCMBuffer(count);
    if (array == nullptr)
        return kAudioOk;
    float* samples = static_cast<float*>(scripting_array_element_address(array, sizeof(float), 0));
    // What the script does not write is silence, not the previous block.
    std::memset(samples, 0, count * sizeof(float));
    ScriptingInvocation invocation(GetOrCreateScriptingWrapper(clip), method);
    invocation.SetLogContext(clip->GetInstanceID());
    invocation.AddArray(array);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
    // After an exception the block is not copied, as the script may have filled only part of it.
    if (exception == nullptr)
        std::memcpy(data, samples, count * sizeof(float));
    return kAudioOk;
}

FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned position, FMOD_TIMEUNIT)
{
    ScriptingDomain* domain = nullptr;
    AudioClip* clip = ScriptClipOfSound(
        sound, "static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, int, unsigned int, FMOD_TIMEUNIT)",
        &domain);
    if (clip == nullptr)
        return kAudioErrFileCouldNotSeek;
    // A seek on a clip without a method or domain is accepted and simply not reported to script.
    ScriptingMethodPtr method = clip->m_LegacyData->pcmSetPosition;
    if (domain == nullptr || method == nullptr || scripting_thread_attach(domain) == nullptr)
        return kAudioOk;
    ScriptingInvocation invocation(GetOrCreateScriptingWrapper(clip), method);
    invocation.SetLogContext(clip->GetInstanceID());
    invocation.AddInt(static_cast<int32_t>(position));
    invocation.Invoke();
    return kAudioOk;
}

void AudioClip::SetStreamSizeWaitLimit(double seconds)
{
    StreamSizeWaitLimit().store(seconds);
}

FMOD_RESULT AudioClip::StreamOpen(const char* name, int, unsigned* fileSize, void** handle, void** userData)
{
    void* address = nullptr;
    IWWWStream* stream = nullptr;
    // The name is not a file path but the stream's address written as text. It counts only if the
    // registry knows it, and then a reference comes with it that each failing exit below has to
    // give back.
    if (name != nullptr && std::sscanf(name, "0x%p", &address) == 1 && address != nullptr)
        stream = AcquireRegisteredStream(address);
    if (stream == nullptr)
    {
        ErrorString(FormatString("Error obtaining IWWWStream from formatted string: %s", name != nullptr ? name : "").c_str());
        return kAudioErrInvalidParam;
    }
    if (stream->HasError())
    {
        stream->Release();
        return kAudioErrFileEof;
    }
    if (!stream->IsSizeKnown())
    {
        // Blocks the opening thread and looks once per millisecond. The limit is read once, so a
        // change made during the wait takes effect at the next opening.
        const uint64_t start = GetMonotonicAbsoluteTime();
        const double limit = StreamSizeWaitLimit().load();
        while (!stream->IsSizeKnown())
        {
            if (stream->HasError())
            {
                stream->Release();
                return kAudioErrFileEof;
            }
            // The clock counts nanoseconds: a difference of 5000000000 is 5.0 seconds, the default
            // limit.
            if (static_cast<double>(GetMonotonicAbsoluteTime() - start) * 1e-9 > limit)
            {
                WarningString(FormatString("Playback of audio clip not yet possible; headers are %sdone, %d/? (%.2f%%) "
                                           "bytes downloaded but size is still not known",
                                           stream->AreHeadersDone() ? "" : "not ",
                                           static_cast<int>(stream->GetDownloadedBytes()), stream->GetProgress() * 100.0)
                                  .c_str());
                stream->Release();
                return kAudioErrTimeout;
            }
            SleepSeconds(0.001);
        }
    }
    stream->LockData();
    const size_t size = stream->GetTotalSize();
    // The kit takes a 32-bit size, so larger downloads are reported as 0xFFFFFFFF; the file record
    // keeps the full value.
    if (fileSize != nullptr)
        *fileSize = static_cast<unsigned>(std::min<size_t>(size, 0xFFFFFFFFu));
    // The stream reference passes to this record and is held until StreamClose.
    StreamFile* file = VZ_NEW(StreamFile, kMemAudio)(StreamFile{stream, 0, size});
    if (handle != nullptr)
        *handle = file;
    if (userData != nullptr)
        *userData = stream;
    stream->UnlockData();
    return kAudioOk;
}

FMOD_RESULT AudioClip::StreamClose(void* handle, void*)
{
    if (handle == nullptr)
        return kAudioErrInvalidParam;
    StreamFile* file = static_cast<StreamFile*>(handle);
    // Gives back the reference from StreamOpen. The clip may have dropped its own long before, in
    // which case the stream could end here.
    file->stream->Release();
    VZ_DELETE(file, kMemAudio);
    return kAudioOk;
}

FMOD_RESULT AudioClip::StreamRead(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void*)
{
    // Set before the checks, so that each failing exit reports zero bytes.
    if (bytesRead != nullptr)
        *bytesRead = 0;
    if (handle == nullptr || buffer == nullptr)
        return kAudioErrInvalidParam;
    StreamFile* file = static_cast<StreamFile*>(handle);
    if (file->position >= file->size)
        return kAudioErrFileEof;
    IWWWStream* stream = file->stream;
    // The download may still be growing, so its byte count and its data pointer have to be read
    // under one lock.
    stream->LockData();
    // Never past what the download holds nor past the size the open reported.
    const size_t downloaded = std::min(stream->GetDownloadedBytes(), file->size);
    // Nothing new to give: not ready while the download runs, end of file once it has failed. This
    // test also keeps the subtraction below from wrapping.
    if (downloaded < file->position || (downloaded == file->position && sizeBytes != 0))
    {
        const bool failed = stream->HasError();
        stream->UnlockData();
        return failed ? kAudioErrFileEof : kAudioErrNotReady;
    }
    // A short read is a success: at position 1000 with 1500 bytes downloaded, a request for 4096
    // returns 500 and moves on to 1500.
    const size_t count = std::min<size_t>(downloaded - file->position, sizeBytes);
    std::memcpy(buffer, stream->GetData() + file->position, count);
    stream->UnlockData();
    file->position += count;
    if (bytesRead != nullptr)
        *bytesRead = static_cast<unsigned>(count);
    return kAudioOk;
}

FMOD_RESULT AudioClip::StreamSeek(void* handle, unsigned position, void*)
{
    if (handle == nullptr)
        return kAudioErrInvalidParam;
    StreamFile* file = static_cast<StreamFile*>(handle);
    IWWWStream* stream = file->stream;
    stream->LockData();
    const size_t downloaded = stream->GetDownloadedBytes();
    FMOD_RESULT result = kAudioOk;
    // Seeking works only once the whole file is there. The position may equal the size, after
    // which the next read reports end of file; on failure the old position stays.
    if (downloaded != file->size)
        result = kAudioErrFileCouldNotSeek;
    else if (position > downloaded)
        result = kAudioErrFileEof;
    else
        file->position = position;
    stream->UnlockData();
    return result;
}
