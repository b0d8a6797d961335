/*
 * Turns the manager's halo records into triangle strips and draws them in one call with the
 * light-halo material. RenderHalos refreshes positions, culls, and copies the visible records into
 * batches of up to 64; geometry jobs fill the vertices from those copies, and a fence ties the
 * draw to them. Requests and batches share one temporary block, which passes to the jobs when they
 * are scheduled. The device's world and view matrices are put back after the draw.
 */
#include "Runtime/Camera/HaloRendering.h"
#include <cmath>
#include <cstring>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Camera/LightRenderingHooks.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/GfxDevice/VertexChannelsInfo.h"
#include "Runtime/GfxDevice/VertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr int32_t kActiveColorSpaceLinear = 1;
// An instance id rather than a pointer, so a destroyed material is noticed at lookup; 0 means none
// is cached.
int32_t s_HaloMaterial = 0;
// Whoever draws halos links the hooks that find the halo shader's material.
[[gnu::used]] void (*const s_Hooks)() = &InstallLightRenderingHooks;

struct HaloVertex
{
    Vector3f position;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(HaloVertex) == kHaloVertexSize, "halo vertices are 24 bytes");

uint32_t FadedColor(const HaloRecord& halo, bool linear)
{
    float channels[4];
    for (int c = 0; c < 4; ++c)
        channels[c] = float((halo.color >> (8 * c)) & 0xFFu) / 255.0f;
    // Within two radii of the camera the halo fades out instead of cutting through the near plane.
    if (halo.viewPosition.z > -2.0f * halo.size)
    {
        // With size 1, z = -2 gives floor(510 - 255 + 0.5) + 1 = 256, full strength; z = -1.5
        // gives 129, about half; z = -1, the nearest depth that passes the cull, gives 1, almost
        // nothing.
        const float f = std::floor(halo.viewPosition.z * -255.0f / halo.size - 255.0f + 0.5f) + 1.0f;
        for (float& channel : channels)
            channel *= f / 256.0f;
    }
    // Only red, green and blue are converted, after the fade; alpha keeps its faded value.
    if (linear)
        for (int c = 0; c < 3; ++c)
            channels[c] = LightGammaToLinear(channels[c]);
    uint32_t packed = 0;
    for (int c = 0; c < 4; ++c)
    {
        const float clamped = channels[c] < 0.0f ? 0.0f : (channels[c] > 1.0f ? 1.0f : channels[c]);
        packed |= uint32_t(clamped * 255.0f + 0.5f) << (8 * c);
    }
    return packed;
}

void WriteHalo(const HaloRecord& halo, const HaloBatch& batch, bool linear, HaloVertex* out)
{
    const float s = halo.size;
    Vector3f center, rim[9];
    if (!batch.worldSpaceQuads)
    {
        const Vector3f& p = halo.viewPosition;
        // Visible halos have negative view z, so adding a third of the size lifts the centre
        // towards the camera. At the cull limit, z = -size, it lands at -0.667 x size, still in
        // front.
        center = Vector3f(p.x, p.y, p.z + 0.333f * s);
        const float corners[8][2] = {{-s, 0}, {-s, -s}, {0, -s}, {s, -s}, {s, 0}, {s, s}, {0, s}, {-s, s}};
        for (int i = 0; i < 8; ++i)
            rim[i] = Vector3f(p.x + corners[i][0], p.y + corners[i][1], p.z);
    }
    else
    {
        const Vector3f forward = batch.cameraPosition - halo.worldPosition;
        Matrix3x3f basis;
        // A view direction along the y axis leaves no usable up vector, as when the camera is
        // straight above the halo; the x axis then serves as up.
        if (!LookRotationToMatrix(forward, Vector3f(0, 1, 0), basis))
            LookRotationToMatrix(forward, Vector3f(1, 0, 0), basis);
        const Vector3f right = basis.GetColumn(0) * s;
        const Vector3f up = basis.GetColumn(1) * s;
        const Vector3f& w = halo.worldPosition;
        center = w - basis.GetColumn(2) * (0.333f * s);
        const Vector3f corners[8] = {-right, -right - up, -up, right - up, right, right + up, up, -right + up};
        for (int i = 0; i < 8; ++i)
            rim[i] = w + corners[i];
    }
    rim[8] = rim[0];
    static const float kRimUV[9][2] = {{0, 0.5f}, {0, 0},    {0.5f, 0}, {1, 0},     {1, 0.5f},
                                       {1, 1},    {0.5f, 1}, {0, 1},    {0, 0.5f}};
    const uint32_t color = FadedColor(halo, linear);
    const HaloVertex middle{center, color, 0.5f, 0.5f};
    // Doubled centres at both ends join consecutive halos through degenerate triangles.
    int n = 0;
    out[n++] = middle;
    out[n++] = middle;
    // Two centres, nine pairs of rim point and centre, and one last centre make 2 + 18 + 1 = 21
    // vertices. This must stay equal to kHaloVerticesPerHalo, or the halos' places in the buffer
    // no longer line up.
    for (int i = 0; i < 9; ++i)
    {
        out[n++] = HaloVertex{rim[i], color, kRimUV[i][0], kRimUV[i][1]};
        out[n++] = middle;
    }
    out[n++] = middle;
}

