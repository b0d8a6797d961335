/*
 * Clears colour, depth and stencil inside an open render pass by drawing two triangles whose
 * blend, depth and stencil states write only what the flags ask for. EnsureClearShader must have
 * succeeded before DrawClearQuad, which uses the programs and parameter layouts it makes. The draw
 * goes through the device's normal path for shaders, states and matrices, so it first records what
 * is current and puts it back at the end. Constant buffer contents are kept through the store's
 * save and restore pair, which brackets the whole draw.
 */
#include "Runtime/GfxDevice/metal/MetalClearShader.h"

#include "Platform/Metal/MetalEncoders.h"
#include "Runtime/GfxDevice/FullScreenOrthoMatrices.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ImmediateModeData.h"
#include "Runtime/GfxDevice/ShaderParamsBlock.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalScratchBuffer.h"
#include "Runtime/GfxDevice/metal/MetalStateRecords.h"
#include "Runtime/Math/ColorRGBAf.h"

#include <cstring>

namespace
{
// The attribute numbers 0 and 3 are the vertex channels that EnsureClearShader enables, and
// VGlobals has to match the parameter layout declared there.
const char kClearShaderSource[] =
    "#include <metal_stdlib>\n"
    "using namespace metal;\n"
    "struct VGlobals { float4x4 vuruz_ObjectToWorld; float4x4 vuruz_MatrixVP; };\n"
    "struct ClearInput { float4 position [[attribute(0)]]; half4 color [[attribute(3)]]; };\n"
    "struct ClearOutput { float4 position [[position]]; half4 color; };\n"
    "vertex ClearOutput mtlClearVertexShader(ClearInput input [[stage_in]], constant VGlobals& globals [[buffer(0)]])\n"
    "{\n"
    "    ClearOutput output;\n"
    "    output.position = globals.vuruz_MatrixVP * (globals.vuruz_ObjectToWorld * input.position);\n"
    "    output.color = input.color;\n"
    "    return output;\n"
    "}\n"
    "fragment half4 mtlClearFragmentShader(ClearOutput input [[stage_in]]) { return input.color; }\n";

// Returns a program the caller owns, or null when the source does not compile; the half-made
// object is deleted here.
GpuProgramMetal* MakeProgram(int32_t stage, const char* entry)
{
    GpuProgramMetal* program = new GpuProgramMetal;
    if (!program->CreateFromSource(stage, kClearShaderSource, sizeof(kClearShaderSource) - 1, entry))
    {
        delete program;
        return nullptr;
    }
    program->SetName("Hidden/InternalClearMetal");
    return program;
}
} // namespace

bool MetalClearShader::EnsureClearShader()
{
    // Only the vertex program is tested, so a failed compile is tried again on the next call,
    // while a fragment program or parameters already made are kept.
    if (m_VertexProgram != nullptr)
        return true;
    m_VertexProgram = MakeProgram(1, "mtlClearVertexShader");
    if (m_FragmentProgram == nullptr)
        m_FragmentProgram = MakeProgram(2, "mtlClearFragmentShader");
    if (m_VertexParameters == nullptr)
    {
        m_VertexParameters = new GpuProgramParameters;
        // VGlobals holds two float4x4 of 64 bytes each, hence 128 bytes with the matrices at
        // offsets 0 and 64. The names let the device fill them with its current world and
        // view-projection matrices.
        const int32_t globals = m_VertexParameters->AddConstantBuffer("VGlobals", 128, 0,
                                                                      GpuProgramParameters::kConstantBufferDeviceFilled);
        m_VertexParameters->AddMatrixParam("vuruz_ObjectToWorld", 0, 0, 0, 4, 4, globals, -1, nullptr);
        m_VertexParameters->AddMatrixParam("vuruz_MatrixVP", 64, 0, 0, 4, 4, globals, -1, nullptr);
        m_VertexParameters->ComputeShaderParamsSize();
        m_FragmentParameters = new GpuProgramParameters;
        m_FragmentParameters->ComputeShaderParamsSize();
    }
    if (m_VertexProgram != nullptr)
    {
        // Mask 9 is binary 1001: channel 0 for position and channel 3 for colour. The bindings
        // below send each to the attribute of the same number and leave the other channels at -1,
        // unused.
        m_VertexProgram->SetVertexChannelMask(9);
        int32_t inputs[GpuProgram::kVertexChannelCount];
        for (int32_t& input : inputs)
            input = -1;
        inputs[0] = 0;
        inputs[3] = 3;
        m_VertexProgram->SetInputBindings(inputs);
    }
    return m_VertexProgram != nullptr;
}

// Clearing the pointers after the delete lets EnsureClearShader build everything again, and makes
// a second call, such as the one from the destructor, harmless.
void MetalClearShader::DestroyClearShader()
{
    delete m_VertexProgram;
    delete m_FragmentProgram;
    delete m_VertexParameters;
    delete m_FragmentParameters;
    m_VertexProgram = m_FragmentProgram = nullptr;
    m_VertexParameters = m_FragmentParameters = nullptr;
}

