/*
 * Loads compute kernels for the running renderer, keeps their parameter values on the CPU and
 * hands both to the device at dispatch. AwakeFromLoad picks a stored variant, builds a program and
 * slot tables for each kernel, then lays the constant buffers end to end in one block. Direct
 * setters write into that block or the slot tables and strike the name from the lists that
 * PrepareDispatch fills from a property sheet, so explicit values win. A dispatch then checks the
 * resources, updates the buffers, binds and runs. Kernel states, resource lists and the variant's
 * kernels share one index.
 */
#include "Runtime/Shaders/ComputeShader.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/GfxDevice/BuiltinShaderNames.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Format.h"

namespace
{
const bool s_ComputeShaderHooksSet =
    SetNativeClassHooks(TypeRecords::ComputeShader,
                        NativeClassHooks{&NativeObjectFactory<ComputeShader>,
                                         static_cast<int32_t>(sizeof(ComputeShader)), nullptr, nullptr, nullptr});

const uint32_t kShaderCapsCompute = 0x4000;
const int32_t kDefaultTextureDimension = 2;
// FillValuesFromSheet casts the first three straight to ShaderSheetPropertyKind, so their numbers
// have to stay in step with that enum. The texture and buffer kinds only choose between the two
// resource lookups in FillResourcesFromSheet.
const int32_t kKindFloat = 0, kKindVector = 1, kKindMatrix = 2, kKindTexture = 3, kKindBuffer = 4;
// Larger than any device allows for one constant buffer; a stored size above it is corrupt.
const int32_t kMaxConstantBufferBytes = 64 * 1024;

// Both hooks start null and are tested at each use: without them no texture counts as memoryless,
// and a dispatch without a sheet has no global one to fall back on.
ComputeShaderHooks s_Hooks = {nullptr, nullptr};

bool IsOpenGLFamily(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x ||
           renderer == kGfxRendererOpenGLESOther;
}

int32_t CurrentRenderer()
{
    return IsGfxDevice() ? static_cast<int32_t>(GetGfxDevice().GetRenderer()) : static_cast<int32_t>(kGfxRendererNone);
}

void InsertParam(ComputeShaderParamMap& map, FastPropertyName name, int32_t kind, int32_t count)
{
    // An entry that is already there stays, so when two buffers declare the same name the first
    // one decides its kind and count.
    map.emplace(name, ComputeShaderParamKind{kind, count});
}

// Sheet values are floats; integer parameters get them truncated toward zero, saturated at the
// integer's range (an out-of-range conversion would be undefined).
int32_t FloatToInt(float value)
{
    if (std::isnan(value))
        return 0;
    // As a float this constant rounds up to 2147483648, so the test catches values from 2^31 on;
    // the next float below, 2147483520, still converts exactly. A fraction such as -2.7 becomes
    // -2.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t FloatToUInt(float value)
{
    if (std::isnan(value) || value <= 0.0f)
        return 0;
    if (value >= 4294967295.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(value);
}

// The bytes a parameter takes in its constant buffer.
int64_t ParamByteSize(const ComputeShaderParam& param)
{
    // A matrix takes 16 bytes per column and an array 16 per element, while a lone value is
    // packed: a 4 by 4 matrix gives 64, an array of three scalars 48, a plain three-component
    // vector 12. A corrupt negative column count gives a negative size, which SetValueParam
    // rejects.
    if (param.rowCount >= 2)
        return int64_t(param.colCount) * 16 * (param.arraySize >= 1 ? param.arraySize : 1);
    if (param.arraySize >= 1)
        return int64_t(param.arraySize) * 16;
    return int64_t(param.colCount) * 4;
}

void LogLimit(const char* what, size_t count, int32_t limit, const char* shaderName, const char* kernelName,
              int32_t instanceID)
{
    ErrorStringObject(FormatString("There are more %s (%d) than the maximum supported (%d) in ComputeShader '%s' "
                                   "kernel '%s'.",
                                   what, static_cast<int>(count), limit, shaderName, kernelName)
                          .c_str(),
                      instanceID);
}

int32_t Clamped(size_t count, int32_t limit)
{
    return count > static_cast<size_t>(limit) ? limit : static_cast<int32_t>(count);
}
} // namespace

void SetComputeShaderHooks(const ComputeShaderHooks& hooks)
{
    s_Hooks = hooks;
}

// Puts every slot in its unset state. A bind point of -1 marks a slot the kernel does not use,
// which ClearKernelDirtyBits relies on for constant buffers, and id 0 marks a resource not set
// yet, which ValidateKernelResources looks for.
ComputeShaderKernelState::ComputeShaderKernelState()
{
    for (int32_t& bindPoint : cbBindPoints)
        bindPoint = -1;
    for (int i = 0; i < kMaxTextures; ++i)
    {
        textureBindPoints[i] = -1;
        samplerBindPoints[i] = -1;
        textureIDs[i] = TextureID();
        textureDimensions[i] = kDefaultTextureDimension;
    }
    for (int i = 0; i < kMaxBuiltinSamplers; ++i)
    {
        builtinSamplers[i] = 0;
        builtinSamplerBindPoints[i] = -1;
    }
    for (int i = 0; i < kMaxBuffers; ++i)
    {
        bufferBindPoints[i] = -1;
        bufferExtra[i] = ~uint64_t(0);
        bufferHandles[i] = 0;
    }
    for (int i = 0; i < kMaxRandomWriteTargets; ++i)
    {
        uavBindPoints[i] = -1;
        uavExtra[i] = ~uint64_t(0);
        uavBufferHandles[i] = 0;
        uavTextureIDs[i] = TextureID();
        uavTextureDimensions[i] = kDefaultTextureDimension;
        uavMipLevels[i] = 0;
    }
}

ComputeShader::ComputeShader(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    (void)s_ComputeShaderHooksSet;
}

ComputeShader::~ComputeShader() = default;

const Vuruz::Type* ComputeShader::GetType() const
{
    return &TypeRecords::ComputeShader;
}

const Vuruz::Type* ComputeShader::GetStaticType()
{
    return &TypeRecords::ComputeShader;
}

// The branches are settled at compile time for each transfer type: a reference remap visits only
// the base fields, while a read also has to invalidate what was built from the old variants.
template <class TransferFunction> void ComputeShader::TransferFields(TransferFunction& transfer)
{
    NamedObject::TransferFields(transfer);
    if constexpr (std::is_same<TransferFunction, PPtrRemapTransfer>::value)
        return;
    else
    {
        transfer.Transfer(m_Variants, "variants");
        transfer.Align();
        if constexpr (IsReadingTransfer<TransferFunction>::value)
        {
            // The kernel states describe the variants just replaced: none is usable until the next
            // load, but their device objects are still released then.
            m_BuiltVariantIndex = -1;
            m_KernelCount = 0;
        }
    }
}
IMPLEMENT_OBJECT_TRANSFER(ComputeShader)

const ComputeShaderVariant& ComputeShader::GetBuiltVariant() const
{
    // Callers get an empty variant instead of null, so their loops over buffers find nothing. The
    // built variant is kept as an index because GetActiveVariant can grow m_Variants and move its
    // elements.
    static const ComputeShaderVariant s_None;
    return m_BuiltVariantIndex >= 0 ? m_Variants[m_BuiltVariantIndex] : s_None;
}

// Outside the OpenGL family the level is ignored and the first variant for the renderer is taken.
// Within it an exact level wins, then the highest lower level in the same band; -1 means that
// nothing fits.
int32_t ComputeShader::FindActiveVariantIndex(int32_t renderer, int32_t level) const
{
    const int32_t count = static_cast<int32_t>(m_Variants.size());
    if (!IsOpenGLFamily(renderer))
    {
        for (int32_t i = 0; i < count; ++i)
            if (m_Variants[i].targetRenderer == renderer)
                return i;
        return -1;
    }
    for (int32_t i = 0; i < count; ++i)
        if (m_Variants[i].targetRenderer == renderer && m_Variants[i].targetLevel == level)
            return i;
    // A lower level of the same band (ES levels 1-4, desktop levels 5-12) still runs.
    const bool es = level >= 1 && level <= 4;
    // At level 3 with variants for levels 1, 2 and 5, the band is 1 to 4 and the result is the
    // variant for 2. A device at level 7 does not fall back to a variant for level 3, although the
    // number is lower.
    const int32_t bandLow = es ? 1 : 5, bandHigh = es ? 4 : 12;
    int32_t best = -1;
    for (int32_t i = 0; i < count; ++i)
    {
        const ComputeShaderVariant& variant = m_Variants[i];
        if (variant.targetRenderer != renderer || variant.targetLevel < bandLow || variant.targetLevel > bandHigh ||
            variant.targetLevel >= level)
            continue;
        if (best < 0 || variant.targetLevel > m_Variants[best].targetLevel)
            best = i;
    }
    return best;
}

// Finds the variant for the current device or appends an empty one, so callers always get a
// reference. The empty one carries the renderer and level, so the next call finds it instead of
// adding another. Appending can move the elements, which invalidates earlier references into
// m_Variants.
ComputeShaderVariant& ComputeShader::GetActiveVariant()
{
    const int32_t renderer = CurrentRenderer();
    const int32_t level = IsOpenGLFamily(renderer) ? GetGraphicsCaps().gles.level : 0;
    const int32_t index = FindActiveVariantIndex(renderer, level);
    if (index >= 0)
        return m_Variants[index];
    ComputeShaderVariant empty;
    empty.targetRenderer = renderer;
    empty.targetLevel = level;
    m_Variants.push_back(empty);
    return m_Variants.back();
}

int32_t ComputeShader::GetConstantBufferCount() const
{
    return m_ConstantBufferCount;
}

// Releases the programs, loose uniform lists and constant buffers. It reads the kernel states and
// buffer handles, so it has to run before ClearRuntimeState wipes them.
void ComputeShader::DestroyDeviceObjects()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    for (ComputeShaderKernelState& state : m_KernelStates)
    {
        if (state.program.object != nullptr)
            device.DestroyComputeProgram(state.program);
        state.looseUniforms.clear_dealloc();
    }
    if (m_ConstantBufferCount > 0)
        device.DestroyComputeConstantBuffers(m_ConstantBufferCount, m_ConstantBufferHandles);
    m_ConstantBufferCount = 0;
}

// The destructor is defaulted, so the device objects have to be released here.
void ComputeShader::MainThreadCleanup()
{
    DestroyDeviceObjects();
    NamedObject::MainThreadCleanup();
}

void ComputeShader::ClearRuntimeState()
{
    m_KernelStates.clear();
    m_KernelCount = 0;
    m_BuiltVariantIndex = -1;
    m_ConstantBufferData.clear_dealloc();
    m_ConstantBufferTotalSize = 0;
    m_DirtyConstantBuffers = 0;
    std::memset(m_ConstantBufferOffsets, 0, sizeof(m_ConstantBufferOffsets));
    std::memset(m_ConstantBufferSizes, 0, sizeof(m_ConstantBufferSizes));
    std::memset(m_ConstantBufferHandles, 0, sizeof(m_ConstantBufferHandles));
    m_GlobalValueParams.clear();
    m_GlobalResourceParams.clear();
}

// The shader's tables and dirty mask have room for 16 constant buffers: a variant with more keeps the
// first 16 (the device's resolution may also have produced more).
void ComputeShader::CutVariantConstantBuffers(ComputeShaderVariant& variant, const ComputeShaderKernel* kernel)
{
    if (variant.constantBuffers.size() <= static_cast<size_t>(kMaxConstantBuffers))
        return;
    LogLimit("constant buffers", variant.constantBuffers.size(), kMaxConstantBuffers, GetName(),
             kernel != nullptr ? kernel->name.GetName() : "", GetInstanceID());
    // The variant itself is shortened, so later loops over its buffers stay within the fixed
    // tables.
    variant.constantBuffers.resize(kMaxConstantBuffers);
}

// Creates one kernel's program, lets the device resolve its resources, then copies bind points
// into the fixed slot arrays and lists the resource names for sheet lookup. Slot i of the state
// matches entry i of the kernel's own list, which the setters and the validation depend on.
void ComputeShader::BuildKernel(ComputeShaderVariant& variant, int32_t index)
{
    GfxDevice& device = GetGfxDevice();
    ComputeShaderKernel& kernel = variant.kernels[index];
    ComputeShaderKernelState& state = m_KernelStates[index];

    const core::string programName = FormatString("%s.%s", GetName(), kernel.name.GetName());
    device.CreateComputeProgram(state.program, programName.c_str(), kernel.code.data(),
                                static_cast<uint32_t>(kernel.code.size()));
    ComputeShaderResources resolution;
    // The device gets pointers to the variant's buffer list and to this kernel's loose uniform
    // list, so it can change both. The buffer list is therefore cut again after the call, and
    // SetValueParam later reads the loose uniforms.
    resolution.constantBuffers = &variant.constantBuffers;
    resolution.looseUniforms = &state.looseUniforms;
    resolution.resourcesResolved = variant.resourcesResolved;
    device.ResolveComputeProgramResources(state.program, kernel, resolution);
    CutVariantConstantBuffers(variant, &kernel);

    const char* kernelName = kernel.name.GetName();
    const int32_t id = GetInstanceID();
    // These tests only report. The Clamped calls below do the cutting, so a kernel over a limit
    // still loads with its first entries.
    if (kernel.cbs.size() > static_cast<size_t>(ComputeShaderKernelState::kMaxConstantBuffers))
        LogLimit("constant buffers", kernel.cbs.size(), ComputeShaderKernelState::kMaxConstantBuffers, GetName(),
                 kernelName, id);
    if (kernel.textures.size() > static_cast<size_t>(ComputeShaderKernelState::kMaxTextures))
        LogLimit("textures", kernel.textures.size(), ComputeShaderKernelState::kMaxTextures, GetName(), kernelName, id);
    if (kernel.builtinSamplers.size() > static_cast<size_t>(ComputeShaderKernelState::kMaxBuiltinSamplers))
        LogLimit("texture samplers", kernel.builtinSamplers.size(), ComputeShaderKernelState::kMaxBuiltinSamplers,
                 GetName(), kernelName, id);
    if (kernel.inBuffers.size() > static_cast<size_t>(ComputeShaderKernelState::kMaxBuffers))
        LogLimit("buffers", kernel.inBuffers.size(), ComputeShaderKernelState::kMaxBuffers, GetName(), kernelName, id);
    if (kernel.outBuffers.size() > static_cast<size_t>(ComputeShaderKernelState::kMaxRandomWriteTargets))
        LogLimit("uavs", kernel.outBuffers.size(), ComputeShaderKernelState::kMaxRandomWriteTargets, GetName(),
                 kernelName, id);

    const int32_t cbCount = Clamped(kernel.cbs.size(), ComputeShaderKernelState::kMaxConstantBuffers);
    // cbBindPoints is indexed by the buffer's place in the variant, not in the kernel. If the
    // kernel lists only the variant's buffer 2, with bind point 0, entry 2 becomes 0 and the
    // others stay -1.
    for (int32_t i = 0; i < cbCount; ++i)
        for (size_t v = 0; v < variant.constantBuffers.size(); ++v)
            if (variant.constantBuffers[v].name == kernel.cbs[i].name)
            {
                state.cbBindPoints[v] = kernel.cbs[i].bindPoint;
                break;
            }

    ComputeShaderParamMap resources;
    state.textureCount = Clamped(kernel.textures.size(), ComputeShaderKernelState::kMaxTextures);
    for (int32_t i = 0; i < state.textureCount; ++i)
    {
        const ComputeShaderResource& texture = kernel.textures[i];
        state.textureBindPoints[i] = texture.bindPoint;
        state.samplerBindPoints[i] = texture.samplerBindPoint;
        state.textureIDs[i] = TextureID();
        state.textureDimensions[i] = kDefaultTextureDimension;
        InsertParam(resources, texture.name, kKindTexture, 1);
    }
    state.builtinSamplerCount = Clamped(kernel.builtinSamplers.size(), ComputeShaderKernelState::kMaxBuiltinSamplers);
    for (int32_t i = 0; i < state.builtinSamplerCount; ++i)
    {
        state.builtinSamplers[i] = kernel.builtinSamplers[i].sampler;
        state.builtinSamplerBindPoints[i] = kernel.builtinSamplers[i].bindPoint;
    }
    state.bufferCount = Clamped(kernel.inBuffers.size(), ComputeShaderKernelState::kMaxBuffers);
    for (int32_t i = 0; i < state.bufferCount; ++i)
    {
        const ComputeShaderResource& buffer = kernel.inBuffers[i];
        state.bufferBindPoints[i] = buffer.bindPoint;
        state.bufferExtra[i] = buffer.resolutionData;
        state.bufferHandles[i] = 0;
        InsertParam(resources, buffer.name, kKindBuffer, 1);
    }
    state.uavCount = Clamped(kernel.outBuffers.size(), ComputeShaderKernelState::kMaxRandomWriteTargets);
    for (int32_t i = 0; i < state.uavCount; ++i)
    {
        const ComputeShaderResource& target = kernel.outBuffers[i];
        state.uavBindPoints[i] = target.bindPoint;
        state.uavExtra[i] = target.resolutionData;
        state.uavBufferHandles[i] = 0;
        state.uavTextureIDs[i] = TextureID();
        state.uavTextureDimensions[i] = kDefaultTextureDimension;
        state.uavMipLevels[i] = 0;
        // An output target is listed as a buffer unless an input took the name first, so a sheet
        // is searched only for a buffer under it. An output texture then comes from a direct
        // SetTextureParam call.
        InsertParam(resources, target.name, kKindBuffer, 1);
    }
    // Appended in kernel order, so the position in this list is the kernel index that the setters
    // use.
    m_GlobalResourceParams.push_back(std::move(resources));
}

// Rebuilds all runtime state from the stored variants, and the order matters. Old device objects
// go before their handles are cleared, kernels are built before the buffers are laid out because
// resolving can change the buffer list, and the value names are gathered from that final list.
// Without a device the shader is left with no kernels.
void ComputeShader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeFromLoad(mode);
    DestroyDeviceObjects();
    ClearRuntimeState();
    if (!IsGfxDevice())
        return;