// Runs as a geometry job and reaches its batch through userData, so it reads no manager state. A
// missing or undersized output buffer leaves the batch unwritten.
void FillHaloBatchJob(GeometryJobRequest* requests, uint32_t index)
{
    const GeometryJobRequest& request = requests[index];
    const HaloBatch& batch = *static_cast<const HaloBatch*>(request.userData);
    if (request.outVertices == nullptr ||
        request.outVertexSize < batch.count * uint32_t(kHaloVerticesPerHalo * kHaloVertexSize))
        return;
    WriteHaloBatchVertices(batch, GetActiveColorSpace() == kActiveColorSpaceLinear,
                           static_cast<uint8_t*>(request.outVertices));
}

// The block starts with the requests; the batches follow.
void FreeHaloBlock(GeometryJobRequest* requests, uint32_t)
{
    VZ_FREE(kMemTempJobAlloc, requests);
}

// Gives null, which makes the caller skip drawing, when there are no settings, the slot's mode is
// 0, no material could be made, or the cached id no longer resolves to a material.
Material* ResolveHaloMaterial()
{
    GraphicsSettings* settings = GetGraphicsSettingsPtr();
    if (settings == nullptr)
        return nullptr;
    const BuiltinShaderSettings& slot = settings->GetBuiltinShaderSettings(kBuiltinShaderLightHalo);
    if (slot.m_Mode == 0)
        return nullptr;
    GetOrCreateBuiltinShaderMaterial(slot, s_HaloMaterial, 1);
    if (s_HaloMaterial == 0)
        return nullptr;
    Object* object = InstanceIDToObject(s_HaloMaterial);
    return object != nullptr && object->Is<Material>() ? static_cast<Material*>(object) : nullptr;
}
} // namespace

void WriteHaloBatchVertices(const HaloBatch& batch, bool linearColorSpace, uint8_t* out)
{
    HaloVertex* vertices = reinterpret_cast<HaloVertex*>(out);
    // Halo i starts at byte i x 21 x 24, so the third one starts at 1008. The second bound keeps
    // reads inside the fixed array whatever the count says.
    for (uint32_t i = 0; i < batch.count && i < uint32_t(kHalosPerBatch); ++i)
        WriteHalo(batch.halos[i], batch, linearColorSpace, vertices + size_t(i) * kHaloVerticesPerHalo);
}

void ResetHaloMaterial()
{
    s_HaloMaterial = 0;
}

bool HaloManager::ShouldRenderHalos(bool suppressedByLoop) const
{
    return !m_Halos.empty() && !suppressedByLoop;
}

void HaloManager::RenderHalos(ShaderPassContext& context, const Matrix4x4f& viewMatrix)
{
    RenderManager* manager = GetRenderManagerPtr();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    HaloCameraView view;
    view.position = camera->GetCameraToWorldMatrix().GetPosition();
    view.cullingMask = camera->GetCullingMask();
    view.worldSpaceQuads = camera->IsStereoEnabled();
    RenderHalos(context, viewMatrix, view);
}

