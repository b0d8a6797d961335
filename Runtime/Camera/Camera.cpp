/*
 * Holds a camera's settings and turns them into matrices, viewport rectangles, frustum planes and
 * conversions between world, screen and viewport space. Setters that shape the lens mark the
 * cached projections dirty, and the getters rebuild them when next read, unless a caller has
 * supplied an explicit matrix. The implicit aspect follows the viewport and target, and a physical
 * camera's gate fit follows the aspect, so these updates run in that order. A change of depth or
 * target can take the camera out of the render manager and put it back. Texture and screen facts
 * come through a table of service functions.
 */
#include "Runtime/Camera/Camera.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Platform/Device/DeviceScreen.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderBufferScaleManager.h"
#include "Runtime/GfxDevice/RenderSurfaceBase.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// The lower bound keeps the half angle's tangent above zero, which SetFov divides by on a physical
// camera; the upper one stays short of 180 degrees, where that tangent has no finite value.
constexpr float kMinFieldOfView = 0.00001f;
constexpr float kMaxFieldOfView = 179.0f;
constexpr float kDegreesOf2Atan = 114.59156f; // 360 / pi
constexpr float kDegToRad = 3.14159265f / 180.0f;
// Type-tree meta flags of the stored form.
constexpr TransferMetaFlags kCameraFieldFlag = 0x800000;
constexpr TransferMetaFlags kBitFieldBitsFlags = 0x400001;

// Installed through SetCameraServices. Entries may be null, so each call here is guarded by a test
// and has a fallback.
CameraServices s_Services = {};
CameraAnimationBindingHooks s_AnimationBindingHooks = {};
dynamic_array<Camera*>* s_AllCameras = nullptr;

// Runs during static initialisation and gives the type record this class's factory, size, and
// set-up and clean-up functions.
const bool s_CameraHooksSet =
    SetNativeClassHooks(TypeRecords::Camera, NativeClassHooks{&NativeObjectFactory<Camera>, static_cast<int32_t>(sizeof(Camera)),
                                                              &Camera::InitializeClass, nullptr, &Camera::CleanupClass});

dynamic_array<Camera*>& AllCameras()
{
    // Made on demand, so the list does not depend on the order of static initialisation.
    if (s_AllCameras == nullptr)
        s_AllCameras = new dynamic_array<Camera*>(kMemManager);
    return *s_AllCameras;
}

// Stores the mask as a nested BitField with an m_Bits member, not as a bare integer. It points at
// the camera's own value, so a read fills the camera directly.
struct StoredBitField
{
    uint32_t* bits;
    static const char* GetTypeString() { return "BitField"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*bits, "m_Bits", kBitFieldBitsFlags);
    }
};

// The render texture class sits above the cameras; its stored name is all the reference needs.
struct StoredTextureReference
{
    int32_t* instanceID;
    static const char* GetTypeString() { return "PPtr<RenderTexture>"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(*instanceID, transfer);
    }
};

// Null when the camera has no game object or that object has no transform; callers must handle
// both.
Transform* CameraTransform(const Camera& camera)
{
    GameObject* gameObject = camera.Vuruz::Component::GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

float Atan2Degrees(float half, float focal)
{
    // Half the sensor side over the focal length gives half the angle, and the factor doubles it
    // and converts to degrees: 12 / 50 gives atan(0.24) = 0.2355, about 27 degrees.
    return std::atan(half / focal) * kDegreesOf2Atan;
}
} // namespace

void SetCameraServices(const CameraServices& services)
{
    s_Services = services;
}

const CameraServices& GetCameraServices()
{
    return s_Services;
}

// The normalised viewport starts with zero size, which IsValidToRender refuses, so ResetFields, a
// loaded value or a setter has to fill it before the camera can draw. Both projections start dirty
// so that the first read computes them.
Camera::Camera(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ClearFlags(1), m_BackGroundColor(0.0f, 0.0f, 0.0f, 0.0f),
      m_ProjectionMatrixMode(kProjectionMatrixModeImplicit), m_SensorSize(36.0f, 24.0f), m_LensShift(0.0f, 0.0f),
      m_GateFitMode(kGateFitHorizontal), m_FocalLength(50.0f), m_NormalizedViewPortRect{0.0f, 0.0f, 0.0f, 0.0f},
      m_NearClip(0.3f), m_FarClip(1000.0f), m_FieldOfView(60.0f), m_Orthographic(false), m_OrthographicSize(5.0f),
      m_Depth(0.0f), m_CullingMask(0xFFFFFFFFu), m_RenderingPath(-1), m_TargetTexture(0), m_TargetDisplay(0),
      m_TargetEye(3), m_HDR(true), m_AllowMSAA(true), m_AllowDynamicResolution(false), m_ForceIntoRT(false),
      m_OcclusionCulling(true), m_StereoConvergence(10.0f), m_StereoSeparation(0.022f),
      m_ImplicitWorldToCameraMatrix(true), m_DirtyProjectionMatrix(true), m_DirtyCullingProjectionMatrix(true),
      m_ImplicitCullingProjectionMatrix(true), m_ImplicitCullingMatrix(true), m_Aspect(1.0f), m_ImplicitAspect(true),
      m_PhysicalFieldOfView(60.0f), m_PhysicalLensShift(0.0f, 0.0f), m_ExplicitNonJitteredProjection(false),
      m_TargetColorBufferCount(1), m_TargetDepthBuffer(nullptr), m_UsesExplicitTargetBuffers(false),
      m_CurrentTargetTexture(nullptr), m_ReplacementShader(0), m_ReplacementTag(kMemString), m_EventMask(0xFFFFFFFFu), m_LayerCullSpherical(false), m_DepthTextureMode(0),
      m_Velocity(0.0f, 0.0f, 0.0f), m_LastPosition(0.0f, 0.0f, 0.0f), m_TransparencySortMode(0),
      m_TransparencySortAxis(0.0f, 0.0f, 1.0f), m_CameraType(1), m_IsRendering(false),
      m_IsStandaloneRendering(false), m_IsCulling(false), m_RenderingData(nullptr)
{
    (void)s_CameraHooksSet;
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_CullingProjectionMatrix.SetIdentity();
    m_CullingMatrix.SetIdentity();
    m_PreviousViewProjection.SetIdentity();
    m_NonJitteredViewProjection.SetIdentity();
    m_NonJitteredProjection.SetIdentity();
    std::memset(&m_SavedMatrixState, 0, sizeof(m_SavedMatrixState));
    std::fill(m_TargetColorBuffers, m_TargetColorBuffers + kMaxColorBuffers, nullptr);
    std::fill(m_TargetBufferTextures, m_TargetBufferTextures + kMaxColorBuffers, nullptr);
    std::fill(m_LayerCullDistances, m_LayerCullDistances + kNumLayers, 0.0f);
    if (s_Services.getTransparencySort != nullptr)
        s_Services.getTransparencySort(m_TransparencySortMode, m_TransparencySortAxis);
    // Last step, so the camera is listed once its fields are set; MainThreadCleanup or the
    // destructor takes it out.
    AllCameras().push_back(this);
}

Camera::~Camera()
{
    SetRenderingData(nullptr);
    if (LODGroupManager* lod = GetLODGroupManager())
        lod->RemoveCamera(GetInstanceID());
    // A camera deleted without its main-thread clean-up must not stay listed.
    dynamic_array<Camera*>& all = AllCameras();
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (all[i] == this)
        {
            // The last entry fills the gap, so removal shifts nothing but does not keep the order:
            // taking A out of [A, B, C] leaves [C, B].
            all[i] = all.back();
            all.pop_back();
            break;
        }
    }
}

