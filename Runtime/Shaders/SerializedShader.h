/*
 * Describes a shader as a tree of plain value types: a shader holds subshaders, these hold passes,
 * and a pass holds one program per stage with its variants. Each type pairs its fields with a
 * Transfer template, so a field added here also needs its place in that walk. Names inside a pass
 * exist twice, as text and as a number from the pass's table. BuildNameIndices has to run before a
 * pass is written and ResolveNameIndices after it is read, or the two disagree.
 */
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/SerializedShaderTransferHelpers.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Utilities/CoreString.h"

// The stored description of a shader ("m_ParsedForm"): properties, subshaders, passes, render states
// and the program variants with their parameter tables. Transfers visit the fields in stream order.
#define SERIALIZED_SHADER_TRANSFER(TypeName)                                                                           \
    static const char* GetTypeString() { return #TypeName; }                                                          \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

// m_NameIndex refers to the m_NameIndices table of the pass that holds the variant, so the number
// means nothing in another pass. The default of -1 can't be a position in a table and marks a
// number not yet given.
struct VectorParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    int32_t m_ArraySize = 0;
    int32_t m_Type = 0;
    // AddVectorParam takes this as an int32_t, but it is held in eight bits: only values from -128
    // to 127 survive the narrowing.
    int8_t m_Dim = 0;
    SERIALIZED_SHADER_TRANSFER(VectorParameter)
};

struct MatrixParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    int32_t m_ArraySize = 0;
    int32_t m_Type = 0;
    // The same eight-bit limit applies to the rowCount passed to AddMatrixParam.
    int8_t m_RowCount = 0;
    SERIALIZED_SHADER_TRANSFER(MatrixParameter)
};

struct StructParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    int32_t m_ArraySize = 0;
    int32_t m_StructSize = 0;
    // Members have names and name indices of their own, so code that walks the names of a variant
    // has to descend into these lists as well.
    std::vector<VectorParameter> m_VectorMembers;
    std::vector<MatrixParameter> m_MatrixMembers;
    SERIALIZED_SHADER_TRANSFER(StructParameter)
};

struct ConstantBuffer
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    // The variant has lists of the same parameter types beside its buffers, so a look-up by name
    // must decide whether it covers both places.
    std::vector<MatrixParameter> m_MatrixParams;
    std::vector<VectorParameter> m_VectorParams;
    std::vector<StructParameter> m_StructParams;
    int32_t m_Size = 0;
    SERIALIZED_SHADER_TRANSFER(ConstantBuffer)
};

struct TextureParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    int32_t m_SamplerIndex = -1;
    bool m_MultiSampled = false;
    int32_t m_Dim = 0;
    SERIALIZED_SHADER_TRANSFER(TextureParameter)
};

struct BufferBinding
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    SERIALIZED_SHADER_TRANSFER(BufferBinding)
};

struct UAVParameter
{
    core::string m_Name;
    int32_t m_NameIndex = -1;
    int32_t m_Index = -1;
    int32_t m_OriginalIndex = -1;
    SERIALIZED_SHADER_TRANSFER(UAVParameter)
};

struct SamplerParameter
{
    // Unlike the other parameter types, a sampler carries no name and so takes no number in the
    // pass's name table.
    uint32_t sampler = 0;
    int32_t bindPoint = -1;
    SERIALIZED_SHADER_TRANSFER(SamplerParameter)
};

struct ShaderBindChannel
{
    int32_t source = 0;
    int32_t target = -1;
    SERIALIZED_SHADER_TRANSFER(ShaderBindChannel)
};

// Which mesh vertex channels feed which program inputs.
struct ParserBindChannels
{
    std::vector<ShaderBindChannel> m_Channels;
    // One bit per source: channels with sources 0 and 3 give 1 + 8 = 9. The field has 32 bits, so
    // a source must lie between 0 and 31.
    int32_t m_SourceMap = 0;

    // At most one entry per target; the source's bit is set whatever the target.
    void Bind(int32_t source, int32_t target);
    // Being const, this returns the mask without storing it; a caller that changed m_Channels
    // directly has to assign the result to m_SourceMap itself.
    int32_t ComputeSourceMap() const;
    SERIALIZED_SHADER_TRANSFER(ParserBindChannels)
};

// One compiled variant of one stage: its blob entry, keywords and parameter tables.
struct SerializedSubProgram
{
    // The underlying type is fixed so that the marker compares with m_BlobIndex as the same
    // unsigned type, without a sign conversion.
    enum : uint32_t
    {
        kNoBlobIndex = 0xFFFFFFFFu
    };