    ComputeShaderVariant& variant = GetActiveVariant();
    m_BuiltVariantIndex = static_cast<int32_t>(&variant - m_Variants.data());
    // The OpenGL family learns its constant buffers from the compiled programs.
    if (IsOpenGLFamily(variant.targetRenderer))
        variant.constantBuffers.clear();
    CutVariantConstantBuffers(variant, variant.kernels.empty() ? nullptr : &variant.kernels[0]);

    // An empty variant appended by GetActiveVariant has no kernels, so nothing is built and every
    // kernel index is refused later.
    m_KernelCount = static_cast<int32_t>(variant.kernels.size());
    m_KernelStates.resize(static_cast<size_t>(m_KernelCount));
    for (int32_t i = 0; i < m_KernelCount; ++i)
        BuildKernel(variant, i);

    int32_t total = 0;
    const int32_t cbCount = static_cast<int32_t>(variant.constantBuffers.size());
    for (int32_t i = 0; i < cbCount; ++i)
    {
        // A negative or oversized stored size would misplace every buffer after it.
        const int32_t size = std::min(std::max(variant.constantBuffers[i].byteSize, 0), kMaxConstantBufferBytes);
        // Offsets are running sums: sizes of 64, 32 and 16 bytes give offsets 0, 64 and 96 and a
        // total of 112. Sixteen buffers of 64 KiB make 1 MiB at most, far inside the range of
        // int32_t.
        m_ConstantBufferSizes[i] = size;
        m_ConstantBufferOffsets[i] = total;
        total += size;
        m_DirtyConstantBuffers |= 1u << i;
    }
    m_ConstantBufferTotalSize = total;
    m_ConstantBufferData.resize_initialized(static_cast<size_t>(total));

