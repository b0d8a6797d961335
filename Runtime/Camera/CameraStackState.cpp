/*
 * Groups neighbouring enabled cameras that share a target into stacks, and decides for each stack
 * whether its cameras draw straight into that target or into a temporary texture.
 * BuildCameraStacks compares camera keys and merges the cameras' wishes; BeginStack, or
 * BeginSingleCamera for a lone camera, copies the outcome into a CameraStackState and picks a
 * target type. The query methods then answer from that type, so one of the two must run first.
 * Temporary textures are requested on demand through a process-wide table of service functions,
 * stay in the state's slots, and go back through ReleaseTemporaries.
 */
#include "Runtime/Camera/CameraStackState.h"
#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
// Entries stay null until SetCameraStackServices fills them. Each use tests its entry first and
// falls back to a neutral answer such as false, null, format 0 or one sample.
CameraStackServices s_Services = {};

// Gives null for an ID that finds no object or finds something other than a camera, so callers
// must test the result before use.
Camera* ToCamera(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(Camera::GetStaticType()) ? static_cast<Camera*>(object) : nullptr;
}

bool TierUsesHDR()
{
    return s_Services.tierUsesHDR != nullptr && s_Services.tierUsesHDR();
}

bool DeviceSupportsDynamicResolution()
{
    return s_Services.deviceSupportsDynamicResolution != nullptr && s_Services.deviceSupportsDynamicResolution();
}

bool HasImageEffects(const Camera& camera)
{
    return s_Services.cameraHasImageEffects != nullptr && s_Services.cameraHasImageEffects(camera);
}

bool HasCommandBuffers(const Camera& camera)
{
    return s_Services.cameraHasCommandBuffers != nullptr && s_Services.cameraHasCommandBuffers(camera);
}

bool IsDeferredPath(int32_t path)
{
    return path == 2 || path == 3;
}

int32_t ChooseHDRFormat(bool hdr, bool deferred)
{
    return s_Services.chooseCameraHDRFormat != nullptr ? s_Services.chooseCameraHDRFormat(hdr, deferred) : 0;
}
} // namespace

void SetCameraStackServices(const CameraStackServices& services)
{
    s_Services = services;
}

const CameraStackServices& GetCameraStackServices()
{
    return s_Services;
}

// Yields 1, meaning no multisampling, when the device lacks support or no setting can be read.
// Otherwise the setting is clamped to 1 through 8: 0 becomes 1 and 16 becomes 8, so callers can
// test for "off" by comparing with 1.
int32_t GetQualityAntiAliasing()
{
    if (s_Services.deviceSupportsMultisampling == nullptr || !s_Services.deviceSupportsMultisampling() ||
        s_Services.getQualityAntiAliasing == nullptr)
        return 1;
    return std::min(std::max(s_Services.getQualityAntiAliasing(), 1), 8);
}

// Two cameras belong to one stack only if all compared fields match exactly; the viewport has no
// tolerance. explicitColorCount is left out because it is derived from the colour surfaces, which
// are compared.
bool CameraStackKey::operator==(const CameraStackKey& o) const
{
    if (targetDisplay != o.targetDisplay || stereoEnabled != o.stereoEnabled)
        return false;
    if (viewport.x != o.viewport.x || viewport.y != o.viewport.y || viewport.width != o.viewport.width ||
        viewport.height != o.viewport.height)
        return false;
    if (targetTexture != o.targetTexture || depthSurface != o.depthSurface)
        return false;
    for (int i = 0; i < 8; ++i)
        if (colorSurfaces[i] != o.colorSurfaces[i])
            return false;
    return true;
}

CameraStackKey ComputeCameraStackKey(const Camera& camera)
{
    CameraStackKey key;
    // Equality looks at all eight colour slots, so slots beyond the camera's buffer count must be
    // null, and explicitColorCount has to start at zero.
    std::memset(&key, 0, sizeof(key));
    key.viewport = camera.GetNormalizedViewportRect();
    key.targetTexture = camera.GetTargetTexture();
    RenderSurfaceBase* backBuffer =
        s_Services.getBackBufferColorSurface != nullptr ? s_Services.getBackBufferColorSurface() : nullptr;
    const int32_t count = std::min<int32_t>(camera.GetTargetColorBufferCount(), 8);
    for (int32_t i = 0; i < count; ++i)
    {
        key.colorSurfaces[i] = camera.GetTargetColorBuffer(i);
        // Only surfaces other than the back buffer's count as explicit. Buffers {back buffer, A}
        // give 1 and {back buffer} alone gives 0; ChooseTargetType uses a count above 0 to draw
        // straight into the surfaces.
        if (key.colorSurfaces[i] != nullptr && key.colorSurfaces[i] != backBuffer)
            ++key.explicitColorCount;
    }
    key.depthSurface = camera.GetTargetDepthBuffer();
    key.targetDisplay = camera.GetTargetDisplay();
    key.stereoEnabled = camera.IsStereoEnabled();
    key.stereoMode = 0;
    return key;
}

