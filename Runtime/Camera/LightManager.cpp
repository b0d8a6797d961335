/*
 * Keeps the lights in an intrusive doubly linked list, whose links and listed flag live in the
 * lights themselves, and forwards transform changes to them. Adding a light registers interest in
 * its transform and removing it withdraws that interest. ProcessTransformChanges then collects the
 * changed transforms and notifies their lights. CreateLightManager must run first, or
 * GetLightManagerPtr returns null.
 */
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"

namespace
{
LightManager* s_LightManager = nullptr;
}

// Without a dispatch at construction the system index stays -1 for the manager's lifetime. Lights
// are then still listed, but their transforms are not tracked.
LightManager::LightManager() : m_First(nullptr), m_Last(nullptr), m_Count(0), m_TransformSystem(-1)
{
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        m_TransformSystem = dispatch->RegisterSystem(
            "LightManager::kSystemTRS", kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS);
}

LightManager::~LightManager()
{
    // RemoveLight advances m_First, which ends the loop. It must run before unregistering, because
    // it withdraws each light's interest through the system index.
    while (m_First != nullptr)
        RemoveLight(m_First);
    if (m_TransformSystem >= 0)
        if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
            dispatch->UnregisterSystem(m_TransformSystem);
}

void LightManager::SetTransformInterest(Light& light, bool interested) const
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    Transform* transform = light.GetTransformPtr();
    if (dispatch == nullptr || m_TransformSystem < 0 || transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    dispatch->SetSystemInterested(*access.hierarchy, access.index, m_TransformSystem, interested);
}

void LightManager::AddLight(Light* light)
{
    // Adding a listed light again moves it to the end: with A, B, C listed, adding A gives B, C, A
    // and the count stays 3.
    if (light->m_Listed)
        RemoveLight(light);
    light->m_ListPrev = m_Last;
    light->m_ListNext = nullptr;
    if (m_Last != nullptr)
        m_Last->m_ListNext = light;
    else
        m_First = light;
    m_Last = light;
    light->m_Listed = true;
    ++m_Count;
    SetTransformInterest(*light, true);
}

void LightManager::RemoveLight(Light* light)
{
    // Without this check an unlisted light, whose links are null, would reset both m_First and
    // m_Last and lose the whole list.
    if (!light->m_Listed)
        return;
    if (light->m_ListPrev != nullptr)
        light->m_ListPrev->m_ListNext = light->m_ListNext;
    else
        m_First = light->m_ListNext;
    if (light->m_ListNext != nullptr)
        light->m_ListNext->m_ListPrev = light->m_ListPrev;
    else
        m_Last = light->m_ListPrev;
    light->m_ListPrev = light->m_ListNext = nullptr;
    light->m_Listed = false;
    --m_Count;
    SetTransformInterest(*light, false);
}

Light* LightManager::GetNextLight(const Light& light)
{
    return light.m_ListNext;
}

bool LightManager::IsLightTransformUpToDate(const Light& light) const
{
    // An unlisted light has no registered interest, so its change bit proves nothing and it counts
    // as out of date.
    if (!light.m_Listed)
        return false;
    Transform* transform = light.GetTransformPtr();
    if (transform == nullptr || m_TransformSystem < 0)
        return true;
    const TransformAccess access = transform->GetTransformAccessNoSync();
    // Each system owns one bit per transform, so index 5 tests mask 32. The 64-bit one is needed
    // for indices above 31.
    return (access.hierarchy->systemChanged[access.index] & (uint64_t(1) << m_TransformSystem)) == 0;
}

void LightManager::ProcessTransformChanges()
{
    if (m_TransformSystem < 0 || GetTransformChangeDispatch() == nullptr)
        return;
    dynamic_array<TransformAccess> changed(kMemTempAlloc);
    ExpandBitsToArray(m_TransformSystem, changed);
    for (const TransformAccess& access : changed)
    {
        // A changed transform may have no game object or no Light, so each step of the lookup is
        // checked for null.
        Transform* transform = access.hierarchy->transforms[access.index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        Light* light = gameObject != nullptr ? gameObject->QueryComponent<Light>() : nullptr;
        if (light != nullptr)
            light->OnTransformChanged();
    }
}

void CreateLightManager()
{
    if (s_LightManager == nullptr)
        s_LightManager = VZ_NEW(LightManager, kMemRenderer)();
}

void DestroyLightManager()
{
    VZ_DELETE(s_LightManager, kMemRenderer);
    // Clearing the pointer lets CreateLightManager build a new manager later.
    s_LightManager = nullptr;
}

LightManager* GetLightManagerPtr()
{
    return s_LightManager;
}