    uint32_t sizes[kMaxConstantBuffers];
    for (int32_t i = 0; i < cbCount; ++i)
        sizes[i] = static_cast<uint32_t>(m_ConstantBufferSizes[i]);
    m_ConstantBufferCount = cbCount;
    if (cbCount > 0)
        GetGfxDevice().CreateComputeConstantBuffers(cbCount, sizes, m_ConstantBufferHandles);

    // These are the names a sheet may fill at dispatch. Loose uniforms are not among them and get
    // their values only from direct SetValueParam calls.
    for (const ComputeShaderCB& cb : variant.constantBuffers)
        for (const ComputeShaderParam& param : cb.params)
        {
            // One column makes a float, one row of several columns a vector, and the rest a
            // matrix. Array sizes 0 and 1 both become a count of 1, so the count is always a
            // usable number of elements.
            const int32_t kind = param.colCount == 1 ? kKindFloat : param.rowCount == 1 ? kKindVector : kKindMatrix;
            InsertParam(m_GlobalValueParams, param.name, kind, param.arraySize < 2 ? 1 : param.arraySize);
        }
}

// Searches the active variant, so it does not depend on the kernels having been built. The -1 for
// a missing name becomes 4294967295 as an unsigned kernel index, which the range tests refuse.
int32_t ComputeShader::FindKernel(FastPropertyName name)
{
    const ComputeShaderVariant& variant = GetActiveVariant();
    for (size_t i = 0; i < variant.kernels.size(); ++i)
        if (variant.kernels[i].name == name)
            return static_cast<int32_t>(i);
    ErrorStringObject(FormatString("Kernel '%s' not found", name.GetName()).c_str(), GetInstanceID());
    return -1;
}

