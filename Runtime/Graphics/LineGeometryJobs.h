#pragma once
#include <cstdint>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class LineParameters;
class Renderer;
class RenderNodeQueue;
struct LineRenderNodeData;
struct RenderNodeAddRequest;

// What one geometry job of a line or trail builds from. The job holds a reference on the parameters
// and on the point block, which release gives back once the vertices are written.
struct alignas(16) LineGeometryJobData
{
    LineParameters* parameters;
    // The line's positions or the trail's point ring.
    void* points;
    // From point space into the space the strip is laid out in, and from there into the world.
    Matrix4x4f alignmentMatrix;
    Matrix4x4f outputMatrix;
    // Points to build from: a closed line's positions and its first again, or the trail's points and
    // the object's current position.
    int32_t pointCount;
    float shadowOffsetFactor;
    uint8_t loop;
    // Trails only.
    int32_t oldestIndex;
    float now;
    float lifetime;
    uint8_t emitting;
    Vector3f currentPosition;
    uint32_t byteCount;
    // Writes byteCount bytes at out (worker threads); then drops the references.
    void (*build)(const LineGeometryJobData& job, uint8_t* out);
    void (*release)(LineGeometryJobData& job);
};

// Vertices of a strip of points build points: two per point, the corner pairs of the interior points
// and, on open strips with caps, the caps at both ends. Negative corner counts count as 0.
uint64_t CalculateLineVertexCount(int32_t points, int32_t corners, int32_t caps, bool loop);

constexpr uint64_t kMaxLineGeometryBytes = 104857600;
extern const char* const kLineRendererTooManyVerticesMessage;

// Lines and trails are prepared by type but drawn from one schedule: the transient geometry keeps only
// the last schedule's memory, so every type prepared for a view joins the jobs that the first node
// added afterwards schedules. Main thread.
//
// Queues a job that writes vertexCount vertices for the node data at owner (which must stay until the
// flush or ForgetLineGeometry); the job takes the references the data holds.
void QueueLineGeometry(LineRenderNodeData& owner, uint32_t rendererType, const LineGeometryJobData& job,
                       uint32_t vertexCount, bool lit);
// A type prepared again drops what it queued before and was never scheduled.
void DropQueuedLineGeometry(uint32_t rendererType);
// A renderer that goes takes its queued job with it.
void ForgetLineGeometry(const LineRenderNodeData& owner);
// Schedules every queued job in one batch and fills each owner's job, buffer and offset.
void FlushLineGeometry();
uint32_t GetQueuedLineGeometryCount();

// The matrices of a strip. Alignment 0 lays it out in camera space; alignment 1 in the transform's x
// and y, seen from a virtual camera extent + 1 behind the points along the transform's z (lines look
// down -z from behind their bounds, trails sit at (1 + extent) z). With localPoints the points are in
// the transform's space.
void CalculateLineAlignment(int32_t alignment, const Matrix4x4f& worldToCamera, const Matrix4x4f& localToWorld,
                            bool localPoints, bool trail, float extent, Matrix4x4f& alignmentMatrix,
                            Matrix4x4f& outputMatrix);
// The inverse of an affine matrix with its scale normalised away first, the scale applied again after
// (steadier for near-singular scales); zero rotation when the columns are all but zero.
Matrix4x4f InverseOfScaledTransform(const Matrix4x4f& matrix);

// The node of a line or trail with geometry: the renderer's node with a copy of its node data, drawn by
// the strip draws; -1 without vertices.
int32_t AddLineRenderNode(Renderer& renderer, const LineRenderNodeData& data, uint32_t nodeFlags,
                          RenderNodeQueue& queue, const RenderNodeAddRequest& request);
