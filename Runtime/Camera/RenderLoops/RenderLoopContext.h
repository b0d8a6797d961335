#pragma once
#include <atomic>
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class CullResults;
class RenderNodeQueue;
class RendererSceneSnapshot;
class Shader;
struct AABB;

// One draw of one render node's material slot, as the loops sort and draw it.
struct DrawListEntry
{
    Shader* shader;
    uint32_t materialSortKey;
    uint32_t nodeIndex;
    int16_t renderQueue;
    uint16_t subMeshIndex;
    uint16_t subShaderIndex; // 0xFFFF without a replacement shader
    int32_t rendererPriority;
    uint16_t materialIndex; // slot in bits 1-15
    float distanceKey;      // larger is nearer in the sort sense
    float depth;            // view-space, positive in front
    uint32_t instancingKey;
    int32_t sortingValue;
    uint32_t sortingGroup;

    uint32_t GetMaterialSlot() const { return materialIndex >> 1; }
};

typedef dynamic_array<DrawListEntry> DrawList;

enum TransparencySortMode : int32_t
{
    kTransparencySortDefault = 0,
    kTransparencySortPerspective = 1,
    kTransparencySortOrthographic = 2,
    kTransparencySortCustomAxis = 3,
};

constexpr int32_t kLastOpaqueRenderQueue = 2500;
constexpr uint16_t kNoReplacementSubShader = 0xFFFF;

struct CameraLoopContext;

// The camera's holder of its current render's context and its image-effect lists.
struct CameraRenderLoop
{
    CameraLoopContext* context;
    void* opaqueImageFilters;
    void* imageFilters;
};

// Everything the loops of one camera render read; reference counted so that loop jobs may hold it.
class RenderTexture;

struct CameraLoopContext
{
    MemLabelId label;
    std::atomic<int32_t> refCount;
    Camera* camera;
    CullResults* cullResults;
    void* shadowDataCache;
    Matrix4x4f worldToCamera;
    float pixelRect[4];
    Vector3f cameraPosition;
    Vector3f transparencySortAxis;
    int32_t cameraType;
    int32_t transparencySortMode;
    bool hasReplacementShader;
    int32_t rendererUpdateCounter;
    int32_t stackTargetType;
    RendererSceneSnapshot* cullingOutput;
    RenderNodeQueue* nodeQueue;
    RenderNodeQueue* commandBufferNodeQueue;
    DrawList opaqueList;
    DrawList transparentList;
    // The depth and depth-normals textures a deferred or pre-pass loop made (null: none), completed
    // with the forward-drawn objects afterwards; the flag says the depth texture is the deferred
    // depth buffer itself.
    RenderTexture* loopDepthTexture = nullptr;
    RenderTexture* loopDepthNormalsTexture = nullptr;
    bool loopDepthTextureFlag = false;
    CameraLoopContext** ownerSlot;

    void AddRef() { refCount.fetch_add(1, std::memory_order_relaxed); }
    // Destroys the context (dropping its culling-output reference) at zero.
    void Release();
};

CameraRenderLoop* CreateCameraRenderLoop();
void DeleteCameraRenderLoop(CameraRenderLoop* holder);

// A new context for the camera's render (one reference, held by the holder); the context takes a
// reference on the culling output.
CameraLoopContext* CreateCameraLoopContext(Camera* camera, RendererSceneSnapshot* cullingOutput,
                                           CameraRenderLoop& holder);
void ReleaseCameraLoopContext(CameraRenderLoop& holder);

// Camera matrices, position, rectangle and transparency sorting of the context.
void SetupContextCamera(CameraLoopContext& context, bool hasReplacementShader);
// Distance sorting of opaque objects pays only without hidden-surface removal on the GPU (the camera's
// opaque sort mode 0), or when the camera asks for it (1); mode 2 never sorts by distance. A context
// without a camera has mode 0.
bool UseOpaqueDistanceSort(const CameraLoopContext& context);
// Writes nothing for a sort mode outside 1 to 3.
void ComputeSortDistance(const CameraLoopContext& context, const Vector3f& center, float& outDistanceKey,
                         float& outViewZ, float distanceBias);

// The render queue of a shader's subshader (-1: the shader's own); 2000 without a shader.
int32_t GetShaderRenderQueue(Shader* shader, int32_t subShader);

// Opaque (queue up to 2500) and transparent entries of every node of the context's queue that is
// not shadows-only, in queue order. replacementShader may be null.
void BuildDrawLists(CameraLoopContext& context, Shader* replacementShader, int32_t replacementTag);

// Sort-key helpers shared by the loops; inline, as every draw and sort row reads it.
inline uint32_t GetRenderNodeLightmapWord(const RenderNode& node)
{
    return static_cast<uint32_t>(node.lightmapIndex) | (static_cast<uint32_t>(node.realtimeLightmapIndex) << 16);
}

// What a node's shadow receiving covers: its world bounds, or the bounds its custom data keeps.
const AABB& GetRenderNodeReceiverBounds(const RenderNode& node);
// The entry reaches into the shadow distance: its view depth, or that depth less the reach of its
// bounds along the view axis, is at most the distance.
bool IsWithinShadowDistance(const CameraLoopContext& context, const DrawListEntry& entry, const RenderNode& node,
                            float shadowDistance);
inline uint8_t DistanceKeyTopByte(float key)
{
    uint32_t bits;
    static_assert(sizeof(bits) == sizeof(key), "float keys are 32-bit");
    __builtin_memcpy(&bits, &key, sizeof(bits));
    return static_cast<uint8_t>(bits >> 24);
}
