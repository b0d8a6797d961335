/*
 * Supplies the non-template half of the command records: skipping fixed-layout commands in the
 * stream, and converting between the device's argument structures and the records that travel. A
 * skip walks the field codes of a command's layout string and reads each field into a throwaway
 * value, so the reader ends just after the command. The conversions come in pairs, one run before
 * the record is written and one after it is read. Compute resources are copied into vectors the
 * record owns, while a dynamic batch mesh is only pointed at. In both cases the view made on the
 * reading side borrows its memory and must not outlive it.
 */
#include "Runtime/GfxDevice/Threaded/GfxCommandLayouts.h"
#include <cstdlib>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ComputeShaderTypes.h"

namespace
{
// 8-aligned blocks are read as records of their size so that the reader skips the same gap as the
// writer; these are the sizes the table uses.
template <size_t N> bool SkipAlignedBlock(GfxCommandReader& reader)
{
    GfxCommandBlock<N, 8> block;
    reader.Block(block);
    return reader.ok();
}

// Maps a run-time size to the template, whose block size must be a compile-time constant. A size
// without a case returns false and consumes nothing, so a new aligned size in a layout string
// needs a case here as well.
bool SkipAlignedBlockOfSize(GfxCommandReader& reader, long size)
{
    switch (size)
    {
        case 16: return SkipAlignedBlock<16>(reader);
        case 24: return SkipAlignedBlock<24>(reader);
        case 32: return SkipAlignedBlock<32>(reader);
        case 40: return SkipAlignedBlock<40>(reader);
        case 48: return SkipAlignedBlock<48>(reader);
        case 56: return SkipAlignedBlock<56>(reader);
        case 64: return SkipAlignedBlock<64>(reader);
        case 104: return SkipAlignedBlock<104>(reader);
        case 112: return SkipAlignedBlock<112>(reader);
        default: return false;
    }
}
} // namespace

// For a layout such as "w B16a q" this reads a word, an aligned 16-byte block and a quad. A false
// return can come after some fields were already consumed, so the reader's position is then not at
// a command boundary.
bool SkipFixedGfxCommandFields(GfxCommandReader& reader, const GfxCommandInfo& command)
{
    uint32_t word = 0;
    uint64_t quad = 0;
    bool flag = false;
    for (const char* code = command.layout; *code != '\0';)
    {
        switch (*code)
        {
            case ' ':
                ++code;
                continue;
            case 'w':
            case 'f':
            case 'F':
                reader.Word(word);
                break;
            case 'b':
                reader.FlagByte(flag);
                break;
            case 'q':
                reader.Quad(quad);
                break;
            case 'u':
                reader.Unaligned8(quad);
                break;
            case 'B':
            {
                char* end = nullptr;
                const long size = std::strtol(code + 1, &end, 10);
                // strtol leaves end on the first character after the digits, so code has already
                // moved past the number; that is why this case continues instead of reaching the
                // shared increment. With no digits the size is 0, which both branches below
                // refuse.
                code = end;
                if (*code == 'a')
                {
                    if (!SkipAlignedBlockOfSize(reader, size))
                        return false;
                    ++code;
                }
                else if (size <= 0 || reader.SkipBytes(static_cast<int32_t>(size)) == false)
                    return false;
                continue;
            }
            default:
                // '+', "visit" and '*': the size is not in the table.
                return false;
        }
        if (!reader.ok())
            return false;
        ++code;
    }
    return reader.ok();
}

namespace
{
// Gives every array of a group the same length, even when the caller left one out. With count 3, a
// null source and none -1 the result is {-1, -1, -1}; a zero or negative count gives an empty
// vector.
template <typename T> void CopyResourceArray(const T* source, int32_t count, T none, std::vector<T>& to)
{
    const size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (source != nullptr)
        to.assign(source, source + n);
    else
        to.assign(n, none);
}

// Returns null for an empty array, since data() of an empty vector need not be null. The pointer
// is valid only until the vector is resized or destroyed.
template <typename T> const T* ViewResourceArray(const std::vector<T>& array)
{
    return array.empty() ? nullptr : array.data();
}

const uint64_t kNoResolution = ~uint64_t(0);
} // namespace