void Camera::SetRenderingData(CameraRenderingData* data)
{
    // The camera owns the block: the previous one is deleted unless the same pointer comes in
    // again. New data must therefore come from the kMemRenderer allocator that the delete uses.
    if (m_RenderingData != nullptr && m_RenderingData != data)
        VZ_DELETE(m_RenderingData, kMemRenderer);
    m_RenderingData = data;
}

void SetCameraAnimationBindingHooks(const CameraAnimationBindingHooks& hooks)
{
    s_AnimationBindingHooks = hooks;
}

const CameraAnimationBindingHooks& GetCameraAnimationBindingHooks()
{
    return s_AnimationBindingHooks;
}

void Camera::InitializeClass()
{
    RegisterFieldRenameForDerived("Camera", "is ortho graphic", "orthographic");
    // Both managers exist before the animation bindings are registered; CleanupClass runs the
    // steps in reverse.
    CreateRenderManager();
    CreateLODGroupManager();
    if (s_AnimationBindingHooks.registerCamera != nullptr)
        s_AnimationBindingHooks.registerCamera();
}

void Camera::CleanupClass()
{
    if (s_AnimationBindingHooks.unregisterCamera != nullptr)
        s_AnimationBindingHooks.unregisterCamera();
    DestroyLODGroupManager();
    DestroyRenderManager();
}

const dynamic_array<Camera*>& Camera::GetAllCameras()
{
    return AllCameras();
}

const Vuruz::Type* Camera::GetType() const
{
    return &TypeRecords::Camera;
}

const Vuruz::Type* Camera::GetStaticType()
{
    return &TypeRecords::Camera;
}

// Some fields keep what they had: the culling mask, target texture, gate fit mode, occlusion
// culling, dynamic resolution and the two stereo distances are not touched here.
void Camera::ResetFields()
{
    Behaviour::ResetFields();
    m_ClearFlags = 1;
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 0.0f);
    m_ProjectionMatrixMode = kProjectionMatrixModeImplicit;
    m_SensorSize = Vector2f(36.0f, 24.0f);
    m_LensShift = Vector2f(0.0f, 0.0f);
    m_FocalLength = 50.0f;
    m_NormalizedViewPortRect = Rectf{0.0f, 0.0f, 1.0f, 1.0f};
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_FieldOfView = 60.0f;
    m_Orthographic = false;
    m_OrthographicSize = 5.0f;
    m_Depth = 0.0f;
    m_RenderingPath = -1;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    m_HDR = true;
    m_AllowMSAA = true;
    m_ForceIntoRT = false;
    if (s_Services.getTransparencySort != nullptr)
        s_Services.getTransparencySort(m_TransparencySortMode, m_TransparencySortAxis);
    MarkProjectionDirty();
}

// Order, names and Align calls together define the stored layout, so moving a field or dropping an
// Align changes how existing data is read. Cached matrices and the aspect are not stored;
// CheckConsistency and AwakeFromLoad see to it that they are derived again.
template <class TransferFunction> void Camera::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags");
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor");
    transfer.Transfer(m_ProjectionMatrixMode, "m_projectionMatrixMode");
    transfer.Align();
    transfer.Transfer(m_SensorSize, "m_SensorSize", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_LensShift, "m_LensShift", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_GateFitMode, "m_GateFitMode");
    transfer.Transfer(m_FocalLength, "m_FocalLength", kCameraFieldFlag);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kCameraFieldFlag);
    transfer.Transfer(m_Orthographic, "orthographic");
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    StoredBitField mask{&m_CullingMask};
    transfer.Transfer(mask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath", kCameraFieldFlag);
    StoredTextureReference target{&m_TargetTexture};
    transfer.Transfer(target, "m_TargetTexture");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", kCameraFieldFlag);
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_AllowMSAA, "m_AllowMSAA");
    transfer.Transfer(m_AllowDynamicResolution, "m_AllowDynamicResolution", kCameraFieldFlag);
    transfer.Transfer(m_ForceIntoRT, "m_ForceIntoRT");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
}
IMPLEMENT_OBJECT_TRANSFER(Camera)

void Camera::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_RenderingPath = std::min(3, std::max(-1, m_RenderingPath));
    // An orthographic camera may have a zero or negative near plane, a perspective one may not.
    // The far plane is measured from the near one, so this clamp has to come first: near 0 and far
    // 0 become 0.01 and 0.02.
    if (!m_Orthographic && m_NearClip < 0.01f)
        m_NearClip = 0.01f;
    if (m_FarClip < m_NearClip + 0.01f)
        m_FarClip = m_NearClip + 0.01f;
    if (m_Orthographic)
    {
        // The orthographic size replaces the lens, so a physical or explicit mode does not survive
        // here, and culling follows the computed projection again.
        m_ProjectionMatrixMode = kProjectionMatrixModeImplicit;
        m_ImplicitCullingProjectionMatrix = true;
    }
    else
    {
        if (IsPhysical())
        {
            // The sensor sides end up as divisors in the gate fit, so they are raised before the
            // aspect and field of view are derived.
            m_SensorSize.x = std::max(0.1f, m_SensorSize.x);
            m_SensorSize.y = std::max(0.1f, m_SensorSize.y);
            if (m_ImplicitAspect)
                ResetAspect();
            UpdateFovFromFocalLength();
        }
        if (m_ProjectionMatrixMode == kProjectionMatrixModeImplicit || IsPhysical())
            m_ImplicitCullingProjectionMatrix = true;
    }
    // Written so that NaN ends at the lower bound.
    if (!(m_FieldOfView >= kMinFieldOfView))
        m_FieldOfView = kMinFieldOfView;
    if (m_FieldOfView > kMaxFieldOfView)
        m_FieldOfView = kMaxFieldOfView;
    MarkProjectionDirty();
}

void Camera::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    // Re-sorts a loaded camera whose depth may have changed.
    if ((mode & 1) == 0 && IsAddedToManager() && GetRenderManagerPtr() != nullptr)
    {
        GetRenderManager().RemoveCamera(this);
        GetRenderManager().AddCamera(this);
    }
    MarkProjectionDirty();
    if (m_ImplicitAspect)
        ResetAspect();
}

