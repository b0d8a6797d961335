/*
 * Turns one light's culled casters into a shadow map description ready for drawing, and hands the
 * results to shaders. PrepareShadowMaps comes first: it chooses splits, size and format, builds
 * the caster nodes and fills a reference-counted header. ComputeShadowMatricesJob then works from
 * that header, as a job when there is a job queue and inline otherwise, to collect draw records,
 * fit the matrices and compute split masks. Those results may be read only once the header's
 * matrixJobFence is done. The receiver and keyword functions are separate steps that write shader
 * constants and keywords for a light.
 */
#include "Runtime/Camera/Shadows/ShadowMaps.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/CullingGeometry.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RendererRegistry.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/Shadows/ShadowGeometry.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();

// Render-texture formats of shadow maps.
enum
{
    kShadowFormatARGB32 = 0,
    kShadowFormatDepth = 1,
    kShadowFormatShadowmap = 3,
    kShadowFormatRGFloat = 12,
    kShadowFormatRFloat = 14,
    kShadowFormatRHalf = 15,
    kShadowFormatNone = -1,
};

// Falls back to default-constructed settings when there is no quality settings object, so callers
// can use the reference without a null check.
const QualitySetting& CurrentQuality()
{
    static const QualitySetting s_Defaults;
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr ? quality->GetCurrent() : s_Defaults;
}

const TierGraphicsSettings& CurrentTier()
{
    static const TierGraphicsSettings s_Defaults;
    const GraphicsSettings* settings = GetGraphicsSettingsPtr();
    return settings != nullptr ? settings->GetTierSettings(GetGraphicsCaps().graphicsTier) : s_Defaults;
}

// Rounds up by copying the highest set bit of value - 1 into all lower bits and adding one: 1000
// becomes 999, then 1023, then 1024. Subtracting first keeps an exact power as it is, so 1024
// stays 1024. Zero and negative values give 0.
int32_t NextPow2(int32_t value)
{
    if (value <= 0)
        return 0;
    uint32_t v = static_cast<uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    // The cap at 2^30 keeps the result a positive int32_t.
    return static_cast<int32_t>(std::min<uint32_t>(v + 1u, 1u << 30));
}

bool CanRender(int32_t graphicsFormat)
{
    return GetGraphicsCaps().IsFormatSupported(static_cast<GraphicsFormat>(graphicsFormat),
                                               GraphicsCaps::kFormatUsageRender, false);
}

// Picks the first usable format in order of preference: a native cube shadow map, then the RGBA
// form if the device asks for it, then the float formats. kShadowFormatNone makes
// PrepareShadowMaps give up on the light.
int32_t PointLightShadowFormat()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.hasNativeCubeShadowMaps)
        return kShadowFormatShadowmap;
    if (caps.wantsRGBAPointShadows)
        return CanRender(8) ? kShadowFormatARGB32 : kShadowFormatNone;
    if (CanRender(49))
        return kShadowFormatRFloat;
    if (CanRender(50))
        return kShadowFormatRGFloat;
    if (CanRender(45))
        return kShadowFormatRHalf;
    return kShadowFormatNone;
}

Vector3f Center(const MinMaxAABB& box)
{
    return (box.minimum + box.maximum) * 0.5f;
}

// Maps clip coordinates from -1..1 to texture coordinates and depth in 0..1: -1 gives -0.5 + 0.5 =
// 0, and 1 gives 1. Elements 12 to 14 are the translation column.
Matrix4x4f TextureSpaceScaleBias()
{
    Matrix4x4f m;
    m.SetScale(Vector3f(0.5f, 0.5f, 0.5f));
    m[12] = 0.5f;
    m[13] = 0.5f;
    m[14] = 0.5f;
    return m;
}

// World-to-shadow = T x projection (reverse-z applied) x view.
Matrix4x4f MakeWorldToShadow(bool reversedDepth, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    Matrix4x4f result = TextureSpaceScaleBias();
    Matrix4x4f adjusted;
    // The depth flip has to come before the scale and bias. Negating z after it had been moved
    // into 0..1 would give -1..0 instead.
    ApplyReverseZToProjection(reversedDepth, projection, adjusted);
    MultiplyMatrices4x4(result, adjusted);
    MultiplyMatrices4x4(result, view);
    return result;
}

// Used on the early exits of PrepareShadowMaps. The header is reference counted and its destructor
// is protected, so it is released rather than deleted.
void DestroyHeader(ShadowMapJobHeader* header)
{
    header->Release();
}

// Gives a split harmless placeholder values. ComputeDirectionalSplits calls it before any test
// that may skip a cascade, so a skipped split never keeps partial results. The negative radius
// marks a sphere that is not in use.
void InvalidateSplit(ShadowSplitRecord& split)
{
    split.valid = false;
    split.lightBasis.SetIdentity();
    split.worldToLightView.SetIdentity();
    split.projection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
    split.viewProjection = split.projection;
    split.worldToShadow.SetIdentity();
    split.sphereCenter[0] = split.sphereCenter[1] = split.sphereCenter[2] = 0.0f;
    split.sphereRadius = -1e9f;
    split.texelSizeX = split.texelSizeY = 0.0f;
    split.nearDistance = split.farDistance = 0.0f;
    split.nearClip = 0.1f;
    split.farClip = 10.0f;
}

