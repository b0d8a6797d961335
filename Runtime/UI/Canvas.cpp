/*
 * Keeps a tree of UI canvases in step with the transform hierarchy, places root canvases on the
 * display or before a camera, and flags render data when it must be rebuilt. Display and scale
 * values come from the root; sorting and pixel-perfect values come from the nearest canvas that
 * overrides them. A canvas belongs in the manager's list when it is a root or overrides sorting,
 * otherwise in its parent's nested list. AddToManager and RemoveFromManager frame its active time,
 * and hierarchy messages repeat the parent search in between. InitializeClass registers the change
 * systems these steps rely on.
 */
#include "Runtime/UI/Canvas.h"
#include <algorithm>
#include <cmath>
#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptableRenderPipeline.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Transform/TransformHierarchyChangeDispatch.h"
#include "Runtime/UI/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UI/CanvasGeometryBuffers.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UIStructs.h"

namespace UI
{
namespace
{
// Floor for both setters that take a scale. The scale factor is a divisor in UpdateRectTransform,
// so it must not reach zero.
constexpr float kMinimumScale = 0.0001f;
// Read back when stored data predates the channel field: uv1, normal and tangent.
constexpr int32_t kChannelsOfVersion2 = kCanvasChannelTexCoord1 | kCanvasChannelNormal | kCanvasChannelTangent;
// The pipeline's default-material kinds for UI and for UI with a separate alpha texture.
constexpr int32_t kPipelineUIMaterial = 4;
constexpr int32_t kPipelineUIETC1Material = 6;
// Awake mode bits as the object model passes them.
constexpr int32_t kAwakeBit1 = 1, kAwakeBit2 = 2, kAwakeBit4 = 4, kAwakeBit8 = 8, kAwakeValueEdit = 16;

// The three system indices are shared by all canvases. -1 means not registered, and
// SetChangeInterest skips any index below zero.
int32_t s_TRSChangeSystem = -1;
int32_t s_SiblingChangeSystem = -1;
int32_t s_ParentHierarchySystem = -1;
// Shared fallback materials, looked up on first need and dropped again in CleanupClass.
PPtr<Material> s_DefaultMaterial;
PPtr<Material> s_ETC1Material;

// Runs during static initialisation, so the factory, size and class callbacks are known before any
// canvas is made. The constructor mentions the flag, which counts as a use of it.
const bool s_CanvasHooksSet = SetNativeClassHooks(
    TypeRecords::Canvas, NativeClassHooks{&NativeObjectFactory<Canvas>, static_cast<int32_t>(sizeof(Canvas)),
                                          &Canvas::InitializeClass, nullptr, &Canvas::CleanupClass});

// Named once, when it is made (again).
Material* DefaultMaterial(PPtr<Material>& kept, const char* shaderName, const char* materialName)
{
    // Taken before the lookup, which may change what kept refers to. If the ID was 12 and is still
    // 12 afterwards, the name is left alone; a different ID means a new material that needs its
    // name.
    const int32_t before = kept.GetInstanceID();
    Material* material = KeptMaterial(kept, shaderName);
    if (material != nullptr && material->GetInstanceID() != before)
        material->SetName(materialName);
    return material;
}

// Gives null when the pipeline offers nothing of this kind or something that is not a Material,
// and callers then fall back to the shared built-in one.
Material* PipelineMaterial(int32_t kind)
{
    Object* material = GetRenderPipelineDefaultMaterial(kind);
    return material != nullptr && material->Is<Material>() ? static_cast<Material*>(material) : nullptr;
}

// Compares exactly, without a tolerance, so even a tiny difference on one axis leads to a write.
bool ScaleDiffers(const Vector3f& a, float s)
{
    return a.x != s || a.y != s || a.z != s;
}
} // namespace

// A new canvas starts as a world-space root with its bounds dirty. The m_Previous values start
// equal to their settings, so ApplyEditedValues finds no change until one is made.
Canvas::Canvas(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_RenderMode(kWorldSpace), m_Camera(), m_ParentCanvas(nullptr), m_NestedOrder(0.0f),
      m_ScaleFactor(1.0f), m_ReferencePixelsPerUnit(100.0f), m_PixelPerfect(0), m_OverridePixelPerfect(0),
      m_ReceivesEvents(1), m_PlaneDistance(100.0f), m_SortingLayerID(0), m_SortingOrder(0), m_TargetDisplay(0),
      m_OverrideSorting(0), m_CombinedBounds(EmptyMinMaxAABB()), m_CombinedBoundsDirty(1),
      m_SortingBucketNormalizedSize(0.0f), m_IsBeingDestroyed(0), m_AdditionalShaderChannelsFlag(0),
      m_PreviousPlaneDistance(100.0f), m_PreviousPixelPerfect(0), m_PreviousOverrideSorting(0),
      m_PreviousSortingBucketNormalizedSize(0.0f), m_SortingLayerValue(0), m_NestedCanvases(label),
      m_BatchRenderers(nullptr)
{
    (void)s_CanvasHooksSet;
    // The render data points into this object's own batch data, so the pointer is valid only as
    // long as m_BatchData is. The destructor clears it for that reason.
    m_RenderData.batchFence = &m_BatchData.batchFence;
}

Canvas::~Canvas()
{
    // The batch data goes first; the render data must not wait on its fence afterwards.
    ReleaseCanvasBatchRenderers(m_BatchRenderers);
    ClearCanvasBatchData(m_BatchData);
    m_RenderData.batchFence = nullptr;
}

const Vuruz::Type* Canvas::GetType() const
{
    return &TypeRecords::Canvas;
}

const Vuruz::Type* Canvas::GetStaticType()
{
    return &TypeRecords::Canvas;
}

int32_t Canvas::GetTransformChangeSystem()
{
    return s_TRSChangeSystem;
}

int32_t Canvas::GetSiblingChangeSystem()
{
    return s_SiblingChangeSystem;
}

// --- Class set-up ---------------------------------------------------------------------------------

void Canvas::InitializeClass()
{
    // BroadcastHierarchyChanged sends this message, and OnHierarchyChanged receives it for each
    // canvas it reaches.
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Canvas, EngineMessages::OnCanvasHierarchyChanged,
                                                &Canvas::OnHierarchyChanged, nullptr);
    CanvasManager::InitializeClass();
    InstallCanvasGeometryHooks();
    // Without a dispatcher the indices stay at -1 and canvases simply register no interest. These
    // two systems are registered without a callback; their indices are handed out through the
    // static getters instead.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        s_TRSChangeSystem = dispatch->RegisterSystem(
            "gTransformGlobalTRSChangeSystem", kTransformChangeWorldT | kTransformChangeWorldR | kTransformChangeWorldS);
        s_SiblingChangeSystem = dispatch->RegisterSystem("gSiblingHierarchyChangeSystem", kTransformChangeSibling);
    }
    // Unlike the two systems above, this one calls back, so a canvas whose transform gets a new
    // parent searches for its parent canvas again.
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        s_ParentHierarchySystem = dispatch->RegisterSystem("gParentHierarchyChangeSystem", kHierarchyChangeParent,
                                                           &Canvas::OnParentHierarchyChanged);
}

