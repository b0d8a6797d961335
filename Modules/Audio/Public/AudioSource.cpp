/*
 * Plays a main clip channel, overlapping one-shots and channels handed in from outside, and keeps
 * them in step with the component's settings and position. Voices enter a dry group that carries
 * the script filters; a wet group can hold the spatializer. A refresh fills one cache from
 * transform, listener and curves, which is then copied to the live channels and published to
 * plug-ins. Playing needs the source added to the manager and its groups in place. Cleanup undoes
 * the wiring, but hosted channels are only muted and can be attached again.
 */
#include "Modules/Audio/Public/AudioSource.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "Modules/Audio/Public/AudioClip.h"
#include "Modules/Audio/Public/AudioCustomFilter.h"
#include "Modules/Audio/Public/AudioEffectPlugin.h"
#include "Modules/Audio/Public/AudioPluginDataBlock.h"
#include "Modules/Audio/Public/AudioPluginDescription.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioListener.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/sound/SoundChannelInstance.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/System.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/AnimationCurveTransfer.h"
#include "Runtime/Mono/BehaviourModuleInterfaces.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/AudioScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Goes to CheckFMODResult together with the line number, so a failing kit call can be traced to
// its place here.
const char* const kFMODCheckPath = "Modules/Audio/Public/AudioSource";

// The initializer registers the factory and instance size as a side effect. The bool only gives
// that call a place to run, and the constructor names it to keep it in use.
const bool s_AudioSourceHooksSet = SetNativeClassHooks(
    TypeRecords::AudioSource, NativeClassHooks{&NativeObjectFactory<AudioSource>,
                                               static_cast<int32_t>(sizeof(AudioSource)), nullptr, nullptr, nullptr});

// In distance units per second, the unit of the velocities in RefreshCache, so the Doppler
// quotient has no dimension.
const float kSpeedOfSound = 340.0f;
const char* const kDisabledSource = "Can not play a disabled audio source";

// The mixer group sits above the sources; its stored name is all the reference needs.
struct StoredMixerGroupReference
{
    // Points at the source's own field, so a reading transfer stores the id directly and nothing
    // is copied back.
    int32_t* instanceID;
    static const char* GetTypeString() { return "PPtr<AudioMixerGroup>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};

// Needs low <= high. A NaN fails both comparisons and is returned as it is.
template <class T> T Clamp(T value, T low, T high)
{
    return value < low ? low : (value > high ? high : value);
}

Keyframe FlatKey(float time, float value)
{
    return Keyframe(time, value);
}

// A curve with one key is how a plain number is stored: EvaluateDistanceCurve returns its value at
// any distance.
void SetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key = FlatKey(0.0f, value);
    // The two pointers form a half-open range holding just this key.
    curve.AssignKeys(&key, &key + 1);
}

void SetKeys(AnimationCurve& curve, std::initializer_list<Keyframe> keys)
{
    curve.AssignKeys(keys.begin(), keys.end());
}

// Times in distance units become units of the maximum distance; slopes follow.
void ScaleCurveToMaxDistance(AnimationCurve& curve, float maxDistance)
{
    // Written as a negated comparison so that a NaN distance is turned away along with zero and
    // negative ones.
    if (!(maxDistance > 0.0f) || curve.GetKeyCount() == 0)
        return;
    // Works on a copy, so AssignKeys does not read from the storage it is replacing.
    std::vector<Keyframe> keys(curve.GetKeys().begin(), curve.GetKeys().end());
    for (Keyframe& key : keys)
    {
        // With a maximum of 500, a key at 250 with slope -0.002 moves to 0.5 with slope -1.
        // Dividing the time alone would change the shape of the curve between its keys.
        key.time /= maxDistance;
        key.inSlope *= maxDistance;
        key.outSlope *= maxDistance;
    }
    curve.AssignKeys(keys.data(), keys.data() + keys.size());
}

// Curves with several keys are left alone here; their results are clamped after evaluation.
void ClampSingleKey(AnimationCurve& curve, float high)
{
    if (curve.GetKeyCount() != 1)
        return;
    Keyframe key = curve.GetKey(0);
    key.value = Clamp(key.value, 0.0f, high);
    curve.AssignKeys(&key, &key + 1);
}

// An empty curve counts as 0.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKeys()[0].value : 0.0f;
}

FMOD_RESULT Check(FMOD_RESULT result, int line, const char* text)
{
    return CheckFMODResult(result, kFMODCheckPath, line, text);
}
// A macro, so that __LINE__ is the line of the kit call and not of a helper.
#define SOURCE_CHECK(call, text) Check((call), __LINE__, text)

FMOD_VECTOR ToFMOD(const Vector3f& v)
{
    return FMOD_VECTOR{v.x, v.y, v.z};
}
} // namespace

namespace
{
// Distance curves hold their end values outside their keys. Evaluating only inside the keys also
// keeps damaged stored curves (one time for every key, times out of order) from wrapping to a
// position before the first key.
float EvaluateInsideKeys(AnimationCurve& curve, float t)
{
    const int count = curve.GetKeyCount();
    // A custom rolloff without keys would thus be silent; CheckConsistency fills empty curves with
    // defaults.
    if (count == 0)
        return 0.0f;
    const float first = curve.GetKeys()[0].time;
    const float last = curve.GetKeys()[count - 1].time;
    // Keys out of order or without times (damaged data) give no range to evaluate in.
    if (!(first <= last))
        return curve.GetKeys()[0].value;
    // The clamped evaluation ignores the wrap modes; a NaN distance reads the first key.
    return curve.EvaluateClamp(t >= first ? t : first);
}
} // namespace

// One key, or no usable maximum distance, makes the curve a constant, and its first value is
// returned without looking at t.
float EvaluateDistanceCurve(AnimationCurve& curve, float t, bool useCurve)
{
    if (useCurve && curve.GetKeyCount() != 1)
        return EvaluateInsideKeys(curve, t);
    return FirstKeyValue(curve);
}

AudioSource::AudioSource(MemLabelId label, ObjectCreationMode mode)
    : AudioBehaviour(label, mode), m_SourceNode(this), m_ScheduledNode(this)
{
    (void)s_AudioSourceHooksSet;
    // The head must link to itself before anything else, since IsEmptyList and the loops over
    // shots compare against it.
    m_OneShots.InitializeAsHead();
    // These curves start with one key each because the getters read the first key. The blend
    // starts at 1 here, while ResetFields sets 0.
    SetSingleKey(m_PanLevelCustomCurve, 1.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
}

AudioSource::~AudioSource()
{
    // Both nodes leave the manager's lists before the memory goes, or those lists would still link
    // to a destroyed source.
    m_ScheduledNode.RemoveFromList();
    m_SourceNode.RemoveFromList();
    while (!m_OneShots.IsEmptyList())
    {
        OneShot* shot = m_OneShots.GetNext()->GetData();
        // Unlinked before it is deleted, so the head does not point to freed memory when the loop
        // tests it again.
        shot->node.RemoveFromList();
        VZ_DELETE(shot, kMemAudio);
    }
    m_Channel = SoundChannel();
}

const Vuruz::Type* AudioSource::GetType() const
{
    return &TypeRecords::AudioSource;
}

const Vuruz::Type* AudioSource::GetStaticType()
{
    return &TypeRecords::AudioSource;
}

// --- Stored form -------------------------------------------------------------------------------------

template <class TransferFunction> void AudioSource::TransferFields(TransferFunction& transfer)
{
    // The base class fields come first. The order of the calls below is the stored layout and the
    // strings are its field names, so renaming a member must leave its string alone.
    Behaviour::TransferFields(transfer);
    StoredMixerGroupReference group{&m_OutputAudioMixerGroup};
    transfer.Transfer(group, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    // Remapping ids concerns only the references above, so plain values are not even compiled in
    // for it.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
        // Flags are stored packed. Align pads the stream so that the floats and integers after
        // them start on a boundary; it has to stand at the same places for reading and writing.
        transfer.Align();
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_Pitch, "m_Pitch");
        transfer.Transfer(m_Loop, "Loop");
        transfer.Transfer(m_Mute, "Mute");
        transfer.Transfer(m_Spatialize, "Spatialize");
        transfer.Transfer(m_SpatializePostEffects, "SpatializePostEffects");
        transfer.Align();
        transfer.Transfer(m_Priority, "Priority");
        transfer.Transfer(m_DopplerLevel, "DopplerLevel");
        transfer.Transfer(m_MinDistance, "MinDistance");
        transfer.Transfer(m_MaxDistance, "MaxDistance");
        transfer.Transfer(m_Pan2D, "Pan2D");
        transfer.Transfer(m_RolloffMode, "rolloffMode");
        transfer.Transfer(m_BypassEffects, "BypassEffects");
        transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
        transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
        transfer.Align();
        transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
        transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
        transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
        transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    }
}

void AudioSource::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void AudioSource::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

