#include "Runtime/Camera/BaseRenderer.h"

BaseRenderer::BaseRenderer(uint32_t rendererType)
    : transformType(0), transformFrame(0), staticBatchFirstSubMesh(0), staticBatchSubMeshCount(0),
      // Sorting layer 0, order 0; no sorting group.
      sortingKey(static_cast<int32_t>(0x80008000u)), sortingGroup(0xFFFFF000u), lightmapScaleOffset{1, 1, 0, 0},
      realtimeLightmapScaleOffset{1, 1, 0, 0}, lightmapIndex(0xFFFF), realtimeLightmapIndex(0xFFFF),
      // Shadows on, receive shadows, per-object motion vectors, dynamic occludee.
      typeAndFlags((rendererType & 0x3Fu) | 0x40540u), renderingLayerMask(1), rendererPriority(0), m_SceneHandle(-1)
{
    worldMatrix.SetIdentity();
    prevWorldMatrix.SetIdentity();
    worldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    localBounds = worldBounds;
}

BaseRenderer::~BaseRenderer() = default;
