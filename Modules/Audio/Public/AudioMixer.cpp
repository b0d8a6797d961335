/*
 * Keeps a mixer's stored description, the constant, and builds the playing graph, the runtime,
 * from it on demand. EnsureRuntime is the gate: the calls that change or query the graph pass
 * through it and give up when audio is off, no constant is usable or the kit system is closed. The
 * runtime points into the constant's arrays, so it must be destroyed before the constant is read
 * again, replaced or freed, and the sinks go before the runtime. Exposed parameters and snapshots
 * are found by name in the constant, then handled by index.
 */
#include "Modules/Audio/Public/AudioMixer.h"
#include "Modules/Audio/Public/AudioErrorCheck.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/SampleClip.h"
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Modules/Audio/Public/mixer/AudioMixerRuntime.h"
#include "Platform/AudioKit/DSP.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/Format.h"
#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
// The variable exists so that its initializer registers the factory and the object size while the
// program's statics are set up.
const bool s_AudioMixerHooksSet = SetNativeClassHooks(
    TypeRecords::AudioMixer,
    NativeClassHooks{&NativeObjectFactory<AudioMixer>, static_cast<int32_t>(sizeof(AudioMixer)), nullptr, nullptr, nullptr});

const char* const kFMODCheckPath = "Modules/Audio/Public/AudioMixer";
const char* const kNotInitialized = "Mixer is not initialized";

// Null without a manager or while the kit has no system, so callers must be ready for null.
FMOD::System* MixerSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetFMODSystem() : nullptr;
}
} // namespace

AudioMixer::AudioMixer(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Snapshots(kMemDynamicArray), m_Allocator(GetMemoryLabel()), m_MixerNode(this),
      m_Sinks(kMemDynamicArray)
{
}

AudioMixer::~AudioMixer()
{
    // Cleanup normally took both; a mixer deleted without it still gives its memory back.
    DestroyRuntime();
    FreeConstant();
    m_MixerNode.RemoveFromList();
}

void AudioMixer::MainThreadCleanup()
{
    // With a manager, the mixers that feed this one lose their graphs as well, since those hang
    // under its groups. Without one, just this mixer's own data is released.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UnloadMixer(this);
    else
    {
        DestroyRuntime();
        FreeConstant();
    }
    // The node must leave the list before the object goes, or the manager's next walk would reach
    // a deleted mixer.
    m_MixerNode.RemoveFromList();
    NamedObject::MainThreadCleanup();
}

void AudioMixer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // Loading only lists the mixer. Its graph waits for the first EnsureRuntime, for example from
    // the manager's next update.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddMixer(*this);
}

void AudioMixer::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // A start snapshot that no longer resolves is replaced by the first in the list. With no
    // snapshots the reference stays empty, which GetSnapshotIndex turns into index 0.
    if (InstanceIDToObject(m_StartSnapshot.instanceID) == nullptr)
        m_StartSnapshot = m_Snapshots.empty() ? AudioMixerSnapshotReference() : m_Snapshots[0];
}

void AudioMixer::ResetFields()
{
    NamedObject::ResetFields();
    m_SuspendThreshold = -80.0f;
    m_EnableSuspend = true;
}

const Vuruz::Type* AudioMixer::GetType() const
{
    return &TypeRecords::AudioMixer;
}

const Vuruz::Type* AudioMixer::GetStaticType()
{
    return &TypeRecords::AudioMixer;
}

