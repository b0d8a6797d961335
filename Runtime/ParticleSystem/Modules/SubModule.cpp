#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"

SubModule::SubModule(MemLabelId label) : subEmitters(label)
{
    ResetToDefaults();
}

void SubModule::ResetToDefaults()
{
    enabled = false;
    subEmitters.clear_dealloc();
}

void SubModule::GetValidSubEmitters(dynamic_array<ParticleSystem*>& systems, dynamic_array<int32_t>* entries) const
{
    for (size_t i = 0; i < subEmitters.size(); ++i)
    {
        Object* object = InstanceIDToObject(subEmitters[i].emitter);
        if (object == nullptr || !object->IsDerivedFrom(ParticleSystem::GetStaticType()))
            continue;
        systems.push_back(static_cast<ParticleSystem*>(object));
        if (entries != nullptr)
            entries->push_back(static_cast<int32_t>(i));
    }
}
