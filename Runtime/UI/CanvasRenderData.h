#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

struct CanvasRenderData;

// A canvas renderer's hold on one record of a canvas's render list.
struct RendererLink
{
    CanvasRenderData* owner = nullptr;
    int32_t recordIndex = -1;
    int32_t linkIndex = -1;
    int32_t absoluteDepth = -1;

    bool IsAttached() const { return owner != nullptr; }
};

// One drawing instruction of a canvas renderer, as the batch builder reads it. Copied by value when
// the list grows, so the mesh reference is released by the list, never by a destructor.
struct CanvasRenderRecord
{
    static constexpr int kMaxInstructions = 8;

    int32_t materialIDs[kMaxInstructions];
    SubMesh subMeshes[kMaxInstructions];
    int32_t instructionCount;
    int32_t textureID;
    int32_t alphaTextureID;
    Vector4f texelSize;
    SharedMeshData* meshData;
    int32_t recordIndex;
    Matrix4x4f rendererToCanvas;
    MinMaxAABB localBounds;
    MinMaxAABB canvasBounds;
    Vector4f rectA;
    Vector4f rectB;
    ColorRGBAf color;
    float inheritedAlpha;
    Vector4f clipRect;
    uint16_t changeLevel;
    uint8_t alphaTextureFlag;
    uint8_t clipping;
    uint8_t nestedCanvas;
    uint8_t flat;
    uint8_t cull[2];
};

// What a canvas keeps of its renderers: the links in attach order and the records in hierarchy order.
struct CanvasRenderData
{
    enum Flags : uint16_t
    {
        kRegenerateBatches = 2,
        kRebuildRenderList = 4,
    };

    CanvasRenderData();
    ~CanvasRenderData();
    CanvasRenderData(const CanvasRenderData&) = delete;
    CanvasRenderData& operator=(const CanvasRenderData&) = delete;

    void WaitForReaders();
    // Appends a fresh record for the link and marks batches and list; a link attached elsewhere
    // leaves there first.
    void AddLink(RendererLink& link);
    // Empties the link's slot and record; the list rebuild drops them.
    void RemoveLink(RendererLink& link);
    // Detaches every link that still points here, drops every record's mesh reference and empties
    // both lists; totals and flags go to 0. The batch jobs must be done with the records.
    void Clear();
    // As Clear, and the lists' memory is freed too.
    void Release();

    Matrix4x4f worldToCanvas;
    // The owner's batch jobs read the records until this fence: every change of the lists waits it.
    JobFence* batchFence = nullptr;
    dynamic_array<RendererLink*> links;
    dynamic_array<CanvasRenderRecord> records;
    uint32_t vertexTotal;
    uint32_t indexTotal;
    uint16_t flags;
};

CanvasRenderRecord MakeEmptyCanvasRenderRecord();
// Replaces the record's counted mesh reference; null drops it.
void SetCanvasRecordMesh(CanvasRenderRecord& record, SharedMeshData* mesh);
