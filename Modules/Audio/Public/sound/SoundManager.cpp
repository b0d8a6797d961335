/*
 * Opens kit sounds, hands out handles to them, starts their channels and destroys them when they
 * are no longer wanted. An instance travels through linked lists by its one m_ManagerNode, so it
 * is in at most one of them: CreateFMODSound appends it to m_Prepared, IntegrateFMODSound moves it
 * to m_Loading or m_Loaded, and DisposeSound moves it to m_Disposed. Update drives this and has to
 * be called regularly: it polls sounds that are opening, starts the channels that waited for them
 * and deletes disposed instances. Only m_Prepared is guarded by a mutex, because opening a sound
 * and taking a prepared one do not require the main thread; the other lists are worked on there
 * without a lock.
 */
#include "Modules/Audio/Public/sound/SoundManager.h"
#include <cstring>
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/File/FileLoadFailure.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Misc/StreamedResource.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/AbsoluteTime.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Runtime/VirtualFileSystem/FileSystem.h"

namespace
{
const char* const kFMODCheckPath = "./Modules/Audio/Public/sound/SoundManager";
// The kit's sound type for a clip's own data; FMOD numbers, passed through.
const int kDefaultSuggestedSoundType = 8;
// Vorbis data starts with the encoder's silence: loops skip it.
const int32_t kCompressionFormatVorbis = 7;
const unsigned kVorbisLeadingSilence = 2112;

// Looked up afresh at each call and null while there is no audio manager, so a caller has to test
// the result before using the kit.
FMOD::System* GetSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetFMODSystem() : nullptr;
}

// Gives log messages their context object; 0 stands in when the clip is gone or no getInstanceID
// hook is set.
int32_t ClipInstanceID(const SoundHandle::Instance& instance)
{
    SampleClip* clip = instance.GetClip();
    const SampleClipHooks& hooks = GetSampleClipHooks();
    return clip != nullptr && hooks.getInstanceID != nullptr ? hooks.getInstanceID(clip) : 0;
}

// The clock counts nanoseconds: a difference of 2,500,000,000 gives 2.5. The subtraction is
// unsigned, so start has to be an earlier reading of the same clock.
double SecondsSince(uint64_t start)
{
    return static_cast<double>(GetMonotonicAbsoluteTime() - start) * 1e-9;
}
} // namespace

// One table shared by the whole process. It starts zeroed, so a hook is null until somebody fills
// it in; that is why the code here tests a hook before calling it.
SampleClipHooks& GetSampleClipHooks()
{
    static SampleClipHooks hooks = {};
    return hooks;
}

// Null off the main thread as well as when there is no audio manager, so the static callbacks
// below can simply stop on null.
SoundManager* GetSoundManager()
{
    if (!CheckIsMainThread("SoundManager *GetSoundManager()"))
        return nullptr;
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetSoundManager() : nullptr;
}

// Starts the sound paused (the true argument) and gives the new kit channel to the channel
// instance. A failed start is logged against the clip, except when there is no kit system, which
// returns silently. The result matters to StartPendingChannels: kAudioErrNotReady means the
// channel should stay pending, anything else settles it.
FMOD_RESULT PlayLoadedSound(SoundHandle::Instance& instance, SoundChannelInstance& channel)
{
    FMOD::System* system = GetSystem();
    if (system == nullptr)
        return kAudioErrUninitialized;
    FMOD::Channel* fmodchannel = nullptr;
    const FMOD_RESULT result = system->playSound(kChannelFree, instance.m_Sound, true, &fmodchannel);
    if (result == kAudioOk)
    {
        channel.SetFMODChannel(fmodchannel);
        return kAudioOk;
    }
    const int32_t context = ClipInstanceID(instance);
    if (result == kAudioErrChannelAlloc)
        WarningStringObject("Ran out of virtual channels. Sound will not be played.", context);
    else if (result == kAudioErrNotReady)
        WarningStringObject(
            FormatString("Streaming system overload -- deferring playback. FMOD Error: %s", FMODErrorString(result))
                .c_str(),
            context);
    else
        ErrorStringObject(FormatString("Sound could not be played. FMOD Error: %s", FMODErrorString(result)).c_str(),
                          context);
    return result;
}

