/*
 * Keeps a particle shape's state through construction, reset, loading and seeding, advances its
 * three phases, and computes the box that the shape and its particles' travel can fill.
 * AwakeFromLoad binds the system to the mesh user node before resolving the source, then seeds the
 * random stream and zeroes the phases. CalculateBounds reads the mesh box cached by ResolveSource
 * and applies scale, rotation, position and shape scale in the same order as BuildShapeMatrix, so
 * the two must change together.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;

struct Box
{
    Vector3f minimum;
    Vector3f maximum;
};

float& Axis(Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

float Axis(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// The box around the eight corners of box mapped by m and moved by translation.
Box TransformedBox(const Box& box, const Matrix3x3f& m, const Vector3f& translation)
{
    // Starts inside out, so the first corner replaces both ends whatever its sign.
    const float inf = std::numeric_limits<float>::infinity();
    Box result = {Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
    for (int corner = 0; corner < 8; ++corner)
    {
        // Each bit of corner picks one axis end: corner 5, binary 101, takes maximum x, minimum y
        // and maximum z.
        const Vector3f p((corner & 1) ? box.maximum.x : box.minimum.x, (corner & 2) ? box.maximum.y : box.minimum.y,
                         (corner & 4) ? box.maximum.z : box.minimum.z);
        const Vector3f q = m.MultiplyVector3(p) + translation;
        result.minimum =
            Vector3f(std::min(result.minimum.x, q.x), std::min(result.minimum.y, q.y), std::min(result.minimum.z, q.z));
        result.maximum =
            Vector3f(std::max(result.maximum.x, q.x), std::max(result.maximum.y, q.y), std::max(result.maximum.z, q.z));
    }
    return result;
}

Box Symmetric(float x, float y, float zMin, float zMax)
{
    return {Vector3f(-x, -y, zMin), Vector3f(x, y, zMax)};
}
} // namespace

Quaternionf ShapeRotationFromEuler(const Vector3f& degrees)
{
    // A quaternion is built from half angles. For degrees (0, 0, 90), h.z is 45 degrees in radians
    // and the result is about (0, 0, 0.707, 0.707).
    const Vector3f h = degrees * (kDegreesToRadians * 0.5f);
    const float sx = std::sin(h.x), cx = std::cos(h.x);
    const float sy = std::sin(h.y), cy = std::cos(h.y);
    const float sz = std::sin(h.z), cz = std::cos(h.z);
    return Quaternionf(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

// The acquired geometry and the skinning snapshot must be null before the body runs, because
// ResetToDefaults calls ReleaseAfterUpdate, which would otherwise release an uninitialised
// pointer.
ShapeModule::ShapeModule(MemLabelId label)
    : radius(true, label), arc(true, label), m_MeshSpawn(false, label), m_TotalEmissionWeight(0.0f),
      m_AcquiredGeometry(nullptr), m_EmissionElements(label), m_EmissionBuckets(label), m_MaterialColors(label),
      m_TexturePixels(label), m_MeshUserNode(nullptr), m_SkinningSnapshot(nullptr)
{
    SeedRand4Alike(m_Random, 0);
    ResetToDefaults();
}

// Drops what an unfinished update still holds and unlinks the node, so the mesh's list does not
// point into freed memory.
ShapeModule::~ShapeModule()
{
    ReleaseAfterUpdate();
    m_MeshUserNode.RemoveFromList();
}

void ShapeModule::ResetToDefaults()
{
    enabled = true;
    type = kShapeCone;
    radius.Reset(1.0f);
    angle = 25.0f;
    length = 5.0f;
    radiusThickness = 1.0f;
    donutRadius = 0.2f;
    boxThickness = Vector3f(0.0f, 0.0f, 0.0f);
    arc.Reset(360.0f);
    m_Position = Vector3f(0.0f, 0.0f, 0.0f);
    m_Rotation = Vector3f(0.0f, 0.0f, 0.0f);
    m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    placementMode = 0;
    m_MeshMaterialIndex = 0;
    m_MeshNormalOffset = 0.0f;
    m_UseMeshMaterialIndex = false;
    m_UseMeshColors = true;
    m_MeshSpawn.Reset(0.0f);
    m_TextureClipChannel = 3;
    m_TextureClipThreshold = 0.0f;
    m_TextureColorAffectsParticles = true;
    m_TextureAlphaAffectsParticles = true;
    m_TextureBilinearFiltering = false;
    m_TextureUVChannel = 0;
    randomDirectionAmount = 0.0f;
    sphericalDirectionAmount = 0.0f;
    randomPositionAmount = 0.0f;
    alignToDirection = false;

    m_TotalEmissionWeight = 0.0f;
    m_ElementCornerCount = 3;
    m_CachedMesh = nullptr;
    m_CachedSprite = nullptr;
    m_CachedTexture = nullptr;
    m_CachedMeshCenter = Vector3f(0.0f, 0.0f, 0.0f);
    m_CachedMeshExtent = Vector3f(0.0f, 0.0f, 0.0f);
    // m_CachedUseMeshColors differs from the default of m_UseMeshColors, so a mesh shape is
    // resolved at its next PrepareForUpdate.
    m_CachedMeshMaterialIndex = 0;
    m_CachedUseMeshMaterialIndex = false;
    m_CachedUseMeshColors = false;
    ReleaseAfterUpdate();
    // Forgetting the refused mesh lets its warning appear once more.
    m_RefusedMeshID = 0;
    ZeroPhases();
}

void ShapeModule::ZeroPhases()
{
    m_RadiusPhase = Phase{0.0f, 0.0f};
    m_ArcPhase = Phase{0.0f, 0.0f};
    m_MeshSpawnPhase = Phase{0.0f, 0.0f};
    m_SequentialEmissionCount = 0;
}

void ShapeModule::AwakeFromLoad(Object* system, uint32_t randomSeed)
{
    m_MeshUserNode.RemoveFromList();
    // Must come before ResolveSource, which links the node to the mesh only when the node has
    // data.
    m_MeshUserNode.SetData(system);
    ResolveSource();
    ResetSeed(randomSeed);
}

// Zeroes the phases together with the seed, since a repeat of the same placement needs both to
// start from the same state.
void ShapeModule::ResetSeed(uint32_t randomSeed)
{
    m_Random.SetSeed(randomSeed);
    ZeroPhases();
}

void ShapeModule::CheckConsistency(int32_t cachedSubMeshCount)
{
    if (m_CachedMesh == nullptr)
        return;
    // With 3 sub-meshes 7 becomes 2. A count of 0 gives an upper limit of -1, which the outer max
    // lifts to 0.
    m_MeshMaterialIndex = std::max(std::min(std::max(m_MeshMaterialIndex, 0), cachedSubMeshCount - 1), 0);
}

// Unlinks from the mesh's messages and nothing more; geometry held for an update is left to
// ReleaseAfterUpdate.
void ShapeModule::Cleanup()
{
    m_MeshUserNode.RemoveFromList();
}

void ShapeModule::UpdatePhases(float systemTime, float duration, float deltaTime)
{
    const float t = systemTime / duration;
    Phase* phases[3] = {&m_RadiusPhase, &m_ArcPhase, &m_MeshSpawnPhase};
    const MultiModeParameter* parameters[3] = {&radius, &arc, &m_MeshSpawn};
    for (int i = 0; i < 3; ++i)
    {
        // Saved before the advance, so the pair spans this step: from 0.5, a speed of 2 over 0.1
        // seconds gives previous 0.5 and current 0.7. The value is not wrapped here.
        phases[i]->previous = phases[i]->current;
        // Blend factor 1: the upper constant or curve of the two-valued modes.
        phases[i]->current += deltaTime * parameters[i]->speed.Evaluate(t, 1.0f);
    }
}

// Works in two stages: the shape's local box goes through the shape transform, then is widened by
// the travel along the directions the shape can emit. The result replaces minimum and maximum.
void ShapeModule::CalculateBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& shapeScale, float d0,
                                  float d1) const
{
    const float r = radius.value;
    const float sinAngle = std::sin(angle * kDegreesToRadians);
    Box local = {minimum, maximum};
    switch (type)
    {
    case kShapeSphere:
        local = Symmetric(r, r, -r, r);
        break;
    case kShapeHemisphere:
        local = Symmetric(r, r, 0.0f, r);
        break;
    case kShapeCone:
        // Flat, because a plain cone emits from its base disc; its height enters through the
        // directions.
        local = Symmetric(r, r, 0.0f, 0.0f);
        break;
    case kShapeBox:
    case kShapeBoxShell:
    case kShapeBoxEdge:
        local = Symmetric(0.5f, 0.5f, -0.5f, 0.5f);
        break;
    case kShapeMesh:
    case kShapeMeshRenderer:
    case kShapeSkinnedMeshRenderer:
    case kShapeSprite:
    case kShapeSpriteRenderer:
        // Relies on ResolveSource having cached the source's box.
        local = {m_CachedMeshCenter - m_CachedMeshExtent, m_CachedMeshCenter + m_CachedMeshExtent};
        break;
    case kShapeConeVolume:
    {
        // The length runs along the slanted side. With radius 1, length 5 and angle 25, the far
        // end is about 3.11 wide and 4.53 high.
        const float wide = r + length * sinAngle;
        local = Symmetric(wide, wide, 0.0f, length * std::cos(angle * kDegreesToRadians));
        break;
    }
    case kShapeCircle:
        local = Symmetric(r, r, -0.1f, 0.1f);
        break;
    case kShapeSingleSidedEdge:
        local = Symmetric(r, 0.1f, -0.1f, 0.1f);
        break;
    case kShapeDonut:
        local = Symmetric(r + donutRadius, r + donutRadius, -donutRadius, donutRadius);
        break;
    case kShapeRectangle:
        local = Symmetric(0.5f, 0.5f, 0.0f, 0.0f);
        break;
    default:
        break; // Legacy values keep the incoming box.
    }

    Matrix3x3f rotation;
    QuaternionToMatrix(ShapeRotationFromEuler(m_Rotation), rotation);
    // Scaling the columns gives rotation times scale, so a point is scaled along the shape's own
    // axes before it is turned.
    Matrix3x3f rotationScale = rotation;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            rotationScale.Get(row, column) *= Axis(m_Scale, column);
    Box box = TransformedBox(local, rotationScale, m_Position);
    // Applied after the position was added, so the shape's offset is scaled as well.
    box.minimum = Scale(box.minimum, shapeScale);
    box.maximum = Scale(box.maximum, shapeScale);

    bool haveDirections = true;
    // The full cube of directions, kept by the shapes below that can emit every way.
    Box directions = Symmetric(1.0f, 1.0f, -1.0f, 1.0f);
    if (randomDirectionAmount > 0.0f)
    {
        if (type == kShapeCone)
            directions = Symmetric(sinAngle, sinAngle, 0.0f, 1.0f);
        else if (type == kShapeConeShell)
            haveDirections = false;
        else
        {
            // The directions cover both signs here, so just the size of the distances matters.
            d0 = std::fabs(d0);
            d1 = std::fabs(d1);
        }
    }
    else
    {
        switch (type)
        {
        case kShapeSphere:
        case kShapeMesh:
        case kShapeCircle:
        case kShapeMeshRenderer:
        case kShapeSkinnedMeshRenderer:
        case kShapeDonut:
            break;
        case kShapeHemisphere:
            directions = Symmetric(1.0f, 1.0f, 0.0f, 1.0f);
            break;
        case kShapeCone:
        case kShapeConeVolume:
            directions = Symmetric(sinAngle, sinAngle, 0.0f, 1.0f);
            break;
        case kShapeBox:
        case kShapeBoxShell:
        case kShapeBoxEdge:
        case kShapeRectangle:
        case kShapeSprite:
        case kShapeSpriteRenderer:
            directions = Symmetric(0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case kShapeSingleSidedEdge:
            directions = {Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)};
            break;
        default:
            haveDirections = false;
            break;
        }
    }
    // Without directions (legacy values, a cone shell with random direction) nothing is placed, so
    // the box stays as the shape left it.
    if (haveDirections)
    {
        // Rotation alone, without scale: directions are normalised at placement, so scale must not
        // lengthen the travel.
        directions = TransformedBox(directions, rotation, Vector3f(0.0f, 0.0f, 0.0f));
        for (int axis = 0; axis < 3; ++axis)
        {
            const float lo = Axis(directions.minimum, axis), hi = Axis(directions.maximum, axis);
            float& low = Axis(box.minimum, axis);
            float& high = Axis(box.maximum, axis);
            // With z from -0.5 to 0.5, a direction z of exactly 1 and d1 of 5, low stays at -0.5
            // and high grows to 5.5. The min and max keep the box from shrinking.
            low = std::min(low, low + d1 * lo);
            high = std::max(high, high + d1 * hi);
            // Both products are compared because a negative d0 swaps the ends: d0 of -2 with lo 0
            // and hi 1 gives 0 and -2.
            low = std::min(low, std::min(d0 * lo, d0 * hi));
            high = std::max(high, std::max(d0 * lo, d0 * hi));
        }
    }
    minimum = box.minimum;
    maximum = box.maximum;
}
