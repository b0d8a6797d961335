#pragma once
#include <cstdint>
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Jobs/BlockRange.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/UI/CanvasBatchData.h"

struct CanvasRenderRecord;

// The properties of a draw call's sheet, as UI shaders read them.
struct UIShaderProperties
{
    FastPropertyName mainTex{"_MainTex"};
    FastPropertyName alphaTex{"_AlphaTex"};
    FastPropertyName mainTexTexelSize{"_MainTex_TexelSize"};
    FastPropertyName textureSampleAdd{"_TextureSampleAdd"};
    FastPropertyName useClipRect{"_UseClipRect"};
    FastPropertyName clipRect{"_ClipRect"};
};
// Resolves the names on the main thread (every schedule calls it first) so that no job registers a
// property name. Not at module load: names taken that early get other indices than the ones the
// first canvas gives them today, and the game's drawn frames change with that order.
void InitializeUIShaderProperties();
const UIShaderProperties& GetUIShaderProperties();

// The part of a submesh an instruction draws.
struct CanvasSubMeshRange
{
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
};

// One renderable of a canvas (a record times one of its submeshes) as the batch jobs see it. What the
// depth pass and the sort read comes first, within 64 bytes, so that their passes touch one line or
// two of each instruction.
struct CanvasInstruction
{
    int32_t materialID;
    int32_t textureID;
    uint32_t index;
    uint8_t alphaTextureFlag;
    uint8_t clipping;
    uint8_t nestedCanvas;
    uint8_t flat;
    Vector4f rectA;
    Vector4f rectB;
    Vector4f clipRect;
    uint8_t valid;
    int32_t alphaTextureID;
    Vector4f texelSize;
    SharedMeshData* meshData;
    CanvasSubMeshRange subMesh;
    Matrix4x4f matrix;
    MinMaxAABB canvasBounds;
    ColorRGBAf color;
    float inheritedAlpha;
};

struct CanvasSortRecord
{
    int32_t index;
    int32_t depth;
    int32_t materialID;
    uint32_t textureID;
};

// Indices are 16-bit and relative to a draw call's base vertex, so no draw call reaches this count.
constexpr uint32_t kCanvasMaxDrawCallVertices = 65536;

// Fills out from submesh k of the record; false (out invalid) when it draws nothing. A marker takes
// the record's mesh pointer uncounted; any other accepted instruction holds a counted reference.
// An instruction of 65536 vertices or more fits no draw call: it is refused with a warning.
// The lookup may remember the last few materials found loaded, so that records sharing them (as most of
// a canvas does, often taking turns between two or three) take the object lock once each; keep one per job.
struct CanvasLoadedMaterial
{
    static constexpr int kRemembered = 4;
    int32_t instanceIDs[kRemembered] = {};
    int32_t count = 0;
    int32_t next = 0;

    bool Remembers(int32_t instanceID) const
    {
        for (int32_t k = 0; k < count; ++k)
            if (instanceIDs[k] == instanceID)
                return true;
        return false;
    }
    void Remember(int32_t instanceID)
    {
        instanceIDs[next] = instanceID;
        next = (next + 1) % kRemembered;
        count = count < kRemembered ? count + 1 : count;
    }
};
// A drawn instruction holds a counted reference of its mesh; a nested canvas's holds none.
inline bool HoldsMeshReference(const CanvasInstruction& instruction)
{
    return !instruction.nestedCanvas;
}
bool FillCanvasInstruction(const CanvasRenderRecord& record, int32_t k, bool notWorldSpace, CanvasInstruction& out,
                           CanvasLoadedMaterial* lookup = nullptr);
// The same with the reference of an accepted drawn instruction left for the caller to take, so that a run
// of instructions of one mesh takes its count at once; the record keeps the mesh alive meanwhile.
bool FillCanvasInstructionUncounted(const CanvasRenderRecord& record, int32_t k, bool notWorldSpace,
                                    CanvasInstruction& out, CanvasLoadedMaterial* lookup = nullptr);
bool IsMeshFullyTransparent(const SharedMeshData& mesh);

