#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasRenderData.h"
#include "Runtime/Utilities/DynamicArray.h"

class Camera;
class Material;
class ShaderPropertySheet;
class RectTransform;
class Transform;
struct MessageData;
struct TransformAccess;

namespace UI
{
class CanvasBatchIntermediateRenderer;

// The root of a tree of interface graphics. A canvas with no parent canvas, or one that overrides
// sorting, is listed with the canvas manager; the others draw inside their parent's render list.
// Main thread only.
class Canvas : public Behaviour
{
public:
    enum RenderMode : int32_t
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
        kWorldSpace = 2,
    };

    // The serialized fields as stored, for tools that write canvases; setting them does no layout,
    // sorting or manager work.
    struct StoredValues
    {
        int32_t renderMode = kWorldSpace;
        int32_t cameraInstanceID = 0;
        float planeDistance = 100.0f;
        bool pixelPerfect = false;
        bool receivesEvents = true;
        bool overrideSorting = false;
        bool overridePixelPerfect = false;
        float sortingBucketNormalizedSize = 0.0f;
        int32_t additionalShaderChannels = 0;
        int32_t sortingLayerID = 0;
        int16_t sortingOrder = 0;
        int8_t targetDisplay = 0;
    };

    Canvas(MemLabelId label, ObjectCreationMode mode);
    ~Canvas() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void MainThreadCleanup() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void PrepareForDestroy() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Version 3; reading version 2 or older through a type tree turns on uv1, normal and tangent.
    DECLARE_OBJECT_TRANSFER()
    virtual void ReleaseBatches();

    static void InitializeClass();
    static void CleanupClass();

    StoredValues GetStoredValues() const;
    void SetStoredValues(const StoredValues& values);

    // --- Derived canvases ---
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas& GetRootCanvas();
    Canvas& GetSortingCanvas();
    Canvas& GetPixelPerfectCanvas();
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }

    // The root's mode; a camera-space root without a live camera counts as an overlay.
    int32_t GetRenderMode();
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode);
    Camera* GetCamera() const;
    int32_t GetCameraInstanceID() const { return m_Camera.GetInstanceID(); }
    void SetCamera(Camera* camera);
    int32_t GetRootCameraInstanceID();
    int8_t GetTargetDisplay();
    void SetTargetDisplay(int8_t display) { m_TargetDisplay = display; }

    // --- Sorting ---
    int16_t GetSortingOrder();
    int16_t GetOwnSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int32_t order);
    int32_t GetSortingLayerID();
    void SetSortingLayerID(int32_t id);
    int16_t GetSortingLayerValue() const { return m_SortingLayerValue; }
    bool GetOverrideSorting() const { return m_OverrideSorting != 0; }
    void SetOverrideSorting(bool value);
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance);

    // --- Scale and pixels ---
    float GetScaleFactor();
    void SetScaleFactor(float value);
    float GetReferencePixelsPerUnit();
    void SetReferencePixelsPerUnit(float value);
    bool GetPixelPerfect();
    bool GetOwnPixelPerfect() const { return m_PixelPerfect != 0; }
    void SetPixelPerfect(bool value);
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect != 0; }
    void SetOverridePixelPerfect(bool value);
    float GetSortingBucketNormalizedSize() const { return m_SortingBucketNormalizedSize; }
    void SetSortingBucketNormalizedSize(float value);
    int32_t GetAdditionalShaderChannels() const { return m_AdditionalShaderChannelsFlag; }
    void SetAdditionalShaderChannels(int32_t bits);
    bool GetReceivesEvents() const { return m_ReceivesEvents != 0; }

    // --- Placement ---
    void UpdateRectTransform(bool alsoPlaceInFrontOfCamera);
    void UpdateCameraPlacement();
    void UpdateParentCanvas();
    void AddNestedCanvas(Canvas& child);
    void RemoveNestedCanvas(Canvas& child);
    const dynamic_array<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    Matrix4x4f GetRootLocalToWorldMatrix();
    Matrix4x4f GetRootWorldToLocalMatrix();
    bool IsBeingDestroyed() const { return m_IsBeingDestroyed != 0; }

    // --- Render data, read and written by the renderers, the render list and the batches ---
    CanvasRenderData& GetRenderData() { return m_RenderData; }
    CanvasBatchData& GetBatchData() { return m_BatchData; }
    void SetRenderDataFlags(uint16_t flags) { m_RenderData.flags |= flags; }
    float GetNestedOrder() const { return m_NestedOrder; }
    void SetNestedOrder(float order) { m_NestedOrder = order; }
    MinMaxAABB& GetCombinedBoundsStorage() { return m_CombinedBounds; }
    bool IsCombinedBoundsDirty() const { return m_CombinedBoundsDirty != 0; }
    void SetCombinedBoundsDirty(bool dirty) { m_CombinedBoundsDirty = dirty ? 1 : 0; }

    // The frame's batch work for this canvas (the render list, the batch jobs and their drawing).
    void UpdateBatches(bool updateRectTransform);
    // Rebuilds the render list when asked for: records in hierarchy order, placeholders for nested
    // canvases, nested canvases sorted and every instruction's absolute depth.
    void RebuildRenderListIfNeeded();
    void WaitForBatchJob();
    MinMaxAABB GetCombinedBounds();
    int32_t GetSortingBucketCellSize();
    // The product of the canvas groups from this canvas up, through the parent canvases.
    float GetInheritedAlpha();
    static bool CompareNestedCanvases(Canvas* a, Canvas* b);
    // The nearest canvas on the transform or above that is enabled, active (or still added) and not
    // being destroyed: the one its elements and nested canvases belong to.
    static Canvas* FindCanvasAtOrAbove(Transform* from);
    // --- Drawing ---
    // Waits for the batch jobs, then for the geometry job: the batches and the buffers are complete.
    void WaitForBatchJobs();
    // Draws an overlay canvas and, where its batches say, its nested canvases, straight to the device.
    void RenderOverlay();
    // One batch renderer per batch of this canvas and its nested canvases for the camera.
    void AddBatchesToCamera(Camera& camera, uint16_t& counter, bool force);
    Matrix4x4f GetOverlayProjectionMatrix();
    void SetupOverlayMatrices();
    void DrawBatch(const CanvasBatch& batch);
    bool BatchUsesClipRect(const CanvasBatch& batch) const;
    // The culling mask of the canvas's scene; all bits when it is in none.
    uint64_t GetSceneCullingMask() const;
    CanvasBatchIntermediateRenderer*& GetBatchRendererList() { return m_BatchRenderers; }

    // The default materials: the pipeline's, else one made once from "UI/Default" ("UI/DefaultETC1").
    static Material* GetDefaultCanvasMaterial();
    static Material* GetETC1SupportedCanvasMaterial();

    static int32_t GetTransformChangeSystem();
    static int32_t GetSiblingChangeSystem();

