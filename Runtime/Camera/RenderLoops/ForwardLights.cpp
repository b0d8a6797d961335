/*
 * Chooses the lights that reach one object and loads them into the device's built-in shader values
 * and keywords. BuildObjectLightSet sorts the culled candidates into a main light, pixel lights,
 * vertex lights and a spherical harmonics remainder, then packs the result into a byte buffer. The
 * base and vertex-lit setup functions read that packed set back, while SetupForwardAddLight takes
 * a single light and its fade. They all write the same DeviceBuiltinValues and keyword set, so
 * each call replaces what an earlier one left there, and they raise the dirty flag after writing.
 * SetupVertexLitLights also reads the view matrix from those values, so it must already be there.
 */
#include "Runtime/Camera/RenderLoops/ForwardLights.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Camera/RenderLoops/LightProbeContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopKeywords.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// Important lights become pixel lights whatever the budget, automatic ones only while the budget
// lasts. Not-important lights are never pixel lights and are passed over when a candidate is
// promoted to main light.
enum RenderMode
{
    kRenderModeAuto = 0,
    kRenderModeImportant = 1,
    kRenderModeNotImportant = 2,
};
const int32_t kColorSpaceLinear = 1;
const int32_t kLightTypeCount = 5;
const int32_t kTextureDimension2D = 2;
const int32_t kTextureDimensionCube = 4;

// A cookie keeps a light from being chosen as main light; it can still be listed as a pixel or
// vertex light.
bool HasCookie(const VisibleLightData& light)
{
    return light.cookieBinding.textureID != 0;
}

// A fade needs a candidate on each side of the boundary, all of one importance class.
bool FadeApplies(const std::vector<float>& importance, int32_t p)
{
    const int32_t count = static_cast<int32_t>(importance.size());
    // Both neighbours are read below, so the first and last positions are refused. This also
    // covers lists of fewer than three entries.
    if (p <= 0 || p >= count - 1)
        return false;
    // With a bias of 1000, neighbours at 1500 and 400 differ by 1100 and count as different
    // classes, so no fade runs between them.
    return importance[p - 1] - importance[p + 1] < kImportantLightBias;
}

// Answers how far the light at p stands above the next candidate, relative to the gap between its
// two neighbours. For importances 5, 4, 1 and p = 1 this is 3 / 4.001, about 0.75. As the light
// sinks towards its follower the value nears 0, so it fades out before the two swap places.
float FadeAt(const std::vector<float>& importance, int32_t p)
{
    if (!FadeApplies(importance, p))
        return 1.0f;
    const float span = importance[p - 1] - importance[p + 1];
    // The 0.001 keeps the division defined when both neighbours have equal importance.
    const float fade = (importance[p] - importance[p + 1]) / (span + 0.001f);
    return std::min(std::max(fade, 0.0f), 1.0f);
}

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

// Encodes a linear channel as sRGB: 0.5 gives about 0.735. Negative input becomes 0, exactly 1
// stays 1 without rounding from pow, and brighter values follow a plain 2.2 power curve instead of
// being clamped.
float ToSRGB(float c)
{
    if (c <= 0.0f)
        return 0.0f;
    if (c <= 0.0031308f)
        return 12.92f * c;
    if (c < 1.0f)
        return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    if (c == 1.0f)
        return 1.0f;
    return std::pow(c, 1.0f / 2.2f);
}

// Rectangle and disc lights keep their reach in a separate field; every range or attenuation taken
// through here picks the right one.
float RangeOf(const SharedLightState& light)
{
    return light.m_Type == kLightRectangle || light.m_Type == kLightDisc ? light.m_AreaLightRange : light.m_Range;
}

void SetKeyword(ShaderPassContext& context, int keyword, bool on)
{
    if (on)
        context.keywords.Enable(keyword);
    else
        context.keywords.Disable(keyword);
}

void ClearLightKeywords(ShaderPassContext& context)
{
    // Walks the keyword values as numbers, so the light keywords must stay contiguous from
    // kKeywordSpot to kKeywordPointCookie. A keyword placed between them would be switched off
    // here too.
    for (int keyword = kKeywordSpot; keyword <= kKeywordPointCookie; ++keyword)
        context.keywords.Disable(keyword);
}

Vector4f ColorVector(const ColorRGBAf& color, float scale)
{
    return Vector4f(color.r * scale, color.g * scale, color.b * scale, color.a * scale);
}

