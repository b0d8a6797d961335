#include "Runtime/Camera/Blit.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
const char* const kBlitShaderNames[kBuiltinBlitMaterialCount] = {
    "Hidden/BlitCopy",
    "Hidden/VR/BlitTexArraySlice",
    "Hidden/BlitCopyDepth",
    "Hidden/ConvertTexture",
    "Hidden/BlitToDepth",
    "Hidden/BlitToDepth_MSAA",
    "Hidden/VR/BlitTexArraySliceToDepth",
    "Hidden/VR/BlitTexArraySliceToDepth_MSAA",
};

// Hidden and never saved.
const int32_t kBlitMaterialHideFlags = 61;

Material* s_BlitMaterials[kBuiltinBlitMaterialCount] = {};
} // namespace

const char* GetBlitMaterialShaderName(int32_t slot)
{
    return slot >= 0 && slot < kBuiltinBlitMaterialCount ? kBlitShaderNames[slot] : nullptr;
}

Material* GetBlitMaterial(int32_t slot)
{
    if (slot < 0 || slot >= kBuiltinBlitMaterialCount)
        return nullptr;
    if (s_BlitMaterials[slot] != nullptr)
        return s_BlitMaterials[slot];
    ScriptMapper* mapper = GetScriptMapper();
    Object* found = mapper != nullptr ? mapper->FindShader(core::string(kBlitShaderNames[slot])) : nullptr;
    if (found == nullptr || !found->Is<Shader>())
    {
        ErrorString("Unable to blit. Shader is not yet initialized!");
        return nullptr;
    }
    s_BlitMaterials[slot] = Material::CreateMaterial(static_cast<Shader*>(found), kBlitMaterialHideFlags);
    return s_BlitMaterials[slot];
}

Material* GetConvertTextureMaterial()
{
    return GetBlitMaterial(kBlitMaterialConvertTexture);
}

void ClearBlitMaterials()
{
    for (Material*& material : s_BlitMaterials)
        material = nullptr;
}

int32_t SelectBlitMaterialSlot(const Texture* source)
{
    if (source == nullptr || !source->Is<RenderTexture>())
        return kBlitMaterialCopy;
    return static_cast<const RenderTexture*>(source)->IsDepthTexture() ? kBlitMaterialCopyDepth : kBlitMaterialCopy;
}

bool ResolveBlitPassRange(int32_t passIndex, int32_t passCount, const char* materialName, int32_t& firstPass,
                          int32_t& endPass)
{
    if (passIndex == -1)
    {
        firstPass = 0;
        endPass = passCount;
        return true;
    }
    if (passIndex >= 0 && passIndex < passCount)
    {
        firstPass = passIndex;
        endPass = passIndex + 1;
        return true;
    }
    ErrorString(Format("Invalid pass number (%d) for Graphics.Blit (Material \"%s\" with %d passes)", passIndex,
                       materialName != nullptr ? materialName : "", passCount)
                    .c_str());
    firstPass = endPass = 0;
    return false;
}
