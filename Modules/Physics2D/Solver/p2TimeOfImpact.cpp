/*
 * Finds the first time in [0, tMax] at which two swept convex proxies come within a small target
 * distance of each other. Each outer pass measures the distance at t1, turns the closest features
 * into a separating axis, and then pulls t2 back along that axis until the separation there
 * matches the target. That t2 becomes the next t1, so time only moves forward from pass to pass.
 * The separation function borrows the proxies and copies the sweeps, and it must be initialised
 * from the simplex cache that p2Distance has just filled.
 */
#include "Modules/Physics2D/Solver/p2TimeOfImpact.h"
#include "Modules/Physics2D/Solver/p2Settings.h"

namespace
{
// Separation of the two proxies along one axis as a function of time. The axis is chosen once, at
// t1, and then kept while t varies, which reduces the search to a root of a scalar function.
struct p2SeparationFunction
{
    enum Type
    {
        e_points = 0,
        e_faceA = 1,
        e_faceB = 2
    };

    // Picks the axis from the features in the cache and returns the separation at t1. The cache
    // must hold at least one point pair, and the proxies must outlive this object since only their
    // pointers are kept.
    float Initialize(const p2SimplexCache* cache, const p2DistanceProxy* proxyA, const p2Sweep& sweepA,
                     const p2DistanceProxy* proxyB, const p2Sweep& sweepB, float t1)
    {
        m_proxyA = proxyA;
        m_proxyB = proxyB;
        int count = cache->count;
        m_sweepA = sweepA;
        m_sweepB = sweepB;

        p2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t1);
        m_sweepB.GetTransform(&xfB, t1);

        // One closest pair means vertex against vertex: the axis is the world direction from A's
        // point to B's.
        if (count == 1)
        {
            m_type = e_points;
            p2Vec2 localPointA = m_proxyA->GetVertex(cache->indexA[0]);
            p2Vec2 localPointB = m_proxyB->GetVertex(cache->indexB[0]);
            p2Vec2 pointA = p2Mul(xfA, localPointA);
            p2Vec2 pointB = p2Mul(xfB, localPointB);
            m_axis = pointB - pointA;
            float s = m_axis.Normalize();
            return s;
        }
        // The same vertex of A listed twice means that the second feature lies on B, so the axis
        // has to come from B's edge.
        if (cache->indexA[0] == cache->indexA[1])
        {
            // Two points on B and one on A: B's face.
            m_type = e_faceB;
            return InitializeFace(m_proxyB, xfB, cache->indexB, m_proxyA, xfA, cache->indexA[0]);
        }
        // Two points on A and one or two on B: A's face.
        m_type = e_faceA;
        return InitializeFace(m_proxyA, xfA, cache->indexA, m_proxyB, xfB, cache->indexB[0]);
    }

    // The axis is the face's normal in the face body's frame, turned so that the other point lies in front.
    float InitializeFace(const p2DistanceProxy* face, const p2Transform& xfFace, const uint8_t* faceIndices,
                         const p2DistanceProxy* other, const p2Transform& xfOther, int otherIndex)
    {
        p2Vec2 localPoint1 = face->GetVertex(faceIndices[0]);
        p2Vec2 localPoint2 = face->GetVertex(faceIndices[1]);
        // A perpendicular of the edge; which side it points to depends on the vertex order, hence
        // the flip below.
        m_axis = p2Cross(localPoint2 - localPoint1, 1.0f);
        m_axis.Normalize();
        p2Vec2 normal = p2Mul(xfFace.q, m_axis);
        m_localPoint = 0.5f * (localPoint1 + localPoint2);
        p2Vec2 pointFace = p2Mul(xfFace, m_localPoint);
        p2Vec2 pointOther = p2Mul(xfOther, other->GetVertex(otherIndex));
        float s = p2Dot(pointOther - pointFace, normal);
        if (s < 0.0f)
        {
            // Flipping the stored axis as well as s keeps later evaluations at other times on the
            // same sign convention: positive means apart.
            m_axis = -m_axis;
            s = -s;
        }
        return s;
    }

    // The other body's deepest point against the face, and its distance in front of it.
    float FaceMinSeparation(const p2Transform& xfFace, const p2DistanceProxy* other, const p2Transform& xfOther,
                            int* otherIndex) const
    {
        p2Vec2 normal = p2Mul(xfFace.q, m_axis);
        p2Vec2 pointFace = p2Mul(xfFace, m_localPoint);
        // The support search runs in the other body's frame, so the reversed normal is rotated
        // into it to find the vertex furthest behind or nearest to the face.
        p2Vec2 axisOther = p2MulT(xfOther.q, -normal);
        *otherIndex = other->GetSupport(axisOther);
        p2Vec2 pointOther = p2Mul(xfOther, other->GetVertex(*otherIndex));
        return p2Dot(pointOther - pointFace, normal);
    }

