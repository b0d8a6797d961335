/*
 * Moves the shape settings through one template for whatever transfer kind it is given, and holds
 * many of them within ranges as they pass. The order of the calls is the order of the stored
 * fields. Only the converting read compiles the path for old versions: it skips radius and arc up
 * to version 3 and ends in ConvertOldVersions, which fills them and overwrites other fields from
 * old data.
 */
#pragma once
#include <algorithm>
#include <limits>
#include <type_traits>
#include "Runtime/Math/Vector3Transfer.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/MultiModeParameterTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"

namespace shape_module_transfer
{
constexpr float kUnbounded = std::numeric_limits<float>::max();

template <class T> void Keep(T& value, T minimum, T maximum)
{
    value = std::min(std::max(value, minimum), maximum);
}

// A plain float that older data stored; fallback when it is absent.
inline float ReadOldFloat(ConvertingReadTransfer& transfer, const char* name, float fallback)
{
    float stored = fallback;
    transfer.Transfer(stored, name);
    // The answer concerns the last field asked for, so no other transfer may come between the two
    // calls.
    return transfer.DidReadLastField() ? stored : fallback;
}

// Conversions keyed to the stored version, after the current fields are read.
void ConvertOldVersions(ShapeModule& shape, ConvertingReadTransfer& transfer);
} // namespace shape_module_transfer

// Each keeping rule runs right after its field in every kind: a write stores the value held before
// and leaves the kept one in memory, and the remap kind applies them again.
template <class TransferFunction> void ShapeModule::Transfer(TransferFunction& transfer)
{
    using namespace shape_module_transfer;
    // A compile-time constant, so that the other transfer kinds need no IsVersionAtMost.
    constexpr bool kConverting = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    // Data of version 5 and below is what ConvertOldVersions handles; a new stored form needs a
    // higher number here and a step there.
    transfer.SetVersion(6);
    ParticleSystemModule::Transfer(transfer);
    transfer.Transfer(type, "type");
    // The template argument is spelled out because the constant need not have the type int32_t,
    // and deduction needs all three to agree.
    Keep<int32_t>(type, 0, kShapeTypeCount - 1);
    transfer.Transfer(angle, "angle");
    Keep(angle, 0.0f, 90.0f);
    transfer.Transfer(length, "length");
    Keep(length, 0.0f, kUnbounded);
    transfer.Transfer(boxThickness, "boxThickness", kTransferUsingFlowMappingStyle);
    Keep(boxThickness.x, 0.0f, 1.0f);
    Keep(boxThickness.y, 0.0f, 1.0f);
    Keep(boxThickness.z, 0.0f, 1.0f);
    transfer.Transfer(radiusThickness, "radiusThickness");
    Keep(radiusThickness, 0.0f, 1.0f);
    transfer.Transfer(donutRadius, "donutRadius");
    Keep(donutRadius, 0.0001f, kUnbounded);
    transfer.Transfer(m_Position, "m_Position", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Rotation, "m_Rotation", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_Scale, "m_Scale", kTransferUsingFlowMappingStyle);
    transfer.Transfer(placementMode, "placementMode");
    Keep(placementMode, 0, 2);
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    m_MeshMaterialIndex = std::max(m_MeshMaterialIndex, 0);
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_MeshSpawn, "m_MeshSpawn");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.Transfer(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_SpriteRenderer, "m_SpriteRenderer");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(alignToDirection, "alignToDirection");
    // Pads after the run of bools. Reading and writing must align at the same places, so another
    // bool in this run belongs above the call.
    transfer.Align();
    transfer.Transfer(m_Texture, "m_Texture");
    transfer.Transfer(m_TextureClipChannel, "m_TextureClipChannel");
    // The sampler shifts by 8 times this number, so 3 selects the top byte, alpha.
    Keep(m_TextureClipChannel, 0, 3);
    transfer.Transfer(m_TextureClipThreshold, "m_TextureClipThreshold");
    Keep(m_TextureClipThreshold, 0.0f, 1.0f);
    transfer.Transfer(m_TextureUVChannel, "m_TextureUVChannel");
    Keep(m_TextureUVChannel, 0, 7);
    transfer.Transfer(m_TextureColorAffectsParticles, "m_TextureColorAffectsParticles");
    transfer.Transfer(m_TextureAlphaAffectsParticles, "m_TextureAlphaAffectsParticles");
    transfer.Transfer(m_TextureBilinearFiltering, "m_TextureBilinearFiltering");
    transfer.Align();
    transfer.Transfer(randomDirectionAmount, "randomDirectionAmount");
    Keep(randomDirectionAmount, 0.0f, 1.0f);
    transfer.Transfer(sphericalDirectionAmount, "sphericalDirectionAmount");
    Keep(sphericalDirectionAmount, 0.0f, 1.0f);
    transfer.Transfer(randomPositionAmount, "randomPositionAmount");
    Keep(randomPositionAmount, 0.0f, kUnbounded);
    bool plainFloats = false;
    if constexpr (kConverting)
        plainFloats = transfer.IsVersionAtMost(3);
    // Versions up to 3 stored radius and arc as plain floats under the same names, so they must
    // not be read as full parameters here.
    if (!plainFloats)
    {
        transfer.Transfer(radius, "radius");
        radius.ClampValue(0.0001f, kUnbounded);
        transfer.Transfer(arc, "arc");
        arc.ClampValue(0.0f, 360.0f);
    }
    // Comes last because it decides by the type read above and replaces values, such as m_Scale,
    // that the current fields have set.
    if constexpr (kConverting)
        ConvertOldVersions(*this, transfer);
}