// Writes into the CPU copy of the first constant buffer that declares the name; only when none
// does, the value goes to the device for each kernel with a loose uniform of that name. The result
// is true even if the name is unknown or the write was skipped. Sheet data is float and is
// converted for integer parameters, while a direct caller's bytes are stored as given.
bool ComputeShader::SetValueParam(FastPropertyName name, int32_t byteSize, const void* data, bool fromSheet)
{
    // A value set directly leaves the list, so later dispatches do not overwrite it from the
    // sheet; the name returns only with the next load. Sheet writes must not erase, because
    // FillValuesFromSheet is walking this map.
    if (!fromSheet)
        m_GlobalValueParams.erase(name);
    const ComputeShaderVariant& variant = GetBuiltVariant();
    const int32_t cbCount = std::min(static_cast<int32_t>(variant.constantBuffers.size()), m_ConstantBufferCount);
    for (int32_t cb = 0; cb < cbCount; ++cb)
        for (const ComputeShaderParam& param : variant.constantBuffers[cb].params)
        {
            if (param.name != name)
                continue;
            // Never past the buffer the parameter claims to sit in, whatever the stored offset says.
            const int64_t room = int64_t(m_ConstantBufferSizes[cb]) - param.offset;
            // A 64-byte matrix at offset 48 of a 96-byte buffer has room for 48 bytes, so only 48
            // are copied. A negative offset would enlarge the room, which is why it is rejected
            // separately.
            const int64_t length64 = std::min({ParamByteSize(param), int64_t(byteSize), room});
            if (param.offset < 0 || length64 <= 0 || data == nullptr)
                return true;
            const size_t length = static_cast<size_t>(length64);
            const uint8_t* source = static_cast<const uint8_t*>(data);
            std::vector<uint8_t> converted;
            const bool signedInt =
                param.type == ComputeShaderParam::kTypeInt || param.type == ComputeShaderParam::kTypeBool;
            if (fromSheet && (signedInt || param.type == ComputeShaderParam::kTypeUInt))
            {
                // The raw bytes are copied first, so a tail shorter than 4 bytes keeps its content
                // while each whole group is replaced: 3.7 is stored as the integer 3.
                converted.assign(source, source + length);
                for (size_t at = 0; at + 4 <= length; at += 4)
                {
                    float value;
                    std::memcpy(&value, source + at, 4);
                    if (signedInt)
                    {
                        const int32_t integer = FloatToInt(value);
                        std::memcpy(converted.data() + at, &integer, 4);
                    }
                    else
                    {
                        const uint32_t integer = FloatToUInt(value);
                        std::memcpy(converted.data() + at, &integer, 4);
                    }
                }
                source = converted.data();
            }
            uint8_t* destination = m_ConstantBufferData.data() + m_ConstantBufferOffsets[cb] + param.offset;
            const uint32_t bit = 1u << cb;
            // A buffer already marked needs no comparison. An unmarked one is marked only when the
            // bytes differ, so setting the same value again does not mark it.
            if ((m_DirtyConstantBuffers & bit) != 0)
                std::memcpy(destination, source, length);
            else if (std::memcmp(destination, source, length) != 0)
            {
                m_DirtyConstantBuffers |= bit;
                std::memcpy(destination, source, length);
            }
            return true;
        }

    if (!IsGfxDevice())
        return true;
    GfxDevice& device = GetGfxDevice();
    // The loops have no break: several kernels can have the uniform, and each of their programs
    // needs the value.
    for (ComputeShaderKernelState& state : m_KernelStates)
        for (const ComputeShaderParam& uniform : state.looseUniforms)
            if (uniform.name == name)
            {
                // The device applies loose uniforms to the program it was last given.
                device.PrepareComputeDispatch(state.program);
                device.SetComputeValueParam(uniform, data, static_cast<uint32_t>(std::max(byteSize, 0)));
            }
    return true;
}

