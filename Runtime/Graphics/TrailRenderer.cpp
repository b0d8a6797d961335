/*
 * Records where a moving object has been and turns that into camera-facing or aligned strip
 * geometry. Transform changes reach UpdateBounds, which adds points to the ring, drops expired
 * ones and keeps the world box. For each camera list BuildGeometry then refreshes the transform,
 * expires points again and queues a job that holds references to the ring and the parameters; the
 * job runs BuildStrip and the render node is added after a flush. Because queued jobs share those
 * two blocks, code that writes to them goes through Unshare first, while expiry moves only the
 * indices.
 */
#include "Runtime/Graphics/TrailRenderer.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/CameraRenderInfo.h"
#include "Runtime/Graphics/LineGeometryJobs.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineParametersTransfer.h"
#include "Runtime/Graphics/LineWidthBinding.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Input/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformChangeDispatch.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
constexpr uint32_t kTrailClearedFlags = 0x3e000;
constexpr uint32_t kTrailNodeFlags = 10;
// Destroys at the next processing of delayed calls.
constexpr float kDestroyAtNextDelayedCalls = -100.0f;

// Index of the transform change system that asks for new points, or -1 while none is registered.
// It doubles as a bit number: index 3 is tested as 1 << 3 = 8 in the change mask.
int32_t s_AddPointSystem = -1;

// Initializing this constant is what installs the factory and the class hooks, so it has to stay
// although its value is only mentioned in the constructor.
const bool s_TrailRendererHooksSet = SetNativeClassHooks(
    TypeRecords::TrailRenderer,
    NativeClassHooks{&NativeObjectFactory<TrailRenderer>, static_cast<int32_t>(sizeof(TrailRenderer)),
                     &TrailRenderer::InitializeClass, nullptr, &TrailRenderer::CleanupClass});

// Without a time manager the time is 0. Point times are floats, so the double is narrowed here
// once and the same kind of value is used for adding and expiring.
float CurrentTime()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

// An inverted box: the first Min and Max with a real point replace both corners. Averaging the two
// corners while empty would give NaN, so users of the box check m_Count first.
const Vector3f kEmptyMin(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::infinity());
const Vector3f kEmptyMax(-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity());

Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
}

Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
}

// Data of version 1: five packed colours named "m_Color[0]" to "m_Color[4]".
struct DeprecatedColors
{
    ColorRGBA32 colors[5];
    // Becomes true once one of the five colours was found, so that data without them leaves the
    // gradient alone.
    bool read = false;

    static const char* GetTypeString() { return "DeprecatedColors"; }
    void Transfer(ConvertingReadTransfer& transfer)
    {
        static const char* const kNames[5] = {"m_Color[0]", "m_Color[1]", "m_Color[2]", "m_Color[3]", "m_Color[4]"};
        // The compound assignment does not short-circuit, so all five names are tried even after
        // one has been read.
        for (int i = 0; i < 5; ++i)
            read |= gradient_transfer::ReadPackedColor(transfer, kNames[i], colors[i]);
    }
};
} // namespace

// Both shared blocks are created here, so m_Points and m_Parameters can be used without null
// checks. Lifetime and vertex distance start at 0; the usual defaults come from Reset.
TrailRenderer::TrailRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererTrail, label, mode), m_BoundsDirty(1), m_HadPoints(0),
      m_Points(TrailPointRing::Create(label)), m_Head(0), m_Tail(0), m_Count(0), m_PointsMin(kEmptyMin),
      m_PointsMax(kEmptyMax), m_Parameters(new LineParameters(label)), m_Time(0.0f), m_MinVertexDistance(0.0f),
      m_Autodestruct(false), m_Emitting(true), m_NodeData()
{
    (void)s_TrailRendererHooksSet;
    m_NodeData.fence = kGeometryJobNone;
    typeAndFlags &= ~kTrailClearedFlags;
}