void Canvas::CleanupClass()
{
    CanvasManager::CleanupClass();
    SetCanvasGeometryHooks(nullptr);
    // The dispatchers outlive the classes: a set-up after this one must find the slots free again.
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        dispatch->UnregisterSystem(s_TRSChangeSystem);
        dispatch->UnregisterSystem(s_SiblingChangeSystem);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        dispatch->UnregisterSystem(s_ParentHierarchySystem);
    // Back to the unregistered state, so that a canvas changing its interest after this point
    // passes no stale index to a dispatcher.
    s_TRSChangeSystem = s_SiblingChangeSystem = s_ParentHierarchySystem = -1;
    s_DefaultMaterial = s_ETC1Material = PPtr<Material>();
}

void Canvas::OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // An access names a hierarchy and a slot in it; the slot leads to the transform, and from
        // there to the object whose canvases must be updated. Slots without a transform or object
        // are skipped.
        Transform* transform = accesses[i].hierarchy->transforms[accesses[i].index];
        GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
            continue;
        // A parent search may add or remove components; the count is read again each turn.
        for (size_t k = 0; k < gameObject->GetComponentCount(); ++k)
        {
            Vuruz::Component& component = gameObject->GetComponentAtIndex(k);
            if (component.Is<Canvas>())
                static_cast<Canvas&>(component).UpdateParentCanvas();
        }
    }
}

void Canvas::OnHierarchyChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    Canvas& canvas = *static_cast<Canvas*>(receiver);
    // Set even for a canvas that is not in the manager, so the render list is already marked stale
    // when it is added later.
    canvas.SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
    if (!canvas.IsAddedToManager())
        return;
    // The parent must be settled first, because the root matrix copied next is found by walking
    // m_ParentCanvas.
    canvas.UpdateParentCanvas();
    canvas.CopyRootMatrixAndMarkDirty();
}

// --- Derived canvases -----------------------------------------------------------------------------

Canvas& Canvas::GetRootCanvas()
{
    // Walks up to the first canvas without a parent, which is this one when it is not nested. The
    // loop ends only because parent links never form a ring, as each one comes from a search
    // upwards through the transforms.
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

// Stops at the first canvas, starting with this one, that overrides sorting, or else at the root.
// With root A at order 5, B below it overriding with order 10 and C below B without an override, C
// reports 10.
Canvas& Canvas::GetSortingCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverrideSorting)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

// Follows the same walk as GetSortingCanvas but stops at the pixel-perfect override, so the two
// can end at different canvases.
Canvas& Canvas::GetPixelPerfectCanvas()
{
    Canvas* canvas = this;
    while (canvas->m_ParentCanvas != nullptr && !canvas->m_OverridePixelPerfect)
        canvas = canvas->m_ParentCanvas;
    return *canvas;
}

