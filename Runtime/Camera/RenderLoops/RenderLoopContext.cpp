/*
 * Builds, fills and releases the reference-counted context of one camera render, and turns the
 * culled node queue into an opaque and a transparent draw list. CreateCameraLoopContext puts
 * neutral values in place, SetupContextCamera overwrites them with the camera's matrices and
 * sorting settings, and BuildDrawLists reads those for its distances, so it has to come after the
 * set-up. The lists leave here in queue order with their sort keys filled in but not yet sorted.
 * The holder owns one reference on the context, and the context owns one on the culling output
 * whose queues it points into.
 */
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include <cmath>
#include <new>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraStackState.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/LightmapBinding.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererSceneSnapshot.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/SortingGroupRegistry.h"
#include "Runtime/Shaders/ApplyPass.h"
#include "Runtime/Shaders/MaterialSharedData.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderForm/ShaderFormShader.h"

namespace
{
const uint32_t kCastShadowsOnly = 3;

// With a sheet per material the slot picks its own info word, otherwise all slots share the
// node's. The slot is not range-checked, so it must be below materialCount.
uint32_t SheetInfoOf(const RenderNode& node, int32_t slot)
{
    if (node.HasPropertySheetArray())
        return node.perMaterialPropertySheets[slot].info;
    return node.propertySheetsInfo;
}
} // namespace

int32_t GetShaderRenderQueue(Shader* shader, int32_t subShader)
{
    const ShaderFormShader* form = shader != nullptr ? shader->GetShaderFormShader() : nullptr;
    // A shader object without a form counts like a null one; 2000 lies below
    // kLastOpaqueRenderQueue, so its draws land in the opaque list.
    if (form == nullptr)
        return 2000;
    if (subShader < 0)
        return form->m_RenderQueue;
    return form->GetSubShaderRenderQueue(subShader);
}

void CameraLoopContext::Release()
{
    // fetch_sub returns the count before the drop, so only the caller that sees 1 goes on to
    // destroy. The acquire-release order makes the other holders' writes visible to it first.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (cullingOutput != nullptr)
        cullingOutput->Release();
    // The label is a member, so it is copied out before the destructor ends the object's life; the
    // free still needs it.
    const MemLabelId ownLabel = label;
    this->~CameraLoopContext();
    FreeWithLabel(this, ownLabel);
}

CameraRenderLoop* CreateCameraRenderLoop()
{
    // Labelled memory with the object built in place: it has to go back through
    // DeleteCameraRenderLoop, not a plain delete.
    void* memory = MallocWithLabel(sizeof(CameraRenderLoop), kMemRenderer, 16, __FILE__, __LINE__);
    CameraRenderLoop* holder = new (memory) CameraRenderLoop();
    holder->context = nullptr;
    holder->opaqueImageFilters = nullptr;
    holder->imageFilters = nullptr;
    return holder;
}

void DeleteCameraRenderLoop(CameraRenderLoop* holder)
{
    if (holder == nullptr)
        return;
    if (holder->context != nullptr)
        ReleaseCameraLoopContext(*holder);
    holder->~CameraRenderLoop();
    FreeWithLabel(holder, kMemRenderer);
}

CameraLoopContext* CreateCameraLoopContext(Camera* camera, RendererSceneSnapshot* cullingOutput,
                                           CameraRenderLoop& holder)
{
    // A holder has one context at most. A leftover is released before its slot is overwritten, or
    // its reference would be lost.
    if (holder.context != nullptr)
        ReleaseCameraLoopContext(holder);
    void* memory = MallocWithLabel(sizeof(CameraLoopContext), kMemTempJobAlloc, 16, __FILE__, __LINE__);
    CameraLoopContext* context = new (memory) CameraLoopContext();
    context->label = kMemTempJobAlloc;
    // Relaxed is enough here, as no other thread can know the context yet.
    context->refCount.store(1, std::memory_order_relaxed);
    context->camera = camera;
    context->cullResults = nullptr;
    context->shadowDataCache = nullptr;
    context->worldToCamera.SetIdentity();
    for (float& value : context->pixelRect)
        value = 0.0f;
    context->cameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    context->transparencySortAxis = Vector3f(0.0f, 0.0f, 1.0f);
    context->cameraType = 0;
    // A concrete mode instead of the default one, because ComputeSortDistance writes nothing for
    // mode 0.
    context->transparencySortMode = kTransparencySortPerspective;
    context->hasReplacementShader = false;
    context->rendererUpdateCounter = 0;
    context->stackTargetType = 0;
    context->cullingOutput = cullingOutput;
    context->nodeQueue = nullptr;
    context->commandBufferNodeQueue = nullptr;
    // Both queues are members of the snapshot, so the pointers hold only as long as the reference
    // taken here. Without a snapshot they stay null and BuildDrawLists returns at once.
    if (cullingOutput != nullptr)
    {
        cullingOutput->AddRef();
        context->nodeQueue = &cullingOutput->mainQueue;
        context->commandBufferNodeQueue = &cullingOutput->secondQueue;
    }
    context->opaqueList.set_memory_label(kMemTempJobAlloc);
    context->transparentList.set_memory_label(kMemTempJobAlloc);
    RenderManager* manager = GetRenderManagerPtr();
    if (manager != nullptr && manager->GetCurrentCameraStack() != nullptr)
        context->stackTargetType = manager->GetCurrentCameraStack()->GetTargetType();
    // This is the address of the holder's own field, so the holder must stay where it is while the
    // context is attached.
    context->ownerSlot = &holder.context;
    holder.context = context;
    return context;
}