// Looks up one channel of the per-object occlusion vector. The flag found tells whether the sheet
// has the property, not whether the channel is valid: a channel outside 0 to 3 answers 1 with
// found set, while a missing sheet or property leaves it false so the caller can try another
// source.
float FindSheetVectorComponent(const ShaderPropertySheet* sheet, int32_t channel, bool& found)
{
    static const FastPropertyName s_ProbesOcclusion("vuruz_ProbesOcclusion");
    found = false;
    if (sheet == nullptr)
        return 1.0f;
    const int index = sheet->FindPropertyIndex(s_ProbesOcclusion, kSheetVector);
    if (index < 0)
        return 1.0f;
    found = true;
    if (channel < 0 || channel > 3)
        return 1.0f;
    return sheet->GetVector(index)[channel];
}
} // namespace

bool ObjectLightSet::Equals(const ObjectLightSet& other) const
{
    const float epsilon = 1e-6f;
    // The counts are compared before the trailing arrays, because GetLights and GetOcclusions are
    // only as long as these counts say. Past this point both sets have the same number of entries.
    if (mainLight != other.mainLight || pixelLightCount != other.pixelLightCount ||
        vertexLightCount != other.vertexLightCount || lightProbeMode != other.lightProbeMode)
        return false;
    if (std::fabs(mainLightOcclusion - other.mainLightOcclusion) > epsilon ||
        std::fabs(lastPixelLightFade - other.lastPixelLightFade) > epsilon ||
        std::fabs(lastVertexLightFade - other.lastVertexLightFade) > epsilon)
        return false;
    for (int32_t i = 0; i < SphericalHarmonicsL2::kFloatCount; ++i)
    {
        if (std::fabs(sh.GetPtr()[i] - other.sh.GetPtr()[i]) > epsilon)
            return false;
    }
    for (int32_t i = 0; i < GetLightCount(); ++i)
    {
        if (GetLights()[i] != other.GetLights()[i] ||
            std::fabs(GetOcclusions()[i] - other.GetOcclusions()[i]) > epsilon)
            return false;
    }
    return true;
}

Vector3f GetLightPosition(const SharedLightState& light)
{
    return light.m_LocalToWorld.GetPosition();
}

// The world direction in which the light shines, along its own z axis. Shader values that need the
// direction towards the light negate it.
Vector3f GetLightDirection(const SharedLightState& light)
{
    return Normalize(light.m_LocalToWorld.GetAxisZ());
}

// Folds a light into the harmonics as if it were directional. A local light is reduced to one
// direction and one brightness for the whole box, so it doesn't vary across the object. The alpha
// channel is passed on without the weight.
void AddLightToSH(SphericalHarmonicsL2& sh, const VisibleLightData& active, const Vector3f& objectCenter,
                  const Vector3f& objectExtents, float weight)
{
    const SharedLightState& light = *active.light;
    const ColorRGBAf& color = light.m_FinalColor;
    if (light.m_Type == kLightDirectional)
    {
        const Vector3f direction = -GetLightDirection(light);
        sh.AddDirectionalLight(direction, ColorRGBAf(color.r * weight, color.g * weight, color.b * weight, color.a));
        return;
    }
    const Vector3f offset = GetLightPosition(light) - objectCenter;
    const float d2 = SqrMagnitude(offset);
    const float e2 = SqrMagnitude(objectExtents);
    const float range = RangeOf(light);
    const float r2 = range * range;
    // A light sitting on the object's centre has no direction, so a zero vector is used instead of
    // dividing by zero.
    const Vector3f direction = d2 > 1e-30f ? offset / std::sqrt(d2) : Vector3f(0.0f, 0.0f, 0.0f);
    // Falloff is 1 / (1 + 25 d² / r²), with the distance held to at least the box extent so that a
    // light inside a large object doesn't flare. With range 10, squared extent 4 and the light at
    // the centre, the divisor is 0.25 * 4 + 1 = 2, which gives half the weight.
    float scale = weight / (25.0f / r2 * std::max(d2, e2) + 1.0f);
    // A light smaller than the object can reach only part of it, so it is dimmed further: a range
    // of 2 against a squared extent of 16 leaves 4 / 16, a quarter.
    if (r2 < e2)
        scale *= r2 / e2;
    sh.AddDirectionalLight(direction, ColorRGBAf(color.r * scale, color.g * scale, color.b * scale, color.a));
}