// Resolves the stored ID on each call instead of keeping a pointer. An ID that leads to no object,
// or to one that is not a camera, gives null.
Camera* Canvas::GetCamera() const
{
    Object* object = InstanceIDToObject(m_Camera.GetInstanceID());
    return object != nullptr && object->Is<Camera>() ? static_cast<Camera*>(object) : nullptr;
}

// A root in camera mode without a camera is reported as overlay. UpdateRectTransform relies on
// this to know that a camera exists whenever the answer is not overlay.
int32_t Canvas::GetRenderMode()
{
    Canvas& root = GetRootCanvas();
    if (root.m_RenderMode == kScreenSpaceCamera && root.GetCamera() == nullptr)
        return kScreenSpaceOverlay;
    return root.m_RenderMode;
}

// Writes this canvas's own field only. On a nested canvas the value is kept, but GetRenderMode
// goes on reporting the root's mode.
void Canvas::SetRenderMode(int32_t mode)
{
    if (mode == m_RenderMode)
        return;
    m_RenderMode = mode;
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

// There is no test for an unchanged camera, so setting the same one again still asks for a
// rebuild.
void Canvas::SetCamera(Camera* camera)
{
    m_Camera = PPtr<Camera>(camera);
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

// Returns the stored ID without resolving it, so it can be non-zero while GetRenderMode already
// falls back to overlay.
int32_t Canvas::GetRootCameraInstanceID()
{
    return GetRootCanvas().m_Camera.GetInstanceID();
}

int8_t Canvas::GetTargetDisplay()
{
    return GetRootCanvas().m_TargetDisplay;
}

int16_t Canvas::GetSortingOrder()
{
    return GetSortingCanvas().m_SortingOrder;
}

int32_t Canvas::GetSortingLayerID()
{
    return GetSortingCanvas().m_SortingLayerID;
}

float Canvas::GetScaleFactor()
{
    return GetRootCanvas().m_ScaleFactor;
}

float Canvas::GetReferencePixelsPerUnit()
{
    return GetRootCanvas().m_ReferencePixelsPerUnit;
}

bool Canvas::GetPixelPerfect()
{
    return GetPixelPerfectCanvas().m_PixelPerfect != 0;
}

RectTransform* Canvas::GetRectTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<RectTransform>() : nullptr;
}

// A root without an object or transform gives the identity matrix, which makes canvas space equal
// to world space.
Matrix4x4f Canvas::GetRootLocalToWorldMatrix()
{
    GameObject* gameObject = GetRootCanvas().GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
}

Matrix4x4f Canvas::GetRootWorldToLocalMatrix()
{
    GameObject* gameObject = GetRootCanvas().GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    return transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
}

// --- Setters --------------------------------------------------------------------------------------

void Canvas::SetScaleFactor(float value)
{
    // The value belongs to the root, so a call on a nested canvas changes the scale of the whole
    // tree.
    Canvas& root = GetRootCanvas();
    // NaN compares false with everything, so it would pass both tests below and be stored, and
    // would then spread into the size and scale of the rect.
    if (std::isnan(value))
        return;
    if (value < kMinimumScale)
        value = kMinimumScale;
    if (value == root.m_ScaleFactor)
        return;
    root.m_ScaleFactor = value;
    // The rect gets its new size and scale before the message goes out, so receivers already see
    // the final dimensions.
    root.UpdateRectTransform(true);
    root.BroadcastDimensionsChanged();
}

void Canvas::SetReferencePixelsPerUnit(float value)
{
    Canvas& root = GetRootCanvas();
    if (value < kMinimumScale)
        value = kMinimumScale;
    if (value == root.m_ReferencePixelsPerUnit)
        return;
    root.m_ReferencePixelsPerUnit = value;
    // No placement is needed here, because UpdateRectTransform does not read this value; receivers
    // only have to be told.
    root.BroadcastDimensionsChanged();
}

void Canvas::SetOverrideSorting(bool value)
{
    // A root is already in the manager's list and has no parent order to override, so the call is
    // ignored there.
    if (m_ParentCanvas == nullptr || value == (m_OverrideSorting != 0))
        return;
    m_OverrideSorting = value ? 1 : 0;
    OnOverrideSortingChanged();
}

void Canvas::SetSortingOrder(int32_t order)
{
    // A nested canvas without an override takes its order from above, so a value set here would
    // not be seen and is dropped.
    if (m_ParentCanvas != nullptr && !m_OverrideSorting)
        return;
    // Orders are held in 16 bits, so only values from -32768 to 32767 are kept unchanged.
    m_SortingOrder = static_cast<int16_t>(order);
    if (GetRenderMode() == kScreenSpaceOverlay)
        if (CanvasManager* manager = GetCanvasManager())
            manager->SortCanvases();
}

void Canvas::SetSortingLayerID(int32_t id)
{
    // Overlay canvases ignore sorting layers here, and a nested canvas without an override uses
    // the layer of the canvas above it.
    if (GetRenderMode() == kScreenSpaceOverlay || (m_ParentCanvas != nullptr && !m_OverrideSorting))
        return;
    const TagManager* tags = GetTagManagerPtr();
    // An unknown ID, or any ID while there is no tag manager, becomes the default layer 0. This
    // happens before the comparison below, so an unknown ID on a canvas already at 0 changes
    // nothing.
    if (tags == nullptr || !tags->IsValidSortingLayerID(static_cast<uint32_t>(id)))
        id = 0;
    if (id == m_SortingLayerID)
        return;
    m_SortingLayerID = id;
    RefreshSortingLayerValue();
}

void Canvas::SetPlaneDistance(float distance)
{
    m_PlaneDistance = distance;
    // The setter only stores the value. ApplyEditedValues finds the difference from
    // m_PreviousPlaneDistance and reacts, so script calls and edited values take the same path.
    ApplyEditedValues();
}

void Canvas::SetPixelPerfect(bool value)
{
    m_PixelPerfect = value ? 1 : 0;
    ApplyEditedValues();
}

void Canvas::SetOverridePixelPerfect(bool value)
{
    // No refresh is started here; GetPixelPerfectCanvas reads the flag anew on each call.
    m_OverridePixelPerfect = value ? 1 : 0;
}

void Canvas::SetSortingBucketNormalizedSize(float value)
{
    m_SortingBucketNormalizedSize = value;
    ApplyEditedValues();
}

void Canvas::SetAdditionalShaderChannels(int32_t bits)
{
    if (bits == m_AdditionalShaderChannelsFlag)
        return;
    m_AdditionalShaderChannelsFlag = bits;
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

// Caches the layer's place in the layer order, which is not the same thing as its ID. The cache
// goes stale if the ID is changed without calling this.
void Canvas::RefreshSortingLayerValue()
{
    // Without a tag manager only the default layer exists, at order 0.
    const TagManager* tags = GetTagManagerPtr();
    m_SortingLayerValue = tags != nullptr ? static_cast<int16_t>(tags->GetSortingLayerValueFromUniqueID(
                                                static_cast<uint32_t>(m_SortingLayerID)))
                                          : 0;
}

// --- Placement ------------------------------------------------------------------------------------

void Canvas::UpdateRectTransform(bool alsoPlaceInFrontOfCamera)
{
    RectTransform* rect = GetRectTransform();
    // Only a root in one of the two screen-space modes is placed. World-space canvases keep their
    // own transform, and nested ones go straight to the loop at the end.
    if (m_RenderMode <= kScreenSpaceCamera && rect != nullptr && m_ParentCanvas == nullptr)
    {
        Transform* parent = rect->GetParent();
        if (m_RenderMode == kScreenSpaceOverlay)
        {
            Vector3f position = rect->GetPosition();
            // Written as a negated test so that a NaN depth also enters the branch and is set back
            // to zero.
            if (!(std::fabs(position.z) <= 0.0001f))
            {
                position.z = 0.0f;
                // The flattened position is in world space, so it has to be turned into the
                // parent's space before it can be stored as a local one.
                rect->SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(position) : position);
            }
        }
        // With both anchors on the same point, the size delta is the full size of the rect. The
        // central pivot is why the overlay branch below places the rect by its centre.
        rect->SetAnchorMin(Vector2f(0.0f, 0.0f));
        rect->SetAnchorMax(Vector2f(0.0f, 0.0f));
        rect->SetPivot(Vector2f(0.5f, 0.5f));

        const bool cameraMode = GetRenderMode() != kScreenSpaceOverlay;
        Vector2f size;
        float scale;
        if (cameraMode)
        {
            // This canvas is the root here, and GetRenderMode reports overlay when the camera
            // cannot be resolved, so GetCamera cannot be null at this point.
            Camera& camera = *GetCamera();
            const Rectf pixels = camera.GetScreenViewportRect(false);
            float unit = 1.0f;
            size = Vector2f(pixels.width, pixels.height);
            if (pixels.height != 0.0f && !std::isnan(pixels.height))
            {
                // Finds the world size of one pixel at the plane distance. With a 1600 by 800
                // viewport and a frustum of 20 by 10, unit is 0.0125 and size comes back as 1600
                // by 800. With a scale factor of 2, scale is 0.025 and the size delta 800 by 400,
                // and 800 * 0.025 is again the frustum width of 20. A zero or NaN height skips
                // this and leaves unit at 1.
                const Vector2f frustum = camera.GetFrustumSizeAtDistance(m_PlaneDistance);
                unit = frustum.y / pixels.height;
                size = unit == 0.0f ? Vector2f(0.0f, 0.0f) : Vector2f(frustum.x / unit, frustum.y / unit);
            }
            scale = unit * m_ScaleFactor;
        }
        else
        {
            // In overlay mode one world unit is one pixel. A 1920 by 1080 display with a scale
            // factor of 2 gives a size delta of 960 by 540, scale 2 and a centre at (960, 540, 0).
            size = GetCanvasDisplaySize(m_TargetDisplay);
            scale = m_ScaleFactor;
        }

        const Vector2f sizeDelta(size.x / m_ScaleFactor, size.y / m_ScaleFactor);
        const Vector2f& current = rect->GetSizeDelta();
        // The size is written only when it differs, so repeated calls on an unchanged display do
        // not touch it.
        if (sizeDelta.x != current.x || sizeDelta.y != current.y)
            rect->SetSizeDelta(sizeDelta);

        if (cameraMode)
        {
            if (ScaleDiffers(rect->GetLocalScale(), scale))
                rect->SetLocalScale(Vector3f(scale, scale, scale));
            if (alsoPlaceInFrontOfCamera)
                UpdateCameraPlacement();
        }
        else
        {
            const Vector3f centre(size.x * 0.5f, size.y * 0.5f, 0.0f);
            const Vector3f local = parent != nullptr ? parent->InverseTransformPoint(centre) : centre;
            const Vector2f anchored = rect->GetAnchoredPosition();
            const float dx = anchored.x - local.x, dy = anchored.y - local.y;
            // The threshold is a squared distance and stands for roughly 0.0001 units, so rounding
            // noise from the parent conversion does not cause a write.
            if (dx * dx + dy * dy > 9.999999e-9f)
                rect->SetAnchoredPosition(Vector2f(local.x, local.y));
            rect->SetPositionAndRotation(centre, Quaternionf::identity());
            Vector3f localScale(scale, scale, scale);
            if (parent != nullptr)
            {
                // The world scale is what is asked for; a scaled parent divides it out.
                const Vector3f parentScale = parent->GetWorldScaleLossy();
                // With a parent scale of 2 and a wanted scale of 1, the local scale becomes 0.5.
                // An axis on which the parent's scale is 0 cannot be divided out and keeps the
                // plain value.
                localScale = Vector3f(parentScale.x != 0.0f ? scale / parentScale.x : scale,
                                      parentScale.y != 0.0f ? scale / parentScale.y : scale,
                                      parentScale.z != 0.0f ? scale / parentScale.z : scale);
            }
            if (rect->GetLocalScale() != localScale)
                rect->SetLocalScale(localScale);
        }
        rect->QueueChanges();
    }
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
        m_NestedCanvases[i]->UpdateRectTransform(true);
}

void Canvas::UpdateCameraPlacement()
{
    // Does nothing for nested canvases, nor for a camera-mode root whose camera is missing, since
    // that one counts as overlay.
    if (m_ParentCanvas != nullptr || GetRenderMode() != kScreenSpaceCamera)
        return;
    RectTransform* rect = GetRectTransform();
    Camera* camera = GetCamera();
    GameObject* cameraObject = camera != nullptr ? camera->GetGameObjectPtr() : nullptr;
    Transform* cameraTransform = cameraObject != nullptr ? cameraObject->QueryComponent<Transform>() : nullptr;
    // A camera below the canvas would be moved by the canvas it is meant to place, so each update
    // would push both further away.
    if (rect == nullptr || cameraTransform == nullptr || cameraTransform->IsChildOf(rect))
        return;
    const float d = m_PlaneDistance;
    const Vector3f shift = camera->GetLensShiftOffset();
    Vector3f cameraPosition;
    Quaternionf cameraRotation;
    cameraTransform->GetPositionAndRotation(cameraPosition, cameraRotation);
    // The lens shift is an offset per unit of distance, so it grows with d. With d at 100 and a
    // shift of 0.1 in x, the target is 10 to the side and 100 ahead in camera space, then rotated
    // and moved into the world.
    const Vector3f target = cameraPosition + RotateVectorByQuat(cameraRotation, Vector3f(d * shift.x, d * shift.y, d));
    const Vector3f offset = rect->GetPosition() - target;
    // Both sides are squared, so the canvas has to be more than 0.00001 units away from the target
    // to be moved.
    const bool moved = SqrMagnitude(offset) > 0.00001f * 0.00001f;
    if (moved)
        rect->SetPosition(target);
    const Quaternionf rotation = rect->GetRotation();
    if (rotation.x != cameraRotation.x || rotation.y != cameraRotation.y || rotation.z != cameraRotation.z ||
        rotation.w != cameraRotation.w)
    {
        rect->SetRotation(cameraRotation);
        rect->QueueChanges();
    }
    else
    {
        rect->QueueChanges();
        // Neither position nor rotation has changed, so the update of the rect and its children
        // can be skipped.
        if (!moved)
            return;
    }
    rect->UpdateRectAndChildren(true, nullptr);
}

void Canvas::UpdateParentCanvas()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* own = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    // The search starts at the parent transform; starting at its own would make the canvas find
    // itself.
    Canvas* found = FindCanvasAtOrAbove(own != nullptr ? own->GetParent() : nullptr);
    if (found == m_ParentCanvas)
        return;

    // The bounds of each canvas above include this one's, so both the chain it leaves and the
    // chain it joins must be marked. The old chain has to be walked before m_ParentCanvas is
    // overwritten.
    if (m_ParentCanvas != nullptr)
    {
        SetCombinedBoundsDirty(true);
        for (Canvas* c = m_ParentCanvas; c != nullptr; c = c->m_ParentCanvas)
            c->SetCombinedBoundsDirty(true);
    }
    for (Canvas* c = found; c != nullptr; c = c->m_ParentCanvas)
        c->SetCombinedBoundsDirty(true);

    CanvasManager* manager = GetCanvasManager();
    // Leaves the list it is in according to the old parent, then joins the one that fits the new
    // parent. Assigning m_ParentCanvas before the removal would take the canvas out of the wrong
    // list.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->RemoveCanvas(*this);
    }
    else
        m_ParentCanvas->RemoveNestedCanvas(*this);
    m_ParentCanvas = found;
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (manager != nullptr)
            manager->AddCanvas(*this);
    }
    else
        m_ParentCanvas->AddNestedCanvas(*this);
}

