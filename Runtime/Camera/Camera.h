#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Camera/CullingCamera.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class CullResults;
class Material;
class RenderNodeQueue;
class ShaderPassContext;
struct RendererSourceList;

// What the rendering layer keeps for one camera (its command buffers, image effects, temporaries);
// made by that layer on first use and destroyed with the camera, under kMemRenderer.
class CameraRenderingData
{
public:
    virtual ~CameraRenderingData() {}
};

// One culling request, built on the stack by the culling entry points.
struct CameraCullRequest
{
    enum
    {
        kCullWhenDisabled = 1 << 0,
        kUseOcclusionCulling = 1 << 1,
        kCullLights = 1 << 2,
        kCullReflectionProbes = 1 << 3,
        kCullStereo = 1 << 4,
    };
    Camera* camera;
    Object* replacementShader;
    int32_t replacementTag;
    int32_t flags;
    uint64_t userData0;
    uint32_t userData1;
};
struct RenderSurfaceBase;

// Services of layers above the cameras (render textures, script messages, rendering), installed at
// start-up. A null entry means the service is not there: textures then have no size and no
// surfaces, no message is sent and rendering does nothing.
struct CameraServices
{
    // Width and height of a render texture (the dynamically scaled ones when asked).
    bool (*getTextureSize)(Object* texture, bool applyDynamicScale, int32_t& width, int32_t& height);
    // Colour and depth surfaces of a render texture; null gives the device's back buffer.
    void (*getTextureSurfaces)(Object* texture, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
    // Releases a render texture's GPU surfaces.
    void (*releaseTextureSurfaces)(Object* texture);
    // The screen's rendering size (display 0); without it the device screen stand-in answers.
    bool (*getScreenSize)(int32_t& width, int32_t& height);
    // "OnPreCull" to the camera's game object, then the managed pre-cull callback.
    void (*sendPreCull)(Camera& camera);
    // Camera rendering of filled cull results.
    void (*render)(Camera& camera, CullResults& results, int32_t renderFlags);
    // Graphics settings: the transparency sort mode and axis copied into new cameras.
    void (*getTransparencySort)(int32_t& mode, Vector3f& axis);
    // The current graphics tier's rendering path, and whether the device has the deferred paths.
    int32_t (*getTierRenderingPath)();
    bool (*supportsRenderingPath)(int32_t path);
    // The renderer registry's source lists for a camera (entries, bounds, counts), filled in place.
    void (*getRendererSources)(Camera& camera, RendererSourceList* sources);
    // Light culling with its shadow-caster preparation, and reflection-probe culling, of results whose
    // renderer culling jobs are scheduled; by the results' flags.
    void (*cullLightsAndProbes)(Camera& camera, const CullingSetup& setup, CullResults& results);
    // Before culling: the renderers' pending transform changes, then the reflection-probe anchors.
    void (*updateRendererTransforms)();
    void (*updateReflectionProbeAnchors)();
    // Level-of-detail selection for the camera; leaves the LOD output in the results.
    void (*computeLODData)(Camera& camera, CullResults& results);
    // Shader tag name to its ID.
    int32_t (*shaderTagNameToID)(const char* name);
    // The lightmap settings use the shadow mask and the quality level's shadow-mask mode is 0.
    bool (*isBakedShadowmaskMode)();
};

void SetCameraServices(const CameraServices& services);

// The animation bindings of cameras and lights live above this library; the camera and light classes
// register them at start-up and unregister them at clean-up through what is installed here.
struct CameraAnimationBindingHooks
{
    void (*registerCamera)() = nullptr;
    void (*unregisterCamera)() = nullptr;
    void (*registerLight)() = nullptr;
    void (*unregisterLight)() = nullptr;
};
void SetCameraAnimationBindingHooks(const CameraAnimationBindingHooks& hooks);
const CameraAnimationBindingHooks& GetCameraAnimationBindingHooks();
const CameraServices& GetCameraServices();

// One view of the scene: where from (the game object's transform), how it projects (perspective,
// orthographic, physical lens or an explicit matrix), which part of which target it covers and in
// which order among the cameras it renders. Main thread only.
class Camera : public Behaviour, public ICullingCamera
{
public:
    enum ProjectionMatrixMode : int32_t
    {
        kProjectionMatrixModeExplicit = 0,
        kProjectionMatrixModeImplicit = 1,
        kProjectionMatrixModePhysical = 2,
    };
    enum GateFitMode : int32_t
    {
        kGateFitNone = 0,
        kGateFitVertical = 1,
        kGateFitHorizontal = 2,
        kGateFitFill = 3,
        kGateFitOverscan = 4,
    };
    enum
    {
        kMaxColorBuffers = 8,
        kCameraEventCount = 25,
    };
    // Eye arguments of the conversions; cameras render mono.
    enum
    {
        kEyeLeft = 0,
        kEyeRight = 1,
        kEyeMono = 2,
    };

