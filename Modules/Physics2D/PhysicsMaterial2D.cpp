/*
 * Holds the friction and bounciness of a 2D surface, keeps them within range and reads and writes
 * them as serialized fields. The defaults are the same in the constructor and in ResetFields(),
 * and CheckConsistency() brings values back into the range from 0 to 100000. The two free
 * functions at the end combine the values of two touching surfaces into one.
 */
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
const bool s_PhysicsMaterial2DHooksSet = SetNativeClassHooks(
    TypeRecords::PhysicsMaterial2D, NativeClassHooks{&NativeObjectFactory<PhysicsMaterial2D>,
                                                     static_cast<int32_t>(sizeof(PhysicsMaterial2D)), nullptr, nullptr,
                                                     nullptr});

// NaN takes the lower bound.
float ClampSurface(float value)
{
    // Written as a negated comparison because every comparison with NaN is false. So -2 and NaN
    // both give 0, while 250000 is cut to 100000 below.
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 100000.0f ? 100000.0f : value;
}
} // namespace

PhysicsMaterial2D::PhysicsMaterial2D(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), friction(0.4f), bounciness(0.0f)
{
    (void)s_PhysicsMaterial2DHooksSet;
}

PhysicsMaterial2D::~PhysicsMaterial2D() = default;

const Vuruz::Type* PhysicsMaterial2D::GetType() const
{
    return &TypeRecords::PhysicsMaterial2D;
}

const Vuruz::Type* PhysicsMaterial2D::GetStaticType()
{
    return &TypeRecords::PhysicsMaterial2D;
}

// Loaded or edited values can be anything; after this call both are finite and not negative.
void PhysicsMaterial2D::CheckConsistency()
{
    friction = ClampSurface(friction);
    bounciness = ClampSurface(bounciness);
}

void PhysicsMaterial2D::ResetFields()
{
    // Keep these equal to the constructor's initial values.
    friction = 0.4f;
    bounciness = 0.0f;
}

template <class TransferFunction> void PhysicsMaterial2D::TransferFields(TransferFunction& transfer)
{
    // The base class's fields go first, and the strings are the names the data is stored under, so
    // order and names are part of the format.
    NamedObject::TransferFields(transfer);
    transfer.Transfer(friction, "friction");
    transfer.Transfer(bounciness, "bounciness");
}
IMPLEMENT_OBJECT_TRANSFER(PhysicsMaterial2D)

float MixFriction2D(float frictionA, float frictionB)
{
    // The geometric mean: 0.4 and 0.9 give the root of 0.36, which is 0.6. A surface with 0
    // friction makes the whole contact frictionless.
    return std::sqrt(frictionA * frictionB);
}

float MixRestitution2D(float restitutionA, float restitutionB)
{
    // The bouncier surface decides: 0.2 against 0.8 gives 0.8.
    return restitutionA > restitutionB ? restitutionA : restitutionB;
}
