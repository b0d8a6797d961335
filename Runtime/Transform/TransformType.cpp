/*
 * Sorts a node's local scale into type bits, stores them per node and combines them up the parent
 * chain into a world class. The world query reads only stored bits, so a node has to be updated
 * after its scale changes.
 */
#include "Runtime/Transform/TransformType.h"
#include <cmath>
#include "Runtime/Transform/TransformHierarchy.h"

namespace
{
constexpr float kScaleEpsilon = 1e-4f;
}

uint32_t ComputeTransformType(const Vector3f& scale)
{
    // -0.0 counts as negative: the sign bit is what flips the winding.
    const bool oddNegative = (std::signbit(scale.x) != std::signbit(scale.y)) != std::signbit(scale.z);
    // (-1, 1, 1) and (-1, -1, -1) are odd, (-1, -1, 1) is not. An odd scale is classed as
    // non-uniform even when its axes are equal.
    if (oddNegative)
        return kNonUniformScaleTransform | kOddNegativeScaleTransform;
    const bool nonUniform = std::fabs(scale.x - scale.y) > kScaleEpsilon ||
                            std::fabs(scale.y - scale.z) > kScaleEpsilon ||
                            std::fabs(scale.z - scale.x) > kScaleEpsilon;
    if (nonUniform)
        return kNonUniformScaleTransform;
    // The axes agree within the tolerance here, so (2, 2, 2) is uniform, and 1.00005 on each axis
    // still counts as no scale.
    if (std::fabs(scale.x - 1.0f) > kScaleEpsilon && std::fabs(scale.y - 1.0f) > kScaleEpsilon &&
        std::fabs(scale.z - 1.0f) > kScaleEpsilon)
        return kUniformScaleTransform;
    return kNoScaleTransform;
}

uint32_t ComputeTransformType(const TransformHierarchy& hierarchy, uint32_t node)
{
    return ComputeTransformType(hierarchy.localTransforms[node].GetScale());
}

void UpdateTransformType(TransformHierarchy& hierarchy, uint32_t node)
{
    hierarchy.transformType[node] = ComputeTransformType(hierarchy, node);
}

uint32_t GetWorldTransformType(const TransformHierarchy& hierarchy, uint32_t node)
{
    uint32_t type = hierarchy.transformType[node];
    for (int32_t a = hierarchy.parentIndices[node]; a >= 0; a = hierarchy.parentIndices[a])
    {
        const uint32_t ancestorType = hierarchy.transformType[a];
        // Two negative scales cancel out, so the odd-negative bit combines by XOR.
        const uint32_t negative = (type ^ ancestorType) & kOddNegativeScaleTransform;
        type = ((type | ancestorType) & ~kOddNegativeScaleTransform) | negative;
    }
    // A uniform node below a non-uniform one has collected both bits; non-uniform wins.
    if ((type & kNonUniformScaleTransform) != 0)
        type &= ~kUniformScaleTransform;
    return type;
}
