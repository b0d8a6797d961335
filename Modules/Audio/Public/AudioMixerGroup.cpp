/*
 * Ties the mixer group asset to the object system: creation hooks, stored fields and typed lookup
 * by instance ID. The group holds its mixer and children as references, so reaching either means
 * resolving an ID at the time of the call.
 */
#include "Modules/Audio/Public/AudioMixerGroup.h"
#include "Modules/Audio/Public/AudioMixer.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/SystemRandom.h"
#include <cstring>

namespace
{
// Initialising this constant is what makes the call, so the hooks are set during static
// initialisation.
const bool s_AudioMixerGroupHooksSet =
    SetNativeClassHooks(TypeRecords::AudioMixerGroup,
                        NativeClassHooks{&NativeObjectFactory<AudioMixerGroup>,
                                         static_cast<int32_t>(sizeof(AudioMixerGroup)), nullptr, nullptr, nullptr});
}

AudioMixerGroup::AudioMixerGroup(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Children(kMemDynamicArray)
{
}

AudioMixerGroup::~AudioMixerGroup() = default;

void AudioMixerGroup::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    // The mode is tested as a bit set, so the flag counts even when combined with others. Without
    // it the group keeps the GUID that was read, the one the mixer's constant knows.
    if ((mode & kAwakeFromLoadCreatedAtRunTime) != 0)
    {
        uint8_t bytes[16];
        GenerateUUIDBytes(bytes);
        std::memcpy(m_GroupID.data, bytes, sizeof(bytes));
    }
}

const Vuruz::Type* AudioMixerGroup::GetType() const
{
    return &TypeRecords::AudioMixerGroup;
}

const Vuruz::Type* AudioMixerGroup::GetStaticType()
{
    return &TypeRecords::AudioMixerGroup;
}

template <class TransferFunction> void AudioMixerGroup::TransferFields(TransferFunction& transfer)
{
    // The base fields come first, and a plain binary stream has no names to go by, so changing
    // this order would misread stored groups.
    NamedObject::TransferFields(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_GroupID, "m_GroupID");
    transfer.Transfer(m_Children, "m_Children");
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(AudioMixerGroup)

AudioMixer* AudioMixerGroup::GetAudioMixer() const
{
    return AudioMixer::Resolve(m_AudioMixer.GetInstanceID());
}

AudioMixerGroup* AudioMixerGroup::Resolve(int32_t instanceID)
{
    // ID 0 skips the lookup. The type test must precede the cast, since an ID may belong to any
    // kind of object.
    Object* object = instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(GetStaticType()) ? static_cast<AudioMixerGroup*>(object)
                                                                         : nullptr;
}