void CopyComputeResources(const ComputeShaderResources& resources, ComputeResourcesArgs& args)
{
    const int32_t textures = resources.textureCount;
    CopyResourceArray(resources.textureIDs, textures, TextureID(), args.textureIDs);
    CopyResourceArray(resources.textureDimensions, textures, int32_t(0), args.textureDimensions);
    CopyResourceArray(resources.textureBindPoints, textures, int32_t(-1), args.textureBindPoints);
    CopyResourceArray(resources.samplerBindPoints, textures, int32_t(-1), args.samplerBindPoints);

    const int32_t samplers = resources.builtinSamplerCount;
    CopyResourceArray(resources.builtinSamplers, samplers, uint32_t(0), args.builtinSamplers);
    CopyResourceArray(resources.builtinSamplerBindPoints, samplers, int32_t(-1), args.builtinSamplerBindPoints);

    const int32_t buffers = resources.bufferCount;
    CopyResourceArray(resources.bufferHandles, buffers, ComputeBufferID(0), args.bufferHandles);
    CopyResourceArray(resources.bufferBindPoints, buffers, int32_t(-1), args.bufferBindPoints);
    CopyResourceArray(resources.bufferExtra, buffers, kNoResolution, args.bufferExtra);

    const int32_t uavs = resources.uavCount;
    CopyResourceArray(resources.uavBufferHandles, uavs, ComputeBufferID(0), args.uavBufferHandles);
    CopyResourceArray(resources.uavTextureIDs, uavs, TextureID(), args.uavTextureIDs);
    CopyResourceArray(resources.uavTextureDimensions, uavs, int32_t(0), args.uavTextureDimensions);
    CopyResourceArray(resources.uavMipLevels, uavs, uint8_t(0), args.uavMipLevels);
    CopyResourceArray(resources.uavBindPoints, uavs, int32_t(-1), args.uavBindPoints);
    CopyResourceArray(resources.uavExtra, uavs, kNoResolution, args.uavExtra);

    CopyResourceArray(resources.constantBufferBindPoints, resources.constantBufferCount, int32_t(-1),
                      args.constantBufferBindPoints);
    args.resourcesResolved = resources.resourcesResolved;
}

void ViewComputeResources(const ComputeResourcesArgs& args, ComputeShaderResources& resources)
{
    // Start from a default record so that fields the arguments do not carry cannot keep values
    // from an earlier use.
    resources = ComputeShaderResources();
    resources.resourcesResolved = args.resourcesResolved;
    resources.constantBufferCount = static_cast<int32_t>(args.constantBufferBindPoints.size());
    resources.constantBufferBindPoints = ViewResourceArray(args.constantBufferBindPoints);

    // The first array's size stands for the whole group; this relies on its sibling arrays having
    // equal length.
    resources.textureCount = static_cast<int32_t>(args.textureIDs.size());
    resources.textureIDs = ViewResourceArray(args.textureIDs);
    resources.textureDimensions = ViewResourceArray(args.textureDimensions);
    resources.textureBindPoints = ViewResourceArray(args.textureBindPoints);
    resources.samplerBindPoints = ViewResourceArray(args.samplerBindPoints);

    resources.builtinSamplerCount = static_cast<int32_t>(args.builtinSamplers.size());
    resources.builtinSamplers = ViewResourceArray(args.builtinSamplers);
    resources.builtinSamplerBindPoints = ViewResourceArray(args.builtinSamplerBindPoints);

    resources.bufferCount = static_cast<int32_t>(args.bufferHandles.size());
    resources.bufferHandles = ViewResourceArray(args.bufferHandles);
    resources.bufferBindPoints = ViewResourceArray(args.bufferBindPoints);
    resources.bufferExtra = ViewResourceArray(args.bufferExtra);

    resources.uavCount = static_cast<int32_t>(args.uavBufferHandles.size());
    resources.uavBufferHandles = ViewResourceArray(args.uavBufferHandles);
    resources.uavTextureIDs = ViewResourceArray(args.uavTextureIDs);
    resources.uavTextureDimensions = ViewResourceArray(args.uavTextureDimensions);
    resources.uavMipLevels = ViewResourceArray(args.uavMipLevels);
    resources.uavBindPoints = ViewResourceArray(args.uavBindPoints);
    resources.uavExtra = ViewResourceArray(args.uavExtra);
}

