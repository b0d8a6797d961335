#pragma once
#include <cstddef>
#include "Runtime/Utilities/DynamicArray.h"

class ParticleSystem;
struct ParticleSystemUpdateData;

// The update records of one frame's jobs, in blocks kept from frame to frame (so under the long-lived
// particle label, not the temporary job memory that is to be freed within frames): a thousand systems
// would otherwise take a thousand allocations on the main thread and as many frees on the workers.
// The main thread hands records out; a job only destroys the record it was given. Reset is for the
// start of the next frame, once every job of this one has been waited for.
class ParticleUpdateDataPool
{
public:
    ParticleUpdateDataPool();
    ~ParticleUpdateDataPool();
    ParticleUpdateDataPool(const ParticleUpdateDataPool&) = delete;
    ParticleUpdateDataPool& operator=(const ParticleUpdateDataPool&) = delete;

    ParticleSystemUpdateData* Acquire(ParticleSystem& system, float deltaTime);
    void Reset() { m_Used = 0; }

private:
    static const size_t kBlockRecords = 64;
    dynamic_array<void*> m_Blocks;
    size_t m_Used;
};
