/*
 * Turns lit particles into lights once per frame and later offers those lights to culling. Update
 * recycles the pool, then walks the particles in order, takes a light for each lit one and fills
 * in its placement, colour, intensity and range from the template and the particle.
 * AddVisibleLights walks the same in-use list from its oldest end, drops lights that are too faint
 * or out of view, and appends a record for the rest. It therefore has to run after Update, with
 * the template still held.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightState.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemRandom.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

namespace
{
// Separate offsets give range and intensity their own draws from one particle seed. The sum is
// unsigned and may wrap.
const uint32_t kLightRangeRandomOffset = 0xAAA0982Au;
const uint32_t kLightIntensityRandomOffset = 0x5B5B290Au;
const int32_t kRenderModeMesh = 4;

bool IsAreaLight(int32_t type)
{
    return type == kLightRectangle || type == kLightDisc;
}

// Area lights keep their range in a field of their own, so the type decides which one is read.
float BaseRange(const SharedLightState& light)
{
    return IsAreaLight(light.m_Type) ? light.m_AreaLightRange : light.m_Range;
}

// A curve at t with the particle's draw; a constant, the usual setting, needs neither the draw nor
// the out-of-line evaluation, and gives the same value.
float EvaluateForParticle(const MinMaxCurve& curve, float t, uint32_t seed)
{
    if (curve.GetMode() == kMinMaxCurveScalar)
        return curve.GetScalar();
    return curve.Evaluate(t, RandomFromSeed(seed));
}

// The light's colour of particle i: its stored colour through the enabled colour modules.
ColorRGBA32 ParticleLightColor(const ParticleSystemModules& modules, const ParticleStorage& particles, size_t i)
{
    ColorRGBA32 c = particles.color[i];
    if (!modules.color.GetEnabled() && !modules.colorBySpeed.GetEnabled())
        return c;
    // The colour modules work on a particle record, which is gathered only when one of them is
    // enabled. Colour by speed runs second, on the result of the first.
    ParticleSystemParticle record;
    particles.toRecords(&record, 1, i);
    if (modules.color.GetEnabled())
        modules.color.ApplyToParticle(record, c);
    if (modules.colorBySpeed.GetEnabled())
        modules.colorBySpeed.EvaluateSingle(record, c);
    return c;
}

// One size to stand for two or three, as a geometric mean. Sizes 1, 4 and 16 give 4 for meshes,
// the cube root of 64, and 2 otherwise, the square root of 1 times 4, since the third axis is then
// ignored.
float ParticleSizeForRange(const ParticleStorage& particles, size_t i, int32_t renderMode)
{
    const ParticleFloatArray* size = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    if (!particles.uses3DSize)
        return size[0][i];
    if (renderMode == kRenderModeMesh)
        return std::cbrt(size[0][i] * size[1][i] * size[2][i]);
    return std::sqrt(size[0][i] * size[1][i]);
}

// The inverse of a light that only moves, as InvertMatrix3x4 gives it but without its determinant and
// nine divisions: the rotation part is the identity's inverse, made once by that same function, and
// the translation is its same sum of products, so every bit (signed zeros, NaN) matches.
void InvertTranslation(const Matrix4x4f& identityInverse, const Vector3f& p, Matrix4x4f& out)
{
    out = identityInverse;
    // Elements 12 to 14 hold the translation. A light at (1, 2, 3) gets (-1, -2, -3) here.
    for (int r = 0; r < 3; ++r)
        out.m_Data[12 + r] =
            -(identityInverse.m_Data[r] * p.x + identityInverse.m_Data[4 + r] * p.y + identityInverse.m_Data[8 + r] * p.z);
}

// Placement and orientation of one light: points only move, other lights look along the motion.
void PlaceLight(SharedLightState& out, const Matrix4x4f& placement, const Matrix4x4f& identityInverse,
                const ParticleStorage& particles, size_t i, bool orient)
{
    const Vector3f p = placement.MultiplyPoint3(
        Vector3f(particles.position[0][i], particles.position[1][i], particles.position[2][i]));
    if (!orient)
    {
        // Straight into the state, which is all SetTransformMatrices does, without two copies.
        out.m_LocalToWorld.SetTranslate(p);
        InvertTranslation(identityInverse, p, out.m_WorldToLocal);
        return;
    }
    // Both velocity parts count, so a particle moved only by animated velocity still turns its
    // light.
    Vector3f d(particles.velocity[0][i] + particles.animatedVelocity[0][i],
               particles.velocity[1][i] + particles.animatedVelocity[1][i],
               particles.velocity[2][i] + particles.animatedVelocity[2][i]);
    const float length = Magnitude(d);
    // A particle almost at rest has no usable direction, and dividing by its length could blow up,
    // so its light looks along x.
    d = length > 0.00001f ? d / length : Vector3f(1.0f, 0.0f, 0.0f);
    d = placement.MultiplyVector3(d);
    Quaternionf q;
    // Looking along y leaves the turn about that axis open when y is also up. If the first try
    // reports failure, x serves as up.
    if (!LookRotationToQuaternion(d, Vector3f(0.0f, 1.0f, 0.0f), q))
        LookRotationToQuaternion(d, Vector3f(1.0f, 0.0f, 0.0f), q);
    Matrix4x4f localToWorld;
    localToWorld.SetTR(p, q);
    Matrix4x4f worldToLocal;
    InvertMatrix3x4(localToWorld, worldToLocal);
    out.SetTransformMatrices(localToWorld, worldToLocal);
}

// The template's settings that may change from frame to frame.
void CopyTemplateSettings(SharedLightState& out, const SharedLightState& from)
{
    // Colour, intensity, m_Range and the matrices are left out because Update works them out for
    // each particle.
    out.m_Type = from.m_Type;
    out.m_CullingMask = from.m_CullingMask;
    out.m_SpotAngle = from.m_SpotAngle;
    out.m_Cookie = from.m_Cookie;
    out.m_HasCookie = from.m_HasCookie;
    out.m_CookieBinding = from.m_CookieBinding;
    out.m_DrawHalo = from.m_DrawHalo;
    out.m_Shadows = from.m_Shadows;
    out.m_ColorTemperature = from.m_ColorTemperature;
    out.m_UseColorTemperature = from.m_UseColorTemperature;
    out.m_BounceIntensity = from.m_BounceIntensity;
}

// The light's sphere reaches in front of the camera and not wholly past its far distance.
bool ReachesView(const LightCullingPlane& plane, const Vector3f& position, float range)
{
    // Signed distance from the plane, given a normal of unit length. With range 5 and a far
    // distance of 100, a light at depth -3 passes because -3 + 5 is not negative, and one at 104
    // passes because 99 is within 100.
    const float depth = plane.distance + Dot(plane.normal, position);
    return depth + range >= 0.0f && depth - range <= plane.farDistance;
}
} // namespace

void LightsModule::Update(const ParticleSystemModules& modules, const ParticleSystemReadOnlyState& settings,
                          const ParticleSystemState& state, const ParticleStorage& particles, size_t begin, size_t end)
{
    // Comes before the early return, so lights go back to the pool even when the template is gone
    // or lights are switched off.
    RecycleLights();
    if (m_Template == nullptr || !particles.usesLights)
        return;
    const SharedLightState& from = *m_Template;
    Matrix4x4f placement;
    // World-space particles already have world positions; the others are carried there by the
    // emitter's matrix.
    if (settings.moveWithTransform == kSimulationSpaceWorld)
        placement.SetIdentity();
    else
        placement = state.localToWorld;
    const bool orient = from.m_Type != kLightPoint;
    const Vector3f& scale = state.emitterScale;
    // One factor for an uneven scale: (2, 4, 1) has the product 8 and gives 2. Mirrored axes count
    // as positive, and a flattened axis gives 0.00001 instead of zero.
    const float k = std::max(std::cbrt(std::fabs(scale.x * scale.y * scale.z)), 0.00001f);
    Matrix4x4f identityInverse;
    InvertMatrix3x4(Matrix4x4f::identity, identityInverse);
    // The bit array may be shorter than the store, so the range is cut to both before any bit is
    // read.
    end = std::min(end, std::min(particles.count(), size_t(particles.hasLight.GetBitCount())));
    for (size_t i = begin; i < end; ++i)
    {
        if (!particles.hasLight.Get(i))
            continue;
        // Each light taken goes to the front of the in-use list, so rising particle order leaves
        // the lowest particle at the back, where AddVisibleLights begins.
        ParticleLightState& out = *TakeLight();
        PlaceLight(out, placement, identityInverse, particles, i, orient);
        const float t = particles.agePercent[i] * 0.01f;
        const uint32_t seed = particles.randomSeed[i];
        const float rangeFactor = EvaluateForParticle(rangeCurve, t, seed + kLightRangeRandomOffset);
        const float intensityFactor = EvaluateForParticle(intensityCurve, t, seed + kLightIntensityRandomOffset);
        out.m_Color = from.m_Color;
        out.m_Intensity = intensityFactor * from.m_Intensity;
        // The particle's colour is worked out once for both settings and skipped when neither
        // needs it.
        if (color || intensity)
        {
            const ColorRGBA32 c = ParticleLightColor(modules, particles, i);
            if (color)
                out.m_Color = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
            // Alpha dims the light: template intensity 2, curve 0.5 and alpha 51 give 2 * 0.5 *
            // 0.2 = 0.2.
            if (intensity)
                out.m_Intensity *= c.a / 255.0f;
        }
        float base = BaseRange(from);
        if (range)
            base *= ParticleSizeForRange(particles, i, m_RenderMode);
        // For example, a template range of 10, particle size 0.5, curve value 1 and scale factor 2
        // give 10.
        out.m_Range = k * rangeFactor * base;
        // A recycled light may carry settings from an earlier frame, so they are refreshed on each
        // use.
        CopyTemplateSettings(out, from);
    }
}

void LightsModule::AddVisibleLights(const LightCullingPlane& plane, VisibleLightSet& lights, uint32_t& counter,
                                    int32_t type)
{
    // The caller asks for one type at a time, and the template's type and culling state answer for
    // the whole module.
    if (m_Template == nullptr || m_Template->m_Type != type || !IsLightActiveForCulling(*m_Template, plane.cullingMask))
        return;
    int32_t walked = 0;
    for (ParticleLightState* state = m_InUse.back; state != nullptr && walked < maxLights; state = state->prev, ++walked)
    {
        // Skipped lights still count as walked: if 3 of the first 20 are too faint and maxLights
        // is 20, at most 17 are appended and no later light takes their place.
        if (state->m_Intensity < 0.000001f || BaseRange(*state) < 0.000001f)
            continue;
        state->Precalc();
        const Vector3f position = state->m_LocalToWorld.GetPosition();
        // A spot light's sphere is its range times its bounding factor; other types use the range
        // as it is. The same reach fills the bounds and the cull sphere below.
        const float reach = type == kLightSpot ? state->m_Range * state->m_SpotBoundingFactor : state->m_Range;
        if (!ReachesView(plane, position, reach))
            continue;
        VisibleLightData record = {};
        record.light = state;
        record.bakingOutput = state->m_BakingOutput;
        record.shadowRecordIndex = -1;
        record.onScreen = true;
        record.cullingMask = state->m_CullingMask;
        record.boundsCenter = position;
        record.boundsExtent = Vector3f(reach, reach, reach);
        record.cookieBinding = state->m_CookieBinding;
        record.renderMode = state->m_RenderMode;
        record.lightType = state->m_Type;
        record.cullSphereCenter = position;
        record.cullSphereRadius = reach;
        record.position = position;
        record.range = state->m_Range;
        record.luminance = GetLightLuminance(*state);
        record.fade = 1.0f;
        // The set takes its own reference.
        lights.Append(record);
        ++counter;
    }
}
