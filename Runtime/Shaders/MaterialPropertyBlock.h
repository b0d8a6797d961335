#pragma once
#include "Runtime/Shaders/FastPropertyName.h"

class ShaderPropertySheet;

// The native side of a script's MaterialPropertyBlock: a property sheet of its own (label "Renderer").
// Renderers copy it when it is set, so the script may refill it at any time.
namespace MaterialPropertyBlockScripting
{
ShaderPropertySheet* Create();
// Gives up the script's reference; null is ignored.
void Destroy(ShaderPropertySheet* block);
// False (nothing written) for a block whose native sheet is gone: the caller raises the argument error.
bool SetFloat(ShaderPropertySheet* block, FastPropertyName name, float value);
} // namespace MaterialPropertyBlockScripting