template <class TransferFunction> void AudioMixer::TransferFields(TransferFunction& transfer)
{
    // The order of these fields and the alignments after them are the stored layout. Moving one
    // would make existing data read wrongly from that point on.
    NamedObject::TransferFields(transfer);
    transfer.Transfer(m_OutputGroup, "m_OutputGroup");
    transfer.Transfer(m_MasterGroup, "m_MasterGroup");
    transfer.Transfer(m_Snapshots, "m_Snapshots");
    transfer.Align();
    transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
    transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
    transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
    transfer.Align();
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Align();
    // A remap pass ends before the constant, so an object reference added to the constant would
    // not be remapped.
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else if constexpr (std::is_same<TransferFunction, TypeTreeGenerateTransfer>::value)
    {
        // A type tree needs just the shape of the data, so an empty local constant serves when
        // none is loaded, and the mixer itself is left unchanged.
        AudioMixerConstant standIn;
        transfer.Transfer(m_Constant != nullptr ? *m_Constant : standIn, "m_MixerConstant");
        transfer.Align();
    }
    else
    {
        void* const previous = transfer.GetUserData();
        // The constant's arrays take their memory from the allocator in the user data. The cast to
        // the base class matters because the pointer travels as void*, and the reader must get
        // back the same type that was put in.
        transfer.SetUserData(static_cast<animcore::memory::RuntimeBaseAllocator*>(&m_Allocator));
        if constexpr (audio::mixer::IsMixerReadTransfer<TransferFunction>())
        {
            // The runtime points into the arrays that reading replaces.
            DestroyRuntime();
            if (m_Constant == nullptr)
                m_Constant = audio::mixer::CreateConstant(m_Allocator);
            if (m_Constant != nullptr)
                transfer.Transfer(*m_Constant, "m_MixerConstant");
            else
            {
                // Even when no constant could be created, its data must be consumed, or the fields
                // that follow would be read from the wrong place. The arrays read here are
                // released at once.
                AudioMixerConstant discarded;
                transfer.Transfer(discarded, "m_MixerConstant");
                audio::mixer::ReleaseConstantArrays(discarded, m_Allocator);
            }
            // Data that was just read is checked before anything may build from it; EnsureRuntime
            // refuses a constant that fails.
            CheckConstant();
        }
        else if constexpr (std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value)
        {
            if (m_Constant == nullptr)
                m_Constant = GenerateConstant();
            if (m_Constant == nullptr)
            {
                ErrorString(FormatString("Unable to generate valid runtime data for serialization of AudioMixer: %s.",
                                         GetName())
                                .c_str());
                // An empty constant is written so that the stored layout stays complete. It is
                // marked unusable, so EnsureRuntime will not build a graph from it.
                m_Constant = audio::mixer::CreateConstant(m_Allocator);
                m_ConstantUsable = false;
            }
            if (m_Constant != nullptr)
                transfer.Transfer(*m_Constant, "m_MixerConstant");
        }
        transfer.Align();
        // The previous user data is put back, so whatever is transferred next does not allocate
        // from this mixer's memory.
        transfer.SetUserData(previous);
    }
}
IMPLEMENT_OBJECT_TRANSFER(AudioMixer)

void AudioMixer::CheckConstant()
{
    core::string reason;
    m_ConstantUsable = m_Constant != nullptr && audio::mixer::ValidateConstant(*m_Constant, reason);
    if (m_Constant != nullptr && !m_ConstantUsable)
        ErrorStringObject(FormatString("The mixer constant of AudioMixer %s is refused: %s.", GetName(), reason.c_str())
                              .c_str(),
                          GetInstanceID());
}

void AudioMixer::SetConstant(AudioMixerConstant* constant)
{
    // The mixer takes over the new constant and later frees it through m_Allocator, so it must
    // have been made with that allocator. It must not be the constant already held, which is freed
    // first.
    DestroyRuntime();
    FreeConstant();
    m_Constant = constant;
    CheckConstant();
}

void AudioMixer::DestroyRuntime()
{
    if (m_Runtime == nullptr)
        return;
    // The sinks' units sit in channel groups of this graph, so they are released while those
    // groups still exist. This also empties the sink list, so a rebuilt graph starts without the
    // old sinks.
    ReleaseSinks();
    // A runtime never exists without its constant, which is why the pointer is followed here
    // without a check.
    AudioMixerRuntime::Destroy(m_Runtime, *m_Constant, MixerSystem(), m_Allocator);
    m_Runtime = nullptr;
}

void AudioMixer::FreeConstant()
{
    DestroyRuntime();
    audio::mixer::FreeConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
    m_ConstantUsable = false;
}

AudioMixer* AudioMixer::Resolve(int32_t instanceID)
{
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    // An ID that belongs to another kind of object gives null instead of a wrong cast.
    return object != nullptr && object->IsDerivedFrom(GetStaticType()) ? static_cast<AudioMixer*>(object) : nullptr;
}

AudioMixer* AudioMixer::GetOutputMixer() const
{
    AudioMixerGroup* group = AudioMixerGroup::Resolve(m_OutputGroup.GetInstanceID());
    return group != nullptr ? group->GetAudioMixer() : nullptr;
}

void AudioMixer::NotifySnapshotTransition(const AudioMixerSnapshotReference&) {}

