/*
 * Turns settings read from older data into the current ones, once ShapeModule::Transfer has read
 * the present fields. Each block is keyed to a highest version, so the oldest data runs through
 * several of them, and later blocks rely on the type and arc that earlier ones have left.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModuleTransfer.h"

namespace shape_module_transfer
{
namespace
{
bool IsMeshType(int32_t type)
{
    return type == kShapeMesh || type == kShapeMeshRenderer || type == kShapeSkinnedMeshRenderer;
}

bool IsBoxType(int32_t type)
{
    return type == kShapeBox || type == kShapeBoxShell || type == kShapeBoxEdge;
}

// The legacy shell types became their solid forms emitting from the surface only.
bool ReplaceLegacyType(int32_t& type)
{
    switch (type)
    {
    case kShapeSphereShell:
        type = kShapeSphere;
        return true;
    case kShapeHemisphereShell:
        type = kShapeHemisphere;
        return true;
    case kShapeConeShell:
        type = kShapeCone;
        return true;
    case kShapeConeVolumeShell:
        type = kShapeConeVolume;
        return true;
    case kShapeCircleEdge:
        type = kShapeCircle;
        return true;
    default:
        return false;
    }
}
} // namespace

void ConvertOldVersions(ShapeModule& shape, ConvertingReadTransfer& transfer)
{
    if (transfer.IsVersionAtMost(4))
    {
        if (IsMeshType(shape.type))
        {
            // Absent old scales count as 1 and replace what m_Scale held; types that are neither
            // mesh nor box keep theirs.
            const float scale = ReadOldFloat(transfer, "m_MeshScale", 1.0f);
            shape.m_Scale = Vector3f(scale, scale, scale);
        }
        else if (IsBoxType(shape.type))
            shape.m_Scale = Vector3f(ReadOldFloat(transfer, "boxX", 1.0f), ReadOldFloat(transfer, "boxY", 1.0f),
                                     ReadOldFloat(transfer, "boxZ", 1.0f));
        if (ReplaceLegacyType(shape.type))
            shape.radiusThickness = 0.0f;
    }
    if (transfer.IsVersionAtMost(3))
    {
        shape.radius.Reset(ReadOldFloat(transfer, "radius", 1.0f));
        shape.radius.ClampValue(0.0001f, kUnbounded);
        shape.arc.Reset(ReadOldFloat(transfer, "arc", 360.0f));
        shape.arc.ClampValue(0.0f, 360.0f);
    }
    // Has to follow both the type replacement and the old arc: a version 3 sphere shell stored
    // with arc 90 is a sphere by now and ends at 360.
    if (transfer.IsVersionAtMost(5) && (shape.type == kShapeSphere || shape.type == kShapeHemisphere))
        shape.arc.Reset(360.0f);
    if (transfer.IsVersionAtMost(2))
    {
        bool randomDirection = false;
        transfer.Transfer(randomDirection, "randomDirection");
        // An absent flag gives 0, the same as a stored false.
        shape.randomDirectionAmount = transfer.DidReadLastField() && randomDirection ? 1.0f : 0.0f;
    }
}
} // namespace shape_module_transfer
