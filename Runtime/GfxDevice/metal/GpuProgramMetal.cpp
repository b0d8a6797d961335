/*
 * Builds Metal shader programs from blobs or plain source, compiles their functions per remap
 * value, and keeps the pipeline states made for them. Creation stores the source and entry name,
 * then compiles the identity remap at once, so a shader that does not build is known early. Other
 * remap values are compiled when first asked for, with their own defines put before the source.
 * Pipeline states are found by key through a cache, while the program itself owns the entries.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"

#include "Platform/Metal/MetalDescriptors.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalStates.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/metal/MetalDescriptorClasses.h"
#include "Runtime/GfxDevice/metal/GraphicsCapsMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Reads little-endian byte by byte, so neither alignment nor the host's byte order matters: 34 12
// 00 00 gives 0x1234. The caller must have checked that four bytes are there.
uint32_t ReadU32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

GpuProgram* FactoryCreate(int32_t programType, const dynamic_array<uint8_t>& blob, CreateGpuProgramOutput&)
{
    return GpuProgramMetal::Create(programType, blob.data(), blob.size());
}
} // namespace

GpuProgramMetal::~GpuProgramMetal()
{
    // The cache hands out pointers to entries that the vector owns, so it is emptied before they
    // are deleted.
    m_PipelineCache.Clear();
    Mutex::AutoLock lock(m_PipelineMutex);
    for (PipelineEntry* entry : m_PipelineEntries)
        VZ_DELETE(entry, kMemGfxDevice);
    m_PipelineEntries.clear();
}

// The lambda runs for a key the cache does not hold. The returned pointer is not a reference of
// its own: the entry keeps the state alive until this program is destroyed.
MTLRenderPipelineState* GpuProgramMetal::GetPipelineState(const metal::PipeKey& key)
{
    PipelineEntry* entry = m_PipelineCache.Get(key, [this](const metal::PipeKey& wanted) {
        PipelineEntry* made = VZ_NEW(PipelineEntry, kMemGfxDevice)();
        made->state = CreateRenderPipelineState(wanted);
        // The lock guards only the vector. The pipeline is built before it is taken, so a slow
        // build does not hold up another thread adding its entry.
        Mutex::AutoLock lock(m_PipelineMutex);
        m_PipelineEntries.push_back(made);
        return made;
    });
    return entry != nullptr ? entry->state.get() : nullptr;
}

// Accepts two layouts: one that opens with kMagic followed by a table of fields, and a short one
// without it. The result is never null; a rejected blob gives a program with neither source nor
// entry name.
GpuProgramMetal* GpuProgramMetal::Create(int32_t programType, const uint8_t* blob, size_t size)
{
    GpuProgramMetal* program = new GpuProgramMetal;
    if (blob == nullptr || size == 0)
        return program;
    // Every field read must lie inside the blob.
    if (size < 4)
        return program;
    Header header;
    const uint32_t first = ReadU32(blob);
    if (first == kMagic)
    {
        if (size < 32)
            return program;
        header.entryNameOffset = ReadU32(blob + 4);
        header.version = ReadU32(blob + 8);
        header.sourceOffset = ReadU32(blob + 12);
        header.partitionMode = ReadU32(blob + 16);
        header.outputWinding = ReadU32(blob + 20);
        header.maxTessellationFactor = ReadU32(blob + 24);
        header.patchesPerThreadGroup = ReadU32(blob + 28);
        // From version 2 on the header has a ninth word, so it needs 36 bytes instead of 32.
        if (header.version >= 2)
        {
            if (size < 36)
                return program;
            header.further = ReadU32(blob + 32);
        }
    }
    else
    {
        // In the short layout the first word is itself the source offset and the name follows
        // directly. A first word of 16 means the name starts at byte 4 and the source at byte 16.
        header.sourceOffset = first;
        header.entryNameOffset = 4;
        header.version = 0;
    }
    // Both offsets must be below the size before they are subtracted from it, or the unsigned
    // results would wrap to huge lengths. An offset equal to the size is refused too, so the
    // source has at least one byte.
    if (header.sourceOffset >= size || header.entryNameOffset >= size)
        return program;
    // The entry name's terminator must come before the end of the blob.
    const void* terminator = std::memchr(blob + header.entryNameOffset, 0, size - header.entryNameOffset);
    if (terminator == nullptr)
        return program;
    header.magic = kMagic;
    program->m_Header = header;
    program->CreateFromShaderFormSource(programType, reinterpret_cast<const char*>(blob + header.entryNameOffset),
                                        reinterpret_cast<const char*>(blob + header.sourceOffset), size - header.sourceOffset);
    return program;
}

// Every type other than kProgramTypeVertex becomes stage 2. If the identity function cannot be
// made, the program is marked unsupported but keeps its source and name.
void GpuProgramMetal::CreateFromShaderFormSource(int32_t programType, const std::string& entryName, const char* source,
                                                 size_t length)
{
    m_Stage = programType == kProgramTypeVertex ? 1 : 2;
    m_Source.assign(source, length);
    m_EntryName = entryName;
    if (!GetFunction(kMetalIdentityRemap))
        SetUnsupported(true);
}

bool GpuProgramMetal::CreateFromSource(int32_t stage, const char* source, size_t length, const std::string& entryName)
{
    m_Stage = stage == 1 ? 1 : 2;
    m_Source.assign(source, length);
    m_EntryName = entryName;
    return GetFunction(kMetalIdentityRemap) != nullptr;
}

// Successful functions are stored by remap value and returned from the map afterwards. Failures
// are not stored, so asking again compiles again. Compiling a vertex function can also fill in the
// tessellation fields, which therefore hold nothing useful before the first call.
std::shared_ptr<MTLFunction> GpuProgramMetal::GetFunction(uint64_t remap)
{
    auto found = m_Functions.find(remap);
    if (found != m_Functions.end())
        return found->second;
    std::shared_ptr<MTLLibrary> library = CompileMetalLibrary(m_Source.data(), m_Source.size(), remap);
    if (!library)
        return nullptr;
    std::shared_ptr<MTLFunction> function = GetMetalFunction(*library, m_EntryName);
    if (function)
        m_Functions[remap] = function;
    if (function && m_Stage == 1 && GetGraphicsCapsMetal().metalTessellation && function->patchType() != 0)
    {
        m_PatchType = uint32_t(function->patchType());
        m_PatchControlPointCount = function->patchControlPointCount();
        // Values given by the blob win; zero means unset. The default shares out 32 control
        // points: 3 per patch gives 10 patches, 4 gives 8, and a count of zero or less gives 0.
        if (m_Header.patchesPerThreadGroup == 0)
            m_Header.patchesPerThreadGroup = m_PatchControlPointCount > 0 ? 32u / uint32_t(m_PatchControlPointCount) : 0u;
        // Unset becomes 64 and an odd factor goes up to the next even one, so 7 becomes 8. Later
        // compiles of other remap values find an even number and leave it alone.
        if (m_Header.maxTessellationFactor == 0)
            m_Header.maxTessellationFactor = 64;
        else if ((m_Header.maxTessellationFactor & 1) != 0)
            m_Header.maxTessellationFactor += 1;
        // Only the library knows the kernel; asked without the missing-entry message.
        const std::vector<std::string>& names = library->functionNames();
        if (std::find(names.begin(), names.end(), "patchKernel") != names.end())
            if (std::shared_ptr<MTLFunction> kernel = library->newFunctionWithName("patchKernel"))
            {
                m_PatchKernel = kernel;
                m_FactorStepFunction = 1;
            }
    }
    return function;
}

std::shared_ptr<MTLLibrary> CompileMetalLibrary(const char* source, size_t length, uint64_t remap)
{
    MTLDevice* device = GetMetalDevice();
    if (device == nullptr || source == nullptr)
        return nullptr;
    std::shared_ptr<MTLCompileOptions> options = NewMetalDescriptor<MTLCompileOptions>(kMetalClassMTLCompileOptions);
    if (!options)
        options = std::make_shared<MTLCompileOptions>();
    std::string text(source, length);
    // The marker turns fast math off wherever it occurs in the text, even inside a shader comment.
    options->fastMathEnabled = text.find("VURUZ_DISABLE_FASTMATH") == std::string::npos;
    if (remap != kMetalIdentityRemap)
    {
        // The value packs sixteen 4-bit fields: inputs in the low 32 bits, outputs in the high 32,
        // entry k at bit 4k of its half. A low half of 0x00000021 gives in[0] = 1, in[1] = 2 and
        // zeros for the rest.
        int in[8], out[8];
        for (int k = 0; k < 8; ++k)
        {
            in[k] = int((remap >> (4 * k)) & 0xF);
            out[k] = int((remap >> (32 + 4 * k)) & 0xF);
        }
        // A 4-bit entry prints as at most two digits, so both defines with the line break and
        // terminator need no more than 92 characters.
        char defines[160];
        std::snprintf(defines, sizeof(defines),
                      "#define XLT_REMAP_I {%d,%d,%d,%d,%d,%d,%d,%d}\n#define XLT_REMAP_O {%d,%d,%d,%d,%d,%d,%d,%d}", in[0],
                      in[1], in[2], in[3], in[4], in[5], in[6], in[7], out[0], out[1], out[2], out[3], out[4], out[5], out[6],
                      out[7]);
        text = std::string(defines) + "\n" + text;
    }
    std::string error;
    std::shared_ptr<MTLLibrary> library = device->newLibraryWithSource(text, options.get(), &error);
    // The message is tested rather than the library because Metal also reports warnings for
    // sources that compile; the library is still returned then. The listing prints the text with
    // the defines included, so line numbers in the message match it.
    if (!error.empty())
    {
        PrintfConsole("%s\n%s\n\n", error.c_str(), "");
        size_t start = 0;
        while (start < text.size())
        {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            PrintfConsole("%s\n", text.substr(start, end - start).c_str());
            start = end + 1;
        }
    }
    return library;
}

std::shared_ptr<MTLFunction> GetMetalFunction(const MTLLibrary& library, const std::string& name)
{
    std::shared_ptr<MTLFunction> function = library.newFunctionWithName(name);
    if (!function)
        PrintfConsole("Metal: Failed to get shader entry point '%s'\n", name.c_str());
    return function;
}

void RegisterGpuProgramMetalFactory()
{
    SetMetalGpuProgramFactory(&FactoryCreate);
}