    // Same measure for a vertex already chosen. Keeping the vertex fixed makes the function
    // continuous in t for the root finder.
    float FaceSeparation(const p2Transform& xfFace, const p2DistanceProxy* other, const p2Transform& xfOther,
                         int otherIndex) const
    {
        p2Vec2 normal = p2Mul(xfFace.q, m_axis);
        p2Vec2 pointFace = p2Mul(xfFace, m_localPoint);
        p2Vec2 pointOther = p2Mul(xfOther, other->GetVertex(otherIndex));
        return p2Dot(pointOther - pointFace, normal);
    }

    // Deepest separation at time t, also reporting the vertices that produce it so that Evaluate
    // can follow the same pair. In the face cases the face's own side gets index -1, which
    // Evaluate does not read.
    float FindMinSeparation(int* indexA, int* indexB, float t) const
    {
        p2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t);
        m_sweepB.GetTransform(&xfB, t);
        switch (m_type)
        {
        case e_points:
        {
            // Each proxy is searched towards the other one, so B uses the negated axis.
            p2Vec2 axisA = p2MulT(xfA.q, m_axis);
            p2Vec2 axisB = p2MulT(xfB.q, -m_axis);
            *indexA = m_proxyA->GetSupport(axisA);
            *indexB = m_proxyB->GetSupport(axisB);
            p2Vec2 pointA = p2Mul(xfA, m_proxyA->GetVertex(*indexA));
            p2Vec2 pointB = p2Mul(xfB, m_proxyB->GetVertex(*indexB));
            return p2Dot(pointB - pointA, m_axis);
        }
        case e_faceA:
            *indexA = -1;
            return FaceMinSeparation(xfA, m_proxyB, xfB, indexB);
        case e_faceB:
            *indexB = -1;
            return FaceMinSeparation(xfB, m_proxyA, xfA, indexA);
        default:
            *indexA = -1;
            *indexB = -1;
            return 0.0f;
        }
    }

    // Separation at time t of the pair returned by FindMinSeparation; the indices are only
    // meaningful for the axis they were found with.
    float Evaluate(int indexA, int indexB, float t) const
    {
        p2Transform xfA, xfB;
        m_sweepA.GetTransform(&xfA, t);
        m_sweepB.GetTransform(&xfB, t);
        switch (m_type)
        {
        case e_points:
        {
            p2Vec2 pointA = p2Mul(xfA, m_proxyA->GetVertex(indexA));
            p2Vec2 pointB = p2Mul(xfB, m_proxyB->GetVertex(indexB));
            return p2Dot(pointB - pointA, m_axis);
        }
        case e_faceA:
            return FaceSeparation(xfA, m_proxyB, xfB, indexB);
        case e_faceB:
            return FaceSeparation(xfB, m_proxyA, xfA, indexA);
        default:
            return 0.0f;
        }
    }

    const p2DistanceProxy* m_proxyA;
    const p2DistanceProxy* m_proxyB;
    p2Sweep m_sweepA, m_sweepB;
    Type m_type;
    // Midpoint of the face edge in the face body's frame; not set for e_points.
    p2Vec2 m_localPoint;
    // In world space for e_points, in the face body's frame for the face types, where it turns
    // with the body.
    p2Vec2 m_axis;
};
}

