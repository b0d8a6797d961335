/*
 * Draws tessellated patches in two steps: a compute pre-pass runs the vertex program's patch
 * kernel and writes control points, patch data and, for some programs, tessellation factors into
 * scratch memory, and the render encoder then draws patches from that memory. The outer function
 * picks the fill mode, may draw the patches a second time as a line overlay, and restores the
 * state it changed. The inner one builds the compute pipeline once and handles each range by
 * itself, so a range whose memory cannot be allocated is skipped without stopping the others. Both
 * need an open render encoder.
 */
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Platform/Metal/MetalResources.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/ComputeProgramMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalGlobals.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/VertexDeclarationMetal.h"

#include <algorithm>
#include <cstring>

namespace
{
// Rounds up to a multiple of 64: 1 gives 64, 64 stays 64 and 65 gives 128. The result is 32 bits
// wide, so the caller has to bound the size first.
uint32_t RoundUp64(uint64_t size)
{
    return uint32_t((size + 63) / 64 * 64);
}

// Scratch memory the pre-pass writes and the patch draw reads; nothing for a size of 0.
bool AllocateOutput(MetalScratchBuffer* scratch, uint64_t size, MetalScratchAllocation& out)
{
    // Cleared first, so that a size of 0 succeeds with an empty buffer, which the draw later
    // recognises and does not bind.
    out = MetalScratchAllocation();
    if (size == 0)
        return true;
    // The margin of 63 keeps the rounded size within 32 bits; the largest size let through is
    // 4294967232, itself a multiple of 64.
    if (scratch == nullptr || size > 0xFFFFFFFFull - 63)
        return false;
    scratch->Allocate(RoundUp64(size), &out, 64);
    return bool(out.buffer);
}

uint32_t PatchCountOf(const DrawBuffersRange& range, bool indexed, uint32_t controlPoints)
{
    // Incomplete patches are dropped: 10 indices with 3 control points make 3 patches. The
    // comparison keeps the unsigned subtraction from wrapping, and zero control points give zero
    // patches instead of a division by zero.
    const uint32_t elements = indexed
                                  ? range.indexCount
                                  : (range.vertexCount > range.firstVertex ? range.vertexCount - range.firstVertex : 0);
    return controlPoints != 0 ? elements / controlPoints : 0;
}
} // namespace

void GfxDeviceMetalBase::DrawBuffersTessellated(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize,
                                                const VertexStreamSource* streams, int32_t streamCount,
                                                const DrawBuffersRange* ranges, int32_t rangeCount,
                                                uint32_t instanceShift)
{
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr || key.vertexProgram == nullptr)
        return;
    const bool wireframe = m_Wireframe;
    const uint32_t mode = key.vertexProgram->GetTessellationDisplayMode();
    // Display mode 1 draws the patches as lines only. When the device is already in wireframe
    // there is nothing to change.
    if (mode == 1 && !wireframe)
        encoder->setTriangleFillMode(MTLTriangleFillModeLines);
    DrawPatchesTessellated(key, indexBuffer, indexSize, streams, streamCount, ranges, rangeCount, instanceShift);
    if (mode == 2)
    {
        // The wireframe drawn again over the shaded patches: blended on top, tested but not written.
        const DeviceBlendState* savedBlend = m_Context.blendState;
        const DeviceDepthState* savedDepth = m_Context.depthState;
        // Both overlay states are made on first use and kept in members, so this one test stands
        // for the pair.
        if (m_OverlayBlend == nullptr)
        {
            GfxBlendState overlay;
            overlay.targets[0].srcBlend = kBlendSrcAlpha;
            overlay.targets[0].dstBlend = kBlendOneMinusSrcAlpha;
            m_OverlayBlend = CreateBlendState(overlay);
            GfxDepthState depth;
            depth.depthWrite = 0;
            depth.depthFunc = kFuncLEqual;
            m_OverlayDepth = CreateDepthState(depth);
        }
        SetBlendState(m_OverlayBlend);
        SetDepthState(m_OverlayDepth);
        metal::PipeKey overlayKey;
        // The overlay needs a key of its own, prepared after the blend state was switched, because
        // the pipeline key includes it. If preparation fails the overlay is left out, but the
        // saved states are still put back below.
        if (PrepareDraw(key.declaration, streams, streamCount, false, overlayKey))
        {
            // Set after PrepareDraw, so that raster state sent during the preparation cannot
            // override it.
            encoder->setTriangleFillMode(MTLTriangleFillModeLines);
            DrawPatchesTessellated(overlayKey, indexBuffer, indexSize, streams, streamCount, ranges, rangeCount,
                                   instanceShift);
        }
        SetBlendState(savedBlend);
        SetDepthState(savedDepth);
    }
    // The fill mode stays on the encoder between draws, so it has to return to the device's own
    // setting or later draws would inherit the lines.
    encoder->setTriangleFillMode(wireframe ? MTLTriangleFillModeLines : MTLTriangleFillModeFill);
    m_Wireframe = wireframe;
}