bool AudioMixer::CanSetFloat()
{
    return true;
}

void AudioMixer::NotifyFloatChanged() {}

void AudioMixer::NotifyRuntimeCreated() {}

AudioMixerConstant* AudioMixer::GenerateConstant()
{
    // Nothing is generated here, so a mixer gets its data by being read or through SetConstant.
    // Callers treat null as a mixer without data.
    return nullptr;
}

bool AudioMixer::EnsureRuntime()
{
    if (!IsAudioEnabled())
        return false;
    if (m_Runtime != nullptr)
        return true;
    if (m_Constant == nullptr)
    {
        m_Constant = GenerateConstant();
        if (m_Constant == nullptr)
            return false;
        CheckConstant();
    }
    FMOD::System* system = MixerSystem();
    if (!m_ConstantUsable || system == nullptr)
        return false;
    // The member is set before the steps below because they call back into this mixer: placing
    // sinks asks for its channel groups and UpdateMuteSolo routes it. Both come through
    // EnsureRuntime again and must find the runtime in place, or they would start a second build.
    m_Runtime = AudioMixerRuntime::Create(*m_Constant, system, m_Allocator, GetStartSnapshotIndex(), m_EnableSuspend);
    if (m_Runtime == nullptr)
        return false;
    GetAudioManager().CreateMixerSinkDSPs(*this);
    NotifyRuntimeCreated();
    // Besides applying mute and solo, this call attaches the new graph to its output.
    UpdateMuteSolo();
    AudioMixerRuntime::UpdateBypass(*m_Constant, *m_Runtime);
    return true;
}

FMOD::ChannelGroup* AudioMixer::GetGroupChannelGroup(const GUID& groupID)
{
    if (!IsAudioEnabled())
        return nullptr;
    // Audio being off is answered quietly above; a mixer that cannot be built is reported.
    if (!EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, GetInstanceID());
        return nullptr;
    }
    return AudioMixerRuntime::GetGroupChannelGroup(*m_Constant, *m_Runtime, groupID);
}

void AudioMixer::WakeUp()
{
    // Bounded: a chain of outputs that loops back is walked once round at most.
    AudioMixer* mixer = this;
    for (int steps = 0; mixer != nullptr && steps < 256; ++steps)
    {
        if (!mixer->EnsureRuntime())
        {
            ErrorStringObject(kNotInitialized, mixer->GetInstanceID());
            return;
        }
        AudioMixerRuntime::SetSuspended(*mixer->m_Runtime, false);
        // The sound goes on through the output mixer's groups, so that mixer has to be awake as
        // well. A mixer without an output group ends the walk, and one that cannot be built stops
        // it early.
        mixer = mixer->GetOutputMixer();
    }
}

