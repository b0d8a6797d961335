#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

class BaseRenderer;

// Renderers made by immediate draw calls, with their scene handles. The list owns them: shortening
// it destroys the renderers cut off. Main thread only.
class IntermediateRenderers
{
public:
    // What culling reads of one listed renderer.
    struct Entry
    {
        enum : uint32_t
        {
            kShadowCastingShift = 30,
        };
        SceneHandle sceneHandle;
        BaseRenderer* renderer;
        uint32_t layer;
        // Bits 30-31 the shadow-casting mode.
        uint32_t flags;
    };

    IntermediateRenderers();
    ~IntermediateRenderers();
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes the renderer. While locked (between culling and rendering) the addition is refused with
    // an error and the renderer is destroyed, so the caller never frees it; false then.
    bool Add(BaseRenderer* renderer, SceneHandle handle);
    void Lock() { ++lockCount; }
    void Unlock()
    {
        if (lockCount > 0)
            --lockCount;
    }
    bool IsLocked() const { return lockCount != 0; }
    // Destroys the renderers at count and beyond; a larger count changes nothing.
    void Resize(size_t count);
    size_t GetCount() const { return entries.size(); }
    BaseRenderer* GetRenderer(size_t index) const { return entries[index].renderer; }
    SceneHandle GetSceneHandle(size_t index) const { return entries[index].sceneHandle; }
    const Entry* GetEntries() const { return entries.data(); }
    // The renderers' world bounds when added, in list order.
    const AABB* GetBounds() const { return bounds.data(); }
    // The same renderers as culling reads scene renderers, in list order.
    const RendererEntry* GetCullingEntries() const { return cullingEntries.data(); }

private:
    dynamic_array<Entry> entries;
    dynamic_array<AABB> bounds;
    dynamic_array<RendererEntry> cullingEntries;
    int64_t lockCount;
};
