#include "Runtime/Camera/CameraRendererMap.h"
#include <vector>
#include "Runtime/Camera/IntermediateRenderers.h"

namespace
{
// Indices given back by destroyed maps, reused before new ones.
std::vector<int32_t>& FreeIndices()
{
    static std::vector<int32_t> indices;
    return indices;
}
int32_t s_NextIndex = 0;

int32_t TakeIndex()
{
    std::vector<int32_t>& free = FreeIndices();
    if (free.empty())
        return s_NextIndex++;
    const int32_t index = free.back();
    free.pop_back();
    return index;
}
} // namespace

CameraRendererMap::CameraRendererMap() : m_Index(TakeIndex())
{
}

CameraRendererMap::~CameraRendererMap()
{
    while (!m_Lists.empty())
        Remove(m_Lists.begin()->first);
    FreeIndices().push_back(m_Index);
}

IntermediateRenderers& CameraRendererMap::GetOrCreate(int32_t cameraID)
{
    IntermediateRenderers*& list = m_Lists[cameraID];
    if (list == nullptr)
        list = new IntermediateRenderers();
    return *list;
}

IntermediateRenderers* CameraRendererMap::Find(int32_t cameraID) const
{
    auto it = m_Lists.find(cameraID);
    return it != m_Lists.end() ? it->second : nullptr;
}

void CameraRendererMap::Trim(int32_t cameraID, size_t count)
{
    if (IntermediateRenderers* list = Find(cameraID))
        list->Resize(count);
}

void CameraRendererMap::TrimAll()
{
    for (auto& entry : m_Lists)
        entry.second->Resize(0);
}

void CameraRendererMap::Remove(int32_t cameraID)
{
    auto it = m_Lists.find(cameraID);
    if (it == m_Lists.end())
        return;
    IntermediateRenderers* list = it->second;
    // Out of the map before the renderers go, so their destructors see no half-removed entry.
    m_Lists.erase(it);
    list->Resize(0);
    delete list;
}

CameraRendererMap& GetCameraRendererMap()
{
    // Never destroyed: cameras may still be cleaned up while the program exits.
    static CameraRendererMap* map = new CameraRendererMap();
    return *map;
}
