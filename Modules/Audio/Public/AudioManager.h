#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include "Modules/Audio/Public/AudioEffectDefinition.h"
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include "Modules/Audio/Public/sound/SoundHandle.h"
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/CoreString.h"

class AudioClip;
class AudioCustomFilter;
class AudioScriptBufferManager;
class AudioListener;
class AudioMixer;
class AudioPlayableOutput;
class AudioSource;
class AudioEffectPlugin;
class IWWWStream;
class SampleClip;
class SoundManager;
namespace FMOD
{
class ChannelGroup;
class DSP;
class System;
}

// The audio subsystem's project-wide manager (slot 3): its settings as stored in
// "globalgamemanagers", the one kit system of the process with its fixed group tree and master
// DSP, the sound manager, device changes and the reset of the whole sound system. Main thread only.
class AudioManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassVersion = 2;

    AudioManager(MemLabelId label, ObjectCreationMode mode);
    ~AudioManager() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The clamps of the stored settings.
    void CheckConsistency() override;
    void ResetFields() override;
    void Reset() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();

    void Transfer(BinaryStreamWriteTransfer& transfer) override;
    void Transfer(BinaryStreamReadTransfer& transfer) override;
    void Transfer(PPtrRemapTransfer& transfer) override;
    void Transfer(TypeTreeGenerateTransfer& transfer) override;
    void Transfer(ConvertingReadTransfer& transfer) override;
    template <class TransferFunction> void TransferFields(TransferFunction& transfer);
    // The settings the first version stored, in their order and aligned after: the data tool
    // writes that version with these alone.
    template <class TransferFunction> void TransferFirstVersionSettings(TransferFunction& transfer);

    // Start-up, with the kit's output type (0 lets the kit choose). False leaves audio off.
    bool InitFMOD(int outputType);
    // The output type the manager's own start-ups and resets ask for: 0 unless the program chose one
    // (a headless run that writes or captures its mix instead of playing it).
    static void SetStartupOutput(int outputType);
    static int GetStartupOutput();
    // One output attempt of the start-up.
    bool InitNormal(bool skipCustomSampleRate, int outputType);
    // Releases what InitFMOD made and closes the system; the system object survives for a restart.
    void CloseFMOD();
    // The full reset: close, start again, notify.
    void ReloadFMODSounds();
    // A start-up step's check: on failure keeps the error, logs "<message>: \"<text>\" (<result>)"
    // and answers false.
    bool CheckFMODError(FMOD_RESULT result, const char* message);
    void RerouteReverbDSP();

    // A null or all-zero GUID selects the system default.
    bool SetOutputDevice(const FMOD_GUID* guid);
    void SetRequestedOutputDevice(const FMOD_GUID* guid);
    int GetNumOutputDevices();
    void InvokeOnAudioConfigurationChanged();

    // Sounds of legacy clips: a download read through the clip's file callbacks, and a movie's PCM
    // queue. Null on failure.
    SoundHandle::Instance* CreateUserSound(IWWWStream* reader, int suggestedSoundType, int format, int frequency,
                                           int channels, bool stream, bool compressed, SampleClip* clip);
    SoundHandle::Instance* CreateMovieSound(AudioClip* clip);

    // The sources: added while active and enabled, and those whose play waits for the next update.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    // A time of 0 starts at the next update, a negative one that many seconds later, a positive one
    // at that DSP time.
    void ScheduleSource(AudioSource& source, double time);
    void ProcessScheduledSources();
    void UpdateSourcePause(AudioSource& source);
    bool IsSourcePlaying(const AudioSource& source) const;
    // Quitting: every source stops with its one-shots, also those still waiting for their start.
    void StopSources();
    // Hangs the source's groups under the fixed group its flags choose.
    void RouteSource(AudioSource& source);
    ListNode<AudioSource>& GetSources() { return m_Sources; }
    ListNode<AudioSource>& GetScheduledSources() { return m_ScheduledSources; }
    // Listeners join at the end; the last one is the active one.
    void AddListener(AudioListener& listener);
    AudioListener* GetActiveListener() const;
    ListNode<AudioListener>& GetListeners() { return m_Listeners; }
    // Mixers: listed once each, updated every frame in list order, routed under their output group.
    void AddMixer(AudioMixer& mixer);
    ListNode<AudioMixer>& GetMixers() { return m_Mixers; }
    void UpdateMixer(AudioMixer& mixer, float deltaSeconds);
    void RouteMixer(AudioMixer& mixer);
    // The mixer, then every source and mixer whose output group belongs to it; null: all of them.
    void UpdateMixerRouting(AudioMixer* mixer);
    // Releases the mixer's sinks and runtime and frees its constant, and so for every mixer fed by it.
    void UnloadMixer(AudioMixer* mixer);
    void CreateMixerSinkDSPs(AudioMixer& mixer);
    // Audio playable outputs whose graphs give their groups back when the system closes.
    void AddPlayableOutput(AudioPlayableOutput& output);
    ListNode<AudioPlayableOutput>& GetPlayableOutputs() { return m_PlayableOutputs; }
    // Listener 0 of the kit, and the matrix spatializers read, from the active listener.
    void SetListenerAttributes(const Vector3f& position, const Vector3f& velocity, const Vector3f& forward,
                               const Vector3f& up);
    int GetActiveSpeakerMode() const { return m_ActiveSpeakerMode; }

    // The frame's audio work (reset on request, the kit's update, notifications) and the fixed step.
    void Update();
    void FixedUpdate();
    void SetPause(bool pause);
    void SetApplicationPause(bool pause);
    // Holds the clock while either pause is set and counts the ticks spent paused.
    void UpdatePauseState();
    bool IsListenerPaused() const { return m_ListenerPause; }
    bool IsApplicationPaused() const { return m_ApplicationPause; }
    uint64_t GetPausedDSPTicks() const { return m_PausedDSPTicks; }
    // Seconds of the DSP clock without the time spent paused; it stands still while paused.
    double GetDSPTime();
    uint64_t GetDSPClock();
    int GetOutputSampleRate();
    int GetDSPBufferSize();

    // The registry of effect plug-ins, refreshed from the registered native plug-ins; null and 0
    // when audio is off. The order changes when entries go.
    AudioEffectPlugin** GetAudioEffectPlugins(int& count);
    // Keeps an entry of one of the kit's own DSP types; the registry owns it from here on.
    void AddBuiltinEffectPlugin(AudioEffectPlugin* plugin);
    // The plug-ins chosen in the settings, matched by exact name.
    AudioEffectPlugin* GetSpatializerPlugin();
    core::string GetSpatializerPluginName();
    AudioEffectPlugin* GetAmbisonicDecoderPlugin(uint32_t mask);
    core::string GetAmbisonicDecoderPluginName(uint32_t mask);
    // A DSP of the ambisonic decoder found with the mask, or null.
    FMOD::DSP* CreateDecoderPluginDSP(uint32_t mask, void* pluginData);
    // What effects that ask for listener data without being spatializers read.
    AudioSpatializerData& GetSpatializerDataTemplate() { return m_SpatializerDataTemplate; }
    // Where units that read the listener data get it from, whole.
    AudioPluginDataBlock& GetSpatializerDataTemplateBlock() { return m_SpatializerDataTemplateBlock; }

    FMOD::System* GetFMODSystem() const { return m_FMODSystem; }
    FMOD::ChannelGroup* GetChannelGroup_FMODMaster() const { return m_ChannelGroup_FMODMaster; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVol; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVol; }
    FMOD::DSP* GetMasterDSP() const { return m_MasterDSP; }
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The loading thread's part of a clip load: the clip's sound made and left prepared in the sound
    // manager, which the main thread may be closing meanwhile. A close waits for a preparation under
    // way, and none starts after it. False when audio is closed.
    bool PrepareSoundOnLoadingThread(SampleClip* clip, const char* name, FMOD_MODE mode, unsigned length,
                                     unsigned offset);
    // The managed sample arrays of script filters and clips, made on first use; freed with the system.
    AudioScriptBufferManager* GetScriptBufferManager();
    // Null before first use; safe on the mixer thread.
    AudioScriptBufferManager* GetExistingScriptBufferManager() const
    {
        return m_ScriptBufferManager.load(std::memory_order_acquire);
    }
    // Script filters whose units must go before the system closes.
    void AddCustomFilter(AudioCustomFilter& filter);
    void RemoveCustomFilter(AudioCustomFilter& filter);
    bool IsNoSoundFallback() const { return m_NoSoundFallback; }
    const core::string& GetLastFMODErrorString() const { return m_LastFMODErrorString; }
    FMOD_RESULT GetLastFMODErrorResult() const { return m_LastFMODErrorResult; }
    int GetActiveSampleRate() const { return m_ActiveSampleRate; }

    // Settings, named as stored.
    float m_Volume;
    float m_RolloffScale;
    float m_DopplerFactor;
    int32_t m_DefaultSpeakerMode;
    int32_t m_SampleRate;
    int32_t m_DSPBufferSize;
    int32_t m_VirtualVoiceCount;
    int32_t m_RealVoiceCount;
    core::string m_SpatializerPlugin;
    core::string m_AmbisonicDecoderPlugin;
    bool m_DisableAudio;
    bool m_VirtualizeEffects;
    int32_t m_RequestedDSPBufferSize;