// Finds how deep the cascades may reach in stable fit, as a share of the shadow distance. It is
// the depth at which the view ray through the far corner leaves a sphere centred k ahead of the
// camera with radius 1 - k. It returns 1, meaning no change, when the projection can't be inverted
// or gives no usable corner.
float StableFitScale(const ShadowMapJobHeader& header)
{
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(header.cameraProjection, inverse))
        return 1.0f;
    // Summing the columns multiplies the inverse by (1, 1, 1, 1), which takes a far clip corner
    // back to camera space once divided by w.
    const float x = inverse[0] + inverse[4] + inverse[8] + inverse[12];
    const float y = inverse[1] + inverse[5] + inverse[9] + inverse[13];
    const float z = inverse[2] + inverse[6] + inverse[10] + inverse[14];
    const float w = inverse[3] + inverse[7] + inverse[11] + inverse[15];
    if (std::fabs(w) <= 1e-7f || header.cullData.cameraFar <= 0.0f)
        return 1.0f;
    const Vector3f c(x / w, y / w, z / w);
    const float ratio = Magnitude(c) / header.cullData.cameraFar;
    const float d = ratio * ratio;
    if (d <= 0.0f)
        return 1.0f;
    const float k = ComputeShadowNearFraction(header.cullData.isOrthographic, header.cullData.fieldOfView);
    // Larger root of d s^2 - 2 k s + k^2 = (1 - k)^2. With a 90 degree field of view and a square
    // viewport, k = 0.2 and d = 3, so s is about 0.52 and a shadow distance of 100 ends the
    // cascades at a depth of about 52. When d = 1 the result is exactly 1.
    return (k + std::sqrt(k * k + (1.0f - k) * (1.0f - k) * d - k * k * d)) / d;
}

// Fits one orthographic projection per cascade. Close fit bounds the part of the slice that meets
// the caster bounds, which gives tight but changing sizes. Stable fit (shadowProjection 1) bounds
// the slice with a sphere, whose size does not depend on where the camera stands or looks. Needs
// lightForward, casterBounds and the split percentages to be set already.
void ComputeDirectionalSplits(ShadowMapJobHeader& header, float casterRadius)
{
    const ShadowCullData& cull = header.cullData;
    const ShadowAtlasLayout atlas = ComputeShadowAtlasLayout(header.cascadeCount, header.width, header.height);
    header.atlas = atlas;
    const bool stable = header.shadowProjection == 1;
    const float scale = stable ? StableFitScale(header) : 1.0f;
    const float range = cull.cameraFar - cull.cameraNear;
    const Vector3f right = Normalize(header.lightState->m_LocalToWorld.GetAxisX());
    const Vector3f up = Normalize(header.lightState->m_LocalToWorld.GetAxisY());
    const Vector3f forward = header.lightForward;

    Vector3f frustumCorners[8];
    // Stable fit takes the corners in camera space, so the sphere is computed before the camera's
    // movement enters. Close fit takes them in world space, because it clips them against
    // world-space caster bounds.
    if (stable)
    {
        Matrix4x4f inverseProjection;
        InvertMatrix4x4Full(header.cameraProjection, inverseProjection);
        GetFrustumCorners(inverseProjection, frustumCorners);
    }
    else
        GetFrustumCorners(cull.clipToWorld, frustumCorners);

    dynamic_array<Vector3f> points(kMemTempJobAlloc);
    int32_t s = 0;
    for (int32_t row = 0; row < atlas.rows; ++row)
    {
        for (int32_t column = 0; column < atlas.columns; ++column, ++s)
        {
            // This leaves only the column loop, but s stays at the cascade count, so any later row
            // stops at once too.
            if (s >= header.cascadeCount)
                break;
            ShadowSplitRecord& split = header.splits[s];
            InvalidateSplit(split);
            if (IsEmptyMinMaxAABB(header.casterBounds) || range <= 0.0f)
                continue;
            // Share of the camera's near-to-far range that the shadows cover. With near 1, far 101
            // and a shadow distance of 51 in close fit, t = 0.5. A cascade from 0 to 20 percent
            // then gets a = 0 and b = 0.1, so it spans depths 1 to 11.
            const float t = (cull.shadowDistance * scale - cull.cameraNear) / range;
            if (t <= 1e-5f)
                continue;
            const float a = t * header.splitPercentages[s];
            const float b = t * header.splitPercentages[s + 1];
            split.nearDistance = cull.cameraNear + range * a;
            split.farDistance = cull.cameraNear + range * b;
            Vector3f slice[8];
            GetFrustumSliceCorners(frustumCorners, a, b, slice);

            Vector3f sphereCenter(0, 0, 0);
            float sphereRadius = 0.0f;
            if (!stable)
            {
                // Nothing of the slice inside the caster bounds means nothing can be fitted, and
                // the split stays invalid.
                ClipFrustumAgainstBox(slice, forward, header.casterBounds, points);
                if (points.empty())
                    continue;
            }
            else
            {
                ComputeSliceBoundingSphere(slice, sphereCenter, sphereRadius);
                // Must run while the centre is still in camera space, where z is the depth along
                // the view axis. The next statement moves the centre to world space.
                split.farDistance = std::min(sphereRadius + std::fabs(sphereCenter.z), cull.shadowDistance);
                sphereCenter = header.cameraToWorld.MultiplyPoint3(sphereCenter);
                split.sphereCenter[0] = sphereCenter.x;
                split.sphereCenter[1] = sphereCenter.y;
                split.sphereCenter[2] = sphereCenter.z;
                split.sphereRadius = sphereRadius;
            }

            // A temporary light-aligned frame, used just to measure extents. The final origin is
            // worked out again below from the snapped centre.
            const Vector3f origin = Center(header.casterBounds) - forward * (casterRadius * 1.2f);
            Matrix4x4f basis;
            basis.SetBasisAndPosition(origin, right, up, forward);
            Matrix4x4f toBasis;
            InvertMatrix3x4(basis, toBasis);
            Vector3f lo, hi;
            if (!stable)
            {
                lo = Vector3f(kInfinity, kInfinity, kInfinity);
                hi = -lo;
                for (const Vector3f& p : points)
                {
                    const Vector3f q = toBasis.MultiplyPoint3(p);
                    lo = Vector3f(std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z));
                    hi = Vector3f(std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z));
                }
            }
            else
            {
                // A sphere has the same extent along all axes, so its bounds in the light's frame
                // are the centre plus and minus the radius, whatever the light's rotation.
                const Vector3f q = toBasis.MultiplyPoint3(sphereCenter);
                lo = q - Vector3f(sphereRadius, sphereRadius, sphereRadius);
                hi = q + Vector3f(sphereRadius, sphereRadius, sphereRadius);
            }
            float width = hi.x - lo.x;
            float height = hi.y - lo.y;
            if (header.cascadeCount > 1 && atlas.cellWidth > 0 && atlas.cellHeight > 0)
            {
                // A border of ten texels so that filtering stays inside the cell.
                width += width / static_cast<float>(atlas.cellWidth) * 10.0f;
                height += height / static_cast<float>(atlas.cellHeight) * 10.0f;
            }
            // Measured after the border is added, so that it matches the size given to the
            // projection. With 1024-texel cells and a width of 100, the border makes the width
            // about 100.98 and a texel about 0.0986 units.
            split.texelSizeX = atlas.cellWidth > 0 ? width / static_cast<float>(atlas.cellWidth) : 0.0f;
            split.texelSizeY = atlas.cellHeight > 0 ? height / static_cast<float>(atlas.cellHeight) : 0.0f;

            // Snap the centre to whole texels so that the map does not shimmer as the camera moves.
            Vector3f center = basis.MultiplyPoint3((lo + hi) * 0.5f);
            // Removes the part of the centre's position that is not a whole number of texels: with
            // a texel of 0.1 and a centre at 12.34 along right, the centre moves back by 0.04 to
            // 12.3. A zero texel size would make fmod return NaN, hence the test.
            if (split.texelSizeX > 0.0f)
                center = center - right * static_cast<float>(std::fmod(static_cast<double>(Dot(center, right)),
                                                                        static_cast<double>(split.texelSizeX)));
            if (split.texelSizeY > 0.0f)
                center = center - up * static_cast<float>(std::fmod(static_cast<double>(Dot(center, up)),
                                                                     static_cast<double>(split.texelSizeY)));
            // Places the light's origin 1.2 half-depths behind the centre, with some slack at both
            // ends. For zHalf = 10 the origin is 12 back, the fitted volume spans 2 to 22, and the
            // clip planes sit at 1 and 23.
            const float zHalf = (hi.z - lo.z) * 0.5f;
            const Vector3f snappedOrigin = center - forward * (zHalf * 1.2f);
            // The near plane offset pulls the near plane back towards the light, even to a
            // negative distance, to take in casters in front of the fitted volume. Negative
            // offsets are ignored.
            split.nearClip = 0.1f * zHalf - 10.0f * std::max(header.nearPlaneOffset, 0.0f);
            split.farClip = 2.3f * zHalf;
            split.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, split.nearClip,
                                      split.farClip);
            split.lightBasis.SetBasisAndPosition(snappedOrigin, right, up, forward);
            InvertMatrix3x4(split.lightBasis, split.worldToLightView);
            // The basis has the light's direction on +z, while the projection expects a view that
            // looks along -z, so the depth row is negated.
            for (int32_t c = 0; c < 4; ++c)
                split.worldToLightView.Get(2, c) = -split.worldToLightView.Get(2, c);
            split.viewProjection = split.projection;
            MultiplyMatrices4x4(split.viewProjection, split.worldToLightView);
            split.worldToShadow = MakeWorldToShadow(header.reversedDepth, split.projection, split.worldToLightView);
            header.worldToShadow[s] = split.worldToShadow;
            split.valid = true;
            // Unused spheres (close fit) keep a negative value so that no test relies on them.
            header.splitSpheres[s] = Vector4f(split.sphereCenter[0], split.sphereCenter[1], split.sphereCenter[2],
                                              split.sphereRadius * std::fabs(split.sphereRadius));
        }
    }
}