void Canvas::AddNestedCanvas(Canvas& child)
{
    // Several paths can add the same child, so a second add is ignored and the list holds each
    // canvas at most once.
    for (Canvas* nested : m_NestedCanvases)
        if (nested == &child)
            return;
    m_NestedCanvases.push_back(&child);
    SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
}

void Canvas::RemoveNestedCanvas(Canvas& child)
{
    for (size_t i = 0; i < m_NestedCanvases.size(); ++i)
    {
        if (m_NestedCanvases[i] != &child)
            continue;
        m_NestedCanvases.erase(m_NestedCanvases.begin() + i);
        SetRenderDataFlags(CanvasRenderData::kRebuildRenderList);
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveCanvasDirtyRenderers(&child);
        // A child is listed at most once, so the search can stop here, and the indices shifted by
        // the erase are not used again.
        return;
    }
}

void Canvas::OnOverrideSortingChanged()
{
    // Brought level first, even for a root, so that ApplyEditedValues does not take the same
    // change for a new one.
    m_PreviousOverrideSorting = m_OverrideSorting;
    if (m_ParentCanvas == nullptr)
        return;
    CanvasManager* manager = GetCanvasManager();
    if (m_OverrideSorting)
    {
        m_ParentCanvas->RemoveNestedCanvas(*this);
        if (manager != nullptr)
            manager->AddCanvas(*this);
    }
    else
    {
        m_ParentCanvas->AddNestedCanvas(*this);
        if (manager != nullptr)
            manager->RemoveCanvas(*this);
    }
    // Sent only after the canvas has changed lists, so receivers find it where it now belongs.
    BroadcastHierarchyChanged();
    CopyRootMatrixAndMarkDirty();
}