void p2TimeOfImpact(p2TOIOutput* output, const p2TOIInput* input)
{
    output->state = p2TOIOutput::e_unknown;
    // Placeholder results: each exit below writes both state and t.
    output->t = input->tMax;

    const p2DistanceProxy* proxyA = &input->proxyA;
    const p2DistanceProxy* proxyB = &input->proxyB;
    // Copied because normalising changes the sweeps, while the input is const.
    p2Sweep sweepA = input->sweepA;
    p2Sweep sweepB = input->sweepB;
    // Large angles lose precision in the interpolation.
    sweepA.Normalize();
    sweepB.Normalize();

    float tMax = input->tMax;
    float totalRadius = proxyA->m_radius + proxyB->m_radius;
    // The target sits slightly inside the summed radii, so the shapes still touch when they stop.
    // Two radii of 0.01 give 0.02 - 0.015 = 0.005; smaller sums are raised to the linear slop so
    // the cores stay apart.
    float target = totalRadius - 3.0f * p2_linearSlop;
    if (target < p2_linearSlop)
        target = p2_linearSlop;
    // With a slop of 0.005 this is 0.00125, so a target of 0.005 accepts separations between
    // 0.00375 and 0.00625.
    float tolerance = 0.25f * p2_linearSlop;

    float t1 = 0.0f;
    const int k_maxIterations = 20;
    int iter = 0;

    p2SimplexCache cache;
    // Starts empty for the first pass; it lives outside the loop so that later passes hand
    // p2Distance the simplex of the pass before.
    cache.count = 0;
    p2DistanceInput distanceInput;
    distanceInput.proxyA = input->proxyA;
    distanceInput.proxyB = input->proxyB;
    // Distances are between the cores, because the target already accounts for the radii.
    distanceInput.useRadii = false;

    for (;;)
    {
        p2Transform xfA, xfB;
        sweepA.GetTransform(&xfA, t1);
        sweepB.GetTransform(&xfB, t1);

        distanceInput.transformA = xfA;
        distanceInput.transformB = xfB;
        p2DistanceOutput distanceOutput;
        p2Distance(&distanceOutput, &cache, &distanceInput);

        // Touching cores give no usable axis, so this has to be ruled out before the separation
        // function is built.
        if (distanceOutput.distance <= 0.0f)
        {
            output->state = p2TOIOutput::e_overlapped;
            output->t = 0.0f;
            break;
        }
        if (distanceOutput.distance < target + tolerance)
        {
            output->state = p2TOIOutput::e_touching;
            output->t = t1;
            break;
        }

        p2SeparationFunction fcn;
        fcn.Initialize(&cache, proxyA, sweepA, proxyB, sweepB, t1);

        bool done = false;
        // Each new axis is tested over the whole remaining interval first, from t1 to tMax.
        float t2 = tMax;
        int pushBackIter = 0;
        for (;;)
        {
            int indexA, indexB;
            float s2 = fcn.FindMinSeparation(&indexA, &indexB, t2);
            // Even the deepest points stay clear of the target at t2, so this axis separates the
            // proxies at the end of the interval.
            if (s2 > target + tolerance)
            {
                output->state = p2TOIOutput::e_separated;
                output->t = tMax;
                done = true;
                break;
            }
            if (s2 > target - tolerance)
            {
                // The separation at t2 is within the band: advance there and let the outer loop
                // look for a new axis.
                t1 = t2;
                break;
            }

            // From here s2 is below the band. The root finder also needs s1 above it, so the two
            // checks that follow settle the other cases.
            float s1 = fcn.Evaluate(indexA, indexB, t1);
            if (s1 < target - tolerance)
            {
                output->state = p2TOIOutput::e_failed;
                output->t = t1;
                done = true;
                break;
            }
            if (s1 <= target + tolerance)
            {
                output->state = p2TOIOutput::e_touching;
                output->t = t1;
                done = true;
                break;
            }

            int rootIterCount = 0;
            float a1 = t1, a2 = t2;
            for (;;)
            {
                float t;
                // Alternates bisection, which always halves the bracket, with a secant step, which
                // is quick on nearly linear motion. For target 0.005, s1 0.035 at 0 and s2 -0.005
                // at 1, bisection tries 0.5; if that gives 0.015, the secant step gives 0.5 +
                // (-0.01)(0.5)/(-0.02) = 0.75.
                if (rootIterCount & 1)
                    t = a1 + (target - s1) * (a2 - a1) / (s2 - s1);
                else
                    t = 0.5f * (a1 + a2);
                ++rootIterCount;

                float s = fcn.Evaluate(indexA, indexB, t);
                if (std::fabs(s - target) < tolerance)
                {
                    t2 = t;
                    break;
                }
                // Keeps the bracket: a1 stays on the side above the target, a2 on the side at or
                // below it.
                if (s > target)
                {
                    a1 = t;
                    s1 = s;
                }
                else
                {
                    a2 = t;
                    s2 = s;
                }
                if (rootIterCount == 50)
                    break;
            }

            // At the new t2 another vertex may be the deepest, so the minimum is searched again,
            // at most 8 times per axis.
            ++pushBackIter;
            if (pushBackIter == p2_maxPolygonVertices)
                break;
        }

        ++iter;
        if (done)
            break;
        // Caps the work when the advances become tiny; t1 is the furthest time reached.
        if (iter == k_maxIterations)
        {
            output->state = p2TOIOutput::e_failed;
            output->t = t1;
            break;
        }
    }
}