SoundManager::SoundManager()
{
    // The lists become heads before the callbacks are registered, because the callbacks walk them.
    // An empty list is a head whose next node is itself, which the loops here rely on to stop.
    CheckIsMainThread("SoundManager::SoundManager()");
    m_Channels.InitializeAsHead();
    m_Loading.InitializeAsHead();
    m_Loaded.InitializeAsHead();
    m_Disposed.InitializeAsHead();
    m_ModifiedClips.InitializeAsHead();
    m_Prepared.InitializeAsHead();
    GetGlobalCallbacks().exitPlayMode.Register(&SoundManager::OnExitPlayModeStatic);
    GetGlobalCallbacks().beforeDomainUnload.Register(&SoundManager::OnBeforeDomainUnloadStatic);
}

// Shuts down in stages: opening sounds get a chance to finish, then prepared and loaded ones are
// moved to m_Disposed, and the flush destroys them. The callbacks go first so that none can reach
// a manager that is half torn down.
SoundManager::~SoundManager()
{
    CheckIsMainThread("SoundManager::~SoundManager()");
    GetGlobalCallbacks().exitPlayMode.Unregister(&SoundManager::OnExitPlayModeStatic);
    GetGlobalCallbacks().beforeDomainUnload.Unregister(&SoundManager::OnBeforeDomainUnloadStatic);
    FMOD::System* system = GetSystem();
    // Sounds still opening are waited for, but only so long: a loader that never finishes must not
    // hang the shutdown.
    const uint64_t start = GetMonotonicAbsoluteTime();
    while (!m_Loading.IsEmptyList() && SecondsSince(start) < m_OpeningWaitLimit)
    {
        // Both calls are needed: the kit's own update lets it make progress, and Update reads that
        // progress and moves finished sounds out of m_Loading.
        Update();
        if (system != nullptr)
            system->update();
    }
    AbandonOpeningSounds(m_Loading);
    // Passing true takes prepared sounds whose clips are still alive too, since nobody can
    // integrate them after this.
    DisposePreparedSounds(nullptr, true);
    while (!m_Loaded.IsEmptyList())
    {
        // Takes the head again on each pass, so the loop ends only if the instance has really left
        // m_Loaded by the end of the pass.
        SoundHandle::Instance* instance = m_Loaded.GetNext()->GetData();
        instance->Dispose();
        // The audio manager may already have let go of this manager: move it here as well.
        DisposeSound(instance);
    }
    FlushDisposedSounds();
    // Does nothing after a complete flush, which leaves the list empty. A flush that returned
    // early is made good here, so that no disposed instance stays linked to a head that is about
    // to go.
    AbandonOpeningSounds(m_Disposed);
    // Channels and modified clips are not owned by the manager: their nodes are unlinked, not
    // deleted, so that they do not point at a destroyed head.
    while (!m_Channels.IsEmptyList())
        m_Channels.GetNext()->RemoveFromList();
    while (!m_ModifiedClips.IsEmptyList())
        m_ModifiedClips.GetNext()->RemoveFromList();
}