void Camera::MainThreadCleanup()
{
    GetCameraRendererMap().Remove(GetInstanceID());
    Object* texture = GetTargetTexture();
    if (texture != nullptr && s_Services.releaseTextureSurfaces != nullptr)
        s_Services.releaseTextureSurfaces(texture);
    dynamic_array<Camera*>& all = AllCameras();
    for (size_t i = 0; i < all.size(); ++i)
    {
        if (all[i] == this)
        {
            all[i] = all.back();
            all.pop_back();
            break;
        }
    }
    Behaviour::MainThreadCleanup();
}

void Camera::AddToManager()
{
    if (GetRenderManagerPtr() != nullptr)
        GetRenderManager().AddCamera(this);
    if (m_ImplicitAspect)
        ResetAspect();
    Transform* transform = CameraTransform(*this);
    // Starting from the present position keeps the first UpdateVelocity from reporting a jump from
    // wherever the camera was last active.
    m_LastPosition = transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    InitViewProjectionHistory();
}

void Camera::RemoveFromManager()
{
    if (GetRenderManagerPtr() != nullptr)
        GetRenderManager().RemoveCamera(this);
}

// --- Properties ----------------------------------------------------------------------------------------

void Camera::SetNear(float value)
{
    m_NearClip = value;
    MarkProjectionDirty();
}

void Camera::SetFar(float value)
{
    m_FarClip = value;
    MarkProjectionDirty();
}

void Camera::SetFov(float value)
{
    // The negated test also sends NaN to the lower bound, since a comparison with NaN is false.
    if (!(value >= kMinFieldOfView))
        value = kMinFieldOfView;
    m_FieldOfView = std::min(value, kMaxFieldOfView);
    MarkProjectionDirty();
    if (IsPhysical())
    {
        // Inverse of the formula in UpdateFovFromFocalLength: a sensor height of 24 at 60 degrees
        // gives 12 / tan(30 degrees), about 20.78.
        m_FocalLength = m_SensorSize.y * 0.5f / std::tan(m_FieldOfView * kDegToRad * 0.5f);
        UpdateGateFit();
    }
}

void Camera::SetOrthographicSize(float value)
{
    m_OrthographicSize = value;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool value)
{
    // An unchanged value returns early, so an explicit or physical mode is kept; a real switch
    // goes back to the implicit projection.
    if (m_Orthographic == value)
        return;
    m_Orthographic = value;
    m_ProjectionMatrixMode = kProjectionMatrixModeImplicit;
    MarkProjectionDirty();
}

void Camera::SetAspect(float value)
{
    m_Aspect = value;
    MarkProjectionDirty();
    // From here on the viewport and target no longer drive the aspect, until ResetAspect is
    // called.
    m_ImplicitAspect = false;
    if (IsPhysical())
        UpdateGateFit();
}

void Camera::ResetAspect()
{
    // The rectangle is already clipped to the target: on 1920 x 1080, a viewport of half the width
    // gives 960 / 1080 = 0.889. A zero height gives 1 instead of a division by zero.
    const Rectf rect = GetScreenViewportRect(false);
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    MarkProjectionDirty();
    m_ImplicitAspect = true;
    if (IsPhysical())
        UpdateGateFit();
}

void Camera::SetFocalLength(float value)
{
    m_FocalLength = value;
    // Outside physical mode the value is merely stored; switching that mode on later clamps it and
    // derives the field of view from it.
    if (IsPhysical())
        UpdateFovFromFocalLength();
}

void Camera::SetSensorSize(const Vector2f& value)
{
    m_SensorSize = value;
    if (IsPhysical())
        UpdateFovFromFocalLength();
}

void Camera::SetLensShift(const Vector2f& value)
{
    m_LensShift = value;
    MarkProjectionDirty();
    if (IsPhysical())
        UpdateGateFit();
}

void Camera::SetGateFitMode(int32_t value)
{
    m_GateFitMode = value;
    MarkProjectionDirty();
    if (IsPhysical())
        UpdateGateFit();
}

// Either way an explicit projection matrix is dropped. Turning the mode on lets the focal length
// overwrite the field of view; turning it off leaves that derived angle in place.
void Camera::SetUsePhysicalProperties(bool physical)
{
    m_ProjectionMatrixMode = physical ? kProjectionMatrixModePhysical : kProjectionMatrixModeImplicit;
    m_ImplicitCullingProjectionMatrix = true;
    MarkProjectionDirty();
    if (physical)
        UpdateFovFromFocalLength();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // The render manager keeps its lists sorted by depth.
    if (IsAddedToManager() && GetRenderManagerPtr() != nullptr)
    {
        GetRenderManager().RemoveCamera(this);
        GetRenderManager().AddCamera(this);
    }
}

void Camera::SetLayerCullDistances(const float distances[kNumLayers])
{
    std::memcpy(m_LayerCullDistances, distances, sizeof(m_LayerCullDistances));
}

void Camera::UpdateVelocity()
{
    Transform* transform = CameraTransform(*this);
    if (transform == nullptr)
        return;
    const Vector3f position = transform->GetPosition();
    TimeManager* time = GetTimeManagerPtr();
    // A missing time manager gives factor 0, so the velocity becomes zero while the position is
    // still recorded. A move of 0.5 with an inverse time step of 60 gives 30 units per second.
    const float inverseDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
    m_Velocity = (position - m_LastPosition) * inverseDeltaTime;
    m_LastPosition = position;
}

void Camera::SetReplacementShader(Object* shader, const char* tag)
{
    // Remembered by instance ID, with 0 for none, so the camera holds no pointer that could
    // outlive the shader.
    m_ReplacementShader = shader != nullptr ? shader->GetInstanceID() : 0;
    m_ReplacementTag = tag != nullptr ? tag : "";
}

void Camera::ResetReplacementShader()
{
    m_ReplacementShader = 0;
    m_ReplacementTag.clear();
}

// --- Targets -------------------------------------------------------------------------------------------

Object* Camera::GetTargetTexture() const
{
    return InstanceIDToObject(m_TargetTexture);
}

void Camera::SetTargetTexture(Object* texture)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    if (s_Services.getTextureSurfaces != nullptr)
        s_Services.getTextureSurfaces(texture, color, depth);
    Object* textures[1] = {texture};
    SetTargetBuffers(texture, 1, &color, depth, textures);
    m_UsesExplicitTargetBuffers = false;
}