void ReleaseCameraLoopContext(CameraRenderLoop& holder)
{
    // The grab textures of the render go back to the pool with the render.
    ReleaseGrabTextures();
    CameraLoopContext* context = holder.context;
    // The holder is emptied before the reference is dropped, so it never points at a destroyed
    // context. A job with its own reference can keep the context alive past this call, which is
    // why ownerSlot is cleared too.
    holder.context = nullptr;
    if (context != nullptr)
    {
        context->ownerSlot = nullptr;
        context->Release();
    }
}

void SetupContextCamera(CameraLoopContext& context, bool hasReplacementShader)
{
    Camera& camera = *context.camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetCameraToWorldMatrix().GetPosition();
    const Rectf rect = camera.GetScreenViewportRect(false);
    context.pixelRect[0] = rect.x;
    context.pixelRect[1] = rect.y;
    context.pixelRect[2] = rect.width;
    context.pixelRect[3] = rect.height;
    context.cameraType = camera.GetCameraType();
    int32_t mode = kTransparencySortDefault;
    Vector3f axis(0.0f, 0.0f, 1.0f);
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
    {
        mode = settings->GetTransparencySortMode();
        axis = settings->GetTransparencySortAxis();
    }
    // The default is resolved once per set-up: an orthographic camera sorts by view depth, any
    // other by distance from its position.
    if (mode == kTransparencySortDefault)
        mode = camera.GetOrthographic() ? kTransparencySortOrthographic : kTransparencySortPerspective;
    context.transparencySortMode = mode;
    context.transparencySortAxis = axis;
    context.hasReplacementShader = hasReplacementShader;
}

// Each mode gives a key that is larger for what sorts nearer, and a positive bias pushes an object
// farther away.
void ComputeSortDistance(const CameraLoopContext& context, const Vector3f& center, float& outDistanceKey,
                         float& outViewZ, float distanceBias)
{
    const Matrix4x4f& m = context.worldToCamera;
    const float viewZ = m.Get(2, 0) * center.x + m.Get(2, 1) * center.y + m.Get(2, 2) * center.z + m.Get(2, 3);
    switch (context.transparencySortMode)
    {
    case kTransparencySortPerspective:
    {
        const Vector3f offset = center - context.cameraPosition;
        const float d2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        // Squared distances order the same way as distances, so the square root is spent only when
        // a bias has to be added.
        if (distanceBias == 0.0f)
            outDistanceKey = -d2;
        else
        {
            // The sign of l survives the squaring, so the order stays right when the bias exceeds
            // the distance. At distance 5 a bias of 2 gives l = 7 and key -49; a bias of -8 gives
            // l = -3 and key 9, nearer than any unbiased object, whose key is at most 0.
            const float l = std::sqrt(d2) + distanceBias;
            outDistanceKey = l >= 0.0f ? -(l * l) : l * l;
        }
        break;
    }
    case kTransparencySortOrthographic:
        // View z is negative in front of the camera: z -10 with bias 2 gives -12, behind an
        // unbiased object at -11.
        outDistanceKey = viewZ - distanceBias;
        break;
    case kTransparencySortCustomAxis:
    {
        const Vector3f& axis = context.transparencySortAxis;
        outDistanceKey = -(center.x * axis.x + center.y * axis.y + center.z * axis.z + distanceBias);
        break;
    }
    default:
        // Both outputs keep what the caller put in them, so they need a value beforehand.
        return;
    }
    outViewZ = viewZ;
}

const AABB& GetRenderNodeReceiverBounds(const RenderNode& node)
{
    // For this node kind customData is read as an AABB, so one has to lie at that address; null
    // falls back to the world bounds.
    if (node.nodeKind == RenderNode::kNodeKindBoundsInCustomData && node.customData != nullptr)
        return *static_cast<const AABB*>(node.customData);
    return node.worldAABB;
}

bool IsWithinShadowDistance(const CameraLoopContext& context, const DrawListEntry& entry, const RenderNode& node,
                            float shadowDistance)
{
    // The camera's view axis in world space is the third row of the world-to-camera matrix.
    const Matrix4x4f& view = context.worldToCamera;
    const Vector3f& extent = node.worldAABB.extent;
    // The absolute values pick the box corner that reaches farthest along the axis, whatever its
    // direction. With axis (0, 0, -1) and extent (1, 2, 3) the reach is 3, so an entry at depth 12
    // is still within a shadow distance of 10.
    const float reach = std::fabs(view.Get(2, 0)) * extent.x + std::fabs(view.Get(2, 1)) * extent.y +
                        std::fabs(view.Get(2, 2)) * extent.z;
    return entry.depth - reach <= shadowDistance || entry.depth <= shadowDistance;
}