TrailRenderer::~TrailRenderer()
{
    // Comes first because queued geometry refers to m_NodeData, which dies with this object. The
    // ring and the parameters need no such care, since a job holds its own references to them.
    ForgetLineGeometry(m_NodeData);
    m_Parameters->Release();
    m_Points->Release();
}

const Vuruz::Type* TrailRenderer::GetStaticType()
{
    return &TypeRecords::TrailRenderer;
}

const Vuruz::Type* TrailRenderer::GetType() const
{
    return &TypeRecords::TrailRenderer;
}

void TrailRenderer::InitializeClass()
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    // The index check keeps a repeated call from registering a second system. Without a dispatcher
    // the index stays -1, the mask below is 0 and no points are added on movement.
    if (dispatch != nullptr && s_AddPointSystem < 0)
        s_AddPointSystem = dispatch->RegisterSystem("gTrailRendererAddPointSystem", kTransformChangeWorldT);
    const uint64_t addPointMask = s_AddPointSystem >= 0 ? uint64_t(1) << s_AddPointSystem : 0;
    GetRendererUpdateManager().RegisterRendererType(kRendererTrail, addPointMask, &TrailRenderer::UpdateTransform,
                                                    &RendererUpdateManager::PrepareAllJob,
                                                    &RendererUpdateManager::PrepareOneJob,
                                                    &RendererUpdateManager::FinishJob);
    auto& prepare = GetGlobalCallbacks().rendererTypeCallbacks[kRendererTrail];
    if (!prepare.IsRegistered(&TrailRenderer::BuildGeometry))
        prepare.Register(&TrailRenderer::BuildGeometry);
    RegisterLineWidthBinding();
}

void TrailRenderer::CleanupClass()
{
    // Takes things down from the outside in: no new geometry is requested, the queued work is
    // dropped, and the renderer type, whose mask contains the add-point bit, goes before the
    // system that owns the bit.
    GetGlobalCallbacks().rendererTypeCallbacks[kRendererTrail].Unregister(&TrailRenderer::BuildGeometry);
    DropQueuedLineGeometry(kRendererTrail);
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererTrail);
    if (TransformChangeDispatch* dispatch = GetTransformChangeDispatch())
        if (s_AddPointSystem >= 0)
            dispatch->UnregisterSystem(s_AddPointSystem);
    // Back to -1 so that SetAddPointInterest and UpdateBounds ignore the old index and a later
    // InitializeClass registers again.
    s_AddPointSystem = -1;
    UnregisterLineWidthBinding();
}

void TrailRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    GetWritableParameters().CheckConsistency();
}

void TrailRenderer::Reset()
{
    Renderer::Reset();
    m_Time = 5.0f;
    m_MinVertexDistance = 0.1f;
    GetWritableParameters().ResetToDefaults();
    ClearPoints();
}

void TrailRenderer::ClearPoints()
{
    // Unsharing first leaves the points of a queued job intact. Afterwards the ring size and
    // m_Count are both 0, which sends the next AddPoint down its growing path and avoids a modulo
    // by zero.
    m_Points = TrailPointRing::Unshare(m_Points);
    m_Points->points.clear_dealloc();
    m_Head = m_Tail = m_Count = 0;
    m_PointsMin = kEmptyMin;
    m_PointsMax = kEmptyMax;
}

void TrailRenderer::AddToProbeAnchorManager()
{
    Renderer::AddToProbeAnchorManager();
    SetAddPointInterest(true);
}

void TrailRenderer::RemoveFromProbeAnchorManager()
{
    Renderer::RemoveFromProbeAnchorManager();
    SetAddPointInterest(false);
}