void AudioSource::Transfer(PPtrRemapTransfer& transfer)
{
    StoredMixerGroupReference group{&m_OutputAudioMixerGroup};
    transfer.Transfer(group, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
}

void AudioSource::Transfer(TypeTreeGenerateTransfer& transfer)
{
    // Opens the root node that EndTransfer closes; the version set in between is what a later
    // converting read compares with.
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void AudioSource::Transfer(ConvertingReadTransfer& transfer)
{
    // Without a matching root nothing is read and the fields keep the values they had.
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    // Remembered for CheckConsistency, which needs the clip to finish the upgrade.
    m_NeedsUpgrade = !transfer.IsCurrentVersion();
    // The first stored form had volume limits and a rolloff factor instead of a curve. The locals
    // hold the values used when a field is absent.
    if (transfer.IsVersionAtMost(1))
    {
        float minVolume = 0.0f;
        float maxVolume = 1.0f;
        float rolloffFactor = 1.0f;
        transfer.Transfer(m_AudioClip, "m_audioClip");
        transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
        transfer.Transfer(m_Volume, "m_Volume");
        transfer.Transfer(m_Pitch, "m_Pitch");
        transfer.Transfer(minVolume, "m_MinVolume");
        transfer.Transfer(maxVolume, "m_MaxVolume");
        transfer.Transfer(rolloffFactor, "m_RolloffFactor");
        transfer.Transfer(m_Loop, "Loop");
        // Runs after m_Volume has been read, because the curve is computed from it. The custom
        // mode set next is what makes playback use that curve.
        ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
        m_RolloffMode = kRolloffCustom;
        transfer.EndTransfer();
        return;
    }
    const bool distanceUnits = transfer.IsVersionAtMost(2);
    TransferFields(transfer);
    // Forms up to version 2 stored these key times in distances. Scaling has to wait until
    // TransferFields has read m_MaxDistance.
    if (distanceUnits)
    {
        ScaleCurveToMaxDistance(m_RolloffCustomCurve, m_MaxDistance);
        ScaleCurveToMaxDistance(m_PanLevelCustomCurve, m_MaxDistance);
        ScaleCurveToMaxDistance(m_SpreadCustomCurve, m_MaxDistance);
    }
    transfer.EndTransfer();
}

// Samples the old rolloff formula into curve keys: one at 0, then distances that double from 0.1,
// then one at the maximum. With a maximum of 500 the doubling ends at 409.6, giving 15 keys in
// all.
void AudioSource::ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    const float volume = m_Volume;
    auto value = [=](float d) {
        // With factor 1, volume 1 and limits 0 and 1, distance 2 gives 1/2 and distance 4 gives
        // 1/4. Close to the source the denominator can reach 0 or less, as at distance 0 with
        // factor 1; the gain is then 1.
        const float denominator = (d - 1.0f) * rolloffFactor + 1.0f;
        const float g = denominator > 0.0f ? 1.0f / denominator : 1.0f;
        return std::max(minVolume, std::min(maxVolume, volume * g));
    };
    std::vector<Keyframe> keys;
    keys.push_back(FlatKey(0.0f, value(0.0f)));
    for (float d = 0.1f; d < m_MaxDistance; d *= 2.0f)
    {
        // The slopes are difference quotients over a tenth of the key's distance to each side.
        // They are taken separately, so a bend where a volume limit sets in is kept.
        const float step = d / 10.0f;
        Keyframe key(d, value(d));
        key.inSlope = (value(d) - value(d - step)) / step;
        key.outSlope = (value(d + step) - value(d)) / step;
        keys.push_back(key);
    }
    keys.push_back(FlatKey(m_MaxDistance, value(m_MaxDistance)));
    m_RolloffCustomCurve.AssignKeys(keys.data(), keys.data() + keys.size());
    // Evaluation reads the curve at distance / MaxDistance: keys made in distances are brought to
    // that scale too, or the converted source would fall silent a fraction of the way out.
    ScaleCurveToMaxDistance(m_RolloffCustomCurve, m_MaxDistance);
}

// Brings stored or edited values into range and fills empty curves, so that the code below can
// count on at least one key in each.
void AudioSource::CheckConsistency()
{
    AudioBehaviour::CheckConsistency();
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = Clamp(m_Priority, 0, 256);
    m_Pitch = Clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    if (m_MinDistance <= 0.0f)
        m_MinDistance = 0.0f;
    // The maximum gives way to the minimum here, not the other way round.
    m_MaxDistance = std::max(m_MaxDistance, m_MinDistance + 1e-6f);
    // The default falls from full level at the source to silence at the maximum distance, in the
    // normalized time that evaluation uses.
    if (m_RolloffCustomCurve.GetKeyCount() == 0)
        SetKeys(m_RolloffCustomCurve, {FlatKey(0.0f, 1.0f), FlatKey(1.0f, 0.0f)});
    if (m_PanLevelCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_PanLevelCustomCurve, 0.0f);
    if (m_SpreadCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_SpreadCustomCurve, 0.0f);
    if (m_ReverbZoneMixCustomCurve.GetKeyCount() == 0)
        SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
    ClampSingleKey(m_RolloffCustomCurve, 1.0f);
    ClampSingleKey(m_PanLevelCustomCurve, 1.0f);
    ClampSingleKey(m_SpreadCustomCurve, 1.0f);
    // The reverb mix may go up to 1.1, which RefreshCache turns into a room level above 0.
    ClampSingleKey(m_ReverbZoneMixCustomCurve, 1.1f);
    if (m_NeedsUpgrade)
    {
        // An old asset that was not marked 3D becomes 2D without a reverb send.
        AudioClip* clip = GetClip();
        // Only a constant blend is changed; a curve over distance was drawn on purpose for 3D. A
        // clip that cannot be resolved leaves the blend as stored.
        if (clip != nullptr && m_PanLevelCustomCurve.GetKeyCount() == 1 && !clip->m_Legacy3D)
        {
            SetSingleKey(m_PanLevelCustomCurve, 0.0f);
            if (m_ReverbZoneMixCustomCurve.GetKeyCount() == 1)
                SetSingleKey(m_ReverbZoneMixCustomCurve, 0.0f);
        }
    }
}

void AudioSource::ResetFields()
{
    AudioBehaviour::ResetFields();
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    // The rolloff curve set below is read only in custom mode, so it has no effect until the mode
    // is changed.
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = m_Mute = m_Spatialize = m_SpatializePostEffects = false;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    SetKeys(m_RolloffCustomCurve, {FlatKey(0.0f, 1.0f), FlatKey(1.0f, 0.0f)});
    SetSingleKey(m_PanLevelCustomCurve, 0.0f);
    SetSingleKey(m_SpreadCustomCurve, 0.0f);
    SetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
    m_ExtensionProperties.Reset();
}

// --- Life cycle --------------------------------------------------------------------------------------

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
    if (IsAddedToManager())
    {
        if ((static_cast<int>(mode) & 0xD) != 0)
        {
            // The cached position is set to the present one before ApplyClampedSettings refreshes
            // the cache. The refresh then sees no movement, so a source that was just placed does
            // not get a huge velocity and Doppler shift.
            m_Cache.position = GetWorldPosition();
            m_HasCachedPosition = true;
        }
        ApplyClampedSettings();
    }
    else if (GetGameObjectPtr() != nullptr && GetGameObjectPtr()->QueryComponent<Transform>() != nullptr)
        RefreshCache();
    AudioBehaviour::AwakeFromLoad(mode);
}

void AudioSource::AddToManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without a manager the source stays unregistered and neither starts nor attaches hosted
    // channels.
    if (manager == nullptr)
        return;
    manager->AddSource(*this);
    // The leading colons pick the global IsPlaying, which asks about the application; the member
    // function asks about this source.
    if (m_PlayOnAwake && ::IsPlaying())
    {
        // Without a listener the start waits for the next update, when one may exist.
        if (manager->GetActiveListener() != nullptr)
        {
            m_PlayOnAwakePending = false;
            Play(0.0);
        }
        else
        {
            // Update picks this up. Loading the clip already now shortens the wait when the start
            // comes.
            m_PlayOnAwakePending = true;
            if (AudioClip* clip = GetClip())
                clip->LoadAudioData();
        }
    }
    // Takes back the channels that were muted when the source was last removed.
    ReattachHostedChannels();
}

void AudioSource::RemoveFromManager()
{
    // Voices, spatializer and groups go first, while the source is still linked; the two list
    // nodes follow last.
    Cleanup();
    MuteHostedChannels();
    m_ScheduledNode.RemoveFromList();
    m_SourceNode.RemoveFromList();
}

