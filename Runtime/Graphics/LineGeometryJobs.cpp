/*
 * Collects the strip jobs of lines and trails in one queue and hands them to the device as a
 * single batch. QueueLineGeometry stores an entry for an owner, FlushLineGeometry assigns byte
 * offsets, schedules the batch and writes the fence back to the owners, and AddLineRenderNode then
 * copies an owner's data into a render node. An entry's references belong to the queue until the
 * flush and to the job after it. The vertex count and matrix functions keep no state; callers use
 * them while preparing a job.
 */
#include "Runtime/Graphics/LineGeometryJobs.h"
#include <new>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDrawTypes.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/StripGeometry.h"
#include "Runtime/Utilities/DynamicArray.h"

const char* const kLineRendererTooManyVerticesMessage =
    "Attempting to render too many vertices in a LineRenderer. Reduce position count, or corner vertex count.";

namespace
{
// One prepared strip waiting for the flush. The owner is written through this pointer later, so it
// must outlive the entry; the stride is kept because the flush aligns the strip's offset to it.
struct QueuedLineGeometry
{
    LineRenderNodeData* owner;
    uint32_t rendererType;
    uint32_t stride;
    LineGeometryJobData job;
};

dynamic_array<QueuedLineGeometry>& Queue()
{
    static dynamic_array<QueuedLineGeometry> queue(kMemRenderer);
    return queue;
}

void RunLineGeometryJob(GeometryJobRequest* requests, uint32_t index)
{
    GeometryJobRequest& request = requests[index];
    LineGeometryJobData& job = *static_cast<LineGeometryJobData*>(request.userData);
    // Without memory from the device the job only lets go of its references.
    if (request.outVertices != nullptr && request.outVertexSize >= job.byteCount)
        job.build(job, static_cast<uint8_t*>(request.outVertices));
    job.release(job);
}

// The block starts with the requests; the job records follow.
void FreeLineGeometryBlock(GeometryJobRequest* requests, uint32_t)
{
    VZ_FREE(kMemTempJobAlloc, requests);
}

uint64_t AlignUp(uint64_t offset, uint32_t stride)
{
    // Divides instead of masking, so the stride need not be a power of two: offset 100 with stride
    // 24 gives 123 / 24 * 24 = 120.
    return (offset + stride - 1) / stride * stride;
}
} // namespace

uint64_t CalculateLineVertexCount(int32_t points, int32_t corners, int32_t caps, bool loop)
{
    if (points < 2)
        return 0;
    const uint64_t c = corners > 0 ? uint64_t(corners) : 0;
    const uint64_t l = loop ? 1 : 0;
    // Five points with two corner vertices give 10 + 4 * 3 = 22 on an open strip, whose two end
    // points have no corner. On a loop the count includes the repeated first point, so the same
    // five give 10 + 4 * 4 = 26. With at least two points the unsigned subtraction cannot wrap.
    uint64_t count = 2 * uint64_t(points) + 2 * c * (uint64_t(points) + l - 2);
    if (caps > 0 && !loop)
        count += 4 * uint64_t(caps) + 8;
    return count;
}

void QueueLineGeometry(LineRenderNodeData& owner, uint32_t rendererType, const LineGeometryJobData& job,
                       uint32_t vertexCount, bool lit)
{
    QueuedLineGeometry entry;
    entry.owner = &owner;
    entry.rendererType = rendererType;
    entry.stride = lit ? kStripVertexSizeLit : kStripVertexSize;
    entry.job = job;
    // The product is 32 bits wide. LineRenderer::BuildGeometry checks the size in 64 bits against
    // kMaxLineGeometryBytes before it queues, so its strips fit.
    entry.job.byteCount = vertexCount * entry.stride;
    // Clears what the last schedule left, so the owner does not refer to old geometry while its
    // new job waits for the flush.
    owner.fence = kGeometryJobNone;
    owner.vertexBuffer = nullptr;
    owner.indexBuffer = nullptr;
    owner.byteOffset = 0;
    owner.hasLightingData = lit ? 1 : 0;
    owner.vertexCount = vertexCount;
    Queue().push_back(entry);
}

