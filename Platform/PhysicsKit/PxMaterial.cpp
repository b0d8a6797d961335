/*
 * Merges two materials' values under the higher-ranked mode: 0.2 with eAVERAGE and 0.6 with eMAX
 * give 0.6.
 */
#include "Platform/PhysicsKit/PxMaterial.h"
#include <algorithm>

namespace physx
{
float PxMaterial::combine(float a, PxCombineMode ma, float b, PxCombineMode mb)
{
    switch (std::max(ma, mb))
    {
    case PxCombineMode::eMIN: return std::min(a, b);
    case PxCombineMode::eMULTIPLY: return a * b;
    case PxCombineMode::eMAX: return std::max(a, b);
    default: return (a + b) * 0.5f;
    }
}
}
