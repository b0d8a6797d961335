/*
 * Declares the scale class bits of hierarchy nodes and the functions that derive them from a
 * scale, store them per node and combine them with those of the ancestors.
 */
#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"

struct TransformHierarchy;

// Per-node scale class that renderers use to choose their paths.
enum TransformTypeBits : uint32_t
{
    kNoScaleTransform = 0,
    kUniformScaleTransform = 1,
    kNonUniformScaleTransform = 2,
    kOddNegativeScaleTransform = 4,
};

uint32_t ComputeTransformType(const Vector3f& scale);
uint32_t ComputeTransformType(const TransformHierarchy& hierarchy, uint32_t node);
void UpdateTransformType(TransformHierarchy& hierarchy, uint32_t node);
uint32_t GetWorldTransformType(const TransformHierarchy& hierarchy, uint32_t node);
