#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>
#include "Runtime/Camera/CullingSetup.h"

class Camera;
class Object;
struct RenderSurfaceBase;

enum CameraStackTargetType : int32_t
{
    kCameraStackIntermediate = 0,
    kCameraStackTargetTexture = 1,
    kCameraStackBackBuffer = 2,
    kCameraStackStereoEyeTextures = 3,
    kCameraStackStereoDeviceTextures = 4,
    kCameraStackStereoOwnTextures = 5,
};

enum
{
    kBuiltinTemporaryCount = 20,
    kBuiltinTemporaryActiveColor = 1,
};

// What the stacks need of a render-texture request.
struct CameraStackTextureDesc
{
    int32_t width;
    int32_t height;
    int32_t antiAliasing;
    int32_t volumeDepth;
    int32_t colorFormat;
    int32_t depthFormat;
    int32_t dimension;
    int32_t shadowSamplingMode;
    int32_t vrUsage;
    uint32_t flags;
    int32_t readWrite;
};

// Services of the render-texture, settings and effect layers above the cameras; a null entry means
// the service is absent (no multisampling, no HDR tier, no effects, no textures).
struct CameraStackServices
{
    bool (*deviceSupportsMultisampling)();
    int32_t (*getQualityAntiAliasing)();
    bool (*tierUsesHDR)();
    bool (*deviceSupportsDynamicResolution)();
    bool (*cameraHasImageEffects)(const Camera& camera);
    // Some command buffer is attached to one of the camera's events (the command-buffer layer).
    bool (*cameraHasCommandBuffers)(const Camera& camera);
    int32_t (*chooseCameraHDRFormat)(bool hdr, bool deferred);
    // Render textures.
    int32_t (*getTextureColorFormat)(Object* texture);
    int32_t (*getTextureSampleCount)(Object* texture);
    bool (*isHDRFormat)(int32_t colorFormat);
    bool (*isDepthFormat)(int32_t colorFormat);
    bool (*isTextureDynamicallyScaled)(Object* texture);
    bool (*isSurfaceDynamicallyScaled)(RenderSurfaceBase* surface);
    Object* (*getSurfaceOwner)(RenderSurfaceBase* surface);
    RenderSurfaceBase* (*getBackBufferColorSurface)();
    Object* (*getActiveColorTarget)();
    // The temporary pool; null when it cannot make the texture.
    Object* (*getTemporary)(const CameraStackTextureDesc& desc);
    void (*releaseTemporary)(Object* texture);
};

void SetCameraStackServices(const CameraStackServices& services);
const CameraStackServices& GetCameraStackServices();
// The quality level's antialiasing clamped to 1..8 when the device multisamples, else 1.
int32_t GetQualityAntiAliasing();

// Where a camera draws; cameras with equal keys in a row share a stack.
struct CameraStackKey
{
    Rectf viewport;
    Object* targetTexture;
    RenderSurfaceBase* colorSurfaces[8];
    RenderSurfaceBase* depthSurface;
    int32_t targetDisplay;
    int32_t explicitColorCount;
    bool stereoEnabled;
    int32_t stereoMode;

    // The count and the stereo mode are not compared.
    bool operator==(const CameraStackKey& other) const;
    bool operator!=(const CameraStackKey& other) const { return !(*this == other); }
};

CameraStackKey ComputeCameraStackKey(const Camera& camera);

struct CameraStack
{
    std::vector<int32_t> cameras; // instance IDs, in render order
    CameraStackKey key;
    bool needsIntermediate;
    bool hdr;
    bool deferred;
    bool msaa;
    bool dynamicResolution;
    bool hasCommandBuffers;
};

// Splits the frame's camera list (instance IDs in render order) into stacks; cameras that are gone
// or disabled take no part.
void BuildCameraStacks(const std::list<int32_t>& list, std::vector<CameraStack>& out);

// The render-target decision and the pooled built-in temporaries of one stack while it renders.
// Main thread only.
class CameraStackState
{
public:
    CameraStackState();
    ~CameraStackState();
    CameraStackState(const CameraStackState&) = delete;
    CameraStackState& operator=(const CameraStackState&) = delete;

    void BeginStack(const CameraStack& stack, bool firstStack);
    // Prepares the state for one camera outside the frame's loop; returns its first render target.
    Object* BeginSingleCamera(Camera& camera);
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }
    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    Camera* GetFirstCamera() const { return m_FirstCamera; }
    Camera* GetLastCamera() const { return m_LastCamera; }

    // Null means the back buffer.
    Object* GetRenderTarget() { return QueryTarget(true); }
    Object* GetEffectsDestination() { return QueryTarget(false); }
    Object* GetIntermediateTarget();
    Object* GetFinalTarget() const;
    bool IsLastCamera() const { return m_CurrentCamera == m_LastCamera; }
    bool NeedsBackgroundCopy() const;
    // The current camera's target changed while it rendered.
    void SetTargetTexture(Object* texture) { m_Key.targetTexture = texture; }
    // A render texture is being destroyed: it must not stay the stack's target.
    void OnTextureDestroyed(Object* texture);

    Object* GetBuiltinTemporary(int32_t type, int32_t width, int32_t height, int32_t depthFormat, int32_t colorFormat,
                                int32_t readWrite, uint32_t flags, int32_t antiAliasing);
    Object* FindBuiltinTemporary(int32_t type) const;
    void SubmitStereo() {}
    void ReleaseTemporaries();

    int32_t GetTargetType() const { return m_TargetType; }
    const CameraStackKey& GetKey() const { return m_Key; }
    bool IsFirstStack() const { return m_FirstStack; }
    bool UsesDynamicScaling() const;

private:
    void ChooseTargetType();
    Object* QueryTarget(bool forRendering);
    Object* CurrentEyeTexture() const;
    CameraStackTextureDesc IntermediateDesc() const;

    Object* m_BuiltinTemporaries[kBuiltinTemporaryCount];
    Object* m_EyeTextures[2];
    int32_t m_TargetType;
    Camera* m_CurrentCamera;
    Camera* m_FirstCamera;
    Camera* m_LastCamera;
    Camera* m_LeftEyeCamera;
    Camera* m_RightEyeCamera;
    CameraStackKey m_Key;
    int32_t m_EyeIndex;
    bool m_NeedsIntermediate;
    bool m_HDR;
    bool m_Deferred;
    bool m_MSAA;
    bool m_DynamicResolution;
    bool m_FirstStack;
    bool m_HasCommandBuffers;
};

// Makes a fresh state current for one camera; restores the render manager's camera and state at the
// end of the scope.
class SingleCameraStackScope
{
public:
    explicit SingleCameraStackScope(Camera& camera);
    ~SingleCameraStackScope();
    SingleCameraStackScope(const SingleCameraStackScope&) = delete;
    SingleCameraStackScope& operator=(const SingleCameraStackScope&) = delete;
    CameraStackState& GetState() { return m_State; }

private:
    CameraStackState m_State;
    Camera* m_PreviousCamera;
    CameraStackState* m_PreviousState;
};
