/*
 * Keeps a light's settings, its place in the light manager and its halo in step with each other.
 * The settings live in a reference-counted SharedLightState, so a change first calls
 * UnshareLightData, then writes, then calls RefreshCachedState, which derives the cached values
 * and ends in SetupHalo. Activation pushes the transform matrices into the block and lists the
 * light; deactivation or cleanup unlists it and deletes the halo. TransferFields defines the
 * stored layout for reading and writing, and the converting read also upgrades data from older
 * versions.
 */
#include "Runtime/Camera/Light.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/StoredBitField.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr TransferMetaFlags kAreaSizeFlags = 0x200000;
constexpr int32_t kActiveColorSpaceLinear = 1;

// Initialising this constant is what makes the call, so the factory, the object size and the class
// hooks are set during static initialisation without anyone calling a function here.
const bool s_LightHooksSet =
    SetNativeClassHooks(TypeRecords::Light, NativeClassHooks{&NativeObjectFactory<Light>, static_cast<int32_t>(sizeof(Light)),
                                                             &Light::InitializeClass, nullptr, &Light::CleanupClass});

// Points at the live settings instead of copying them, so a read lands directly in the light's
// block. The strings are the names in stored data: renaming one cuts the link to data already
// written.
struct StoredShadowSettings
{
    ShadowSettings* shadows;
    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(shadows->m_Type, "m_Type");
        transfer.Transfer(shadows->m_Resolution, "m_Resolution");
        transfer.Transfer(shadows->m_CustomResolution, "m_CustomResolution");
        transfer.Transfer(shadows->m_Strength, "m_Strength");
        transfer.Transfer(shadows->m_Bias, "m_Bias");
        transfer.Transfer(shadows->m_NormalBias, "m_NormalBias");
        transfer.Transfer(shadows->m_NearPlane, "m_NearPlane");
    }
};

// Gives the two mode fields a nested struct of their own in the stored data, although they sit
// flat in LightBakingOutput.
struct StoredBakeMode
{
    LightBakingOutput* output;
    static const char* GetTypeString() { return "LightmapBakeMode"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The locals start from the current values, so a field the transfer leaves alone keeps
        // what it had; on a write the copy back changes nothing.
        int32_t bakeType = output->lightmapBakeType;
        int32_t mixedMode = output->mixedLightingMode;
        transfer.Transfer(bakeType, "lightmapBakeType");
        transfer.Transfer(mixedMode, "mixedLightingMode");
        output->lightmapBakeType = bakeType;
        output->mixedLightingMode = mixedMode;
    }
};

// Carries its own version number, separate from the light's version 8, so the two conversions are
// decided independently.
struct StoredBakingOutput
{
    LightBakingOutput* output;
    static const char* GetTypeString() { return "LightBakingOutput"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(output->probeOcclusionLightIndex, "probeOcclusionLightIndex");
        transfer.Transfer(output->occlusionMaskChannel, "occlusionMaskChannel");
        StoredBakeMode mode{output};
        transfer.Transfer(mode, "lightmapBakeMode");
        transfer.Transfer(output->isBaked, "isBaked");
        transfer.Align();
        // Only the converting read can meet an older layout, so the version test is compiled for
        // that transfer type alone.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
        {
            if (transfer.IsVersionAtMost(1))
                ConvertBakeMask(transfer);
        }
    }
    // Turns the old single bit mask into the separate fields. The defaults are written first, then
    // the lowest set bit of bits 0 to 3 decides: mask 6 has bits 1 and 2 and takes the branch for
    // 2, giving bake type 2. Mask 131073 has bits 0 and 17 and gives bake type 1 with mixed mode
    // 0.
    void ConvertBakeMask(ConvertingReadTransfer& transfer)
    {
        output->probeOcclusionLightIndex = -1;
        output->occlusionMaskChannel = -1;
        output->lightmapBakeType = 4;
        output->isBaked = false;
        int32_t mask = 0;
        transfer.Transfer(mask, "lightmapBakeMask");
        // Without a stored mask no branch below matches, so the light keeps the unbaked defaults
        // set above.
        if (!transfer.DidReadLastField())
            mask = 0;
        if (mask & 1)
        {
            if (mask & (1 << 17))
            {
                output->lightmapBakeType = 1;
                output->mixedLightingMode = 0;
            }
            else
                output->lightmapBakeType = 4;
            output->isBaked = true;
        }
        else if (mask & 2)
        {
            output->lightmapBakeType = 2;
            output->isBaked = true;
        }
        else if (mask & 4)
        {
            output->lightmapBakeType = 1;
            output->mixedLightingMode = 1;
            output->isBaked = true;
        }
        else if (mask & 8)
        {
            output->lightmapBakeType = 1;
            output->mixedLightingMode = 2;
            output->isBaked = true;
        }
    }
};

