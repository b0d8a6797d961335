#pragma once
#include <cstdint>

class ShaderFormShader;

// What program creation and the runtime form ask of a loaded shader object; the shader objects
// implement it. Null stands for no shader ("<unknown shader>" in messages).
class ShaderObjectInterface
{
public:
    virtual ~ShaderObjectInterface() {}
    virtual const char* GetShaderName() const = 0;
    // Entry `index` of the shader's decompressed program blob.
    virtual bool GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const = 0;
    // The shader named by a use-pass, a fallback or a dependency, or null.
    virtual ShaderObjectInterface* FindReferencedShader(const char* name) const = 0;
    // The runtime form of the shader, or of the error shader for a shader without one; may be null.
    virtual ShaderFormShader* GetShaderForm() const = 0;
};
