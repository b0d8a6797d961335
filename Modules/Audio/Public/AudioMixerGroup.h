#pragma once
#include "Modules/Audio/Public/mixer/AudioMixerConstant.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Utilities/DynamicArray.h"

class AudioMixer;

// One group of a mix as an asset: names its mixer and carries the GUID under which the mixer's
// constant knows the group. Sources and other mixers choose their output by referring to one.
class AudioMixerGroup : public NamedObject
{
public:
    AudioMixerGroup(MemLabelId label, ObjectCreationMode mode);
    ~AudioMixerGroup() override;

    // A clone gets fresh identity, so it matches no group of the constant.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    DECLARE_OBJECT_TRANSFER()

    // The mixer the group names, when it resolves to one.
    AudioMixer* GetAudioMixer() const;
    // The group behind an instance ID, when it is one.
    static AudioMixerGroup* Resolve(int32_t instanceID);

    dynamic_array<PPtr<AudioMixerGroup>> m_Children;
    PPtr<AudioMixer> m_AudioMixer;
    GUID m_GroupID;
};
