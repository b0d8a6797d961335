/*
 * Gives audio components a shared base type, returning the same type record from the virtual and
 * the static query.
 */
#include "Modules/Audio/Public/AudioBehaviour.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

AudioBehaviour::AudioBehaviour(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode)
{
}

AudioBehaviour::~AudioBehaviour() = default;

const Vuruz::Type* AudioBehaviour::GetType() const
{
    return &TypeRecords::AudioBehaviour;
}

const Vuruz::Type* AudioBehaviour::GetStaticType()
{
    return &TypeRecords::AudioBehaviour;
}