bool ComputeShader::SetTextureParam(uint32_t kernelIndex, FastPropertyName name, TextureID texture, int32_t dimension,
                                    uint8_t mipLevel, bool fromSheet, bool randomWriteRefused)
{
    if (kernelIndex >= static_cast<uint32_t>(m_KernelCount))
        return false;
    if (!fromSheet)
        m_GlobalResourceParams[kernelIndex].erase(name);
    // The slot keeps its previous texture, and the skip still counts as success.
    if (texture.m_ID != 0 && s_Hooks.isMemorylessTexture != nullptr && s_Hooks.isMemorylessTexture(texture))
        return true;
    const ComputeShaderKernel& kernel = GetBuiltVariant().kernels[kernelIndex];
    ComputeShaderKernelState& state = m_KernelStates[kernelIndex];
    for (int32_t i = 0; i < state.textureCount; ++i)
        if (kernel.textures[i].name == name)
        {
            state.textureIDs[i] = texture;
            state.textureDimensions[i] = dimension;
        }
    for (int32_t i = 0; i < state.uavCount; ++i)
    {
        if (kernel.outBuffers[i].name != name)
            continue;
        // This matters only once an output slot matches, so a texture without random write can
        // still be bound as an input.
        if (randomWriteRefused)
        {
            ErrorString(FormatString("Attempting to bind Texture ID %d as UAV, the texture wasn't created with the UAV "
                                     "usage flag set!",
                                     static_cast<int>(texture.m_ID))
                            .c_str());
            return false;
        }
        state.uavTextureIDs[i] = texture;
        // The bit records that this output holds a texture. SetBufferParam clears it again, and
        // ValidateKernelResources reads it to decide which of the slot's two ids has to be set.
        state.uavBindPoints[i] = static_cast<int32_t>(static_cast<uint32_t>(state.uavBindPoints[i]) |
                                                      ComputeShaderKernelState::kRandomWriteTextureBit);
        state.uavTextureDimensions[i] = dimension;
        state.uavMipLevels[i] = mipLevel;
        break;
    }
    return true;
}

