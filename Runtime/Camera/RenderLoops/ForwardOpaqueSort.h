#pragma once
#include <cstdint>

class ForwardShaderRenderLoop;
struct ForwardPassItem;

// The opaque order of the forward loop's items (a before b): sorting value, queue, first pass,
// distance byte, static batch or lightmap/shader/material, pass index, instancing key, distance,
// canvas order and entry index.
bool OpaqueItemLess(const ForwardShaderRenderLoop& loop, const ForwardPassItem& a, const ForwardPassItem& b,
                    bool distanceSort);
// Sorts the loop's items in that order through one 64-bit key per item: each field contributes only
// the bits in which the items differ, and the item's place fills the low bits. When the fields need
// more bits than the key has, runs of items whose keys tie are finished with the full comparison.
void SortOpaqueItemsByKey(ForwardShaderRenderLoop& loop, bool distanceSort);
