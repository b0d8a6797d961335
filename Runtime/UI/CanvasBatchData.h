#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/DynamicArray.h"

class ShaderPropertySheet;
class SharedMeshData;
struct CanvasBatchJobState;
// The canvas's vertex and index buffers; made, counted and deleted by the drawing side.
struct CanvasGeometryBuffers;

// A run of draw calls with one material. A nested batch has none: the next nested canvas draws there.
struct CanvasBatch
{
    uint8_t nestedCanvas;
    uint32_t materialID;
    uint32_t firstDrawCall;
    uint32_t drawCallCount;
};

// What a draw call's sheet was filled from. The sheet's values follow from these alone, so a rebuild
// that would fill a sheet nothing else holds from the same leaves it as it is.
struct CanvasSheetSource
{
    int32_t textureID = 0;
    int32_t alphaTextureID = 0;
    Vector4f texelSize{0, 0, 0, 0};
    Vector4f clipRect{0, 0, 0, 0};
    uint8_t alphaTextureFlag = 0;
    uint8_t clipping = 0;
};

// One draw of the canvas buffers. The sheet is counted; entries outlive a rebuild so that a steady
// canvas reuses its sheets. source tells what the sheet holds; it travels with the sheet.
struct CanvasDrawCall
{
    ShaderPropertySheet* sheet = nullptr;
    CanvasSheetSource source;
    DrawBuffersRange range;

    CanvasDrawCall() { range.topology = static_cast<GfxPrimitiveType>(-1); }
};

// What the vertex job copies for one sorted instruction: the source range of the mesh, placed with the
// matrix and tinted with the colour, its indices made relative to the draw call's base vertex. The
// mesh reference is counted and let go by whoever consumes the orders.
struct CanvasVertexCopy
{
    SharedMeshData* meshData;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstIndexByte;
    uint32_t indexCount;
    Matrix4x4f matrix;
    ColorRGBAf color;
    int32_t drawBaseVertex;
    uint8_t valid;
};

// What a canvas's batch jobs produce. The batch fence guards batches, draw calls, bounds and the
// canvas's records: wait it before touching any of them on the main thread.
struct CanvasBatchData
{
    CanvasBatchData();
    ~CanvasBatchData();
    CanvasBatchData(const CanvasBatchData&) = delete;
    CanvasBatchData& operator=(const CanvasBatchData&) = delete;

    dynamic_array<CanvasBatch> batches;
    dynamic_array<CanvasDrawCall> drawCalls;
    int32_t usedDrawCalls = 0;
    MinMaxAABB batchBounds = EmptyMinMaxAABB();
    CanvasGeometryBuffers* geometryBuffers = nullptr;
    uint32_t vertexChannelMask = 0;
    JobFence batchFence;
    int32_t geometryFence = -1;
};

// Waits for the canvas's jobs and frees what they made; the fences end up cleared.
void ClearCanvasBatchData(CanvasBatchData& data);

// The drawing side's part of a rebuild: the buffers and the job that fills them. Without hooks the
// batches are still built and the copy orders are let go by the batch job.
struct CanvasGeometryHooks
{
    // Waits the canvas's geometry job and sets its fence to -1.
    void (*endGeometryJob)(CanvasBatchData& data);
    // Makes data.geometryBuffers hold at least the counts of the channel mask's vertices.
    void (*ensureBuffers)(CanvasBatchData& data, uint32_t vertexCount, uint32_t indexCount, int32_t channels);
    // Takes the state: after data.batchFence, writes its orders (WriteCanvasBatchVertices) into the
    // buffers, then ReleaseCanvasBatchJobState. Stores the job's fence in data.geometryFence.
    void (*scheduleVertexJob)(CanvasBatchData& data, CanvasBatchJobState* state, int32_t channels);
    // Drops the canvas's reference on its buffers.
    void (*releaseBuffers)(CanvasBatchData& data);
};
// Null removes them; the hooks are kept by pointer.
void SetCanvasGeometryHooks(const CanvasGeometryHooks* hooks);