// Replaces the contents of out. A camera is compared only with the enabled camera just before it,
// so list order matters: keys A, A, B, A give three stacks, not two.
void BuildCameraStacks(const std::list<int32_t>& list, std::vector<CameraStack>& out)
{
    out.clear();
    // Stays null until the first enabled camera has been handled, so previousKey is not read
    // before it is written.
    const CameraStackKey* previous = nullptr;
    CameraStackKey previousKey;
    for (int32_t id : list)
    {
        Camera* camera = ToCamera(id);
        // A skipped camera does not end the run: A, a disabled B, then A still form one stack.
        if (camera == nullptr || !camera->GetEnabled())
            continue;
        const CameraStackKey key = ComputeCameraStackKey(*camera);
        if (previous == nullptr || key != *previous)
        {
            out.emplace_back();
            CameraStack& stack = out.back();
            stack.needsIntermediate = stack.hdr = stack.deferred = stack.msaa = stack.dynamicResolution =
                stack.hasCommandBuffers = false;
        }
        CameraStack& stack = out.back();
        stack.cameras.push_back(id);
        // The cameras share one target, so a wish of one camera holds for the whole stack. That is
        // why these flags start false and are merged with OR.
        stack.needsIntermediate |= HasImageEffects(*camera) || camera->GetForceIntoRenderTexture();
        stack.hdr |= camera->GetAllowHDR();
        stack.deferred |= IsDeferredPath(camera->GetRenderingPath());
        stack.msaa |= camera->GetAllowMSAA();
        stack.dynamicResolution |= camera->GetAllowDynamicResolution() && DeviceSupportsDynamicResolution();
        stack.hasCommandBuffers |= HasCommandBuffers(*camera);
        stack.key = key;
        previousKey = key;
        previous = &previousKey;
    }
    // Needs a second pass, because whether a stack is deferred is known only after its last
    // camera. A forward camera that allows MSAA followed by a deferred one sets both flags above,
    // and msaa is cleared here.
    const int32_t antiAliasing = GetQualityAntiAliasing();
    const bool tierHDR = TierUsesHDR();
    for (CameraStack& stack : out)
    {
        if (stack.deferred || antiAliasing <= 1)
            stack.msaa = false;
        stack.hdr = stack.hdr && tierHDR;
    }
}

CameraStackState::CameraStackState()
    : m_BuiltinTemporaries{}, m_EyeTextures{}, m_TargetType(kCameraStackIntermediate), m_CurrentCamera(nullptr),
      m_FirstCamera(nullptr), m_LastCamera(nullptr), m_LeftEyeCamera(nullptr), m_RightEyeCamera(nullptr),
      m_EyeIndex(0), m_NeedsIntermediate(false), m_HDR(false), m_Deferred(false), m_MSAA(false),
      m_DynamicResolution(false), m_FirstStack(false), m_HasCommandBuffers(false)
{
    std::memset(&m_Key, 0, sizeof(m_Key));
}

CameraStackState::~CameraStackState()
{
    ReleaseTemporaries();
}

// Resolves the first and last IDs afresh, so either pointer may be null if its camera is gone. The
// current camera is not set here, unlike in BeginSingleCamera.
void CameraStackState::BeginStack(const CameraStack& stack, bool firstStack)
{
    m_NeedsIntermediate = stack.needsIntermediate;
    m_HDR = stack.hdr;
    m_Deferred = stack.deferred;
    m_MSAA = stack.msaa;
    m_DynamicResolution = stack.dynamicResolution;
    m_HasCommandBuffers = stack.hasCommandBuffers;
    m_Key = stack.key;
    m_FirstStack = firstStack;
    m_FirstCamera = stack.cameras.empty() ? nullptr : ToCamera(stack.cameras.front());
    m_LastCamera = stack.cameras.empty() ? nullptr : ToCamera(stack.cameras.back());
    m_LeftEyeCamera = m_RightEyeCamera = nullptr;
    if (m_LastCamera != nullptr)
    {
        // Target eye 2 marks the last camera as the right eye and 1 as the left; any other value
        // leaves both eye cameras null, and no partner is looked for below.
        if (m_LastCamera->GetTargetEye() == 2)
            m_RightEyeCamera = m_LastCamera;
        else if (m_LastCamera->GetTargetEye() == 1)
            m_LeftEyeCamera = m_LastCamera;
        if (stack.cameras.size() >= 2)
        {
            Camera* beforeLast = ToCamera(stack.cameras[stack.cameras.size() - 2]);
            // The camera before the last takes the opposite eye if it is stereo. With cameras A, B
            // and B on eye 2, B is right and A is left. QueryTarget treats these two specially for
            // eye textures.
            if (beforeLast != nullptr && beforeLast->IsStereoEnabled())
            {
                if (m_LastCamera == m_LeftEyeCamera)
                    m_RightEyeCamera = beforeLast;
                else if (m_LastCamera == m_RightEyeCamera)
                    m_LeftEyeCamera = beforeLast;
            }
        }
    }
    // Must come after the flags and the key are copied, since the choice reads them.
    ChooseTargetType();
}

