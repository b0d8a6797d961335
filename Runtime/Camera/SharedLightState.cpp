/*
 * Holds one light's settings in a reference-counted block, keeps them in range and derives the
 * values that rendering reads. CheckConsistency clamps the raw fields, then Precalc turns them
 * into the final colour, the spot factors and the area light range; Precalc does no clamping of
 * its own, so it relies on that order. Cookies are looked up through a global hook table, both to
 * check them and to fill the binding. The last Release destroys the block, and its destructor
 * gives back the falloff table reference and the extra block.
 */
#include "Runtime/Camera/SharedLightState.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightColorSpace.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorUtility.h"

namespace
{
// All null until SetSharedLightStateHooks runs. Without resolveCookie, CheckConsistency leaves
// m_Cookie unchecked and UpdateCookieTextureID stores the empty binding.
SharedLightStateHooks s_Hooks = {};
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

float Clamp(float v, float lo, float hi)
{
    // Written so that NaN ends at the lower bound.
    if (!(v >= lo))
        return lo;
    return v > hi ? hi : v;
}
} // namespace

void SetSharedLightStateHooks(const SharedLightStateHooks& hooks)
{
    s_Hooks = hooks;
}

const SharedLightStateHooks& GetSharedLightStateHooks()
{
    return s_Hooks;
}

// The spot and area defaults agree with Precalc: half of 30 degrees is 15, whose cotangent is
// about 3.732 and whose 1/cos is about 1.0353. The count starts at 1 because the creator is the
// first holder.
SharedLightState::SharedLightState(MemLabelId label)
    : m_Label(label), m_RefCount(1), m_OwnerInstanceID(0), m_Color(1, 1, 1, 1), m_CullingMask(0xFFFFFFFFu),
      m_Type(kLightPoint), m_Intensity(1.0f), m_Range(10.0f), m_AreaSize(1.0f, 1.0f), m_SpotAngle(30.0f),
      m_CookieSize(10.0f), m_SpotCotangent(3.7320508f), m_SpotBoundingFactor(1.0352762f), m_RenderMode(0),
      m_Lightmapping(4), m_LightShadowCasterMode(0), m_HasCookie(false), m_DrawHalo(false), m_Cookie(0),
      m_ColorTemperature(6570.0f), m_UseColorTemperature(false), m_ExtraBlock(nullptr), m_FinalColor(1, 1, 1, 1),
      m_AreaLightRange(7.053368f), m_BounceIntensity(1.0f)
{
    m_WorldToLocal.SetIdentity();
    m_LocalToWorld.SetIdentity();
    RefreshLightFalloffTable(m_GILightData);
}

// A copy is a new block with a single holder, whatever the source's count. The extra block is
// duplicated so that each destructor frees its own memory, and the falloff table reference is
// acquired afresh instead of being copied.
SharedLightState::SharedLightState(const SharedLightState& other)
    : m_Label(other.m_Label), m_RefCount(1), m_OwnerInstanceID(other.m_OwnerInstanceID), m_Color(other.m_Color),
      m_CullingMask(other.m_CullingMask), m_Type(other.m_Type), m_Intensity(other.m_Intensity),
      m_Range(other.m_Range), m_AreaSize(other.m_AreaSize), m_SpotAngle(other.m_SpotAngle),
      m_CookieSize(other.m_CookieSize), m_SpotCotangent(other.m_SpotCotangent),
      m_SpotBoundingFactor(other.m_SpotBoundingFactor), m_RenderMode(other.m_RenderMode),
      m_BakingOutput(other.m_BakingOutput), m_Lightmapping(other.m_Lightmapping),
      m_LightShadowCasterMode(other.m_LightShadowCasterMode), m_HasCookie(other.m_HasCookie),
      m_DrawHalo(other.m_DrawHalo), m_Cookie(other.m_Cookie), m_CookieBinding(other.m_CookieBinding),
      m_ColorTemperature(other.m_ColorTemperature), m_UseColorTemperature(other.m_UseColorTemperature),
      m_Shadows(other.m_Shadows), m_ExtraBlock(nullptr), m_FinalColor(other.m_FinalColor),
      m_AreaLightRange(other.m_AreaLightRange), m_WorldToLocal(other.m_WorldToLocal),
      m_LocalToWorld(other.m_LocalToWorld), m_BounceIntensity(other.m_BounceIntensity)
{
    if (other.m_ExtraBlock != nullptr)
    {
        m_ExtraBlock = static_cast<uint8_t*>(VZ_MALLOC(m_Label, kExtraBlockSize));
        std::memcpy(m_ExtraBlock, other.m_ExtraBlock, kExtraBlockSize);
    }
    RefreshLightFalloffTable(m_GILightData);
}

SharedLightState::~SharedLightState()
{
    ReleaseLightFalloffTable(m_GILightData);
    if (m_ExtraBlock != nullptr)
        VZ_FREE(m_Label, m_ExtraBlock);
}

void SharedLightState::Release()
{
    // The acquire-release order makes writes by the other holders visible to the thread that takes
    // the count from 1 to 0.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        // Copied out first, because m_Label ends with the object while its memory must still be
        // freed under that label.
        const MemLabelId label = m_Label;
        VZ_DELETE(this, label);
    }
}

