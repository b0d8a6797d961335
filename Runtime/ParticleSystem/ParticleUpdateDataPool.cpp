/*
 * Hands out update records by running number from separately allocated blocks, so a record keeps
 * its address while later ones are acquired.
 */
#include "Runtime/ParticleSystem/ParticleUpdateDataPool.h"
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"

ParticleUpdateDataPool::ParticleUpdateDataPool() : m_Blocks(kMemParticles), m_Used(0) {}

ParticleUpdateDataPool::~ParticleUpdateDataPool()
{
    for (void* block : m_Blocks)
        VZ_FREE(kMemParticles, block);
}

ParticleSystemUpdateData* ParticleUpdateDataPool::Acquire(ParticleSystem& system, float deltaTime)
{
    // With 64 records to a block, m_Used 130 gives block 2, slot 2. After Reset the old blocks are
    // reused, and one is added only past the last.
    const size_t block = m_Used / kBlockRecords;
    if (block == m_Blocks.size())
        m_Blocks.push_back(VZ_MALLOC_ALIGNED(kMemParticles, sizeof(ParticleSystemUpdateData) * kBlockRecords,
                                             alignof(ParticleSystemUpdateData) < 8 ? 8 : alignof(ParticleSystemUpdateData)));
    ParticleSystemUpdateData* slot =
        static_cast<ParticleSystemUpdateData*>(m_Blocks[block]) + (m_Used % kBlockRecords);
    ++m_Used;
    return new (slot) ParticleSystemUpdateData(system, deltaTime);
}
