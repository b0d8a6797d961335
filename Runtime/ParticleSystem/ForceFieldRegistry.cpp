/*
 * Keeps two lists of force field pointers behind one static pointer: a plain list in the order of
 * adding, and one sorted by instance id for binary search. The lists exist between Create and
 * Destroy; outside that span adding and removing do nothing, and lookups give an empty list or
 * null. Fields are not owned, so each must be removed before it is destroyed. There is no locking
 * here, so calls must not overlap.
 */
#include "Runtime/ParticleSystem/ForceFieldRegistry.h"
#include <algorithm>
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
struct ForceFieldInstance
{
    int32_t instanceID;
    IParticleSystemForceField* field;
};

struct ForceFieldLists
{
    ForceFieldLists() : layerMask(kMemParticles), instances(kMemParticles) {}
    dynamic_array<IParticleSystemForceField*> layerMask;
    // Sorted by instance id.
    dynamic_array<ForceFieldInstance> instances;
};

ForceFieldLists* s_Lists = nullptr;

// The first entry whose id is not below instanceID: with ids 3, 7 and 9, asking for 5 gives the
// entry 7 and asking for 10 gives end(). Callers must check s_Lists for null and compare the id
// found.
ForceFieldInstance* LowerBound(int32_t instanceID)
{
    return std::lower_bound(s_Lists->instances.begin(), s_Lists->instances.end(), instanceID,
                            [](const ForceFieldInstance& a, int32_t id) { return a.instanceID < id; });
}
} // namespace

void ForceFieldRegistry::Create()
{
    if (s_Lists == nullptr)
        s_Lists = VZ_NEW(ForceFieldLists, kMemParticles)();
}

void ForceFieldRegistry::Destroy()
{
    VZ_DELETE(s_Lists, kMemParticles);
    // Back to null, so that later calls see no lists and Create can make new ones.
    s_Lists = nullptr;
}

const dynamic_array<IParticleSystemForceField*>& ForceFieldRegistry::GetLayerMaskFields()
{
    // Static, because the function returns a reference and needs something that outlives the call.
    static const dynamic_array<IParticleSystemForceField*> empty(kMemParticles);
    return s_Lists != nullptr ? s_Lists->layerMask : empty;
}

void ForceFieldRegistry::AddLayerMaskField(IParticleSystemForceField& field)
{
    if (s_Lists != nullptr)
        s_Lists->layerMask.push_back(&field);
}

void ForceFieldRegistry::RemoveLayerMaskField(IParticleSystemForceField& field)
{
    if (s_Lists == nullptr)
        return;
    dynamic_array<IParticleSystemForceField*>& list = s_Lists->layerMask;
    // Erases every occurrence of the pointer and keeps the order of the rest.
    list.erase(std::remove(list.begin(), list.end(), &field), list.end());
}

IParticleSystemForceField* ForceFieldRegistry::Resolve(int32_t instanceID)
{
    // Id 0 stands for no field; AddInstance refuses to store it.
    if (s_Lists == nullptr || instanceID == 0)
        return nullptr;
    ForceFieldInstance* it = LowerBound(instanceID);
    return it != s_Lists->instances.end() && it->instanceID == instanceID ? it->field : nullptr;
}

void ForceFieldRegistry::AddInstance(int32_t instanceID, IParticleSystemForceField& field)
{
    if (s_Lists == nullptr || instanceID == 0)
        return;
    ForceFieldInstance* it = LowerBound(instanceID);
    // A known id gets its pointer replaced, so ids stay unique; a new one goes in at the lower
    // bound, which keeps the list sorted.
    if (it != s_Lists->instances.end() && it->instanceID == instanceID)
        it->field = &field;
    else
        s_Lists->instances.insert(it, ForceFieldInstance{instanceID, &field});
}

void ForceFieldRegistry::RemoveInstance(int32_t instanceID)
{
    if (s_Lists == nullptr)
        return;
    ForceFieldInstance* it = LowerBound(instanceID);
    if (it != s_Lists->instances.end() && it->instanceID == instanceID)
        s_Lists->instances.erase(it);
}