    uint32_t m_BlobIndex = kNoBlobIndex;
    ParserBindChannels m_Channels;
    // Each keyword takes sixteen bits, so the numbers that the pass's name table gives to keywords
    // must not exceed 65535. The list stands in for m_KeywordSet in the stream and must be rebuilt
    // when that set changes.
    std::vector<uint16_t> m_KeywordIndices;
    int32_t m_ShaderHardwareTier = 3;
    int32_t m_GpuProgramType = 0;
    std::vector<VectorParameter> m_VectorParams;
    std::vector<MatrixParameter> m_MatrixParams;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferBinding> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    std::vector<BufferBinding> m_ConstantBufferBindings;
    std::vector<UAVParameter> m_UAVParams;
    std::vector<SamplerParameter> m_Samplers;
    int32_t m_ShaderRequirements = 0;
    // Held in memory only; stored as m_KeywordIndices.
    ShaderKeywordSet m_KeywordSet;

    SerializedSubProgram();

    void AddConstantBuffer(const char* name, int32_t size);
    void AddVectorParam(const char* name, int32_t index, int32_t arraySize, int32_t type, int32_t dim);
    void AddMatrixParam(const char* name, int32_t index, int32_t arraySize, int32_t type, int32_t rowCount);
    void AddStructParam(const char* name, int32_t index, int32_t arraySize, int32_t structSize);
    void AddTextureParam(const char* name, int32_t index, int32_t samplerIndex, bool multiSampled, int32_t dim);
    void AddConstantBufferBinding(const char* name, int32_t index);
    void AddBufferParam(const char* name, int32_t index);
    void AddUAVParam(const char* name, int32_t index, int32_t originalIndex);
    void AddSamplerParam(uint32_t sampler, int32_t bindPoint);