void DropQueuedLineGeometry(uint32_t rendererType)
{
    dynamic_array<QueuedLineGeometry>& queue = Queue();
    // Compacts in place and keeps the order: kept never passes i, so no entry is overwritten
    // before it has been looked at.
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        if (queue[i].rendererType == rendererType)
        {
            // The strip will not be built, and a zero count makes AddLineRenderNode return -1 for
            // this owner.
            queue[i].owner->vertexCount = 0;
            queue[i].job.release(queue[i].job);
        }
        else
            queue[kept++] = queue[i];
    }
    queue.resize_uninitialized(kept);
}

void ForgetLineGeometry(const LineRenderNodeData& owner)
{
    dynamic_array<QueuedLineGeometry>& queue = Queue();
    size_t kept = 0;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        // The owner itself is left untouched, as this is called from its destructor; only the
        // references the entry holds are given back.
        if (queue[i].owner == &owner)
            queue[i].job.release(queue[i].job);
        else
            queue[kept++] = queue[i];
    }
    queue.resize_uninitialized(kept);
}

uint32_t GetQueuedLineGeometryCount()
{
    return uint32_t(Queue().size());
}

void FlushLineGeometry()
{
    dynamic_array<QueuedLineGeometry>& queue = Queue();
    const uint32_t count = uint32_t(queue.size());
    if (count == 0)
        return;
    // Rounded up to 16 because the job records that follow are aligned to 16 bytes: requests
    // taking 40 bytes would put the records at 48.
    const size_t requestBytes = (sizeof(GeometryJobRequest) * count + 15) & ~size_t(15);
    uint8_t* block = static_cast<uint8_t*>(
        VZ_MALLOC_ALIGNED(kMemTempJobAlloc, requestBytes + sizeof(LineGeometryJobData) * count, 16));
    GeometryJobRequest* requests = reinterpret_cast<GeometryJobRequest*>(block);
    LineGeometryJobData* jobs = reinterpret_cast<LineGeometryJobData*>(block + requestBytes);

    // Each strip starts on a whole vertex of its own stride. The device lays the requests out back to
    // back, so a request also covers the padding before the next one.
    uint64_t offset = 0;
    // Offsets are settled in a pass of their own, since the size of a request depends on where the
    // next strip starts.
    for (uint32_t i = 0; i < count; ++i)
    {
        QueuedLineGeometry& entry = queue[i];
        offset = AlignUp(offset, entry.stride);
        entry.owner->byteOffset = uint32_t(offset);
        offset += entry.job.byteCount;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        new (&jobs[i]) LineGeometryJobData(queue[i].job);
        GeometryJobRequest& request = *new (&requests[i]) GeometryJobRequest();
        // With strides of, say, 24 and 36, a first strip of 96 bytes is followed by one at 108, so
        // the first request asks for 108 bytes. The last request ends at the running total.
        const uint64_t end = i + 1 < count ? queue[i + 1].owner->byteOffset : offset;
        request.vertexSize = uint32_t(end - queue[i].owner->byteOffset);
        request.userData = &jobs[i];
    }

    GfxDevice& device = GetGfxDevice();
    device.ReserveTransientGeometry(TransientGeometry::kVertices, uint32_t(offset), 1);
    GeometryJobFence fence = kGeometryJobNone;
    // The block and the references are the jobs' from here on.
    device.ScheduleGeometryJobs(fence, &RunLineGeometryJob, &FreeLineGeometryBlock, nullptr, requests, int32_t(count),
                                nullptr, nullptr);
    // The strips went out in one schedule, so the owners share its fence. Only the owners are
    // touched here: the jobs may already have run and dropped their references.
    for (uint32_t i = 0; i < count; ++i)
        queue[i].owner->fence = fence;
    // Emptied without calling release, because the jobs now do that; releasing here as well would
    // drop each reference twice.
    queue.resize_uninitialized(0);
}