bool AudioMixer::SetFloat(const char* name, float value)
{
    if (!IsAudioEnabled())
        return false;
    if (!EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, GetInstanceID());
        return false;
    }
    if (!CanSetFloat())
        return false;
    const int index = audio::mixer::FindExposedParameter(*m_Constant, name);
    // A negative index means that no exposed parameter has this name. That is a warning, while a
    // mixer without a graph is an error.
    if (index < 0)
    {
        WarningStringObject(FormatString("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
        return false;
    }
    AudioMixerRuntime::SetExposed(*m_Runtime, index, value);
    return true;
}

bool AudioMixer::GetFloat(const char* name, float* value)
{
    if (value == nullptr || !IsAudioEnabled())
        return false;
    if (!EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, GetInstanceID());
        return false;
    }
    const int index = audio::mixer::FindExposedParameter(*m_Constant, name);
    if (index < 0)
    {
        WarningStringObject(FormatString("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
        return false;
    }
    const float current = AudioMixerRuntime::GetExposed(*m_Runtime, index);
    // Minus infinity stands for a parameter with no value to report. The caller's variable keeps
    // its old content then, as in every other failing case.
    if (current == -std::numeric_limits<float>::infinity())
        return false;
    *value = current;
    return true;
}

bool AudioMixer::ClearFloat(const char* name)
{
    if (!IsAudioEnabled())
        return false;
    if (!EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, GetInstanceID());
        return false;
    }
    const int index = audio::mixer::FindExposedParameter(*m_Constant, name);
    if (index < 0)
    {
        WarningStringObject(FormatString("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
        return false;
    }
    AudioMixerRuntime::ClearExposed(*m_Runtime, index);
    return true;
}

void AudioMixer::ClearAllFloats()
{
    // No graph is built just to clear it: without a runtime there are no values to clear.
    if (m_Runtime != nullptr)
        AudioMixerRuntime::ClearAllExposed(*m_Constant, *m_Runtime);
}

int AudioMixer::GetSnapshotIndex(const AudioMixerSnapshotReference& snapshot)
{
    Object* object = InstanceIDToObject(snapshot.instanceID);
    // Failures also answer 0, the index of the first snapshot, so the result can be used as an
    // index but does not show whether the snapshot was found. Only a name missing from the
    // constant is logged.
    if (object == nullptr)
        return 0;
    if (m_Constant == nullptr)
        m_Constant = GenerateConstant();
    if (m_Constant == nullptr)
        return 0;
    // Snapshots are matched by the object's name, so a snapshot renamed after the constant was
    // made is no longer found.
    const int index = audio::mixer::FindSnapshot(*m_Constant, object->GetName());
    if (index < 0)
    {
        ErrorString(FormatString("Snapshot name does not exist: %s", object->GetName()).c_str());
        return 0;
    }
    return index;
}

int AudioMixer::GetStartSnapshotIndex()
{
    return GetSnapshotIndex(m_StartSnapshot);
}

void AudioMixer::TransitionToSnapshot(const AudioMixerSnapshotReference& snapshot)
{
    if (!IsAudioEnabled())
        return;
    if (!EnsureRuntime())
    {
        ErrorStringObject(kNotInitialized, GetInstanceID());
        return;
    }
    // A transition time of 0 asks for a jump, not a blend. The runtime acts on it in its next
    // update.
    AudioMixerRuntime::SetTransition(*m_Runtime, GetSnapshotIndex(snapshot), 0.0f);
    NotifySnapshotTransition(snapshot);
}

void AudioMixer::ResetToStartSnapshot()
{
    if (m_Runtime != nullptr)
        ClearAllFloats();
    TransitionToSnapshot(m_StartSnapshot);
    // An update with no elapsed time lets the jump take effect now instead of at the manager's
    // next frame.
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->UpdateMixer(*this, 0.0f);
}

void AudioMixer::UpdateMuteSolo()
{
    if (m_Runtime == nullptr)
        return;
    const AudioMixerConstant& constant = *m_Constant;
    const uint32_t count = constant.groupCount;
    bool soloing = false;
    // One soloed group anywhere changes the rule for the whole mixer, so this has to be known
    // before any group is decided.
    for (uint32_t g = 0; g < count; ++g)
        soloing = soloing || constant.groups[g].solo;
    for (uint32_t g = 0; g < count; ++g)
    {
        // The constant was checked: every chain of parents reaches the master.
        bool soloed = false;
        bool muted = false;
        // Mute and solo are inherited from every ancestor; a negative parent index ends the walk.
        for (int32_t at = static_cast<int32_t>(g); at >= 0; at = constant.groups[at].parentConstantIndex)
        {
            soloed = soloed || constant.groups[at].solo;
            muted = muted || constant.groups[at].mute;
        }
        // While anything is soloed, mute flags are ignored. If group 1 is soloed, its child 2
        // finds the solo one step up and plays even when muted itself, while its sibling 3 finds
        // none and is silenced. With no solo, a group is silent if it or an ancestor is muted.
        AudioMixerRuntime::SetGroupMuted(constant, *m_Runtime, static_cast<int>(g), soloing ? !soloed : muted);
    }
    if (AudioManager* manager = GetAudioManagerPtr())
    {
        // The output mixer is handled first, which also routes the other mixers and sources that
        // feed it. The check for this mixer avoids doing the same work twice when a mixer names
        // itself as output.
        if (AudioMixer* output = GetOutputMixer())
            if (output != this)
                manager->UpdateMixerRouting(output);
        manager->UpdateMixerRouting(this);
    }
}

void AudioMixer::ReleaseSinks()
{
    for (AudioMixerSink& sink : m_Sinks)
        if (sink.m_DSP != nullptr)
        {
            CheckFMODResult(sink.m_DSP->release(), kFMODCheckPath, __LINE__, "sink->m_DSP->release()");
            sink.m_DSP = nullptr;
        }
    // The list is emptied completely, including sinks that never got a unit.
    m_Sinks.clear();
}
