#pragma once
#include <cstdint>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraEvent.h"
#include "Runtime/Camera/CommandBufferEventLists.h"
#include "Runtime/Camera/ImageEffects.h"
#include "Runtime/Camera/PixelRect.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

class CameraStackState;
class CullResults;
class Light;
class GfxDevice;
class Material;
class RendererSceneSnapshot;
class ShaderPassContext;

// What camera rendering takes from the layers that come later (render loops, depth textures, the GUI
// layer, realtime GI, scripting, render settings). A null entry skips its step.
struct CameraRenderingHooks
{
    // The render loop behind the default perform-render function.
    void (*doRenderLoop)(Camera& camera, int32_t renderingPath, CullResults& results);
    // The render loop's per-camera job data from the results' scene snapshot.
    void (*prepareRenderLoop)(Camera& camera, CullResults& results);
    // The depth and depth-normals textures the camera asks for (events 0 to 3 around them).
    void (*updateDepthTextures)(Camera& camera, CullResults& results, RendererSceneSnapshot* scene,
                                int32_t renderFlags);
    // Returns the depth textures and the shadow cache's textures.
    void (*releaseTempRenderTextures)(Camera& camera);
    // The managed camera callbacks after "OnPreRender" and "OnPostRender".
    void (*managedPreRender)(Camera& camera);
    void (*managedPostRender)(Camera& camera);
    // The enabled GUILayer on the camera's game object draws, for the culling mask in the pixel rectangle.
    void (*renderGUILayer)(Camera& camera, uint32_t cullingMask, const RectInt& pixelRect);
    // Particles, renderer updates, changed lights and proxy volumes before a camera renders.
    void (*updateSceneBeforeRender)();
    // Realtime GI update after a camera rendered.
    void (*updateRealtimeGI)(Camera& camera);
    // The render settings' skybox material and sun light for a scene mask.
    Material* (*getSkyboxMaterial)();
    Light* (*getSun)(uint64_t sceneMask);
    // A reflection probe is being rendered (the sky then sees no sun colour).
    bool (*isRenderingReflectionProbe)();
    // The colour format of camera-sized temporaries (the render loops' choice); without it
    // ARGBHalf (2) for HDR, else ARGB32 (0).
    int32_t (*chooseCameraHDRFormat)(bool hdr, bool restrictOnRenderer8, bool skip1010102);
    // The player's before-present render hooks, run by a standalone render of a camera of type other than 4.
    void (*beforePresentRender)(Camera& camera);
};

// The device and render-manager state a standalone render puts back.
struct CameraRenderStateBackup
{
    GfxRectInt viewport;
    GfxRectInt scissor;
    bool scissorEnabled;
    // 0 for the back buffer.
    int32_t activeTextureInstanceID;
    bool sRGBWrite;
    Camera* currentCamera;
    CameraStackState* currentStack;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
    // The global "_CameraDepthTexture" and "_CameraDepthNormalsTexture" records as they were; a
    // property the sheet did not have yet is put back unbound.
    struct GlobalTextureRecord
    {
        bool present;
        ShaderTextureEntry entry;
    };
    GlobalTextureRecord depthTexture;
    GlobalTextureRecord depthNormalsTexture;
};
void SaveCameraRenderState(CameraRenderStateBackup& backup, const ShaderPassContext& context);
void RestoreCameraRenderState(const CameraRenderStateBackup& backup, ShaderPassContext& context);

void SetCameraRenderingHooks(const CameraRenderingHooks& hooks);
const CameraRenderingHooks& GetCameraRenderingHooks();

// Installs Camera::Render with the process-wide pass context and the default perform-render
// function as the camera service; the remove puts the previous service back.
void InstallCameraRendering();
void RemoveCameraRendering();

// A native callback of a camera: kind 1 runs at camera event 10, kind 0 at 16, kind 2 at 17, each
// before that event's command buffers.
struct CameraRenderCallback
{
    void (*function)(Camera& camera, void* userData);
    void* userData;
    int32_t kind;
};

// The rendering layer's per-camera record: command buffers of the 25 camera events, the native
// render callbacks, the image effects and the depth textures of the current render.
class CameraRenderData : public CameraRenderingData
{
public:
    CameraRenderData() : commandBuffers(CommandBufferEventLists::kCameraEventCount), renderCallbacks(kMemRenderer) {}

    CommandBufferEventLists commandBuffers;
    dynamic_array<CameraRenderCallback> renderCallbacks;
    ImageEffectLists imageEffects;
    Object* depthTexture = nullptr;
    Object* depthNormalsTexture = nullptr;
};

// The camera's record, made on first use.
CameraRenderData& GetCameraRenderData(Camera& camera);

// Image effects of a camera, in their lists' order.
void AddCameraImageEffect(Camera& camera, const ImageEffectEntry& entry);
void RemoveCameraImageEffect(Camera& camera, const ImageEffectEntry& entry);
bool CameraHasImageEffects(const Camera& camera);

