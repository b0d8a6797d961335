/*
 * Carries a reflection probe through its life: class registration, defaults and clamping,
 * serialization, and joining or leaving the shared probe manager. Loading or activating a realtime
 * probe queues refresh steps with that manager, and GetTexture then tells which texture is in
 * force. A realtime probe answers with its own texture only once m_Rendered is set, and with the
 * baked one until then. The realtime texture is held by instance ID and looked up at each use,
 * while the render target pair is borrowed and goes back to the manager when the probe is removed
 * or deleted.
 */
#include "Runtime/Camera/ReflectionProbe.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/StoredBitField.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Format/GraphicsFormat.h"
#include "Runtime/Graphics/Format/TextureFormat.h"
#include "Runtime/Graphics/GeneratedTextures.h"
#include "Runtime/Graphics/Image/TextureDecodeValues.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Format.h"

namespace
{
constexpr TransferMetaFlags kEnumFlags = 0x800000;
constexpr TransferMetaFlags kVectorFlags = 0x200000;
constexpr int32_t kActiveColorSpaceLinear = 1;

// The initializer is what matters here: it registers the class's factory, its size, and the hooks
// that create and destroy the probe manager.
const bool s_ReflectionProbeHooksSet = SetNativeClassHooks(
    TypeRecords::ReflectionProbe,
    NativeClassHooks{&NativeObjectFactory<ReflectionProbe>, static_cast<int32_t>(sizeof(ReflectionProbe)),
                     &ReflectionProbe::InitializeClass, nullptr, &ReflectionProbe::CleanupClass});

// Lets a plain instance ID be transferred as a texture reference. It points at the probe's own
// field, so a reading transfer writes straight into the member.
struct StoredTextureReference
{
    int32_t* instanceID;
    static const char* GetTypeString() { return "PPtr<Texture>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};
} // namespace

bool IsProbeHDRRenderTextureFormat(int32_t format)
{
    return IsFloatRenderTextureFormat(static_cast<RenderTextureFormat>(format));
}

int32_t GetProbeHDRRenderTextureFormat()
{
    return static_cast<int32_t>(GetGraphicsFormatRenderTextureFormat(GetGraphicsCaps().defaultHDRColorFormat));
}

int32_t GetProbeLDRRenderTextureFormat()
{
    return static_cast<int32_t>(GetGraphicsFormatRenderTextureFormat(GetGraphicsCaps().defaultColorFormat));
}

bool ReflectionProbeUsesHDR(const ReflectionProbe& probe)
{
    return probe.GetHDR() && IsProbeHDRRenderTextureFormat(GetProbeHDRRenderTextureFormat());
}

// Only the runtime refresh state is set here; the serialized settings get their values from
// ResetFields or a transfer. A manager index of -1 marks a probe that the manager does not hold.
ReflectionProbe::ReflectionProbe(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Pending(false), m_LastFinishFrame(-9999), m_LastRenderID(-1), m_ManagerIndex(-1),
      m_Dirty(true), m_RealtimeTexture(0), m_Rendered(false), m_RealtimeUpdateCount(0), m_RenderTargetPair(nullptr)
{
}

ReflectionProbe::~ReflectionProbe()
{
    // Deleted without being deactivated first (objects of an unloaded file go at once): the manager
    // must not keep a pointer to it or its queued steps.
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
    {
        manager->RemoveProbe(*this);
        manager->DropRequests(*this);
    }
    // Done after the queued steps are dropped, so none of them is still waiting for this probe
    // when its pair becomes free for another.
    ReturnRenderTargetPair();
}

const Vuruz::Type* ReflectionProbe::GetType() const
{
    return &TypeRecords::ReflectionProbe;
}

const Vuruz::Type* ReflectionProbe::GetStaticType()
{
    return &TypeRecords::ReflectionProbe;
}

// The manager lives in this library, above the render settings whose class hooks would own it, so
// the probe class's hooks create and destroy it.
void ReflectionProbe::InitializeClass()
{
    CreateReflectionProbes();
}

void ReflectionProbe::CleanupClass()
{
    DestroyReflectionProbes();
}

// Apart from the base class's part, this covers just the serialized settings; the refresh state
// and an existing realtime texture stay as they are.
void ReflectionProbe::ResetFields()
{
    Behaviour::ResetFields();
    m_Type = kTypeCube;
    m_Mode = kModeBaked;
    m_RefreshMode = kRefreshOnAwake;
    m_TimeSlicingMode = 0;
    m_Resolution = 128;
    m_UpdateFrequency = 0;
    m_BoxSize = Vector3f(10.0f, 10.0f, 10.0f);
    m_BoxOffset = Vector3f(0.0f, 0.0f, 0.0f);
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_ShadowDistance = 100.0f;
    m_ClearFlags = 1;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
    m_CullingMask = 0xFFFFFFFFu;
    m_IntensityMultiplier = 1.0f;
    m_BlendDistance = 1.0f;
    m_HDR = true;
    m_BoxProjection = false;
    m_RenderDynamicObjects = false;
    m_UseOcclusionCulling = true;
    m_Importance = 1;
    m_CustomBakedTexture = 0;
    m_BakedTexture = 0;
}

// Out-of-range settings are clamped, not rejected. The inline setters store values as given, so
// these limits hold only after this has run.
void ReflectionProbe::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_Resolution = std::max(m_Resolution, 2);
    m_UpdateFrequency = std::max(m_UpdateFrequency, 0);
    // A NaN fails this comparison and so becomes 0.01 too; the shadow distance below becomes 0 in
    // the same way.
    m_NearClip = m_NearClip > 0.01f ? m_NearClip : 0.01f;
    m_ShadowDistance = m_ShadowDistance > 0.0f ? m_ShadowDistance : 0.0f;
    // Relies on the near clip being clamped already: near 0.005 with far 0 gives near 0.01 first,
    // then far 0.01001.
    m_FarClip = std::max(m_FarClip, m_NearClip + 0.00001f);
    if (m_IntensityMultiplier < 0.0f)
        m_IntensityMultiplier = 0.0f;
    if (m_BlendDistance < 0.0f)
        m_BlendDistance = 0.0f;
    if (m_Importance < 0)
        m_Importance = 0;
}

void ReflectionProbe::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    m_Dirty = true;
    // The rest concerns rendering at run time, so baked and custom probes are just marked dirty.
    if (m_Mode != kModeRealtime)
        return;
    ReflectionProbes* manager = GetReflectionProbesPtr();
    // Outside play mode the old texture is dropped and a full refresh is queued whatever the
    // refresh mode. In play mode only kRefreshOnAwake queues one here; kRefreshEveryFrame gets its
    // first step in AddToManager, and kRefreshViaScripting gets none from either.
    if (!IsPlaying())
    {
        ReleaseRealtimeTexture();
        if (manager != nullptr)
            manager->ScheduleStep(ReflectionProbes::kStepFullRefresh, *this, ReflectionProbes::kAllFaces);
    }
    else if (m_RefreshMode == kRefreshOnAwake && manager != nullptr)
        manager->ScheduleStep(ReflectionProbes::kStepFullRefresh, *this, ReflectionProbes::kAllFaces);
    // When the device cannot render to its default HDR format, the serialized setting itself is
    // cleared, so GetHDR and later transfers see false.
    if (m_HDR)
    {
        if (!GetGraphicsCaps().IsFormatSupported(GetGraphicsCaps().defaultHDRColorFormat,
                                                 GraphicsCaps::kFormatUsageRender, 0))
        {
            WarningStringObject("HDR Render Texture not supported, disabling HDR on reflection probe.",
                                GetInstanceID());
            m_HDR = false;
        }
    }
}

void ReflectionProbe::AddToManager()
{
    ReflectionProbes* manager = GetReflectionProbesPtr();
    if (manager == nullptr)
        return;
    manager->AddProbe(*this);
    // The hook is optional. It gets 0 after the probe is added and 1, from RemoveFromManager,
    // before it is taken out.
    if (GetReflectionProbesHooks().callProbeEvent != nullptr)
        GetReflectionProbesHooks().callProbeEvent(*this, 0);
    m_Dirty = true;
    // Registration is checked again after the add and the callback, so a step is queued only for a
    // probe that the manager really holds.
    if (m_Mode == kModeRealtime && m_RefreshMode == kRefreshEveryFrame && manager->IsRegistered(*this))
        manager->ScheduleStep(ReflectionProbes::kStepFullRefresh, *this, ReflectionProbes::kAllFaces);
}

void ReflectionProbe::RemoveFromManager()
{
    if (GetReflectionProbesHooks().callProbeEvent != nullptr)
        GetReflectionProbesHooks().callProbeEvent(*this, 1);
    // With the index at -1, ReleaseRealtimeTexture below does not update the manager's record of a
    // probe that has left.
    m_ManagerIndex = -1;
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
    {
        manager->RemoveProbe(*this);
        manager->DropRequests(*this);
    }
    ReturnRenderTargetPair();
    ReleaseRealtimeTexture();
}

// Can be called repeatedly: the pointer is cleared after the first return, so
// ReleaseRealtimeTexture may call it again during removal without giving the same pair back twice.
// The pointer is cleared even when the manager is gone.
void ReflectionProbe::ReturnRenderTargetPair()
{
    if (m_RenderTargetPair == nullptr)
        return;
    if (ReflectionProbes* manager = GetReflectionProbesPtr())
        manager->ReturnRenderTargetPair(m_RenderTargetPair);
    m_RenderTargetPair = nullptr;
}

// Null when the ID is 0, when the texture has been destroyed, or when the object is not a render
// texture, so callers have to test the result.
RenderTexture* ReflectionProbe::GetRealtimeTexture() const
{
    return dynamic_cast<RenderTexture*>(InstanceIDToObject(m_RealtimeTexture));
}

// Records the ID only. The previous texture is not destroyed and m_Rendered keeps its value;
// ReleaseRealtimeTexture handles both.
void ReflectionProbe::SetRealtimeTexture(RenderTexture* texture)
{
    m_RealtimeTexture = texture != nullptr ? texture->GetInstanceID() : 0;
}

void ReflectionProbe::ReleaseRealtimeTexture()
{
    if (RenderTexture* texture = GetRealtimeTexture())
        DestroySingleObject(texture);
    m_RealtimeTexture = 0;
    m_Rendered = false;
    ReturnRenderTargetPair();
    // The record is updated last, when GetTexture already gives the baked texture for a realtime
    // probe. Planar and unregistered probes skip this.
    ReflectionProbes* manager = GetReflectionProbesPtr();
    if (manager != nullptr && m_ManagerIndex != -1 && m_Type == kTypeCube)
        manager->UpdateProbeRecord(*this, true);
}

int32_t ReflectionProbe::GetTexture() const
{
    switch (m_Mode)
    {
    case kModeBaked:
        return m_BakedTexture;
    case kModeRealtime:
    {
        RenderTexture* realtime = GetRealtimeTexture();
        return realtime != nullptr && m_Rendered ? realtime->GetInstanceID() : m_BakedTexture;
    }
    case kModeCustom:
        return m_CustomBakedTexture;
    default:
        // Culling asks for the texture every frame: a bad stored mode is reported once.
        PostLogRecordOnce(FormatString("Unknown probe mode: %d", m_Mode).c_str(), kLogModeError, GetInstanceID());
        return 0;
    }
}

Vector4f ReflectionProbe::GetHDRDecodeValues() const
{
    const bool linear = GetActiveColorSpace() == kActiveColorSpaceLinear;
    const Texture* texture = dynamic_cast<Texture*>(InstanceIDToObject(GetTexture()));
    // Without a texture the values are those of usage mode 0, and the intensity multiplier is not
    // applied.
    if (texture == nullptr)
        return GetTextureDecodeValues(0, linear);
    // The texture's sRGB flag counts only when rendering in linear space.
    const bool sRGB = linear && texture->GetColorSpace() == kActiveColorSpaceLinear;
    return GetTextureDecodeValuesWithIntensity(texture->GetUsageMode(), sRGB, linear, m_IntensityMultiplier);
}

// The offset is added along the world axes, so the object's rotation and scale do not affect it:
// position (5, 0, 0) with offset (0, 2, 0) gives (5, 2, 0). Without a transform the box sits at
// the offset itself.
Vector3f ReflectionProbe::GetBoxCenter() const
{
    Transform* transform = GetGameObject().QueryComponent<Transform>();
    const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    return position + m_BoxOffset;
}

// Half the size, with signs dropped so that a negative size still gives a valid box: (-10, 4, 6)
// becomes (5, 2, 3).
Vector3f ReflectionProbe::GetBoxExtents() const
{
    return Vector3f(std::fabs(m_BoxSize.x * 0.5f), std::fabs(m_BoxSize.y * 0.5f), std::fabs(m_BoxSize.z * 0.5f));
}

AABB ReflectionProbe::GetWorldBounds() const
{
    return AABB(GetBoxCenter(), GetBoxExtents());
}

Texture* ReflectionProbe::GetTextureOrBlack(int32_t instanceID, bool& substituted)
{
    Texture* texture = dynamic_cast<Texture*>(InstanceIDToObject(instanceID));
    substituted = texture == nullptr;
    return texture != nullptr ? texture : static_cast<Texture*>(GetBlackCubeTexture());
}

// Data of version 1 or older has its intensity passed through the linear-to-gamma curve. The
// compile-time test keeps the version query out of the other transfer types.
template <class TransferFunction> void ReflectionProbe::ConvertOldVersions(TransferFunction& transfer)
{
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsVersionAtMost(1))
            m_IntensityMultiplier = LightLinearToGammaCurve(m_IntensityMultiplier);
    }
}