// Computes which cascades or cube faces each caster may touch. The bounds are indexed like
// header.casters, not like the queue's nodes, so bit masks and caster entries stay in step.
// casterSplitMasks must already have one element per caster, and for directional lights
// splitSpheres must already be filled.
void ComputeCasterMasks(ShadowMapJobHeader& header)
{
    const size_t count = header.casters.size();
    dynamic_array<MinMaxAABB> bounds(kMemTempJobAlloc);
    bounds.resize_uninitialized(count);
    for (size_t k = 0; k < count; ++k)
    {
        const RenderNode& node = header.casterQueue.GetNode(header.casters[k].nodeIndex);
        bounds[k] = EmptyMinMaxAABB();
        EncapsulateMinMaxAABB(bounds[k], node.worldAABB);
    }
    if (header.lightType == kLightDirectional)
    {
        CascadeMaskInput input;
        input.cullData = &header.cullData;
        input.lightDirection = header.lightForward;
        input.lightType = header.lightType;
        input.cascadeCount = header.cascadeCount;
        input.splitDistances = header.splitDistances;
        input.splitSpheres = header.splitSpheres;
        ComputeCascadeMasks(input, bounds.data(), static_cast<int32_t>(count), header.casterSplitMasks.data());
    }
    else if (header.lightType == kLightPoint)
    {
        // One percent of the range, at most 0.1, but never nearer than the light's own near plane:
        // a range of 5 gives 0.05 and a range of 50 gives 0.1. The face projections use the same
        // expression and the same 1.01 far factor; change them together, or the masks stop
        // matching what is drawn.
        const float nearPlane = std::max(std::min(header.lightRange * 0.01f, 0.1f), header.lightNearPlane);
        ComputeCubeFaceMasks(header.lightPosition, nearPlane, header.lightRange * 1.01f, bounds.data(),
                             static_cast<int32_t>(count), header.casterSplitMasks.data());
    }
}
} // namespace