// Treats the camera as a stack of one, applying the same conditions as BuildCameraStacks. It may
// take a texture from the pool, and also makes the result the camera's current target; null means
// no texture is bound to it.
Object* CameraStackState::BeginSingleCamera(Camera& camera)
{
    m_FirstStack = true;
    m_NeedsIntermediate = HasImageEffects(camera) || camera.GetForceIntoRenderTexture();
    m_HDR = camera.GetAllowHDR() && TierUsesHDR();
    m_Deferred = IsDeferredPath(camera.GetRenderingPath());
    m_MSAA = !m_Deferred && camera.GetAllowMSAA() && GetQualityAntiAliasing() > 1;
    m_DynamicResolution = camera.GetAllowDynamicResolution() && DeviceSupportsDynamicResolution();
    m_HasCommandBuffers = HasCommandBuffers(camera);
    m_Key = ComputeCameraStackKey(camera);
    m_CurrentCamera = m_FirstCamera = m_LastCamera = &camera;
    ChooseTargetType();
    Object* target = GetIntermediateTarget();
    camera.SetCurrentTargetTexture(target);
    return target;
}

// The first matching case wins: stereo, then a target texture, then explicit colour surfaces, then
// the need for an intermediate, and last the multisampling of the back buffer. Reordering the
// tests changes the result.
void CameraStackState::ChooseTargetType()
{
    if (m_Key.stereoEnabled)
    {
        // No XR device here, so no device eye texture: the stack renders into its own eye textures.
        m_TargetType = kCameraStackStereoEyeTextures;
        return;
    }
    if (Object* texture = m_Key.targetTexture)
    {
        const int32_t format =
            s_Services.getTextureColorFormat != nullptr ? s_Services.getTextureColorFormat(texture) : 0;
        const bool isHDR = s_Services.isHDRFormat != nullptr && s_Services.isHDRFormat(format);
        const bool isDepth = s_Services.isDepthFormat != nullptr && s_Services.isDepthFormat(format);
        // Format 9 is the default HDR format.
        if (!isHDR && format != 9 && m_HDR && !isDepth)
        {
            m_TargetType = kCameraStackIntermediate;
            return;
        }
        const int32_t samples =
            s_Services.getTextureSampleCount != nullptr ? s_Services.getTextureSampleCount(texture) : 1;
        // Deferred stacks have msaa off, so their intermediate has one sample. A deferred stack
        // aimed at a 4-sample texture therefore goes through an intermediate, while a forward one
        // draws into it directly.
        m_TargetType = m_Deferred && samples > 1 ? kCameraStackIntermediate : kCameraStackTargetTexture;
        return;
    }
    // A deferred stack with explicit surfaces skips this case and is caught by the next test,
    // which sends it to an intermediate.
    if (!m_Deferred && m_Key.explicitColorCount > 0)
    {
        m_TargetType = kCameraStackTargetTexture;
        return;
    }
    if (m_NeedsIntermediate || m_HDR || m_Deferred || m_DynamicResolution)
    {
        m_TargetType = kCameraStackIntermediate;
        return;
    }
    // A multisampled back buffer that no camera allows would resolve wrongly; draw elsewhere.
    m_TargetType = m_MSAA || GetQualityAntiAliasing() == 1 ? kCameraStackBackBuffer : kCameraStackIntermediate;
}

// Alternates by the low bit of the eye index only when both slots are filled; otherwise slot 0
// serves both eyes, and it is null until a texture has been obtained.
Object* CameraStackState::CurrentEyeTexture() const
{
    return m_EyeTextures[1] != nullptr && m_EyeTextures[0] != nullptr ? m_EyeTextures[m_EyeIndex & 1]
                                                                      : m_EyeTextures[0];
}

