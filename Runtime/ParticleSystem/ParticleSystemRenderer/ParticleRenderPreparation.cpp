/*
 * Turns one particle system and one camera pass into what a geometry job needs. PrepareGeometryJob
 * copies the renderer's settings and fills the camera, size-limit and flag parameters;
 * PrepareCameraAndSort later completes the same parameters and has SortParticles write the draw
 * order. For mesh particles PrepareMeshParticles fills a block with meshes, index data and
 * particle counts, or hands over to PrepareMeshInstancing. The block holds mesh captures, so
 * ReleaseParticleMeshBlock has to follow.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderPreparation.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/InvertMatrix3x3Robust.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleGeometryParams.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleMeshGeneration.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleInstanceLayout.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSort.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// Upper limit of the distance keys. It lies just below zero so that each of them stays negative,
// since the sort compares bit patterns and those rank floats by magnitude only within one sign.
constexpr float kNearestKey = -0.000001f;
constexpr int32_t kLinearColorSpace = 1;

Vector3f Column3(const Matrix4x4f& m, int c)
{
    return Vector3f(m.Get(0, c), m.Get(1, c), m.Get(2, c));
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float squared = Dot(v, v);
    return squared > 1e-30f ? v / std::sqrt(squared) : Vector3f(0, 0, 0);
}

// Inverse of the 3x3 part of m, columns out0 to out2; false when the part is degenerate.
bool InvertScaled3x3(const Matrix4x4f& m, Vector3f& out0, Vector3f& out1, Vector3f& out2)
{
    const Vector3f c0 = Column3(m, 0), c1 = Column3(m, 1), c2 = Column3(m, 2);
    // The mean squared column length gives the scale. For a rotation with a uniform scale of 2 it
    // is 4, s is 0.5 and the scaled columns are unit vectors again.
    const float meanSquare = (Dot(c0, c0) + Dot(c1, c1) + Dot(c2, c2)) / 3.0f;
    // On false the three outputs are left untouched, so a caller that ignores the result must set
    // them beforehand, as SortParticles does.
    if (meanSquare < 1e-30f)
        return false;
    // Scaled to unit size first, so the determinant test means the same for any scale.
    const float s = 1.0f / std::sqrt(meanSquare);
    const Vector3f a = c0 * s, b = c1 * s, c = c2 * s;
    const float det = Dot(a, Cross(b, c));
    if (std::fabs(det) > 0.000001f)
    {
        // Rows of the inverse are the cross products over the determinant.
        const Vector3f r0 = Cross(b, c) / det, r1 = Cross(c, a) / det, r2 = Cross(a, b) / det;
        out0 = Vector3f(r0.x, r1.x, r2.x);
        out1 = Vector3f(r0.y, r1.y, r2.y);
        out2 = Vector3f(r0.z, r1.z, r2.z);
    }
    else
        InvertMatrix3x3Robust(a, b, c, out0, out1, out2);
    // The inverse of s times M is the inverse of M divided by s, so one more factor of s gives the
    // inverse of M itself. For the scale of 2 this turns 1 into 0.5.
    out0 = out0 * s;
    out1 = out1 * s;
    out2 = out2 * s;
    return true;
}

Vector3f Multiply3x3(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

uint32_t PackFlagField(int32_t value, uint32_t mask, uint32_t shift)
{
    // The mask is applied before the shift, so an oversized value loses its high bits instead of
    // spilling into the neighbouring field. With mask 0xF and shift 4, 5 becomes 0x50 and 0x13
    // becomes 0x30.
    return (uint32_t(value) & mask) << shift;
}
} // namespace

void ComputeCameraBasis(ParticleGeometryParams& params, const Matrix4x4f& view, const Quaternionf& cameraRotation,
                        const Matrix4x4f& systemMatrix, const Quaternionf& systemRotation)
{
    params.viewMatrix = view;
    Vector3f i0, i1, i2;
    if (InvertScaled3x3(view, i0, i1, i2))
    {
        params.cameraRight = i0;
        params.cameraUp = i1;
        params.cameraBack = i2;
        const Vector3f t = view.GetPosition();
        // A view matrix maps p to R * p + t, and the camera is the point that lands on zero, so
        // its position is minus the inverse of R times t.
        params.cameraPosition = -(i0 * t.x + i1 * t.y + i2 * t.z);
    }
    else
        params.cameraRight = params.cameraUp = params.cameraBack = params.cameraPosition = Vector3f(0, 0, 0);
    params.systemMatrix = systemMatrix;
    params.systemRotation = systemRotation;
    params.cameraRotation = cameraRotation;
}

void PrepareGeometryJob(ParticleSystemRenderer& renderer, ParticleSystem& system, const RendererListContext& context,
                        ParticleGeometryParams& params, ParticleRendererSettings& settings)
{
    ParticleSystemModules& modules = system.GetModules();
    UVModule& uv = modules.uv;
    // Flip values still held by the UV module move to the renderer's fields. This comes before
    // FillSettings so that the copy has them, and the module is zeroed so that later calls skip
    // the block and keep what the renderer holds.
    if (uv.flipU != 0.0f || uv.flipV != 0.0f)
    {
        ParticleRendererFields fields = renderer.GetFields();
        fields.flip.x = uv.flipU;
        fields.flip.y = uv.flipV;
        renderer.SetFields(fields);
        // Jobs are synchronised before the module is written, since they may be reading it.
        system.SyncJobs();
        uv.flipU = uv.flipV = 0.0f;
    }
    renderer.FillSettings(settings);
    if (modules.shape.GetEnabled() && modules.shape.alignToDirection)
        settings.fields.renderAlignment = ParticleSystemRenderAlignment::kLocal;

    const ParticleSystemReadOnlyState& readOnly = system.GetReadOnlyState();
    const ParticleSystemState& state = system.GetState();
    // Particles simulated in world space already have world positions, so their system matrix and
    // rotation stay identity.
    const bool worldSpace = readOnly.moveWithTransform == kSimulationSpaceWorld;
    Matrix4x4f systemMatrix;
    systemMatrix.SetIdentity();
    Quaternionf systemRotation(0, 0, 0, 1);
    if (!worldSpace)
    {
        systemMatrix = state.localToWorld;
        systemRotation = state.worldRotation;
    }
    Matrix4x4f toView = context.worldToCamera;
    MultiplyMatrices4x4(toView, systemMatrix);
    for (int c = 0; c < 4; ++c)
        params.depthRow[c] = toView.Get(2, c);
    ComputeCameraBasis(params, context.matrix, context.rotation, systemMatrix, systemRotation);

    params.cameraVelocity = context.velocity;
    GameObject* gameObject = system.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    params.systemScale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    params.nearPlane = context.nearClip;

    // Size limits as fractions of the view's width at each particle's depth.
    const ParticleRendererFields& f = settings.fields;
    // The floor keeps a zero or negative x scale from dividing by zero or turning the limits
    // negative.
    const float m = std::max(params.systemScale.x, 0.00001f);
    const float lo = f.minParticleSize / m, hi = f.maxParticleSize / m;
    const float w = context.farPlaneWidth;
    params.minSizeScale = params.maxSizeScale = params.minSizeOffset = params.maxSizeOffset = 0.0f;
    float& minTerm = context.orthographic ? params.minSizeOffset : params.minSizeScale;
    float& maxTerm = context.orthographic ? params.maxSizeOffset : params.maxSizeScale;
    // In perspective the term is a factor for view-space z, which is negative in front of the
    // camera, hence the minus sign. With hi 0.5, a width of 200 and a far distance of 100 it is
    // -1, so at z = -10 the limit is 10, half of the 20 units the view is wide there. An
    // orthographic view has one width at all depths, so a constant offset is enough.
    minTerm = context.orthographic ? lo * w : lo * -w / context.farClip;
    maxTerm = context.orthographic ? hi * w : hi * -w / context.farClip;
    if (!std::isfinite(minTerm))
        minTerm = 0.0f;
    if (!std::isfinite(maxTerm))
        maxTerm = -1.0f;

    renderer.GetRenderData().spriteTextureId = uv.GetEnabled() ? int32_t(uv.BuildSpriteUVTable()) : 0;

    const bool sprites = uv.mode == UVAnimationMode::kSprites;
    uint32_t flags = PackFlagField(uv.tilesX, kParticleGeometryTilesMask, kParticleGeometryTilesXShift) |
                     PackFlagField(uv.tilesY, kParticleGeometryTilesMask, kParticleGeometryTilesYShift) |
                     PackFlagField(uv.uvChannelMask, kParticleGeometryUVChannelMask, kParticleGeometryUVChannelShift);
    // A single tile has nothing to animate, so a 1 by 1 grid gets no flag unless the module works
    // with sprites.
    if ((uv.uvChannelMask & kParticleGeometryUVChannelMask) != 0 && uv.GetEnabled() &&
        (uv.tilesX * uv.tilesY > 1 || sprites))
        flags |= kParticleGeometrySheetAnimation;
    if (!(f.flip == Vector3f(0, 0, 0)))
        flags |= kParticleGeometryFlip;
    if (f.applyActiveColorSpace && GetActiveColorSpace() == kLinearColorSpace)
        flags |= kParticleGeometryLinearColors;
    if (context.shadowPass)
        flags |= kParticleGeometryShadowPass;
    if (readOnly.moveWithTransform == kSimulationSpaceLocal && readOnly.scalingMode == 0)
        flags |= kParticleGeometryLocalUnscaled;
    params.flags = flags;
    params.sheetFrameCount = sprites ? float(uv.GetSpriteUVTable().size()) : float(uv.tilesX * uv.tilesY);
}

void SortParticles(const ParticleGeometryParams& params, uint16_t sortMode, const ParticleStorage& particles,
                   ParticleSortEntry* order)
{
    const size_t count = particles.count();
    // order is left unwritten in both cases. The return on zero also protects order[count - 1] in
    // the padding loop.
    if (sortMode == ParticleSystemSortMode::kNone || count == 0)
        return;
    const float* px = particles.position[0].data();
    const float* py = particles.position[1].data();
    const float* pz = particles.position[2].data();
    if (sortMode == ParticleSystemSortMode::kDistance)
    {
        Matrix4x4f toView = params.viewMatrix;
        MultiplyMatrices4x4(toView, params.systemMatrix);
        // The view direction in simulation space is the third row: the column is only the same
        // while the camera turns about its view axis.
        const Vector4f row = toView.GetRow(2);
        const Vector3f d = NormalizeOrZero(Vector3f(row.x, row.y, row.z));
        // The camera in the system's simulation space.
        Vector3f i0(0, 0, 0), i1(0, 0, 0), i2(0, 0, 0);
        // If the matrix can't be inverted, the zeros above stay and the camera counts as sitting
        // at the origin of simulation space.
        InvertScaled3x3(toView, i0, i1, i2);
        const Vector3f t = -toView.GetPosition();
        const Vector3f camera = i0 * t.x + i1 * t.y + i2 * t.z;
        // The third row points behind the camera, so a particle 10 units ahead with a near plane
        // of 0.3 gets 0.3 - 10 = -9.7. Compared as bits, the negative key of larger magnitude is
        // the larger one, so the descending sort draws the furthest particle first.
        const float base = params.nearPlane - Dot(d, camera);
        for (size_t i = 0; i < count; ++i)
        {
            const float key = base + d.x * px[i] + d.y * py[i] + d.z * pz[i];
            // Particles nearer than the near plane share kNearestKey, and so does a NaN, because
            // the comparison is then false.
            order[i] = {uint32_t(i), key < kNearestKey ? key : kNearestKey};
        }
        SortByKeyDescending(order, count);
    }
    else
    {
        const float* age = particles.agePercent.data();
        const float* inverse = particles.invStartLifetime.data();
        // The key is the remaining life: age 25 with an inverse lifetime of 0.5 gives 75 / 0.5 =
        // 150, a hundred times the 1.5 seconds left. Clamping at 0 keeps the keys non-negative, as
        // the bit comparison needs.
        for (size_t i = 0; i < count; ++i)
            order[i] = {uint32_t(i), std::max(100.0f - age[i], 0.0f) / inverse[i]};
        // Ascending puts the least remaining life first, at the back, and the most last, in front.
        if (sortMode == ParticleSystemSortMode::kYoungestInFront)
            SortByKeyAscending(order, count);
        else
            SortByKeyDescending(order, count);
    }
    // With 5 particles, entries 5 to 7 repeat entry 4.
    for (size_t i = count; i < ((count + 3) & ~size_t(3)); ++i)
        order[i] = order[count - 1];
}

void PrepareCameraAndSort(ParticleGeometryParams& params, const ParticleRendererSettings& settings,
                          const ParticleStorage& particles, ParticleSortEntry* order)
{
    const Matrix4x4f& view = params.viewMatrix;
    // Converted in place from the value PrepareGeometryJob stored, so a second call on the same
    // parameters would transform it twice.
    params.cameraVelocity = Multiply3x3(view, params.cameraVelocity);
    if (order != nullptr)
        SortParticles(params, settings.fields.sortMode, particles, order);

    const uint16_t mode = settings.fields.renderMode;
    Vector3f flatRight(-1, 0, 0), flatUp(0, 0, 1);
    if (mode == ParticleSystemRenderMode::kVerticalBillboard)
    {
        const Vector3f c = Column3(view, 2);
        flatUp = Vector3f(0, 1, 0);
        flatRight = c.x * c.x + c.z * c.z > 1e-30f ? NormalizeOrZero(Vector3f(c.z, 0, -c.x)) : Vector3f(0, 0, 0);
    }
    params.flatRight = Multiply3x3(view, flatRight);
    params.flatUp = Multiply3x3(view, flatUp);

    // normalDirection 1 gives 90 degrees, so sin is 1, cos is about 0 and the bend carries
    // everything. At 0.5 both are 0.707, and a billboard's corner factor is 0.707 * 0.707 = 0.5.
    const float angle = settings.fields.normalDirection * 90.0f * kDegreesToRadians;
    Vector3f n(0, 0, 1);
    if (mode == ParticleSystemRenderMode::kHorizontalBillboard || mode == ParticleSystemRenderMode::kVerticalBillboard)
    {
        const Vector3f u = mode == ParticleSystemRenderMode::kHorizontalBillboard
                               ? Cross(params.flatUp, params.flatRight)
                               : Cross(params.flatRight, params.flatUp);
        n = Multiply3x3(view, NormalizeOrZero(u));
    }
    params.normalBend = (params.cameraRight * n.x + params.cameraUp * n.y + params.cameraBack * n.z) * std::sin(angle);
    params.normalCornerFactor = std::cos(angle) * (mode == ParticleSystemRenderMode::kBillboard ? 0.70710677f : 1.0f);
}

namespace
{
// A particle's mesh follows from its seed alone, so these counts are the record groups the
// generator fills.
void CountParticlesPerMesh(ParticleMeshBlock& block, const ParticleStorage& particles)
{
    const size_t count = particles.count();
    if (block.meshCount <= 1)
    {
        block.meshes[0].particleCount = uint32_t(count);
        return;
    }
    // The counters are only incremented, so PrepareMeshParticles has to zero them first.
    for (size_t i = 0; i < count; ++i)
        ++block.meshes[RandomMeshIndex(block.meshCount, particles.randomSeed[i])].particleCount;
}

void PrepareMeshInstancing(ParticleSystemRenderer& renderer, ParticleMeshBlock& block, ParticleSystem& system,
                           const ParticleGeometryParams& params, ParticleRendererSettings& settings)
{
    const uint32_t count = uint32_t(system.GetParticleCount());
    CountParticlesPerMesh(block, system.GetParticles());
    const ParticleInstanceLayout layout = ComputeParticleInstanceLayout(settings.vertexStreams);
    ComputeBuffer*& buffer = renderer.GetInstanceBuffer();
    // A buffer that is large enough is kept: 100 records serve 60 particles, while 150 particles
    // need a new one. buffer refers to the renderer's own pointer, so the release leaves it null
    // and the next test allocates.
    if (buffer != nullptr && (buffer->GetCount() < count || buffer->GetStride() != layout.recordBytes))
        renderer.ReleaseInstanceBuffer();
    if (buffer == nullptr && count > 0 && layout.recordBytes > 0)
        buffer = new ComputeBuffer(count, layout.recordBytes, 0);
    block.instanceStride = layout.recordBytes;
    settings.customInstanceBytes = layout.customBytes;
    // Slot 0 can't be null here, because PrepareMeshParticles has already returned when it
    // accepted no mesh. Its channels decide for all meshes of the block.
    const Mesh& first = *settings.meshCache.meshes[0];
    block.useMeshColors = first.HasChannel(kShaderChannelColor);
    const UVModule& uv = system.GetModules().uv;
    if (uv.GetEnabled() && (params.flags & kParticleGeometrySheetAnimation) != 0)
    {
        // At least one tile each way, so the reciprocals below stay finite. A 4 by 2 sheet gives
        // 4, 0.25 and 0.5.
        const int32_t tilesX = std::max(params.GetTilesX(), 1), tilesY = std::max(params.GetTilesY(), 1);
        const bool firstChannel = (uv.uvChannelMask & 1) != 0 && first.HasChannel(kShaderChannelTexCoord0);
        block.uvShiftData[0] = firstChannel ? 1.0f : 0.0f;
        block.uvShiftData[1] = float(tilesX);
        block.uvShiftData[2] = 1.0f / float(tilesX);
        block.uvShiftData[3] = 1.0f / float(tilesY);
    }
    else
    {
        block.uvShiftData[0] = 0.0f;
        block.uvShiftData[1] = block.uvShiftData[2] = block.uvShiftData[3] = 1.0f;
    }
}
} // namespace

bool PrepareMeshParticles(ParticleSystemRenderer& renderer, ParticleMeshBlock& block, ParticleSystem& system,
                          const ParticleGeometryParams& params, ParticleRendererSettings& settings, bool instanced)
{
    block.meshCount = 0;
    block.instanced = instanced;
    const ParticleMeshCacheView& cache = settings.meshCache;
    for (int i = 0; i < cache.meshCount && i < kParticleRendererMaxMeshes; ++i)
    {
        Mesh* mesh = cache.meshes[i];
        // The list ends at the first gap instead of skipping it, so index i names the same mesh in
        // the block and in the cache, which the loops below count on.
        if (mesh == nullptr || mesh->GetVertexCount() == 0)
            break;
        ParticleMeshDrawEntry& entry = block.meshes[block.meshCount++];
        entry.renderingData.Init(*mesh, nullptr, nullptr, nullptr);
        entry.particleCount = 0;
        entry.vertexCount = mesh->GetVertexCount();
    }
    if (block.meshCount == 0)
        return false;
    if (instanced)
    {
        PrepareMeshInstancing(renderer, block, system, params, settings);
        return true;
    }

    const GraphicsCaps& caps = GetGraphicsCaps();
    bool wide = false;
    for (int i = 0; i < block.meshCount; ++i)
    {
        ParticleMeshDrawEntry& entry = block.meshes[i];
        const dynamic_array<uint32_t>& triangles = *cache.triangleLists[i];
        const SharedMeshData& data = cache.meshes[i]->GetSharedMeshData();
        // The pointers are borrowed from the renderer's triangle list or the mesh's index buffer,
        // so both must stay unchanged while the block is in use.
        if (!triangles.empty())
        {
            entry.indexData = triangles.data();
            entry.indexCount = uint32_t(triangles.size());
            entry.indexFormat = kIndexFormat32;
        }
        else
        {
            entry.indexData = data.indexBuffer.data();
            entry.indexCount = uint32_t(data.indexBuffer.size() / data.GetIndexSize());
            entry.indexFormat = data.indexFormat;
        }
    }
    const size_t count = system.GetParticleCount();
    // Each mesh is tested as if it drew all particles, in 64 bits so that the product can't wrap:
    // 500 vertices times 200 particles is 100000, past what 16-bit indices reach.
    for (int i = 0; i < block.meshCount && !wide; ++i)
        wide = block.meshes[i].indexFormat == kIndexFormat32 ||
               (caps.has32BitIndexBuffer && uint64_t(block.meshes[i].vertexCount) * count > 65535);
    block.batchIndexFormat = wide ? kIndexFormat32 : kIndexFormat16;

    const uint64_t limit = caps.has32BitIndexBuffer ? 4294967295ull : 65535ull;
    const uint64_t perParticle = block.meshes[0].vertexCount;
    uint64_t accepted = 0;
    if (block.meshCount == 1)
    {
        // The total stays below the limit: with 65535 and 100 vertices per particle, 65534 / 100
        // accepts 655 particles, which is 65500 vertices.
        accepted = perParticle > 0 ? std::min<uint64_t>(count, (limit - 1) / perParticle) : count;
        block.meshes[0].particleCount = uint32_t(accepted);
        block.vertexCount = uint32_t(accepted * perParticle);
        block.indexCount = uint32_t(accepted * block.meshes[0].indexCount);
    }
    else
    {
        // Each particle draws the mesh its seed picks, in storage order until the limit.
        const ParticleStorage& particles = system.GetParticles();
        uint64_t vertices = 0, indices = 0;
        for (; accepted < count; ++accepted)
        {
            ParticleMeshDrawEntry& mesh = block.meshes[RandomMeshIndex(block.meshCount, particles.randomSeed[accepted])];
            // Stops at the first particle that doesn't fit, even if a later, smaller mesh would,
            // so the accepted particles are the first ones in storage.
            if (vertices + mesh.vertexCount >= limit)
                break;
            vertices += mesh.vertexCount;
            indices += mesh.indexCount;
            ++mesh.particleCount;
        }
        block.vertexCount = uint32_t(vertices);
        block.indexCount = uint32_t(indices);
    }
    block.acceptedParticles = uint32_t(accepted);
    if (accepted < count)
    {
        // The limit is printed unsigned: the 32-bit limit reads 4294967295, not -1.
        const uint64_t wanted = std::max<uint64_t>(limit + 1, uint64_t(count) * perParticle);
        const core::string message = FormatString(
            "Mesh particle system has too many vertices - some particles will be ignored (%llu exceeds limit of %llu)",
            static_cast<unsigned long long>(wanted), static_cast<unsigned long long>(limit));
        WarningStringObject(message.c_str(), renderer.GetInstanceID());
    }
    // The caller reports the refusal.
    return !(wide && !caps.has32BitIndexBuffer);
}

void ReleaseParticleMeshBlock(ParticleMeshBlock& block)
{
    for (int i = 0; i < block.meshCount; ++i)
        block.meshes[i].renderingData.Release();
    // Zeroing the count makes a second call do nothing. A block that PrepareMeshParticles refused
    // for its index format still holds its captures and needs this call too.
    block.meshCount = 0;
}