// Opens a sound and leaves it in m_Prepared, with the kit sound in m_FSB whether or not it turns
// out to be a container. On failure the instance is deleted and the out pointer stays null. When
// the caller passes info, length and fileOffset do not reach the kit; they are then only noted as
// the resource's size and offset.
FMOD_RESULT SoundManager::CreateFMODSound(SoundHandle::Instance** instance, const char* nameOrData, FMOD_MODE mode,
                                          SampleClip* clip, unsigned length, unsigned fileOffset,
                                          FMOD_CREATESOUNDEXINFO* info)
{
    if (instance == nullptr)
        return kAudioErrInvalidParam;
    *instance = nullptr;
    FMOD::System* system = GetSystem();
    if (system == nullptr)
        return kAudioErrUninitialized;
    FMOD_CREATESOUNDEXINFO local;
    if (info == nullptr)
    {
        std::memset(&local, 0, sizeof(local));
        local.cbsize = sizeof(local);
        local.length = length;
        local.fileoffset = fileOffset;
        // Only a blocking open suggests a type; a non-blocking one keeps the 0 from the memset,
        // which leaves the choice to the kit.
        if ((mode & kModeNonBlocking) == 0)
            local.suggestedsoundtype = kDefaultSuggestedSoundType;
        info = &local;
    }
    // Allocated before the kit is called because info->userdata points into the instance. The
    // instance must therefore stay at this address for as long as the kit sound refers to it.
    SoundHandle::Instance* created = VZ_NEW(SoundHandle::Instance, kMemAudio)(mode, clip);
    // A provisional state: IntegrateFMODSound sets the final one, and DisposePreparedSounds
    // corrects it for blocking opens that are never integrated.
    created->m_LoadState =
        (mode & kModeNonBlocking) != 0 ? SoundHandle::kLoadStateOpeningContainer : SoundHandle::kLoadStateOpeningSubSound;
    info->userdata = &created->m_UserData;
    FMOD::Sound* sound = nullptr;
    FMOD_RESULT result = system->createSound(nameOrData, mode, info, &sound);
    if (result == kAudioErrFormat)
    {
        // The suggested type was wrong for the data: let the kit find out for itself, once.
        info->suggestedsoundtype = 0;
        result = system->createSound(nameOrData, mode, info, &sound);
    }
    if (result != kAudioOk)
    {
        ErrorString(FormatString("Error: Cannot create FMOD::Sound instance for resource %s, (%s)",
                                 nameOrData != nullptr ? nameOrData : "", FMODErrorString(result))
                        .c_str());
        // A named resource is a file of the data; one opened from memory is the caller's.
        FileSystem* fileSystem = GetFileSystemPointer();
        if (nameOrData != nullptr && (mode & (kModeOpenMemory | kModeOpenUser)) == 0 && fileSystem != nullptr)
            ReportFileLoadFailed(fileSystem->ToAbsolutePath(nameOrData).c_str());
        // The instance is not in any list yet, so it can be deleted directly.
        VZ_DELETE(created, kMemAudio);
        return result;
    }
    created->m_FSB = sound;
    created->m_Sound = nullptr;
    // Until it is integrated the name it was opened from is all that can name it.
    if (nameOrData != nullptr && (mode & (kModeOpenMemory | kModeOpenUser)) == 0)
    {
        created->m_ResourcePath = nameOrData;
        created->m_ResourceOffset = fileOffset;
        created->m_ResourceSize = length;
    }
    {
        // The lock covers the insertion only, not createSound, so a slow open does not hold up
        // other threads that use the list.
        std::lock_guard<std::mutex> lock(m_PreparedMutex);
        ListNode<SoundHandle::Instance>::InsertBefore(m_Prepared, created->m_ManagerNode);
    }
    *instance = created;
    return kAudioOk;
}

// Hands over the oldest prepared sound of the clip, since new ones are appended at the tail. The
// returned instance is in no list, so the caller has to pass it on for integration or it is never
// cleaned up.
SoundHandle::Instance* SoundManager::TakePreparedSound(SampleClip* clip)
{
    if (clip == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_PreparedMutex);
    for (ListNode<SoundHandle::Instance>* node = m_Prepared.GetNext(); node != &m_Prepared; node = node->GetNext())
    {
        SoundHandle::Instance* instance = node->GetData();
        if (instance->GetClip() == clip)
        {
            node->RemoveFromList();
            return instance;
        }
    }
    return nullptr;
}