ShadowMapJobHeader::ShadowMapJobHeader(SharedLightState& light)
    : ThreadSharedObject(kMemTempJobAlloc), lightState(&light), casterBounds(EmptyMinMaxAABB()), shadowProjection(0),
      width(0), height(0), isCubeMap(false), resolutionShift(0), customResolution(-1), nearPlaneOffset(0.0f),
      renderTextureFormat(kShadowFormatDepth), depthFormat(1), cullData(), activeLight(nullptr),
      casters(kMemTempJobAlloc), casterSplitMasks(kMemTempJobAlloc), drawRecords(kMemTempJobAlloc),
      casterQueue(kMemTempJobAlloc), casterNodeCount(0), atlas{1, 1, 0, 0, 0}, cascadeCount(1),
      lightPosition(0, 0, 0), lightForward(0, 0, 1), lightRange(0.0f), lightType(light.m_Type), shadowType(0),
      bias(0.0f), normalBias(0.0f), lightNearPlane(0.0f), useCascadedShadowMaps(false), qualityShadows(0),
      qualityShadowDistance(0.0f), reversedDepth(false)
{
    // Keeps the light's state alive while jobs read it; the destructor gives this reference back.
    light.Retain();
    cameraProjection.SetIdentity();
    cameraToWorld.SetIdentity();
    for (int32_t i = 0; i < 4; ++i)
    {
        InvalidateSplit(splits[i]);
        worldToShadow[i].SetZero();
        worldToShadow[i][15] = 1.0f;
        // An infinitely negative squared radius means no squared distance can fall inside an
        // unused sphere.
        splitSpheres[i] = Vector4f(0, 0, 0, -kInfinity);
    }
    for (int32_t i = 0; i < 5; ++i)
        splitDistances[i] = splitPercentages[i] = 0.0f;
    for (int32_t f = 0; f < 6; ++f)
    {
        faceViews[f].SetIdentity();
        faceProjections[f].SetIdentity();
        faceDirections[f] = Vector3f(0, 0, 0);
    }
    spotView.SetIdentity();
    spotProjection.SetIdentity();
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    // The matrix job writes into this object and the queue may have pending work of its own, so
    // both are waited for before the nodes are cleared. The light's reference goes last.
    SyncFence(matrixJobFence);
    casterQueue.SyncPendingFences();
    casterQueue.Clear(false);
    lightState->Release();
}

// The hard limit comes from the device, capped at 16384. Sizes chosen automatically are also held
// to a lower cap that depends on the light type and on having at least 480 MB of video memory. A
// custom resolution skips that lower cap: a spot light with plenty of memory stops at 2048
// automatically, but a custom 4096 is kept if the device allows it.
int32_t GetShadowMapMaxSize(int32_t lightType, int32_t customResolution, int32_t resolutionShift)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const bool largeMemory = caps.videoMemoryMB >= 480.0f;
    int32_t limit;
    int32_t automatic;
    switch (lightType)
    {
    case kLightSpot:
        limit = std::min(caps.maxRenderTextureSize, 16384);
        automatic = largeMemory ? 2048 : 1024;
        break;
    case kLightPoint:
        limit = std::min(caps.maxCubemapSize, 16384);
        automatic = largeMemory ? 1024 : 512;
        break;
    case kLightDirectional:
        limit = std::min(caps.maxRenderTextureSize, 16384);
        // Shift 0 is the highest resolution level, and it alone gets the larger directional cap.
        if (resolutionShift == 0)
            automatic = largeMemory ? 4096 : 2048;
        else
            automatic = largeMemory ? 2048 : 1024;
        break;
    default:
        return 16384;
    }
    return customResolution > 0 ? limit : std::min(limit, automatic);
}

// Sizes the map by how much of the screen the light covers, rounded up to a power of two and then
// halved once per shift. For a 1920 x 1080 viewport, a spot light covering half of each side gives
// 2 x 960 = 1920, so 2048, and shift 1 makes it 1024. Directional lights ignore the covered area:
// 1920 x 3.8 = 7296 gives 8192, and shift 1 makes it 4096 before the cap. A custom resolution is
// rounded but not shifted.
int32_t CalculateShadowMapSize(const ShadowCullData& cullData, int32_t lightType, float screenWidth,
                               float screenHeight, int32_t resolutionShift, int32_t customResolution)
{
    if (lightType != kLightSpot && lightType != kLightPoint && lightType != kLightDirectional)
        return 128;
    // A shift outside 0..3 comes from a bad resolution level; keep the shift defined.
    const int32_t shift = std::min(std::max(resolutionShift, 0), 30);
    int32_t size;
    if (customResolution > 0)
        size = NextPow2(customResolution);
    else
    {
        const float w = cullData.viewportWidth;
        const float h = cullData.viewportHeight;
        if (lightType == kLightSpot)
            size = NextPow2(static_cast<int32_t>(2.0f * std::max(screenWidth * w, screenHeight * h))) >> shift;
        else if (lightType == kLightPoint)
            size = NextPow2(static_cast<int32_t>(std::max(screenWidth * w, screenHeight * h))) >> shift;
        else
            size = NextPow2(static_cast<int32_t>(static_cast<float>(static_cast<int32_t>(std::max(w, h))) * 3.8f)) >>
                   shift;
    }
    // A light with an empty screen rectangle, or a large shift, can bring the size down to 0, so a
    // small minimum is applied before the upper limit.
    const int32_t minimum = lightType == kLightDirectional ? 32 : 16;
    size = std::max(size, minimum);
    return std::min(size, GetShadowMapMaxSize(lightType, customResolution, resolutionShift));
}