void Camera::SetTargetBuffers(Object* texture, int32_t count, RenderSurfaceBase* const* colors,
                              RenderSurfaceBase* depth, Object* const* textures)
{
    // Clamped first, because the loops below index arrays of kMaxColorBuffers entries.
    count = std::max(0, std::min(count, static_cast<int32_t>(kMaxColorBuffers)));
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    if (textureID == m_TargetTexture)
    {
        // The same non-null texture counts as no change without a look at the surfaces. With no
        // texture on either side, the count, the depth surface and each colour surface have to
        // match before the call can stop.
        bool same = texture != nullptr;
        if (!same)
        {
            same = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer;
            for (int32_t i = 0; same && i < count; ++i)
                same = colors[i] == m_TargetColorBuffers[i];
        }
        if (same)
            return;
    }

    const bool added = IsAddedToManager() && GetRenderManagerPtr() != nullptr;
    bool wasCurrent = false;
    bool hadTarget = false;
    if (added)
    {
        // Both answers describe the state before the change, so they have to be read before the
        // fields below are overwritten.
        wasCurrent = GetRenderManager().GetCurrentCamera() == this;
        hadTarget = GetTargetTexture() != nullptr || m_TargetBufferTextures[0] != nullptr;
    }

    m_TargetTexture = textureID;
    m_CurrentTargetTexture = GetTargetTexture();
    for (int32_t i = 0; i < kMaxColorBuffers; ++i)
    {
        // The release stores pair with the acquire loads in OnRenderTextureSurfacesReleased: a
        // thread that sees a surface pointer there also sees what was written before it. Entries
        // past the count are cleared.
        __atomic_store_n(&m_TargetColorBuffers[i], i < count ? colors[i] : nullptr, __ATOMIC_RELEASE);
        m_TargetBufferTextures[i] = i < count && textures != nullptr ? textures[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    // The implicit aspect derives from the target's size, so this has to follow the new target
    // fields.
    if (m_ImplicitAspect)
        ResetAspect();

    if (!added)
        return;
    RenderManager& manager = GetRenderManager();
    // A change in mid-render redirects the running stack and leaves the camera lists alone. It
    // applies to a move from one target to another or to a standalone render; a null texture takes
    // the path below.
    if (m_IsRendering && wasCurrent && (hadTarget || m_IsStandaloneRendering) && texture != nullptr &&
        manager.GetCurrentCameraStack() != nullptr)
    {
        manager.GetCurrentCameraStack()->SetTargetTexture(texture);
        return;
    }
    // Moves the camera between the on-screen and off-screen lists.
    manager.RemoveCamera(this);
    manager.AddCamera(this);
}

void Camera::OnRenderTextureSurfacesReleased(RenderSurfaceBase* surface, Object* texture)
{
    bool usesSurface = __atomic_load_n(&m_TargetDepthBuffer, __ATOMIC_ACQUIRE) == surface;
    for (int32_t i = 0; !usesSurface && i < m_TargetColorBufferCount; ++i)
        usesSurface = __atomic_load_n(&m_TargetColorBuffers[i], __ATOMIC_ACQUIRE) == surface;
    const bool usesTexture = texture != nullptr && m_TargetTexture == texture->GetInstanceID();
    // The warning is for surfaces handed over directly: a camera with a target texture has a
    // non-zero ID and is detached without it.
    if (usesSurface && m_TargetTexture == 0 && GetEnabled())
    {
        const core::string message =
            Format("Releasing a render texture which is being used as a camera target (via Camera.SetTargetBuffers) "
                   "for camera with name '%s'.",
                   GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "");
        WarningStringObject(message.c_str(), GetInstanceID());
    }
    if (usesSurface || usesTexture)
    {
        // One null colour surface and no depth is the state of a camera that draws to the screen.
        // Going through SetTargetBuffers also renews an implicit aspect and the camera's place in
        // the lists.
        RenderSurfaceBase* none = nullptr;
        SetTargetBuffers(nullptr, 1, &none, nullptr, nullptr);
    }
    // This pointer is raw and is dropped even when neither test above matched, so that it does not
    // go on naming the released texture.
    if (m_CurrentTargetTexture != nullptr && m_CurrentTargetTexture == texture)
        m_CurrentTargetTexture = nullptr;
}

void Camera::OnRenderTextureDestroyed(Object* texture)
{
    if (texture == nullptr || m_TargetTexture != texture->GetInstanceID())
        return;
    SetTargetTexture(nullptr);
    if (GetEnabled())
        ErrorStringObject("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}

// --- Matrices ------------------------------------------------------------------------------------------

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    if (m_ImplicitWorldToCameraMatrix)
    {
        Transform* transform = CameraTransform(*this);
        if (transform != nullptr)
        {
            // Camera space looks down -z while the transform faces +z, so z is negated: with an
            // identity transform, the point (0, 0, 5) ends at z = -5. Without a transform the last
            // stored matrix is returned.
            Matrix4x4f flip;
            flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
            MultiplyMatrices4x4(flip, transform->GetWorldToLocalMatrixNoScale());
            m_WorldToCameraMatrix = flip;
        }
    }
    return m_WorldToCameraMatrix;
}

void Camera::SetWorldToCameraMatrix(const Matrix4x4f& matrix)
{
    m_WorldToCameraMatrix = matrix;
    m_ImplicitWorldToCameraMatrix = false;
}

void Camera::ResetWorldToCameraMatrix()
{
    m_ImplicitWorldToCameraMatrix = true;
}

Matrix4x4f Camera::GetCameraToWorldMatrix() const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetWorldToCameraMatrix(), inverse);
    return inverse;
}

void Camera::ComputePhysicalProjection(Matrix4x4f& out) const
{
    const float sw = m_SensorSize.x, sh = m_SensorSize.y, a = m_Aspect, focal = m_FocalLength;
    float lx = m_LensShift.x, ly = m_LensShift.y;
    // The view's aspect over the sensor's: a 36 x 24 sensor and an aspect of 16 / 9 give 1.185, a
    // view wider than the sensor. Fill then fits horizontally and overscan vertically; below 1
    // they swap.
    const float g = sh * a / sw;
    int32_t mode = m_GateFitMode;
    if (g == 1.0f)
        mode = kGateFitNone;
    else if (mode == kGateFitFill)
        mode = g > 1.0f ? kGateFitHorizontal : kGateFitVertical;
    else if (mode == kGateFitOverscan)
        mode = g < 1.0f ? kGateFitHorizontal : kGateFitVertical;

    if (mode == kGateFitHorizontal)
    {
        // A horizontal fit keeps the sensor's width, so the visible height is sw / a, in that
        // example 20.25 instead of 24. The vertical shift is relative to the sensor's height and
        // grows by the same ratio, 24 / 20.25 = g.
        ly *= g;
        out.SetPerspective(Atan2Degrees((sw / a) * 0.5f, focal), a, m_NearClip, m_FarClip);
    }
    else
    {
        // Without a fit the image follows the sensor's own aspect.
        float aspect = sw / sh;
        if (mode == kGateFitVertical)
        {
            // A vertical fit keeps the sensor's height and makes the visible width sh * a, so the
            // horizontal shift is rescaled by sw / (sh * a), which is 1 / g.
            lx /= g;
            aspect = a;
        }
        out.SetPerspective(Atan2Degrees(sh * 0.5f, focal), aspect, m_NearClip, m_FarClip);
    }
    // Set after SetPerspective, which fills the matrix. Clip space spans 2 units, hence the
    // factor: a shift of 0.5 moves the image by half its width.
    out.Get(0, 2) = 2.0f * lx;
    out.Get(1, 2) = 2.0f * ly;
}

// Serves the drawing and the culling projection. In explicit mode a camera that is not
// orthographic gets the plain perspective, which culling uses when the explicit matrix was not
// taken over for it.
void Camera::ComputeImplicitProjection(Matrix4x4f& out) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                     m_OrthographicSize, m_NearClip, m_FarClip);
    else if (IsPhysical())
        ComputePhysicalProjection(out);
    else
        out.SetPerspective(m_FieldOfView, m_Aspect, m_NearClip, m_FarClip);
}