uint32_t BuildObjectLightSet(dynamic_array<uint8_t>& buffer, const PerNodeLightEntry* candidates, uint32_t count,
                             const VisibleLightSet& lights, const RenderNode& node,
                             const ShaderPropertySheet* propertySheet, bool filterFlag,
                             const ForwardLightSettings& settings, float occlusionBias,
                             const LightProbeContext& probes, bool* readsPlacement)
{
    const uint32_t flags = settings.flags;
    bool placed = false;
    const bool vertexLit = (flags & ForwardLightSettings::kVertexLitMode) != 0;
    const VisibleLightData* records = lights.records.data();

    // Scratch lists kept per thread: the builder runs once per drawn entry.
    thread_local std::vector<int32_t> indices;
    thread_local std::vector<float> importance;
    thread_local std::vector<int32_t> pixelLights;
    thread_local std::vector<int32_t> vertexLights;
    thread_local std::vector<int32_t> listed;
    thread_local std::vector<float> occlusions;
    indices.clear();
    importance.clear();
    pixelLights.clear();
    vertexLights.clear();
    listed.clear();
    occlusions.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        // Off-screen lights are dropped before anything is counted, so the budget and the fade
        // positions refer to the remaining candidates. Vertex-lit mode keeps them even with the
        // filter on. The two lists are filled in step, so one position indexes both.
        if (filterFlag && !vertexLit && records[candidates[i].lightIndex].offScreen)
            continue;
        indices.push_back(candidates[i].lightIndex);
        importance.push_back(candidates[i].importance);
    }
    const int32_t candidateCount = static_cast<int32_t>(indices.size());

    ObjectLightSet set;
    set.lightProbeMode = static_cast<int32_t>((flags & ForwardLightSettings::kProbeModeMask) >>
                                              ForwardLightSettings::kProbeModeShift);
    set.mainLight = -1;
    set.mainLightOcclusion = 1.0f;
    set.pixelLightCount = 0;
    set.vertexLightCount = 0;
    set.lastPixelLightFade = 1.0f;
    set.lastVertexLightFade = 1.0f;
    // Bits 3 and 4 are the upper two bits of the probe mode, so this holds for modes 0 and 1: mode
    // 1 is stored as 4, and 4 & 24 is 0. Higher modes start from zero harmonics, so the ambient
    // term isn't added on top of probe data.
    const bool ambientStart = !vertexLit && (flags & (3u << 3)) == 0;
    if (ambientStart)
        set.sh = settings.ambientSH;
    else
        set.sh.SetZero();

    const Vector3f center = node.worldAABB.center;
    const Vector3f extents = node.worldAABB.extent;
    if (vertexLit)
    {
        // Vertex-lit mode takes the first eight candidates in the order given. It picks no main
        // light, adds nothing to the harmonics and leaves both fades at 1.
        for (int32_t i = 0; i < std::min(candidateCount, kMaxVertexLitLights); ++i)
            vertexLights.push_back(indices[i]);
    }
    else
    {
        // Record 0 is taken directly, without needing to be among the candidates, so the node's
        // layer is tested against its culling mask here. The count test comes first because
        // records[0] must exist.
        if (lights.hasMainLight && lights.GetCount() != 0 && (records[0].cullingMask & (1u << node.layer)) != 0 &&
            !HasCookie(records[0]))
            set.mainLight = 0;
        const bool noVertexOrSH = (flags & ForwardLightSettings::kNoVertexOrSHLights) != 0;
        if ((flags & ForwardLightSettings::kNoPerObjectLights) == 0)
        {
            int32_t pixelBoundary = -1;
            for (int32_t i = 0; i < candidateCount; ++i)
            {
                const int32_t index = indices[i];
                // When record 0 was taken as main light above, listing it again would light the
                // object with it twice.
                if (index == 0 && set.mainLight != -1)
                    continue;
                const VisibleLightData& light = records[index];
                const int32_t type = light.light->m_Type;
                // With no main light yet, the first suitable directional candidate is promoted. It
                // uses up none of the pixel budget.
                if (set.mainLight == -1 && type == kLightDirectional && !HasCookie(light) &&
                    light.renderMode != kRenderModeNotImportant)
                {
                    set.mainLight = index;
                    continue;
                }
                // Important lights ignore the budget but still fill it, since the list size is
                // what is compared. With a budget of 2, one important light followed by two
                // automatic ones leaves a pixel slot for only the first automatic one.
                const bool automatic = light.renderMode == kRenderModeAuto;
                const bool pixel = (flags & ForwardLightSettings::kNoAdditiveLights) == 0 &&
                                   (light.renderMode == kRenderModeImportant ||
                                    (automatic && static_cast<int32_t>(pixelLights.size()) < settings.pixelLightBudget));
                if (pixel)
                {
                    pixelLights.push_back(index);
                    // Only an automatic light that takes the last budgeted slot marks the
                    // boundary. The position is one in the candidate list, matching importance,
                    // not one in pixelLights.
                    if (automatic && static_cast<int32_t>(pixelLights.size()) == settings.pixelLightBudget)
                        pixelBoundary = i;
                    continue;
                }
                if (noVertexOrSH)
                    continue;
                // Directional lights go straight to the harmonics, as the vertex slots hold only
                // positions. Local lights follow once the four slots are taken.
                if (type == kLightDirectional || vertexLights.size() >= static_cast<size_t>(kMaxForwardVertexLights))
                {
                    // For a local light the harmonics depend on the object's bounds, so the set
                    // can't be shared with an object elsewhere. A directional light adds the same
                    // amount anywhere.
                    placed = placed || type != kLightDirectional;
                    AddLightToSH(set.sh, light, center, extents, 1.0f);
                }
                else
                    vertexLights.push_back(index);
            }
            if (pixelBoundary >= 0 && FadeApplies(importance, pixelBoundary))
            {
                // The boundary light is split between two paths so its total stays constant: at
                // fade 0.75 the pixel pass gets 0.75 and the harmonics or a vertex slot gets the
                // other 0.25.
                const float fade = FadeAt(importance, pixelBoundary);
                {
                    set.lastPixelLightFade = fade;
                    if (!noVertexOrSH)
                    {
                        const VisibleLightData& light = records[indices[pixelBoundary]];
                        if (light.light->m_Type == kLightDirectional)
                            AddLightToSH(set.sh, light, center, extents, 1.0f - fade);
                        else
                        {
                            // A local light goes in front because SetupForwardBaseLights applies
                            // the complementary fade to slot 0. If that makes five vertex lights,
                            // the last one is dropped.
                            vertexLights.insert(vertexLights.begin(), indices[pixelBoundary]);
                            if (vertexLights.size() > static_cast<size_t>(kMaxForwardVertexLights))
                                vertexLights.resize(kMaxForwardVertexLights);
                        }
                    }
                }
            }
            if (!vertexLights.empty())
                set.lastVertexLightFade =
                    FadeAt(importance, static_cast<int32_t>(pixelLights.size() + vertexLights.size()) - 1);
        }
        if (set.lightProbeMode >= 2 && set.lightProbeMode <= 4)
        {
            placed = true;
            SphericalHarmonicsL2 probeSH;
            probes.GetInterpolatedSH(node.lightProbeSample, set.lightProbeMode, probeSH);
            set.sh.Add(probeSH);
        }
    }

    set.pixelLightCount = static_cast<int32_t>(pixelLights.size());
    set.vertexLightCount = static_cast<int32_t>(vertexLights.size());
    listed.insert(listed.end(), pixelLights.begin(), pixelLights.end());
    listed.insert(listed.end(), vertexLights.begin(), vertexLights.end());

    // Occlusion of the listed lights, then of the main light.
    const bool customProbes = set.lightProbeMode == 5;
    // Mode 5 passes this test as well, since 5 << 2 is 20 and 20 & 24 is 16. That makes the baked
    // probes its fallback when the sheet has no occlusion vector.
    const bool bakedOcclusion = (flags & (3u << 3)) != 0 &&
                                (settings.occlusionFlags & ForwardLightSettings::kBakedProbeOcclusion) != 0;
    auto occlusionOf = [&](int32_t index) {
        const VisibleLightData& light = records[index];
        if (customProbes)
        {
            bool found = false;
            const float value = FindSheetVectorComponent(propertySheet, light.bakingOutput.occlusionMaskChannel, found);
            // A light without a mask channel is unoccluded and ignores the bias. In the baked
            // branch below, a light without a probe index starts from 1 but still takes the bias,
            // so a negative bias darkens it.
            if (found)
                return light.bakingOutput.occlusionMaskChannel < 0 ? 1.0f : Clamp01(value + occlusionBias);
        }
        if (bakedOcclusion)
        {
            const int32_t probeLight = light.bakingOutput.probeOcclusionLightIndex;
            const float value = probeLight < 0 ? 1.0f : probes.GetLightOcclusion(node.lightProbeSample, probeLight);
            return Clamp01(value + occlusionBias);
        }
        return 1.0f;
    };
    for (int32_t index : listed)
        occlusions.push_back(occlusionOf(index));
    if (set.mainLight != -1)
        set.mainLightOcclusion = occlusionOf(set.mainLight);
    if (readsPlacement != nullptr)
        *readsPlacement = placed || ((customProbes || bakedOcclusion) && (set.mainLight != -1 || !listed.empty()));

    // Callers get an offset, not a pointer, because later appends may move the buffer's storage. A
    // reference from GetObjectLightSet shouldn't be held across another append for the same
    // reason.
    const uint32_t offset = static_cast<uint32_t>(buffer.size());
    size_t size = sizeof(ObjectLightSet) + listed.size() * (sizeof(int32_t) + sizeof(float));
    // Keeps the next record on the 8-byte alignment ObjectLightSet demands. Each light adds 4 + 4
    // bytes, so three lights add 24 to the record.
    size = (size + 7) & ~static_cast<size_t>(7);
    buffer.resize_initialized(offset + size, 0);
    uint8_t* out = buffer.data() + offset;
    std::memcpy(out, &set, sizeof(set));
    if (!listed.empty())
    {
        // Indices first, occlusion values directly after: GetLights and GetOcclusions compute
        // their addresses from exactly this layout.
        std::memcpy(out + sizeof(set), listed.data(), listed.size() * sizeof(int32_t));
        std::memcpy(out + sizeof(set) + listed.size() * sizeof(int32_t), occlusions.data(),
                    occlusions.size() * sizeof(float));
    }
    return offset;
}

