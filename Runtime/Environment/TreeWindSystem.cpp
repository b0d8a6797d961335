/*
 * Drives the wind states of the trees from the scene's wind zones. StartTreeWind creates the pool
 * and the system and puts WindUpdateStep into a player loop slot; that step passes the current
 * time through UpdateTreeWinds to TreeWindSystem::Update. Registered states belong to their
 * callers and feel the global wind, while local ones live in pool records on a linked list and
 * also feel the zones around their box. A state is advanced only if RequestUpdate marked it since
 * the last update; otherwise just its time is set.
 */
#include "Runtime/Environment/TreeWindSystem.h"
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/IWind.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

// The pool's element size is a fixed number, so a member added to LocalTreeWind or SpeedTreeWind
// can outgrow it; this stops the build when that happens.
static_assert(sizeof(LocalTreeWind) <= TreeWindSystem::kLocalWindElementSize, "a local wind fits its pool element");

namespace
{
// Zones of this mode act on the whole scene, those of the other only near a tree.
constexpr int32_t kSceneWindMode = 0;
constexpr int32_t kLocalWindMode = 1;
const AABB kWholeScene(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1e30f, 1e30f, 1e30f));

// Indexed by SpeedTreeWind output number, so the order here must match that enum.
FastPropertyName s_WindConstantNames[SpeedTreeWind::kOutputCount] = {
    FastPropertyName("_ST_WindVector"),          FastPropertyName("_ST_WindGlobal"),
    FastPropertyName("_ST_WindBranch"),          FastPropertyName("_ST_WindBranchTwitch"),
    FastPropertyName("_ST_WindBranchWhip"),      FastPropertyName("_ST_WindBranchAnchor"),
    FastPropertyName("_ST_WindBranchAdherences"), FastPropertyName("_ST_WindTurbulences"),
    FastPropertyName("_ST_WindLeaf1Ripple"),     FastPropertyName("_ST_WindLeaf1Tumble"),
    FastPropertyName("_ST_WindLeaf1Twitch"),     FastPropertyName("_ST_WindLeaf2Ripple"),
    FastPropertyName("_ST_WindLeaf2Tumble"),     FastPropertyName("_ST_WindLeaf2Twitch"),
    FastPropertyName("_ST_WindFrondRipple"),
};
FastPropertyName s_WindAnimationName("_ST_WindAnimation");
FastPropertyName s_WindEnabledName("_WindEnabled");

TreeWindSystem* s_System = nullptr;
MemoryPool* s_LocalWindPool = nullptr;
uint32_t s_FullSetHash = 0;
uint32_t s_ReducedSetHash = 0;

// Builds a throwaway sheet holding _WindEnabled and the listed constants, all zero, and keeps
// nothing but its hash. The outputs are indices into s_WindConstantNames.
uint32_t HashWindSet(const int* outputs, int count)
{
    ShaderPropertySheet* sheet = VZ_NEW(ShaderPropertySheet, kMemTerrain)(kMemTerrain);
    sheet->SetFloat(s_WindEnabledName, 0, 0.0f);
    for (int i = 0; i < count; ++i)
        sheet->SetVector(s_WindConstantNames[outputs[i]], Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0);
    sheet->ComputeHash();
    const uint32_t hash = sheet->GetHash();
    sheet->Release();
    return hash;
}

void WindUpdateStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    UpdateTreeWinds(time != nullptr ? time->GetCurTime() : 0.0);
}

void StartTreeWind(void*)
{
    // The pool comes first because the system is given it at construction and draws its local
    // records from it.
    s_LocalWindPool = VZ_NEW(MemoryPool, kMemTerrain)(kMemTerrain, false, "SpeedTreeLocalWind",
                                                      TreeWindSystem::kLocalWindElementSize, 32 * 1024, 16);
    s_System = VZ_NEW(TreeWindSystem, kMemTerrain)(s_LocalWindPool);

    int full[SpeedTreeWind::kOutputCount];
    for (int i = 0; i < SpeedTreeWind::kOutputCount; ++i)
        full[i] = i;
    const int reduced[] = {SpeedTreeWind::kWindVector, SpeedTreeWind::kWindGlobal,
                           SpeedTreeWind::kWindBranchAdherences};
    s_FullSetHash = HashWindSet(full, SpeedTreeWind::kOutputCount);
    s_ReducedSetHash = HashWindSet(reduced, 3);

    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_WindUpdate] = &WindUpdateStep;
}

void StopTreeWind(void*)
{
    // The slot is cleared only while it still holds this step, so a function installed there by
    // other code is left in place.
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreUpdate_WindUpdate];
    if (slot == &WindUpdateStep)
        slot = nullptr;
    // The system goes before the pool, since its destructor returns the remaining local records to
    // that pool.
    VZ_DELETE(s_System, kMemTerrain);
    s_System = nullptr;
    VZ_DELETE(s_LocalWindPool, kMemTerrain);
    s_LocalWindPool = nullptr;
}

StaticInitRegistration s_TreeWindRegistration(&StartTreeWind, &StopTreeWind, 1);
} // namespace

// The global wind's time starts at -1 and the current time at 0; being unequal, they make the
// first Update query the wind.
TreeWindSystem::TreeWindSystem(MemoryPool* localWindPool)
    : m_LocalWindPool(localWindPool), m_Entries(kMemTerrain), m_LocalWinds(nullptr),
      m_GlobalWind(0.0f, 0.0f, 0.0f), m_GlobalWindTime(-1.0), m_CurrentTime(0.0)
{
}