// Takes over a voice created elsewhere, such as one fed by a sample provider: it joins the dry
// group, gets the source's settings and is then kept in a list of its own.
void AudioSource::HostExternalChannel(const SoundChannel& channel)
{
    SoundChannelInstance* instance = channel.GetInstance();
    // A dead channel or disabled audio leaves the source unchanged.
    if (!IsAudioEnabled() || instance == nullptr)
        return;
    EnsureChannelGroups();
    SOURCE_CHECK(instance->setChannelGroup(m_dryGroup), "channel->setChannelGroup(m_dryGroup)");
    // A voice handed in may be 2D; here it is placed like the source's own, by its spatial blend.
    if (FMOD::Channel* voice = instance->GetFMODChannel())
        SOURCE_CHECK(voice->setMode(kMode3D), "channel->setMode(FMOD_3D)");
    AttachEffectChain();
    // Refreshes the cache that the next lines copy to the voice, so it must come before them.
    ApplyClampedSettings();
    // A copy is needed because the parameter is const, while ApplyCacheToChannel takes a mutable
    // channel and publishing takes a vector.
    m_ChannelScratch.assign(1, channel);
    ApplyCacheToChannel(m_ChannelScratch[0]);
    PublishPluginData(m_ChannelScratch);
    m_ChannelScratch.clear();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddSource(*this);
    m_HostedChannels.push_back(channel);
}

void AudioSource::ReattachHostedChannels()
{
    if (m_HostedChannels.empty())
        return;
    // Cleanup released the old groups, so new ones must exist before a channel can be put into
    // them.
    EnsureChannelGroups();
    // Guarantees that GetInstance is not null in the loop below.
    DropDeadHostedChannels();
    for (SoundChannel& channel : m_HostedChannels)
    {
        SoundChannelInstance* instance = channel.GetInstance();
        SOURCE_CHECK(instance->setChannelGroup(m_dryGroup), "channel->setChannelGroup(m_dryGroup)");
        ApplyCacheToChannel(channel);
        // Lifts the mute from MuteHostedChannels, unless the source itself is muted.
        instance->setMute(m_Mute);
    }
    AttachEffectChain();
    ApplyClampedSettings();
    PublishPluginData(m_HostedChannels);
}

void AudioSource::MuteHostedChannels()
{
    DropDeadHostedChannels();
    for (SoundChannel& channel : m_HostedChannels)
        channel.GetInstance()->setMute(true);
    // Forced, because the muted channels are still listed and would otherwise keep the script
    // filters in the graph.
    ReleaseIfIdle(true);
}

void AudioSource::DropDeadHostedChannels()
{
    m_HostedChannels.erase(std::remove_if(m_HostedChannels.begin(), m_HostedChannels.end(),
                                          [](const SoundChannel& channel) { return channel.GetInstance() == nullptr; }),
                           m_HostedChannels.end());
}

void AudioSource::Cleanup()
{
    // The voices stop before the things they use are taken apart: decoders were created with a
    // pointer to m_AmbisonicData, and the channels play through the groups.
    Stop(true);
    // The spatializer leaves its group before that group is released.
    ReleaseSpatializer();
    if (m_AmbisonicData != nullptr)
        VZ_DELETE(m_AmbisonicData, kMemAudio);
    m_AmbisonicData = nullptr;
    m_AmbisonicParameters.clear();
    if (m_dryGroup != nullptr)
        SOURCE_CHECK(m_dryGroup->release(), "m_dryGroup->release()");
    if (m_wetGroup != nullptr)
        SOURCE_CHECK(m_wetGroup->release(), "m_wetGroup->release()");
    // Null tells EnsureChannelGroups to create the groups again when the source is next used.
    m_dryGroup = nullptr;
    m_wetGroup = nullptr;
    m_ChannelScratch.clear();
    // Hosted channels are muted, not forgotten: becoming enabled again re-attaches them.
    MuteHostedChannels();
}

// The final end for hosted channels: here they are stopped and forgotten, not just muted.
void AudioSource::MainThreadCleanup()
{
    for (SoundChannel& channel : m_HostedChannels)
        if (SoundChannelInstance* instance = channel.GetInstance())
            instance->Stop();
    // Emptied before ReleaseIfIdle, which treats a listed hosted channel as a reason to keep the
    // filters.
    m_HostedChannels.clear();
    ReleaseIfIdle();
    AudioBehaviour::MainThreadCleanup();
}

// --- Playing -----------------------------------------------------------------------------------------

AudioClip* AudioSource::GetClip() const
{
    // Looked up by id at each call, so a destroyed clip gives null and not a dangling pointer. The
    // type test guards the cast, since the id could name another kind of object.
    Object* object = InstanceIDToObject(m_AudioClip.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(AudioClip::GetStaticType()) ? static_cast<AudioClip*>(object)
                                                                                 : nullptr;
}

bool AudioSource::IsResolvedClipLoaded(AudioClip* clip) const
{
    return clip->GetLoadState() == SoundHandle::kLoadStateLoaded;
}

// Falls back to the origin when there is no game object or no transform.
Vector3f AudioSource::GetWorldPosition() const
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

template <class F> void AudioSource::ForEachOneShot(F function)
{
    for (ListNode<OneShot>* node = m_OneShots.GetNext(); node != &m_OneShots;)
    {
        // Fetched before the call, so the function may unlink and delete the shot it is given. It
        // must not remove the one after it.
        ListNode<OneShot>* next = node->GetNext();
        function(*node->GetData());
        node = next;
    }
}

size_t AudioSource::GetOneShotCount() const
{
    size_t count = 0;
    for (const ListNode<OneShot>* node = m_OneShots.GetNext(); node != &m_OneShots; node = node->GetNext())
        ++count;
    return count;
}

// Tells scripts that a source was played. Without a scripting domain or the managed method it does
// nothing, so native playback does not depend on scripts.
void AudioSource::InvokePlayNotification()
{
    if (scripting_domain_get() == nullptr)
        return;
    ScriptingMethodPtr method = GetAudioScriptingClasses().audioSettings_InvokeOnAudioSourcePlay;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.AddObject(GetOrCreateScriptingWrapper(this));
    invocation.Invoke();
}

// Starts the main channel, or resumes it if it is paused. The sign of `time` matters: the bindings
// pass a delay as a negative number, a scheduled time as a positive one, and 0 for a plain start.
void AudioSource::Play(double time)
{
    if (!IsAudioEnabled())
        return;
    if (!IsAddedToManager())
    {
        WarningStringObject(kDisabledSource, GetInstanceID());
        return;
    }
    AudioManager& manager = GetAudioManager();
    AudioClip* clip = GetClip();
    if (clip != nullptr && clip->m_Ambisonic && m_Spatialize)
        WarningStringObject("Playing an ambisonic audio clip on a spatialized audio source is not expected. "
                            "Spatialization, distance attenuation, and SetSpatializerFloat script calls may not work "
                            "as expected.",
                            GetInstanceID());
    // The groups must exist before a channel is assigned to them further down.
    EnsureChannelGroups();
    if (clip != nullptr && !IsResolvedClipLoaded(clip))
        clip->LoadAudioData();

    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        SOURCE_CHECK(instance->setChannelGroup(m_dryGroup), "m_Channel->setChannelGroup(m_dryGroup)");
        // In this branch `time` is ignored. The settings are applied again because they may have
        // changed during the pause.
        if (instance->m_PauseRequested)
        {
            // A paused channel resumes where it stood, without another play notification.
            ApplyClampedSettings();
            ApplyCacheToChannel(m_Channel);
            m_Paused = false;
            manager.UpdateSourcePause(*this);
            return;
        }
        // A running main channel is ended before the new one is made; one-shots play on.
        Stop(false);
    }

    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel(true, 0);
        if (m_Channel.GetInstance() == nullptr)
        {
            // Scripts are told about the attempt even though no voice was made. PlayOneShot, by
            // contrast, returns without a notification.
            InvokePlayNotification();
            return;
        }
        clip->IncrementPlayCount();
    }

    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        SOURCE_CHECK(instance->setChannelGroup(m_dryGroup), "m_Channel->setChannelGroup(m_dryGroup)");
        // The decoder comes before ApplyCacheToChannel, which handles volume and panning
        // differently once the channel has a decoder.
        if (clip != nullptr && clip->m_Ambisonic)
            SetupAmbisonicDecoder(m_Channel);
        AttachEffectChain();
        ApplyClampedSettings();
        ApplyCacheToChannel(m_Channel);
        // The shared scratch list lets one voice be published in the form that UpdateParameters
        // uses for many. It is cleared at once so that it holds no channel.
        m_ChannelScratch.assign(1, m_Channel);
        PublishPluginData(m_ChannelScratch);
        m_ChannelScratch.clear();
        m_Paused = false;
        // A position set earlier by SetTime or SetTimeSamples is where the clip starts; 0 needs no
        // seek.
        if (m_SamplePosition != 0)
            instance->SetPositionPCM(m_SamplePosition);
        // Comes last, when group, effects, parameters and position are in place, so the voice does
        // not start with defaults.
        manager.ScheduleSource(*this, time);
    }
    // Also reached by a source without a clip, for which no channel was made.
    InvokePlayNotification();
}