// Takes the lock even on the main thread, because another thread may be changing the neighbouring
// nodes at that moment.
void SoundManager::Unprepare(SoundHandle::Instance* instance)
{
    std::lock_guard<std::mutex> lock(m_PreparedMutex);
    instance->m_ManagerNode.RemoveFromList();
}

// Chooses by owner: (clip, false) takes that clip's sounds and those without a living clip,
// (nullptr, false) only the latter, and (nullptr, true) everything. A sound opened with a null
// clip counts as having no living clip, so the next flush takes it if it has not been integrated.
void SoundManager::DisposePreparedSounds(SampleClip* clip, bool all)
{
    // Held across DisposeSound below. The mutex is not recursive, so DisposeSound must not lock
    // it, directly or through something it calls.
    std::lock_guard<std::mutex> lock(m_PreparedMutex);
    for (ListNode<SoundHandle::Instance>* node = m_Prepared.GetNext(); node != &m_Prepared;)
    {
        ListNode<SoundHandle::Instance>* next = node->GetNext();
        SoundHandle::Instance* instance = node->GetData();
        SampleClip* owner = instance->GetClip();
        if (all || owner == nullptr || owner == clip)
        {
            // A blocking open finished inside createSound: nothing is left to wait for.
            if ((instance->m_Mode & kModeNonBlocking) == 0)
                instance->m_LoadState = SoundHandle::kLoadStateLoaded;
            // Only relinks the node into m_Disposed; the deletion follows in Update, once the load
            // state is loaded or failed.
            DisposeSound(instance);
        }
        node = next;
    }
}

// Shares an instance only when resource, sub-sound index and mode all match and it is not reserved
// for one channel. The search covers m_Loaded alone, so two requests for the same resource while
// it is still opening produce two kit sounds. An empty handle means the open failed or the call
// came from another thread.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subSoundIndex, FMOD_MODE mode,
                                    uint32_t handleFlags, SampleClip* clip, bool forceNew)
{
    if (!CheckIsMainThread("SoundHandle SoundManager::GetHandle(const StreamedResource &, int, FMOD_MODE, UInt32, "
                           "SampleClip *, bool)"))
        return SoundHandle();
    if (!forceNew)
    {
        for (ListNode<SoundHandle::Instance>* node = m_Loaded.GetNext(); node != &m_Loaded; node = node->GetNext())
        {
            SoundHandle::Instance* instance = node->GetData();
            if (instance->ResourceEquals(resource.m_Source, resource.m_Offset, resource.m_Size) &&
                instance->m_SubSoundIndex == subSoundIndex && instance->m_Mode == mode &&
                (instance->m_HandleFlags & SoundHandle::kFlagOwnSoundPerChannel) == 0)
                return SoundHandle(instance);
        }
    }
    SoundHandle::Instance* instance = nullptr;
    if (CreateFMODSound(&instance, resource.m_Source.c_str(), mode, clip, static_cast<unsigned>(resource.m_Size),
                        static_cast<unsigned>(resource.m_Offset), nullptr) != kAudioOk)
        return SoundHandle();
    return IntegrateFMODSound(instance, resource, handleFlags, subSoundIndex, SoundHandle::kLoadStateOpeningContainer);
}

FMOD_RESULT SoundManager::CreateSoundInternal(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info,
                                              SoundHandle& handle, uint32_t handleFlags, SampleClip* clip)
{
    if (!CheckIsMainThread("FMOD_RESULT SoundManager::CreateSoundInternal(const char *, FMOD_MODE, "
                           "FMOD_CREATESOUNDEXINFO *, SoundHandle &, UInt32, SampleClip *)"))
        return kAudioErrInvalidHandle;
    SoundHandle::Instance* instance = nullptr;
    const FMOD_RESULT result = CreateFMODSound(&instance, nameOrData, mode, clip, 0, 0, info);
    if (result != kAudioOk)
    {
        handle = SoundHandle();
        return result;
    }
    // The opened sound is itself the one to play, so it moves from m_FSB to m_Sound and no
    // sub-sound is looked up. Clearing m_FSB keeps a single field referring to it.
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    handle = IntegrateFMODSound(instance, StreamedResource(), handleFlags, -1, SoundHandle::kLoadStateLoaded);
    return kAudioOk;
}

