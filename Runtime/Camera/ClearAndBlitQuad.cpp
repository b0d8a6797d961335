/*
 * Clears the active render target within the current viewport, and writes and draws the single
 * quad that blits use. A clear goes to the device directly, goes to the device under a temporary
 * scissor, or is drawn as geometry when just one eye of a single-pass stereo target is being
 * rendered. For a blit, WriteBlitQuad has to release a chunk into the device's dynamic vertex
 * buffer before DrawBlitQuadChunk draws it. Both sides rely on one 20-byte vertex layout, so the
 * writer and GetBlitQuadVertexFormat must change together.
 */
#include "Runtime/Camera/ClearAndBlitQuad.h"
#include <algorithm>
#include "Runtime/Camera/PixelMatrices.h"
#include "Runtime/Camera/SavedDeviceMatrices.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/SinglePassStereo.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"

bool ViewportCoversTarget(GfxDevice& device, int32_t mipLevel)
{
    const GfxRectInt viewport = device.GetViewport();
    // Keeps the shift defined: shifting a 32-bit int by a negative amount, or by 32 or more, is
    // undefined behaviour.
    const int32_t shift = std::clamp(mipLevel, 0, 30);
    // A surface 1024 wide at mip 3 gives 128. The floor of 1 serves narrow surfaces: 4 wide at mip
    // 3 would shift down to 0, while a mip level is never smaller than one texel.
    const int32_t width = std::max(1, device.GetActiveRenderSurfaceWidth() >> shift);
    const int32_t height = std::max(1, device.GetActiveRenderSurfaceHeight() >> shift);
    return viewport.x == 0 && viewport.y == 0 && viewport.width == width && viewport.height == height;
}

void ClearActiveTarget(uint32_t clearFlags, const ColorRGBAf& color, int32_t stencil, ShaderPassContext& context,
                       float depth)
{
    GfxDevice& device = GetGfxDevice();
    // A surface clear would hit both eyes while only one is being rendered.
    if (device.GetSinglePassStereo() != kSinglePassStereoNone && device.GetStereoActiveEye() != 3)
    {
        ClearByDrawing(clearFlags, color, context);
        return;
    }
    if (ViewportCoversTarget(device, device.GetActiveMipLevel()))
    {
        device.Clear(clearFlags, color, depth, stencil);
        return;
    }
    // The device clears whole surfaces: limit it to the viewport.
    const bool scissorWasEnabled = device.IsScissorEnabled();
    // The rectangle and the enabled flag are both read before the next call overwrites them; the
    // branch at the end needs the pair to tell a restored scissor from a disabled one.
    const GfxRectInt savedScissor = device.GetScissorRect();
    device.SetScissorRect(device.GetViewport());
    device.Clear(clearFlags, color, depth, stencil);
    if (scissorWasEnabled)
        device.SetScissorRect(savedScissor);
    else
        device.DisableScissor();
}

bool WriteBlitQuad(GfxDevice& device, bool flipped, float x, float y, float width, float height)
{
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return false;
    // For y = 0.25 and height = 0.5 the quad runs from v 0.25 to 0.75, or from 0.75 to 0.25 when
    // flipped; positions stay as they are.
    const float vStart = flipped ? y + height : y;
    const float vEnd = flipped ? y : y + height;
    void* vertices = nullptr;
    void* indices = nullptr;
    // 20 bytes is three position floats plus two uv floats. Four vertices are asked for and no
    // indices, since the quad primitive takes its vertices in order.
    if (!vbo->GetChunk(20, 4, 0, 0, kPrimitiveQuads, &vertices, &indices) || vertices == nullptr)
        return false;
    // The corners go round the edge of a unit square, not in zigzag, as a quad primitive needs.
    // Positions span 0 to 1, so the matrices in force must map that range onto the destination.
    const float quad[4][5] = {
        {0.0f, 0.0f, 0.1f, x, vStart},
        {0.0f, 1.0f, 0.1f, x, vEnd},
        {1.0f, 1.0f, 0.1f, x + width, vEnd},
        {1.0f, 0.0f, 0.1f, x + width, vStart},
    };
    float* out = static_cast<float*>(vertices);
    for (const auto& vertex : quad)
        for (float value : vertex)
            *out++ = value;
    // Gives the chunk back with the counts really written, four vertices and no indices; until
    // then it isn't ready to be drawn.
    vbo->ReleaseChunk(4, 0);
    return true;
}