void Canvas::CopyRootMatrixAndMarkDirty()
{
    // The matrix is always the root's, so nested canvases build their geometry in the same space
    // as the root.
    m_RenderData.worldToCanvas = GetRootWorldToLocalMatrix();
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

void Canvas::BroadcastHierarchyChanged()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform != nullptr)
        transform->BroadcastMessageAny(EngineMessages::OnCanvasHierarchyChanged, MessageData());
}

void Canvas::BroadcastDimensionsChanged()
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendMessageAny(EngineMessages::OnRectTransformDimensionsChange, MessageData());
}

// --- Life cycle -----------------------------------------------------------------------------------

void Canvas::SetChangeInterest(bool interested)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy == nullptr)
        return;
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
    {
        // Interest is recorded per transform slot and per system. A negative index means that
        // system was never registered and must not be passed on.
        if (s_TRSChangeSystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, s_TRSChangeSystem, interested);
        if (s_SiblingChangeSystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, s_SiblingChangeSystem, interested);
    }
    if (TransformHierarchyChangeDispatch* dispatch = GetTransformHierarchyChangeDispatch())
        if (s_ParentHierarchySystem >= 0)
            dispatch->SetSystemInterested(*access.hierarchy, access.index, s_ParentHierarchySystem, interested);
}