Matrix4x4f Camera::GetProjectionMatrix() const
{
    // The dirty flag may be set while an explicit matrix is in use; the mode test keeps that
    // matrix from being overwritten.
    if (m_DirtyProjectionMatrix && m_ProjectionMatrixMode != kProjectionMatrixModeExplicit)
    {
        ComputeImplicitProjection(m_ProjectionMatrix);
        m_DirtyProjectionMatrix = false;
    }
    return m_ProjectionMatrix;
}

void Camera::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    m_ProjectionMatrixMode = kProjectionMatrixModeExplicit;
    // An oblique near plane would cull wrongly: such a matrix leaves the culling projection alone.
    if (matrix[2] == 0.0f && matrix[6] == 0.0f)
    {
        // Elements 2 and 6 are the x and y terms of the depth row, as the data is stored by
        // column. Both being zero means that clip depth does not vary with x or y.
        m_CullingProjectionMatrix = matrix;
        m_ImplicitCullingProjectionMatrix = false;
    }
}

void Camera::ResetProjectionMatrix()
{
    m_ProjectionMatrixMode = kProjectionMatrixModeImplicit;
    MarkProjectionDirty();
    m_ImplicitCullingProjectionMatrix = true;
}

Matrix4x4f Camera::GetWorldToClipMatrix() const
{
    // Projection times view takes a world point to camera space first and to clip space second;
    // the product is built anew on each call.
    Matrix4x4f clip = GetProjectionMatrix();
    MultiplyMatrices4x4(clip, GetWorldToCameraMatrix());
    m_WorldToClipMatrix = clip;
    return clip;
}

Matrix4x4f Camera::GetCullingMatrix() const
{
    // The implicit matrix is built from the drawing projection, so an explicit projection shapes
    // it too; the culling projection has its own getter.
    if (m_ImplicitCullingMatrix)
        m_CullingMatrix = GetWorldToClipMatrix();
    return m_CullingMatrix;
}

void Camera::SetCullingMatrix(const Matrix4x4f& matrix)
{
    m_CullingMatrix = matrix;
    m_ImplicitCullingMatrix = false;
}

void Camera::ResetCullingMatrix()
{
    m_ImplicitCullingMatrix = true;
}

Matrix4x4f Camera::GetCullingProjectionMatrix() const
{
    if (m_ImplicitCullingProjectionMatrix && m_DirtyCullingProjectionMatrix)
    {
        ComputeImplicitProjection(m_CullingProjectionMatrix);
        m_DirtyCullingProjectionMatrix = false;
    }
    return m_CullingProjectionMatrix;
}

void Camera::GetCullingProjectionWithNear(Matrix4x4f& out, float zNear) const
{
    out = GetCullingProjectionMatrix();
    const float zFar = m_FarClip;
    // A bottom row other than (0, 0, 0, 1) makes w depend on the point or scales it, and is
    // treated as perspective.
    const bool perspective = out.Get(3, 0) != 0.0f || out.Get(3, 1) != 0.0f || out.Get(3, 2) != 0.0f ||
                             out.Get(3, 3) != 1.0f;
    if (perspective)
    {
        // Replaces just the depth terms. Near 1 and far 3 give -2 and -3, so z = -1 lands on -1
        // and z = -3 on 1 after the divide by w. The two distances must differ.
        out.Get(2, 2) = -(zNear + zFar) / (zFar - zNear);
        out.Get(2, 3) = -2.0f * zNear * zFar / (zFar - zNear);
    }
    else
    {
        out.Get(2, 2) = -2.0f / (zFar - zNear);
        out.Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    }
}

void Camera::CalculateProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fieldOfView, float aspect) const
{
    if (m_Orthographic)
        out.SetOrtho(-m_OrthographicSize * m_Aspect, m_OrthographicSize * m_Aspect, -m_OrthographicSize,
                     m_OrthographicSize, zNear, zFar);
    else
        out.SetPerspective(fieldOfView, aspect, zNear, zFar);
}

Matrix4x4f Camera::GetNonJitteredProjectionMatrix() const
{
    // Falls back to the ordinary projection until a caller sets one; InitViewProjectionHistory
    // turns the fallback on again.
    return m_ExplicitNonJitteredProjection ? m_NonJitteredProjection : GetProjectionMatrix();
}

void Camera::SetNonJitteredProjectionMatrix(const Matrix4x4f& matrix)
{
    m_NonJitteredProjection = matrix;
    m_ExplicitNonJitteredProjection = true;
}

void Camera::InitViewProjectionHistory()
{
    Matrix4x4f projection = GetProjectionMatrix();
    if (IsGfxDevice())
        GetGfxDevice().CalculateDeviceProjectionMatrix(
            projection, GetGraphicsCaps().usesOpenGLDepthRange ? GfxDevice::kProjectionOpenGLDepthRange : 0);
    MultiplyMatrices4x4(projection, GetWorldToCameraMatrix());
    // Both history matrices get the present value, so a comparison with the previous frame starts
    // from no movement.
    m_PreviousViewProjection = projection;
    m_NonJitteredViewProjection = projection;
    m_ExplicitNonJitteredProjection = false;
}

float Camera::GetProjectionNear() const
{
    if (m_ProjectionMatrixMode == kProjectionMatrixModeImplicit)
        return m_NearClip;
    const Matrix4x4f m = GetProjectionMatrix();
    // An off-diagonal term, such as a lens shift, rules out the simple reading below, so the
    // stored distance is used.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return m_NearClip;
    // Row 3 plus row 2 is the near plane in camera space. For near 1 and far 3 the depth row is
    // (0, 0, -2, -3), so the normal is (0, 0, -3) and the result is 3 / 3 = 1.
    const Vector3f normal(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2));
    return -(m.Get(3, 3) + m.Get(2, 3)) / Magnitude(normal);
}