// Turns an opened instance into a handle and takes the instance over. If a loaded instance already
// plays the same kit sound, the passed one is deleted and the handle refers to the other, so the
// caller must not use its pointer after the call.
SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t handleFlags,
                                                 SampleClip*)
{
    if (!CheckIsMainThread("SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance *, UInt32, "
                           "SampleClip *)"))
        return SoundHandle();
    if (instance == nullptr || (instance->m_FSB == nullptr && instance->m_Sound == nullptr))
        return SoundHandle();
    FMOD::Sound* sound = instance->m_Sound != nullptr ? instance->m_Sound : instance->m_FSB;
    for (ListNode<SoundHandle::Instance>* node = m_Loaded.GetNext(); node != &m_Loaded; node = node->GetNext())
    {
        SoundHandle::Instance* loaded = node->GetData();
        if (loaded != instance && loaded->m_Sound == sound)
        {
            // The sound belongs to the instance already playing it: free the bare one without it.
            Unprepare(instance);
            instance->m_FSB = nullptr;
            instance->m_Sound = nullptr;
            VZ_DELETE(instance, kMemAudio);
            return SoundHandle(loaded);
        }
    }
    // Put back into m_FSB so that integration treats it as a container: a blocking open is then
    // resolved at once, a non-blocking one goes through m_Loading.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return IntegrateFMODSound(instance, StreamedResource(), handleFlags, -1, SoundHandle::kLoadStateOpeningContainer);
}