void Canvas::AddToManager()
{
    SetChangeInterest(true);
    // Added as if it were a root, because the parent is not known yet. The broadcast below then
    // runs UpdateParentCanvas, which takes the canvas out of this list again if it is nested
    // without a sorting override.
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddCanvas(*this);
    m_IsBeingDestroyed = 0;
    // The canvas's own handler finds the parent and, when nested, moves it into the parent's list.
    BroadcastHierarchyChanged();
    // Has to follow the broadcast, since only a canvas without a parent is placed, and the parent
    // is known only now.
    UpdateRectTransform(true);
    CopyRootMatrixAndMarkDirty();
    if (m_ParentCanvas != nullptr)
        m_ParentCanvas->SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

void Canvas::RemoveFromManager()
{
    // Which list to leave depends on m_ParentCanvas, so the pointer is cleared only after the
    // removal.
    if (m_ParentCanvas == nullptr || m_OverrideSorting)
    {
        if (CanvasManager* manager = GetCanvasManager())
            manager->RemoveCanvas(*this);
    }
    else
        m_ParentCanvas->RemoveNestedCanvas(*this);
    BroadcastHierarchyChanged();
    m_ParentCanvas = nullptr;
    // Also sets the rebuild flags, so a canvas that is added again later starts from fresh
    // batches.
    ReleaseBatches();
    m_RenderData.Release();
    SetChangeInterest(false);
}

void Canvas::PrepareForDestroy()
{
    // Set before the broadcast so that receivers can already see it. AddToManager clears it if the
    // canvas comes back into use.
    m_IsBeingDestroyed = 1;
    BroadcastHierarchyChanged();
}

void Canvas::MainThreadCleanup()
{
    m_RenderData.Clear();
    // The destructor makes the same two calls again, so both have to accept data that has already
    // been released.
    ReleaseCanvasBatchRenderers(m_BatchRenderers);
    ClearCanvasBatchData(m_BatchData);
    Behaviour::MainThreadCleanup();
}

void Canvas::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
    // Placement and the dimensions message matter only to a canvas in the manager; any other is
    // placed by AddToManager.
    if ((mode & (kAwakeBit1 | kAwakeBit4)) != 0 && IsAddedToManager())
    {
        UpdateRectTransform(true);
        BroadcastDimensionsChanged();
    }
    if ((mode & (kAwakeBit1 | kAwakeBit4 | kAwakeBit8)) != 0)
        RefreshSortingLayerValue();
    // Takes the loaded values as the starting point, so that a later ApplyEditedValues does not
    // report them as edits. A pure value edit has neither bit, so the old values survive and the
    // differences are found below.
    if ((mode & (kAwakeBit1 | kAwakeBit2)) != 0)
    {
        m_PreviousOverrideSorting = m_OverrideSorting;
        m_PreviousPixelPerfect = m_PixelPerfect;
        m_PreviousPlaneDistance = m_PlaneDistance;
        m_PreviousSortingBucketNormalizedSize = m_SortingBucketNormalizedSize;
    }
    if ((mode & kAwakeValueEdit) != 0)
        ApplyEditedValues();
}

