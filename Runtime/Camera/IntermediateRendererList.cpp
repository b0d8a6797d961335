/*
 * Owns renderers from immediate draw calls in three parallel arrays, where one index means the
 * same renderer in each. Add appends to all three and Resize cuts all three, which keeps them in
 * step. The lock count stops only additions; Resize and the destructor work regardless of it.
 */
#include "Runtime/Camera/IntermediateRendererList.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Logging/LogAssert.h"

IntermediateRendererList::IntermediateRendererList() : m_Renderers(kMemDynamicArray), m_Handles(kMemDynamicArray), m_Bounds(kMemDynamicArray), m_LockCount(0)
{
}

IntermediateRendererList::~IntermediateRendererList()
{
    Resize(0);
}

bool IntermediateRendererList::Add(BaseRenderer* renderer, SceneHandle handle)
{
    if (m_LockCount != 0)
    {
        ErrorString("Unable to add Renderer to the Scene after Culling.\nPossible cause: A Camera callback, such as "
                    "OnPreRender, called Graphics.DrawMesh.\nSolution: If this is the cause, move the callback to "
                    "earlier in the frame, to in OnPreCull, for example.");
        // Nobody else holds the renderer: the caller handed it over.
        delete renderer;
        return false;
    }
    // The world box is copied now, so the renderer must be non-null and have its bounds set before
    // it is added.
    m_Renderers.push_back(renderer);
    m_Handles.push_back(handle);
    m_Bounds.push_back(renderer->worldBounds);
    return true;
}

void IntermediateRendererList::Resize(size_t count)
{
    if (count >= m_Renderers.size())
        return;
    // Cut the list first: a renderer's destructor must not find itself still listed.
    dynamic_array<BaseRenderer*> removed(kMemDynamicArray);
    // With five renderers, Resize(2) moves indices 2, 3 and 4 here and destroys them in that
    // order.
    removed.assign(m_Renderers.data() + count, m_Renderers.data() + m_Renderers.size());
    m_Renderers.resize_uninitialized(count);
    m_Handles.resize_uninitialized(count);
    m_Bounds.resize_uninitialized(count);
    for (BaseRenderer* renderer : removed)
        delete renderer;
}
