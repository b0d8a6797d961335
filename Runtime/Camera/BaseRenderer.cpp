/*
 * Gives a drawable its neutral starting state and reports a single renderer to the visibility
 * callbacks of its type, passing the current camera's data; without a current camera nothing is
 * called.
 */
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

BaseRenderer::BaseRenderer(uint32_t rendererType)
    : transformType(0), transformFrame(0), staticBatchFirstSubMesh(0), staticBatchSubMeshCount(0),
      // Sorting layer 0, order 0; no sorting group.
      sortingKey(static_cast<int32_t>(0x80008000u)),
      packedValue32(0xFFFFF000u), lightmapScaleOffset{1, 1, 0, 0}, realtimeLightmapScaleOffset{1, 1, 0, 0},
      lightmapIndex(0xFFFF), realtimeLightmapIndex(0xFFFF),
      // Shadows on, receive shadows, per-object motion vectors, dynamic occludee.
      typeAndFlags((rendererType & 0x3Fu) | 0x40540u), renderingLayerMask(1), rendererPriority(0), m_SceneHandle(-1)
{
    worldMatrix.SetIdentity();
    secondMatrix.SetIdentity();
    worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    localBounds = worldBounds;
}

BaseRenderer::~BaseRenderer() = default;

void BaseRenderer::RendererWillRender()
{
    Camera* camera = GetRenderManager().GetCurrentCamera();
    const uint32_t type = GetRendererType();
    // The type comes from six bits and can reach 63, so it is checked before it indexes the
    // callback table.
    if (camera == nullptr || type >= kVisibilityCallbackTypeCount)
        return;
    CameraRenderInfo info;
    MakeCameraRenderInfo(info, *camera, camera->GetWorldToCameraMatrix());
    // The callbacks take an array of renderers, so this one goes in as an array of length 1.
    BaseRenderer* self = this;
    GetGlobalCallbacks().rendererTypeCallbacks[type].Invoke(&self, 1, &info);
}