// Turns the add-point bit on or off for this object's transform, so that its movement reports the
// bit to UpdateBounds. It quietly does nothing when the dispatcher, the transform or the
// registered system is absent.
void TrailRenderer::SetAddPointInterest(bool interested)
{
    TransformChangeDispatch* dispatch = GetTransformChangeDispatch();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (dispatch == nullptr || transform == nullptr || s_AddPointSystem < 0)
        return;
    const TransformAccess access = transform->GetTransformAccess();
    if (access.hierarchy != nullptr)
        dispatch->SetSystemInterested(*access.hierarchy, access.index, s_AddPointSystem, interested);
}

// Writers must come through here: a geometry job may still be reading the current block, and the
// pointer can change, so references obtained earlier should not be kept.
LineParameters& TrailRenderer::GetWritableParameters()
{
    m_Parameters = LineParameters::Unshare(m_Parameters);
    return *m_Parameters;
}

float TrailRenderer::GetStartWidth() const
{
    return m_Parameters->GetStartWidth();
}

float TrailRenderer::GetEndWidth() const
{
    return m_Parameters->GetEndWidth();
}

void TrailRenderer::SetStartWidth(float width)
{
    GetWritableParameters().SetStartWidth(width);
}

void TrailRenderer::SetEndWidth(float width)
{
    GetWritableParameters().SetEndWidth(width);
}

// Appends at the head and leaves m_Tail on the oldest point. The bounds are not touched;
// UpdateBounds brings them up to date after adding.
void TrailRenderer::AddPoint(const Vector3f& position, float time)
{
    m_Points = TrailPointRing::Unshare(m_Points);
    dynamic_array<TrailPoint>& ring = m_Points->points;
    const int32_t size = static_cast<int32_t>(ring.size());
    if (m_Count == size)
    {
        // Full: grow by one point with the points oldest first from the start.
        dynamic_array<TrailPoint> ordered(kMemTempAlloc);
        // A wrapped ring cannot simply be lengthened, as the new slot would land in the middle of
        // the order. With size 4 and tail 2 the slots 2, 3, 0, 1 are copied to 0 to 3, and the new
        // point goes to slot 4. An empty ring takes the same path and ends with head and tail at
        // 0.
        ordered.resize_uninitialized(size_t(m_Count));
        for (int32_t i = 0; i < m_Count; ++i)
            ordered[size_t(i)] = ring[size_t((m_Tail + i) % size)];
        ring.resize_uninitialized(size_t(size) + 1);
        for (int32_t i = 0; i < m_Count; ++i)
            ring[size_t(i)] = ordered[size_t(i)];
        m_Tail = 0;
        m_Head = m_Count;
    }
    else
        m_Head = (m_Head + 1) % size;
    ++m_Count;
    ring[size_t(m_Head)] = TrailPoint{position, time, uint8_t(m_Emitting ? 1 : 0)};
}

// Compares squared lengths, which saves a square root: with a minimum of 0.1, a move of 0.08 gives
// 0.0064 against 0.01 and is skipped. The test is strict, so an object at rest adds nothing even
// with a minimum of 0. An empty trail accepts any position.
void TrailRenderer::AddPointIfFarEnough(const Vector3f& position, float time)
{
    if (m_Count == 0 ||
        SqrMagnitude(position - m_Points->points[size_t(m_Head)].position) > m_MinVertexDistance * m_MinVertexDistance)
        AddPoint(position, time);
}

// The index must lie between 0 and m_Count - 1 and is not checked; an empty ring would mean a
// modulo by zero.
TrailPoint TrailRenderer::GetPoint(int32_t index) const
{
    const dynamic_array<TrailPoint>& ring = m_Points->points;
    return ring[size_t((m_Tail + index) % int32_t(ring.size()))];
}