// Plays a clip beside the main channel. Each call makes its own OneShot, owned by the list until
// Stop, UpdateParameters or the destructor deletes it.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (!IsAudioEnabled())
        return;
    if (!IsAddedToManager())
    {
        WarningStringObject(kDisabledSource, GetInstanceID());
        return;
    }
    if (clip.m_Ambisonic && m_Spatialize)
        WarningStringObject("Playing an ambisonic audio clip on a spatialized audio source is not expected. "
                            "Spatialization, distance attenuation, and SetSpatializerFloat script calls will not work "
                            "as expected.",
                            GetInstanceID());
    EnsureChannelGroups();
    if (!IsResolvedClipLoaded(&clip))
        clip.LoadAudioData();
    OneShot* shot = VZ_NEW(OneShot, kMemAudio)();
    shot->channel = clip.CreateChannel(true, 0);
    SoundChannelInstance* instance = shot->channel.GetInstance();
    if (instance == nullptr)
    {
        // The shot is not linked yet, so deleting it is all the cleanup needed.
        VZ_DELETE(shot, kMemAudio);
        return;
    }
    clip.IncrementPlayCount();
    // Marks the channel and stores its own volume scale. Looping is turned off, because nothing
    // but Stop would end a looping shot.
    instance->SetOneShot(true);
    instance->m_OneShotScale = volumeScale;
    instance->SetLoop(false);
    if (clip.m_Ambisonic)
        SetupAmbisonicDecoder(shot->channel);
    AttachEffectChain();
    SOURCE_CHECK(instance->setChannelGroup(m_dryGroup), "channel->setChannelGroup(m_dryGroup)");
    const FMOD_VECTOR position = ToFMOD(GetWorldPosition());
    // Places the voice at once, without a velocity; ApplyCacheToChannel below sets both from the
    // refreshed cache.
    SOURCE_CHECK(instance->set3DAttributes(&position, nullptr), "channel->set3DAttributes(&pos, NULL)");
    // In a circular list, inserting before the head appends at the end. From here on
    // ForEachOneShot reaches the shot, so the settings applied next cover it too.
    ListNode<OneShot>::InsertBefore(m_OneShots, shot->node);
    ApplyClampedSettings();
    ApplyCacheToChannel(shot->channel);
    AudioManager& manager = GetAudioManager();
    manager.AddSource(*this);
    // The flag belongs to the whole source and not to the shot, so a new one-shot also lifts an
    // earlier Pause.
    m_Paused = false;
    manager.UpdateSourcePause(*this);
    InvokePlayNotification();
}

void AudioSource::Stop(bool stopOneShots)
{
    // Drops a start that still waits for a listener. The two delay flags describe the channel
    // being stopped, so a later pause must not shift delays for it.
    m_PlayOnAwakePending = false;
    m_HasScheduledStartDelay = false;
    m_HasScheduledEndDelay = false;
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->Stop();
    m_Channel = SoundChannel();
    if (stopOneShots)
        ForEachOneShot([](OneShot& shot) {
            // The voice is stopped first, then the shot is unlinked and deleted. ForEachOneShot
            // allows this because it already holds the next node.
            if (SoundChannelInstance* instance = shot.channel.GetInstance())
                instance->Stop();
            shot.node.RemoveFromList();
            VZ_DELETE(&shot, kMemAudio);
        });
    // Takes the script filters out of the graph if nothing else is using them.
    ReleaseIfIdle();
}

// Visits the filter units of the scripts on this game object, in component order. With `create`
// true missing units are made, for attaching; with false only existing ones are visited, for
// removing.
template <class F> void AudioSource::CollectEffectDSPs(bool create, F function)
{
    GameObject* gameObject = GetGameObjectPtr();
    // While the game object is destroyed its list still names siblings already freed; their filters
    // left the graph when it was deactivated and release their own units.
    if (gameObject != nullptr && gameObject->IsDestroying())
        return;
    for (size_t i = 0; gameObject != nullptr && i < gameObject->GetComponentCount(); ++i)
    {
        Vuruz::Component& component = gameObject->GetComponentAtIndex(i);
        if (!component.Is<MonoBehaviour>())
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(component);
        AudioCustomFilter* filter = static_cast<AudioCustomFilter*>(behaviour.GetAudioCustomFilter());
        // A script without an audio filter gives null and is skipped below.
        FMOD::DSP* dsp = filter == nullptr ? nullptr : create ? filter->GetOrCreateDSP() : filter->GetDSP();
        if (dsp != nullptr)
            function(behaviour, dsp);
    }
}

void AudioSource::ReleaseIfIdle(bool force)
{
    // Idle means no main channel, no listed one-shots and no hosted channels. `force` disregards
    // the hosted ones, for when they are only muted.
    if (m_Channel.GetInstance() != nullptr || !m_OneShots.IsEmptyList() || (!force && !m_HostedChannels.empty()))
        return;
    // The script filters leave the graph until the next play attaches them again; none is created.
    CollectEffectDSPs(false, [](MonoBehaviour&, FMOD::DSP* dsp) { SOURCE_CHECK(dsp->remove(), "dsp->remove()"); });
    // A source with nothing to play must not stay listed as scheduled, because IsPlaying reports a
    // listed one as playing.
    m_ScheduledNode.RemoveFromList();
}

void AudioSource::Pause()
{
    // Stored even without a manager, so the pause is kept until one evaluates it.
    m_Paused = true;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateSourcePause(*this);
}

// Combines three causes of a pause: application, listener and the source itself. Only the first
// two hold the clock, so their length is added to scheduled delays, whereas the source's own pause
// shifts nothing.
void AudioSource::UpdatePause(bool applicationPause, bool listenerPause, uint64_t dspClock)
{
    // Whether a pause clock is held is kept apart from its value: a pause can begin at clock 0.
    bool paused = true;
    if (applicationPause)
    {
        // Only the first cause records the clock. If a listener pause turns into an application
        // pause, the time is still measured from the earlier start.
        if (!m_PauseClockHeld)
        {
            m_PauseDSPClock = dspClock;
            m_PauseClockHeld = true;
        }
    }
    else
    {
        const bool listenerPaused = listenerPause && !m_IgnoreListenerPause;
        paused = listenerPaused || m_Paused;
        if (listenerPaused && !m_PauseClockHeld)
        {
            m_PauseDSPClock = dspClock;
            m_PauseClockHeld = true;
        }
        // Both causes are over. A pause from tick 48000 to 96000 moves scheduled starts and ends
        // by 48000 ticks, so they keep their distance from what has been heard.
        if (!listenerPaused && m_PauseClockHeld)
        {
            if (m_HasScheduledStartDelay || m_HasScheduledEndDelay)
                ShiftScheduledDelays(dspClock - m_PauseDSPClock);
            m_PauseDSPClock = 0;
            m_PauseClockHeld = false;
        }
    }
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        // The channel gets a request and then works out its own state, so other reasons it may
        // have to stay silent are kept apart.
        instance->m_PauseRequested = paused;
        instance->UpdatePauseState();
    }
    ForEachOneShot([paused](OneShot& shot) {
        if (SoundChannelInstance* instance = shot.channel.GetInstance())
        {
            instance->m_PauseRequested = paused;
            instance->UpdatePauseState();
        }
    });
}

// Moves the start and end of the main channel, each only if it was scheduled. One-shots are not
// touched, as no delay is set on them here.
void AudioSource::ShiftScheduledDelays(uint64_t ticks)
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (instance == nullptr)
        return;
    const FMOD_DELAYTYPE types[2] = {FMOD_DELAYTYPE_DSPCLOCK_START, FMOD_DELAYTYPE_DSPCLOCK_END};
    const bool shifted[2] = {m_HasScheduledStartDelay, m_HasScheduledEndDelay};
    for (int i = 0; i < 2; ++i)
    {
        if (!shifted[i])
            continue;
        unsigned hi = 0, lo = 0;
        instance->getDelay(types[i], &hi, &lo);
        // The kit splits a 64-bit clock into two 32-bit halves, joined here so that a carry is
        // kept: halves 0 and 0xFFFFFF00 plus 0x200 ticks become 1 and 0x100.
        const uint64_t delay = ((static_cast<uint64_t>(hi) << 32) | lo) + ticks;
        instance->setDelay(types[i], static_cast<unsigned>(delay >> 32), static_cast<unsigned>(delay));
    }
}

bool AudioSource::IsPlaying() const
{
    // A source waiting for its scheduled time counts as playing although nothing is heard yet.
    if (m_ScheduledNode.IsInList() && !m_Paused)
        return true;
    if (!m_OneShots.IsEmptyList() && !m_Paused)
        return true;
    SoundChannelInstance* instance = m_Channel.GetInstance();
    // With no channel, only a play-on-awake start that waits for Update counts.
    if (instance == nullptr)
        return m_PlayOnAwakePending;
    if (instance->m_PauseRequested)
        return false;
    bool playing = false;
    if (instance->isPlaying(&playing) == kAudioOk && playing)
        return true;
    // A voice whose sound is still being prepared is reported as playing, so a script polling
    // right after Play does not see it as finished.
    return instance->IsWaitingForSound();
}

void AudioSource::SetScheduledStartTime(double dspTime)
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (instance == nullptr)
        return;
    m_HasScheduledStartDelay = true;
    AudioManager& manager = GetAudioManager();
    // The given time does not include paused ticks, so they are added to reach the kit's clock:
    // 2.5 seconds at 48000 with 4800 paused ticks give 124800.
    const uint64_t clock =
        manager.GetPausedDSPTicks() + static_cast<uint64_t>(manager.GetOutputSampleRate() * dspTime);
    instance->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, static_cast<unsigned>(clock >> 32), static_cast<unsigned>(clock));
}