// Stores only the buffer's id, in the first input slot and the first output slot of that name. An
// id of 0 is accepted here; the test for unset slots comes at dispatch.
bool ComputeShader::SetBufferParam(uint32_t kernelIndex, FastPropertyName name, ComputeBufferID buffer, bool fromSheet)
{
    if (kernelIndex >= static_cast<uint32_t>(m_KernelCount))
    {
        ErrorStringObject(FormatString("Kernel index (%i) out of range", static_cast<int>(kernelIndex)).c_str(),
                          GetInstanceID());
        return false;
    }
    if (!fromSheet)
        m_GlobalResourceParams[kernelIndex].erase(name);
    const ComputeShaderKernel& kernel = GetBuiltVariant().kernels[kernelIndex];
    ComputeShaderKernelState& state = m_KernelStates[kernelIndex];
    for (int32_t i = 0; i < state.bufferCount; ++i)
        if (kernel.inBuffers[i].name == name)
        {
            state.bufferHandles[i] = buffer;
            break;
        }
    for (int32_t i = 0; i < state.uavCount; ++i)
        if (kernel.outBuffers[i].name == name)
        {
            state.uavBufferHandles[i] = buffer;
            state.uavBindPoints[i] = static_cast<int32_t>(static_cast<uint32_t>(state.uavBindPoints[i]) &
                                                          ~ComputeShaderKernelState::kRandomWriteTextureBit);
            break;
        }
    return true;
}

// Copies a value for each name still in the list into the constant buffer block. Builtin names are
// read from the device's tables and need no sheet, other names from the sheet. A name found in
// neither place keeps the bytes already in the block.
void ComputeShader::FillValuesFromSheet(const ShaderPropertySheet* sheet)
{
    const DeviceBuiltinValues& builtins = GetGfxDevice().GetBuiltinValues();
    std::vector<float> spread;
    for (const auto& entry : m_GlobalValueParams)
    {
        const FastPropertyName name = entry.first;
        const int32_t kind = entry.second.kind;
        const int32_t count = entry.second.count;
        // The source: its elements, how many there are and how far apart (4 floats, 16 floats, 1 float).
        const float* values = nullptr;
        int32_t available = 0;
        int32_t stride = 1;
        bool asMatrix = kind == kKindMatrix;
        const uint32_t tag = static_cast<uint32_t>(name.index) & FastPropertyName::kTagMask;
        const int32_t builtinIndex =
            static_cast<int32_t>(static_cast<uint32_t>(name.index) & FastPropertyName::kIndexMask);
        if (name.IsBuiltin())
        {
            if (tag == FastPropertyName::kBuiltinVectorTag && builtinIndex < kShaderVecCount)
            {
                values = &builtins.vectors[builtinIndex].x;
                // The second bound keeps an array that starts near the end of the table from being
                // read past it.
                available = std::min<int32_t>(BuiltinShaderNames::GetVectorArraySize(builtinIndex),
                                              kShaderVecCount - builtinIndex);
                stride = 4;
                asMatrix = false;
            }
            else if (tag == FastPropertyName::kBuiltinMatrixTag && builtinIndex < kShaderMatCount)
            {
                values = builtins.matrices[builtinIndex].GetPtr();
                available = std::min<int32_t>(BuiltinShaderNames::GetMatrixArraySize(builtinIndex),
                                              kShaderMatCount - builtinIndex);
                stride = 16;
                asMatrix = true;
            }
        }
        else if (sheet != nullptr)
        {
            int index = sheet->FindPropertyIndex(name, static_cast<ShaderSheetPropertyKind>(kind));
            // A vector array can also be fed from a matrix property. One matrix for an array of
            // four vectors gives n = 1 and 1 * 16 * 4 = 64 bytes, exactly the four 16-byte
            // elements.
            if (index < 0 && kind == kKindVector)
            {
                index = sheet->FindPropertyIndex(name, kSheetMatrix);
                asMatrix = index >= 0;
            }
            if (index >= 0)
            {
                values = static_cast<const float*>(sheet->GetValuePointer(index));
                available = static_cast<int32_t>((sheet->GetDescriptor(index) >> ShaderPropertySheet::kCountShift) &
                                                 ShaderPropertySheet::kCountMask);
                stride = asMatrix ? 16 : kind == kKindVector ? 4 : 1;
            }
        }
        if (values == nullptr || available <= 0)
            continue;
        // The smaller count protects both sides: 8 sheet elements for a parameter of 5 write 5,
        // while 3 write 3 and leave the last two as they were.
        const int32_t n = std::min(count, available);
        if (asMatrix || kind == kKindVector)
        {
            const int32_t width = asMatrix ? 16 : 4;
            if (stride == width)
                SetValueParam(name, n * width * 4, values, true);
            continue;
        }
        // One float takes the first value only, which for a builtin vector is its x.
        if (count == 1)
        {
            SetValueParam(name, 4, values, true);
            continue;
        }
        // A float array sits in the buffer one element per 16-byte slot.
        spread.assign(static_cast<size_t>(n) * 4, 0.0f);
        // Sheet values 1, 2, 3 become 1 0 0 0 2 0 0 0 3 0 0 0, which is 48 bytes. The stride takes
        // neighbouring floats from a sheet but every fourth one, the x, from builtin vectors.
        for (int32_t i = 0; i < n; ++i)
            spread[static_cast<size_t>(i) * 4] = values[static_cast<size_t>(i) * stride];
        SetValueParam(name, n * 16, spread.data(), true);
    }
}