float Camera::GetProjectionFar() const
{
    if (m_ProjectionMatrixMode == kProjectionMatrixModeImplicit)
        return m_FarClip;
    const Matrix4x4f m = GetProjectionMatrix();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (row != column && m.Get(row, column) != 0.0f)
                return m_FarClip;
    // The far plane is row 3 minus row 2: the same matrix gives the normal (0, 0, 1) and 3 / 1 =
    // 3.
    const Vector3f normal(m.Get(3, 0) - m.Get(2, 0), m.Get(3, 1) - m.Get(2, 1), m.Get(3, 2) - m.Get(2, 2));
    return (m.Get(3, 3) - m.Get(2, 3)) / Magnitude(normal);
}

// Keeps the fitted vertical angle and lens shift for GetFrustumSizeAtDistance and
// GetLensShiftOffset; ComputePhysicalProjection works out its own. It has to run again after a
// change of aspect, sensor, focal length, shift or fit mode.
void Camera::UpdateGateFit()
{
    const float sw = m_SensorSize.x, sh = m_SensorSize.y, a = m_Aspect, focal = m_FocalLength;
    m_PhysicalLensShift = m_LensShift;
    const float g = sh * a / sw;
    const bool horizontal = (m_GateFitMode == kGateFitFill && g > 1.0f) || m_GateFitMode == kGateFitHorizontal ||
                            (m_GateFitMode == kGateFitOverscan && g < 1.0f);
    if (horizontal)
    {
        m_PhysicalFieldOfView = Atan2Degrees((sw / a) * 0.5f, focal);
        m_PhysicalLensShift.y *= g;
    }
    else
    {
        m_PhysicalFieldOfView = Atan2Degrees(sh * 0.5f, focal);
        m_PhysicalLensShift.x /= g;
    }
}

void Camera::UpdateFovFromFocalLength()
{
    const float halfHeight = m_SensorSize.y * 0.5f;
    // The focal lengths that give 179 and 0.00001 degrees.
    m_FocalLength = std::min(std::max(m_FocalLength, halfHeight / 114.58831f), halfHeight / 8.726646e-8f);
    // This is the angle of the full sensor height, not the fitted one: a 36 x 24 sensor at focal
    // length 50 gives 27 degrees here, while a horizontal fit at 16 / 9 puts 22.9 in
    // m_PhysicalFieldOfView.
    m_FieldOfView = Atan2Degrees(halfHeight, m_FocalLength);
    MarkProjectionDirty();
    UpdateGateFit();
}

void Camera::SaveMatrixState()
{
    // There is a single slot, so a second save replaces the first. The separate culling matrix and
    // the non-jittered projection are not part of it.
    m_SavedMatrixState.view = m_WorldToCameraMatrix;
    m_SavedMatrixState.projection = m_ProjectionMatrix;
    m_SavedMatrixState.cullingProjection = m_CullingProjectionMatrix;
    m_SavedMatrixState.implicitView = m_ImplicitWorldToCameraMatrix;
    m_SavedMatrixState.projectionMode = m_ProjectionMatrixMode;
    m_SavedMatrixState.implicitCullingProjection = m_ImplicitCullingProjectionMatrix;
}

void Camera::RestoreMatrixState()
{
    m_WorldToCameraMatrix = m_SavedMatrixState.view;
    m_ProjectionMatrix = m_SavedMatrixState.projection;
    m_CullingProjectionMatrix = m_SavedMatrixState.cullingProjection;
    m_ImplicitWorldToCameraMatrix = m_SavedMatrixState.implicitView;
    m_ProjectionMatrixMode = m_SavedMatrixState.projectionMode;
    m_ImplicitCullingProjectionMatrix = m_SavedMatrixState.implicitCullingProjection;
    // Settings may have changed since the save, so implicit matrices are computed again; explicit
    // ones stay as restored, because the getters do not recompute them.
    MarkProjectionDirty();
}

// --- Viewport ------------------------------------------------------------------------------------------

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    if (m_ImplicitAspect)
        ResetAspect();
    if (IsPhysical())
        UpdateFovFromFocalLength();
}