private:
    RectTransform* GetRectTransform() const;
    void CollectRenderers(Transform& transform, int32_t& placed);
    void AddNestedPlaceholder(Canvas& nested, int32_t& placed);
    void AddBatchRenderNode(const CanvasBatch& batch, const Matrix4x4f& rootMatrix, int32_t layer, Camera* camera,
                            uint16_t sortIndex);
    // Numbers this canvas's instructions from depth on; answers the next free depth.
    int32_t AssignDepths(int32_t depth);
    static void UpdateChangedCanvasMatrices();
    void OnOverrideSortingChanged();
    // What an edit of the stored values on a live canvas applies (awake mode 16).
    void ApplyEditedValues();
    void CopyRootMatrixAndMarkDirty();
    void BroadcastHierarchyChanged();
    void BroadcastDimensionsChanged();
    void SetChangeInterest(bool interested);
    void RefreshSortingLayerValue();
    static void OnHierarchyChanged(Vuruz::Component* receiver, int32_t, const MessageData&);
    static void OnParentHierarchyChanged(const TransformAccess* accesses, uint32_t count);

    int32_t m_RenderMode;
    PPtr<Camera> m_Camera;
    CanvasRenderData m_RenderData;
    CanvasBatchData m_BatchData;
    Canvas* m_ParentCanvas;
    float m_NestedOrder;
    float m_ScaleFactor;
    float m_ReferencePixelsPerUnit;
    bool m_PixelPerfect;
    bool m_OverridePixelPerfect;
    bool m_ReceivesEvents;
    float m_PlaneDistance;
    int32_t m_SortingLayerID;
    int16_t m_SortingOrder;
    int8_t m_TargetDisplay;
    bool m_OverrideSorting;
    MinMaxAABB m_CombinedBounds;
    uint8_t m_CombinedBoundsDirty;
    float m_SortingBucketNormalizedSize;
    uint8_t m_IsBeingDestroyed;
    int32_t m_AdditionalShaderChannelsFlag;
    float m_PreviousPlaneDistance;
    uint8_t m_PreviousPixelPerfect;
    uint8_t m_PreviousOverrideSorting;
    float m_PreviousSortingBucketNormalizedSize;
    int16_t m_SortingLayerValue;
    dynamic_array<Canvas*> m_NestedCanvases;
    CanvasBatchIntermediateRenderer* m_BatchRenderers;
};
} // namespace UI