// The names and the order of these calls make up the stored layout, so a change to either affects
// data already saved.
template <class TransferFunction> void ReflectionProbe::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Type, "m_Type", kEnumFlags);
    transfer.Transfer(m_Mode, "m_Mode", kEnumFlags);
    transfer.Transfer(m_RefreshMode, "m_RefreshMode", kEnumFlags);
    transfer.Transfer(m_TimeSlicingMode, "m_TimeSlicingMode", kEnumFlags);
    transfer.Transfer(m_Resolution, "m_Resolution");
    transfer.Transfer(m_UpdateFrequency, "m_UpdateFrequency", kEnumFlags);
    transfer.Transfer(m_BoxSize, "m_BoxSize", kVectorFlags);
    transfer.Transfer(m_BoxOffset, "m_BoxOffset", kVectorFlags);
    transfer.Transfer(m_NearClip, "m_NearClip");
    transfer.Transfer(m_FarClip, "m_FarClip");
    transfer.Transfer(m_ShadowDistance, "m_ShadowDistance");
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    StoredBitField mask{&m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_IntensityMultiplier, "m_IntensityMultiplier");
    transfer.Transfer(m_BlendDistance, "m_BlendDistance");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_BoxProjection, "m_BoxProjection");
    transfer.Transfer(m_RenderDynamicObjects, "m_RenderDynamicObjects");
    transfer.Transfer(m_UseOcclusionCulling, "m_UseOcclusionCulling");
    transfer.Transfer(m_Importance, "m_Importance");
    // The four bools and the 16-bit importance do not fill whole four-byte units, so the stream is
    // aligned before the references.
    transfer.Align();
    StoredTextureReference custom{&m_CustomBakedTexture};
    transfer.Transfer(custom, "m_CustomBakedTexture");
    StoredTextureReference baked{&m_BakedTexture};
    transfer.Transfer(baked, "m_BakedTexture");
    // Has to follow the field transfers, because it converts the intensity that was just read.
    ConvertOldVersions(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(ReflectionProbe)
