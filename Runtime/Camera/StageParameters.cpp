/*
 * Gathers the constant data of up to six shader stages in one growing buffer, first appending and
 * noting offsets, then turning the offsets into pointers.
 */
#include "Runtime/Camera/StageParameters.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Shaders/GpuPrograms/ShaderFormSubProgram.h"

void CollectStageParameters(dynamic_array<uint8_t>& buffer, GpuProgram* programs[kStageParameterStageCount],
                            const GpuProgramParameters* parameters[kStageParameterStageCount],
                            const uint8_t* blocks[kStageParameterStageCount],
                            ShaderFormSubProgram* const entries[kStageParameterStageCount],
                            const ShaderPropertySheet* sheet, const ShaderPropertySheet* extra)
{
    size_t offsets[kStageParameterStageCount] = {};
    for (int stage = 0; stage < kStageParameterStageCount; ++stage)
    {
        programs[stage] = nullptr;
        parameters[stage] = nullptr;
        blocks[stage] = nullptr;
        ShaderFormSubProgram* entry = entries[stage];
        if (entry == nullptr)
            continue;
        // Earlier content is kept, so a stage starts at the current end: if the buffer held 48
        // bytes, its block begins at offset 48.
        offsets[stage] = buffer.size();
        const GpuProgramParameters& values = entry->GetParameters();
        values.PrepareValues(sheet, extra, buffer, 0, nullptr, nullptr);
        programs[stage] = entry->GetGpuProgram();
        parameters[stage] = &values;
    }
    // The pointers hold only until the buffer next grows. parameters refers to objects inside the
    // entries, which must outlive its use.
    for (int stage = 0; stage < kStageParameterStageCount; ++stage)
        if (parameters[stage] != nullptr)
            blocks[stage] = buffer.data() + offsets[stage];
}
