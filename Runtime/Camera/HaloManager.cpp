/*
 * Stores halo records in one list, in the order they were added, and owns the single manager that
 * holds it. Callers keep the handle that AddHalo returns and pass it to the update, find and
 * delete calls, which search the list from the front. The getter gives null until
 * CreateHaloManager has run and again after DestroyHaloManager.
 */
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
HaloManager* s_HaloManager = nullptr;
}

HaloManager::HaloManager() : m_Halos(kMemRenderer) {}

int32_t HaloManager::AddHalo(int32_t system)
{
    HaloRecord record = {};
    record.color = 0xFF000000u;
    record.size = 1.0f;
    // Erasing keeps the order, so the last record has the highest handle and the next one is
    // unique among live records: after 1, 2 and 5 comes 6.
    record.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    record.layerMask = 1;
    record.system = system;
    m_Halos.push_back(record);
    return record.handle;
}

void HaloManager::UpdateHalo(int32_t handle, Transform* transform, uint32_t color, uint32_t layerMask, const Light*,
                             float size)
{
    for (HaloRecord& record : m_Halos)
    {
        if (record.handle != handle)
            continue;
        record.transform = transform;
        record.color = color;
        record.size = size;
        record.layerMask = layerMask;
        return;
    }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
    {
        if (m_Halos[i].handle != handle)
            continue;
        m_Halos.erase(m_Halos.begin() + i);
        return;
    }
}

const HaloRecord* HaloManager::FindHalo(int32_t handle) const
{
    for (const HaloRecord& record : m_Halos)
        if (record.handle == handle)
            return &record;
    return nullptr;
}

void CreateHaloManager()
{
    if (s_HaloManager == nullptr)
        s_HaloManager = VZ_NEW(HaloManager, kMemRenderer)();
}

void DestroyHaloManager()
{
    VZ_DELETE(s_HaloManager, kMemRenderer);
    s_HaloManager = nullptr;
}

HaloManager* GetHaloManagerPtr()
{
    return s_HaloManager;
}
