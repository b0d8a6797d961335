#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class GpuProgramParameters;
class ShaderFormSubProgram;
class ShaderPropertySheet;

enum
{
    kStageParameterStageCount = 6
};

// Writes the parameter values of a pass's stage programs into one buffer, stage after stage, with
// the values taken from sheet and then extra. Stages without an entry get null in all three
// outputs; the block pointers are set last, as the buffer may move while it grows.
void CollectStageParameters(dynamic_array<uint8_t>& buffer, GpuProgram* programs[kStageParameterStageCount],
                            const GpuProgramParameters* parameters[kStageParameterStageCount],
                            const uint8_t* blocks[kStageParameterStageCount],
                            ShaderFormSubProgram* const entries[kStageParameterStageCount],
                            const ShaderPropertySheet* sheet, const ShaderPropertySheet* extra);