// Two cascades sit side by side and four form a 2 x 2 grid; any other count uses the whole map.
// Four cascades in 2048 x 2048 get cells of 1024 x 1024.
ShadowAtlasLayout ComputeShadowAtlasLayout(int32_t cascadeCount, int32_t width, int32_t height)
{
    ShadowAtlasLayout layout;
    layout.columns = cascadeCount == 2 || cascadeCount == 4 ? 2 : 1;
    layout.rows = cascadeCount == 4 ? 2 : 1;
    layout.cellWidth = width / layout.columns;
    layout.cellHeight = height / layout.rows;
    layout.splitCount = std::max(1, std::min(cascadeCount, 4));
    return layout;
}

// Negates the depth row, so the near plane moves from -1 to 1 in clip space and, after the scale
// and bias of MakeWorldToShadow, from 0 to 1 in the shadow map.
void ApplyReverseZToProjection(bool reversedDepth, const Matrix4x4f& projection, Matrix4x4f& out)
{
    out = projection;
    if (!reversedDepth)
        return;
    for (int32_t c = 0; c < 4; ++c)
        out.Get(2, c) = -out.Get(2, c);
}

// Adds one draw record per material that has a shadow-caster pass, then one caster entry covering
// them as the range [first, end). Records of a node are contiguous because they are appended in
// one go. Returns false, with both arrays unchanged, when no material can cast.
bool AddShadowCasterDrawRecords(dynamic_array<ShadowCasterEntry>& casters,
                                dynamic_array<ShadowCasterDrawRecord>& drawRecords, const RenderNode& node,
                                uint32_t nodeIndex, const ReplacementShader& replacement)
{
    const uint32_t first = static_cast<uint32_t>(drawRecords.size());
    for (int32_t i = 0; i < node.materialCount; ++i)
    {
        // Empty material slots and materials without a shader are skipped, but i still advances,
        // so later materials keep their own sub-mesh.
        const SharedMaterialData* material = node.materials != nullptr ? node.materials[i].shared : nullptr;
        if (material == nullptr || material->m_ShaderObject == nullptr)
            continue;
        const int32_t subShader = GetReplacementSubShaderIndex(material->m_ShaderObject, replacement, material->m_TagMap);
        Shader* shader = replacement.shader != nullptr ? replacement.shader : material->m_ShaderObject;
        if (subShader < 0 || shader == nullptr)
            continue;
        int32_t passIndex = 0;
        // The pass is looked up only to see whether it exists; its index is not stored.
        if (shader->GetShadowCasterPassForSubShader(subShader, passIndex) == nullptr)
            continue;
        // Materials beyond the last sub-mesh of a static batch reuse that last one. With 2
        // sub-meshes starting at 5, materials 0, 1 and 2 draw sub-meshes 5, 6 and 6.
        uint32_t slot = static_cast<uint32_t>(i);
        if (node.staticBatchSubMeshCount != 0 && slot >= node.staticBatchSubMeshCount)
            slot = node.staticBatchSubMeshCount - 1u;
        ShadowCasterDrawRecord record;
        record.subMeshIndex = node.staticBatchFirstSubMesh + slot;
        record.subShaderIndex = subShader;
        record.shader = shader;
        record.material = material;
        drawRecords.push_back(record);
    }
    const uint32_t end = static_cast<uint32_t>(drawRecords.size());
    if (end == first)
        return false;
    casters.push_back(ShadowCasterEntry{nodeIndex, first, end});
    return true;
}

