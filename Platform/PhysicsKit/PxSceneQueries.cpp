// Scene queries of PxScene: the scene-query shapes whose bounds the query meets (statics found
// through the query tree) are tested in actor order, through the pre-filter, the shape test and the
// post-filter. The closest blocking hit is kept; touches beyond it are dropped. processTouches gets
// the touches whenever the buffer fills and once more at the end; nbTouches then holds the last batch.
#include <algorithm>
#include "Platform/PhysicsKit/GeometryQueries.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Platform/PhysicsKit/ShapeBounds.h"

namespace physx
{
namespace
{
// runQuery() calls Distance() on hits of either kind, so one template can rank raycast, sweep and
// overlap results.
float Distance(const PxLocationHit& hit)
{
    return hit.distance;
}

// An overlap has no distance and counts as 0. The first blocking overlap is therefore kept, as a
// later 0 is not less than 0, and no touch is ever dropped for lying beyond the block.
float Distance(const PxOverlapHit&)
{
    return 0;
}

// A thread's candidate lists, one per nesting level: a filter or touch callback may query again.
class CandidateList
{
public:
    typedef std::vector<std::pair<uint32_t, uint32_t>> List;
    // Takes the next level and empties its list, so the memory of earlier queries is reused but
    // not their candidates. Objects must end in reverse order of creation on the thread that made
    // them, as locals do, or s_Depth would no longer match the lists in use.
    CandidateList() : m_Level(s_Depth++) { list().clear(); }
    ~CandidateList() { --s_Depth; }
    CandidateList(const CandidateList&) = delete;
    CandidateList& operator=(const CandidateList&) = delete;
    // Levels 0 to 3 use the thread's pooled lists. A fifth nested query gets level 4 and works in
    // the list inside the object.
    List& list() { return m_Level < kPooled ? s_Pool[m_Level] : m_Own; }

private:
    static constexpr int kPooled = 4;
    static thread_local List s_Pool[kPooled];
    static thread_local int s_Depth;
    int m_Level;
    List m_Own;
};
thread_local CandidateList::List CandidateList::s_Pool[CandidateList::kPooled];
thread_local int CandidateList::s_Depth = 0;

// Reaches SegmentMeets() through an untyped context pointer, so it has to stay alive until
// runQuery() returns.
struct RaySegment
{
    PxVec3 origin, dir;
    float length;
};

bool SegmentMeets(const PxBounds3& bounds, const void* context)
{
    const RaySegment& ray = *static_cast<const RaySegment*>(context);
    return RayMeetsBounds(ray.origin, ray.dir, ray.length, bounds);
}

bool BoxMeets(const PxBounds3& bounds, const void* context)
{
    return bounds.intersects(*static_cast<const PxBounds3*>(context));
}

// Copies a geometry hit into a raycast or sweep hit. Of the caller's hit flags only those naming
// result fields are passed on, and the face index is 0xffffffff for anything but a triangle mesh.
template <typename Hit>
void Fill(Hit& out, const QueryHit& hit, uint32_t hitFlags, const PxShape& shape)
{
    out.distance = hit.distance;
    out.position = hit.position;
    out.normal = hit.normal;
    out.flags = hitFlags & (ePOSITION | eNORMAL | eDISTANCE | eUV | eFACE_INDEX);
    out.faceIndex = shape.getGeometryType() == PxGeometryType::eTRIANGLEMESH ? hit.faceIndex : 0xffffffffu;
}
}

void PxScene::gatherCandidates(uint32_t queryFlags, QueryTree::BoundsTest meets, const void* context,
                               std::vector<std::pair<uint32_t, uint32_t>>& out) const
{
    // Double-checked rebuild: the acquire load pairs with the release store below, so a thread
    // that sees true also sees the finished tree and m_DynamicActors. The second check, under the
    // lock, keeps threads that waited from building it again.
    if (!m_StaticTreeValid.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(m_StaticTreeMutex);
        if (!m_StaticTreeValid.load(std::memory_order_relaxed))
        {
            std::vector<QueryTree::Entry> entries;
            m_DynamicActors.clear();
            for (uint32_t a = 0; a < m_Actors.size(); ++a)
            {
                const PxRigidActor& actor = *m_Actors[a];
                // Dynamic actors are only listed by index. Their bounds are worked out in each
                // query, so moving one leaves the tree valid, but a change to m_Actors makes these
                // indices stale and must invalidate the tree.
                if (actor.isDynamic())
                {
                    m_DynamicActors.push_back(a);
                    continue;
                }
                for (uint32_t s = 0; s < actor.shapes().size(); ++s)
                    entries.push_back({ShapeWorldBounds(*actor.shapes()[s], actor.getGlobalPose()), a, s});
            }
            m_StaticTree.build(std::move(entries));
            m_StaticTreeValid.store(true, std::memory_order_release);
        }
    }
    if (queryFlags & eSTATIC)
    {
        // Kept per thread to save an allocation per query. It is not read after this block, so a
        // nested query started later from a callback may overwrite it.
        thread_local std::vector<uint32_t> found;
        found.clear();
        m_StaticTree.collect(meets, context, found);
        for (uint32_t i : found)
            out.emplace_back(m_StaticTree.entry(i).actor, m_StaticTree.entry(i).shape);
    }
    if (queryFlags & eDYNAMIC)
        for (uint32_t a : m_DynamicActors)
        {
            const PxRigidActor& actor = *m_Actors[a];
            for (uint32_t s = 0; s < actor.shapes().size(); ++s)
                if (meets(ShapeWorldBounds(*actor.shapes()[s], actor.getGlobalPose()), context))
                    out.emplace_back(a, s);
        }
    // Pairs sort by actor index, then shape index. Static (0,0) and (3,1) with dynamic (1,0)
    // become (0,0), (1,0), (3,1), so the result does not depend on the order in which the tree
    // returns its entries.
    std::sort(out.begin(), out.end());
}

// Shared body of the three queries. `meets` and `context` pick candidates by bounds, and `test`
// does the exact check and fills the hit. Candidates are held as indices, so m_Actors and the
// shape lists must not change while a filter runs.
template <typename Hit, typename Test>
bool PxScene::runQuery(PxHitCallback<Hit>& hits, const PxQueryFilterData& filterData,
                       PxQueryFilterCallback* filterCall, QueryTree::BoundsTest meets, const void* context,
                       Test test) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    std::vector<Hit> touches;
    CandidateList lease;
    std::vector<std::pair<uint32_t, uint32_t>>& candidates = lease.list();
    gatherCandidates(filterData.flags, meets, context, candidates);
    for (const auto& candidate : candidates)
    {
        PxRigidActor* actor = m_Actors[candidate.first];
        PxShape* shape = actor->shapes()[candidate.second];
        // The candidates include shapes of every kind, so those not meant for queries are dropped
        // here, before any filter sees them.
        if (!(shape->getFlags() & eSCENE_QUERY_SHAPE))
            continue;
        // A fresh copy for each candidate: nothing written to it while one shape is handled
        // carries over to the next.
        uint32_t flags = filterData.flags;
        PxQueryHitType type = PxQueryHitType::eBLOCK;
        if (filterCall && (flags & ePREFILTER))
            type = filterCall->preFilter(filterData.data, shape, actor, flags);
        if (type == PxQueryHitType::eNONE)
            continue;
        Hit hit;
        if (!test(*shape, *actor, hit))
            continue;
        hit.actor = actor;
        hit.shape = shape;
        // The post-filter replaces the pre-filter's answer and needs the actor and shape set
        // above, so it comes after the exact test.
        if (filterCall && (flags & ePOSTFILTER))
            type = filterCall->postFilter(filterData.data, hit);
        if (type == PxQueryHitType::eNONE)
            continue;
        // Applied after both filters, so it overrides a block returned by either.
        if (flags & eNO_BLOCK)
            type = PxQueryHitType::eTOUCH;
        if (type == PxQueryHitType::eTOUCH)
        {
            touches.push_back(hit);
            continue;
        }
        // The strict comparison lets the earlier candidate win a tie, which means the lower actor
        // index.
        if (!hits.hasBlock || Distance(hit) < Distance(hits.block))
            hits.block = hit, hits.hasBlock = true;
        if (flags & eANY_HIT)
            goto done;
    }
done:
    // Done only now because a nearer block can turn up after a touch was stored. With the block at
    // 5, touches at 3 and 5 stay and one at 7 goes.
    if (hits.hasBlock)
        touches.erase(std::remove_if(touches.begin(), touches.end(),
                                     [&](const Hit& t) { return Distance(t) > Distance(hits.block); }),
                      touches.end());
    if (hits.touches && hits.maxNbTouches > 0)
    {
        bool more = true;
        for (size_t i = 0; i < touches.size() && more; ++i)
        {
            hits.touches[hits.nbTouches++] = touches[i];
            // A full buffer is handed over only when more touches follow, so the last batch is
            // left to the call below. Five touches with room for two go out as 2, 2 and 1; four go
            // out as 2 and 2. A false return ends delivery with nbTouches at 0.
            if (hits.nbTouches == hits.maxNbTouches && i + 1 < touches.size())
            {
                more = hits.processTouches(hits.touches, hits.nbTouches);
                hits.nbTouches = 0;
            }
        }
        if (more && hits.nbTouches > 0)
            hits.processTouches(hits.touches, hits.nbTouches);
    }
    hits.finalizeQuery();
    return hits.hasAnyHits();
}