// Both setters are called with fromSheet true, which keeps them from erasing entries of the map
// this loop walks. A name missing from the sheet keeps the resource it had.
void ComputeShader::FillResourcesFromSheet(uint32_t kernelIndex, const ShaderPropertySheet* sheet)
{
    if (sheet == nullptr)
        return;
    for (const auto& entry : m_GlobalResourceParams[kernelIndex])
    {
        if (entry.second.kind == kKindBuffer)
        {
            const int index = sheet->FindPropertyIndex(entry.first, kSheetBuffer);
            if (index >= 0)
                SetBufferParam(kernelIndex, entry.first, sheet->GetBuffer(index), true);
        }
        else if (entry.second.kind == kKindTexture)
        {
            const int offset = sheet->FindTexture(entry.first);
            if (offset >= 0)
            {
                const ShaderTextureEntry& texture = sheet->GetTextureEntry(offset);
                SetTextureParam(kernelIndex, entry.first, TextureID(texture.textureID), texture.dimension, 0, true,
                                false);
            }
        }
    }
}

// Stops at the first resource that is unset or has the wrong dimension. It has to run after the
// sheet fill, which may supply what the caller did not set.
bool ComputeShader::ValidateKernelResources(uint32_t kernelIndex)
{
    const ComputeShaderKernel& kernel = GetBuiltVariant().kernels[kernelIndex];
    const ComputeShaderKernelState& state = m_KernelStates[kernelIndex];
    const int32_t id = GetInstanceID();
    const int index = static_cast<int>(kernelIndex);
    // Returns false in every case, so a failed test can log and leave in one statement. A kernel
    // dispatched every frame can fail here every time, hence PostLogRecordOnce.
    auto notSet = [&](FastPropertyName name)
    {
        PostLogRecordOnce(FormatString("Compute shader (%s): Property (%s) at kernel index (%i) is not set", GetName(),
                                       name.GetName(), index)
                              .c_str(),
                          kLogModeError, id);
        return false;
    };
    for (int32_t i = 0; i < state.textureCount; ++i)
    {
        const ComputeShaderResource& texture = kernel.textures[i];
        if (state.textureIDs[i].m_ID == 0)
            return notSet(texture.name);
        // An expected dimension of -1 accepts any texture.
        if (texture.texDimension != -1 && texture.texDimension != state.textureDimensions[i])
        {
            PostLogRecordOnce(FormatString("Compute shader (%s): Property (%s) at kernel index (%i) has mismatching "
                                           "texture dimension (expected %d, got %d)",
                                           GetName(), texture.name.GetName(), index, texture.texDimension,
                                           state.textureDimensions[i])
                                  .c_str(),
                              kLogModeError, 0);
            return false;
        }
    }
    for (int32_t i = 0; i < state.bufferCount; ++i)
        if (state.bufferHandles[i] == 0)
            return notSet(kernel.inBuffers[i].name);
    for (int32_t i = 0; i < state.uavCount; ++i)
    {
        const ComputeShaderResource& target = kernel.outBuffers[i];
        // Outputs marked as textures are tested on texture id and dimension, the others on the
        // buffer id. A target whose name contains _counterBuf may stay without a buffer.
        if ((static_cast<uint32_t>(state.uavBindPoints[i]) & ComputeShaderKernelState::kRandomWriteTextureBit) != 0)
        {
            if (state.uavTextureIDs[i].m_ID == 0)
                return notSet(target.name);
            if (target.texDimension != -1 && target.texDimension != state.uavTextureDimensions[i])
            {
                PostLogRecordOnce(FormatString("Compute shader (%s): Property (%s) at kernel index (%i) has "
                                               "mismatching output texture dimension (expected %d, got %d)",
                                               GetName(), target.name.GetName(), index, target.texDimension,
                                               state.uavTextureDimensions[i])
                                      .c_str(),
                                  kLogModeError, 0);
                return false;
            }
        }
        else if (state.uavBufferHandles[i] == 0 && std::strstr(target.name.GetName(), "_counterBuf") == nullptr)
            return notSet(target.name);
    }
    return true;
}

