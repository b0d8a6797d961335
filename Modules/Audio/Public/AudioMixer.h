#pragma once
#include <cstdint>
#include "Modules/Audio/Public/AudioHeapAllocator.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DynamicArray.h"

struct AudioMixerConstant;
struct AudioMixerRuntime;
struct GUID;
class AudioMixerGroup;
namespace FMOD
{
class ChannelGroup;
class DSP;
}

// A reference to a snapshot object. No snapshot class is registered in this build, so such a
// reference resolves to no object; only its stored form matters.
struct AudioMixerSnapshotReference
{
    int32_t instanceID = 0;

    static const char* GetTypeString() { return "PPtr<AudioMixerSnapshot>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(instanceID, transfer);
    }
};

// A capture tap on one group; its unit copies what passes into the buffer.
struct AudioMixerSink
{
    AudioMixerGroup* group;
    float* buffer;  // null: the sink is finished
    uint32_t capacity;
    uint32_t written;
    FMOD::DSP* m_DSP;
    bool mute;
};

// The mixer asset: the constant read from "m_MixerConstant" and, once used, its live runtime. Listed
// with the audio manager, which updates and routes it each frame. Main thread only.
class AudioMixer : public NamedObject
{
public:
    AudioMixer(MemLabelId label, ObjectCreationMode mode);
    ~AudioMixer() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    virtual void NotifySnapshotTransition(const AudioMixerSnapshotReference& snapshot);
    virtual bool SetFloat(const char* name, float value);
    virtual bool ClearFloat(const char* name);
    virtual bool CanSetFloat();
    virtual void NotifyFloatChanged();
    virtual int GetStartSnapshotIndex();
    virtual void NotifyRuntimeCreated();
    virtual void ResetToStartSnapshot();
    virtual void ClearAllFloats();
    // A constant only ever comes from reading the asset.
    virtual AudioMixerConstant* GenerateConstant();

    bool EnsureRuntime();
    FMOD::ChannelGroup* GetGroupChannelGroup(const GUID& groupID);
    void WakeUp();
    bool GetFloat(const char* name, float* value);
    int GetSnapshotIndex(const AudioMixerSnapshotReference& snapshot);
    void TransitionToSnapshot(const AudioMixerSnapshotReference& snapshot);
    void UpdateMuteSolo();

    // Takes a constant built elsewhere (a tool, a test) as if it had been read: it is checked, and
    // a broken one is refused. The mixer owns it from here on; it must come from GetAllocator().
    void SetConstant(AudioMixerConstant* constant);
    AudioMixerConstant* GetConstant() const { return m_Constant; }
    bool HasUsableConstant() const { return m_Constant != nullptr && m_ConstantUsable; }
    AudioMixerRuntime* GetRuntime() const { return m_Runtime; }
    audio::memory::HeapAllocator& GetAllocator() { return m_Allocator; }
    // Releases the runtime (its units and groups go with it); the constant stays.
    void DestroyRuntime();
    // Gives back the constant as well.
    void FreeConstant();
    ListNode<AudioMixer>& GetMixerNode() { return m_MixerNode; }
    dynamic_array<AudioMixerSink>& GetSinks() { return m_Sinks; }
    void ReleaseSinks();
    // The mixer behind an instance ID, when it is one.
    static AudioMixer* Resolve(int32_t instanceID);
    // The mixer that owns the output group, when it resolves.
    AudioMixer* GetOutputMixer() const;

    PPtr<AudioMixerGroup> m_MasterGroup;
    dynamic_array<AudioMixerSnapshotReference> m_Snapshots;
    AudioMixerSnapshotReference m_StartSnapshot;
    PPtr<AudioMixerGroup> m_OutputGroup;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;
    int32_t m_UpdateMode = 0;

private:
    void CheckConstant();

    audio::memory::HeapAllocator m_Allocator;
    AudioMixerConstant* m_Constant = nullptr;
    AudioMixerRuntime* m_Runtime = nullptr;
    bool m_ConstantUsable = false;
    ListNode<AudioMixer> m_MixerNode;
    dynamic_array<AudioMixerSink> m_Sinks;
};