bool PxScene::raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, PxRaycastCallback& hits,
                      uint32_t hitFlags, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    // Written as !(distance >= 0) so that NaN is refused as well as negative values. On this path
    // `hits` is left as the caller passed it.
    if (!origin.isFinite() || !unitDir.isFinite() || !(distance >= 0))
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "PxScene::raycast: invalid ray");
        return false;
    }
    const bool bothSides = (hitFlags & eMESH_BOTH_SIDES) != 0;
    const RaySegment segment{origin, unitDir, distance};
    return runQuery(hits, filterData, filterCall, &SegmentMeets, &segment, [&](const PxShape& shape, const PxRigidActor& actor, PxRaycastHit& out) {
        QueryHit hit;
        if (!GeometryQueries::Raycast(WorldShape(shape, actor.getGlobalPose()), origin, unitDir, distance, bothSides, hit))
            return false;
        Fill(out, hit, hitFlags, shape);
        out.u = hit.u;
        out.v = hit.v;
        return true;
    });
}

bool PxScene::overlap(const PxGeometryHolder& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                      const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall) const
{
    if (geometry.type != PxGeometryType::eBOX)
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "PxScene::overlap: only boxes are supported");
        return false;
    }
    const WorldShape box(geometry, pose);
    // The test leaves the hit parameter unused: runQuery() adds the actor and shape, which is all
    // an overlap fills in here.
    return runQuery(hits, filterData, filterCall, &BoxMeets, &box.bounds(), [&](const PxShape& shape, const PxRigidActor& actor, PxOverlapHit&) {
        return GeometryQueries::OverlapBox(WorldShape(shape, actor.getGlobalPose()), box);
    });
}