Matrix4x4f InverseOfScaledTransform(const Matrix4x4f& matrix)
{
    const Vector3f x = matrix.GetAxisX(), y = matrix.GetAxisY(), z = matrix.GetAxisZ();
    // The mean of the squared axis lengths. Its root is the common scale divided out below, which
    // lets the determinant test work the same for tiny and huge transforms.
    const float mean = (SqrMagnitude(x) + SqrMagnitude(y) + SqrMagnitude(z)) / 3.0f;
    Matrix4x4f inverse;
    inverse.SetIdentity();
    if (mean >= 1e-30f)
    {
        const float s = 1.0f / std::sqrt(mean);
        const Vector3f a = x * s, b = y * s, c = z * s;
        const float determinant = Dot(a, Cross(b, c));
        Matrix4x4f rotation;
        rotation.SetIdentity();
        if (std::fabs(determinant) > 1e-6f)
        {
            // The rows of the inverse are the cross products of the other two columns.
            const Vector3f r0 = Cross(b, c) * (1.0f / determinant);
            const Vector3f r1 = Cross(c, a) * (1.0f / determinant);
            const Vector3f r2 = Cross(a, b) * (1.0f / determinant);
            rotation.SetBasisTransposed(r0, r1, r2);
        }
        else
        {
            Matrix4x4f scaled;
            scaled.SetBasis(a, b, c);
            if (!InvertMatrix4x4Full(scaled, rotation))
                rotation.SetZero();
        }
        // The scaled matrix is s times the original, so its inverse has to be multiplied by s once
        // more. A uniform scale of 2 gives mean 4 and s = 0.5: the inverted unit axes times 0.5
        // undo the 2.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                inverse.Get(row, column) = rotation.Get(row, column) * s;
    }
    else
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                inverse.Get(row, column) = 0.0f;
    // The translation of the inverse is the negated position taken through the inverted axes, so
    // the 3x3 part must be complete before this.
    const Vector3f t = inverse.MultiplyVector3(matrix.GetPosition());
    inverse.Get(0, 3) = -t.x;
    inverse.Get(1, 3) = -t.y;
    inverse.Get(2, 3) = -t.z;
    return inverse;
}

void CalculateLineAlignment(int32_t alignment, const Matrix4x4f& worldToCamera, const Matrix4x4f& localToWorld,
                            bool localPoints, bool trail, float extent, Matrix4x4f& alignmentMatrix,
                            Matrix4x4f& outputMatrix)
{
    if (alignment == 1)
    {
        // For a line, extent 4 and a z axis of length 1 put the origin 5 units behind the
        // position. The basis has z reversed, so the position itself lands at z = -5, in front of
        // a viewer looking down -z.
        const Vector3f x = localToWorld.GetAxisX(), y = localToWorld.GetAxisY(), z = localToWorld.GetAxisZ();
        if (trail)
            outputMatrix.SetBasisAndPosition(z * (1.0f + extent), x, y, z);
        else
            outputMatrix.SetBasisAndPosition(localToWorld.GetPosition() - z * (1.0f + extent), x, y, z * -1.0f);
        alignmentMatrix = InverseOfScaledTransform(outputMatrix);
    }
    else
    {
        // The strip is laid out in camera space and the inverse takes it back to the world; a
        // camera matrix that cannot be inverted leaves the identity as output.
        alignmentMatrix = worldToCamera;
        if (!InvertMatrix3x4(worldToCamera, outputMatrix))
            outputMatrix.SetIdentity();
    }
    if (localPoints)
    {
        // Local points go to the world first and then into the strip's space. The output matrix
        // stays as it is, since it starts from the strip's space.
        Matrix4x4f product;
        MultiplyMatrices3x4(alignmentMatrix, localToWorld, product);
        alignmentMatrix = product;
    }
}

int32_t AddLineRenderNode(Renderer& renderer, const LineRenderNodeData& data, uint32_t nodeFlags,
                          RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    if (data.vertexCount == 0)
        return -1;
    // The qualified name binds to Renderer's own version. LineRenderer's version calls this
    // function, so going through it would recurse.
    const int32_t index = renderer.Renderer::AddAsRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    if (request.pages != nullptr)
    {
        // The node gets its own copy, so its fence and offset do not change when the renderer is
        // prepared again.
        void* copy = request.pages->Allocate(sizeof(LineRenderNodeData));
        if (copy != nullptr)
            node.customData = new (copy) LineRenderNodeData(data);
    }
    node.drawNode = &DrawStripNode;
    node.drawBatch = &DrawStripBatch;
    // hasLightingData is 0 or 1 and so takes the lowest bit; the flags passed in must leave that
    // bit clear.
    node.typeFlags = uint32_t(data.hasLightingData) | nodeFlags;
    return index;
}