// Last step for a newly opened sound: it settles the load state, records what the sound was opened
// from and puts it in the list that Update expects. The handle returned is the first reference, so
// a caller that wants to keep the sound has to keep the handle.
SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
                                             uint32_t handleFlags, int subSoundIndex, SoundHandle::LoadState loadState)
{
    if (!CheckIsMainThread("SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance *, const "
                           "StreamedResource &, UInt32, int, SoundHandle::LoadState)"))
        return SoundHandle();
    // Comes before the node is linked elsewhere, so that it leaves the shared list under the lock;
    // the insertion further down takes none.
    Unprepare(instance);
    if (loadState == SoundHandle::kLoadStateOpeningContainer && (instance->m_Mode & kModeNonBlocking) == 0 &&
        instance->m_FSB != nullptr)
    {
        // A blocking open has finished already: take the sub-sound now.
        if (FMOD::Sound* subSound = ResolveSubSound(instance->m_FSB, subSoundIndex))
            instance->m_Sound = subSound;
        else
        {
            // Without a sub-sound the opened sound is played itself. It changes fields rather than
            // being held in both.
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        loadState = SoundHandle::kLoadStateLoaded;
    }
    instance->m_HandleFlags = handleFlags;
    instance->m_SubSoundIndex = subSoundIndex;
    instance->m_LoadState = loadState;
    // Replaces the name noted when the sound was opened. GetHandle compares these three fields, so
    // a sound integrated with a default StreamedResource keeps nothing of its original name to be
    // matched by.
    instance->m_ResourcePath = resource.m_Source;
    instance->m_ResourceOffset = resource.m_Offset;
    instance->m_ResourceSize = resource.m_Size;
    // Still null for a sound that is opening; the opened sound itself was given the same user data
    // through info.
    if (instance->m_Sound != nullptr)
        FMOD_CHECK(instance->m_Sound->setUserData(&instance->m_UserData));
    ListNode<SoundHandle::Instance>::InsertBefore(loadState == SoundHandle::kLoadStateLoaded ? m_Loaded : m_Loading,
                                                  instance->m_ManagerNode);
    FMOD::Sound* sound = instance->m_FSB != nullptr ? instance->m_FSB : instance->m_Sound;
    const SampleClipHooks& hooks = GetSampleClipHooks();
    SampleClip* clip = instance->GetClip();
    if (sound != nullptr && clip != nullptr && hooks.getCompressionFormat != nullptr &&
        hooks.getCompressionFormat(clip) == kCompressionFormatVorbis && hooks.getLength != nullptr &&
        hooks.getFrequency != nullptr)
    {
        // Length in seconds times frequency gives frames: a 2 s clip at 44100 Hz has 88200, so the
        // loop points become 2112 and 90312. Both are shifted by the leading silence; shifting
        // only the start would cut the end of the clip from the loop.
        const float frames = hooks.getLength(clip) * static_cast<float>(hooks.getFrequency(clip));
        sound->setLoopPoints(kVorbisLeadingSilence, FMOD_TIMEUNIT_PCM,
                             kVorbisLeadingSilence + static_cast<unsigned>(frames), FMOD_TIMEUNIT_PCM);
    }
    return SoundHandle(instance);
}

// Starts the channels that were waiting for this sound and drops each from the pending list unless
// the kit is not ready. On a retry the kit is asked directly first, because PlayLoadedSound would
// log the same deferral at each update. Any other error goes through PlayLoadedSound after all,
// which tries once more and reports what it gets.
void SoundManager::StartPendingChannels(SoundHandle::Instance& instance, bool retryingDeferred)
{
    ListNode<SoundChannelInstance>& pending = instance.m_PendingChannels;
    ListNode<SoundChannelInstance>* node = pending.GetNext();
    while (node != &pending)
    {
        // Read before the start, since a settled channel is unlinked from the list below.
        ListNode<SoundChannelInstance>* next = node->GetNext();
        SoundChannelInstance* channel = node->GetData();
        FMOD_RESULT result = kAudioOk;
        if (retryingDeferred)
        {
            // The deferral was reported once; further "not ready" answers wait silently.
            FMOD::System* system = GetSystem();
            FMOD::Channel* fmodchannel = nullptr;
            result = system != nullptr ? system->playSound(kChannelFree, instance.m_Sound, true, &fmodchannel)
                                       : kAudioErrUninitialized;
            if (result == kAudioOk)
                channel->SetFMODChannel(fmodchannel);
            else if (result != kAudioErrNotReady)
                result = PlayLoadedSound(instance, *channel);
        }
        else
            result = PlayLoadedSound(instance, *channel);
        // A deferred start stays pending and is tried again at the next update.
        if (result != kAudioErrNotReady)
            channel->m_PendingNode.RemoveFromList();
        node = next;
    }
}

// The order of the passes matters. Deferred channels are retried before opening sounds are polled,
// so a channel deferred in this update is not tried again within it. Disposed sounds come last, so
// a sound that fails to open is moved and deleted in the same update.
void SoundManager::Update()
{
    if (!CheckIsMainThread("void SoundManager::Update()"))
        return;
    UpdateChannels();
    // Channels whose start the kit deferred ("not ready") although their sound has loaded.
    for (ListNode<SoundHandle::Instance>* node = m_Loaded.GetNext(); node != &m_Loaded;)
    {
        ListNode<SoundHandle::Instance>* next = node->GetNext();
        SoundHandle::Instance* instance = node->GetData();
        if (!instance->m_PendingChannels.IsEmptyList())
            StartPendingChannels(*instance, true);
        node = next;
    }
    for (ListNode<SoundHandle::Instance>* node = m_Loading.GetNext(); node != &m_Loading;)
    {
        // The instance may move to another list in this pass, after which its node would lead into
        // that list.
        ListNode<SoundHandle::Instance>* next = node->GetNext();
        SoundHandle::Instance* instance = node->GetData();
        ++instance->m_FramesLoading;
        instance->UpdateLoadState();
        if (instance->m_LoadState == SoundHandle::kLoadStateLoaded)
        {
            StartPendingChannels(*instance, false);
            ListNode<SoundHandle::Instance>::InsertBefore(m_Loaded, instance->m_ManagerNode);
        }
        else if (instance->m_LoadState == SoundHandle::kLoadStateFailed)
            DisposeSound(instance);
        node = next;
    }
    for (ListNode<SoundHandle::Instance>* node = m_Disposed.GetNext(); node != &m_Disposed;)
    {
        ListNode<SoundHandle::Instance>* next = node->GetNext();
        SoundHandle::Instance* instance = node->GetData();
        // Deletion waits until opening has ended, one way or the other; until then the instance is
        // only polled.
        if (instance->m_LoadState == SoundHandle::kLoadStateLoaded ||
            instance->m_LoadState == SoundHandle::kLoadStateFailed)
            DestroyInstance(instance);
        else
            instance->UpdateLoadState();
        node = next;
    }
}

void SoundManager::UpdateChannels()
{
    if (!CheckIsMainThread("void SoundManager::UpdateChannels()"))
        return;
    for (ListNode<SoundChannelInstance>* node = m_Channels.GetNext(); node != &m_Channels;)
    {
        // Taken first so that a channel leaving the list during its own Update does not break the
        // walk.
        ListNode<SoundChannelInstance>* next = node->GetNext();
        node->GetData()->Update();
        node = next;
    }
}

// Links the clip through the node its hook supplies, so nothing is allocated. OnExitPlayModeStatic
// later restores the clips in this list, and UnloadClip takes a clip out again.
void SoundManager::RegisterModifiedClip(SampleClip* clip)
{
    if (!CheckIsMainThread("void SoundManager::RegisterModifiedClip(SampleClip *)"))
        return;
    const SampleClipHooks& hooks = GetSampleClipHooks();
    if (clip == nullptr || hooks.getModifiedClipNode == nullptr)
        return;
    if (ListNode<SampleClip>* node = hooks.getModifiedClipNode(clip))
        ListNode<SampleClip>::InsertBefore(m_ModifiedClips, *node);
}

// Disposes the clip's sounds and then waits in the flush, so the call can block for up to about
// the opening limit. A null clip matches nothing in m_Loading or m_Loaded, but prepared sounds
// without a clip are still disposed and flushed.
void SoundManager::UnloadClip(SampleClip* clip)
{
    if (!CheckIsMainThread("void SoundManager::UnloadClip(SampleClip *)"))
        return;
    const SampleClipHooks& hooks = GetSampleClipHooks();
    const StreamedResource* resource = clip != nullptr && hooks.getResource != nullptr ? hooks.getResource(clip) : nullptr;
    ListNode<SoundHandle::Instance>* lists[] = {&m_Loading, &m_Loaded};
    for (ListNode<SoundHandle::Instance>* list : lists)
    {
        for (ListNode<SoundHandle::Instance>* node = list->GetNext(); node != list;)
        {
            ListNode<SoundHandle::Instance>* next = node->GetNext();
            SoundHandle::Instance* instance = node->GetData();
            // A sound can outlive the clip that asked for it. Such an orphan is matched by its
            // resource instead; one whose clip is still alive is left to that clip even if the
            // resource is the same.
            const bool clipGone = instance->m_Clip == nullptr || instance->m_Clip->GetTarget() == nullptr;
            const bool belongs = (clip != nullptr && instance->GetClip() == clip) ||
                                 (clipGone && resource != nullptr &&
                                  instance->ResourceEquals(resource->m_Source, resource->m_Offset, resource->m_Size));
            if (belongs)
                instance->Dispose();
            node = next;
        }
    }
    DisposePreparedSounds(clip, false);
    FlushDisposedSounds();
    // Keeps the end of play mode from restoring a clip that has been unloaded.
    if (clip != nullptr && hooks.getModifiedClipNode != nullptr)
        if (ListNode<SampleClip>* node = hooks.getModifiedClipNode(clip))
            node->RemoveFromList();
}

// Blocks until m_Disposed is empty or the time limit is reached. It waits by running the full
// Update, so channels are updated and other opening sounds move on meanwhile, and one that fails
// joins the list being flushed.
void SoundManager::FlushDisposedSounds()
{
    if (!CheckIsMainThread("void SoundManager::FlushDisposedSounds()"))
        return;
    // A prepared sound whose clip is gone will never be integrated.
    DisposePreparedSounds(nullptr, false);
    FMOD::System* system = GetSystem();
    // Sounds still opening are waited for in steps of 10 ms, but a bounded time only: one that
    // never finishes opening is given up rather than hang the main thread.
    const uint64_t start = GetMonotonicAbsoluteTime();
    while (!m_Disposed.IsEmptyList())
    {
        Update();
        if (system != nullptr)
            system->update();
        if (m_Disposed.IsEmptyList())
            break;
        if (SecondsSince(start) >= m_OpeningWaitLimit)
        {
            AbandonOpeningSounds(m_Disposed);
            break;
        }
        SleepSeconds(0.01);
    }
}

// Destroys whatever the list holds, whatever its load state. The loop always takes the first node,
// so it depends on the deletion of an instance unlinking its m_ManagerNode.
void SoundManager::AbandonOpeningSounds(ListNode<SoundHandle::Instance>& list)
{
    while (!list.IsEmptyList())
    {
        SoundHandle::Instance* instance = list.GetNext()->GetData();
        ErrorString(FormatString("Gave up waiting for the sound \"%s\" to finish opening; it is released unopened.",
                                 instance->m_ResourcePath.c_str())
                        .c_str());
        DestroyInstance(instance);
    }
}

// Marks the instance and relinks it without touching the kit sound. The m_Disposed flag makes a
// second call harmless, which the destructor needs because it calls Dispose and then this for the
// same instance.
void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    if (!CheckIsMainThread("void SoundManager::DisposeSound(SoundHandle::Instance *)"))
        return;
    if (instance == nullptr || instance->m_Disposed)
        return;
    ListNode<SoundHandle::Instance>::InsertBefore(m_Disposed, instance->m_ManagerNode);
    instance->m_Disposed = true;
}