TreeWindSystem::~TreeWindSystem()
{
    // Each call unlinks the head of the list, so the loop ends once the list is empty. Registered
    // states are not touched, as their callers own them.
    while (m_LocalWinds != nullptr)
        DestroyLocalWind(m_LocalWinds);
}

void TreeWindSystem::AddWind(SpeedTreeWind& wind)
{
    m_Entries.push_back(Entry{&wind, false});
}

// Drops the first matching entry and keeps the order of the rest; an unknown state is ignored.
// Remove a state before it is destroyed, because the entry holds a bare pointer that Update
// dereferences.
void TreeWindSystem::RemoveWind(SpeedTreeWind& wind)
{
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].wind == &wind)
        {
            m_Entries.erase(m_Entries.begin() + i);
            return;
        }
    }
}

// Searches both lists, since a caller holds only the wind state and a local one sits inside its
// record. A state found in neither is ignored, and repeated requests before an update count as
// one.
void TreeWindSystem::RequestUpdate(SpeedTreeWind& wind)
{
    for (Entry& entry : m_Entries)
    {
        if (entry.wind == &wind)
            entry.updateRequested = true;
    }
    for (LocalTreeWind* record = m_LocalWinds; record != nullptr; record = record->next)
    {
        if (&record->wind == &wind)
            record->updateRequested = true;
    }
}

LocalTreeWind* TreeWindSystem::CreateLocalWind(const AABB& bounds)
{
    void* memory = m_LocalWindPool != nullptr ? m_LocalWindPool->Allocate(sizeof(LocalTreeWind)) : nullptr;
    if (memory == nullptr)
        return nullptr;
    // Placement new links the record to the old head, so the newest record comes first. It starts
    // unmarked and needs RequestUpdate before it is advanced.
    LocalTreeWind* record = new (memory) LocalTreeWind{bounds, m_LocalWinds, SpeedTreeWind(), false};
    m_LocalWinds = record;
    return record;
}

void TreeWindSystem::DestroyLocalWind(LocalTreeWind* record)
{
    // Walking the links rather than the records lets the head be unlinked like any other. A record
    // that is not on the list is left alone.
    for (LocalTreeWind** link = &m_LocalWinds; *link != nullptr; link = &(*link)->next)
    {
        if (*link == record)
        {
            *link = record->next;
            // The record was built with placement new in pool memory, so its destructor must be
            // called by hand before the memory goes back.
            record->~LocalTreeWind();
            m_LocalWindPool->Deallocate(record);
            return;
        }
    }
}

void TreeWindSystem::Apply(SpeedTreeWind& wind, const Vector3f& force, double now)
{
    // Splits the force into unit direction and strength: (3, 0, 4) gives (0.6, 0, 0.8) and 5. A
    // near-zero force has no usable direction and dividing by its length would blow up, so the old
    // target direction stays and the strength becomes 0.
    const float length = Magnitude(force);
    if (length <= 1e-6f)
        wind.SetDirectionAndStrength(wind.GetTargetDirection(), 0.0f);
    else
        wind.SetDirectionAndStrength(force / length, length);
    wind.Advance(true, now);
}

void TreeWindSystem::Update(double now)
{
    IWind* service = GetIWind();
    // m_CurrentTime still holds the previous update's time here, as it is set at the end. With a
    // new system updated three times at time 5, the first two calls query the wind and the third
    // reuses it.
    if (m_GlobalWindTime != m_CurrentTime)
    {
        m_GlobalWind = service != nullptr ? service->ComputeWindDirection(kWholeScene, kSceneWindMode)
                                          : Vector3f(0.0f, 0.0f, 0.0f);
        m_GlobalWindTime = m_CurrentTime;
    }
    for (Entry& entry : m_Entries)
    {
        if (entry.updateRequested)
        {
            Apply(*entry.wind, m_GlobalWind, now);
            entry.updateRequested = false;
        }
        else
            entry.wind->SetTime(now);
    }
    for (LocalTreeWind* record = m_LocalWinds; record != nullptr; record = record->next)
    {
        if (record->updateRequested)
        {
            // Local zones add to the global wind: (1, 0, 0) and (0, 0, 2) give (1, 0, 2).
            Vector3f force = m_GlobalWind;
            if (service != nullptr)
                force = force + service->ComputeWindDirection(record->bounds, kLocalWindMode);
            Apply(record->wind, force, now);
            record->updateRequested = false;
        }
        else
            record->wind.SetTime(now);
    }
    m_CurrentTime = now;
}

// The output must lie in 0 to 14.
const FastPropertyName& GetSpeedTreeWindPropertyName(int output)
{
    return s_WindConstantNames[output];
}

TreeWindSystem* GetTreeWindSystem()
{
    return s_System;
}

MemoryPool* GetSpeedTreeLocalWindPool()
{
    return s_LocalWindPool;
}

uint32_t GetFullWindPropertySetHash()
{
    return s_FullSetHash;
}

uint32_t GetReducedWindPropertySetHash()
{
    return s_ReducedSetHash;
}

void UpdateTreeWinds(double now)
{
    if (s_System != nullptr)
        s_System->Update(now);
}
