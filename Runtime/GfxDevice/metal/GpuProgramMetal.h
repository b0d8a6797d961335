#pragma once
#include "Runtime/GfxDevice/GfxDoubleCache.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/metal/MetalPipeKey.h"
#include "Runtime/Threads/Mutex.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GfxDeviceMetalBase;
class GpuProgramParameters;
class MTLFunction;
class MTLLibrary;
class MTLRenderPipelineState;

// The remap value of a pass outside native render passes: output k is written by shader output k.
const uint64_t kMetalIdentityRemap = 0x0123456701234567ull;

// One vertex or fragment stage of a Metal shader pass: its source, compiled on demand per remap value.
class GpuProgramMetal : public GpuProgram
{
public:
    enum
    {
        kMagic = 0xF00DCAFEu,
        kProgramTypeVertex = 23,
        kProgramTypeFragment = 24,
    };

    struct Header
    {
        uint32_t magic = kMagic;
        uint32_t entryNameOffset = 36;
        uint32_t version = 2;
        uint32_t sourceOffset = 0;
        uint32_t partitionMode = 0, outputWinding = 0, maxTessellationFactor = 0, patchesPerThreadGroup = 0;
        uint32_t further = 0;
    };

    GpuProgramMetal() = default;
    ~GpuProgramMetal() override;

    // Builds the program from a blob; a blob whose header, entry name or source does not lie inside it
    // leaves the program as constructed (no source).
    static GpuProgramMetal* Create(int32_t programType, const uint8_t* blob, size_t size);
    void CreateFromShaderFormSource(int32_t programType, const std::string& entryName, const char* source, size_t length);
    // True when the function was made; stage 1 vertex, anything else fragment.
    bool CreateFromSource(int32_t stage, const char* source, size_t length, const std::string& entryName);
    std::shared_ptr<MTLFunction> GetFunction(uint64_t remap);

    // The pipeline state of a key whose vertex program this is; null when it could not be made (tried
    // once per key).
    MTLRenderPipelineState* GetPipelineState(const metal::PipeKey& key);
    size_t GetPipelineCount() const { return m_PipelineCache.GetSize(); }
    // Writes the program's constant values from a parameter block and binds its textures and buffers.
    void ApplyParameterBlock(GfxDeviceMetalBase& device, const GpuProgramParameters& parameters, const uint8_t* block);
    // Buffer slots taken by the program's constant buffers and buffers; the vertex streams follow them.
    uint16_t GetBufferSlotCount() const { return m_BufferSlotCount; }
    void SetBufferSlotCount(uint16_t count) { m_BufferSlotCount = count; }
    // A vertex program whose function is a post-tessellation vertex function (known once compiled).
    bool HasTessellation() const { return m_PatchType != 0; }
    uint32_t GetPatchType() const { return m_PatchType; }
    int32_t GetPatchControlPointCount() const { return m_PatchControlPointCount; }
    // 1 when the library has a "patchKernel" that computes the factors, else 0.
    uint32_t GetFactorStepFunction() const { return m_FactorStepFunction; }
    const std::shared_ptr<MTLFunction>& GetPatchKernel() const { return m_PatchKernel; }
    // Input strides of the tessellation pipeline's control-point and patch data.
    uint32_t GetControlPointStride() const { return m_ControlPointStride; }
    uint32_t GetPatchStride() const { return m_PatchStride; }
    void SetPatchStrides(uint32_t controlPoint, uint32_t patch)
    {
        m_ControlPointStride = controlPoint;
        m_PatchStride = patch;
    }
    // How tessellated draws show: 0 shaded, 1 wireframe, 2 shaded with a wireframe overlay.
    uint32_t GetTessellationDisplayMode() const { return m_TessellationDisplayMode; }
    void SetTessellationDisplayMode(uint32_t mode) { m_TessellationDisplayMode = mode; }
    const std::string& GetName() const { return m_Name; }
    void SetName(const char* name) { m_Name = name != nullptr ? name : ""; }

    const Header& GetHeader() const { return m_Header; }
    const std::string& GetSource() const { return m_Source; }
    const std::string& GetEntryName() const { return m_EntryName; }
    int32_t GetStage() const { return m_Stage; }

private:
    Header m_Header;
    std::string m_Source;
    std::string m_EntryName;
    std::map<uint64_t, std::shared_ptr<MTLFunction>> m_Functions;
    int32_t m_Stage = 0;
    uint16_t m_BufferSlotCount = 0;
    uint32_t m_FactorStepFunction = 0;
    uint32_t m_PatchType = 0;
    int32_t m_PatchControlPointCount = -1;
    uint32_t m_ControlPointStride = 0, m_PatchStride = 0;
    uint32_t m_TessellationDisplayMode = 0;
    std::shared_ptr<MTLFunction> m_PatchKernel;
    std::string m_Name;

    // A failed creation is kept as an entry without a state.
    struct PipelineEntry
    {
        std::shared_ptr<MTLRenderPipelineState> state;
    };
    GfxDoubleCache<metal::PipeKey, PipelineEntry> m_PipelineCache;
    Mutex m_PipelineMutex;
    std::vector<PipelineEntry*> m_PipelineEntries;
};

// Builds the render pipeline state of a key on gMetalDevice; null (after printing why) on failure.
std::shared_ptr<MTLRenderPipelineState> CreateRenderPipelineState(const metal::PipeKey& key);

// Compiles the source with the remap defines of a non-identity remap value; null on failure, after
// printing the error and the source.
std::shared_ptr<MTLLibrary> CompileMetalLibrary(const char* source, size_t length, uint64_t remap);
// The named function, or null after printing "Metal: Failed to get shader entry point '<name>'".
std::shared_ptr<MTLFunction> GetMetalFunction(const MTLLibrary& library, const std::string& name);
// The program factory the engine calls for Metal programs.
void RegisterGpuProgramMetalFactory();
