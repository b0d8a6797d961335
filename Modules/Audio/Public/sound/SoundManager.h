#pragma once
#include <cstdint>
#include <mutex>
#include "Modules/Audio/Public/sound/SoundChannel.h"
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Runtime/BaseClasses/ListNode.h"

class SampleClip;
struct AudioKitCreateSoundInfo;
struct StreamedResource;
typedef AudioKitCreateSoundInfo FMOD_CREATESOUNDEXINFO;

// Owns every kit sound made for clips: shares one sound among the clips that ask for the same
// resource, polls loading once a frame, starts the channels that waited for it, and destroys sounds
// that nothing needs any more. Lives as long as one successful audio start-up. Main thread only.
class SoundManager
{
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int subSoundIndex, FMOD_MODE mode, uint32_t handleFlags,
                          SampleClip* clip, bool forceNew);
    FMOD_RESULT CreateSoundInternal(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* info,
                                    SoundHandle& handle, uint32_t handleFlags, SampleClip* clip);
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t handleFlags, SampleClip* clip);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
                                   uint32_t handleFlags, int subSoundIndex, SoundHandle::LoadState loadState);
    // The created sound in a new instance (null on failure, with the error logged). Also called on the
    // loading thread: the instance stays prepared, owned by the manager, until it is integrated
    // (IntegrateFMODSound, GetHandleFromFMODSound) or disposed: by UnloadClip of its clip, by a flush
    // once its clip is gone, or at shutdown.
    FMOD_RESULT CreateFMODSound(SoundHandle::Instance** instance, const char* nameOrData, FMOD_MODE mode,
                                SampleClip* clip, unsigned length, unsigned fileOffset, FMOD_CREATESOUNDEXINFO* info);
    // The clip's prepared sound, taken off the prepared list for integration; null when it has none.
    SoundHandle::Instance* TakePreparedSound(SampleClip* clip);

    void Update();
    void UpdateChannels();
    void RegisterModifiedClip(SampleClip* clip);
    void UnloadClip(SampleClip* clip);
    void FlushDisposedSounds();
    void DisposeSound(SoundHandle::Instance* instance);

    static void OnExitPlayModeStatic();
    static void OnBeforeDomainUnloadStatic();

    // How long disposal and shutdown wait for a sound that is still opening before giving it up.
    void SetOpeningWaitLimit(double seconds) { m_OpeningWaitLimit = seconds; }
    double GetOpeningWaitLimit() const { return m_OpeningWaitLimit; }

    // Lists, for the channels and the tests.
    ListNode<SoundChannelInstance>& GetChannels() { return m_Channels; }
    ListNode<SoundHandle::Instance>& GetLoading() { return m_Loading; }
    ListNode<SoundHandle::Instance>& GetLoaded() { return m_Loaded; }
    ListNode<SoundHandle::Instance>& GetDisposed() { return m_Disposed; }

private:
    void StartPendingChannels(SoundHandle::Instance& instance, bool retryingDeferred);
    void DestroyInstance(SoundHandle::Instance* instance);
    void Unprepare(SoundHandle::Instance* instance);
    // Disposes every prepared sound of the clip and every one whose clip is gone; all of them with `all`.
    void DisposePreparedSounds(SampleClip* clip, bool all);
    // Gives up every sound of the list that has not finished opening: logs it and frees it.
    void AbandonOpeningSounds(ListNode<SoundHandle::Instance>& list);

    ListNode<SoundChannelInstance> m_Channels;
    ListNode<SoundHandle::Instance> m_Loading;
    ListNode<SoundHandle::Instance> m_Loaded;
    ListNode<SoundHandle::Instance> m_Disposed;
    ListNode<SampleClip> m_ModifiedClips;
    // Made but not yet integrated; linked from the loading thread as well.
    std::mutex m_PreparedMutex;
    ListNode<SoundHandle::Instance> m_Prepared;
    double m_OpeningWaitLimit = 5.0;
};

SoundManager* GetSoundManager();

// Plays the loaded sound of the instance on a new paused kit channel of the voice; on failure logs
// the outcome the way the sound manager reports it and answers the kit result.
FMOD_RESULT PlayLoadedSound(SoundHandle::Instance& instance, SoundChannelInstance& channel);
