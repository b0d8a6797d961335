// Scene queries of PxScene: every scene-query shape of the scene is tested in actor order, through
// the pre-filter, the shape test and the post-filter. The closest blocking hit is kept; touches
// beyond it are dropped. processTouches gets the touches whenever the buffer fills and once more at
// the end; nbTouches then holds the last batch.
#include <algorithm>
#include "Platform/PhysicsKit/GeometryQueries.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace
{
float Distance(const PxLocationHit& hit)
{
    return hit.distance;
}

float Distance(const PxOverlapHit&)
{
    return 0;
}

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

template <typename Hit, typename Test>
bool PxScene::runQuery(PxHitCallback<Hit>& hits, const PxQueryFilterData& filterData,
                       PxQueryFilterCallback* filterCall, Test test) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    std::vector<Hit> touches;
    for (PxRigidActor* actor : m_Actors)
    {
        if (!(filterData.flags & (actor->isDynamic() ? eDYNAMIC : eSTATIC)))
            continue;
        for (PxShape* shape : actor->shapes())
        {
            if (!(shape->getFlags() & eSCENE_QUERY_SHAPE))
                continue;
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
            if (filterCall && (flags & ePOSTFILTER))
                type = filterCall->postFilter(filterData.data, hit);
            if (type == PxQueryHitType::eNONE)
                continue;
            if (flags & eNO_BLOCK)
                type = PxQueryHitType::eTOUCH;
            if (type == PxQueryHitType::eTOUCH)
            {
                touches.push_back(hit);
                continue;
            }
            if (!hits.hasBlock || Distance(hit) < Distance(hits.block))
                hits.block = hit, hits.hasBlock = true;
            if (flags & eANY_HIT)
                goto done;
        }
    }
done:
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
    if (!origin.isFinite() || !unitDir.isFinite() || !(distance >= 0))
    {
        PxReportError(eINVALID_PARAMETER, __FILE__, __LINE__, "PxScene::raycast: invalid ray");
        return false;
    }
    const bool bothSides = (hitFlags & eMESH_BOTH_SIDES) != 0;
    return runQuery(hits, filterData, filterCall, [&](const PxShape& shape, const PxRigidActor& actor, PxRaycastHit& out) {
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
    return runQuery(hits, filterData, filterCall, [&](const PxShape& shape, const PxRigidActor& actor, PxOverlapHit&) {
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
    return runQuery(hits, filterData, filterCall, [&](const PxShape& shape, const PxRigidActor& actor, PxSweepHit& out) {
        QueryHit hit;
        if (!GeometryQueries::SweepSphere(WorldShape(shape, actor.getGlobalPose()), pose.p, geometry.sphere.radius,
                                          unitDir, distance, mtd, hit))
            return false;
        Fill(out, hit, hitFlags, shape);
        return true;
    });
}
}