// Slots 0 to 3 hold the position with w 1, or the shining direction with w 0; 4 to 6 the spot
// direction; 8 to 11 the colour; 12 the range; 13 the attenuation factor; 14 the spot angle, or -1
// for other lights; 15 the type.
void BuildLightVertexRecord(const SharedLightState& light, LightVertexRecord& out)
{
    float* v = out.values;
    std::fill(v, v + 16, 0.0f);
    ColorRGBAf color = light.m_Color;
    if (GetActiveColorSpace() != kColorSpaceLinear)
        color = ColorRGBAf(ToSRGB(color.r), ToSRGB(color.g), ToSRGB(color.b), color.a);
    v[8] = color.r;
    v[9] = color.g;
    v[10] = color.b;
    v[11] = color.a;
    const float range = RangeOf(light);
    v[12] = range;
    const int32_t type = light.m_Type;
    // An unknown type is reported and leaves only colour and range filled; the other slots keep
    // the zeros written above.
    if (type < 0 || type >= kLightTypeCount)
    {
        ErrorStringObject("Unsupported light type", light.m_OwnerInstanceID);
        return;
    }
    const Vector3f position = GetLightPosition(light);
    const Vector3f direction = GetLightDirection(light);
    if (type == kLightDirectional)
    {
        v[0] = direction.x;
        v[1] = direction.y;
        v[2] = direction.z;
        v[3] = 0.0f;
        v[13] = 0.0f;
        v[14] = -1.0f;
    }
    else
    {
        v[0] = position.x;
        v[1] = position.y;
        v[2] = position.z;
        v[3] = 1.0f;
        // The same 25 / range² factor as in AddLightToSH; a range of 10 gives 0.25.
        v[13] = 25.0f / (range * range);
        v[14] = -1.0f;
        if (type == kLightSpot)
        {
            v[4] = direction.x;
            v[5] = direction.y;
            v[6] = direction.z;
            v[14] = light.m_SpotAngle;
        }
    }
    v[15] = static_cast<float>(type);
}

