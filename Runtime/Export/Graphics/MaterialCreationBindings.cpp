/*
 * Creates native materials for script wrappers that already exist, and copies properties and
 * keyword lists between scripts and materials. Each creation call picks a source (a shader,
 * another material or the default shader), makes the material and passes it to BindNewMaterial,
 * which ties it to the wrapper. The remaining calls work on a material that is already bound.
 */
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/BindingResults.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/ScriptingBackend/ScriptingArrays.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Does nothing when either side is null, so a creation that yields no material leaves the wrapper
// unbound instead of bound to null.
void BindNewMaterial(ScriptingObjectPtr self, Material* material)
{
    if (material != nullptr && self != nullptr)
        BindScriptingWrapper(self, material);
}
} // namespace

void InternalCalls::Material_CreateWithShader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    // A missing shader is the caller's argument fault; the wrapper stays unbound.
    Shader* source = GetOptionalEngineObject<Shader>(shader);
    if (source == nullptr)
        scripting_raise_exception(CreateArgumentNullException("shader"));
    BindNewMaterial(self, Material::CreateMaterial(source, 0));
}

void InternalCalls::Material_CreateWithMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    Material* original = GetOptionalEngineObject<Material>(source);
    // Raised before anything is created; the copy below dereferences the original and relies on
    // the raise not returning.
    if (original == nullptr)
        scripting_raise_exception(CreateArgumentNullException("source"));
    BindNewMaterial(self, Material::CreateCopy(*original, 0));
}

void InternalCalls::Material_CreateWithString(ScriptingObjectPtr self)
{
    ErrorString("Trying to create a material from string - this is no longer supported.");
    // The script still gets a usable material: one of the error shader.
    BindNewMaterial(self, Material::CreateMaterial(Shader::GetDefault(), 0));
}

void InternalCalls::Material_CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr source)
{
    Material& material = GetRequiredEngineObject<Material>(self);
    Material* other = GetOptionalEngineObject<Material>(source);
    // Unlike the constructors, a null source here is only logged, and the target material keeps
    // its properties.
    if (other == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    material.CopyPropertiesFromMaterial(*other);
}

ScriptingArrayPtr InternalCalls::Material_GetShaderKeywords(ScriptingObjectPtr self)
{
    // Held in a local because the array creation reads the strings through names.data(), which
    // must stay valid until it returns.
    const std::vector<core::string> names = GetRequiredEngineObject<Material>(self).GetShaderKeywordNames();
    return CreateScriptingArrayOfStrings(names.data(), names.size());
}

void InternalCalls::Material_SetShaderKeywords(ScriptingObjectPtr self, ScriptingArrayPtr keywords)
{
    Material& material = GetRequiredEngineObject<Material>(self);
    std::vector<core::string> names;
    // A null array counts as zero names, so the material is still called, with an empty list.
    const uint32_t count = keywords != nullptr ? scripting_array_length_u32(keywords) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        // A null element is an empty name, which the keyword text drops.
        ScriptingStringPtr name = *GetScriptingArrayStringElementPtr(keywords, i);
        // Every element keeps its place in the list: { "A", null, "B" } hands over three names,
        // the second one empty.
        names.push_back(name != nullptr ? ScriptingStringToCppString(name) : core::string());
    }
    material.SetShaderKeywordNames(names);
}
