#pragma once
#include <cstdint>

class BaseRenderer;

// The index of a renderer's entry in the scene's renderer registry; -1 for none.
typedef int32_t SceneHandle;

// The compact record of one scene renderer that culling reads instead of the renderer component.
struct RendererEntry
{
    enum : uint32_t
    {
        kLODGroupIndexMask = 0x0FFFFFFFu,
        kHandlesWillRenderObject = 1u << 28,
        kRemovalPending = 1u << 29,
        kShadowCastingShift = 30,
    };
    enum
    {
        kShadowsOnly = 3,
    };

    uint64_t sceneCullingMask;
    BaseRenderer* renderer;
    int32_t layer;
    int32_t staticOrderIndex;
    uint16_t lodDataSet;
    uint8_t lodMask;
    uint8_t dynamicOccludee;
    // Bits 0-27 LOD group index (0 = none), 28 handles "OnWillRenderObject", 29 removal pending,
    // 30-31 shadow-casting mode.
    uint32_t packed;

    uint32_t GetLODGroupIndex() const { return packed & kLODGroupIndexMask; }
    uint32_t GetShadowCastingMode() const { return packed >> kShadowCastingShift; }
};