// The type name comes in as a function because a string literal cannot be a template argument.
// Each name thus makes its own wrapper type around the same plain instance ID.
template <const char* (*TypeName)()> struct StoredReference
{
    int32_t* instanceID;
    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};
const char* TextureReferenceName()
{
    return "PPtr<Texture>";
}
const char* FlareReferenceName()
{
    return "PPtr<Flare>";
}

// Clamps to 0..1 and rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, and 3.0 gives 255.
uint8_t ToByte(float v)
{
    v = std::min(1.0f, std::max(0.0f, v));
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
} // namespace

// The tests run in ascending order, and each relies on the ones before it having returned. Results
// above 1 are possible for x above 1, so a caller that needs a byte must clamp, as ToByte does. An
// input of 0.5 gives about 0.735.
float LightLinearToGammaCurve(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    if (x <= 0.0031308f)
        return 12.92f * x;
    if (x < 1.0f)
        return 1.055f * std::pow(x, 1.0f / 2.4f) - 0.055f;
    if (x == 1.0f)
        return 1.0f;
    return std::pow(x, 1.0f / 2.2f);
}

// The block exists from construction on, so the other methods use m_LightData without a null test
// until MainThreadCleanup releases it.
Light::Light(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ListPrev(nullptr), m_ListNext(nullptr), m_Listed(false),
      m_LightData(VZ_NEW_ALIGNED(SharedLightState, label, 16)(label)), m_Flare(0), m_HaloHandle(0)
{
}

// The block is released in MainThreadCleanup and not here, so that call has to come before the
// destructor.
Light::~Light() = default;

const Vuruz::Type* Light::GetType() const
{
    return &TypeRecords::Light;
}

const Vuruz::Type* Light::GetStaticType()
{
    return &TypeRecords::Light;
}

// The animation bindings are reached through hooks; a null hook means that this class registers
// none. CleanupClass is the counterpart.
void Light::InitializeClass()
{
    RegisterFieldRenameForDerived("Light", "m_IndirectIntensity", "m_BounceIntensity");
    RegisterFieldRenameForDerived("Light", "m_Color", "m_ColorFilter");
    if (GetCameraAnimationBindingHooks().registerLight != nullptr)
        GetCameraAnimationBindingHooks().registerLight();
}

void Light::CleanupClass()
{
    if (GetCameraAnimationBindingHooks().unregisterLight != nullptr)
        GetCameraAnimationBindingHooks().unregisterLight();
}

// Gives null when the light has no game object. The callers that copy matrices test for this and
// then leave the block's old matrices in place.
Transform* Light::GetTransformPtr() const
{
    GameObject* gameObject = Vuruz::Component::GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// With one reference the light already owns the block and nothing happens. With three, the light
// moves to a fresh copy and the other two holders keep the old block unchanged. A SharedLightState
// reference taken before this call may point at the old block, so fetch it again afterwards.
void Light::UnshareLightData()
{
    if (m_LightData->GetRefCount() == 1)
        return;
    SharedLightState* copy = VZ_NEW_ALIGNED(SharedLightState, GetMemoryLabel(), 16)(*m_LightData);
    // Set after the copy, so that the label matches the allocation above whatever the source block
    // carried.
    copy->m_Label = GetMemoryLabel();
    // Released only after copying: once this reference is gone, the other holders may drop theirs
    // and free the block.
    m_LightData->Release();
    m_LightData = copy;
}

// Nulling the pointer keeps a repeated call from releasing twice, and the base class cleans up
// last, after the light has left the manager.
void Light::MainThreadCleanup()
{
    // A light destroyed without being deactivated (an unload, a raw delete) must not stay listed.
    RemoveFromManager();
    if (m_LightData != nullptr)
    {
        m_LightData->Release();
        m_LightData = nullptr;
    }
    Behaviour::MainThreadCleanup();
}

void Light::ResetFields()
{
    Behaviour::ResetFields();
    UnshareLightData();
    m_LightData->Reset();
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    UnshareLightData();
    m_LightData->CheckConsistency();
}

// The matrices and the owner ID go into the block before RefreshCachedState, because Precalc
// derives values from the block as it then stands.
void Light::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    UnshareLightData();
    m_LightData->m_OwnerInstanceID = GetInstanceID();
    GameObject* gameObject = Vuruz::Component::GetGameObjectPtr();
    // An inactive or disabled light skips the matrices here; AddToManager sets them when it is
    // activated.
    if ((mode & 1) == 0 && GetEnabled() && gameObject != nullptr && gameObject->IsActive())
        if (Transform* transform = GetTransformPtr())
            m_LightData->SetTransformMatrices(transform->GetLocalToWorldMatrix(), transform->GetWorldToLocalMatrix());
    RefreshCachedState();
    m_LightData->UpdateCookieTextureID();
    // A GI runtime that came up after the data was made hands its table over now.
    RefreshLightFalloffTable(m_LightData->m_GILightData);
    NotifyLightChanged();
}

// The matrices are written before listing, so the manager does not take in a light with a stale
// transform. m_Listed prevents a second entry when this is called again.
void Light::AddToManager()
{
    UnshareLightData();
    if (Transform* transform = GetTransformPtr())
        m_LightData->SetTransformMatrices(transform->GetLocalToWorldMatrix(), transform->GetWorldToLocalMatrix());
    if (!m_Listed)
        if (LightManager* manager = GetLightManagerPtr())
            manager->AddLight(this);
    SetupHalo();
}

// Can be called repeatedly, as MainThreadCleanup does after a normal deactivation: the listed flag
// and the zero handle turn the second call into nothing.
void Light::RemoveFromManager()
{
    if (m_Listed)
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(this);
    if (m_HaloHandle != 0)
    {
        if (HaloManager* halos = GetHaloManagerPtr())
            halos->DeleteHalo(m_HaloHandle);
        // Cleared even when the halo manager is already gone, because SetupHalo takes any nonzero
        // handle for a live halo.
        m_HaloHandle = 0;
    }
}

void Light::UpdateChangedLightTransforms()
{
    LightManager* manager = GetLightManagerPtr();
    if (manager == nullptr)
        return;
    // A listed light that is up to date costs only this test. Otherwise the manager works off its
    // pending changes, and a light outside its list, which that pass cannot reach, refreshes
    // itself.
    if (!m_Listed || !manager->IsLightTransformUpToDate(*this))
    {
        manager->ProcessTransformChanges();
        if (!m_Listed)
            OnTransformChanged();
    }
}

void Light::OnTransformChanged()
{
    UnshareLightData();
    if (Transform* transform = GetTransformPtr())
        m_LightData->SetTransformMatrices(transform->GetLocalToWorldMatrix(), transform->GetWorldToLocalMatrix());
    m_LightData->Precalc();
}

// Shows the pattern of the setters: make the block unique, write, notify, refresh. Writing before
// the first step would change data that running jobs may be reading.
void Light::SetColor(const ColorRGBAf& color)
{
    UnshareLightData();
    m_LightData->m_Color = color;
    NotifyLightChanged();
    RefreshCachedState();
}

void Light::SetIntensity(float intensity)
{
    UnshareLightData();
    m_LightData->m_Intensity = intensity < 0.0f ? 0.0f : intensity;
    NotifyLightChanged();
    RefreshCachedState();
}

void Light::SetSpotAngle(float angle)
{
    UnshareLightData();
    m_LightData->m_SpotAngle = angle;
    NotifyLightChanged();
    RefreshCachedState();
}

void Light::SetType(int32_t type)
{
    UnshareLightData();
    m_LightData->m_Type = type;
    NotifyLightChanged();
    RefreshCachedState();
}

void Light::SetRange(float range)
{
    UnshareLightData();
    m_LightData->m_Range = range < 0.0f ? 0.0f : range;
    NotifyLightChanged();
    RefreshCachedState();
}

// The refresh ends in SetupHalo, which adds or deletes the halo to match the flag.
void Light::SetDrawHalo(bool drawHalo)
{
    UnshareLightData();
    m_LightData->m_DrawHalo = drawHalo;
    RefreshCachedState();
}

void Light::NotifyLightChanged()
{
    // The light manager's listeners (GI and probe systems) are not part of this build.
}

// Order matters: the cookie flag is set before Precalc runs, and the halo comes last because it is
// built from the block's final colour.
void Light::RefreshCachedState()
{
    UnshareLightData();
    LightCookieBinding cookie;
    const SharedLightStateHooks& hooks = GetSharedLightStateHooks();
    // Counts as a cookie only if an ID is set, a resolver is installed and the resolver finds it.
    // Only that answer is kept; the binding filled in here is dropped.
    m_LightData->m_HasCookie =
        m_LightData->m_Cookie != 0 && hooks.resolveCookie != nullptr && hooks.resolveCookie(m_LightData->m_Cookie, cookie);
    m_LightData->Precalc();
    SetupHalo();
}

void Light::ComputeFinalColor(bool linearIntensity)
{
    UnshareLightData();
    m_LightData->UpdateFinalColor(linearIntensity);
}

// Brings the halo in line with the present state, so it can be called after any change: it adds,
// updates or deletes as needed.
void Light::SetupHalo()
{
    GameObject* gameObject = Vuruz::Component::GetGameObjectPtr();
    HaloManager* halos = GetHaloManagerPtr();
    if (m_LightData->m_DrawHalo && gameObject != nullptr && gameObject->IsActive() && GetEnabled() && halos != nullptr)
    {
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float h = settings != nullptr ? settings->GetHaloStrength() : 0.5f;
        // Handle 0 means no halo. If AddHalo also returns 0 the light goes without one, and the
        // next call tries again.
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = halos->AddHalo(1);
            if (m_HaloHandle == 0)
                return;
        }
        ColorRGBAf c = m_LightData->m_FinalColor;
        if (GetActiveColorSpace() == kActiveColorSpaceLinear)
        {
            c.r = LightLinearToGammaCurve(c.r);
            c.g = LightLinearToGammaCurve(c.g);
            c.b = LightLinearToGammaCurve(c.b);
        }
        const float g = LightLinearToGammaCurve(h);
        // Packs red into the lowest byte and alpha into the highest. A white final colour at
        // strength 0.5 has g of about 0.735, so each byte is 188 and the result 0xBCBCBCBC. Alpha
        // is cast first because a byte of 128 or more shifted by 24 would run into the sign bit of
        // an int.
        const uint32_t color = ToByte(c.r * g) | (ToByte(c.g * g) << 8) | (ToByte(c.b * g) << 16) |
                               (static_cast<uint32_t>(ToByte(c.a * g)) << 24);
        const bool area = m_LightData->m_Type == kLightRectangle || m_LightData->m_Type == kLightDisc;
        // Scales with the plain strength h, not with the curved g: range 10 at strength 0.5 gives
        // size 5. Area lights use their longer side instead of the range.
        const float size = h * (area ? std::max(m_LightData->m_AreaSize.x, m_LightData->m_AreaSize.y) : m_LightData->m_Range);
        // Masking the layer with 31 keeps the shift within the 32 bits.
        halos->UpdateHalo(m_HaloHandle, GetTransformPtr(), color, 1u << (gameObject->GetLayer() & 31), this, size);
        return;
    }
    if (m_HaloHandle != 0)
    {
        if (halos != nullptr)
            halos->DeleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

// The steps build on each other from old to new, so version 5 data passes through both. An old
// intensity of 1 becomes 2, and in linear colour space then 2^(1/2.2), about 1.37.
template <class TransferFunction> void Light::ConvertOldVersions(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        SharedLightState& data = *m_LightData;
        if (transfer.IsVersionAtMost(5))
        {
            data.m_Intensity *= 2.0f;
            if (GetActiveColorSpace() == kActiveColorSpaceLinear)
                data.m_Intensity = LightLinearToGammaCurve(data.m_Intensity);
        }
        if (transfer.IsVersionAtMost(7))
        {
            data.m_ColorTemperature = 6570.0f;
            data.m_UseColorTemperature = false;
        }
    }
}

// The sequence of calls is the stored layout for both directions, so adding, moving or retyping a
// field needs a new version and a conversion.
template <class TransferFunction> void Light::TransferFields(TransferFunction& transfer)
{
    constexpr bool kIsConvertingRead = std::is_same<TransferFunction, ConvertingReadTransfer>::value;
    constexpr bool kIsRead = kIsConvertingRead || std::is_same<TransferFunction, BinaryStreamReadTransfer>::value;
    if constexpr (kIsRead)
        UnshareLightData();
    Behaviour::TransferFields(transfer);
    transfer.SetVersion(8);
    // Bound after UnshareLightData, which may have replaced the block; an earlier reference would
    // read into the shared one.
    SharedLightState& data = *m_LightData;
    transfer.Transfer(data.m_Type, "m_Type");
    transfer.Transfer(data.m_Color, "m_Color");
    transfer.Transfer(data.m_Intensity, "m_Intensity");
    transfer.Transfer(data.m_Range, "m_Range");
    transfer.Transfer(data.m_SpotAngle, "m_SpotAngle");
    bool readCookieSize = true;
    if constexpr (kIsConvertingRead)
        readCookieSize = !transfer.IsVersionAtMost(2);
    // Version 2 and older derive the cookie size from the spot angle, which therefore has to be
    // read first: an angle of 30 gives 60.
    if (readCookieSize)
        transfer.Transfer(data.m_CookieSize, "m_CookieSize");
    else
        data.m_CookieSize = 2.0f * data.m_SpotAngle;
    StoredShadowSettings shadows{&data.m_Shadows};
    transfer.Transfer(shadows, "m_Shadows");
    StoredReference<&TextureReferenceName> cookie{&data.m_Cookie};
    transfer.Transfer(cookie, "m_Cookie");
    transfer.Transfer(data.m_DrawHalo, "m_DrawHalo");
    transfer.Align();
    StoredBakingOutput baking{&data.m_BakingOutput};
    transfer.Transfer(baking, "m_BakingOutput");
    if constexpr (kIsConvertingRead)
    {
        // Runs after the baking output was read and overrides its result. The old flag decides
        // between bake type 2 and unbaked; if it was not stored, isBaked from the step above
        // stands in for it.
        if (transfer.IsVersionAtMost(6))
        {
            bool lightmapped = data.m_BakingOutput.isBaked;
            transfer.Transfer(lightmapped, "m_ActuallyLightmapped");
            if (!transfer.DidReadLastField())
                lightmapped = data.m_BakingOutput.isBaked;
            data.m_BakingOutput.probeOcclusionLightIndex = -1;
            data.m_BakingOutput.occlusionMaskChannel = -1;
            if (lightmapped)
            {
                data.m_BakingOutput.lightmapBakeType = 2;
                data.m_BakingOutput.isBaked = true;
            }
            else
            {
                data.m_BakingOutput.lightmapBakeType = 4;
                data.m_BakingOutput.mixedLightingMode = 2;
                data.m_BakingOutput.isBaked = false;
            }
        }
    }
    // The flare belongs to the component itself, not to the shared block, unlike the cookie.
    StoredReference<&FlareReferenceName> flare{&m_Flare};
    transfer.Transfer(flare, "m_Flare");
    transfer.Transfer(data.m_RenderMode, "m_RenderMode");
    StoredBitField mask{&data.m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    int32_t lightmapping = data.m_Lightmapping;
    transfer.Transfer(lightmapping, "m_Lightmapping");
    data.m_Lightmapping = lightmapping;
    int32_t casterMode = data.m_LightShadowCasterMode;
    transfer.Transfer(casterMode, "m_LightShadowCasterMode");
    data.m_LightShadowCasterMode = casterMode;
    transfer.Transfer(data.m_AreaSize, "m_AreaSize", kAreaSizeFlags);
    transfer.Transfer(data.m_BounceIntensity, "m_BounceIntensity");
    transfer.Transfer(data.m_ColorTemperature, "m_ColorTemperature");
    transfer.Transfer(data.m_UseColorTemperature, "m_UseColorTemperature");
    transfer.Align();
    // Comes last because it rescales and overwrites values that the lines above have just read.
    ConvertOldVersions(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(Light)
