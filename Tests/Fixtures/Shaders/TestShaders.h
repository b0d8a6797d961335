#pragma once
#include <cstdint>
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class Shader;
struct CreateGpuProgramOutput;
struct SerializedPass;
struct SerializedShader;

// A parsed shader of passCount passes named "P", each a vertex and a fragment program of the Metal
// type without code: enough for materials and pass application on the recording device once
// MakeEmptyGpuProgram is the Metal program factory.
Shader& MakePlainTestShader(const char* name, int passCount);
// One such pass under the given name.
SerializedPass MakePlainTestPass(const char* name);
// A shader object made from the serialized form and parsed.
Shader& MakeParsedTestShader(const SerializedShader& serialized);
GpuProgram* MakeEmptyGpuProgram(int32_t type, const dynamic_array<uint8_t>& code, CreateGpuProgramOutput& output);