void SetLightKeywords(const SharedLightState& light, ShaderPassContext& context)
{
    // Clearing first leaves at most one light keyword on. Types without a case, such as area
    // lights, end with none.
    ClearLightKeywords(context);
    const bool cookie = light.m_CookieBinding.textureID != 0;
    switch (light.m_Type)
    {
    case kLightSpot:
        // Spot lights have one keyword with or without a cookie, which is why
        // SetupLightColorAndCookie always binds a texture for them.
        context.keywords.Enable(kKeywordSpot);
        break;
    case kLightDirectional:
        context.keywords.Enable(cookie ? kKeywordDirectionalCookie : kKeywordDirectional);
        break;
    case kLightPoint:
        context.keywords.Enable(cookie ? kKeywordPointCookie : kKeywordPoint);
        break;
    default:
        break;
    }
}

bool ComputeWorldToLightMatrix(const SharedLightState& light, Matrix4x4f& out)
{
    const bool cookie = light.m_CookieBinding.textureID != 0;
    Matrix4x4f lightSpace;
    lightSpace.SetIdentity();
    switch (light.m_Type)
    {
    case kLightPoint:
    {
        // Scales the light's local space so that its range becomes length 1: at range 10, a local
        // offset of 5 becomes 0.5.
        const float s = 1.0f / light.m_Range;
        lightSpace.SetScale(Vector3f(s, s, s));
        break;
    }
    case kLightSpot:
    {
        Matrix4x4f projection;
        projection.SetIdentity();
        // Together with the zero below, this makes w grow with local depth instead of staying 1,
        // so dividing by w projects the cone onto the cookie.
        projection.Get(3, 2) = 2.0f / light.m_SpotCotangent;
        projection.Get(3, 3) = 0.0f;
        Matrix4x4f scale;
        const float s = 1.0f / light.m_Range;
        scale.SetScale(Vector3f(s, s, s));
        lightSpace = projection;
        MultiplyMatrices4x4(lightSpace, scale);
        break;
    }
    case kLightDirectional:
    {
        if (!cookie)
            return false;
        // Centres the cookie on the light's axis and flattens depth: with a size of 10, local x
        // from -5 to 5 maps to 0 to 1.
        const float s = 1.0f / light.m_CookieSize;
        Matrix4x4f translate;
        translate.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        Matrix4x4f scale;
        scale.SetScale(Vector3f(s, s, 0.0f));
        lightSpace = translate;
        MultiplyMatrices4x4(lightSpace, scale);
        break;
    }
    default:
        break;
    }
    out = lightSpace;
    MultiplyMatrices4x4(out, light.m_WorldToLocal);
    return true;
}

