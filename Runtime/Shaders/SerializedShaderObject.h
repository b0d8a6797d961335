#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include "Runtime/Shaders/SerializedShader.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// A reference field of the shader stream, held as the target's instance ID.
template <const char* (*TypeName)()> struct ShaderStreamReference
{
    int32_t instanceID = 0;
    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};
inline const char* ShaderReferenceTypeName()
{
    return "PPtr<Shader>";
}
inline const char* TextureReferenceTypeName()
{
    return "PPtr<Texture>";
}
typedef ShaderStreamReference<&ShaderReferenceTypeName> ShaderReference;
typedef ShaderStreamReference<&TextureReferenceTypeName> TextureReference;

// The per-platform compressed program blobs as stored: parallel tables over one byte vector.
struct ShaderBlobTables
{
    std::vector<uint32_t> platforms;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> compressedLengths;
    std::vector<uint32_t> decompressedLengths;
    std::vector<uint8_t> compressedBlob;
};

// The body of a class-48 object after its name: the parsed form, the blobs, references. Reading keeps
// only the decompressed blob of the running renderer; writing stores the held tables (none at run
// time, where compiled code is never written back) and marks the shader baked.
struct SerializedShaderObject
{
    core::string m_Name;
    // Null once the runtime form freed it; a write then stores an empty one and says so.
    std::unique_ptr<SerializedShader> m_ParsedForm{new SerializedShader()};
    ShaderBlobTables m_Tables;
    dynamic_array<uint8_t> m_Blob{kMemShader};
    std::vector<ShaderReference> m_Dependencies;
    std::vector<std::pair<core::string, TextureReference>> m_NonModifiableTextures;
    bool m_ShaderIsBaked = false;
    // The renderer whose blob a read keeps; -1: the real device's (4 without one).
    int32_t m_BlobRenderer = -1;

    static const char* GetTypeString() { return "Shader"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Entry `index` of the decompressed blob.
    bool GetSubProgramBlob(uint32_t index, const uint8_t*& data, uint32_t& length) const;
};
