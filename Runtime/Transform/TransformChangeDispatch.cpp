#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
TransformChangeDispatch* s_Dispatch = nullptr;

void CreateDispatch(void*)
{
    if (s_Dispatch == nullptr)
        s_Dispatch = VZ_NEW(TransformChangeDispatch, kMemDefault)();
}

void DestroyDispatch(void*)
{
    VZ_DELETE(s_Dispatch, kMemDefault);
    s_Dispatch = nullptr;
}

// Before the classes register: the Transform class registers its hasChanged system here.
StaticInitRegistration s_DispatchRegistration(&CreateDispatch, &DestroyDispatch, -2);
} // namespace

TransformChangeDispatch* GetTransformChangeDispatch()
{
    return s_Dispatch;
}

TransformChangeDispatch::TransformChangeDispatch()
    : m_ChangedSystems(0), m_ChangedHierarchies(kMemDynamicArray), m_KindSystems{}, m_RegisteredSystems(0),
      m_TypeFilteredSystems(0), m_HasChangedSystemMask(0)
{
}

TransformChangeDispatch::~TransformChangeDispatch() {}

int32_t TransformChangeDispatch::RegisterSystem(const char* name, uint32_t kinds)
{
    int32_t index = -1;
    for (int32_t i = 0; i < kMaxSystems; ++i)
    {
        if ((m_RegisteredSystems & (uint64_t(1) << i)) == 0)
        {
            index = i;
            break;
        }
    }
    if (index < 0)
    {
        ErrorString(FormatString("Only up to %d systems are supported in TransformChangeDispatch", kMaxSystems).c_str());
        return -1;
    }
    const uint64_t bit = uint64_t(1) << index;
    m_SystemNames[index].assign(name);
    m_RegisteredSystems |= bit;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            m_KindSystems[kind] |= bit;
    }
    return index;
}

void TransformChangeDispatch::UnregisterSystem(int32_t& systemIndex)
{
    if (systemIndex < 0 || systemIndex >= kMaxSystems)
        return;
    const uint64_t keep = ~(uint64_t(1) << systemIndex);
    m_SystemNames[systemIndex].clear();
    m_RegisteredSystems &= keep;
    m_ChangedSystems &= keep;
    for (uint64_t& mask : m_KindSystems)
        mask &= keep;
    m_TypeFilteredSystems &= keep;
    systemIndex = -1;
}

uint64_t TransformChangeDispatch::GetSystemsOfKinds(uint32_t kinds) const
{
    uint64_t systems = 0;
    for (int kind = 0; kind < kKindCount; ++kind)
    {
        if ((kinds & (1u << kind)) != 0)
            systems |= m_KindSystems[kind];
    }
    return systems;
}

void TransformChangeDispatch::CacheKindMasks(TransformHierarchy& hierarchy) const
{
    hierarchy.selfLocalSystems = GetSystemsOfKinds(kTransformChangeSelfLocal);
    hierarchy.globalTSystems = GetSystemsOfKinds(kTransformChangeWorldT);
    hierarchy.globalRSystems = GetSystemsOfKinds(kTransformChangeWorldR);
    hierarchy.globalSSystems = GetSystemsOfKinds(kTransformChangeWorldS);
}

void TransformChangeDispatch::SetSystemInterested(TransformHierarchy& hierarchy, uint32_t node, int32_t system,
                                                  bool interested) const
{
    CacheKindMasks(hierarchy);
    const uint64_t bit = uint64_t(1) << system;
    if (interested)
    {
        hierarchy.systemInterested[node] |= bit;
        hierarchy.combinedSystemInterested |= bit;
    }
    else
    {
        hierarchy.systemChanged[node] &= ~bit;
        hierarchy.systemInterested[node] &= ~bit;
    }
}

bool TransformChangeDispatch::GetSystemInterested(const TransformHierarchy& hierarchy, uint32_t node,
                                                  int32_t system) const
{
    return (hierarchy.systemInterested[node] & (uint64_t(1) << system)) != 0;
}

void TransformChangeDispatch::QueueChangedHierarchy(TransformHierarchy& hierarchy)
{
    m_ChangedSystems |= hierarchy.combinedSystemChanged;
    // hasChanged alone is read straight from the node, so it never needs a collection pass.
    if (hierarchy.dispatchIndex == -1 && (hierarchy.combinedSystemChanged & ~m_HasChangedSystemMask) != 0)
    {
        hierarchy.dispatchIndex = static_cast<int32_t>(m_ChangedHierarchies.size());
        m_ChangedHierarchies.push_back(&hierarchy);
    }
}

void TransformChangeDispatch::RemoveHierarchy(TransformHierarchy& hierarchy)
{
    const int32_t index = hierarchy.dispatchIndex;
    if (index < 0 || static_cast<size_t>(index) >= m_ChangedHierarchies.size())
        return;
    TransformHierarchy* last = m_ChangedHierarchies.back();
    m_ChangedHierarchies[index] = last;
    last->dispatchIndex = index;
    m_ChangedHierarchies.pop_back();
    hierarchy.dispatchIndex = -1;
}
