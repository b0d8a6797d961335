#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/GpuProgramParameters.h"

class ApiGLES;
class UniformBufferCacheGLES;

// The last values of a program's global (non-block) parameters, each with the stamp of its last change,
// so that a variant uploads only what changed since it last drew.
class UniformShadowGLES
{
public:
    struct Entry
    {
        int32_t name;
        uint32_t offset; // in 32-bit words into the values
        uint32_t stamp;
    };

    // Values start as a quiet NaN so that any first write differs; the first variant's locations are
    // filled from the parameters.
    void Init(const dynamic_array<GpuProgramParameters::ValueParam>& params, std::vector<int>& firstLocations);
    // One record of a parameter block's global run (count elements in the block's layout).
    void Write(size_t index, const GpuProgramParameters::ValueParam& param, const uint8_t* data, uint32_t count,
               uint32_t stamp);
    // Every value whose stamp is not older than lastUploadStamp, to the current GL program.
    void Upload(ApiGLES& api, uint32_t lastUploadStamp, const dynamic_array<GpuProgramParameters::ValueParam>& params,
                const std::vector<int>& locations) const;

    size_t GetEntryCount() const { return m_Entries.size(); }
    const Entry& GetEntry(size_t index) const { return m_Entries[index]; }
    const uint32_t* GetValues(size_t index) const { return m_Values.data() + m_Entries[index].offset; }

private:
    std::vector<Entry> m_Entries;
    std::vector<uint32_t> m_Values;
};

// 32-bit words one element of a parameter takes in the shadow.
uint32_t ShadowWordsPerElement(const GpuProgramParameters::ValueParam& param);
// Bytes one element of a parameter takes in a parameter block: 4 for scalars, 16 for vectors, 64 for matrices.
uint32_t BlockBytesPerElement(const GpuProgramParameters::ValueParam& param);
// One record of a constant buffer's run, into the device's CPU copy of that buffer at the parameter's offset.
void WriteConstantBufferValue(UniformBufferCacheGLES& buffers, int bufferIndex,
                              const GpuProgramParameters::ValueParam& param, const uint8_t* data, uint32_t count);
