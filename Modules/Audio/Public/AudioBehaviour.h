#pragma once
#include "Runtime/BaseClasses/Behaviour.h"

// The base of the audio components (sources and listeners); adds only its own type.
class AudioBehaviour : public Behaviour
{
public:
    AudioBehaviour(MemLabelId label, ObjectCreationMode mode);
    ~AudioBehaviour() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
};