// SetLightKeywords judges the cookie by light.m_CookieBinding, this function by the cookieTexture
// argument. Both must be zero or nonzero together, or the chosen variant won't match the bound
// texture.
void SetupLightColorAndCookie(DeviceBuiltinValues& builtins, const SharedLightState& light,
                              ShaderPassContext& context, uint32_t cookieTexture, uint32_t defaultSpotTexture,
                              uint32_t attenuationTexture, float fade)
{
    static const FastPropertyName s_LightTexture("_LightTexture0");
    builtins.vectors[kShaderVecMainLightColor] = ColorVector(light.m_FinalColor, fade);
    builtins.dirty = true;
    const bool cookie = cookieTexture != 0;
    switch (light.m_Type)
    {
    case kLightSpot:
        context.GetProperties().SetTextureID(s_LightTexture, cookie ? cookieTexture : defaultSpotTexture,
                                             kTextureDimension2D, 0);
        break;
    case kLightDirectional:
        if (cookie)
            context.GetProperties().SetTextureID(s_LightTexture, cookieTexture, kTextureDimension2D, 0);
        break;
    case kLightPoint:
        // The dimension has to follow the keyword: a point cookie is a cube map, while the plain
        // point variant samples the 2D attenuation texture through the same property.
        if (cookie)
            context.GetProperties().SetTextureID(s_LightTexture, cookieTexture, kTextureDimensionCube, 0);
        else
            context.GetProperties().SetTextureID(s_LightTexture, attenuationTexture, kTextureDimension2D, 0);
        break;
    default:
        break;
    }
}