void GfxDeviceMetalBase::DrawPatchesTessellated(const metal::PipeKey& key, GfxBuffer* indexBuffer, uint32_t indexSize,
                                                const VertexStreamSource* streams, int32_t streamCount,
                                                const DrawBuffersRange* ranges, int32_t rangeCount,
                                                uint32_t instanceShift)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    GpuProgramMetal* program = key.vertexProgram;
    MTLRenderCommandEncoder* encoder = m_Context.IsRenderEncoderOpen() ? m_Context.GetRenderEncoder() : nullptr;
    if (encoder == nullptr || program == nullptr || device == nullptr)
        return;
    // A negative count becomes 0, which yields no patches and so skips every range.
    const uint32_t controlPoints = uint32_t(std::max(program->GetPatchControlPointCount(), 0));
    const bool quads = program->GetPatchType() == MTLPatchTypeQuad;
    const bool computesFactors = program->GetFactorStepFunction() != 0;
    BufferMetal* indices = static_cast<BufferMetal*>(indexBuffer);
    const uint32_t stageInBase = key.firstVertexBufferIndex;
    // With a first index of 8, the outputs use slots 8 to 10, the parameters 11, the indices 12
    // and the vertex streams 13 onwards.
    const uint32_t streamBase = stageInBase + 5; // three outputs, the parameter block, the index buffer

    std::shared_ptr<MTLComputePipelineState> pipeline;
    if (const std::shared_ptr<MTLFunction>& kernel = program->GetPatchKernel())
    {
        ComputePipelineKey computeKey;
        computeKey.function = kernel.get();
        computeKey.stageInput = program;
        computeKey.vertexChannels = key.declaration;
        // An index size of 0 marks a draw without indices, so the two kinds get different pipeline
        // keys.
        computeKey.indexType = indices != nullptr ? indexSize : 0;
        computeKey.bufferBaseSlot = uint16_t(streamBase);
        for (int32_t s = 0; s < 4; ++s)
            computeKey.streamStrides[s] = key.streamStrides[s];
        pipeline = device->GetComputePipelineState(computeKey, kernel);
    }
    // The compute and render encoders are used side by side in the loop below, so obtaining this
    // one must leave the render encoder open.
    MTLComputeCommandEncoder* compute = pipeline ? m_Context.GetComputeEncoder() : nullptr;
    if (compute != nullptr)
        compute->setComputePipelineState(pipeline);

    const int32_t frame = gMetalFrameCounter.load(std::memory_order_acquire);
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        const DrawBuffersRange& range = ranges[r];
        WriteDrawCallInfo(0, range.instanceCount);
        // An instance count of 0 is drawn as 1, and each step of the shift doubles the count: 3
        // instances with a shift of 1 become 6.
        const uint32_t instances = std::max(range.instanceCount, 1u) << instanceShift;
        const uint32_t patches = PatchCountOf(range, indices != nullptr, controlPoints);
        if (patches == 0)
            continue;
        // Widened to 64 bits before multiplying, so an oversized draw reaches AllocateOutput with
        // its true size and is refused there. 100 patches in 2 instances with 3 control points of
        // 32 bytes need 19200 bytes.
        const uint64_t drawn = uint64_t(patches) * instances;

        // Per patch the GPU reads half-precision factors: 4 for triangles, 6 for quads.
        const uint32_t factorSize = quads ? kMTLQuadTessellationFactorsSize : kMTLTriangleTessellationFactorsSize;
        MetalScratchAllocation controlPointOutput, patchOutput, factors;
        if (!AllocateOutput(m_HeapScratch, drawn * controlPoints * program->GetControlPointStride(),
                            controlPointOutput) ||
            !AllocateOutput(m_HeapScratch, drawn * program->GetPatchStride(), patchOutput))
            continue;
        if (computesFactors)
        {
            if (!AllocateOutput(m_HeapScratch, drawn * factorSize, factors))
                continue;
        }
        else
        {
            // One set of factors 1.0 for every patch.
            if (m_MainScratch == nullptr || m_MainScratch->Allocate(64, &factors, 64) == nullptr ||
                factors.contents == nullptr)
                continue;
            uint16_t ones[32];
            // 0x3C00 is 1.0 in half precision. Only the first 12 bytes are copied for quads, or 8
            // for triangles; the rest of the block stays zero.
            std::fill(ones, ones + 32, uint16_t(0x3C00));
            std::memset(factors.contents + factors.offset, 0, 64);
            std::memcpy(factors.contents + factors.offset, ones, quads ? 12 : 8);
        }

        if (compute != nullptr)
        {
            // At least 1, since the group count below divides by it.
            const uint32_t patchesPerGroup = std::max(program->GetHeader().patchesPerThreadGroup, 1u);
            // Runs before the slots are filled below, so the outputs, parameters and streams are
            // set last. Stage 0 is the compute side throughout this function.
            m_Context.constantBuffers.BindStageToCompute(*this, kShaderVertex);
            const MetalScratchAllocation* outputs[3] = {&controlPointOutput, &patchOutput, &factors};
            for (uint32_t i = 0; i < 3; ++i)
                SetConstantBufferForStage(0, int32_t(stageInBase + i), outputs[i]->buffer, outputs[i]->offset, false);
            MetalScratchAllocation parameters;
            if (m_MainScratch != nullptr && m_MainScratch->Allocate(64, &parameters, 64) != nullptr &&
                parameters.contents != nullptr)
            {
                uint8_t* block = parameters.contents + parameters.offset;
                std::memset(block, 0, 64);
                const uint16_t points = uint16_t(controlPoints);
                // The block holds the patch count in bytes 0 to 3 and the control point count in
                // bytes 4 and 5. The kernel has to read the same layout.
                std::memcpy(block, &patches, 4);
                std::memcpy(block + 4, &points, 2);
                SetConstantBufferForStage(0, int32_t(stageInBase + 3), parameters.buffer, parameters.offset, false);
            }
            if (indices != nullptr && indices->memory.buffer)
            {
                indices->memory.frame = frame;
                // The first index is already given in bytes and is added without multiplying by
                // the index size: a header of 16, a buffer offset of 256 and a start of 600 give
                // 872.
                SetConstantBufferForStage(
                    0, int32_t(stageInBase + 4), indices->memory.buffer,
                    uint64_t(indices->counterHeaderSize) + indices->memory.offset + range.firstIndexByte, false);
            }
            // Four streams at most, matching the four strides in the pipeline key. The base vertex
            // is applied through the offset: vertex 100 with a stride of 32 moves the start by
            // 3200 bytes.
            for (int32_t i = 0; i < streamCount && i < 4; ++i)
            {
                BufferMetal* buffer = static_cast<BufferMetal*>(streams[i].buffer);
                if (buffer == nullptr || !buffer->memory.buffer)
                    continue;
                buffer->memory.frame = frame;
                SetConstantBufferForStage(0, int32_t(streamBase + i), buffer->memory.buffer,
                                          uint64_t(buffer->counterHeaderSize) + buffer->memory.offset +
                                              uint64_t(range.baseVertex) * streams[i].stride,
                                          false);
            }
            // Sends the slots recorded above to the encoder, so it has to come before the
            // dispatch.
            BindConstantBuffers(0, 0);
            m_TextureBindings.Bind(0, 0, compute, false);
            MTLRegion region;
            region.origin = MTLOrigin{0, 0, 0};
            // The grid has one column per control point and one row per instance.
            region.size = MTLSize{patches * controlPoints, instances, 1};
            compute->setStageInRegion(region);
            // The group count is rounded up. 10 patches of 3 points with 4 patches per group need
            // 3 groups of 12 threads, 36 in a row, while the stage-in region ends at 30.
            compute->dispatchThreadgroups(MTLSize{(patches + patchesPerGroup - 1) / patchesPerGroup, instances, 1},
                                          MTLSize{patchesPerGroup * controlPoints, 1, 1});
        }

        // The buffers the kernel wrote are now bound for the vertex stage of the patch draw, in
        // the first two of the same slots. An output of size 0 has no buffer and is passed over.
        if (controlPointOutput.buffer)
            SetConstantBufferForStage(kShaderVertex, key.firstVertexBufferIndex, controlPointOutput.buffer,
                                      controlPointOutput.offset, false);
        if (patchOutput.buffer)
            SetConstantBufferForStage(kShaderVertex, key.firstVertexBufferIndex + 1, patchOutput.buffer,
                                      patchOutput.offset, false);
        // Constant factors use a stride of 0, since a single set serves all patches.
        encoder->setTessellationFactorBuffer(factors.buffer, factors.offset,
                                             computesFactors ? size_t(patches) * factorSize : 0);
        BindConstantBuffers(1, 2);
        encoder->setTessellationFactorScale(1.0f);
        // Instances are laid out as further patches of a single instance: 10 patches in 2
        // instances are drawn as 20 patches. The statistics call after it still gets the real
        // instance count.
        encoder->drawPatches(controlPoints, 0, uint32_t(drawn), nullptr, 0, 1, 0);
        CountDraw(range.topology, indices != nullptr ? range.indexCount : range.vertexCount, instances,
                  range.vertexCount, r == 0);
    }
}
