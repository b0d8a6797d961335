#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Camera;
class GfxDevice;
class Material;
class SharedLightState;
class ShadowMapJobHeader;
class VisibleLightSet;
struct CameraLoopContext;
struct LightShadowData;
struct VisibleLightData;

// Layers that some light does not light, with the stencil bit each of the first four got (-1 none).
// The deferred loop fills it; the lighting passes read it.
struct DeferredLayerStencilTable
{
    uint32_t mask;
    int32_t bits[32];
    int32_t count;
};

// One light to draw: its culling record, the shadow job made for it, or the camera's cached shadow.
struct DeferredLightRecord
{
    const VisibleLightData* light; // null: an empty record
    ShadowMapJobHeader* shadowJob;
    const LightShadowData* cachedShadow;
};

// The lights of one lighting run; the main light stands apart and is drawn last.
struct DeferredLightList
{
    DeferredLightRecord* records;
    DeferredLightRecord mainRecord;
    uint32_t count;
};

// The lights come from context.cullingOutput's visible lights, cached shadows from
// context.shadowDataCache (a LightShadowCache, may be null). No light gets a shadow job while
// receiverBounds is empty.
void BuildDeferredLightList(DeferredLightList& outList, CameraLoopContext& context, const MinMaxAABB& receiverBounds);
// Drops every job (after its caster queue's fences) and frees the records; the list is left empty.
void ReleaseDeferredLightList(DeferredLightList& list);

// The stencil bits of the layers the light does not light.
uint32_t LayerStencilMaskForLight(uint32_t cullingMask, const DeferredLayerStencilTable& layerStencilTable);
// The layers that some light does not light; lights with a zero mask do not count.
uint32_t LightCulledLayerMask(const VisibleLightSet& activeLights);

// Draws the light's shape with the current pass: a quad for directional and area lights or when
// asQuad is set, else the built-in pyramid (spot) or sphere (point) mesh.
void DrawLightShape(GfxDevice& device, const Camera& camera, const DeferredLightRecord& lightRecord,
                    const Vector3f& lightPosition, const Matrix4x4f& lightMatrix, bool asQuad, uint32_t passChannels);

// Resolves the three built-in light meshes whose stored IDs no longer name an object.
void LoadLightMeshes();
// Instance ID of "icosahedron.fbx", "icosphere.fbx" or "pyramid.fbx" (0 when not found).
enum DeferredLightMesh : int32_t
{
    kLightMeshIcosahedron = 0,
    kLightMeshIcosphere = 1,
    kLightMeshPyramid = 2,
    kLightMeshCount = 3,
};
int32_t GetLightMeshInstanceID(DeferredLightMesh mesh);

// "_LightTexture0": the light's cookie, else the scene's default spot cookie.
void BindLightCookie(const SharedLightState& light, Material& material);