// The same conversion as for the start time, written to the end delay. It too needs a live main
// channel.
void AudioSource::SetScheduledEndTime(double dspTime)
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (instance == nullptr)
        return;
    // Makes UpdatePause move the end along when a pause is over.
    m_HasScheduledEndDelay = true;
    AudioManager& manager = GetAudioManager();
    const uint64_t clock =
        manager.GetPausedDSPTicks() + static_cast<uint64_t>(manager.GetOutputSampleRate() * dspTime);
    instance->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, static_cast<unsigned>(clock >> 32), static_cast<unsigned>(clock));
}

float AudioSource::GetTime() const
{
    AudioClip* clip = GetClip();
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (clip == nullptr || instance == nullptr)
        return 0.0f;
    const unsigned frequency = clip->GetFrequency();
    if (frequency == 0)
        return 0.0f;
    unsigned position = m_SamplePosition;
    // A failed query may have changed the variable, so the stored position is put back.
    if (instance->GetPositionPCM(&position) != kAudioOk)
        position = m_SamplePosition;
    // The frequency is that of the clip and not of the output, so position 22050 in a clip at
    // 44100 is 0.5 seconds, whatever the pitch.
    return static_cast<float>(position) / static_cast<float>(frequency);
}

void AudioSource::SetTime(float seconds)
{
    AudioClip* clip = GetClip();
    // Computed in double, as a float could not hold large sample counts exactly. 1.5 seconds at
    // 44100 become 66150.
    const double samples = clip != nullptr ? static_cast<double>(clip->GetFrequency()) * seconds : 0.0;
    // Negative times and NaN become 0. The upper limit keeps the conversion to 32 bits within
    // range, since converting a larger double would be undefined.
    SetTimeSamples(samples > 0.0 ? static_cast<uint32_t>(std::min(samples, 4294967295.0)) : 0u);
}

// Without a channel this returns the remembered position, whereas GetTime returns 0.
uint32_t AudioSource::GetTimeSamples() const
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    unsigned position = m_SamplePosition;
    if (instance != nullptr && instance->GetPositionPCM(&position) != kAudioOk)
        position = m_SamplePosition;
    return position;
}

void AudioSource::SetTimeSamples(uint32_t samples)
{
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->SetPositionPCM(samples);
    // Remembered after a seek as well, so the next Play starts from the same position.
    m_SamplePosition = samples;
}

// --- Setters -----------------------------------------------------------------------------------------

void AudioSource::SetPitch(float pitch)
{
    // The two rejected values leave the old pitch in place. They are tested before anything is
    // stored, because the pitch is multiplied into that of each running channel.
    if (std::isinf(pitch))
    {
        WarningStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        WarningStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (AudioClip* clip = GetClip())
    {
        // Playing backwards is refused only if both fields are nonzero; either one being 0 lets a
        // negative pitch through.
        if (pitch < 0.0f && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0)
        {
            WarningStringObject("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is "
                                "only supported for AudioClips which are stored in an uncompressed format or will be "
                                "decompressed at load time.",
                                GetInstanceID());
            return;
        }
        // Clips with a movie cannot run backwards, so their pitch is limited to 0..3 instead of
        // being refused.
        if (clip->GetMovie() != nullptr)
            pitch = Clamp(pitch, 0.0f, 3.0f);
    }
    // The range -3..3 is applied in CheckConsistency and not here.
    m_Pitch = pitch;
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        instance->m_Pitch = pitch;
        instance->UpdatePitch();
    }
    ForEachOneShot([pitch](OneShot& shot) {
        if (SoundChannelInstance* instance = shot.channel.GetInstance())
        {
            instance->m_Pitch = pitch;
            instance->UpdatePitch();
        }
    });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->SetLoop(loop);
    // Sets false whatever `loop` is, so that a change to the source cannot turn a one-shot into an
    // endless voice.
    ForEachOneShot([](OneShot& shot) {
        if (SoundChannelInstance* instance = shot.channel.GetInstance())
            instance->SetLoop(false);
    });
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    // The three bypass flags take effect through routing, so the manager has to connect the groups
    // again.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    m_BypassListenerEffects = bypass;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
}

void AudioSource::SetBypassReverbZones(bool bypass)
{
    m_BypassReverbZones = bypass;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore)
{
    // Unlike the bypass setters, this one skips the rerouting when nothing changes.
    if (m_IgnoreListenerVolume == ignore)
        return;
    m_IgnoreListenerVolume = ignore;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
}

void AudioSource::SetIgnoreListenerPause(bool ignore)
{
    if (m_IgnoreListenerPause == ignore)
        return;
    m_IgnoreListenerPause = ignore;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateSourcePause(*this);
}

void AudioSource::SetClip(AudioClip* clip)
{
    const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
    // Compared by id, so assigning the same clip again does not interrupt it.
    if (id == m_AudioClip.GetInstanceID())
        return;
    // The old clip's channel ends before the id changes. One-shots have clips of their own and go
    // on.
    Stop(false);
    m_AudioClip.SetInstanceID(id);
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Spatialize = spatialize;
    // EnsureChannelGroups creates or releases the unit to fit the flag, so it is called only when
    // flag and unit disagree.
    if (spatialize != (m_SpatializerDSP != nullptr))
        EnsureChannelGroups();
}

void AudioSource::SetSpatializePostEffects(bool post)
{
    m_SpatializePostEffects = post;
    // Attaching again takes the spatializer out and puts it into the group that now applies.
    if (m_SpatializerDSP != nullptr)
        AttachEffectChain();
}

void AudioSource::ReleaseSpatializer()
{
    // The data belongs to the unit's link and goes with it.
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP != nullptr)
    {
        // Taken out of the graph before it is released, so no group is left connected to it.
        m_SpatializerDSP->remove();
        SOURCE_CHECK(m_SpatializerDSP->release(), "m_SpatializerDSP->release()");
    }
    m_SpatializerDSP = nullptr;
}

void AudioSource::SetOutputAudioMixerGroup(int32_t instanceID)
{
    if (instanceID == m_OutputAudioMixerGroup)
        return;
    m_OutputAudioMixerGroup = instanceID;
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
}

