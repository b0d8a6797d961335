/*
 * Turns a clip's load settings into kit mode bits, asks the sound manager for a matching sound and
 * starts channels on it. LoadFromResource is where the sound handle gets filled: LoadAudioData
 * calls it outright, CreateChannel only when the handle has no instance yet. Other code reaches
 * clips through a table of function pointers that is filled during static initialisation. Loading
 * a clip that does not preload, or unloading one that does, registers it with the sound manager as
 * modified, and the restore hook reverses that. While audio is disabled, nothing is loaded,
 * unloaded or played here.
 */
#include "Modules/Audio/Public/SampleClip.h"
#include <type_traits>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SampleClipHooks.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Modules/Audio/Public/sound/SoundManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/AudioClip";

// Mode bits of the kit as the clip combines them.
const FMOD_MODE kModeLoop = kModeLoopNormal;
const FMOD_MODE kModeHardware = 0x20;
const FMOD_MODE kModeAccurateTime = 0x4000;
// Compression formats the platform decodes itself, mixed outside the software mixer.
bool IsHardwareFormat(int32_t format)
{
    return format == 4 || format == 5 || format == 8;
}

// Hands out the clip's own pointer without adding a reference; it is null once MainThreadCleanup
// has run.
WeakPtr<SampleClip>::SharedData* HookWeakData(SampleClip* clip)
{
    return clip->GetWeakData();
}
int32_t HookInstanceID(const SampleClip* clip)
{
    return clip->GetInstanceID();
}
// The address points into the clip, so it must not be kept longer than the clip lives.
const StreamedResource* HookResource(const SampleClip* clip)
{
    return &clip->GetResource();
}
int32_t HookCompressionFormat(const SampleClip* clip)
{
    return clip->GetCompressionFormat();
}
float HookLength(const SampleClip* clip)
{
    return clip->m_Length;
}
int32_t HookFrequency(const SampleClip* clip)
{
    return clip->m_Frequency;
}
ListNode<SampleClip>* HookModifiedNode(SampleClip* clip)
{
    return &clip->GetModifiedNode();
}
// Leaving play mode: clips that preload go back to what their file holds, the others let go of
// the data they loaded on demand.
void HookRestoreData(SampleClip* clip)
{
    if (clip->GetPreloadAudioData())
        clip->RevertToDisk();
    else
        clip->UnloadAudioData();
}
void HookBeforeDomainUnload(SampleClip* clip)
{
    clip->OnBeforeDomainUnload();
}
void HookReleaseIfPlaying(SampleClip* clip, FMOD::Sound* sound)
{
    // The instance is tested first because the kit sound is read through it. Passing the clip's
    // own handle on makes the comparison in ReleaseSoundIfSame hold, so the match on the raw sound
    // decides alone.
    const SoundHandle& own = clip->GetSound();
    if (own.GetInstance() != nullptr && own.GetInstance()->m_Sound == sound)
        clip->ReleaseSoundIfSame(own);
}

bool InstallHooks()
{
    SampleClipHooks& hooks = GetSampleClipHooks();
    hooks.getWeakData = &HookWeakData;
    hooks.getInstanceID = &HookInstanceID;
    hooks.getResource = &HookResource;
    hooks.getCompressionFormat = &HookCompressionFormat;
    hooks.getLength = &HookLength;
    hooks.getFrequency = &HookFrequency;
    hooks.getModifiedClipNode = &HookModifiedNode;
    hooks.restoreData = &HookRestoreData;
    hooks.onBeforeDomainUnload = &HookBeforeDomainUnload;
    hooks.releaseHandleIfPlaying = &HookReleaseIfPlaying;
    // The result exists only so that the call can be part of a constant's initialiser.
    return true;
}

// The && fixes the order: the hook table is complete before the class gets its factory and size.
const bool s_SampleClipHooksSet =
    InstallHooks() &&
    SetNativeClassHooks(TypeRecords::SampleClip,
                        NativeClassHooks{&NativeObjectFactory<SampleClip>, static_cast<int32_t>(sizeof(SampleClip)),
                                         nullptr, nullptr, nullptr});
} // namespace

bool IsAudioEnabled()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->m_DisableAudio;
}