uint64_t DynamicBatchMeshTailBytes(const DynamicBatchMeshArgs& args)
{
    // Rounds up to a multiple of 4. Three vertices of stride 14 take 42 bytes, padded to 44, and
    // three indices take 6, padded to 8; with the 56-byte channel record the tail is 108 bytes.
    const auto padded = [](uint64_t bytes) { return (bytes + 3) & ~uint64_t(3); };
    return sizeof(VertexChannelsInfo) + padded(uint64_t(args.vertexCount) * args.vertexStride) +
           padded(uint64_t(args.indexCount) * sizeof(uint16_t));
}

bool MakeDynamicBatchMeshArgs(const DynamicBatchMeshData& mesh, const Matrix4x4f& transform, uint32_t firstVertex,
                              uint32_t vertexCount, uint32_t firstIndex, uint32_t indexCount,
                              DynamicBatchMeshArgs& args)
{
    // Comparing with firstHeldVertex first keeps the unsigned subtraction below from wrapping. All
    // checks come before the first write, so args is unchanged when this returns false.
    if (mesh.vertices == nullptr || firstVertex < mesh.firstHeldVertex || vertexCount > kMaxDynamicBatchMeshVertices)
        return false;
    const uint32_t skipped = firstVertex - mesh.firstHeldVertex;
    // Compares against what remains instead of adding, which could overflow. If the mesh holds 100
    // vertices from number 40 on and firstVertex is 100, skipped is 60 and at most 40 vertices may
    // be drawn.
    if (skipped > mesh.vertexCount || vertexCount > mesh.vertexCount - skipped)
        return false;
    if (indexCount > 0 && (mesh.indices == nullptr || firstIndex > mesh.indexCount || indexCount > mesh.indexCount - firstIndex))
        return false;
    std::memcpy(args.transform, &transform, sizeof(args.transform));
    args.firstVertex = firstVertex;
    args.vertexCount = vertexCount;
    args.indexCount = indexCount;
    args.vertexStride = mesh.vertexStride;
    args.channels = mesh.channels;
    args.vertices = mesh.vertices + size_t(skipped) * mesh.vertexStride;
    // The pointer already includes firstIndex, so that offset is not stored. The index values
    // themselves are not rebased.
    args.indices = indexCount > 0 ? mesh.indices + firstIndex : nullptr;
    return true;
}

void ViewDynamicBatchMesh(const DynamicBatchMeshArgs& args, DynamicBatchMeshData& mesh, Matrix4x4f& transform)
{
    std::memcpy(&transform, args.transform, sizeof(args.transform));
    mesh = DynamicBatchMeshData();
    mesh.vertices = args.vertices;
    // Narrowing loses nothing for a record that passed VisitDynamicBatchMesh, which refuses
    // strides above UINT32_MAX.
    mesh.vertexStride = static_cast<uint32_t>(args.vertexStride);
    mesh.vertexCount = args.vertexCount;
    // The bytes begin at the first drawn vertex, so the held range starts there too. A draw from
    // firstVertex then skips 0 vertices, and the original vertex numbering is kept.
    mesh.firstHeldVertex = args.firstVertex;
    mesh.channels = args.channels;
    mesh.indices = args.indices;
    mesh.indexCount = args.indexCount;
}