// The reference count and the label stay as they are: they belong to the block, which may still
// have holders, not to the settings.
void SharedLightState::Reset()
{
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_AreaSize = Vector2f(1.0f, 1.0f);
    m_SpotAngle = 30.0f;
    m_SpotCotangent = 3.7320507f;
    m_SpotBoundingFactor = 1.0352762f;
    m_CookieSize = 10.0f;
    m_RenderMode = 0;
    m_Lightmapping = 4;
    m_LightShadowCasterMode = 0;
    m_HasCookie = false;
    m_DrawHalo = false;
    m_CullingMask = 0xFFFFFFFFu;
    m_Type = kLightPoint;
    m_ColorTemperature = 6570.0f;
    m_UseColorTemperature = false;
    m_FinalColor = ColorRGBAf(1, 1, 1, 1);
    m_AreaLightRange = 7.053368f;
    m_BounceIntensity = 1.0f;
    m_CookieBinding = LightCookieBinding();
    m_Shadows = ShadowSettings();
    if (m_ExtraBlock != nullptr)
    {
        VZ_FREE(m_Label, m_ExtraBlock);
        m_ExtraBlock = nullptr;
    }
    RefreshLightFalloffTable(m_GILightData);
}

void SharedLightState::CheckConsistency()
{
    // An id that does not resolve is kept; only a cookie that resolves and does not fit the light
    // is dropped.
    if (m_Cookie != 0 && s_Hooks.resolveCookie != nullptr)
    {
        LightCookieBinding cookie;
        if (s_Hooks.resolveCookie(m_Cookie, cookie))
        {
            // Point lights need a cube cookie and the other types must not have one, so a mismatch
            // in either direction clears it.
            const bool isCube = cookie.dimension == 4;
            if ((m_Type == kLightPoint) != isCube)
                m_Cookie = 0;
            else if (m_Type == kLightSpot && cookie.width != cookie.height)
            {
                ErrorStringObject("Spotlight cookies must be square (width and height must be equal)",
                                  m_OwnerInstanceID);
                m_Cookie = 0;
            }
        }
    }
    // Out-of-range types go to the nearest end: -3 becomes 0 (spot) and 7 becomes 4 (disc). This
    // has to precede the area light test below.
    m_Type = std::min(4, std::max(0, m_Type));
    if (m_Lightmapping != 1 && m_Lightmapping != 2 && m_Lightmapping != 4)
        m_Lightmapping = 4;
    // Area lights take mode 2 whatever was stored, so this comes after the general check, which
    // would let 1 or 4 through.
    if (m_Type == kLightRectangle || m_Type == kLightDisc)
        m_Lightmapping = 2;
    // With 0.0f as the first argument, std::max also turns NaN into 0.
    m_Range = std::max(0.0f, m_Range);
    m_Intensity = std::max(0.0f, m_Intensity);
    m_AreaSize.x = std::max(0.0f, m_AreaSize.x);
    m_AreaSize.y = std::max(0.0f, m_AreaSize.y);
    m_CookieSize = std::max(0.0f, m_CookieSize);
    m_SpotAngle = Clamp(m_SpotAngle, 1.0f, 179.0f);
    m_Shadows.m_Strength = Clamp(m_Shadows.m_Strength, 0.0f, 1.0f);
    m_Shadows.m_Bias = Clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = Clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // The lower bound follows the range, so m_Range must be clamped already: range 5 allows 0.05,
    // while range 10 or more stops at 0.1. The upper bound is 10.
    m_Shadows.m_NearPlane = std::max(std::min(m_Range * 0.01f, 0.1f), std::min(m_Shadows.m_NearPlane, 10.0f));
    m_BounceIntensity = std::max(0.0f, m_BounceIntensity);
}

void SharedLightState::SetTransformMatrices(const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal)
{
    m_LocalToWorld = localToWorld;
    m_WorldToLocal = worldToLocal;
}

void SharedLightState::UpdateCookieTextureID()
{
    LightCookieBinding binding;
    // The hook may have written to binding before it failed, so every failure path stores a fresh,
    // empty one.
    if (m_Cookie == 0 || s_Hooks.resolveCookie == nullptr || !s_Hooks.resolveCookie(m_Cookie, binding))
        binding = LightCookieBinding();
    m_CookieBinding = binding;
}

void SharedLightState::UpdateFinalColor(bool linearIntensity)
{
    // The two modes apply intensity at different points: the linear one converts the colour and
    // then multiplies, the other multiplies and then converts. Only the linear one uses the colour
    // temperature. Alpha is scaled but not converted in either.
    const float i = m_Intensity;
    if (linearIntensity)
    {
        const ColorRGBAf t = m_UseColorTemperature ? ColorTemperatureToRGB(m_ColorTemperature) : ColorRGBAf(1, 1, 1, 1);
        m_FinalColor = ColorRGBAf(t.r * LightGammaToLinear(m_Color.r) * i, t.g * LightGammaToLinear(m_Color.g) * i,
                                  t.b * LightGammaToLinear(m_Color.b) * i, t.a * m_Color.a * i);
    }
    else
        m_FinalColor = ColorRGBAf(LightGammaToLinear(i * m_Color.r), LightGammaToLinear(i * m_Color.g),
                                  LightGammaToLinear(i * m_Color.b), i * m_Color.a);
}

void SharedLightState::Precalc()
{
    UpdateFinalColor(GetLightsUseLinearIntensity());
    // m_SpotAngle is the full cone angle. Its clamp to 1..179 degrees keeps the half angle between
    // 0.5 and 89.5, so neither division below meets a zero.
    const float h = m_SpotAngle * 0.5f * kDegToRad;
    m_SpotCotangent = std::cos(h) / std::sin(h);
    m_SpotBoundingFactor = 1.0f / std::cos(h);
    // Below 0.005 the square root has no real value: such a light reaches nothing.
    m_AreaLightRange = std::sqrt(std::max(m_Intensity / 0.005f - 1.0f, 0.0f)) *
                       std::max(m_AreaSize.x, m_AreaSize.y) * 0.5f;
}