private:
    // The kit objects of mixers, playables and provider channels, before the groups they hang under go.
    void ReleaseMixersAndPlayables();
    // Each mixer's frame: its transitions and suspension, at the time its update mode picks.
    void UpdateMixers();
    // The channel group of the source's output mixer group, or null when that does not work out.
    FMOD::ChannelGroup* GetSourceMixerGroup(AudioSource& source);
    void WakeSourceMixer(AudioSource& source);
    static FMOD_RESULT DeviceChangedCallback(FMOD::System* system, int type, void* data1, void* data2);
    bool SettingsDifferFromActive() const;
    void SetDefaults();

    float m_AppliedVolume = 1.0f;
    bool m_ListenerPause = false;
    bool m_ApplicationPause = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVol = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVol = nullptr;
    int m_DriverCaps = 0;
    int m_DriverSpeakerMode = 0;
    int m_ActiveSpeakerMode = 0;
    int m_ActiveSampleRate = 0;
    int m_ActiveDSPBufferSize = 0;
    int m_ActiveVirtualVoices = 0;
    int m_ActiveRealVoices = 0;
    int m_ActiveRequestedDSPBufferSize = 0;
    core::string m_LastFMODErrorString;
    FMOD_RESULT m_LastFMODErrorResult = kAudioOk;
    uint64_t m_PausedDSPTicks = 0;
    uint64_t m_PauseStartTick = 0;
    bool m_PauseStartHeld = false;
    int m_DefaultDSPBufferLength = 0;
    SoundManager* m_SoundManager = nullptr;
    // Held by the main thread while it sets or deletes the sound manager, and by the loading thread
    // while it prepares a sound in it.
    std::mutex m_SoundManagerLock;
    std::atomic<AudioScriptBufferManager*> m_ScriptBufferManager{nullptr};
    std::vector<AudioCustomFilter*> m_CustomFilters;
    bool m_ConfigurationChanged = false;
    bool m_DeviceWasChanged = false;
    bool m_ResetRequested = false;
    int m_NotificationDepth = 0;
    FMOD::DSP* m_MasterDSP = nullptr;
    FMOD_GUID m_RequestedOutputDevice = {};
    FMOD_GUID m_CurrentOutputDevice = {};
    bool m_NoSoundFallback = false;
    // The kit system the recorder output was registered with, and its handle there.
    FMOD::System* m_RecorderSystem = nullptr;
    unsigned m_RecorderOutput = 0;
    bool m_RecorderInstanceCreated = false;
    std::vector<AudioEffectPlugin*> m_EffectPlugins;
    ListNode<AudioSource> m_Sources;
    ListNode<AudioListener> m_Listeners;
    ListNode<AudioSource> m_ScheduledSources;
    ListNode<AudioMixer> m_Mixers;
    ListNode<AudioPlayableOutput> m_PlayableOutputs;
    core::string m_CachedSpatializerPluginName;
    core::string m_CachedAmbisonicDecoderPluginName;
    AudioSpatializerData m_SpatializerDataTemplate;
    AudioPluginDataBlock m_SpatializerDataTemplateBlock{sizeof(AudioSpatializerData),
                                                        offsetof(AudioSpatializerData, distanceattenuationcallback),
                                                        sizeof(AudioSpatializerDistanceAttenuationCallback)};
};

// The registry of the audio manager (null and 0 without one), and the registered plug-ins whose
// definition flags share a bit with the mask, appended to the list.
AudioEffectPlugin** GetAudioEffectPlugins(int& count);
void GetAudioEffectPluginsWithFlags(std::vector<AudioEffectPlugin*>& plugins, uint64_t mask);

// Null before the manager is loaded.
AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();

// True when the run is not interactive: batch mode, automated or running tests.
bool IsForceDirectGfxMode();