void SoundManager::DestroyInstance(SoundHandle::Instance* instance)
{
    VZ_DELETE(instance, kMemAudio);
}

// A static function, so it finds the manager through GetSoundManager and does nothing without one.
// Clips are not taken off the list here; next is read beforehand in case the hook does so.
void SoundManager::OnExitPlayModeStatic()
{
    if (!CheckIsMainThread("static void SoundManager::OnExitPlayModeStatic()"))
        return;
    SoundManager* manager = GetSoundManager();
    const SampleClipHooks& hooks = GetSampleClipHooks();
    if (manager == nullptr || hooks.restoreData == nullptr)
        return;
    ListNode<SampleClip>& list = manager->m_ModifiedClips;
    for (ListNode<SampleClip>* node = list.GetNext(); node != &list;)
    {
        ListNode<SampleClip>* next = node->GetNext();
        hooks.restoreData(node->GetData());
        node = next;
    }
}

// Tells the clip of each loaded sound; a clip with several loaded sounds is told once for each.
// The next node is read after the hook returns, so the hook must not dispose the sound being
// visited.
void SoundManager::OnBeforeDomainUnloadStatic()
{
    if (!CheckIsMainThread("static void SoundManager::OnBeforeDomainUnloadStatic()"))
        return;
    SoundManager* manager = GetSoundManager();
    const SampleClipHooks& hooks = GetSampleClipHooks();
    if (manager == nullptr || hooks.onBeforeDomainUnload == nullptr)
        return;
    ListNode<SoundHandle::Instance>& list = manager->m_Loaded;
    for (ListNode<SoundHandle::Instance>* node = list.GetNext(); node != &list; node = node->GetNext())
        if (SampleClip* clip = node->GetData()->GetClip())
            hooks.onBeforeDomainUnload(clip);
}