// Does everything both dispatch calls need before the launch. Values and resources are filled
// first, because the buffer update and the bindings read the block and slot arrays that the fill
// writes. If a check fails, the result is false and neither the constant buffers nor the bindings
// are sent.
bool ComputeShader::PrepareDispatch(uint32_t kernelIndex, const ShaderPropertySheet* properties)
{
    if ((GetGraphicsCaps().shaderCaps & kShaderCapsCompute) == 0 || !IsGfxDevice())
    {
        ErrorString("Platform does not support compute shaders");
        return false;
    }
    if (kernelIndex >= static_cast<uint32_t>(m_KernelCount))
    {
        ErrorStringObject(FormatString("Kernel index (%i) out of range", static_cast<int>(kernelIndex)).c_str(),
                          GetInstanceID());
        return false;
    }
    ComputeShaderKernelState& state = m_KernelStates[kernelIndex];
    // A kernel without a program keeps its index, so the other kernels stay usable and only its
    // own dispatch is refused.
    if (state.program.object == nullptr)
    {
        ErrorStringObject(FormatString("Kernel at index (%i) is invalid", static_cast<int>(kernelIndex)).c_str(),
                          GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    device.PrepareComputeDispatch(state.program);
    const ShaderPropertySheet* sheet = properties;
    // The caller's sheet replaces the global one entirely; the two are not merged.
    if (sheet == nullptr && s_Hooks.getGlobalProperties != nullptr)
        sheet = s_Hooks.getGlobalProperties();
    FillValuesFromSheet(sheet);
    FillResourcesFromSheet(kernelIndex, sheet);
    if (!ValidateKernelResources(kernelIndex))
        return false;
    // The block is passed without offsets, so the buffers must stay back to back in the order of
    // their handles.
    if (m_ConstantBufferCount > 0)
        device.UpdateComputeConstantBuffers(m_ConstantBufferCount, m_ConstantBufferHandles,
                                            m_ConstantBufferData.data());

    // The structure only borrows pointers to this kernel's slot arrays. In each group of arrays
    // entry i describes one slot, up to the matching count.
    ComputeShaderResources bindings;
    bindings.resourcesResolved = GetBuiltVariant().resourcesResolved;
    bindings.constantBufferCount = m_ConstantBufferCount;
    bindings.constantBufferBindPoints = state.cbBindPoints;
    bindings.textureCount = state.textureCount;
    bindings.textureIDs = state.textureIDs;
    bindings.textureDimensions = state.textureDimensions;
    bindings.textureBindPoints = state.textureBindPoints;
    bindings.samplerBindPoints = state.samplerBindPoints;
    bindings.builtinSamplerCount = state.builtinSamplerCount;
    bindings.builtinSamplers = state.builtinSamplers;
    bindings.builtinSamplerBindPoints = state.builtinSamplerBindPoints;
    bindings.bufferCount = state.bufferCount;
    bindings.bufferHandles = state.bufferHandles;
    bindings.bufferBindPoints = state.bufferBindPoints;
    bindings.bufferExtra = state.bufferExtra;
    bindings.uavCount = state.uavCount;
    bindings.uavBufferHandles = state.uavBufferHandles;
    bindings.uavTextureIDs = state.uavTextureIDs;
    bindings.uavTextureDimensions = state.uavTextureDimensions;
    bindings.uavMipLevels = state.uavMipLevels;
    bindings.uavBindPoints = state.uavBindPoints;
    bindings.uavExtra = state.uavExtra;
    device.UpdateComputeResources(bindings);
    return true;
}

// Unmarks just the buffers this kernel binds, so one used only by other kernels stays marked. Bind
// points 0, -1 and 3 with mask 7 leave mask 2.
void ComputeShader::ClearKernelDirtyBits(uint32_t kernelIndex)
{
    const ComputeShaderKernelState& state = m_KernelStates[kernelIndex];
    for (int32_t i = 0; i < m_ConstantBufferCount; ++i)
        if (state.cbBindPoints[i] >= 0)
            m_DirtyConstantBuffers &= ~(1u << i);
}

bool ComputeShader::Dispatch(uint32_t kernelIndex, int32_t threadGroupsX, int32_t threadGroupsY, int32_t threadGroupsZ,
                             const ShaderPropertySheet* properties)
{
    if (!PrepareDispatch(kernelIndex, properties))
        return false;
    // All three counts must be at least 1, since a zero in one dimension would start no groups.
    // The test follows PrepareDispatch, so errors in the kernel or its resources are reported
    // first.
    if (threadGroupsX < 1 || threadGroupsY < 1 || threadGroupsZ < 1)
    {
        ErrorStringObject("Thread group size must be above zero", GetInstanceID());
        return false;
    }
    GetGfxDevice().DispatchComputeProgram(m_KernelStates[kernelIndex].program, threadGroupsX, threadGroupsY,
                                          threadGroupsZ);
    // Reached only after the launch, so a refused dispatch leaves the marks in place.
    ClearKernelDirtyBits(kernelIndex);
    return true;
}

// The group counts are read from argumentsBuffer at argumentsOffset by the device, so the CPU has
// no counts to test as Dispatch does. Preparation and the dirty marks work as they do there.
bool ComputeShader::DispatchIndirect(uint32_t kernelIndex, GfxBuffer* argumentsBuffer, uint32_t argumentsOffset,
                                     const ShaderPropertySheet* properties)
{
    if (!PrepareDispatch(kernelIndex, properties))
        return false;
    GetGfxDevice().DispatchComputeProgramIndirect(m_KernelStates[kernelIndex].program, argumentsBuffer,
                                                  argumentsOffset);
    ClearKernelDirtyBits(kernelIndex);
    return true;
}