    Camera(MemLabelId label, ObjectCreationMode mode);
    ~Camera() override;

    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    const Vuruz::Type* GetType() const override;
    DECLARE_OBJECT_TRANSFER()
    void AddToManager() override;
    void RemoveFromManager() override;

    static const Vuruz::Type* GetStaticType();
    static void InitializeClass();
    static void CleanupClass();

    // Every constructed camera, enabled or not, in no particular order.
    static const dynamic_array<Camera*>& GetAllCameras();

    // Properties
    float GetNear() const override { return m_NearClip; }
    void SetNear(float value);
    float GetFar() const override { return m_FarClip; }
    void SetFar(float value);
    float GetFov() const override { return m_FieldOfView; }
    void SetFov(float value);
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value);
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value);
    float GetAspect() const override { return m_Aspect; }
    void SetAspect(float value);
    void ResetAspect();
    float GetFocalLength() const { return m_FocalLength; }
    void SetFocalLength(float value);
    Vector2f GetSensorSize() const { return m_SensorSize; }
    void SetSensorSize(const Vector2f& value);
    Vector2f GetLensShift() const { return m_LensShift; }
    void SetLensShift(const Vector2f& value);
    int32_t GetGateFitMode() const { return m_GateFitMode; }
    void SetGateFitMode(int32_t value);
    int32_t GetProjectionMatrixMode() const { return m_ProjectionMatrixMode; }
    // Physical mode (2) or back to the implicit projection (1).
    void SetUsePhysicalProperties(bool physical);
    ColorRGBAf GetBackgroundColor() const { return m_BackGroundColor; }
    void SetBackgroundColor(const ColorRGBAf& color) { m_BackGroundColor = color; }
    int32_t GetClearFlags() const { return static_cast<int32_t>(m_ClearFlags); }
    void SetClearFlags(int32_t flags) { m_ClearFlags = static_cast<uint32_t>(flags); }
    uint32_t GetCullingMask() const override { return m_CullingMask; }
    void SetCullingMask(uint32_t mask) { m_CullingMask = mask; }
    float GetDepth() const { return m_Depth; }
    void SetDepth(float depth);
    int32_t GetStoredRenderingPath() const { return m_RenderingPath; }
    void SetRenderingPath(int32_t path) { m_RenderingPath = path; }
    int32_t GetTargetDisplay() const { return 0; }
    int32_t GetTargetEye() const { return m_TargetEye; }
    bool GetAllowHDR() const { return m_HDR; }
    void SetAllowHDR(bool value) { m_HDR = value; }
    bool GetAllowMSAA() const { return m_AllowMSAA; }
    void SetAllowMSAA(bool value) { m_AllowMSAA = value; }
    bool GetAllowDynamicResolution() const { return m_AllowDynamicResolution; }
    bool GetForceIntoRenderTexture() const { return m_ForceIntoRT; }
    void SetForceIntoRenderTexture(bool value) { m_ForceIntoRT = value; }
    bool GetUseOcclusionCulling() const { return m_OcclusionCulling; }
    void SetUseOcclusionCulling(bool value) { m_OcclusionCulling = value; }
    float GetStereoSeparation() const { return m_StereoSeparation; }
    float GetStereoConvergence() const { return m_StereoConvergence; }
    int32_t GetDepthTextureMode() const { return m_DepthTextureMode; }
    void SetDepthTextureMode(int32_t mode) { m_DepthTextureMode = mode; }
    // How the loops order opaque objects: 0 front to back unless the GPU removes hidden surfaces, 1
    // front to back, 2 without distance sorting. Not stored.
    int32_t GetOpaqueSortMode() const { return m_OpaqueSortMode; }
    void SetOpaqueSortMode(int32_t mode) { m_OpaqueSortMode = mode; }
    // Whether the deferred paths clear the stencil once the lights are drawn. Not stored.
    bool GetClearStencilAfterLightingPass() const { return m_ClearStencilAfterLightingPass; }
    void SetClearStencilAfterLightingPass(bool clear) { m_ClearStencilAfterLightingPass = clear; }
    int32_t GetCameraType() const { return m_CameraType; }
    // Replacement rendering used when culling: a Shader (the shader classes sit above the cameras).
    void SetReplacementShader(Object* shader, const char* tag);
    void ResetReplacementShader();
    Object* GetReplacementShader() const { return InstanceIDToObject(m_ReplacementShader); }
    const core::string& GetReplacementTag() const { return m_ReplacementTag; }
    void SetCameraType(int32_t type) { m_CameraType = type; }
    uint32_t GetEventMask() const { return m_EventMask; }
    void SetEventMask(uint32_t mask) { m_EventMask = mask; }
    const float* GetLayerCullDistances() const override { return m_LayerCullDistances; }
    void SetLayerCullDistances(const float distances[kNumLayers]);
    bool GetLayerCullSpherical() const override { return m_LayerCullSpherical; }
    void SetLayerCullSpherical(bool value) { m_LayerCullSpherical = value; }
    Vector3f GetVelocity() const override { return m_Velocity; }
    void UpdateVelocity();

    // The render texture (a RenderTexture: the texture classes sit above the cameras) or null.
    Object* GetTargetTexture() const;
    int32_t GetTargetTextureInstanceID() const { return m_TargetTexture; }
    // The texture the current render draws into.
    Object* GetCurrentTargetTexture() const { return m_CurrentTargetTexture; }
    // The texture the camera renders into this pass (a stack's intermediate target, else its own).
    void SetCurrentTargetTexture(Object* texture) { m_CurrentTargetTexture = texture; }
    void SetTargetTexture(Object* texture);
    void SetTargetBuffers(Object* texture, int32_t count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                          Object* const* textures);
    bool GetUsesExplicitTargetBuffers() const { return m_UsesExplicitTargetBuffers; }
    int32_t GetTargetColorBufferCount() const { return m_TargetColorBufferCount; }
    RenderSurfaceBase* GetTargetColorBuffer(int32_t index) const { return m_TargetColorBuffers[index]; }
    RenderSurfaceBase* GetTargetDepthBuffer() const { return m_TargetDepthBuffer; }

    // Render-texture release guards, called for every camera by the render-texture code.
    void OnRenderTextureSurfacesReleased(RenderSurfaceBase* surface, Object* texture);
    void OnRenderTextureDestroyed(Object* texture);

    // Matrices
    Matrix4x4f GetWorldToCameraMatrix() const override;
    void SetWorldToCameraMatrix(const Matrix4x4f& matrix);
    void ResetWorldToCameraMatrix();
    Matrix4x4f GetCameraToWorldMatrix() const override;
    Matrix4x4f GetProjectionMatrix() const override;
    void SetProjectionMatrix(const Matrix4x4f& matrix);
    void ResetProjectionMatrix();
    Matrix4x4f GetWorldToClipMatrix() const override;
    Matrix4x4f GetCullingMatrix() const;
    void SetCullingMatrix(const Matrix4x4f& matrix);
    void ResetCullingMatrix();
    Matrix4x4f GetCullingProjectionMatrix() const;
    void GetCullingProjectionWithNear(Matrix4x4f& out, float zNear) const;
    void CalculateProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fieldOfView, float aspect) const;
    Matrix4x4f GetNonJitteredProjectionMatrix() const;
    void SetNonJitteredProjectionMatrix(const Matrix4x4f& matrix);
    void SetNonJitteredViewProjection(const Matrix4x4f& matrix) { m_NonJitteredViewProjection = matrix; }
    const Matrix4x4f& GetPreviousViewProjection() const { return m_PreviousViewProjection; }
    const Matrix4x4f& GetNonJitteredViewProjection() const { return m_NonJitteredViewProjection; }
    void InitViewProjectionHistory();
    void UpdatePreviousViewProjection() { m_PreviousViewProjection = m_NonJitteredViewProjection; }
    float GetProjectionNear() const override;
    float GetProjectionFar() const override;
    float GetPhysicalFieldOfView() const { return m_PhysicalFieldOfView; }
    Vector2f GetPhysicalLensShift() const { return m_PhysicalLensShift; }
    void SaveMatrixState();
    void RestoreMatrixState();

    // Viewport
    Rectf GetNormalizedViewportRect() const { return m_NormalizedViewPortRect; }
    void SetNormalizedViewportRect(const Rectf& rect);
    Rectf GetCameraTargetRect(bool applyDynamicScale) const;
    Rectf GetScreenViewportRect(bool applyDynamicScale) const;
    RectInt GetScreenViewportRectInt(bool applyDynamicScale) const;
    void SetScreenViewportRect(const Rectf& rect);
    bool IsValidToRender() const;
    bool IsStereoEnabled() const { return false; }

    // Conversions (eye 2 is the camera's own matrices).
    Vector3f ScreenToWorldPoint(const Vector3f& p, int32_t eye = kEyeMono) const;
    void ScreenPointToRay(const Vector2f& p, Vector3f& origin, Vector3f& direction, int32_t eye = kEyeMono) const;
    Vector3f WorldToScreenPoint(const Vector3f& p, bool* inFront = nullptr, int32_t eye = kEyeMono) const;
    Vector3f WorldToViewportPoint(const Vector3f& p, int32_t eye = kEyeMono) const;
    Vector3f ViewportToWorldPoint(const Vector3f& p, int32_t eye = kEyeMono) const;
    Vector3f ScreenToViewportPoint(const Vector3f& p) const;
    Vector3f ViewportToCameraPoint(const Vector3f& p, int32_t eye = kEyeMono) const;
    void CalculateFrustumCorners(const Rectf& rect, float distance, int32_t eye, Vector3f out[4]) const;
    Vector2f GetFrustumSizeAtDistance(float distance) const;
    float GetFrustumWidthAtFarPlane() const;
    Vector3f GetLensShiftOffset() const;

    bool HasImplicitAspect() const { return m_ImplicitAspect; }

    // Culling and rendering
    // Culls with the camera's own settings; extraFlags join the request's flags.
    void Cull(CullResults& results, int32_t extraFlags);
    void CullWithReplacement(Object* replacementShader, int32_t replacementTag, CullResults& results);
    void CullWithParameters(const CameraCullRequest& request, CullResults& results, bool sendPreCull);
    // The path the render loops run: 0 vertex lit, 1 forward, 2 deferred lighting, 3 deferred shading.
    int32_t GetRenderingPath() const;
    uint64_t GetSceneCullingMask() const { return kDefaultSceneCullingMask; }
    // Hands valid results to camera rendering (a later layer's service).
    void Render(CullResults& results, int32_t renderFlags);

    // Camera rendering, defined by the rendering layer above the shaders and render textures.
    // Render flags: 1 render even while disabled, 4 bind the camera's target in SetupRender, 16 no
    // render-state save in the standalone render, 64 no pre- and post-render messages or GUI layer.
    enum
    {
        kRenderFlagWhenDisabled = 1 << 0,
        kRenderFlagSetTarget = 1 << 2,
        kRenderFlagNoStateSave = 1 << 4,
        kRenderFlagNoMessages = 1 << 6,
    };
    // What draws the culled scene between the camera's set-up and its closing steps.
    class PerformRenderFunction
    {
    public:
        virtual void operator()(Camera* camera, int32_t renderingPath, CullResults* results) = 0;
        virtual ~PerformRenderFunction() {}
    };
    // Runs the installed render loop when both camera and results are given.
    class DefaultPerformRenderFunction : public PerformRenderFunction
    {
    public:
        void operator()(Camera* camera, int32_t renderingPath, CullResults* results) override;
        static DefaultPerformRenderFunction& Get();
    };
    struct RenderMatrices
    {
        Matrix4x4f view;
        Matrix4x4f projection;
        Vector3f position;
        float stereoSeparation;
    };
    void Render(CullResults& results, ShaderPassContext& context, int32_t renderFlags,
                PerformRenderFunction* performRender);
    void DoRender(CullResults& results, int32_t renderFlags, PerformRenderFunction* performRender);
    // A render outside the frame's camera loop (reflection probes, render to cubemap): culls with the
    // replacement shader when given and renders with the default perform-render function, the
    // device's render state saved and restored around it unless flag 16.
    void StandaloneRender(int32_t renderFlags, Object* replacementShader, int32_t replacementTag);
    // Hands this camera alone to the active scriptable pipeline, with the guards, the GUI layer and
    // the end-of-camera command buffers of the built-in road; callback may be null.
    void RenderWithPipeline(ShaderPassContext& context, int32_t renderFlags,
                            void (*callback)(Camera& camera, void* userData), void* userData);
    // The first camera of a stack that does not clear colour starts from what the target already
    // shows: the target's pixels in the camera's rectangle are copied into the intermediate.
    void CopyTargetIntoIntermediate();
    // Renders the faces of the mask from the camera's position into a cube render texture, through a
    // temporary target; the camera's settings are put back. Defined with the cube passes.
    bool RenderToCubemap(Object* texture, int32_t faceMask);
    void SetupRender(ShaderPassContext& context, int32_t renderFlags);
    void SetupRender(ShaderPassContext& context, const RenderMatrices& matrices, int32_t renderFlags);
    RenderMatrices GetRenderMatrices() const;
    void SetActiveTarget();
    // The area of the current target the camera draws: the whole intermediate texture when it
    // renders into one, else its pixel rectangle.
    RectInt GetRenderTargetViewport() const;
    void SetCameraShaderProps(ShaderPassContext& context, const RenderMatrices& matrices);
    void Clear(bool colorOnly);
    void RenderSkybox();
    Material* GetSkyboxMaterial() const;
    void ExecuteCommandBuffers(int32_t event, ShaderPassContext& context, RenderNodeQueue* nodeQueue);
    void FireRenderObjectEvents(ShaderPassContext& context);
    void UpdateSceneBeforeRender();
    void RenderGUILayer(int32_t renderFlags);
    // Kind 4 the depth-normals texture, 3 the depth texture, 2 the current target, others the
    // current camera stack's target of that kind; null outside a stack.
    Object* GetRenderTarget(int32_t kind) const;
    int32_t GetSinglePassStereoMode() const { return 0; }
    CameraRenderingData* GetRenderingData() const { return m_RenderingData; }
    // Takes ownership; the previous data is destroyed.
    void SetRenderingData(CameraRenderingData* data);

    // Rendering state read by the render manager and the render loops.
    bool IsRendering() const { return m_IsRendering; }
    void SetIsRendering(bool value) { m_IsRendering = value; }
    bool IsStandaloneRendering() const { return m_IsStandaloneRendering; }
    bool IsCulling() const { return m_IsCulling; }

    // ICullingCamera
    bool HasUsableViewport() const override { return IsValidToRender(); }
    void CalculateCullingParameters(CullingParameters& parameters) const override;
    Rectf GetScreenViewportRect(bool applyDynamicScale, bool) const override
    {
        return GetScreenViewportRect(applyDynamicScale);
    }
    Matrix4x4f GetStereoWorldToClipMatrix(int) const override { return GetWorldToClipMatrix(); }
    float GetFarPlaneWorldWidth() const override { return GetFrustumWidthAtFarPlane(); }
    void BuildProjectionMatrix(Matrix4x4f& out, float zNear, float zFar, float fieldOfView,
                               float aspect) const override
    {
        CalculateProjectionMatrix(out, zNear, zFar, fieldOfView, aspect);
    }
    void CalculateFrustumPlanes(Plane planes[kPlaneFrustumCount], const Matrix4x4f& worldToClip,
                                float& farPlaneBaseTerm, bool rebuild, float distance) const override;
    void CalculateFarPlaneForCulling(Plane planes[kPlaneFrustumCount], const Matrix4x4f& cullingMatrix,
                                     float& farPlaneBaseTerm, bool forceExact, float farDistance) const;
    int32_t GetStereoState() const override { return 0; }
    bool GetCustomSceneCullingMask(uint64_t&) const override { return false; }
    int32_t GetInstanceID() const override { return Object::GetInstanceID(); }
    GameObject& GetGameObject() const override { return Vuruz::Component::GetGameObject(); }