// Compares each setting with the value last acted on, so calling it without a change does nothing.
void Canvas::ApplyEditedValues()
{
    if (m_PlaneDistance != m_PreviousPlaneDistance)
    {
        m_PreviousPlaneDistance = m_PlaneDistance;
        // A nested canvas only remembers the new distance, because plane distance is used for
        // placing roots.
        if (m_ParentCanvas == nullptr)
        {
            if (CanvasManager* manager = GetCanvasManager())
                manager->SortCanvases();
            SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
        }
    }
    if (m_PixelPerfect != m_PreviousPixelPerfect)
    {
        m_PreviousPixelPerfect = m_PixelPerfect;
        BroadcastDimensionsChanged();
    }
    if (m_OverrideSorting != m_PreviousOverrideSorting)
        OnOverrideSortingChanged();
    if (m_SortingBucketNormalizedSize != m_PreviousSortingBucketNormalizedSize)
    {
        // Clamped before the second comparison: 1.5 becomes 1, which asks for a rebuild if the
        // previous value was 0.5 but not if it was already 1.
        m_SortingBucketNormalizedSize = std::min(std::max(m_SortingBucketNormalizedSize, 0.0f), 1.0f);
        if (m_SortingBucketNormalizedSize != m_PreviousSortingBucketNormalizedSize)
        {
            m_PreviousSortingBucketNormalizedSize = m_SortingBucketNormalizedSize;
            SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
        }
    }
}

void Canvas::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // This floor is higher than the setter's: a factor of 0.0005 is accepted by SetScaleFactor but
    // raised to 0.001 here.
    if (m_ScaleFactor < 0.001f)
        m_ScaleFactor = 0.001f;
    CanvasManager* manager = GetCanvasManager();
    if (m_ParentCanvas != nullptr)
    {
        // The override flag can be written directly, for example by SetStoredValues, without
        // moving the canvas. This compares the flag with the parent's actual list and moves the
        // canvas when the two disagree.
        bool listed = false;
        for (Canvas* nested : m_ParentCanvas->m_NestedCanvases)
            listed = listed || nested == this;
        bool moved = false;
        if (!listed && !m_OverrideSorting)
        {
            m_ParentCanvas->AddNestedCanvas(*this);
            if (manager != nullptr)
                manager->RemoveCanvas(*this);
            moved = true;
        }
        else if (listed && m_OverrideSorting)
        {
            m_ParentCanvas->RemoveNestedCanvas(*this);
            if (manager != nullptr)
                manager->AddCanvas(*this);
            moved = true;
        }
        if (moved)
        {
            BroadcastHierarchyChanged();
            CopyRootMatrixAndMarkDirty();
        }
    }
    if (GetRenderMode() == kScreenSpaceOverlay && manager != nullptr)
        manager->SortCanvases();
    GameObject* gameObject = GetGameObjectPtr();
    // Placement works through a RectTransform and skips a canvas without one, so a missing one is
    // added.
    if (gameObject != nullptr && gameObject->QueryComponent<RectTransform>() == nullptr)
        AddComponentByName(*gameObject, "RectTransform", nullptr);
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

