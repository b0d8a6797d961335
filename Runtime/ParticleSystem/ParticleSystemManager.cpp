/*
 * Holds the single particle system manager and its stack of geometry job fences.
 * PushGeometryJobFence allocates a node per fence; SyncGeometryJobs pops them all, waits on each
 * and frees it, while DrainFences frees without waiting.
 */
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/SystemRandom.h"

namespace
{
ParticleSystemManager* s_Manager = nullptr;
ParticleGeometryCPUFenceWaiter s_CPUFenceWaiter = nullptr;

// The node must stay the first member: FreeNodes casts the AtomicNode pointers it pops straight
// back to this type.
struct GeometryFenceNode
{
    AtomicNode node;
    JobFence fence;
};

void FreeNodes(AtomicNode* node, bool wait)
{
    while (node != nullptr)
    {
        // Read before the holder is freed, since the link lives inside it.
        AtomicNode* next = node->Next();
        GeometryFenceNode* holder = reinterpret_cast<GeometryFenceNode*>(node);
        if (wait && !holder->fence.IsEmpty())
            SyncFence(holder->fence);
        holder->~GeometryFenceNode();
        VZ_FREE(kMemTempJobAlloc, holder);
        node = next;
    }
}
} // namespace

ParticleSystemManager::ParticleSystemManager()
    : systems(kMemManager), geometryCPUFence(0), random(Rand::FromSeed(0))
{
    systems.reserve(32);
    Rand entropy;
    // Without system random bytes the generator keeps its fixed seed of 0, so automatic seeds then
    // repeat from run to run.
    if (GetRandomBytes(&entropy, sizeof(entropy)))
        random = entropy;
}

ParticleSystemManager::~ParticleSystemManager()
{
    DrainFences();
}

void ParticleSystemManager::DrainFences()
{
    FreeNodes(geometryJobFences.PopAll(), false);
}

void ParticleSystemManager::SyncGeometryJobs()
{
    if (geometryCPUFence != 0)
    {
        if (s_CPUFenceWaiter != nullptr)
            s_CPUFenceWaiter(geometryCPUFence);
        geometryCPUFence = 0;
    }
    // Takes the whole stack at once; a fence pushed after this waits for the next call.
    FreeNodes(geometryJobFences.PopAll(), true);
}

void ParticleSystemManager::PushGeometryJobFence(const JobFence& fence)
{
    void* memory = VZ_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(GeometryFenceNode), alignof(GeometryFenceNode));
    GeometryFenceNode* holder = new (memory) GeometryFenceNode();
    holder->node._next = nullptr;
    holder->fence = fence;
    geometryJobFences.Push(&holder->node);
}

uint32_t ParticleSystemManager::NextRandomSeed()
{
    return random.Get();
}

ParticleSystemManager* GetParticleSystemManagerPtr()
{
    return s_Manager;
}

void CreateParticleSystemManager()
{
    // The 64 matches the alignment the class declares.
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW_ALIGNED(ParticleSystemManager, kMemManager, 64)();
}

void DestroyParticleSystemManager()
{
    if (s_Manager == nullptr)
        return;
    VZ_DELETE(s_Manager, kMemManager);
    s_Manager = nullptr;
}

void SetParticleGeometryCPUFenceWaiter(ParticleGeometryCPUFenceWaiter waiter)
{
    s_CPUFenceWaiter = waiter;
}