void MetalClearShader::DrawClearQuad(GfxDeviceMetal& device, uint32_t clearFlags, const ColorRGBAf& color)
{
    MetalContext& context = device.GetContext();
    const DeviceBlendState* savedBlend = context.blendState;
    const DeviceRasterState* savedRaster = context.rasterState;
    const DeviceDepthState* savedDepth = context.depthState;
    const DeviceStencilState* savedStencil = context.stencilState;
    const int32_t savedStencilRef = context.stencilRef;
    MetalConstantBufferStore& store = context.constantBuffers;
    // This has to come before the clear programs are set, since setting them replaces the
    // constants of the interrupted draw state. The store has one saved slot per kind, so the pair
    // cannot be nested.
    store.SaveKindData();
    GpuProgram* savedPrograms[6];
    const GpuProgramParameters* savedParameters[6];
    for (int i = 0; i < 6; ++i)
    {
        savedPrograms[i] = context.programs[i];
        savedParameters[i] = context.parameters[i];
    }

    dynamic_array<uint8_t> vertexBlock(kMemTempAlloc), fragmentBlock(kMemTempAlloc);
    WriteFullShaderParamsBlock(*m_VertexParameters, nullptr, nullptr, vertexBlock, 0, nullptr, nullptr);
    WriteFullShaderParamsBlock(*m_FragmentParameters, nullptr, nullptr, fragmentBlock, 0, nullptr, nullptr);
    // The arrays are indexed by shader stage, with vertex at 1 and fragment at 2. The remaining
    // elements are null, so no other stage of the previous shader takes part in the clear.
    GpuProgram* programs[6] = {nullptr, m_VertexProgram, m_FragmentProgram};
    const GpuProgramParameters* parameters[6] = {nullptr, m_VertexParameters, m_FragmentParameters};
    const uint8_t* data[6] = {nullptr, vertexBlock.data(), fragmentBlock.data()};
    device.SetShadersThreadable(programs, parameters, data);

    GfxBlendState blend;
    for (int i = 0; i < 8; ++i)
        blend.targets[i] = GfxBlendTargetState();
    // Flags of 5, for example, give a full colour write mask, no depth write and a stencil that is
    // zeroed.
    blend.targets[0].writeMask = (clearFlags & 1) != 0 ? kColorWriteAll : 0;
    GfxDepthState depth;
    // The test must pass everywhere, even when depth is not written; otherwise nearer geometry
    // would keep its old colour and stencil.
    depth.depthFunc = kFuncAlways;
    depth.depthWrite = (clearFlags & 2) != 0 ? 1 : 0;
    GfxStencilState stencil;
    stencil.readMask = stencil.writeMask = 0xFF;
    if ((clearFlags & 4) != 0)
    {
        // The zero operation ignores the reference value, so stencil is cleared to 0 and to
        // nothing else. Both faces are set, which leaves the winding of the quad without effect.
        stencil.enabled = 1;
        stencil.front.passOperation = stencil.back.passOperation = kStencilOpZero;
    }
    GfxRasterState raster;
    raster.cullMode = kCullOff;
    device.SetBlendState(device.CreateBlendState(blend));
    device.SetDepthState(device.CreateDepthState(depth));
    device.SetStencilState(device.CreateStencilState(stencil), 0);
    device.SetRasterState(device.CreateRasterState(raster));
    // In wireframe only the edges of the two triangles would be cleared.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);

    // These are copies, because the call below overwrites the device's own matrices.
    const Matrix4x4f savedWorld = device.GetWorldMatrix(), savedView = device.GetViewMatrix(),
                     savedProjection = device.GetProjectionMatrix();
    SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);

    // The quad as two triangles in immediate-mode vertices, from the frame's scratch memory.
    VertexDeclaration* declaration = device.CreateVertexDeclaration(ImmediateModeData::GetVertexLayout());
    const VertexStreamSource stream{nullptr, uint32_t(sizeof(ImmediateVertex))};
    metal::PipeKey key;
    // PrepareDraw fills in the key, which supplies the vertex buffer index used below. If it
    // fails, or there is no scratch memory or open encoder, nothing is drawn, but the restoring
    // code after this block still runs.
    if (declaration != nullptr && device.PrepareDraw(declaration, &stream, 1, true, key))
    {
        static const float kCorners[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
        MetalScratchAllocation allocation;
        auto* vertices = static_cast<ImmediateVertex*>(
            device.GetMainScratchBuffer().Allocate(uint32_t(sizeof(ImmediateVertex) * 6), &allocation, 16));
        MTLRenderCommandEncoder* encoder = context.IsRenderEncoderOpen() ? context.GetRenderEncoder() : nullptr;
        if (vertices != nullptr && encoder != nullptr)
        {
            for (int i = 0; i < 6; ++i)
            {
                ImmediateVertex vertex;
                std::memset(&vertex, 0, sizeof(vertex));
                // The orthographic range ends at 100 and the view looks down negative z, so -100
                // lies on the far plane. That is the depth a depth clear writes.
                vertex.position = Vector3f(kCorners[i][0], kCorners[i][1], -100.0f);
                vertex.color = color;
                std::memcpy(&vertices[i], &vertex, sizeof(vertex));
            }
            // Metal keeps vertex data and constant buffers in one table of buffer slots, so the
            // vertices can be bound with the constant buffer call.
            device.SetConstantBufferForStage(1, key.firstVertexBufferIndex, allocation.buffer, allocation.offset, false);
            device.WriteDrawCallInfo(0, 1);
            device.BindConstantBuffers(1, 2);
            encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 6, 1);
        }
    }

    device.SetWireframe(wireframe);
    // No data is passed with the old programs; RestoreKindData brings their constants back, and it
    // needs those programs' buffers registered first.
    device.SetShadersThreadable(savedPrograms, savedParameters, nullptr);
    store.RestoreKindData();
    device.SetBlendState(savedBlend);
    device.SetDepthState(savedDepth);
    device.SetStencilState(savedStencil, savedStencilRef);
    device.SetRasterState(savedRaster);
    // The world goes last: setting the view resets it.
    device.SetProjectionMatrix(savedProjection);
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
