#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"

class ComputeShader;

// What the managed shader and compute calls do once their arguments are unwrapped.
namespace ShaderScripting
{
// -1 for a null name; otherwise the name's id, registered when new.
int32_t PropertyToID(const char* name);
} // namespace ShaderScripting

namespace ComputeShaderScripting
{
// The kernel's index. On -1 `exceptionMessage` holds the text of the argument exception the bindings
// raise; otherwise it is left empty. A null name looks up the id -1.
int32_t FindKernel(ComputeShader& shader, const char* name, core::string& exceptionMessage);
} // namespace ComputeShaderScripting

namespace GraphicsScripting
{
// The most instances one DrawMeshInstanced call takes, on every device.
int32_t GetMaxDrawMeshInstanceCount();
} // namespace GraphicsScripting