void AudioSource::SetVolume(float volume)
{
    // Only stored. RefreshCache carries it to the channels, as it does for priority, Doppler
    // level, distances and pan.
    m_Volume = Clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPriority(int priority)
{
    m_Priority = Clamp(priority, 0, 256);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = Clamp(level, 0.0f, 5.0f);
}

void AudioSource::SetMinDistance(float distance)
{
    // With a maximum of 500, asking for 600 gives 500. The maximum is not raised to fit.
    m_MinDistance = distance < 0.0f ? 0.0f : std::min(distance, m_MaxDistance);
}

void AudioSource::SetMaxDistance(float distance)
{
    // The counterpart: the minimum stays and the maximum stops at it.
    m_MaxDistance = std::max(distance, m_MinDistance);
}

void AudioSource::SetPanStereo(float pan)
{
    m_Pan2D = Clamp(pan, -1.0f, 1.0f);
}

void AudioSource::SetSpatialBlend(float blend)
{
    // Overwrites a blend curve with a constant: 0 is fully 2D and 1 fully 3D.
    SetSingleKey(m_PanLevelCustomCurve, Clamp(blend, 0.0f, 1.0f));
}

float AudioSource::GetSpatialBlend() const
{
    return FirstKeyValue(m_PanLevelCustomCurve);
}

void AudioSource::SetReverbZoneMix(float mix)
{
    SetSingleKey(m_ReverbZoneMixCustomCurve, Clamp(mix, 0.0f, 1.1f));
}

float AudioSource::GetReverbZoneMix() const
{
    return FirstKeyValue(m_ReverbZoneMixCustomCurve);
}

void AudioSource::SetSpread(float degrees)
{
    // Stored as a fraction so that all curve values share one scale; 90 degrees become 0.25, and
    // GetSpread multiplies back.
    SetSingleKey(m_SpreadCustomCurve, Clamp(degrees, 0.0f, 360.0f) / 360.0f);
}

float AudioSource::GetSpread() const
{
    return FirstKeyValue(m_SpreadCustomCurve) * 360.0f;
}

// --- Wiring and parameters -----------------------------------------------------------------------------

void AudioSource::EnsureChannelGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Without the kit's system nothing can be created. The groups then stay null, which the code
    // that uses them has to allow for.
    if (manager == nullptr || manager->GetFMODSystem() == nullptr)
        return;
    if (m_dryGroup == nullptr)
        SOURCE_CHECK(manager->GetFMODSystem()->createChannelGroup("ASrcDryGroup", &m_dryGroup),
                     "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (m_wetGroup == nullptr)
        SOURCE_CHECK(manager->GetFMODSystem()->createChannelGroup("ASrcWetGroup", &m_wetGroup),
                     "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    // The spatializer follows the flag in both directions: released when it is off, created when
    // it is on and a plug-in is named in the settings.
    if (!m_Spatialize)
        ReleaseSpatializer();
    else if (m_SpatializerDSP == nullptr && !manager->m_SpatializerPlugin.empty())
    {
        AudioEffectPlugin* plugin = manager->GetSpatializerPlugin();
        if (plugin == nullptr)
            WarningStringObject("Audio source failed to initialize audio spatializer. An audio spatializer is specified "
                                "in the audio project settings, but the associated plugin was not found or initialized "
                                "properly. Please make sure that the selected spatializer is compatible with the target.",
                                GetInstanceID());
        else
        {
            // The unit also hands out its data block through the last argument. That block belongs
            // to the unit, so it is not freed separately.
            m_SpatializerDSP = plugin->CreateDSP(manager->GetFMODSystem(), nullptr, nullptr, nullptr, &m_SpatializerData);
            if (m_SpatializerDSP == nullptr)
            {
                // Other code takes non-null data to mean a working spatializer, so the pointer may
                // not survive a failed creation.
                m_SpatializerData = nullptr;
                WarningStringObject("Audio source failed to initialize audio spatializer. Please check that the project "
                                    "audio settings and make sure that the selected spatializer is compatible with the "
                                    "target.",
                                    GetInstanceID());
            }
            else
                AttachEffectChain();
        }
    }
    // Runs on each call, since new groups are not part of the mix until the manager has connected
    // them.
    manager->RouteSource(*this);
}

void AudioSource::AttachEffectChain()
{
    // Script filters (OnAudioFilterRead) on this GameObject run on the source's dry group, in
    // component order; the spatializer follows them, on the wet group when it comes after the effects.
    if (m_dryGroup == nullptr)
        return;
    CollectEffectDSPs(true, [this](MonoBehaviour& behaviour, FMOD::DSP* dsp) {
        // A unit already in the chain stays where it is; units added later run later, so the
        // chain follows component order.
        int outputs = 0;
        // No outputs means that the unit is not in the graph yet.
        if (dsp->getNumOutputs(&outputs) == kAudioOk && outputs == 0)
            SOURCE_CHECK(m_dryGroup->addDSP(dsp, nullptr), "m_dryGroup->addDSP(dsp, 0)");
        // A disabled script keeps its place in the chain and is only bypassed, so enabling it
        // again does not change the order.
        AudioCustomFilter::SetBypass(dsp, !behaviour.GetEnabled());
    });
    if (m_SpatializerDSP != nullptr && m_wetGroup != nullptr)
    {
        // Removed first because it may sit in the other group, or ahead of filters that were just
        // added. Adding it again puts it after them.
        SOURCE_CHECK(m_SpatializerDSP->remove(), "m_SpatializerDSP->remove()");
        // With effects bypassed there is nothing for the spatializer to follow, so it goes to the
        // dry group even when post-effects placement is asked for.
        if (m_SpatializePostEffects && !m_BypassEffects)
            SOURCE_CHECK(m_wetGroup->addDSP(m_SpatializerDSP, nullptr), "m_wetGroup->addDSP(m_SpatializerDSP, NULL)");
        else
            SOURCE_CHECK(m_dryGroup->addDSP(m_SpatializerDSP, nullptr), "m_dryGroup->addDSP(m_SpatializerDSP, NULL)");
    }
    // A unit attached while all voices are virtual takes over the inactive state.
    SetEffectsActive(!m_EffectsInactive);
}

// Switches the spatializer only; script filters are governed by the bypass set in
// AttachEffectChain.
void AudioSource::SetEffectsActive(bool active)
{
    if (m_SpatializerDSP != nullptr)
        SOURCE_CHECK(m_SpatializerDSP->setActive(active), "m_SpatializerDSP->setActive(active)");
}

void AudioSource::ApplyClampedSettings()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RouteSource(*this);
    m_DopplerLevel = Clamp(m_DopplerLevel, 0.0f, 5.0f);
    // Goes through the setter so that its clip rules apply and the running channels are updated.
    SetPitch(m_Pitch);
    m_Priority = Clamp(m_Priority, 0, 256);
    // The minimum yields here: 10 with a maximum of 5 becomes 5.
    m_MinDistance = m_MinDistance < 0.0f ? 0.0f : std::min(m_MinDistance, m_MaxDistance);
    m_MaxDistance = std::max(m_MinDistance, m_MaxDistance);
    m_Pan2D = Clamp(m_Pan2D, -1.0f, 1.0f);
    m_Volume = Clamp(m_Volume, 0.0f, 1.0f);
    SetLoop(m_Loop);
    // Last, so that the cache takes the clamped values.
    RefreshCache();
}

// Computes everything the channels need, once for all of them. The order matters: distance comes
// from the listener, the curves from the distance, and the volume from curves and plug-in data.
void AudioSource::RefreshCache()
{
    AudioManager* manager = GetAudioManagerPtr();
    const Vector3f position = GetWorldPosition();
    Vector3f velocity(0.0f, 0.0f, 0.0f);
    if (TimeManager* time = GetTimeManagerPtr())
        if (m_HasCachedPosition)
            velocity = (position - m_Cache.position) * time->GetInvDeltaTime();
    // Overwritten only after the velocity was taken from the old value.
    m_Cache.position = position;
    m_HasCachedPosition = true;
    m_Cache.velocity = velocity;
    const AudioListener* listener = manager != nullptr ? manager->GetActiveListener() : nullptr;
    if (listener != nullptr)
    {
        m_Cache.relativePosition = position - listener->GetPosition();
        m_Cache.relativeVelocity = velocity - listener->GetVelocity();
        m_Cache.distance = Magnitude(m_Cache.relativePosition);
    }
    else
    {
        // Without a listener the source is heard as if from where it is.
        m_Cache.relativeVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        m_Cache.relativePosition = Vector3f(0.0f, 0.0f, 1.0f);
        m_Cache.distance = 0.0f;
    }

    const bool useCurves = m_MaxDistance > 0.0f;
    // Curves run over normalized distance: 125 with a maximum of 500 reads them at 0.25. Without a
    // positive maximum the first key is used.
    const float t = useCurves ? m_Cache.distance / m_MaxDistance : 0.0f;
    m_Cache.spatialBlendLevel = Clamp(EvaluateDistanceCurve(m_PanLevelCustomCurve, t, useCurves), 0.0f, 1.0f);
    m_Cache.spread = Clamp(EvaluateDistanceCurve(m_SpreadCustomCurve, t, useCurves), 0.0f, 1.0f) * 360.0f;
    m_Cache.stereoPan = Clamp(m_Pan2D, -1.0f, 1.0f);
    m_Cache.minDistance = m_MinDistance;
    m_Cache.maxDistance = m_MaxDistance;

    const float mix =
        m_BypassReverbZones ? 0.0f : Clamp(EvaluateDistanceCurve(m_ReverbZoneMixCustomCurve, t, useCurves), 0.0f, 1.1f);
    m_Cache.reverbZoneMix = mix;
    // Turns the mix into hundredths of a decibel: 1.1 gives 1000, 1 gives 0, 0.5 gives about -602,
    // and 0 gives the floor of -10000, as the logarithm has no value there.
    if (mix > 1.0f)
        m_Cache.reverbRoomLevel = static_cast<int>((mix - 1.0f) * 10000.0f);
    else if (mix > 0.0f)
        m_Cache.reverbRoomLevel = static_cast<int>(2000.0f * std::log10(mix));
    else
        m_Cache.reverbRoomLevel = -10000;

    m_Cache.dopplerLevel = m_DopplerLevel;
    // A source that is fully 2D has no direction of travel, so it gets no shift.
    if (m_DopplerLevel <= 0.0f || m_Cache.spatialBlendLevel <= 0.0f)
        m_Cache.dopplerPitch = 1.0f;
    else
    {
        const float length = Magnitude(m_Cache.relativePosition);
        // The speed along the line between listener and source, positive when they move apart. At
        // distance 0 there is no such line and the speed counts as 0.
        const float approach = length > 0.0f ? Dot(m_Cache.relativePosition, m_Cache.relativeVelocity) / length : 0.0f;
        const float factor = manager != nullptr ? manager->m_DopplerFactor : 1.0f;
        // Moving apart at 34 with level and factor 1 gives 306 / 340 = 0.9. Beyond the speed of
        // sound the quotient would be zero or negative, so it is held just above 0.
        const float f = std::max((kSpeedOfSound - factor * m_Cache.dopplerLevel * approach) / kSpeedOfSound, 1e-6f);
        // Blends between no shift and the full one: 0.9 at a spatial blend of 0.5 gives 0.95.
        m_Cache.dopplerPitch = (1.0f - m_Cache.spatialBlendLevel) + m_Cache.spatialBlendLevel * f;
    }

    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform != nullptr)
        m_Cache.sourceMatrix = transform->GetLocalToWorldMatrix();
    m_Cache.listenerMatrix = listener != nullptr ? listener->GetWorldToLocal() : m_Cache.sourceMatrix;

    static const int kChannelsOfSpeakerMode[] = {1, 2, 4, 5, 6, 8};
    const int speakerMode = manager != nullptr && !manager->m_DisableAudio ? manager->GetActiveSpeakerMode() : 0;
    // The table starts at mode 1, hence the subtraction; mode 5 gives 6 channels. Any mode outside
    // 1..6, including the 0 used without audio, gives 2.
    m_Cache.outputChannelCount = speakerMode >= 1 && speakerMode <= 6 ? kChannelsOfSpeakerMode[speakerMode - 1] : 2;

    float attenuation = ComputeDistanceAttenuation(m_Cache.distance);
    if (m_SpatializerDSP != nullptr && m_SpatializerData != nullptr && m_SpatializerData->distanceattenuationcallback != nullptr)
    {
        void* state = nullptr;
        float replaced = attenuation;
        // The plug-in may replace the computed attenuation. Its answer counts only if it returns
        // 0; otherwise the source's own value stands.
        if (m_SpatializerDSP->getUserData(&state) == kAudioOk && state != nullptr &&
            m_SpatializerData->distanceattenuationcallback(static_cast<AudioEffectState*>(state), m_Cache.distance,
                                                           attenuation, &replaced) == 0)
            attenuation = replaced;
    }
    m_Cache.distanceAttenuation = attenuation;
    float volume = m_Volume;
    float audibility = 1.0f;
    if (m_SpatializerData != nullptr && m_SpatializerDSP != nullptr)
    {
        // Moves from 1 to the attenuation as the blend goes from 0 to 1: attenuation 0.4 with
        // blend 0.5 gives 0.7.
        const float blended = (attenuation - 1.0f) * m_SpatializerData->spatialblend + 1.0f;
        void* userData = nullptr;
        m_SpatializerDSP->getUserData(&userData);
        const AudioEffectState* state = static_cast<const AudioEffectState*>(userData);
        const uint64_t flags = state != nullptr && state->description != nullptr ? state->description->definition.flags : 0;
        float gain = 1.0f;
        if ((flags & 8u) != 0)
            audibility = blended;  // the plug-in attenuates by distance itself
        else if (!m_SpatializePostEffects || m_BypassEffects)
            volume = m_Volume * blended;
        else
        {
            // The spatializer follows the effects here, so the attenuation goes on its input
            // connection. The effects then get the full level, and their tails fade with distance
            // as well.
            gain = blended;
            audibility = blended;
        }
        FMOD::DSPConnection* connection = nullptr;
        if (SOURCE_CHECK(m_SpatializerDSP->getInput(0, nullptr, &connection), "dsp->getInput(0, NULL, &dspCon)") == kAudioOk &&
            connection != nullptr)
            SOURCE_CHECK(connection->setMix(gain), "dspCon->setMix(gain)");
    }
    // Where the attenuation is not part of the channel volume, the kit learns of it through this
    // factor; otherwise it stays 1.
    if (m_dryGroup != nullptr)
        SOURCE_CHECK(m_dryGroup->setAudibilityFactor(audibility), "m_dryGroup->setAudibilityFactor(audibilityFactor)");
    m_Cache.volume = volume;
    m_Cache.mute = m_Mute;
    m_Cache.priority = m_Priority;
}

