#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/LightFalloffTable.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"

enum LightType : int32_t
{
    kLightSpot = 0,
    kLightDirectional = 1,
    kLightPoint = 2,
    kLightRectangle = 3,
    kLightDisc = 4,
};

struct LightBakingOutput
{
    int32_t probeOcclusionLightIndex = -1;
    int32_t occlusionMaskChannel = -1;
    int32_t lightmapBakeType = 4;
    int32_t mixedLightingMode = 2;
    bool isBaked = false;
};

struct ShadowSettings
{
    int32_t m_Type = 0;
    int32_t m_Resolution = -1;
    int32_t m_CustomResolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_NormalBias = 0.4f;
    float m_NearPlane = 0.2f;
};

// The binding of a light's cookie for rendering; texture id 0 means none.
struct LightCookieBinding
{
    uint32_t textureID = 0;
    int32_t dimension = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// What the light state needs of the texture and graphics layers; null entries mean "absent".
struct SharedLightStateHooks
{
    // Fills the binding of a cookie (instance id); false when it does not resolve to a texture.
    bool (*resolveCookie)(int32_t instanceID, LightCookieBinding& out);
};
void SetSharedLightStateHooks(const SharedLightStateHooks& hooks);
const SharedLightStateHooks& GetSharedLightStateHooks();

// A light's settings, shared by reference count with whatever reads them off the main thread. A
// block with more than one holder is read-only; writers copy it first (Light::UnshareLightData).
class SharedLightState
{
public:
    explicit SharedLightState(MemLabelId label);
    SharedLightState(const SharedLightState& other);
    SharedLightState& operator=(const SharedLightState&) = delete;
    ~SharedLightState();

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys and frees the block under its own label when the count reaches 0.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    void Reset();
    void CheckConsistency();
    void SetTransformMatrices(const Matrix4x4f& localToWorld, const Matrix4x4f& worldToLocal);
    void UpdateCookieTextureID();
    void UpdateFinalColor(bool linearIntensity);
    void Precalc();

    MemLabelId m_Label;
    std::atomic<int32_t> m_RefCount;
    int32_t m_OwnerInstanceID;
    ColorRGBAf m_Color;
    uint32_t m_CullingMask;
    int32_t m_Type;
    float m_Intensity;
    float m_Range;
    Vector2f m_AreaSize;
    float m_SpotAngle;
    float m_CookieSize;
    float m_SpotCotangent;
    float m_SpotBoundingFactor;
    int32_t m_RenderMode;
    LightBakingOutput m_BakingOutput;
    int32_t m_Lightmapping;
    int32_t m_LightShadowCasterMode;
    bool m_HasCookie;
    bool m_DrawHalo;
    int32_t m_Cookie;
    LightCookieBinding m_CookieBinding;
    float m_ColorTemperature;
    bool m_UseColorTemperature;
    ShadowSettings m_Shadows;
    uint8_t* m_ExtraBlock; // 128 bytes on demand
    ColorRGBAf m_FinalColor;
    float m_AreaLightRange;
    Matrix4x4f m_WorldToLocal;
    Matrix4x4f m_LocalToWorld;
    float m_BounceIntensity;
    // Its reference to the realtime GI runtime's falloff table.
    GILightData m_GILightData;

    static constexpr int32_t kExtraBlockSize = 128;
};