// Only indices move, so the ring can stay shared with running jobs. With a lifetime of 5 and
// points at times 0 and 2, both stay at time 6 because the second lives until 7; at 7.5 the loop
// drops the first and the check after it drops the second.
void TrailRenderer::RemoveExpiredPoints(float now, bool destroyWhenEmpty)
{
    const dynamic_array<TrailPoint>& ring = m_Points->points;
    const int32_t size = static_cast<int32_t>(ring.size());
    // The oldest point stays while the segment it starts still has a living end.
    while (m_Count >= 2 && ring[size_t((m_Tail + 1) % size)].time + m_Time < now)
    {
        m_Tail = (m_Tail + 1) % size;
        --m_Count;
        m_BoundsDirty = 1;
    }
    if (m_Count == 1 && now > ring[size_t(m_Tail)].time + m_Time)
    {
        m_Tail = (m_Tail + 1) % size;
        m_Count = 0;
        m_BoundsDirty = 1;
    }
    if (m_Count > 0)
    {
        // Remembered so that autodestruct fires only for a trail that once had points, not for one
        // that has yet to move.
        m_HadPoints = 1;
        return;
    }
    if (destroyWhenEmpty && m_Autodestruct && m_HadPoints != 0 && IsPlaying())
    {
        // Cleared before the request so that later calls do not ask for the destruction again.
        m_HadPoints = 0;
        DestroyObjectDelayed(GetGameObjectPtr(), kDestroyAtNextDelayedCalls);
    }
}

void TrailRenderer::RecomputePointBounds()
{
    m_PointsMin = kEmptyMin;
    m_PointsMax = kEmptyMax;
    for (int32_t i = 0; i < m_Count; ++i)
    {
        // GetPoint returns by value; binding a reference to a member of that temporary keeps the
        // whole temporary alive until the end of the loop body.
        const Vector3f& p = GetPoint(i).position;
        m_PointsMin = Min(m_PointsMin, p);
        m_PointsMax = Max(m_PointsMax, p);
    }
    m_BoundsDirty = 0;
}

// Runs inside the bounds jobs, with the new matrix in world while trail.worldMatrix still holds
// the previous one. Returns the world box and stores the local one in the renderer.
AABB TrailRenderer::UpdateBounds(Renderer& renderer, const Matrix4x4f& world, uint64_t changeMask,
                                 const RendererUpdateJobData&)
{
    TrailRenderer& trail = static_cast<TrailRenderer&>(renderer);
    const bool addPoint = s_AddPointSystem >= 0 && (changeMask & (uint64_t(1) << s_AddPointSystem)) != 0;
    if (addPoint)
    {
        const float now = CurrentTime();
        // The first point after a pause starts where the object was.
        if (trail.m_Count == 0 && trail.GetLastUpdateFrame() != -1)
            trail.AddPoint(trail.worldMatrix.GetPosition(), now);
        trail.AddPointIfFarEnough(world.GetPosition(), now);
        // Passes false because destroying a game object does not belong in a job; BuildGeometry
        // repeats the call with true.
        trail.RemoveExpiredPoints(now, false);
        // A dropped point may have defined an edge of the box, and min and max cannot be shrunk
        // without walking the ring again. Otherwise widening by the newest point is enough work
        // for a frame.
        if (trail.m_BoundsDirty != 0)
            trail.RecomputePointBounds();
        else if (trail.m_Count != 0)
        {
            const Vector3f& newest = trail.m_Points->points[size_t(trail.m_Head)].position;
            trail.m_PointsMin = Min(trail.m_PointsMin, newest);
            trail.m_PointsMax = Max(trail.m_PointsMax, newest);
        }
    }
    const float half = trail.m_Parameters->widthMultiplier * 0.5f;
    AABB box;
    if (trail.m_Count != 0)
    {
        box.center = (trail.m_PointsMin + trail.m_PointsMax) * 0.5f;
        // Half the width is added on each axis, as the strip can face any way. Points from x 2 to
        // 6 with a multiplier of 1 give centre 4 and extent 2.5.
        box.extent = (trail.m_PointsMax - trail.m_PointsMin) * 0.5f + Vector3f(half, half, half);
    }
    else
    {
        box.center = world.GetPosition();
        box.extent = Vector3f(half, half, half);
    }
    trail.localBounds = TransformRendererBounds(box, InverseOfScaledTransform(world).GetPtr());
    return box;
}