Rectf Camera::GetCameraTargetRect(bool applyDynamicScale) const
{
    // The first source present decides: target texture, first colour surface, screen service, then
    // device screen. A texture whose size cannot be had gives an empty rectangle and does not fall
    // through to the next source.
    Object* texture = GetTargetTexture();
    if (texture != nullptr)
    {
        int32_t width = 0, height = 0;
        if (s_Services.getTextureSize == nullptr || !s_Services.getTextureSize(texture, applyDynamicScale, width, height))
            width = height = 0;
        return Rectf{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    }
    const RenderSurfaceBase* color = m_TargetColorBuffers[0];
    if (color != nullptr)
    {
        float width = color->width;
        float height = color->height;
        if (!color->backBuffer && applyDynamicScale && IsRenderSurfaceScalable(*color))
        {
            const RenderBufferScaleManager& scale = GetRenderBufferScaleManager();
            // Rounded up, so a partial pixel still counts: 1001 at scale 0.5 gives 501. Back
            // buffers keep their full size.
            width = std::ceil(width * scale.GetWidthScale());
            height = std::ceil(height * scale.GetHeightScale());
        }
        return Rectf{0.0f, 0.0f, width, height};
    }
    int32_t width = 0, height = 0;
    if (s_Services.getScreenSize == nullptr || !s_Services.getScreenSize(width, height))
    {
        const DeviceScreen& screen = GetDeviceScreen();
        width = screen.GetWidth();
        height = screen.GetHeight();
    }
    return Rectf{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

Rectf Camera::GetScreenViewportRect(bool applyDynamicScale) const
{
    const Rectf t = GetCameraTargetRect(applyDynamicScale);
    const Rectf& n = m_NormalizedViewPortRect;
    // On a 200 x 100 target the normalised rectangle (0.5, 0, 1, 1) gives x = 100 and width 200;
    // the intersection then cuts the width to 100.
    const Rectf r{t.x + t.width * n.x, t.y + t.height * n.y, t.width * n.width, t.height * n.height};
    return IntersectRects(r, t);
}

RectInt Camera::GetScreenViewportRectInt(bool applyDynamicScale) const
{
    return RectfToRectInt(GetScreenViewportRect(applyDynamicScale));
}

void Camera::SetScreenViewportRect(const Rectf& r)
{
    const Rectf t = GetCameraTargetRect(m_AllowDynamicResolution);
    // Undoes the mapping of GetScreenViewportRect: x = 50 on a target 200 wide becomes 0.25. An
    // empty target would divide by zero, so it gives an empty viewport.
    if (t.width > 0.0f && t.height > 0.0f)
        SetNormalizedViewportRect(
            Rectf{(r.x - t.x) / t.width, (r.y - t.y) / t.height, r.width / t.width, r.height / t.height});
    else
        SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.0f, 0.0f});
}

bool Camera::IsValidToRender() const
{
    const Rectf& r = m_NormalizedViewPortRect;
    if (r.width <= 0.00001f || r.height <= 0.00001f)
        return false;
    if (r.x >= 1.0f || r.x + r.width <= 0.0f || r.y >= 1.0f || r.y + r.height <= 0.0f)
        return false;
    if (m_FarClip <= m_NearClip)
        return false;
    // Size is judged by magnitude, so a negative one passes, and the near plane may be zero or
    // negative here; perspective needs a positive near plane.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= 0.000001f;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= 0.000001f;
}

// --- Conversions ---------------------------------------------------------------------------------------

bool Camera::Unproject(const Vector3f& screen, Vector3f& out) const
{
    Matrix4x4f clipToWorld;
    InvertMatrix4x4Full(GetWorldToClipMatrix(), clipToWorld);
    // Uses the same scaled pixel rectangle as WorldToScreenPoint; with different ones the two
    // conversions would not undo each other.
    return UnprojectScreenToWorld(screen, GetCameraToWorldMatrix(), clipToWorld, GetScreenViewportRectInt(true), out);
}

Vector3f Camera::ScreenToWorldPoint(const Vector3f& p, int32_t) const
{
    Vector3f out;
    if (Unproject(p, out))
        return out;
    const RectInt r = GetScreenViewportRectInt(true);
    const core::string message =
        Format("Screen position out of view frustum (screen pos %f, %f, %f) (Camera rect %d %d %d %d)", p.x, p.y, p.z,
               r.x, r.y, r.width, r.height);
    ErrorStringObject(message.c_str(), GetInstanceID());
    return Vector3f(0.0f, 0.0f, 0.0f);
}

void Camera::ScreenPointToRay(const Vector2f& p, Vector3f& origin, Vector3f& direction, int32_t) const
{
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f nearPoint, farPoint;
    // The point on the near plane becomes the origin. Orthographic rays are parallel, so the view
    // axis serves as direction; in perspective a second point, 1000 units deeper at the same
    // pixel, fixes it.
    bool ok = Unproject(Vector3f(p.x, p.y, m_NearClip), nearPoint);
    if (ok)
    {
        origin = nearPoint;
        if (m_Orthographic)
        {
            direction = Normalize(-cameraToWorld.GetAxisZ());
            return;
        }
        ok = Unproject(Vector3f(p.x, p.y, m_NearClip + 1000.0f), farPoint);
        if (ok)
        {
            direction = Normalize(farPoint - nearPoint);
            return;
        }
    }
    const RectInt r = GetScreenViewportRectInt(true);
    if (r.x > 0 || r.y > 0 || r.width > 0 || r.height != 0)
    {
        const core::string message = Format(
            "Screen position out of view frustum (screen pos %f, %f) (Camera rect %d %d %d %d)", p.x, p.y, r.x, r.y,
            r.width, r.height);
        ErrorStringObject(message.c_str(), GetInstanceID());
    }
    origin = cameraToWorld.GetPosition();
    direction = Vector3f(0.0f, 0.0f, 1.0f);
}

Vector3f Camera::WorldToScreenPoint(const Vector3f& p, bool* inFront, int32_t) const
{
    const RectInt r = GetScreenViewportRectInt(true);
    const Rectf viewport = {float(r.x), float(r.y), float(r.width), float(r.height)};
    Vector3f out;
    const bool projected = ProjectWorldToScreen(p, GetCameraToWorldMatrix(), GetWorldToClipMatrix(), viewport, out);
    if (inFront != nullptr)
        *inFront = projected && out.z > 0.0f;
    return out;
}

Vector3f Camera::WorldToViewportPoint(const Vector3f& p, int32_t eye) const
{
    const Vector3f screen = WorldToScreenPoint(p, nullptr, eye);
    const RectInt r = GetScreenViewportRectInt(true);
    // Pixel 150 in a rectangle that starts at 100 and is 200 wide gives 0.25; z passes through
    // unchanged.
    return Vector3f((screen.x - r.x) / r.width, (screen.y - r.y) / r.height, screen.z);
}

Vector3f Camera::ViewportToWorldPoint(const Vector3f& p, int32_t eye) const
{
    const RectInt r = GetScreenViewportRectInt(true);
    return ScreenToWorldPoint(Vector3f(r.x + p.x * r.width, r.y + p.y * r.height, p.z), eye);
}

Vector3f Camera::ScreenToViewportPoint(const Vector3f& p) const
{
    const Rectf r = GetScreenViewportRect(true);
    return Vector3f((p.x - r.x) / r.width, (p.y - r.y) / r.height, p.z);
}

Vector3f Camera::ViewportToCameraPoint(const Vector3f& p, int32_t) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverse);
    const float x = 2.0f * p.x - 1.0f, y = 2.0f * p.y - 1.0f, d = 2.0f * (p.z - m_NearClip) / m_FarClip - 1.0f;
    const float* m = inverse.m_Data;
    // Elements 3, 7, 11 and 15 are the inverse's bottom row. A w close to zero has no finite
    // point, so the result is then (0, 0, p.z).
    const float w = m[3] * x + m[7] * y + m[11] * d + m[15];
    if (std::fabs(w) <= 0.0000001f)
        return Vector3f(0.0f, 0.0f, p.z);
    return Vector3f((m[0] * x + m[4] * y + m[8] * d + m[12]) / w, (m[1] * x + m[5] * y + m[9] * d + m[13]) / w, p.z);
}

void Camera::CalculateFrustumCorners(const Rectf& rect, float distance, int32_t, Vector3f out[4]) const
{
    Matrix4x4f inverse;
    InvertMatrix4x4Full(GetProjectionMatrix(), inverse);
    // The corners run lower left, upper left, upper right, lower right, and callers get them in
    // that order.
    const float xs[4] = {rect.x, rect.x, rect.x + rect.width, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + rect.height, rect.y + rect.height, rect.y};
    const float* m = inverse.m_Data;
    for (int i = 0; i < 4; ++i)
    {
        const float x = xs[i] * 2.0f - 1.0f, y = ys[i] * 2.0f - 1.0f, z = 0.95f;
        const float w = m[3] * x + m[7] * y + m[11] * z + m[15];
        // Set first, so a corner whose w vanishes is left as the zero vector.
        out[i] = Vector3f(0.0f, 0.0f, 0.0f);
        if (std::fabs(w) <= 0.0000001f)
            continue;
        Vector3f corner((m[0] * x + m[4] * y + m[8] * z + m[12]) / w, (m[1] * x + m[5] * y + m[9] * z + m[13]) / w,
                        -(m[2] * x + m[6] * y + m[10] * z + m[14]) / w);
        // Slides the corner along its line from the camera until z equals the distance: (1, 1, 2)
        // at distance 10 becomes (5, 5, 10). The sample depth above therefore does not set the
        // result's depth.
        if (corner.z != 0.0f)
            corner = corner * (distance / corner.z);
        out[i] = corner;
    }
}

