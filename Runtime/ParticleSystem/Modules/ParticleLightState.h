#pragma once
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/SharedLightState.h"

// A particle's light: the template's settings block with the links of the lights module's pools.
// The links are plain data, so releasing it as a SharedLightState frees it whole.
struct ParticleLightState : public SharedLightState
{
    // The block lives under the particle label, so its side block moves there as well.
    explicit ParticleLightState(const SharedLightState& from) : SharedLightState(from), prev(nullptr), next(nullptr)
    {
        const MemLabelId copiedUnder = m_Label;
        m_Label = kMemParticles;
        if (m_ExtraBlock != nullptr)
        {
            uint8_t* block = static_cast<uint8_t*>(VZ_MALLOC(m_Label, kExtraBlockSize));
            std::memcpy(block, m_ExtraBlock, kExtraBlockSize);
            VZ_FREE(copiedUnder, m_ExtraBlock);
            m_ExtraBlock = block;
        }
    }

    ParticleLightState* prev;
    ParticleLightState* next;
};
