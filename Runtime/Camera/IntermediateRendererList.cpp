#include "Runtime/Camera/IntermediateRendererList.h"
#include "Runtime/Camera/BaseRenderer.h"

IntermediateRendererList::IntermediateRendererList() : m_Renderers(kMemDynamicArray), m_Handles(kMemDynamicArray)
{
}

IntermediateRendererList::~IntermediateRendererList()
{
    Resize(0);
}

void IntermediateRendererList::Add(BaseRenderer* renderer, SceneHandle handle)
{
    m_Renderers.push_back(renderer);
    m_Handles.push_back(handle);
}

void IntermediateRendererList::Resize(size_t count)
{
    if (count >= m_Renderers.size())
        return;
    // Cut the list first: a renderer's destructor must not find itself still listed.
    dynamic_array<BaseRenderer*> removed(kMemDynamicArray);
    removed.assign(m_Renderers.data() + count, m_Renderers.data() + m_Renderers.size());
    m_Renderers.resize_uninitialized(count);
    m_Handles.resize_uninitialized(count);
    for (BaseRenderer* renderer : removed)
        delete renderer;
}
