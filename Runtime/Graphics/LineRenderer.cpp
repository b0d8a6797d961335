/*
 * Implements a renderer that draws a strip through a list of positions. Positions and appearance
 * live in two reference-counted blocks, which writers unshare first so that geometry jobs can go
 * on reading the old ones. For a view, BuildGeometry queues one job for each drawable line, the
 * first AddAsRenderNode flushes the queue, and BuildStrip and ReleaseJob then run as the job.
 * Changed positions or a changed space mark the renderer with the update manager, whose transform
 * update recomputes the bounds through UpdateBounds. BuildGeometry reads those bounds, so they
 * have to be current by then.
 */
#include "Runtime/Graphics/LineRenderer.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Camera/RenderNode.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Graphics/LineGeometryJobs.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineParametersTransfer.h"
#include "Runtime/Graphics/LineWidthBinding.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// Motion vectors, reflection and light probes: a line's strip is already in world space.
constexpr uint32_t kLineClearedFlags = 0x3ec00;
constexpr uint32_t kLineNodeFlags = 12;

// The hooks are set as a side effect of initialising this constant, before any LineRenderer is
// created through them.
const bool s_LineRendererHooksSet = SetNativeClassHooks(
    TypeRecords::LineRenderer,
    NativeClassHooks{&NativeObjectFactory<LineRenderer>, static_cast<int32_t>(sizeof(LineRenderer)),
                     &LineRenderer::InitializeClass, nullptr, &LineRenderer::CleanupClass});
} // namespace

LineRenderer::LineRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererLine, label, mode), m_UseWorldSpace(false), m_Loop(false),
      m_Parameters(new LineParameters(label)), m_Positions(LinePositionBlock::Create(label)), m_NodeData()
{
    (void)s_LineRendererHooksSet;
    m_NodeData.fence = kGeometryJobNone;
    typeAndFlags &= ~kLineClearedFlags;
}

LineRenderer::~LineRenderer()
{
    // The queue may hold a pointer to m_NodeData, so the entry has to go before this object does.
    // Jobs already scheduled hold their own references, and the two releases below do not take the
    // blocks from them.
    ForgetLineGeometry(m_NodeData);
    m_Parameters->Release();
    m_Positions->Release();
}

const Vuruz::Type* LineRenderer::GetStaticType()
{
    return &TypeRecords::LineRenderer;
}

const Vuruz::Type* LineRenderer::GetType() const
{
    return &TypeRecords::LineRenderer;
}

void LineRenderer::InitializeClass()
{
    RegisterFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
    GetRendererUpdateManager().RegisterRendererType(kRendererLine, 0, &LineRenderer::UpdateTransform,
                                                    &RendererUpdateManager::PrepareAllJob,
                                                    &RendererUpdateManager::PrepareOneJob,
                                                    &RendererUpdateManager::FinishJob);
    auto& prepare = GetGlobalCallbacks().rendererTypeCallbacks[kRendererLine];
    // Keeps a repeated initialisation from registering the callback twice, which would prepare the
    // lines twice for a view.
    if (!prepare.IsRegistered(&LineRenderer::BuildGeometry))
        prepare.Register(&LineRenderer::BuildGeometry);
    RegisterLineWidthBinding();
}

void LineRenderer::CleanupClass()
{
    // Unregistered before the queue is cleared, so that no later prepare call can add entries
    // again.
    GetGlobalCallbacks().rendererTypeCallbacks[kRendererLine].Unregister(&LineRenderer::BuildGeometry);
    DropQueuedLineGeometry(kRendererLine);
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererLine);
    UnregisterLineWidthBinding();
}

void LineRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Loading writes the positions and the space directly and not through the setters, so the
    // change is reported here.
    PositionsChanged();
}

void LineRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    GetWritableParameters().CheckConsistency();
}

void LineRenderer::Reset()
{
    Renderer::Reset();
    // The constructor starts with local space; Reset switches to world space and gives a line of
    // length 1 along z.
    m_UseWorldSpace = true;
    m_Loop = false;
    const Vector3f positions[2] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    SetPositions(positions, 2);
    GetWritableParameters().ResetToDefaults();
}

LineParameters& LineRenderer::GetWritableParameters()
{
    // The old pointer may be dangling after Unshare, so the member is replaced at once. References
    // obtained earlier must not be used after this call.
    m_Parameters = LineParameters::Unshare(m_Parameters);
    return *m_Parameters;
}

void LineRenderer::SetUseWorldSpace(bool worldSpace)
{
    m_UseWorldSpace = worldSpace;
    PositionsChanged();
}

