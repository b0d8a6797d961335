#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.RectEdge: a side of the parent's rectangle. Left and right lie on axis 0, top and
// bottom on axis 1; right and top are the far ends of their axes.
struct VuruzEngine_RectEdge
{
    int32_t value__;
};
struct VuruzEngine_RectEdge_StaticFields
{
    int32_t Left;
    int32_t Right;
    int32_t Top;
    int32_t Bottom;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_RectEdge);

enum ManagedRectEdge : int32_t
{
    kRectEdgeLeft = 0,
    kRectEdgeRight = 1,
    kRectEdgeTop = 2,
    kRectEdgeBottom = 3,
};