// Only looks up and never allocates, so an intermediate is null here until GetIntermediateTarget
// has fetched it. Null is also the answer for the back buffer.
Object* CameraStackState::QueryTarget(bool forRendering)
{
    switch (m_TargetType)
    {
    case kCameraStackBackBuffer:
        return nullptr;
    case kCameraStackTargetTexture:
        if (m_Key.targetTexture != nullptr)
            return m_Key.targetTexture;
        if (!IsLastCamera() && m_CurrentCamera != nullptr && m_CurrentCamera->GetTargetColorBufferCount() > 0 &&
            s_Services.getSurfaceOwner != nullptr)
            return s_Services.getSurfaceOwner(m_CurrentCamera->GetTargetColorBuffer(0));
        return nullptr;
    case kCameraStackIntermediate:
        // When not asking for rendering, the last camera gets its own target texture, which is
        // where the stack's result has to end up; earlier cameras stay in the intermediate.
        if (!forRendering && IsLastCamera())
            return m_CurrentCamera != nullptr ? m_CurrentCamera->GetTargetTexture() : nullptr;
        return CurrentEyeTexture();
    case kCameraStackStereoOwnTextures:
        return CurrentEyeTexture();
    case kCameraStackStereoDeviceTextures:
        return nullptr;
    case kCameraStackStereoEyeTextures:
        if (forRendering || (m_CurrentCamera != m_LeftEyeCamera && m_CurrentCamera != m_RightEyeCamera &&
                             !IsLastCamera()))
            return CurrentEyeTexture();
        return nullptr;
    default:
        ErrorString(Format("Unknown camera stack stereo target type: %d.", m_TargetType).c_str());
        return nullptr;
    }
}

// The first target present in the key decides, and the cameras' own wish counts only when there is
// none. A stack that allows dynamic resolution but aims at an unscaled texture yields false.
bool CameraStackState::UsesDynamicScaling() const
{
    if (m_Key.targetTexture != nullptr)
        return s_Services.isTextureDynamicallyScaled != nullptr &&
               s_Services.isTextureDynamicallyScaled(m_Key.targetTexture);
    if (m_Key.colorSurfaces[0] != nullptr)
        return s_Services.isSurfaceDynamicallyScaled != nullptr &&
               s_Services.isSurfaceDynamicallyScaled(m_Key.colorSurfaces[0]);
    if (m_Key.depthSurface != nullptr)
        return s_Services.isSurfaceDynamicallyScaled != nullptr &&
               s_Services.isSurfaceDynamicallyScaled(m_Key.depthSurface);
    return m_DynamicResolution;
}

CameraStackTextureDesc CameraStackState::IntermediateDesc() const
{
    CameraStackTextureDesc desc = {};
    desc.width = -1;
    desc.height = -1;
    desc.antiAliasing = m_MSAA ? GetQualityAntiAliasing() : 1;
    desc.volumeDepth = 1;
    desc.colorFormat = ChooseHDRFormat(m_HDR, m_Deferred);
    desc.depthFormat = 2;
    desc.dimension = 2;
    desc.shadowSamplingMode = 2;
    desc.vrUsage = 0;
    // The two values differ only in bit 0x400, which is added for dynamic scaling.
    desc.flags = UsesDynamicScaling() ? 0x486u : 0x86u;
    return desc;
}

// The texture is requested once and kept in slot 0, so later calls return the same one until
// ReleaseTemporaries. Types that draw directly return before any request.
Object* CameraStackState::GetIntermediateTarget()
{
    switch (m_TargetType)
    {
    case kCameraStackTargetTexture:
        return m_Key.targetTexture;
    case kCameraStackBackBuffer:
    case kCameraStackStereoDeviceTextures:
        return nullptr;
    default:
        break;
    }
    if (m_EyeTextures[0] == nullptr && s_Services.getTemporary != nullptr)
    {
        CameraStackTextureDesc desc = IntermediateDesc();
        if (m_TargetType == kCameraStackStereoOwnTextures)
            desc.flags = UsesDynamicScaling() ? 0x586u : 0x186u;
        m_EyeTextures[0] = s_Services.getTemporary(desc);
    }
    return CurrentEyeTexture();
}

Object* CameraStackState::GetFinalTarget() const
{
    // The >= test depends on the order of the enumerators, so where a new target type is inserted
    // decides whether it gets null here.
    if (m_TargetType == kCameraStackBackBuffer || m_TargetType >= kCameraStackStereoEyeTextures)
        return nullptr;
    return m_CurrentCamera != nullptr ? m_CurrentCamera->GetTargetTexture() : nullptr;
}