void LineRenderer::SetPositions(const Vector3f* positions, size_t count)
{
    // Queued and running jobs may still read the old block, so the new positions go into one that
    // this renderer alone holds.
    m_Positions = LinePositionBlock::Unshare(m_Positions);
    m_Positions->points.assign(positions, positions + count);
    PositionsChanged();
}

void LineRenderer::PositionsChanged()
{
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->MarkRendererChanged(*this);
}

void LineRenderer::SetStartColor(const ColorRGBAf& color)
{
    // The trip through ColorRGBA32 rounds each channel to 8 bits, so the stored colour is made of
    // multiples of 1/255.
    const ColorRGBAf quantised = ColorRGBA32(color).ToColorRGBAf();
    Gradient& gradient = GetWritableParameters().colorGradient;
    ColorRGBAf& key = gradient.GetKey(0);
    key = ColorRGBAf(quantised.r, quantised.g, quantised.b, quantised.a);
}

void LineRenderer::SetEndColor(const ColorRGBAf& color)
{
    const ColorRGBAf quantised = ColorRGBA32(color).ToColorRGBAf();
    Gradient& gradient = GetWritableParameters().colorGradient;
    // With a single key, start and end would be the same record and the end colour would overwrite
    // the start, so a second key is added first.
    if (gradient.GetNumColorKeys() < 2)
    {
        gradient.SetNumColorKeys(2);
        gradient.SetColorTime(1, 65535);
    }
    if (gradient.GetNumAlphaKeys() < 2)
    {
        gradient.SetNumAlphaKeys(2);
        gradient.SetAlphaTime(1, 65535);
    }
    // Colour key i and alpha key i share a record: the last colour key takes r, g and b, the last
    // alpha key the alpha.
    ColorRGBAf& colorKey = gradient.GetKey(gradient.GetNumColorKeys() - 1);
    // With three colour keys and two alpha keys, r, g and b go into record 2 and the alpha into
    // record 1. Assigning a whole colour would also change the half of a record that belongs to
    // another key.
    colorKey.r = quantised.r;
    colorKey.g = quantised.g;
    colorKey.b = quantised.b;
    gradient.GetKey(gradient.GetNumAlphaKeys() - 1).a = quantised.a;
}

int32_t LineRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // Comes first because the flush fills in the fence and the offset that the node copies. It
    // schedules the queued strips of every renderer type, and later nodes find the queue empty.
    FlushLineGeometry();
    return AddLineRenderNode(*this, m_NodeData, kLineNodeFlags, queue, request);
}

AABB LineRenderer::LocalPositionBounds() const
{
    const dynamic_array<Vector3f>& points = m_Positions->points;
    Vector3f lo(0, 0, 0), hi(0, 0, 0);
    if (!points.empty())
    {
        lo = hi = points[0];
        for (const Vector3f& p : points)
        {
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }
    // Half the multiplier is added on every side to make room for the strip's width. Points
    // (0,0,0) and (0,0,4) with multiplier 2 give centre (0,0,2) and extent (1,1,3). Without points
    // the box lies around the origin.
    const float half = m_Parameters->widthMultiplier * 0.5f;
    AABB box;
    box.center = (lo + hi) * 0.5f;
    box.extent = (hi - lo) * 0.5f + Vector3f(half, half, half);
    return box;
}

AABB LineRenderer::UpdateBounds(Renderer& renderer, const Matrix4x4f& world, uint64_t, const RendererUpdateJobData&)
{
    LineRenderer& line = static_cast<LineRenderer&>(renderer);
    const AABB box = line.LocalPositionBounds();
    // The return value is the world box, and localBounds is stored in both cases. Local positions
    // give the local box directly, and the transform makes the world box from it.
    if (!line.m_UseWorldSpace)
    {
        line.localBounds = box;
        return TransformRendererBounds(box, world.GetPtr());
    }
    // World positions work the other way round: the box is already in world space and is taken
    // back through the inverse transform. With all but zero scale that inverse is zero, so the
    // local box collapses.
    line.localBounds = TransformRendererBounds(box, InverseOfScaledTransform(world).GetPtr());
    return box;
}

void LineRenderer::UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                   uint32_t count)
{
    UpdateRendererTransformsOfType(job, entries, masks, count, &TypeRecords::LineRenderer, ~0u,
                                   &LineRenderer::UpdateBounds);
}