Vector2f Camera::GetFrustumSizeAtDistance(float distance) const
{
    if (m_Orthographic)
    {
        // The orthographic size is half the height, and the distance has no effect.
        const float height = 2.0f * m_OrthographicSize;
        return Vector2f(height * m_Aspect, height);
    }
    if (IsPhysical())
    {
        const float height = 2.0f * distance * std::tan(m_PhysicalFieldOfView * kDegToRad * 0.5f);
        // Without a fit ComputePhysicalProjection uses the sensor's aspect, so the width has to
        // follow it.
        const float aspect = m_GateFitMode == kGateFitNone ? m_SensorSize.x / m_SensorSize.y : m_Aspect;
        return Vector2f(height * aspect, height);
    }
    if (m_ProjectionMatrixMode == kProjectionMatrixModeImplicit)
    {
        // At 60 degrees and distance 10 the height is 20 * tan(30 degrees) = 11.55; an aspect of 2
        // makes the width 23.09.
        const float height = 2.0f * distance * std::tan(m_FieldOfView * kDegToRad * 0.5f);
        return Vector2f(height * m_Aspect, height);
    }
    const Matrix4x4f m = GetProjectionMatrix();
    bool diagonal = true;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            diagonal = diagonal && (row == column || m.Get(row, column) == 0.0f);
    if (diagonal)
    {
        // 2 d tan(atan(1 / m11)) = 2 d / m11.
        const float height = 2.0f * distance / m.Get(1, 1);
        // Element (0, 0) is element (1, 1) over the aspect, so their quotient gives the aspect
        // back.
        return Vector2f(height * m.Get(1, 1) / m.Get(0, 0), height);
    }
    // A skewed explicit matrix: measure both edges of the pixel rectangle at that depth.
    const Rectf r = GetScreenViewportRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, distance));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, distance));
    const Vector3f top = ScreenToWorldPoint(Vector3f(r.x, r.y + r.height, distance));
    return Vector2f(Magnitude(right - left), Magnitude(top - left));
}

float Camera::GetFrustumWidthAtFarPlane() const
{
    if (m_ProjectionMatrixMode != kProjectionMatrixModeExplicit)
        return GetFrustumSizeAtDistance(m_FarClip).x;
    const Rectf r = GetScreenViewportRect(true);
    const Vector3f left = ScreenToWorldPoint(Vector3f(r.x, r.y, m_FarClip));
    const Vector3f right = ScreenToWorldPoint(Vector3f(r.x + r.width, r.y, m_FarClip));
    return Magnitude(right - left);
}

Vector3f Camera::GetLensShiftOffset() const
{
    if (!IsPhysical())
        return Vector3f(0.0f, 0.0f, 1.0f);
    const float c = std::tan(m_PhysicalFieldOfView * kDegToRad * 0.5f);
    // 2 * c is the image height at distance 1, and the aspect times that is its width, so this is
    // the shifted centre on that plane: a vertical shift of 0.5 with height 0.48 gives y = 0.24.
    return Vector3f(m_Aspect * m_PhysicalLensShift.x * 2.0f * c, 2.0f * c * m_PhysicalLensShift.y, 1.0f);
}

// --- Culling parameters --------------------------------------------------------------------------------

void Camera::CalculateFarPlaneForCulling(Plane planes[kPlaneFrustumCount], const Matrix4x4f& cullingMatrix,
                                         float& farPlaneBaseTerm, bool forceExact, float farDistance) const
{
    ExtractFrustumPlanes(cullingMatrix, planes);
    // With an explicit view matrix the extracted planes stay as they are, and the base term is the
    // far plane's distance less farDistance. forceExact rebuilds near and far from the camera's
    // axis instead.
    if (!m_ImplicitWorldToCameraMatrix && !forceExact)
    {
        farPlaneBaseTerm = planes[kPlaneFrustumFar].distance - farDistance;
        return;
    }
    const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
    Vector3f z = cameraToWorld.GetAxisZ();
    const float length = Magnitude(z);
    z = length > 0.00001f ? z / length : Vector3f(0.0f, 0.0f, 0.0f);
    Transform* transform = CameraTransform(*this);
    const Vector3f p = transform != nullptr ? transform->GetPosition() : cameraToWorld.GetPosition();
    // The camera's z axis points backwards, so -z is the view direction. At the origin looking
    // along +z with near 0.3, the normal is (0, 0, 1) and the distance -0.3, so a point at z = 0.3
    // lies on the plane.
    planes[kPlaneFrustumNear].normal = -z;
    planes[kPlaneFrustumNear].distance = Dot(p, z) - m_NearClip;
    planes[kPlaneFrustumFar].normal = z;
    planes[kPlaneFrustumFar].distance = -Dot(p, z) + farDistance;
    // The far plane's distance term without farDistance, so that a caller can add another distance
    // to it.
    farPlaneBaseTerm = -Dot(p, z);
}

void Camera::CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip,
                                    float& farPlaneBaseTerm, bool rebuild, float distance) const
{
    CalculateFarPlaneForCulling(planes, worldToClip, farPlaneBaseTerm, rebuild, distance);
}

void Camera::CalculateCullingParameters(CullingParameters& parameters) const
{
    parameters.cullingMatrix = GetCullingMatrix();
    Transform* transform = CameraTransform(*this);
    parameters.position = transform != nullptr ? transform->GetPosition() : GetCameraToWorldMatrix().GetPosition();

    float base = 0.0f;
    CalculateFarPlaneForCulling(parameters.cullingPlanes, parameters.cullingMatrix, base, false, m_FarClip);
    parameters.cullingPlaneCount = kPlaneFrustumCount;

    LODParameters& lod = parameters.lodParameters;
    lod.isOrthographic = m_Orthographic;
    lod.cameraPosition = parameters.position;
    lod.fieldOfView = GetFov();
    lod.orthoSize = m_OrthographicSize;
    lod.cameraPixelHeight = static_cast<int32_t>(GetScreenViewportRect(true).height);
    parameters.cullingMask = m_CullingMask;
    parameters.sceneCullingMask = kDefaultSceneCullingMask;

    if (m_LayerCullSpherical)
    {
        std::memcpy(parameters.layerCullDistances, m_LayerCullDistances, sizeof(parameters.layerCullDistances));
        parameters.layerCull = 2;
        return;
    }
    // Entries are plane distance terms, and a layer distance of 0 stands for the far clip. For a
    // camera at z = 10 looking along +z the base is 10, so a layer distance of 50 is stored as 60.
    for (int i = 0; i < kNumLayers; ++i)
        parameters.layerCullDistances[i] = base + (m_LayerCullDistances[i] != 0.0f ? m_LayerCullDistances[i] : m_FarClip);
    parameters.layerCull = 1;
}