private:
    void MarkProjectionDirty()
    {
        m_DirtyProjectionMatrix = true;
        m_DirtyCullingProjectionMatrix = true;
    }
    bool IsPhysical() const { return m_ProjectionMatrixMode == kProjectionMatrixModePhysical; }
    void ComputeImplicitProjection(Matrix4x4f& out) const;
    void ComputePhysicalProjection(Matrix4x4f& out) const;
    void UpdateGateFit();
    void UpdateFovFromFocalLength();
    bool Unproject(const Vector3f& screen, Vector3f& out) const;
    bool SendPreCull(const CameraCullRequest& request);
    // Without the services: the LOD group manager's selection and the renderer registry's lists.
    void ComputeLODForCulling(CullResults& results) const;
    void FillSourcesFromRegistry(CullResults& results) const;
    void PrepareCullResults(const CameraCullRequest& request, CullResults& results);

    // Serialized
    uint32_t m_ClearFlags;
    ColorRGBAf m_BackGroundColor;
    int32_t m_ProjectionMatrixMode;
    Vector2f m_SensorSize;
    Vector2f m_LensShift;
    int32_t m_GateFitMode;
    float m_FocalLength;
    Rectf m_NormalizedViewPortRect;
    float m_NearClip;
    float m_FarClip;
    float m_FieldOfView;
    bool m_Orthographic;
    float m_OrthographicSize;
    float m_Depth;
    uint32_t m_CullingMask;
    int32_t m_RenderingPath;
    int32_t m_TargetTexture; // instance ID of the render texture
    int32_t m_TargetDisplay;
    int32_t m_TargetEye;
    bool m_HDR;
    bool m_AllowMSAA;
    bool m_AllowDynamicResolution;
    bool m_ForceIntoRT;
    bool m_OcclusionCulling;
    float m_StereoConvergence;
    float m_StereoSeparation;

    // View state; the getters refresh the caches.
    mutable Matrix4x4f m_WorldToCameraMatrix;
    bool m_ImplicitWorldToCameraMatrix;
    mutable Matrix4x4f m_ProjectionMatrix;
    mutable bool m_DirtyProjectionMatrix;
    mutable Matrix4x4f m_WorldToClipMatrix;
    mutable Matrix4x4f m_CullingProjectionMatrix;
    mutable bool m_DirtyCullingProjectionMatrix;
    bool m_ImplicitCullingProjectionMatrix;
    mutable Matrix4x4f m_CullingMatrix;
    bool m_ImplicitCullingMatrix;
    float m_Aspect;
    bool m_ImplicitAspect;
    float m_PhysicalFieldOfView;
    Vector2f m_PhysicalLensShift;

    Matrix4x4f m_PreviousViewProjection;
    Matrix4x4f m_NonJitteredViewProjection;
    Matrix4x4f m_NonJitteredProjection;
    bool m_ExplicitNonJitteredProjection;

    struct SavedMatrixState
    {
        Matrix4x4f view;
        Matrix4x4f projection;
        Matrix4x4f cullingProjection;
        bool implicitView;
        int32_t projectionMode;
        bool implicitCullingProjection;
    };
    SavedMatrixState m_SavedMatrixState;

    RenderSurfaceBase* m_TargetColorBuffers[kMaxColorBuffers];
    int32_t m_TargetColorBufferCount;
    RenderSurfaceBase* m_TargetDepthBuffer;
    Object* m_TargetBufferTextures[kMaxColorBuffers];
    bool m_UsesExplicitTargetBuffers;
    Object* m_CurrentTargetTexture;

    int32_t m_ReplacementShader; // instance ID
    core::string m_ReplacementTag;
    uint32_t m_EventMask;
    float m_LayerCullDistances[kNumLayers];
    bool m_LayerCullSpherical;
    int32_t m_DepthTextureMode;
    int32_t m_OpaqueSortMode = 0;
    bool m_ClearStencilAfterLightingPass = false;
    Vector3f m_Velocity;
    Vector3f m_LastPosition;
    int32_t m_TransparencySortMode;
    Vector3f m_TransparencySortAxis;
    int32_t m_CameraType;

    bool m_IsRendering;
    bool m_IsStandaloneRendering;
    bool m_IsCulling;
    CameraRenderingData* m_RenderingData;

    void PrepareRender(CullResults& results);
    void FinishRender(int32_t renderFlags);
};