// Returns a gain in 0..1 for a distance, before any blend with 2D. An unknown mode gives 1.
float AudioSource::ComputeDistanceAttenuation(float distance)
{
    float result = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
        {
            const float scale = GetAudioManagerPtr() != nullptr ? GetAudioManager().m_RolloffScale : 1.0f;
            // The scale stretches only the part beyond the minimum: minimum 1, distance 11 and
            // scale 2 give 21, so the gain is 1/21 instead of 1/11.
            if (m_MinDistance < distance && scale != 1.0f)
                distance = m_MinDistance + scale * (distance - m_MinDistance);
            // Inside the minimum distance the quotient exceeds 1 and the final clamp brings it
            // back to 1. The small floor avoids dividing by zero.
            result = m_MinDistance / std::max(distance, 1e-6f);
            break;
        }
        case kRolloffLinear:
        {
            const float range = m_MaxDistance - m_MinDistance;
            // Minimum 1 and maximum 501 give 0.5 at distance 251. Equal distances leave no range
            // to fade over, so the gain stays 1.
            result = range <= 0.0f ? 1.0f : (m_MaxDistance - distance) / range;
            break;
        }
        case kRolloffCustom:
            result = m_MaxDistance > 0.0f ? EvaluateInsideKeys(m_RolloffCustomCurve, distance / m_MaxDistance) : 1.0f;
            break;
        default:
            break;
    }
    return Clamp(result, 0.0f, 1.0f);
}

// Copies the cache to one channel and returns whether the kit holds it as virtual, which
// UpdateParameters uses to rest the effects.
bool AudioSource::ApplyCacheToChannel(SoundChannel& channel)
{
    SoundChannelInstance* instance = channel.GetInstance();
    if (instance == nullptr)
    {
        CheckFMODResult(kAudioErrInvalidHandle, kFMODCheckPath, __LINE__, "channel->isVirtual(&isVirtual)");
        // A dead channel counts as virtual, so it does not keep effects running by itself.
        return true;
    }
    const AudioSourceCache& cache = m_Cache;
    const bool spatialized = m_SpatializerDSP != nullptr && m_SpatializerData != nullptr;
    const bool decoded = instance->m_DecoderDSP != nullptr && m_AmbisonicData != nullptr;
    // A plug-in applies distance itself, so the channel's own factor stays 1 to avoid attenuating
    // twice. Otherwise attenuation 0.4 with blend 0.5 gives 0.7.
    instance->m_DistanceFactor = spatialized || decoded ? 1.0f
                                                        : cache.distanceAttenuation * cache.spatialBlendLevel +
                                                              (1.0f - cache.spatialBlendLevel);
    instance->UpdateVolume();
    if (decoded)
    {
        float attenuation = cache.distanceAttenuation;
        void* state = nullptr;
        float replaced = attenuation;
        if (m_AmbisonicData->distanceattenuationcallback != nullptr &&
            instance->m_DecoderDSP->getUserData(&state) == kAudioOk && state != nullptr &&
            m_AmbisonicData->distanceattenuationcallback(static_cast<AudioEffectState*>(state), cache.distance,
                                                         attenuation, &replaced) == 0)
            attenuation = replaced;
        // Kept per channel because each channel has its own decoder, whose callback may answer
        // differently.
        instance->m_PluginAttenuation = (attenuation - 1.0f) * m_AmbisonicData->spatialblend + 1.0f;
    }
    const FMOD_VECTOR position = ToFMOD(cache.position);
    const FMOD_VECTOR velocity = ToFMOD(cache.velocity);
    SOURCE_CHECK(instance->set3DAttributes(&position, &velocity), "channel.set3DAttributes(&cache.position, &cache.velocity)");
    if (m_SpatializerDSP != nullptr || instance->m_DecoderDSP != nullptr)
    {
        // The plug-in pans; the kit must not pan again.
        SOURCE_CHECK(instance->set3DPanLevel(0.0f), "channel.set3DPanLevel(0.0f)");
        SOURCE_CHECK(instance->setPan(0.0f), "channel.setPan(0.0f)");
    }
    else
    {
        SOURCE_CHECK(instance->set3DPanLevel(cache.spatialBlendLevel), "channel.set3DPanLevel(cache.spatialBlendLevel)");
        SOURCE_CHECK(instance->set3DSpread(cache.spread), "channel.set3DSpread(cache.spread)");
        SOURCE_CHECK(instance->setPan(cache.stereoPan), "channel.setPan(cache.stereoPan)");
    }
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->spatialblend = cache.spatialBlendLevel;
        m_SpatializerData->spread = cache.spread;
        m_SpatializerData->stereopan = cache.stereoPan;
    }
    if (m_AmbisonicData != nullptr)
    {
        m_AmbisonicData->spatialblend = cache.spatialBlendLevel;
        m_AmbisonicData->spread = cache.spread;
        m_AmbisonicData->stereopan = cache.stereoPan;
    }
    SOURCE_CHECK(instance->set3DMinMaxDistance(cache.minDistance, cache.maxDistance),
                 "channel.set3DMinMaxDistance(cache.minDistance, cache.maxDistance)");
    if (m_SpatializerData != nullptr)
    {
        m_SpatializerData->minDistance = cache.minDistance;
        m_SpatializerData->maxDistance = cache.maxDistance;
    }
    FMOD_REVERB_CHANNELPROPERTIES properties = {};
    // Read first, so that only the room level changes and the other properties are written back as
    // they were.
    SOURCE_CHECK(instance->getReverbProperties(&properties), "channel.getReverbProperties(&props)");
    if (m_SpatializerData != nullptr)
        m_SpatializerData->reverbzonemix = cache.reverbZoneMix;
    if (m_AmbisonicData != nullptr)
        m_AmbisonicData->reverbzonemix = cache.reverbZoneMix;
    // With plug-in data the mix goes to the plug-in, and the kit's own send is set to the lowest
    // level used here, so the reverb is not fed twice.
    properties.room = m_SpatializerData != nullptr || m_AmbisonicData != nullptr ? -10000 : cache.reverbRoomLevel;
    SOURCE_CHECK(instance->setReverbProperties(&properties), "channel.setReverbProperties(&props)");
    instance->m_DopplerPitch = cache.dopplerPitch;
    instance->UpdatePitch();
    if (decoded)
    {
        instance->m_SourceVolume = cache.volume * instance->m_PluginAttenuation;
        // The decoder does not see the channel's mute, so muting is passed to it as volume 0.
        m_AmbisonicData->volume = cache.mute ? 0.0f : instance->m_SourceVolume;
    }
    else
        instance->m_SourceVolume = cache.volume;
    // Called again because m_SourceVolume and the plug-in attenuation have changed since the first
    // call.
    instance->UpdateVolume();
    SOURCE_CHECK(instance->setMute(cache.mute), "channel.setMute(cache.mute)");
    SOURCE_CHECK(instance->setPriority(cache.priority), "channel.setPriority(cache.priority)");
    if (m_SpatializerDSP != nullptr)
        instance->m_Flags |= SoundChannelInstance::kHasSpatializer;
    else
        instance->m_Flags &= ~SoundChannelInstance::kHasSpatializer;
    // A failed query counts as virtual.
    bool isVirtual = true;
    if (SOURCE_CHECK(instance->isVirtual(&isVirtual), "channel->isVirtual(&isVirtual)") != kAudioOk)
        isVirtual = true;
    return isVirtual;
}