// Fills everything in the header that depends on the light's transform and the caster nodes. The
// order matters: the light's values come first, then the casters and their bounds, then the
// matrices fitted to those bounds, and the masks after the split spheres they read.
void ComputeShadowMatricesJob(void* userData)
{
    ShadowMapJobHeader& header = *static_cast<ShadowMapJobHeader*>(userData);
    const SharedLightState& light = *header.lightState;
    header.lightPosition = light.m_LocalToWorld.GetPosition();
    header.lightForward = Normalize(light.m_LocalToWorld.GetAxisZ());
    header.lightRange = (light.m_Type == kLightRectangle || light.m_Type == kLightDisc) ? light.m_AreaLightRange
                                                                                          : light.m_Range;
    header.shadowType = light.m_Shadows.m_Type;
    header.bias = light.m_Shadows.m_Bias;
    header.normalBias = light.m_Shadows.m_NormalBias;
    header.lightNearPlane = light.m_Shadows.m_NearPlane;
    header.lightType = light.m_Type;

    // Casters with a shadow-caster pass, and the bounds the cascades are fitted to.
    header.casters.clear();
    header.drawRecords.clear();
    // Directional casters outside the camera's frustum are still listed as casters, but their
    // bounds are kept apart so that they do not enlarge the fit. For other light types all casters
    // count as in view.
    MinMaxAABB inView = EmptyMinMaxAABB();
    MinMaxAABB outOfView = EmptyMinMaxAABB();
    const ReplacementShader noReplacement = {nullptr, 0};
    const uint32_t nodeCount = header.casterQueue.GetNodeCount();
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = header.casterQueue.GetNode(i);
        if (!AddShadowCasterDrawRecords(header.casters, header.drawRecords, node, i, noReplacement))
            continue;
        if (header.lightType == kLightDirectional &&
            !IntersectAABBPlanes(node.worldAABB, header.cullData.cameraCullPlanes, kPlaneFrustumCount))
            EncapsulateMinMaxAABB(outOfView, node.worldAABB);
        else
            EncapsulateMinMaxAABB(inView, node.worldAABB);
    }
    // With no caster in view, the bounds of those outside are used instead, so that shadows
    // falling into the view from outside still have something to be fitted to.
    if (IsEmptyMinMaxAABB(inView))
        EncapsulateMinMaxAABB(inView, outOfView);
    header.casterBounds = inView;
    const float casterRadius =
        IsEmptyMinMaxAABB(inView) ? 0.0f : Magnitude(inView.maximum - inView.minimum) * 0.5f;

    // A cascade that is never fitted maps every point to x = y = 0 at the near end of the depth
    // range, which is 0 normally and 1 with reversed depth. No stored depth can be nearer than
    // that.
    for (int32_t i = 0; i < 4; ++i)
    {
        header.worldToShadow[i].SetZero();
        header.worldToShadow[i][15] = 1.0f;
        if (header.reversedDepth)
            header.worldToShadow[i][14] = 1.0f;
    }
    if (header.casters.empty())
        return;
    // Bit 0 is set for each caster, so spot light casters, which get no mask computation, all
    // belong to split 0.
    header.casterSplitMasks.resize_initialized(header.casters.size(), 1);

    if (header.lightType == kLightDirectional)
    {
        ComputeDirectionalSplits(header, casterRadius);
        ComputeCasterMasks(header);
        for (int32_t s = 0; s < header.cascadeCount && s < 4; ++s)
        {
            if (!header.splits[s].valid)
                continue;
            const int32_t column = s % header.atlas.columns;
            const int32_t row = s / header.atlas.columns;
            // Moves a cascade's 0..1 coordinates into its cell of the atlas. With four cascades,
            // cascade 3 is at column 1, row 1, so x = 0.2 becomes 0.2 x 0.5 + 0.5 = 0.6. Only
            // header.worldToShadow gets this; the matrix in the split record still covers a whole
            // 0..1 range.
            Matrix4x4f cell;
            cell.SetIdentity();
            cell[0] = 1.0f / static_cast<float>(header.atlas.columns);
            cell[5] = 1.0f / static_cast<float>(header.atlas.rows);
            cell[12] = static_cast<float>(column) / static_cast<float>(header.atlas.columns);
            cell[13] = static_cast<float>(row) / static_cast<float>(header.atlas.rows);
            MultiplyMatrices4x4(cell, header.worldToShadow[s]);
            header.worldToShadow[s] = cell;
        }
        header.atlas.splitCount = header.cascadeCount;
    }
    else if (header.lightType == kLightPoint)
    {
        const float nearPlane = std::max(std::min(header.lightRange * 0.01f, 0.1f), header.lightNearPlane);
        // Six 90 degree square views cover all directions around the light, meeting at the cube's
        // edges. Each view looks along its negative z axis, so the face direction is -back.
        for (int32_t f = 0; f < 6; ++f)
        {
            header.faceViews[f] = GetCubeFaceViewMatrix(f, header.lightPosition);
            Vector3f right, up, back;
            GetCubeFaceBasis(f, right, up, back);
            header.faceDirections[f] = -back;
            header.faceProjections[f].SetPerspective(90.0f, 1.0f, nearPlane, header.lightRange * 1.01f);
        }
        ComputeCasterMasks(header);
    }
    else
    {
        const float nearPlane = std::max(std::min(header.lightRange * 0.01f, 0.1f), header.lightNearPlane);
        // The light shines along its local +z, while the view looks along -z, so z is flipped
        // after the world-to-local transform.
        header.spotView.SetScale(Vector3f(1, 1, -1));
        MultiplyMatrices4x4(header.spotView, light.m_WorldToLocal);
        header.spotProjection.SetPerspectiveCotan(light.m_SpotCotangent, nearPlane, header.lightRange);
        header.worldToShadow[0] = MakeWorldToShadow(header.reversedDepth, header.spotProjection, header.spotView);
    }
}

// Gives back the reference PrepareShadowMaps took for the matrix job. As it runs after that job,
// the header outlives the job even if the caller has already released its own.
void ReleaseShadowMapJobHeaderJob(void* userData)
{
    static_cast<ShadowMapJobHeader*>(userData)->Release();
}