bool PxScene::sweep(const PxGeometryHolder& geometry, const PxTransform& pose, const PxVec3& unitDir, float distance,
                    PxSweepCallback& hits, uint32_t hitFlags, const PxQueryFilterData& filterData,
                    PxQueryFilterCallback* filterCall) const
{
    if (geometry.type != PxGeometryType::eSPHERE)
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "PxScene::sweep: only spheres are supported");
        return false;
    }
    const bool mtd = (hitFlags & eMTD) != 0;
    // One box around the sphere at both ends of its path. Radius 1 moved 10 along X from the
    // origin gives X from -1 to 11, and Y and Z from -1 to 1. A diagonal sweep gets a loose box,
    // which SweepSphere() then narrows down.
    PxBounds3 swept;
    const float r = geometry.sphere.radius;
    swept.include(pose.p - PxVec3(r, r, r));
    swept.include(pose.p + PxVec3(r, r, r));
    const PxVec3 end = pose.p + unitDir * distance;
    swept.include(end - PxVec3(r, r, r));
    swept.include(end + PxVec3(r, r, r));
    return runQuery(hits, filterData, filterCall, &BoxMeets, &swept, [&](const PxShape& shape, const PxRigidActor& actor, PxSweepHit& out) {
        QueryHit hit;
        if (!GeometryQueries::SweepSphere(WorldShape(shape, actor.getGlobalPose()), pose.p, geometry.sphere.radius,
                                          unitDir, distance, mtd, hit))
            return false;
        Fill(out, hit, hitFlags, shape);
        return true;
    });
}
}