// The regular refresh: gathers the live channels, drops the finished ones, and brings the rest up
// to date.
void AudioSource::UpdateParameters()
{
    if (!IsAddedToManager())
        return;
    m_ChannelScratch.clear();
    if (m_Channel.GetInstance() != nullptr)
        m_ChannelScratch.push_back(m_Channel);
    else
    {
        // The main channel has ended, so its scheduling ends with it; left in the list, the source
        // would go on reporting that it plays.
        m_HasScheduledStartDelay = false;
        m_HasScheduledEndDelay = false;
        m_ScheduledNode.RemoveFromList();
    }
    ForEachOneShot([this](OneShot& shot) {
        if (shot.channel.GetInstance() != nullptr)
            m_ChannelScratch.push_back(shot.channel);
        else
        {
            // Finished one-shots are freed here, so a source that is not updated keeps them until
            // Stop or its destruction.
            shot.node.RemoveFromList();
            VZ_DELETE(&shot, kMemAudio);
        }
    });
    for (const SoundChannel& channel : m_HostedChannels)
        if (channel.GetInstance() != nullptr)
            m_ChannelScratch.push_back(channel);
    if (m_ChannelScratch.empty())
        return;
    // Done once for all channels, and skipped altogether when none is live.
    RefreshCache();
    bool allVirtual = true;
    for (SoundChannel& channel : m_ChannelScratch)
        allVirtual = ApplyCacheToChannel(channel) && allVirtual;
    AudioManager* manager = GetAudioManagerPtr();
    // The effects may rest only if nothing is audible and the manager allows it.
    allVirtual = allVirtual && manager != nullptr && manager->m_VirtualizeEffects;
    // The units are touched only when the state changes, not at each refresh.
    if (allVirtual != m_EffectsInactive)
    {
        SetEffectsActive(!allVirtual);
        m_EffectsInactive = allVirtual;
    }
    PublishPluginData(m_ChannelScratch);
    m_ChannelScratch.clear();
}

void AudioSource::PublishPluginData(const std::vector<SoundChannel>& channels)
{
    if (m_SpatializerData != nullptr)
    {
        // The size is that of the destination array, so the copy cannot run past the plug-in's
        // block.
        std::memcpy(m_SpatializerData->listenermatrix, m_Cache.listenerMatrix.GetPtr(), sizeof(m_SpatializerData->listenermatrix));
        std::memcpy(m_SpatializerData->sourcematrix, m_Cache.sourceMatrix.GetPtr(), sizeof(m_SpatializerData->sourcematrix));
        void* state = nullptr;
        if (m_SpatializerDSP != nullptr && m_SpatializerDSP->getUserData(&state) == kAudioOk)
            ::PublishPluginData(state, kAudioPluginDataSpatializer, m_SpatializerData);
    }
    if (m_AmbisonicData != nullptr)
    {
        std::memcpy(m_AmbisonicData->listenermatrix, m_Cache.listenerMatrix.GetPtr(), sizeof(m_AmbisonicData->listenermatrix));
        std::memcpy(m_AmbisonicData->sourcematrix, m_Cache.sourceMatrix.GetPtr(), sizeof(m_AmbisonicData->sourcematrix));
        m_AmbisonicData->ambisonicOutChannels = m_Cache.outputChannelCount;
        // The decoders share one data block, and each unit has to be given it separately.
        for (const SoundChannel& channel : channels)
        {
            SoundChannelInstance* instance = channel.GetInstance();
            void* state = nullptr;
            if (instance != nullptr && instance->m_DecoderDSP != nullptr &&
                instance->m_DecoderDSP->getUserData(&state) == kAudioOk)
                ::PublishPluginData(state, kAudioPluginDataAmbisonic, m_AmbisonicData);
        }
    }
}

// Gives an ambisonic channel its decoder. The data block is made on first use and shared by later
// channels until Cleanup deletes it.
void AudioSource::SetupAmbisonicDecoder(SoundChannel& channel)
{
    if (m_AmbisonicData == nullptr)
    {
        m_AmbisonicData = VZ_NEW(AmbisonicDecoderData, kMemAudio)();
        std::memset(m_AmbisonicData, 0, sizeof(*m_AmbisonicData));
        for (int i = 0; i < 4; ++i)
        {
            // Index i * 5 walks the diagonal of a 4x4 matrix: 0, 5, 10, 15. Both matrices are thus
            // identities until the first publish.
            m_AmbisonicData->listenermatrix[i * 5] = 1.0f;
            m_AmbisonicData->sourcematrix[i * 5] = 1.0f;
        }
        m_AmbisonicData->volume = 1.0f;
    }
    AudioManager* manager = GetAudioManagerPtr();
    AudioEffectPlugin* plugin = manager != nullptr ? manager->GetAmbisonicDecoderPlugin(4) : nullptr;
    const AudioEffectDefinition* definition = plugin != nullptr ? plugin->GetDefinition() : nullptr;
    // Infinity marks a parameter whose value is not known yet. A plug-in with another parameter
    // count starts the list afresh.
    if (definition != nullptr && m_AmbisonicParameters.size() != definition->numparameters)
        m_AmbisonicParameters.assign(definition->numparameters, std::numeric_limits<float>::infinity());
    SoundChannelInstance* instance = channel.GetInstance();
    // A channel that already has its decoder is left as it is.
    if (instance == nullptr || instance->m_DecoderDSP != nullptr)
        return;
    FMOD::DSP* dsp = instance->CreateDecoderDSP(4, m_AmbisonicData);
    if (dsp == nullptr)
    {
        WarningStringObject("Audio source is playing an ambisonic audio clip, but an ambisonic decoder could not be "
                            "created successfully. Make sure an ambisonic decoder is selected in the audio settings.",
                            GetInstanceID());
        // The channel plays on without a decoder, and is then handled like any other voice.
        return;
    }
    // Values set before this channel existed carry over; unset ones learn the unit's defaults.
    for (size_t i = 0; i < m_AmbisonicParameters.size(); ++i)
    {
        float& value = m_AmbisonicParameters[i];
        // Known values are written to the new unit. Unknown ones are read from it and remembered,
        // so the next channel's decoder starts with the same settings.
        if (value != std::numeric_limits<float>::infinity())
            dsp->setParameter(static_cast<int>(i), value);
        else
        {
            float current = 0.0f;
            if (dsp->getParameter(static_cast<int>(i), &current, nullptr, 0) == kAudioOk)
                value = current;
        }
    }
}

void AudioSource::Update()
{
    if (m_VelocityUpdateMode == kVelocityUpdateAuto)
        m_VelocityUpdateMode = kVelocityUpdateDynamic;  // no 3D bodies yet: nothing moves in fixed steps
    if (m_PlayOnAwakePending)
    {
        // Cleared before Play, so the delayed start is tried once, whether or not a listener
        // exists by now.
        m_PlayOnAwakePending = false;
        // Brings the cached position up to date before the voice is made.
        RefreshCache();
        Play(0.0);
    }
    // Exactly one of Update and FixedUpdate refreshes the parameters. Running both would measure
    // the velocity over the wrong time step.
    if (m_VelocityUpdateMode == kVelocityUpdateDynamic)
        UpdateParameters();
}

void AudioSource::FixedUpdate()
{
    // Repeated from Update, because either of the two can run first on a new source.
    if (m_VelocityUpdateMode == kVelocityUpdateAuto)
        m_VelocityUpdateMode = kVelocityUpdateDynamic;
    if (m_VelocityUpdateMode == kVelocityUpdateFixed)
        UpdateParameters();
}
