/*
 * Copies the falloff values into a heap block that can be freed ahead of the object: ReleaseData
 * nulls the pointer, so the destructor's later call finds nothing to free.
 */
#include "Runtime/Camera/VuruzInputLightFalloffTable.h"
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"

VuruzInputLightFalloffTable::VuruzInputLightFalloffTable(const float values[kGIFalloffTableSize])
    : RefcountedData(kMemGI), m_Data(static_cast<float*>(VZ_MALLOC(kMemGI, sizeof(float) * kGIFalloffTableSize)))
{
    std::memcpy(m_Data, values, sizeof(float) * kGIFalloffTableSize);
}

void VuruzInputLightFalloffTable::ReleaseData()
{
    if (m_Data != nullptr)
        VZ_FREE(kMemGI, m_Data);
    m_Data = nullptr;
}

VuruzInputLightFalloffTable::~VuruzInputLightFalloffTable()
{
    ReleaseData();
}