void SetupForwardBaseLights(DeviceBuiltinValues& builtins, const ObjectLightSet& set, const VisibleLightSet& lights,
                            ShaderPassContext& context, uint32_t spotCookie, uint32_t attenuationTexture)
{
    const int32_t vertexCount = std::min(set.vertexLightCount, kMaxForwardVertexLights);
    if (vertexCount > 0)
    {
        // Positions are stored by axis, one vector per coordinate with a component per light.
        // Unused slots get black and position 0, so nothing from an earlier object remains in
        // them.
        Vector4f posX(0, 0, 0, 0), posY(0, 0, 0, 0), posZ(0, 0, 0, 0), atten(1, 1, 1, 1);
        const int32_t* listed = set.GetLights() + set.pixelLightCount;
        const float* occlusion = set.GetOcclusions() + set.pixelLightCount;
        for (int32_t i = 0; i < kMaxForwardVertexLights; ++i)
        {
            Vector4f color(0, 0, 0, 0);
            if (i < vertexCount)
            {
                const SharedLightState& light = *lights.records[listed[i]].light;
                const Vector3f position = GetLightPosition(light);
                posX[i] = position.x;
                posY[i] = position.y;
                posZ[i] = position.z;
                const float range = RangeOf(light);
                atten[i] = 25.0f / (range * range);
                float fade = 1.0f;
                // Slot 0 is tested first, so with a single vertex light the pixel complement wins
                // over the last-vertex fade. For a local boundary light at fade 0.75 this gives
                // the missing 0.25.
                if (i == 0 && set.lastPixelLightFade != 1.0f)
                    fade = 1.0f - set.lastPixelLightFade;
                else if (i == vertexCount - 1)
                    fade = set.lastVertexLightFade;
                color = ColorVector(light.m_FinalColor, fade * occlusion[i]);
            }
            else
            {
                posX[i] = posY[i] = posZ[i] = 0.0f;
            }
            builtins.vectors[kShaderVecLightColor0 + i] = color;
        }
        builtins.vectors[kShaderVec4LightPosX0] = posX;
        builtins.vectors[kShaderVec4LightPosY0] = posY;
        builtins.vectors[kShaderVec4LightPosZ0] = posZ;
        builtins.vectors[kShaderVec4LightAtten0] = atten;
        builtins.dirty = true;
        context.keywords.Enable(kKeywordVertexLightOn);
    }
    else
    {
        context.keywords.Disable(kKeywordVertexLightOn);
    }

    if (set.mainLight < 0)
    {
        // Without a main light, a black colour makes the base light add nothing. The light
        // keywords and the world-to-light matrix stay as they were.
        builtins.vectors[kShaderVecWorldSpaceLightPos0] = Vector4f(0, 0, 0, 0);
        builtins.vectors[kShaderVecMainLightColor] = Vector4f(0, 0, 0, 0);
        builtins.dirty = true;
        return;
    }
    const VisibleLightData& main = lights.records[set.mainLight];
    const SharedLightState& light = *main.light;
    const Vector3f direction = -GetLightDirection(light);
    builtins.vectors[kShaderVecWorldSpaceLightPos0] = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    Matrix4x4f worldToLight;
    // A directional light without a cookie leaves the previous matrix in place, since its variant
    // has no cookie to project.
    if (ComputeWorldToLightMatrix(light, worldToLight))
        builtins.matrices[kShaderMatWorldToLight] = worldToLight;
    builtins.dirty = true;
    SetLightKeywords(light, context);
    SetupLightColorAndCookie(builtins, light, context, main.cookieBinding.textureID, spotCookie, attenuationTexture,
                             set.mainLightOcclusion);
}

void SetupForwardAddLight(DeviceBuiltinValues& builtins, const SharedLightState& light, ShaderPassContext& context,
                          uint32_t cookieTexture, uint32_t spotDefault, uint32_t attenuationTexture, float fade)
{
    if (light.m_Type == kLightDirectional)
    {
        const Vector3f direction = -GetLightDirection(light);
        // w tells the two cases apart: 0 for a direction towards the light, 1 for a position.
        builtins.vectors[kShaderVecWorldSpaceLightPos0] = Vector4f(direction.x, direction.y, direction.z, 0.0f);
    }
    else
    {
        const Vector3f position = GetLightPosition(light);
        builtins.vectors[kShaderVecWorldSpaceLightPos0] = Vector4f(position.x, position.y, position.z, 1.0f);
    }
    Matrix4x4f worldToLight;
    if (ComputeWorldToLightMatrix(light, worldToLight))
        builtins.matrices[kShaderMatWorldToLight] = worldToLight;
    builtins.dirty = true;
    SetLightKeywords(light, context);
    SetupLightColorAndCookie(builtins, light, context, cookieTexture, spotDefault, attenuationTexture, fade);
}

