#pragma once
#include "Runtime/BaseClasses/NamedObject.h"

// A named asset with the two surface values colliders copy into their fixtures.
class PhysicsMaterial2D : public NamedObject
{
public:
    PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode);
    ~PhysicsMaterial2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void CheckConsistency() override;
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    float friction;
    float bounciness;
};

// How the solver mixes two fixtures' values in one contact.
float MixFriction2D(float frictionA, float frictionB);
float MixRestitution2D(float restitutionA, float restitutionB);
