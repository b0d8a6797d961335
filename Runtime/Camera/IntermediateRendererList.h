#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/RendererEntry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Utilities/DynamicArray.h"

class BaseRenderer;

// Renderers made by immediate draw calls, with their scene handles. The list owns them: shortening
// it destroys the renderers cut off. Main thread only.
class IntermediateRendererList
{
public:
    IntermediateRendererList();
    ~IntermediateRendererList();
    IntermediateRendererList(const IntermediateRendererList&) = delete;
    IntermediateRendererList& operator=(const IntermediateRendererList&) = delete;

    // Takes the renderer. While locked (between culling and rendering) the addition is refused with
    // an error and the renderer is destroyed, so the caller never frees it; false then.
    bool Add(BaseRenderer* renderer, SceneHandle handle);
    void Lock() { ++m_LockCount; }
    void Unlock()
    {
        if (m_LockCount > 0)
            --m_LockCount;
    }
    bool IsLocked() const { return m_LockCount != 0; }
    // Destroys the renderers at count and beyond; a larger count changes nothing.
    void Resize(size_t count);
    size_t GetCount() const { return m_Renderers.size(); }
    BaseRenderer* GetRenderer(size_t index) const { return m_Renderers[index]; }
    SceneHandle GetSceneHandle(size_t index) const { return m_Handles[index]; }
    // The renderers' world bounds when added, in list order.
    const AABB* GetBounds() const { return m_Bounds.data(); }

private:
    dynamic_array<BaseRenderer*> m_Renderers;
    dynamic_array<SceneHandle> m_Handles;
    dynamic_array<AABB> m_Bounds;
    int64_t m_LockCount;
};