void LineRenderer::BuildStrip(const LineGeometryJobData& job, uint8_t* out)
{
    const LinePositionBlock& block = *static_cast<const LinePositionBlock*>(job.points);
    // The first point exists because BuildGeometry queues only lines with at least two positions.
    const float* positions = &block.points[0].x;
    dynamic_array<Vector3f> closed(kMemTempJobAlloc);
    if (job.loop != 0)
    {
        // A closed strip is built through its first position again.
        closed.assign(block.points.begin(), block.points.end());
        // pointCount already includes this repeated point: BuildGeometry sets it to the stored
        // count plus one for loops. The two have to agree, or the build would read past the
        // positions.
        closed.push_back(block.points[0]);
        positions = &closed[0].x;
    }
    BuildLineStripGeometry(out, *job.parameters, job.alignmentMatrix, job.outputMatrix, positions, nullptr, job.pointCount,
                       job.loop != 0, job.shadowOffsetFactor);
}

void LineRenderer::ReleaseJob(LineGeometryJobData& job)
{
    static_cast<LinePositionBlock*>(job.points)->Release();
    job.parameters->Release();
}

void LineRenderer::BuildGeometry(BaseRenderer** renderers, uint32_t count, RendererListContext* context)
{
    // Comes before the loop so that no owner is queued twice. It also zeroes the vertex count of
    // lines queued earlier that are not in this list.
    DropQueuedLineGeometry(kRendererLine);
    for (uint32_t i = 0; i < count; ++i)
    {
        LineRenderer& line = static_cast<LineRenderer&>(*static_cast<Renderer*>(renderers[i]));
        // Cleared before the checks, so a line skipped by one of them gets no render node instead
        // of drawing its previous strip.
        line.m_NodeData.vertexCount = 0;
        const int32_t stored = static_cast<int32_t>(line.m_Positions->points.size());
        if (stored < 2)
            continue;
        const LineParameters& parameters = *line.m_Parameters;
        // A closed triangle has three stored positions and four strip points, which gives eight
        // vertices without corners.
        const int32_t points = line.m_Loop ? stored + 1 : stored;
        const uint64_t vertices =
            CalculateLineVertexCount(points, parameters.numCornerVertices, parameters.numCapVertices, line.m_Loop);
        const bool lit = parameters.generateLightingData;
        const uint64_t bytes = vertices * (lit ? kStripVertexSizeLit : kStripVertexSize);
        // Compared in 64 bits, before the vertex and byte counts are narrowed to 32 bits for the
        // queue.
        if (bytes > kMaxLineGeometryBytes)
        {
            WarningStringObject(kLineRendererTooManyVerticesMessage, line.GetInstanceID());
            continue;
        }
        const BaseRenderer& placed = line.GetTransformInfo();
        LineGeometryJobData job = {};
        // The largest half size of the world bounds. With alignment 1 it moves the virtual camera
        // back far enough to lie behind the bounds.
        const float extent =
            std::max(std::max(placed.worldBounds.extent.x, placed.worldBounds.extent.y), placed.worldBounds.extent.z);
        CalculateLineAlignment(parameters.alignment, context->worldToCamera, placed.worldMatrix,
                               !line.m_UseWorldSpace, false, extent, job.alignmentMatrix, job.outputMatrix);
        // These two references belong to the job, and ReleaseJob gives them back after the run or
        // when the entry is dropped. They are taken after the last skip, so a skipped line leaves
        // none behind.
        line.m_Parameters->AddRef();
        line.m_Positions->AddRef();
        job.parameters = line.m_Parameters;
        job.points = line.m_Positions;
        job.pointCount = points;
        job.loop = line.m_Loop ? 1 : 0;
        job.build = &LineRenderer::BuildStrip;
        job.release = &LineRenderer::ReleaseJob;
        // The queue copies the job but keeps the address of m_NodeData, which is why the
        // destructor calls ForgetLineGeometry.
        QueueLineGeometry(line.m_NodeData, kRendererLine, job, uint32_t(vertices), lit);
    }
}

template <class TransferFunction> void LineRenderer::TransferFields(TransferFunction& transfer)
{
    Renderer::TransferFields(transfer);
    // Decided at compile time: a writing transfer only looks at the blocks, so it leaves them
    // shared.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
    {
        // A read writes the blocks: running jobs keep the old ones.
        m_Positions = LinePositionBlock::Unshare(m_Positions);
        m_Parameters = LineParameters::Unshare(m_Parameters);
    }
    transfer.Transfer(m_Positions->points, "m_Positions");
    transfer.Align();
    transfer.Transfer(*m_Parameters, "m_Parameters");
    transfer.Transfer(m_UseWorldSpace, "m_UseWorldSpace");
    transfer.Transfer(m_Loop, "m_Loop");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(LineRenderer)
