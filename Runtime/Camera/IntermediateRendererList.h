#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Camera/RendererEntry.h"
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

    void Add(BaseRenderer* renderer, SceneHandle handle);
    // Destroys the renderers at count and beyond; a larger count changes nothing.
    void Resize(size_t count);
    size_t GetCount() const { return m_Renderers.size(); }
    BaseRenderer* GetRenderer(size_t index) const { return m_Renderers[index]; }
    SceneHandle GetSceneHandle(size_t index) const { return m_Handles[index]; }

private:
    dynamic_array<BaseRenderer*> m_Renderers;
    dynamic_array<SceneHandle> m_Handles;
};
