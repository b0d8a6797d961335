/*
 * Turns the name strings of managed calls into property ids and kernel indices, the kernel lookup
 * taking its id from PropertyToID.
 */
#include "Runtime/Shaders/ComputeShaderScriptBindings.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Any DrawMeshInstanced batch is cut at this many instances.
const int32_t kMaxDrawMeshInstanceCount = 1023;
} // namespace

int32_t ShaderScripting::PropertyToID(const char* name)
{
    if (name == nullptr)
        return -1;
    return FastPropertyName(name).index;
}

int32_t ComputeShaderScripting::FindKernel(ComputeShader& shader, const char* name, core::string& exceptionMessage)
{
    FastPropertyName id;
    // Setting the index directly carries the -1 of a null name through, so the FastPropertyName
    // constructor is not given a null string here.
    id.index = ShaderScripting::PropertyToID(name);
    const int32_t kernel = shader.FindKernel(id);
    if (kernel == -1)
        exceptionMessage = FormatString("Kernel '%s' not found.", id.GetName());
    return kernel;
}

int32_t GraphicsScripting::GetMaxDrawMeshInstanceCount()
{
    return kMaxDrawMeshInstanceCount;
}
