#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Utilities/DynamicArray.h"

class GpuProgram;
class Shader;
struct CreateGpuProgramOutput;

// A parsed shader of passCount passes named "P", each a vertex and a fragment program of the Metal
// type without code: enough for materials and pass application on the recording device once
// MakeEmptyGpuProgram is the Metal program factory.
Shader& MakePlainTestShader(const char* name, int passCount);
// One such pass under the given name.
SerializedPass MakePlainTestPass(const char* name);
// A property of a type SerializedProperty::kColor ... with its default value; textures default to white.
struct TestShaderProperty
{
    const char* name;
    int32_t type;
    float x, y, z, w;
};
// The serialized form of a shader with the properties and one plain pass, and that shader parsed.
SerializedShader MakePropertyTestShaderForm(const std::vector<TestShaderProperty>& properties);
Shader& MakePropertyTestShader(const char* name, const std::vector<TestShaderProperty>& properties);
// A shader object made from the serialized form and parsed.
Shader& MakeParsedTestShader(const SerializedShader& serialized);
GpuProgram* MakeEmptyGpuProgram(int32_t type, const dynamic_array<uint8_t>& code, CreateGpuProgramOutput& output);