void Canvas::ReleaseBatches()
{
    ReleaseCanvasBatchRenderers(m_BatchRenderers);
    ClearCanvasBatchData(m_BatchData);
    SetRenderDataFlags(CanvasRenderData::kRegenerateBatches | CanvasRenderData::kRebuildRenderList);
}

// --- Materials ------------------------------------------------------------------------------------

Material* Canvas::GetDefaultCanvasMaterial()
{
    // The pipeline is asked on each call, so a pipeline material takes over from the fallback as
    // soon as there is one.
    if (Material* material = PipelineMaterial(kPipelineUIMaterial))
        return material;
    return DefaultMaterial(s_DefaultMaterial, "UI/Default", "Default UI Material");
}

Material* Canvas::GetETC1SupportedCanvasMaterial()
{
    if (Material* material = PipelineMaterial(kPipelineUIETC1Material))
        return material;
    return DefaultMaterial(s_ETC1Material, "UI/DefaultETC1", "ETC1 Supported UI Material");
}

// Copies this canvas's own fields, not the values inherited from a root or sorting canvas. The
// scale factor and reference pixels per unit are not part of the set.
Canvas::StoredValues Canvas::GetStoredValues() const
{
    StoredValues v;
    v.renderMode = m_RenderMode;
    v.cameraInstanceID = m_Camera.GetInstanceID();
    v.planeDistance = m_PlaneDistance;
    v.pixelPerfect = m_PixelPerfect;
    v.receivesEvents = m_ReceivesEvents;
    v.overrideSorting = m_OverrideSorting;
    v.overridePixelPerfect = m_OverridePixelPerfect;
    v.sortingBucketNormalizedSize = m_SortingBucketNormalizedSize;
    v.additionalShaderChannels = m_AdditionalShaderChannelsFlag;
    v.sortingLayerID = m_SortingLayerID;
    v.sortingOrder = m_SortingOrder;
    v.targetDisplay = m_TargetDisplay;
    return v;
}

// Writes fields only. Lists, rebuild flags and m_SortingLayerValue stay as they were until calls
// such as CheckConsistency and AwakeFromLoad catch up.
void Canvas::SetStoredValues(const StoredValues& v)
{
    m_RenderMode = v.renderMode;
    m_Camera = PPtr<Camera>(v.cameraInstanceID);
    m_PlaneDistance = v.planeDistance;
    m_PixelPerfect = v.pixelPerfect;
    m_ReceivesEvents = v.receivesEvents;
    m_OverrideSorting = v.overrideSorting;
    m_OverridePixelPerfect = v.overridePixelPerfect;
    m_SortingBucketNormalizedSize = v.sortingBucketNormalizedSize;
    m_AdditionalShaderChannelsFlag = v.additionalShaderChannels;
    m_SortingLayerID = v.sortingLayerID;
    m_SortingOrder = v.sortingOrder;
    m_TargetDisplay = v.targetDisplay;
}

// --- Stored form ----------------------------------------------------------------------------------

template <class TransferFunction> void Canvas::TransferFields(TransferFunction& transfer)
{
    // The base class's fields come first, and the order of the calls below is part of the stored
    // layout, so fields must not be moved around.
    Behaviour::TransferFields(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_Camera, "m_Camera");
    // Remapping deals with object references only, and m_Camera is the only one among the canvas's
    // own stored fields.
    if constexpr (!std::is_same<TransferFunction, PPtrRemapTransfer>::value)
    {
        transfer.Transfer(m_PlaneDistance, "m_PlaneDistance");
        transfer.Transfer(m_PixelPerfect, "m_PixelPerfect");
        transfer.Transfer(m_ReceivesEvents, "m_ReceivesEvents");
        transfer.Transfer(m_OverrideSorting, "m_OverrideSorting");
        transfer.Transfer(m_OverridePixelPerfect, "m_OverridePixelPerfect");
        transfer.Transfer(m_SortingBucketNormalizedSize, "m_SortingBucketNormalizedSize");
        transfer.Transfer(m_AdditionalShaderChannelsFlag, "m_AdditionalShaderChannelsFlag");
        transfer.Align();
        transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 0x800001);
        transfer.Transfer(m_SortingOrder, "m_SortingOrder", 0x1);
        transfer.Transfer(m_TargetDisplay, "m_TargetDisplay", 0x1);
        // Must come after the fields are read. Data of version 2 or lower has no channel field, so
        // whatever the member held before is replaced by the fixed set.
        if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
            if (transfer.IsVersionAtMost(2))
                m_AdditionalShaderChannelsFlag = kChannelsOfVersion2;
    }
}

IMPLEMENT_OBJECT_TRANSFER(Canvas)
} // namespace UI