// Returns a header that the caller must release, or null when the light has no casters, no usable
// format or no nodes. The matrix results may still be in progress on return, so wait for
// matrixJobFence before reading them.
ShadowMapJobHeader* PrepareShadowMaps(CameraLoopContext& context, const ShadowCullData& cullData,
                                      const VisibleLightData& light, ShadowCasterCullRecord& casters)
{
    // The bounds come from the caster jobs; they are complete only after their fence.
    SyncFence(casters.fence);
    if (light.light == nullptr || IsEmptyMinMaxAABB(casters.bounds))
        return nullptr;
    // Runs before the transform pass and before the nodes are built, so that transforms changed in
    // a callback are picked up by both.
    GetBeforeShadowCasterCullingCallbacks().Invoke(&casters);
    // A caster that moved after the camera culled casts from where it is now: its node is built
    // from the refreshed renderer below.
    if (RendererUpdateManager* updates = GetRendererUpdateManagerPtr())
        updates->ProcessAllTransformChanges(GetRendererRegistryPtr());
    if (context.cullResults != nullptr)
        GroupShadowCastersByType(casters, context.cullResults->sources, cullData, context.cameraType);
    SharedLightState& state = *light.light;
    const QualitySetting& quality = CurrentQuality();
    const TierGraphicsSettings& tier = CurrentTier();
    const GraphicsCaps& caps = GetGraphicsCaps();

    ShadowMapJobHeader* header = VZ_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(state);
    header->cullData = cullData;
    // Only the address is kept, so the caller's light record has to outlast the use of
    // activeLight.
    header->activeLight = &light;
    header->casterBounds = casters.bounds;
    // A light's own level wins unless it is -1, which means the quality setting. Level 3 gives
    // shift 0, the full size, and level 0 gives shift 3, an eighth of it.
    const int32_t level = state.m_Shadows.m_Resolution != -1 ? state.m_Shadows.m_Resolution : quality.shadowResolution;
    header->resolutionShift = 3 - level;
    header->customResolution = state.m_Shadows.m_CustomResolution;

    const bool directional = state.m_Type == kLightDirectional;
    // Cascades divide a perspective view by depth, so other light types and orthographic cameras
    // get a single range from the near to the far shadow distance.
    if (!directional || cullData.isOrthographic)
    {
        header->cascadeCount = 1;
        header->splitDistances[0] = cullData.shadowNearDistance;
        header->splitDistances[1] = cullData.shadowDistance;
        header->splitPercentages[0] = 0.0f;
        header->splitPercentages[1] = 1.0f;
    }
    else
    {
        int32_t count = tier.useCascadedShadowMaps ? quality.shadowCascades : 1;
        // Only 1, 2 and 4 are meaningful; anything else from bad settings is treated as one cascade.
        if (count != 2 && count != 4)
            count = 1;
        header->cascadeCount = count;
        const float nearDistance = cullData.shadowNearDistance;
        const float farDistance = cullData.shadowDistance;
        header->splitDistances[0] = nearDistance;
        header->splitDistances[count] = farDistance;
        header->splitPercentages[0] = 0.0f;
        header->splitPercentages[count] = 1.0f;
        if (count == 4)
        {
            header->splitPercentages[1] = quality.shadowCascade4Split.x;
            header->splitPercentages[2] = quality.shadowCascade4Split.y;
            header->splitPercentages[3] = quality.shadowCascade4Split.z;
        }
        else if (count == 2)
            header->splitPercentages[1] = quality.shadowCascade2Split;
        // The inner split distances are interpolated between the two ends: with near 10, far 110
        // and percentages 0.1, 0.25 and 0.5, they are 20, 35 and 60.
        for (int32_t k = 1; k < count; ++k)
            header->splitDistances[k] = nearDistance + (farDistance - nearDistance) * header->splitPercentages[k];
    }
    // Entries past the last cascade keep growing by one percent, because the receiver set-up reads
    // all five distances whatever the count. One cascade ending at 100 is followed by 101, 102.01
    // and about 103.03.
    for (int32_t k = header->cascadeCount + 1; k <= 4; ++k)
    {
        header->splitDistances[k] = header->splitDistances[k - 1] * 1.01f;
        header->splitPercentages[k] = header->splitPercentages[k - 1] * 1.01f;
    }
    header->shadowProjection = quality.shadowProjection;
    // Only stable fit reads these two matrices; in close fit they stay identity.
    if (header->shadowProjection == 1)
    {
        header->cameraProjection = cullData.projection;
        header->cameraToWorld = cullData.cameraToWorld;
    }
    header->useCascadedShadowMaps = tier.useCascadedShadowMaps;
    header->qualityShadows = quality.shadows;
    header->qualityShadowDistance = quality.shadowDistance;
    header->nearPlaneOffset = quality.shadowNearPlaneOffset;
    header->depthFormat = tier.prefer32BitShadowMaps ? 2 : 1;

    // Once preparation has started, each path out must call FinishPrepareRenderNodes before the
    // header, which owns the queue, is released.
    RenderNodePrepareHeader* prepare = nullptr;
    if (context.cullResults != nullptr && casters.GetCasterCount() != 0)
        prepare = PrepareRenderNodes(header->casterQueue, casters.lists, context.cullResults->sources,
                                     context.cullResults->lodMasks, 0, 0, nullptr);
    if (prepare == nullptr)
    {
        DestroyHeader(header);
        return nullptr;
    }

    float screenWidth = light.screenRect[0].width;
    float screenHeight = light.screenRect[0].height;
    // With two views the map is sized for the larger rectangle, since one map serves both.
    if (cullData.hasSecondView)
    {
        screenWidth = std::max(screenWidth, light.screenRect[1].width);
        screenHeight = std::max(screenHeight, light.screenRect[1].height);
    }
    const int32_t size = CalculateShadowMapSize(cullData, state.m_Type, screenWidth, screenHeight,
                                                header->resolutionShift, header->customResolution);
    header->width = size;
    // Two cascades sit side by side, so half the height keeps the cells square: 2048 x 1024 holds
    // two cells of 1024 x 1024.
    header->height = directional && header->cascadeCount == 2 ? size / 2 : size;

    const RenderNodeRequests noRequests = {nullptr, 0};
    if (state.m_Type == kLightPoint)
    {
        const int32_t format = caps.shadowPrerequisites[1] ? PointLightShadowFormat() : kShadowFormatNone;
        if (format == kShadowFormatNone)
        {
            FinishPrepareRenderNodes(prepare, noRequests);
            DestroyHeader(header);
            return nullptr;
        }
        header->renderTextureFormat = format;
        header->isCubeMap = true;
    }
    else
        header->renderTextureFormat = caps.hasNativeShadowMaps ? kShadowFormatShadowmap : kShadowFormatDepth;

    FinishPrepareRenderNodes(prepare, noRequests);
    // The node count is read only after preparation has finished, because that step completes the
    // queue.
    header->casterNodeCount = header->casterQueue.GetNodeCount();
    if (header->casterNodeCount == 0)
    {
        DestroyHeader(header);
        return nullptr;
    }
    // Everything the matrix job reads must be set by this point, since the job may start as soon
    // as it is scheduled.
    header->reversedDepth = caps.usesReverseZ;
    if (GetJobQueue() == nullptr)
        ComputeShadowMatricesJob(header);
    else
    {
        // The job's reference is taken before scheduling. Taken later, the release job could
        // already have run and dropped the caller's reference instead.
        header->AddRef();
        ScheduleJob(header->matrixJobFence, ComputeShadowMatricesJob, header);
        JobFence releaseFence;
        ScheduleJobDepends(releaseFence, ReleaseShadowMapJobHeaderJob, header, header->matrixJobFence);
    }
    return header;
}