    static const char* GetTypeString() { return "SerializedSubProgram"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SerializedProgram
{
    // Variants are held by value: adding one can move the others, so a pointer or reference to an
    // element must not be kept across an insertion.
    std::vector<SerializedSubProgram> m_SubPrograms;
    SERIALIZED_SHADER_TRANSFER(SerializedProgram)
};

// A literal value, or (name not "<noninit>") the material property that supplies it.
struct SerializedShaderFloatValue
{
    float val = 0.0f;
    FastPropertyName name;

    SerializedShaderFloatValue() = default;
    // Explicit, so a bare float does not turn into a state value unnoticed; the defaults of the
    // blend state below use braces for this reason.
    explicit SerializedShaderFloatValue(float value) : val(value) {}
    SERIALIZED_SHADER_TRANSFER(SerializedShaderFloatValue)
};

struct SerializedShaderVectorValue
{
    // Each component can name its own property, in addition to the name for the whole vector.
    SerializedShaderFloatValue x, y, z, w;
    FastPropertyName name;
    SERIALIZED_SHADER_TRANSFER(SerializedShaderVectorValue)
};

struct SerializedShaderRTBlendState
{
    SerializedShaderFloatValue srcBlend{1.0f};
    SerializedShaderFloatValue destBlend{0.0f};
    SerializedShaderFloatValue srcBlendAlpha{1.0f};
    SerializedShaderFloatValue destBlendAlpha{0.0f};
    SerializedShaderFloatValue blendOp{0.0f};
    SerializedShaderFloatValue blendOpAlpha{0.0f};
    // 15 is binary 1111: the four lowest bits of the mask start out set.
    SerializedShaderFloatValue colMask{15.0f};
    SERIALIZED_SHADER_TRANSFER(SerializedShaderRTBlendState)
};

struct SerializedStencilOp
{
    SerializedShaderFloatValue pass, fail, zFail, comp;
    SERIALIZED_SHADER_TRANSFER(SerializedStencilOp)
};

struct SerializedShaderState
{
    core::string m_Name;
    // A fixed array, so all eight entries exist with their defaults even while rtSeparateBlend is
    // false.
    SerializedShaderRTBlendState rtBlend[8];
    bool rtSeparateBlend = false;
    // These start at 0 through the default of SerializedShaderFloatValue, unlike the blend fields,
    // which set their own starting values.
    SerializedShaderFloatValue zClip, zTest, zWrite, culling, offsetFactor, offsetUnits, alphaToMask;
    SerializedStencilOp stencilOp, stencilOpFront, stencilOpBack;
    SerializedShaderFloatValue stencilReadMask, stencilWriteMask, stencilRef;
    SerializedShaderFloatValue fogStart, fogEnd, fogDensity;
    SerializedShaderVectorValue fogColor;
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;
    bool lighting = false;
    SERIALIZED_SHADER_TRANSFER(SerializedShaderState)
};

// The map treats two names as one key when neither sorts before the other, so this must stay a
// strict ordering that tells different names apart. Otherwise two names would share one number.
struct StringByteLess
{
    bool operator()(const core::string& a, const core::string& b) const;
};
typedef std::map<core::string, int32_t, StringByteLess> ShaderNameIndexMap;

struct SerializedPass
{
    enum
    {
        kPassNormal = 0,
        kPassUse = 1,
        kPassGrab = 2,
    };
    // The values are bit positions in m_ProgramMask, not masks. Vertex is bit 1 and fragment bit
    // 2, so a pass with both has the mask 2 + 4 = 6; all five stages give 62. Bit 0 belongs to no
    // stage.
    enum
    {
        kStageVertex = 1,
        kStageFragment,
        kStageGeometry,
        kStageHull,
        kStageDomain,
    };

    ShaderNameIndexMap m_NameIndices;
    int32_t m_Type = kPassNormal;
    SerializedShaderState m_State;
    uint32_t m_ProgramMask = 0;
    // All five programs exist in each pass, so an object being there says nothing about the stage
    // being used; m_ProgramMask does.
    SerializedProgram progVertex, progFragment, progGeometry, progHull, progDomain;
    bool m_HasInstancingVariant = false;
    bool m_HasProceduralInstancingVariant = false;
    core::string m_UseName;
    core::string m_Name;
    core::string m_TextureName;
    SerializedTagMap m_Tags;

    // Stage bit i (1 vertex .. 5 domain); null for other bits.
    SerializedProgram* GetProgram(int stage);
    // Numbers every parameter and keyword name of the present stages into m_NameIndices (before a write).
    void BuildNameIndices();
    // Restores names and keyword sets from the indices (after a read).
    void ResolveNameIndices();
    SERIALIZED_SHADER_TRANSFER(SerializedPass)
};

int GetOrAddNameIndex(ShaderNameIndexMap& table, const core::string& name);

struct SerializedTextureProperty
{
    core::string m_DefaultName;
    int32_t m_TexDim = 0;
    SERIALIZED_SHADER_TRANSFER(SerializedTextureProperty)
};

struct SerializedProperty
{
    enum
    {
        kColor = 0,
        kVector = 1,
        kFloat = 2,
        kRange = 3,
        kTexture = 4,
    };
    core::string m_Name;
    core::string m_Description;
    std::vector<core::string> m_Attributes;
    int32_t m_Type = 0;
    uint32_t m_Flags = 0;
    // Numeric and texture defaults are both present whatever the kind of property, so read m_Type
    // before using either.
    float m_DefValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SerializedTextureProperty m_DefTexture;
    SERIALIZED_SHADER_TRANSFER(SerializedProperty)
};

struct SerializedProperties
{
    std::vector<SerializedProperty> m_Props;
    SERIALIZED_SHADER_TRANSFER(SerializedProperties)
};

struct SerializedSubShader
{
    std::vector<SerializedPass> m_Passes;
    SerializedTagMap m_Tags;
    int32_t m_LOD = 0;
    SERIALIZED_SHADER_TRANSFER(SerializedSubShader)
};

struct SerializedShaderDependency
{
    core::string from;
    core::string to;
    SERIALIZED_SHADER_TRANSFER(SerializedShaderDependency)
};

// SerializedShaderObject owns this tree, and Shader::Parse frees it once the runtime form is
// built. Whatever is built from it must copy what it needs, because pointers into the tree do not
// outlast the parse.
struct SerializedShader
{
    SerializedProperties m_PropInfo;
    std::vector<SerializedSubShader> m_SubShaders;
    // When not empty, this name wins over the one set through Shader::SetName.
    core::string m_Name;
    core::string m_CustomEditorName;
    core::string m_FallbackName;
    std::vector<SerializedShaderDependency> m_Dependencies;
    bool m_DisableNoSubshadersMessage = false;
    SERIALIZED_SHADER_TRANSFER(SerializedShader)
};

#undef SERIALIZED_SHADER_TRANSFER