void HaloManager::RenderHalos(ShaderPassContext& context, const Matrix4x4f& viewMatrix, const HaloCameraView& camera)
{
    if (m_Halos.empty())
        return;
    Material* material = ResolveHaloMaterial();
    if (material == nullptr)
        return;

    // Rounds up to the batches needed if nothing is culled: 64 halos give 1, 65 give 2. The
    // requests' size is then rounded up to 16 bytes so that the batches behind them start aligned.
    const uint32_t capacity = uint32_t((m_Halos.size() + kHalosPerBatch - 1) / kHalosPerBatch);
    const size_t requestBytes = (sizeof(GeometryJobRequest) * capacity + 15) & ~size_t(15);
    uint8_t* block = static_cast<uint8_t*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, requestBytes + sizeof(HaloBatch) * capacity, 16));
    GeometryJobRequest* requests = reinterpret_cast<GeometryJobRequest*>(block);
    HaloBatch* batches = reinterpret_cast<HaloBatch*>(block + requestBytes);

    // Positions are refreshed for every halo, drawn or not.
    uint32_t batchCount = 0, totalVertices = 0;
    HaloBatch* open = nullptr;
    // Turns the open batch into a request at the same index, then moves on. Without an open batch
    // it does nothing, so the call after the loop adds no empty request when the last batch was
    // exactly full. For example, 130 visible halos give batches of 64, 64 and 2, and 2730
    // vertices.
    const auto close = [&]() {
        if (open == nullptr)
            return;
        GeometryJobRequest& request = *new (&requests[batchCount]) GeometryJobRequest();
        request.vertexSize = open->count * uint32_t(kHaloVerticesPerHalo * kHaloVertexSize);
        request.userData = open;
        totalVertices += open->count * uint32_t(kHaloVerticesPerHalo);
        ++batchCount;
        open = nullptr;
    };
    for (HaloRecord& halo : m_Halos)
    {
        // A halo without a transform keeps its last world position.
        if (halo.transform != nullptr)
            halo.worldPosition = halo.transform->GetPosition();
        halo.viewPosition = viewMatrix.MultiplyPoint3(halo.worldPosition);
        // Written as a negated test so that a depth that is not a number is dropped too.
        if (!(halo.viewPosition.z <= -halo.size) || (halo.layerMask & camera.cullingMask) == 0)
            continue;
        if (open == nullptr)
        {
            open = &batches[batchCount];
            open->cameraPosition = camera.position;
            open->worldSpaceQuads = camera.worldSpaceQuads;
            // The block is raw memory, so the count must be set before the first copy.
            open->count = 0;
        }
        open->halos[open->count++] = halo;
        if (open->count == uint32_t(kHalosPerBatch))
            close();
    }
    close();
    if (batchCount == 0)
    {
        // No job has taken the block yet, so it is released here.
        VZ_FREE(kMemTempJobAlloc, block);
        return;
    }

    GfxDevice& device = GetGfxDevice();
    device.ReserveTransientGeometry(TransientGeometry::kVertices, totalVertices, kHaloVertexSize);
    GeometryJobFence fence = kGeometryJobNone;
    // The block is the jobs' from here on: the free function releases it once they have run.
    device.ScheduleGeometryJobs(fence, &FillHaloBatchJob, &FreeHaloBlock, nullptr, requests, int32_t(batchCount),
                                nullptr, nullptr);

    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    const Matrix4x4f savedView = device.GetViewMatrix();
    // View-space vertices already include the view transform; leaving the camera's view matrix set
    // would apply it twice.
    if (!camera.worldSpaceQuads)
        device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);

    const Shader* shader = material->GetShader();
    material->SetPass(0, context, shader != nullptr ? shader->GetActiveSubShaderIndex() : 0, 0);
    VertexChannelsInfo layout = {};
    // Offsets 0, 12 and 16 mirror HaloVertex and must change with it.
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kVertexFormatFloat, 3};
    layout.channels[kShaderChannelColor] = ChannelInfo{0, 12, kVertexFormatColor, 4};
    layout.channels[kShaderChannelTexCoord0] = ChannelInfo{0, 16, kVertexFormatFloat, 2};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangleStrip;
    // One range spans all batches, because the degenerate joins let them draw as a single strip.
    range.vertexCount = totalVertices;
    GeometryJobDraw draw;
    draw.stride = kHaloVertexSize;
    draw.topology = kPrimitiveTriangleStrip;
    draw.ranges = &range;
    draw.rangeCount = 1;
    draw.declaration = device.GetVertexDeclaration(layout, 1);
    device.DrawGeometryJobBuffers(fence, draw);

    if (!camera.worldSpaceQuads)
        device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}