// Publishes the cascade data that receiving shaders use to choose and sample a cascade. Matrices 1
// to 3 are written here, but matrix 0 is not. Split k runs from splitDistances[k] to
// splitDistances[k + 1], so the near and far vectors are the same array shifted by one.
void SetupCascadedShadowReceiverParams(DeviceBuiltinValues& builtins, const Matrix4x4f worldToShadow[4],
                                       int32_t cascadeCount, const float splitDistances[5],
                                       const Vector4f splitSpheres[4], ShaderKeywordSet& keywords)
{
    builtins.matrices[kShaderMatWorldToShadow1] = worldToShadow[1];
    builtins.matrices[kShaderMatWorldToShadow2] = worldToShadow[2];
    builtins.matrices[kShaderMatWorldToShadow3] = worldToShadow[3];
    builtins.vectors[kShaderVecLightSplitsNear] =
        Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]);
    builtins.vectors[kShaderVecLightSplitsFar] =
        Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]);
    for (int32_t i = 0; i < 4; ++i)
        builtins.vectors[kShaderVecShadowSplitSpheres0 + i] = splitSpheres[i];
    // The squared radii are gathered into one vector as well, which lets a shader compare four
    // distances at once. Unused spheres are negative here and fail such a test.
    builtins.vectors[kShaderVecShadowSplitSqRadii] =
        Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w);
    float lengths[4];
    for (int32_t k = 0; k < 4; ++k)
    {
        const Matrix4x4f& m = worldToShadow[k];
        // Length of the matrix's first column, which shrinks as a cascade covers more world space.
        // Lengths of 0.05 and 0.025 for cascades 0 and 1 give a scale of about 2. The small
        // addition avoids dividing by zero for unused cascades, whose column is all zeros.
        lengths[k] = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]) + 1e-6f;
    }
    builtins.vectors[kShaderVecShadowCascadeScales] =
        Vector4f(1.0f, lengths[0] / lengths[1], lengths[0] / lengths[2], lengths[0] / lengths[3]);
    builtins.dirty = true;
    if (cascadeCount <= 1)
        keywords.Enable(kKeywordShadowsSingleCascade);
    else
        keywords.Disable(kKeywordShadowsSingleCascade);
}

// Sets or clears each keyword it handles, so nothing carries over from the light before. Soft
// shadows need shadow type 2 as well as permission from the caller, and split spheres need a
// directional light with stable fit and shadows on.
void SetShadowKeywords(ShaderKeywordSet& keywords, int32_t lightType, int32_t shadowType, int32_t shadowProjection,
                       bool screenSpace, bool softShadowsAllowed)
{
    if (shadowType == 2 && softShadowsAllowed)
        keywords.Enable(kKeywordShadowsSoft);
    else
        keywords.Disable(kKeywordShadowsSoft);
    if (shadowProjection == 1 && shadowType != 0 && lightType == kLightDirectional)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kKeywordShadowsSplitSpheres);
    // The three map kinds exclude each other: all are switched off first, then exactly one is
    // switched on. Screen-space shadows take precedence over the light type.
    keywords.Disable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsCube);
    keywords.Disable(kKeywordShadowsDepth);
    if (screenSpace)
        keywords.Enable(kKeywordShadowsScreen);
    else if (lightType == kLightPoint)
        keywords.Enable(kKeywordShadowsCube);
    else
        keywords.Enable(kKeywordShadowsDepth);
}

// Also clears the single-cascade keyword, which SetupCascadedShadowReceiverParams sets and
// SetShadowKeywords does not touch.
void ClearShadowKeywords(ShaderKeywordSet& keywords)
{
    keywords.Disable(kKeywordShadowsDepth);
    keywords.Disable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsCube);
    keywords.Disable(kKeywordShadowsSoft);
    keywords.Disable(kKeywordShadowsSplitSpheres);
    keywords.Disable(kKeywordShadowsSingleCascade);
}

bool DeviceSupportsShadows()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.shadowPrerequisites[0] && caps.shadowPrerequisites[1] && caps.shadowPrerequisites[2];
}

// With requirePositiveDistance false, a shadow distance of zero still counts as enabled; device
// support and the quality level are checked either way.
bool ShadowsEnabledForRendering(bool requirePositiveDistance)
{
    const QualitySetting& quality = CurrentQuality();
    if (!DeviceSupportsShadows() || quality.shadows == 0)
        return false;
    return !requirePositiveDistance || quality.shadowDistance > 0.0f;
}

// Quality level 1 allows hard shadows only; soft ones need a higher level, a positive distance and
// a device without the restriction. The result suits the softShadowsAllowed argument of
// SetShadowKeywords.
bool SoftShadowsAllowed(int32_t qualityShadows, float shadowDistance)
{
    return !GetGraphicsCaps().restrictSoftShadows && qualityShadows > 1 && shadowDistance > 0.0f;
}