void TrailRenderer::UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                                    uint32_t count)
{
    UpdateRendererTransformsOfType(job, entries, masks, count, &TypeRecords::TrailRenderer, ~0u,
                                   &TrailRenderer::UpdateBounds);
}

// Fills a job that can run apart from the trail: values are copied, and the two blocks get a
// reference each. After true the caller owes a ReleaseJob, directly or through job.release; after
// false nothing was taken.
bool TrailRenderer::MakeJobData(float now, const Matrix4x4f& worldToCamera, LineGeometryJobData& job)
{
    if (m_Count < 1)
        return false;
    job = LineGeometryJobData();
    const Vector3f extent = m_Count != 0 ? (m_PointsMax - m_PointsMin) * 0.5f : Vector3f(0, 0, 0);
    const float largest = std::max(std::max(extent.x, extent.y), extent.z);
    CalculateLineAlignment(m_Parameters->alignment, worldToCamera, worldMatrix, false, true, largest,
                           job.alignmentMatrix, job.outputMatrix);
    m_Parameters->AddRef();
    m_Points->AddRef();
    job.parameters = m_Parameters;
    job.points = m_Points;
    // One more than the recorded points, because the object's current position leads the strip.
    job.pointCount = m_Count + 1;
    job.oldestIndex = m_Tail;
    job.now = now;
    job.lifetime = m_Time;
    job.emitting = m_Emitting ? 1 : 0;
    job.currentPosition = worldMatrix.GetPosition();
    job.build = &TrailRenderer::BuildStrip;
    job.release = &TrailRenderer::ReleaseJob;
    return true;
}

void TrailRenderer::AssembleTrailPoints(const LineGeometryJobData& job, Vector3f* positions, float* widthScales)
{
    const dynamic_array<TrailPoint>& ring = static_cast<const TrailPointRing*>(job.points)->points;
    const int32_t size = static_cast<int32_t>(ring.size());
    const int32_t count = job.pointCount - 1;
    positions[0] = job.currentPosition;
    widthScales[0] = job.emitting != 0 ? 1.0f : 0.0f;
    for (int32_t k = 0; k < count; ++k)
    {
        // Walks backwards from the newest point. With size 4, oldest index 3 and 3 points, k = 0,
        // 1, 2 reads slots 1, 0, 3.
        const TrailPoint& point = ring[size_t((job.oldestIndex + count - 1 - k) % size)];
        positions[k + 1] = point.position;
        widthScales[k + 1] = point.emitting != 0 ? 1.0f : 0.0f;
    }
    // Sliding needs two recorded points besides the current position.
    if (job.pointCount >= 3)
    {
        const TrailPoint& oldest = ring[size_t(job.oldestIndex)];
        const TrailPoint& next = ring[size_t((job.oldestIndex + 1) % size)];
        // The share of the oldest segment that has expired. At time 6 with a lifetime of 5 and
        // points at 0 and 2, f = (6 - 5 - 0) / 2 = 0.5, so the end sits halfway to the next point.
        // The lower limit on the divisor covers two points with equal times, and the clamp holds
        // the end still until its point expires.
        float f = (job.now - job.lifetime - oldest.time) / std::max(next.time - oldest.time, 1e-9f);
        f = f > 0.0f ? (f < 1.0f ? f : 1.0f) : 0.0f;
        Vector3f& end = positions[job.pointCount - 1];
        end = end + (next.position - end) * f;
    }
}

void TrailRenderer::BuildStrip(const LineGeometryJobData& job, uint8_t* out)
{
    dynamic_array<Vector3f> positions(kMemTempJobAlloc);
    dynamic_array<float> scales(kMemTempJobAlloc);
    positions.resize_uninitialized(size_t(job.pointCount));
    scales.resize_uninitialized(size_t(job.pointCount));
    AssembleTrailPoints(job, positions.data(), scales.data());
    // The positions are handed over as a flat float array, which relies on Vector3f being three
    // floats without padding.
    BuildLineStripGeometry(out, *job.parameters, job.alignmentMatrix, job.outputMatrix, &positions[0].x, scales.data(),
                       job.pointCount, false, job.shadowOffsetFactor);
}

