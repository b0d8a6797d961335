/*
 * Covers shader lookup, property ids, compute kernels and the lifetime of native property blocks
 * for scripts. Managed strings are converted to native text on the way in, and results return as
 * wrappers, integers or raw handles.
 */
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/ComputeShaderScriptBindings.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

ScriptingObjectPtr InternalCalls::Shader_Find(ScriptingStringPtr name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    // Without a script mapper the lookup answers null, just as for a name that is not found.
    if (mapper == nullptr)
        return nullptr;
    Object* shader = mapper->FindShader(name != nullptr ? ScriptingStringToCppString(name) : core::string());
    return shader != nullptr ? GetOrCreateScriptingWrapper(shader) : nullptr;
}

int32_t InternalCalls::Shader_PropertyToID(ScriptingStringPtr name)
{
    // A null name gives -1 without asking for an id.
    if (name == nullptr)
        return -1;
    return ShaderScripting::PropertyToID(ScriptingStringToCppString(name).c_str());
}

int32_t InternalCalls::ComputeShader_FindKernel(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    ComputeShader& shader = GetRequiredEngineObject<ComputeShader>(self);
    core::string message;
    // A null name is still handed to FindKernel as a null pointer, so the error text comes from
    // one place.
    const int32_t kernel =
        name != nullptr ? ComputeShaderScripting::FindKernel(shader, ScriptingStringToCppString(name).c_str(), message)
                        : ComputeShaderScripting::FindKernel(shader, nullptr, message);
    // The message goes in as an argument of "%s", so percent signs in a kernel name are not taken
    // as formatting.
    if (kernel == -1)
        scripting_raise_exception(CreateArgumentException("%s", message.c_str()));
    return kernel;
}

intptr_t InternalCalls::MaterialPropertyBlock_CreateImpl()
{
    // The script side holds the sheet as an integer handle and must give it back through
    // DestroyImpl; nothing here keeps track of it.
    return reinterpret_cast<intptr_t>(MaterialPropertyBlockScripting::Create());
}

void InternalCalls::MaterialPropertyBlock_DestroyImpl(intptr_t sheet)
{
    MaterialPropertyBlockScripting::Destroy(reinterpret_cast<ShaderPropertySheet*>(sheet));
}

int32_t InternalCalls::Graphics_Internal_GetMaxDrawMeshInstanceCount()
{
    return GraphicsScripting::GetMaxDrawMeshInstanceCount();
}
