#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Shaders/ComputeShaderTypes.h"
#include "Tools/DataTool/SerializedFileWriter.h"

// A compute shader as the data tool writes it: a name and the variants, one per graphics API and
// level, stored through ComputeShader's own transfer.
struct ComputeShaderDescription
{
    std::string name = "ComputeShader";
    dynamic_array<ComputeShaderVariant> variants{kMemShader};
};

// The stored body (class 72). The class registry must be set up (the tool's start-up).
bool MakeComputeShaderBody(const ComputeShaderDescription& description, ObjectBody& body, std::string& error);
bool AddComputeShaderObject(SerializedFileWriter& writer, int64_t localID, const ComputeShaderDescription& description,
                            std::string* error = nullptr);