void ClearByDrawing(uint32_t clearFlags, const ColorRGBAf& color, ShaderPassContext& context)
{
    Shader* shader = Shader::GetClearShader();
    ShaderFormShader* form = shader != nullptr ? shader->GetShaderForm() : nullptr;
    if (form == nullptr)
        return;
    // The sub-shader index and the pass count are both checked before the lookup below; with
    // exactly 8 passes, a value masked with 7 can't run past the end.
    const int subShaderIndex = shader->GetActiveSubShaderIndex();
    if (subShaderIndex < 0 || size_t(subShaderIndex) >= form->m_SubShaders.size() ||
        form->m_SubShaders[size_t(subShaderIndex)]->m_Passes.size() != 8)
        return;
    // The flag bits are the pass index: colour plus stencil is 1 + 4, which picks pass 5.
    ShaderFormPass* pass = form->m_SubShaders[size_t(subShaderIndex)]->m_Passes[clearFlags & 7];
    if (pass == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices savedMatrices(device);
    SetFullScreenOrthoMatrices(device, -1.0f, 100.0f);
    const bool stereo = device.GetSinglePassStereo() != kSinglePassStereoNone;
    SinglePassStereo& stereoBlock = device.GetSinglePassStereoBlock();
    if (stereo)
    {
        // Saved before the loop overwrites them. Both eyes then get the same full-screen
        // projection with identity views, so the quad lands on the same area whichever eye is
        // drawn.
        stereoBlock.SaveStereoMatrices();
        for (int32_t eye = kStereoEyeLeft; eye <= kStereoEyeRight; ++eye)
        {
            stereoBlock.SetStereoMatrix(eye, kStereoMatrixProjection, device.GetProjectionMatrix());
            stereoBlock.SetStereoMatrix(eye, kStereoMatrixView, Matrix4x4f::identity);
            stereoBlock.SetStereoMatrix(eye, kStereoMatrixWorldToCamera, Matrix4x4f::identity);
        }
    }
    // The stencil clear is done by the pass's own stencil state, so stencil must be on while the
    // pass is applied; the caller's setting returns after the draw.
    const bool savedStencil = context.stencilEnabled;
    context.stencilEnabled = true;
    const int32_t channels = ApplyPass(*pass, 0, form->m_DefaultProperties, context, shader, int(clearFlags & 7),
                                       nullptr, nullptr, nullptr);
    // In wireframe the quad would fill just its edges and leave the inside uncleared.
    const bool savedWireframe = device.GetWireframe();
    device.SetWireframe(false);
    // At the far end of the depth range, so the clear never hides what it clears behind.
    device.ImmediateBegin(kPrimitiveQuads, channels < 0 ? 0u : uint32_t(channels));
    device.ImmediateColor(color.r, color.g, color.b, color.a);
    // The depth of -100 pairs with the far value of 100 given to SetFullScreenOrthoMatrices above;
    // changing one without the other moves the quad off the far plane or clips it away.
    device.ImmediateVertex(0.0f, 0.0f, -100.0f);
    device.ImmediateVertex(0.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 1.0f, -100.0f);
    device.ImmediateVertex(1.0f, 0.0f, -100.0f);
    device.ImmediateEnd();
    device.SetWireframe(savedWireframe);
    context.stencilEnabled = savedStencil;
    if (stereo)
        stereoBlock.RestoreStereoMatrices();
}

MeshVertexFormat& GetBlitQuadVertexFormat()
{
    // Looked up once, on the first call, and kept for the life of the process; initialising a
    // function-local static is thread-safe in C++11 and later.
    static MeshVertexFormat* const s_Format = [] {
        VertexChannelsInfo channels = {};
        channels.channels[0] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
        // The uv starts at byte 12, right after three 4-byte position floats, and ends at byte 20,
        // the stride WriteBlitQuad asks for.
        channels.channels[4] = ChannelInfo{0, 12, kVertexFormatFloat, 2};
        return GetMeshVertexFormatManager().GetFormatForUpdate(channels);
    }();
    return *s_Format;
}

void DrawBlitQuadChunk(GfxDevice& device, uint32_t channelAssignment)
{
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    vbo->DrawChunk(GetBlitQuadVertexFormat().GetVertexDeclaration(device, channelAssignment));
}
