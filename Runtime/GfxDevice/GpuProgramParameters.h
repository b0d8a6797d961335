#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/DynamicArray.h"

class ShaderPropertySheet;
struct DisplayListPatchTables;

// Which values, textures and buffers a GPU program reads and where its compiled code expects them.
// Filled once (by the shaders subsystem or a back end), finalised by ComputeShaderParamsSize, then
// only read, from any thread.
class GpuProgramParameters
{
public:
    enum ValueType : int32_t
    {
        kValueFloat = 0,
        kValueInt = 1,
        kValueBool = 2,
        kValueHalf = 3,
        kValueUInt = 5,
    };
    enum BuiltinMatrix
    {
        kBuiltinObjectToWorld = 0,
        kBuiltinWorldToObject,
        kBuiltinMatrixV,
        kBuiltinMatrixInvV,
        kBuiltinProjection,
        kBuiltinMatrixVP,
        kBuiltinMatrixCount
    };
    enum ValueGroup
    {
        kGroupScalars = 0,
        kGroupVectors = 1,
        kGroupMatrices = 2,
        kGroupCount = 3
    };
    enum ConstantBufferKind : int32_t
    {
        kConstantBufferOrdinary = 0,
        kConstantBufferInstancing = 1,
        kConstantBufferDeviceFilled = 2,
    };
    // Flags of AddValueParamWithFlags.
    enum : int32_t
    {
        kFlagMatrix = 1,
        kFlagBuiltinSlot = 2,
        // The same bit on any matrix: stored as an array of vec4 columns (cross-compiled GLSL).
        kFlagVectorized = 2,
    };

    struct ValueParam
    {
        int32_t name;
        int32_t index;
        int32_t arraySize;
        int32_t type;
        uint8_t rows;
        uint8_t columns;
        uint8_t isMatrix;
        // kFlagMatrix and kFlagVectorized as added (0 for plain values).
        uint8_t flags;
    };
    struct StructMember
    {
        int32_t name;
        int32_t offset;
        int32_t type;
        uint8_t rows;
        uint8_t columns;
    };
    struct StructParam
    {
        int32_t name;
        int32_t index;
        int32_t structSize;
        int32_t arraySize;
        dynamic_array<StructMember> members;
    };
    struct TextureParam
    {
        int32_t name;
        int32_t index;
        int32_t samplerIndex;
        uint8_t multisampled;
        int32_t dimension; // 1: any
    };
    struct UAVParam
    {
        int32_t name;
        int32_t index;
        int32_t originalIndex;
    };
    struct BufferParam
    {
        int32_t name;
        int32_t index;
        int32_t extra1;
        int32_t extra2;
    };
    struct ConstantBufferParam
    {
        int32_t name = -1;
        dynamic_array<ValueParam> values;
        std::vector<StructParam> structs;
        int32_t size = 0;
        int32_t bindIndex = -1;
        int32_t kind = kConstantBufferOrdinary;
        uint32_t groupCounts[kGroupCount] = {0, 0, 0};
    };
    struct BuiltinMatrixSlot
    {
        int32_t index = -1;
        uint16_t rows = 0;
        uint16_t columns = 0;
        uint64_t constantBufferKey = 0;
        uint8_t flag = 0;
    };

    typedef dynamic_array<int32_t> NameList;

    GpuProgramParameters();

    // A constant-buffer index below 0 selects the loose values; a struct index of -1 means the value is
    // not a struct member. Every resolved name that is -1 or untagged goes into names when given.
    void AddValueParam(const char* name, int32_t index, int32_t arraySize, int32_t type, int32_t columns,
                       int32_t constantBuffer, int32_t structIndex, NameList* names);
    void AddMatrixParam(const char* name, int32_t index, int32_t arraySize, int32_t type, int32_t rows,
                        int32_t columns, int32_t constantBuffer, int32_t structIndex, NameList* names);
    void AddValueParamWithFlags(const char* name, int32_t index, int32_t arraySize, int32_t type, int32_t rows,
                                int32_t columns, int32_t constantBuffer, int32_t structIndex, int32_t flags,
                                NameList* names);
    void AddTextureParam(const char* name, int32_t index, int32_t samplerIndex, bool multisampled, int32_t dimension,
                         NameList* names);
    void AddUAVParam(const char* name, int32_t index, int32_t originalIndex, NameList* names);
    void AddBufferParam(const char* name, int32_t index, NameList* names, int32_t extra1 = -1, int32_t extra2 = -1);
    void AddSampler(uint64_t sampler) { m_Samplers.push_back(sampler); }
    // Appends a constant buffer (size rounded up to 16) and answers its index.
    int32_t AddConstantBuffer(const char* name, int32_t size, int32_t bindIndex, int32_t kind);
    // Appends an array of structs to a constant buffer and answers its index there.
    int32_t AddStructParam(int32_t constantBuffer, const char* name, int32_t index, int32_t structSize,
                           int32_t arraySize);

    // Sorts every value list, stores the group counts and the block size. Nothing may be added after.
    void ComputeShaderParamsSize();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    const uint32_t* GetGroupCounts() const { return m_GroupCounts; }
    const dynamic_array<ValueParam>& GetValueParams() const { return m_ValueParams; }
    const std::vector<TextureParam>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<UAVParam>& GetUAVParams() const { return m_UAVParams; }
    const dynamic_array<BufferParam>& GetBufferParams() const { return m_BufferParams; }
    dynamic_array<BufferParam>& GetBufferParams() { return m_BufferParams; }
    const dynamic_array<uint64_t>& GetSamplers() const { return m_Samplers; }
    const std::vector<ConstantBufferParam>& GetConstantBuffers() const { return m_ConstantBuffers; }
    std::vector<ConstantBufferParam>& GetConstantBuffers() { return m_ConstantBuffers; }
    const BuiltinMatrixSlot& GetBuiltinMatrixSlot(int32_t slot) const { return m_BuiltinMatrices[slot]; }

    // Appends this program's complete parameter block to output (GpuProgramParametersPrepare.h).
    void PrepareValues(const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet,
                       dynamic_array<uint8_t>& output, uint64_t baseOffset, DisplayListPatchTables* patches,
                       bool* cannotPatch) const;

    // The six built-in matrix names, in slot order.
    static const char* GetBuiltinMatrixName(int32_t slot);

private:
    uint32_t m_GroupCounts[kGroupCount];
    uint32_t m_BlockSize;
    dynamic_array<ValueParam> m_ValueParams;
    std::vector<TextureParam> m_TextureParams;
    std::vector<UAVParam> m_UAVParams;
    dynamic_array<BufferParam> m_BufferParams;
    dynamic_array<uint64_t> m_Samplers;
    std::vector<ConstantBufferParam> m_ConstantBuffers;
    dynamic_array<int32_t> m_ExtraArray;
    std::vector<int32_t> m_ExtraVector;
    BuiltinMatrixSlot m_BuiltinMatrices[kBuiltinMatrixCount];
};