// Only the first camera of a stack that draws into a separate texture can need the earlier
// picture; later cameras draw over what the first left there, and direct drawing already has it in
// place.
bool CameraStackState::NeedsBackgroundCopy() const
{
    if (m_TargetType == kCameraStackTargetTexture || m_TargetType == kCameraStackBackBuffer)
        return false;
    if (m_CurrentCamera == nullptr || m_CurrentCamera != m_FirstCamera)
        return false;
    const int32_t clear = m_CurrentCamera->GetClearFlags();
    return clear == 3 || clear == 4;
}

// Drops the pointer so that the key does not refer to a dead texture. The target type chosen
// earlier is not recomputed.
void CameraStackState::OnTextureDestroyed(Object* texture)
{
    if (texture != nullptr && m_Key.targetTexture == texture)
        m_Key.targetTexture = nullptr;
}

// One texture is kept per type, and the first request fixes its properties: asking for 512x512 and
// then 256x256 of the same type returns the 512x512 texture both times. The active colour target
// is passed through and never stored.
Object* CameraStackState::GetBuiltinTemporary(int32_t type, int32_t width, int32_t height, int32_t depthFormat,
                                              int32_t colorFormat, int32_t readWrite, uint32_t flags,
                                              int32_t antiAliasing)
{
    if (type == kBuiltinTemporaryActiveColor)
        return s_Services.getActiveColorTarget != nullptr ? s_Services.getActiveColorTarget() : nullptr;
    if (type < 0 || type >= kBuiltinTemporaryCount)
        return nullptr;
    if (m_BuiltinTemporaries[type] != nullptr)
        return m_BuiltinTemporaries[type];
    CameraStackTextureDesc desc = {};
    desc.width = width;
    desc.height = height;
    desc.antiAliasing = antiAliasing;
    desc.volumeDepth = 1;
    desc.colorFormat = colorFormat;
    desc.depthFormat = depthFormat;
    desc.dimension = 2;
    // As the pool's own requests: the depth-compare state is left alone.
    desc.shadowSamplingMode = 2;
    desc.readWrite = readWrite;
    desc.flags = flags | (UsesDynamicScaling() ? 0x40u : 0u);
    Object* texture = s_Services.getTemporary != nullptr ? s_Services.getTemporary(desc) : nullptr;
    // A failure leaves the slot null, so the error is logged and the next request for this type
    // tries again.
    if (texture == nullptr)
        ErrorString(Format("Failed to create temporary builtin render texture (type %i size %ix%i color format %i "
                           "depth format %i)",
                           type, width, height, colorFormat, depthFormat)
                        .c_str());
    m_BuiltinTemporaries[type] = texture;
    return texture;
}

// Looks up without creating: null means the type is out of range or has no texture at present.
Object* CameraStackState::FindBuiltinTemporary(int32_t type) const
{
    if (type == kBuiltinTemporaryActiveColor)
        return s_Services.getActiveColorTarget != nullptr ? s_Services.getActiveColorTarget() : nullptr;
    return type >= 0 && type < kBuiltinTemporaryCount ? m_BuiltinTemporaries[type] : nullptr;
}

// Each slot is cleared after its texture is returned, so a repeated call, such as the destructor's
// after SingleCameraStackScope has released, gives nothing back twice.
void CameraStackState::ReleaseTemporaries()
{
    for (Object*& texture : m_BuiltinTemporaries)
    {
        if (texture != nullptr && s_Services.releaseTemporary != nullptr)
            s_Services.releaseTemporary(texture);
        texture = nullptr;
    }
    for (Object*& texture : m_EyeTextures)
    {
        if (texture != nullptr && s_Services.releaseTemporary != nullptr)
            s_Services.releaseTemporary(texture);
        texture = nullptr;
    }
}

// Remembers the manager's current camera and stack so that scopes can nest, for instance when one
// render starts inside another. Without a manager the stack state is still set up.
SingleCameraStackScope::SingleCameraStackScope(Camera& camera) : m_PreviousCamera(nullptr), m_PreviousState(nullptr)
{
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr)
    {
        m_PreviousCamera = manager->GetCurrentCamera();
        m_PreviousState = manager->GetCurrentCameraStack();
        manager->SetCurrentCamera(&camera, &m_State);
    }
    m_State.BeginSingleCamera(camera);
}

// Textures are returned while the state is still in place, then the previous pair is restored.
// m_State is destroyed only after this body, so the manager no longer points at it by then.
SingleCameraStackScope::~SingleCameraStackScope()
{
    m_State.ReleaseTemporaries();
    if (RenderManager* manager = GetRenderManagerPtr())
        manager->SetCurrentCamera(m_PreviousCamera, m_PreviousState);
}
