#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class Shader;
struct CreateGpuProgramOutput;

// A parsed shader of passCount passes named "P", each a vertex and a fragment program of the Metal
// type without code: enough for materials and pass application on the recording device once
// MakeEmptyGpuProgram is the Metal program factory.
Shader& MakePlainTestShader(const char* name, int passCount);
GpuProgram* MakeEmptyGpuProgram(int32_t type, const dynamic_array<uint8_t>& code, CreateGpuProgramOutput& output);
