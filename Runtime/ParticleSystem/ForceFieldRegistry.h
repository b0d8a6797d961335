#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class IParticleSystemForceField;

// The force fields of the scene, read by the external-forces module on the main thread while it
// gathers a system's sources. Fields that act by layer mask are listed; fields that act by list are
// found by the instance id the module's list stores.
class ForceFieldRegistry
{
public:
    // Made at the particle class start-up under "Particles", freed at its clean-up.
    static void Create();
    static void Destroy();

    // The fields in layer-mask order; empty before Create.
    static const dynamic_array<IParticleSystemForceField*>& GetLayerMaskFields();
    static void AddLayerMaskField(IParticleSystemForceField& field);
    static void RemoveLayerMaskField(IParticleSystemForceField& field);

    // What a reference of the module's list resolves to, or null.
    static IParticleSystemForceField* Resolve(int32_t instanceID);
    static void AddInstance(int32_t instanceID, IParticleSystemForceField& field);
    static void RemoveInstance(int32_t instanceID);
};