bool UseOpaqueDistanceSort(const CameraLoopContext& context)
{
    const int32_t mode = context.camera != nullptr ? context.camera->GetOpaqueSortMode() : 0;
    if (mode == 1)
        return true;
    if (mode == 2)
        return false;
    return !GetGraphicsCaps().gles.hasHiddenSurfaceRemoval;
}

// Entries are appended and the lists are not cleared, so a second call on the same context would
// add the draws again.
void BuildDrawLists(CameraLoopContext& context, Shader* replacementShader, int32_t replacementTag)
{
    if (context.nodeQueue == nullptr)
        return;
    const RenderNodeQueue& queue = *context.nodeQueue;
    // Only the leading renderer nodes are read, and the smaller count keeps the loop inside the
    // queue.
    const uint32_t nodeCount = queue.rendererNodeCount < queue.GetNodeCount() ? queue.rendererNodeCount
                                                                              : queue.GetNodeCount();
    const ReplacementShader replacement = {replacementShader, replacementTag};
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const RenderNode& node = queue.GetNode(i);
        if (((node.rendererFlags >> RenderNode::kShadowCastingShift) & 3) == kCastShadowsOnly)
            continue;
        Vector3f center = node.worldAABB.center;
        int32_t sortingValue = node.sortingKey;
        // A node in a sorting group sorts at its group's place and with its group's value.
        const uint32_t group = node.sortingGroup >> 12;
        // The group index is the upper 20 bits, so 0x5003 means group 5. An index outside the
        // snapshot's array leaves the node its own centre and value.
        if (group != kNoSortingGroup && context.cullingOutput != nullptr &&
            context.cullingOutput->sortingGroups != nullptr && group < context.cullingOutput->sortingGroupCount)
        {
            const SortingGroupSortData& data = context.cullingOutput->sortingGroups[group];
            center = Vector3f(data.position[0], data.position[1], data.position[2]);
            sortingValue = static_cast<int32_t>(data.key);
        }
        float distanceKey = 0.0f;
        float viewZ = 0.0f;
        ComputeSortDistance(context, center, distanceKey, viewZ, node.sortDistanceBias);
        for (int32_t slot = 0; slot < node.materialCount; ++slot)
        {
            const RenderNodeMaterial& material = node.materials[slot];
            if (material.shared == nullptr)
                continue;
            Shader* ownShader = material.shared->m_ShaderObject;
            DrawListEntry entry;
            entry.subShaderIndex = kNoReplacementSubShader;
            int32_t subShader = -1;
            if (replacementShader != nullptr)
            {
                subShader = GetReplacementSubShaderIndex(ownShader, replacement, material.shared->m_TagMap);
                // The replacement shader has no subshader for this material, so the slot is not
                // drawn at all.
                if (subShader < 0)
                    continue;
                entry.subShaderIndex = static_cast<uint16_t>(subShader);
            }
            // A material's own queue wins even under a replacement shader; a negative one means
            // unset and asks the shader that will draw.
            int32_t renderQueue = material.customRenderQueue;
            if (renderQueue < 0)
                renderQueue = replacementShader != nullptr ? GetShaderRenderQueue(replacementShader, subShader)
                                                           : GetShaderRenderQueue(ownShader, -1);
            const bool instancing = material.shared->HasFlag(SharedMaterialData::kInstancingVariants);
            entry.shader = replacementShader != nullptr ? replacementShader : ownShader;
            // The shift keeps the low 12 bits of the instance ID, so the key groups materials
            // without identifying them. The low 20 bits take the sheet info without its lowest
            // bit: ID 5 and info 0x46 give 0x500023. Instancing materials leave them zero, so
            // differing sheets do not split their draws.
            entry.materialSortKey = static_cast<uint32_t>(material.shared->m_OwnerInstanceID) << 20;
            if (!instancing)
                entry.materialSortKey |= (SheetInfoOf(node, slot) >> 1) & 0xFFFFF;
            entry.nodeIndex = i;
            entry.renderQueue = static_cast<int16_t>(renderQueue);
            const int32_t batchCount = node.staticBatchSubMeshCount;
            // Slots beyond the batch's sub-meshes repeat the last one: with first sub-mesh 4 and a
            // count of 2, slots 0, 1 and 2 draw 4, 5 and 5.
            const int32_t offset = batchCount == 0 || slot < batchCount ? slot : batchCount - 1;
            entry.subMeshIndex = static_cast<uint16_t>(node.staticBatchFirstSubMesh + offset);
            entry.rendererPriority = node.rendererPriority;
            entry.materialIndex = static_cast<uint16_t>(slot << 1);
            entry.distanceKey = distanceKey;
            entry.depth = -viewZ;
            // The sub-mesh fills the low 16 bits under the batch key; 0 marks a material without
            // instancing.
            entry.instancingKey = instancing ? ((node.batchKey << 16) | entry.subMeshIndex) : 0;
            entry.sortingValue = sortingValue;
            entry.sortingGroup = node.sortingGroup;
            if (renderQueue <= kLastOpaqueRenderQueue)
                context.opaqueList.push_back(entry);
            else
                context.transparentList.push_back(entry);
        }
    }
}