// Fills all eight slots in view space, so slots beyond the count can't keep lights of an earlier
// object.
void SetupVertexLitLights(DeviceBuiltinValues& builtins, const ObjectLightSet& set, const VisibleLightSet& lights,
                          ShaderPassContext& context)
{
    const Matrix4x4f& view = builtins.matrices[kShaderMatMatrixV];
    const int32_t count = std::min(set.vertexLightCount, kMaxVertexLitLights);
    const int32_t* listed = set.GetLights() + set.pixelLightCount;
    const float* occlusion = set.GetOcclusions() + set.pixelLightCount;
    bool anySpot = false;
    bool anyLocal = false;
    for (int32_t i = 0; i < kMaxVertexLitLights; ++i)
    {
        if (i >= count)
        {
            builtins.vectors[kShaderVecLightColor0 + i] = Vector4f(0, 0, 0, 0);
            builtins.vectors[kShaderVecLightPosition0 + i] = Vector4f(0, 0, 1, 0);
            continue;
        }
        const VisibleLightData& active = lights.records[listed[i]];
        const SharedLightState& light = *active.light;
        LightVertexRecord record;
        BuildLightVertexRecord(light, record);
        const float* v = record.values;
        // The colour comes from m_FinalColor, scaled by the light's own fade and its occlusion,
        // not from the record, whose colour is made from m_Color.
        const float scale = active.fade * occlusion[i];
        const ColorRGBAf& color = light.m_FinalColor;
        builtins.vectors[kShaderVecLightColor0 + i] = Vector4f(color.r * scale, color.g * scale, color.b * scale, 1.0f);
        const bool directional = light.m_Type == kLightDirectional;
        if (directional)
        {
            const Vector3f d = view.MultiplyVector3(Vector3f(v[0], v[1], v[2]));
            builtins.vectors[kShaderVecLightPosition0 + i] = Vector4f(-d.x, -d.y, -d.z, 0.0f);
        }
        else
        {
            const Vector3f p = view.MultiplyPoint3(Vector3f(v[0], v[1], v[2]));
            builtins.vectors[kShaderVecLightPosition0 + i] = Vector4f(p.x, p.y, p.z, 1.0f);
            anyLocal = true;
        }
        const float spotAngle = v[14];
        const float range = v[12];
        // Only spot lights carry a positive angle in slot 14; the others hold -1.
        if (spotAngle > 0.0f)
        {
            anySpot = true;
            const Vector3f d = view.MultiplyVector3(Vector3f(v[4], v[5], v[6]));
            builtins.vectors[kShaderVecSpotDirection0 + i] = Vector4f(-d.x, -d.y, -d.z, 0.0f);
            const float radians = spotAngle * 3.14159265358979f / 180.0f;
            const float cosHalf = std::cos(radians * 0.5f);
            const float cosQuarter = std::cos(radians * 0.25f);
            // Precomputes the edge ramp between the half and quarter angle. A 60 degree spot has
            // cosines 0.866 and 0.966, giving an inverse of about 10. Very narrow angles can round
            // to equal cosines, and then 1 avoids dividing by zero.
            const float inverse = cosQuarter != cosHalf ? 1.0f / (cosQuarter - cosHalf) : 1.0f;
            builtins.vectors[kShaderVecLightAtten0 + i] =
                Vector4f(cosHalf, inverse, 25.0f / (range * range), range * range);
        }
        else
        {
            builtins.vectors[kShaderVecSpotDirection0 + i] = Vector4f(0, 0, 1, 0);
            // -1 is the cosine of 180 degrees, so no direction lies outside this cone and the
            // light isn't limited to one.
            builtins.vectors[kShaderVecLightAtten0 + i] = Vector4f(-1.0f, 1.0f, v[13], range * range);
        }
    }
    builtins.vectors[kShaderVecVertexLightParams] = Vector4f(static_cast<float>(count), 0.0f, 1.0f, 0.0f);
    builtins.dirty = true;
    ClearLightKeywords(context);
    // One keyword serves the whole set, so the most demanding light decides: a single spot among
    // point lights selects the spot variant, and directional lights alone select none.
    if (anySpot)
        context.keywords.Enable(kKeywordSpot);
    else if (anyLocal)
        context.keywords.Enable(kKeywordPoint);
    (void)SetKeyword;
}