// The weak data block starts with this clip as its target, and the clip holds a reference that it
// must give back itself, in MainThreadCleanup or in the destructor.
SampleClip::SampleClip(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_WeakData(WeakPtr<SampleClip>::SharedData::Create(this)), m_ModifiedNode(this)
{
    (void)s_SampleClipHooksSet;
}

SampleClip::~SampleClip()
{
    // Cleanup normally ran already; a clip destroyed without it still cuts its weak references.
    m_ModifiedNode.RemoveFromList();
    if (m_WeakData != nullptr)
    {
        m_WeakData->ClearTarget();
        m_WeakData->Release();
        m_WeakData = nullptr;
    }
}

void SampleClip::MainThreadCleanup()
{
    m_ModifiedNode.RemoveFromList();
    if (m_WeakData != nullptr)
    {
        // Others may still hold the block after this release. Clearing the target first lets them
        // find no clip instead of a dangling pointer.
        m_WeakData->ClearTarget();
        m_WeakData->Release();
        // Null tells the destructor that the reference is already given back, so it is not
        // released twice.
        m_WeakData = nullptr;
    }
    NamedObject::MainThreadCleanup();
}

const Vuruz::Type* SampleClip::GetType() const
{
    return &TypeRecords::SampleClip;
}

const Vuruz::Type* SampleClip::GetStaticType()
{
    return &TypeRecords::SampleClip;
}

template <class TransferFunction> void SampleClip::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(SampleClip)

SoundHandle::LoadState SampleClip::GetLoadState() const
{
    if (!IsAudioEnabled())
        return SoundHandle::kLoadStateNone;
    // Calling operator-> by name yields the bare pointer, so an empty handle can be tested for
    // null instead of being dereferenced.
    const SoundHandleAPI* api = m_Sound.operator->();
    return api != nullptr ? api->GetLoadState() : SoundHandle::kLoadStateNone;
}

// Does nothing at this level; the hook calls it virtually, so a derived clip can act here.
void SampleClip::OnBeforeDomainUnload()
{
}

FMOD_MODE SampleClip::GetMode() const
{
    FMOD_MODE mode = (IsHardwareFormat(m_CompressionFormat) ? kModeHardware : kModeSoftware) | kMode3D | kModeLoop;
    if (m_IsTrackerFormat)
    {
        // Tracker clips take this branch whether or not they load in the background, so they never
        // receive the non-blocking bit.
        mode |= kModeAccurateTime;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will therefore "
                              "block the system. Consider changing the load type of the AudioClip such that it is "
                              "loaded when the scene is initialized.",
                              GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= kModeNonBlocking;

    // The adjustments work on a copy; m_LoadType keeps the value that was set.
    int32_t loadType = m_LoadType;
    // A stereo clip of 0.3 seconds set to streaming becomes a compressed sample, while one of
    // exactly 0.5 seconds still streams. A clip of six channels set to compressed in memory
    // streams instead, unless its compression format is 0.
    if (m_Channels < 3)
    {
        // Too short to be worth a stream of its own.
        if (loadType == kStreaming && m_Length < 0.5f)
            loadType = kCompressedInMemory;
    }
    else if (loadType == kCompressedInMemory && m_CompressionFormat != 0)
        loadType = kStreaming;

    // At most one creation bit is added; a load type outside the enum adds none.
    if (loadType == kStreaming)
        mode |= kModeCreateStream;
    else if (loadType == kCompressedInMemory)
        mode |= kModeCreateCompressedSample;
    else if (loadType == kDecompressOnLoad)
        mode |= kModeCreateSample;
    return mode;
}

uint32_t SampleClip::GetSoundHandleFlags() const
{
    // Asks GetMode instead of m_LoadType because the mode may differ from the setting: a
    // compressed clip of six channels can count as a stream, a very short stereo one set to
    // streaming does not.
    const bool stream = (GetMode() & kModeCreateStream) != 0;
    return stream || (m_IsTrackerFormat && m_LoadType == kCompressedInMemory) ? SoundHandle::kFlagOwnSoundPerChannel : 0u;
}

// When audio is off, the source is empty or there is no sound manager, the present handle stays as
// it is.
void SampleClip::LoadFromResource()
{
    if (!IsAudioEnabled() || m_Resource.m_Source.empty())
        return;
    SoundManager* sounds = GetSoundManager();
    if (sounds == nullptr)
        return;
    m_Sound = sounds->GetHandle(m_Resource, m_SubsoundIndex, GetMode(), GetSoundHandleFlags(), this, false);
}

// True is returned even when audio is disabled or no sound was obtained, so callers must ask
// GetLoadState for the outcome.
bool SampleClip::LoadAudioData()
{
    if (IsAudioEnabled())
    {
        LoadFromResource();
        if (!m_PreloadAudioData)
            if (SoundManager* sounds = GetSoundManager())
                sounds->RegisterModifiedClip(this);
    }
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (!IsAudioEnabled())
        return true;
    // A sound still loading only causes a warning; the unload goes ahead regardless.
    if (const SoundHandle::Instance* instance = m_Sound.GetInstance())
        if (instance->m_LoadState != SoundHandle::kLoadStateLoaded && instance->m_LoadState != SoundHandle::kLoadStateFailed)
            WarningStringObject("Dynamically unloading a sound that hasn't finished loading yet. If you see this message "
                                "a lot, some scripts may be doing too many dynamic load/unload operations which will "
                                "negatively affect performance.",
                                GetInstanceID());
    if (SoundManager* sounds = GetSoundManager())
    {
        sounds->UnloadClip(this);
        if (m_PreloadAudioData)
            sounds->RegisterModifiedClip(this);
    }
    return true;
}

SoundChannel SampleClip::CreateChannel(bool paused, uint64_t startTime)
{
    if (!IsAudioEnabled())
        return SoundChannel();
    // A clip that was never loaded, or was unloaded since, is loaded on its first play.
    if (m_Sound.GetInstance() == nullptr)
        LoadFromResource();
    SoundChannel channel = m_Sound.CreateChannel(paused);
    if (SoundChannelInstance* instance = channel.GetInstance())
        if (startTime != 0)
        {
            // The kit takes the 64-bit clock as two 32-bit halves: 4294967301 is passed as hi 1
            // and lo 5.
            const unsigned hi = static_cast<unsigned>(startTime >> 32);
            const unsigned lo = static_cast<unsigned>(startTime);
            CheckFMODResult(instance->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, hi, lo), kFMODCheckPath, __LINE__,
                            "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, Vuruz_HiWord(startTime), "
                            "Vuruz_LoWord(startTime))");
        }
    return channel;
}

void SampleClip::ReleaseSoundIfSame(const SoundHandle& handle)
{
    // Without the null test, two empty handles would count as the same sound.
    if (m_Sound.GetInstance() != nullptr && m_Sound.GetInstance() == handle.GetInstance())
        m_Sound.Release();
}

void SampleClip::RevertToDisk()
{
    // Leaves the modified list first, even when the clip is not persistent and nothing is
    // reloaded.
    m_ModifiedNode.RemoveFromList();
    if (IsPersistent())
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->ReloadFromDisk(*this);
}
