/*
 * Creates, fills and releases the property sheet behind a script's block; the reference Create
 * returns belongs to the caller until Destroy.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace MaterialPropertyBlockScripting
{
ShaderPropertySheet* Create()
{
    ShaderPropertySheet* block = CreatePropertySheet(kMemRenderer);
    block->SetFlag(true);
    return block;
}

void Destroy(ShaderPropertySheet* block)
{
    // Drops one reference only, so other holders keep the sheet.
    if (block != nullptr)
        block->Release();
}

bool SetFloat(ShaderPropertySheet* block, FastPropertyName name, float value)
{
    if (block == nullptr)
        return false;
    block->SetFloat(name, 0, value);
    return true;
}
} // namespace MaterialPropertyBlockScripting