void TrailRenderer::ReleaseJob(LineGeometryJobData& job)
{
    static_cast<TrailPointRing*>(job.points)->Release();
    job.parameters->Release();
}

void TrailRenderer::BuildGeometry(BaseRenderer** renderers, uint32_t count, RendererListContext* context)
{
    DropQueuedLineGeometry(kRendererTrail);
    const float now = CurrentTime();
    for (uint32_t i = 0; i < count; ++i)
    {
        TrailRenderer& trail = static_cast<TrailRenderer&>(*static_cast<Renderer*>(renderers[i]));
        // Stays 0 for a trail that is skipped below, so no count from an earlier pass survives.
        trail.m_NodeData.vertexCount = 0;
        // Points and matrix up to date with the transform first.
        trail.RefreshTransformInfo();
        // UpdateBounds expires points only when the transform has changed, so a trail at rest
        // would never fade without this call.
        trail.RemoveExpiredPoints(now, true);
        LineGeometryJobData job;
        if (!trail.MakeJobData(now, context->worldToCamera, job))
            continue;
        const LineParameters& parameters = *trail.m_Parameters;
        // Trails have no size limit.
        const uint64_t vertices = CalculateLineVertexCount(job.pointCount, parameters.numCornerVertices,
                                                           parameters.numCapVertices, false);
        QueueLineGeometry(trail.m_NodeData, kRendererTrail, job, uint32_t(vertices), parameters.generateLightingData);
    }
}

int32_t TrailRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    // BuildGeometry only queued the work, and the node is made from the m_NodeData that this work
    // belongs to.
    FlushLineGeometry();
    return AddLineRenderNode(*this, m_NodeData, kTrailNodeFlags, queue, request);
}

template <class TransferFunction> void TrailRenderer::TransferFields(TransferFunction& transfer)
{
    Renderer::TransferFields(transfer);
    transfer.SetVersion(2);
    // Reading writes into the block, so it is unshared before any field below can change what a
    // queued job sees.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        m_Parameters = LineParameters::Unshare(m_Parameters);
    transfer.Transfer(m_Time, "m_Time");
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        if (transfer.IsOldVersion(1))
        {
            float startWidth = 1.0f, endWidth = 1.0f;
            transfer.Transfer(startWidth, "m_StartWidth");
            // DidReadLastField speaks of the latest field only, so the answer for the start width
            // is saved before the end width is read. If just one of them exists, the other counts
            // as 1.
            const bool haveStart = transfer.DidReadLastField();
            transfer.Transfer(endWidth, "m_EndWidth");
            if (haveStart || transfer.DidReadLastField())
                m_Parameters->SetStartAndEndWidths(startWidth, endWidth);
            DeprecatedColors colors;
            // White stands in for colours that the data lacks.
            for (ColorRGBA32& color : colors.colors)
                color = ColorRGBA32(255, 255, 255, 255);
            transfer.Transfer(colors, "m_Colors");
            if (colors.read)
                m_Parameters->SetEvenlySpacedColors(colors.colors, 5);
        }
    }
    transfer.Transfer(*m_Parameters, "m_Parameters");
    transfer.Transfer(m_MinVertexDistance, "m_MinVertexDistance");
    transfer.Transfer(m_Autodestruct, "m_Autodestruct");
    transfer.Transfer(m_Emitting, "m_Emitting");
    transfer.Align();
    // Without autodestruct the memory of earlier points is dropped, so enabling it later waits for
    // new points first.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        if (!m_Autodestruct)
            m_HadPoints = 0;
}

IMPLEMENT_OBJECT_TRANSFER(TrailRenderer)
