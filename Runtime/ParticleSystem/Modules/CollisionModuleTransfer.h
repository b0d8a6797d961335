/*
 * Stores and loads the collision settings, holding each limited value to its range right after its
 * field. The order of the calls is the stored order and must stay the same for reading and
 * writing. After the last field, a converting read goes on to ConvertOldCollision, which adjusts
 * data of older versions using the settings just loaded.
 */
#pragma once
#include <type_traits>
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleModuleTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace particle_module_transfer
{
// The layer mask as a "BitField" of version 2 holding "m_Bits".
struct CollisionLayerBits
{
    // Points at the module's own mask, so a read lands there directly and nothing has to be copied
    // back.
    uint32_t* bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(*bits, "m_Bits", static_cast<TransferMetaFlags>(0x400001));
    }
};

// Zero is allowed despite the name; negative values become 0.
inline void KeepPositive(float& value)
{
    if (value <= 0.0f)
        value = 0.0f;
}

// Version 1 kept the three response values as plain floats; version 2 and older world 3D data
// measured radii differently.
void ConvertOldCollision(CollisionModule& module, ConvertingReadTransfer& transfer);
} // namespace particle_module_transfer

// Each clamp runs after its field in every kind: a write stores the held value and keeps the clamped
// one in memory.
template <class TransferFunction> void CollisionModule::Transfer(TransferFunction& transfer)
{
    using namespace particle_module_transfer;
    // ConvertOldCollision compares the stored version with 1 and 2, so data written as version 3
    // passes through it unchanged.
    transfer.SetVersion(3);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    Keep<int32_t>(type, 0, 1);
    transfer.Transfer(collisionMode, "collisionMode");
    Keep<int32_t>(collisionMode, 0, 1);
    transfer.Transfer(colliderForce, "colliderForce");
    KeepPositive(colliderForce);
    transfer.Transfer(multiplyColliderForceByParticleSize, "multiplyColliderForceByParticleSize");
    transfer.Transfer(multiplyColliderForceByParticleSpeed, "multiplyColliderForceByParticleSpeed");
    transfer.Transfer(multiplyColliderForceByCollisionAngle, "multiplyColliderForceByCollisionAngle");
    transfer.Align();
    static const char* const kPlaneNames[kPlaneCount] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};
    for (int k = 0; k < kPlaneCount; ++k)
        transfer.Transfer(planes[k], kPlaneNames[k]);
    MinMaxCurve::TransferField(m_Dampen, transfer, "m_Dampen");
    m_Dampen.ClampScalars(0.0f, 1.0f);
    MinMaxCurve::TransferField(m_Bounce, transfer, "m_Bounce");
    // Bounce may exceed 1: at 2, ApplyCollisions works with 1 - 2 = -1 and doubles the speed along
    // the normal.
    m_Bounce.ClampScalars(0.0f, 2.0f);
    MinMaxCurve::TransferField(m_EnergyLossOnCollision, transfer, "m_EnergyLossOnCollision");
    m_EnergyLossOnCollision.ClampScalars(0.0f, 1.0f);
    transfer.Transfer(minKillSpeed, "minKillSpeed");
    KeepPositive(minKillSpeed);
    transfer.Transfer(maxKillSpeed, "maxKillSpeed");
    KeepPositive(maxKillSpeed);
    transfer.Transfer(radiusScale, "radiusScale");
    // Keeps the scale above zero, so a particle with a size keeps a collision radius.
    radiusScale = std::max(radiusScale, 0.0001f);
    CollisionLayerBits layers{&collidesWith};
    transfer.Transfer(layers, "collidesWith");
    transfer.Transfer(maxCollisionShapes, "maxCollisionShapes");
    maxCollisionShapes = std::max(maxCollisionShapes, 0);
    transfer.Transfer(quality, "quality");
    // Any value above 0 turns on the cache in PrepareCollision and MakeParameters.
    Keep<int32_t>(quality, 0, 2);
    transfer.Transfer(voxelSize, "voxelSize");
    // The probe in FindWorldCollisions is four voxels long, so a size of zero would leave it
    // without length.
    voxelSize = std::max(voxelSize, 0.0001f);
    transfer.Transfer(collisionMessages, "collisionMessages");
    transfer.Transfer(collidesWithDynamic, "collidesWithDynamic");
    transfer.Transfer(interiorCollisions, "interiorCollisions");
    transfer.Align();
    // Decided at compile time, so other transfer types never need the version query. It has to
    // stay last: for old world 3D data it replaces the radiusScale read and limited above.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        ConvertOldCollision(*this, transfer);
}
