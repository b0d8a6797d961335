#pragma once
#include <cstdint>

class GameObject;
struct ForceFieldData;

// What the external-forces module reads of a force-field component. The component holds one
// reference to its data block; the module may put an unshared block in its place.
class IParticleSystemForceField
{
public:
    virtual ~IParticleSystemForceField() = default;
    // Null for a component without a game object: such a field is skipped.
    virtual GameObject* GetGameObjectPtr() const = 0;
    virtual ForceFieldData* GetForceFieldData() const = 0;
    virtual void SetForceFieldData(ForceFieldData* data) = 0;
};