// What a gather of records drew: its instructions (each holding a counted mesh reference but markers),
// their vertices and indices, and the bounds of them all.
struct CanvasGatherSums
{
    uint32_t instructions;
    uint32_t vertices;
    uint32_t indices;
    MinMaxAABB bounds;
};
// Fills out with the instructions of the records in order (at most kMaxInstructions per record), each
// indexed by its position in out.
CanvasGatherSums GatherCanvasInstructions(const CanvasRenderRecord* records, uint32_t recordCount, bool notWorldSpace,
                                          CanvasInstruction* out);

// Why p cannot join the draw call of the earlier e (0: it can).
int32_t CanvasInstructionBreaksBatch(const CanvasInstruction& e, const CanvasInstruction& p);
// Gives every instruction a depth from what it overlaps and writes the batching order: order[k] is the
// position of the instruction that goes k-th.
void OrderCanvasInstructions(const CanvasInstruction* instructions, uint32_t count, uint32_t* order, int32_t cellSize,
                             int32_t* depthsOut = nullptr);
// The same order, with the instructions themselves written out in it.
void OrderCanvasInstructions(const CanvasInstruction* instructions, uint32_t count, CanvasInstruction* output,
                             int32_t cellSize, int32_t* depthsOut = nullptr);
// Into the batching order: depth, then material, texture and index.
void SortCanvasInstructions(CanvasSortRecord* first, CanvasSortRecord* last);
// The same order by comparisons alone (std::sort), which the above takes for short runs.
void SortCanvasInstructionsByComparison(CanvasSortRecord* first, CanvasSortRecord* last);
int32_t GetCanvasBatchCellSize(const MinMaxAABB& bounds, float bucket, int32_t canvasCellSize);

// Counted references of one mesh that copy orders in a row hold.
struct CanvasMeshReferences
{
    SharedMeshData* mesh;
    uint32_t count;
};

// Turns sorted instructions into batches and draw calls, one copy order per instruction.
void BuildCanvasBatches(CanvasBatchData& data, const CanvasInstruction* sorted, uint32_t count,
                        CanvasVertexCopy* copies, bool linearColorSpace);
// The same over instructions taken in the given order. references (room for count) receives the orders'
// mesh references as runs, so that they are let go of without a walk over the orders; returns the runs.
uint32_t BuildCanvasBatches(CanvasBatchData& data, const CanvasInstruction* instructions, const uint32_t* order,
                            uint32_t count, CanvasVertexCopy* copies, bool linearColorSpace,
                            CanvasMeshReferences* references = nullptr);

// One rebuild's work, handed from job to job; the last consumer frees it.
struct CanvasBatchJobState
{
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t instructionCount;
    CanvasInstruction* gathered;
    uint32_t* order;
    CanvasVertexCopy* copies;
    // The copies' mesh references, as runs.
    CanvasMeshReferences* meshReferences;
    uint32_t meshReferenceRuns;
    MinMaxAABB bounds;

    CanvasBatchData* batchData;
    const CanvasRenderRecord* records;
    uint32_t recordCount;
    uint8_t notWorldSpace;
    uint8_t linearColorSpace;
    uint8_t releaseAfterBatching;
    float bucket;
    int32_t canvasCellSize;
    int32_t rangeCount;
    BlockRange ranges[kMaxJobsPerParallelLoop];
    uint32_t rangeInstructions[kMaxJobsPerParallelLoop];
    uint32_t rangeVertices[kMaxJobsPerParallelLoop];
    uint32_t rangeIndices[kMaxJobsPerParallelLoop];
    MinMaxAABB rangeBounds[kMaxJobsPerParallelLoop];
};

struct CanvasBatchParameters
{
    uint8_t notWorldSpace;
    float bucket;
    int32_t canvasCellSize;
    int32_t additionalShaderChannels;
};

// Rebuilds the canvas's batches in jobs; the records must stay untouched until data.batchFence.
// A record count of 0 (or no vertices or indices) leaves the canvas drawing nothing.
void ScheduleCanvasBatchJobs(CanvasBatchData& data, uint32_t recordCount, const CanvasRenderRecord* records,
                             uint32_t vertexTotal, uint32_t indexTotal, const CanvasBatchParameters& parameters);
// Lets go of the orders' mesh references (their runs) and frees the state with its buffers.
void ReleaseCanvasBatchJobState(CanvasBatchJobState* state);
uint32_t GetCanvasVertexChannelMask(int32_t additionalShaderChannels);
