/*
 * Solves a set of contacts with sequential impulses, velocities and positions separately.
 * InitializeConstraints copies manifolds and mass data into two arrays,
 * InitializeVelocityConstraints derives world geometry and effective masses, WarmStart applies the
 * carried-over impulses, and each SolveVelocityConstraints call refines them until StoreImpulses
 * puts them back in the manifolds. The position solve works from the local geometry and moves the
 * bodies directly. Bodies are reached by index in shared arrays, so each constraint works on the
 * results of those before it.
 */
#include "Modules/Physics2D/Solver/p2ContactSolver.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2StackAllocator.h"

namespace
{
// Beyond this condition estimate the two-point block is solved as one point.
const float p2_maxConditionNumber = 1000.0f;
// The position solve aims at an overlap of one slop but accepts three, so it can report success
// before it has fully converged.
const float p2_discreteSolvedSeparation = -3.0f * p2_linearSlop;
// Tighter than the discrete limit: the time-of-impact solve accepts only half as much overlap.
const float p2_toiSolvedSeparation = -1.5f * p2_linearSlop;

// Solver positions hold the centre of mass, while manifolds are relative to the body origin. With
// a local centre of (1, 0), a quarter turn and a centre at (5, 5), the rotated offset is (0, 1)
// and the origin is (5, 4).
p2Transform TransformOf(const p2Position& position, const p2Vec2& localCenter)
{
    p2Transform xf;
    xf.q.Set(position.a);
    xf.p = position.c - p2Mul(xf.q, localCenter);
    return xf;
}

float Clamp(float a, float low, float high)
{
    return a < low ? low : (a > high ? high : a);
}

// The two bodies' velocities of one constraint, read before its impulses and written back after them.
void ReadVelocities(const p2Velocity* velocities, const p2ContactVelocityConstraint* vc, p2Vec2* vA, float* wA,
                    p2Vec2* vB, float* wB)
{
    *vA = velocities[vc->indexA].v;
    *wA = velocities[vc->indexA].w;
    *vB = velocities[vc->indexB].v;
    *wB = velocities[vc->indexB].w;
}

void WriteVelocities(p2Velocity* velocities, const p2ContactVelocityConstraint* vc, const p2Vec2& vA, float wA,
                     const p2Vec2& vB, float wB)
{
    velocities[vc->indexA].v = vA;
    velocities[vc->indexA].w = wA;
    velocities[vc->indexB].v = vB;
    velocities[vc->indexB].w = wB;
}
}

// Takes its arrays from the allocator and fills all constraints at once. The velocity data still
// has to be prepared by InitializeVelocityConstraints.
p2ContactSolver::p2ContactSolver(const p2ContactSolverDef* def)
{
    m_world = def->world;
    m_step = def->step;
    m_allocator = def->allocator;
    m_count = def->count;
    m_positions = def->positions;
    m_velocities = def->velocities;
    m_contacts = def->contacts;
    m_positionConstraints = static_cast<p2ContactPositionConstraint*>(
        m_allocator->Allocate(m_count * static_cast<int>(sizeof(p2ContactPositionConstraint))));
    m_velocityConstraints = static_cast<p2ContactVelocityConstraint*>(
        m_allocator->Allocate(m_count * static_cast<int>(sizeof(p2ContactVelocityConstraint))));
    InitializeConstraints(0, m_count);
}

// Works on arrays that the caller provides and leaves them unfilled. The caller must run
// InitializeConstraints over all contacts, in one range or several, before the other steps.
p2ContactSolver::p2ContactSolver(const p2ContactSolverDef* def, p2ContactPositionConstraint* positionConstraints,
                                 p2ContactVelocityConstraint* velocityConstraints)
{
    m_world = def->world;
    m_step = def->step;
    // A null allocator marks the arrays as not owned, which the destructor checks.
    m_allocator = nullptr;
    m_count = def->count;
    m_positions = def->positions;
    m_velocities = def->velocities;
    m_contacts = def->contacts;
    m_positionConstraints = positionConstraints;
    m_velocityConstraints = velocityConstraints;
}

// Covers begin up to but not including end, and writes only the constraints of that range, so
// separate ranges do not disturb each other.
void p2ContactSolver::InitializeConstraints(int begin, int end)
{
    for (int i = begin; i < end; ++i)
    {
        p2Contact* contact = m_contacts[i];
        const p2Body* bodyA = contact->m_fixtureA->m_body;
        const p2Body* bodyB = contact->m_fixtureB->m_body;
        const p2Manifold* manifold = &contact->m_manifold;
        int pointCount = manifold->pointCount;

        p2ContactVelocityConstraint* vc = m_velocityConstraints + i;
        vc->friction = contact->m_friction;
        vc->restitution = contact->m_restitution;
        vc->tangentSpeed = contact->m_tangentSpeed;
        vc->indexA = contact->m_islandIndexA;
        vc->indexB = contact->m_islandIndexB;
        vc->invMassA = bodyA->m_invMass;
        vc->invMassB = bodyB->m_invMass;
        vc->invIA = bodyA->m_invI;
        vc->invIB = bodyB->m_invI;
        // Leads back to the contact for its manifold, both when the geometry is prepared and when
        // impulses are stored.
        vc->contactIndex = i;
        vc->pointCount = pointCount;
        vc->K = p2Mat22();
        vc->normalMass = p2Mat22();

        p2ContactPositionConstraint* pc = m_positionConstraints + i;
        pc->indexA = contact->m_islandIndexA;
        pc->indexB = contact->m_islandIndexB;
        pc->invMassA = bodyA->m_invMass;
        pc->invMassB = bodyB->m_invMass;
        pc->localCenterA = bodyA->m_sweep.localCenter;
        pc->localCenterB = bodyB->m_sweep.localCenter;
        pc->invIA = bodyA->m_invI;
        pc->invIB = bodyB->m_invI;
        pc->localNormal = manifold->localNormal;
        pc->localPoint = manifold->localPoint;
        // Kept apart from the velocity constraint's count, which may later drop to one; the
        // position solve goes on using both points.
        pc->pointCount = pointCount;
        pc->radiusA = manifold->m_radiusA;
        pc->radiusB = manifold->m_radiusB;
        pc->type = manifold->type;

        for (int j = 0; j < pointCount; ++j)
        {
            const p2ManifoldPoint* cp = manifold->points + j;
            p2VelocityConstraintPoint* vcp = vc->points + j;
            if (m_step.warmStarting)
            {
                // An impulse is force times time, so the old value is scaled to the new step. With
                // a ratio of 0.5, a stored impulse of 2 starts at 1.
                vcp->normalImpulse = m_step.dtRatio * cp->normalImpulse;
                vcp->tangentImpulse = m_step.dtRatio * cp->tangentImpulse;
            }
            else
            {
                vcp->normalImpulse = 0.0f;
                vcp->tangentImpulse = 0.0f;
            }
            // Filled in by InitializeVelocityConstraints, which needs the body positions.
            vcp->rA.SetZero();
            vcp->rB.SetZero();
            vcp->normalMass = 0.0f;
            vcp->tangentMass = 0.0f;
            vcp->velocityBias = 0.0f;
            pc->localPoints[j] = cp->localPoint;
        }
    }
}

p2ContactSolver::~p2ContactSolver()
{
    // The arrays of a solver over outside storage belong to its caller.
    if (m_allocator == nullptr)
        return;
    // Freed in the reverse order of allocation, as a stack allocator requires.
    m_allocator->Free(m_velocityConstraints);
    m_allocator->Free(m_positionConstraints);
}

void p2ContactSolver::InitializeVelocityConstraints()
{
    InitializeVelocityConstraints(0, m_count);
}

// Needs InitializeConstraints to have run for the same range and the body positions and velocities
// to be in place. It only reads the body arrays and writes only its own constraints.
void p2ContactSolver::InitializeVelocityConstraints(int begin, int end)
{
    for (int i = begin; i < end; ++i)
    {
        p2ContactVelocityConstraint* vc = m_velocityConstraints + i;
        const p2ContactPositionConstraint* pc = m_positionConstraints + i;
        const p2Manifold* manifold = &m_contacts[vc->contactIndex]->m_manifold;

        int indexA = vc->indexA;
        int indexB = vc->indexB;
        float mA = vc->invMassA;
        float mB = vc->invMassB;
        float iA = vc->invIA;
        float iB = vc->invIB;

        p2Vec2 cA = m_positions[indexA].c;
        p2Vec2 cB = m_positions[indexB].c;
        p2Vec2 vA, vB;
        float wA, wB;
        ReadVelocities(m_velocities, vc, &vA, &wA, &vB, &wB);

        p2Transform xfA = TransformOf(m_positions[indexA], pc->localCenterA);
        p2Transform xfB = TransformOf(m_positions[indexB], pc->localCenterB);

        p2WorldManifold worldManifold;
        worldManifold.Initialize(manifold, xfA, pc->radiusA, xfB, pc->radiusB);
        vc->normal = worldManifold.normal;

        int pointCount = vc->pointCount;
        for (int j = 0; j < pointCount; ++j)
        {
            p2VelocityConstraintPoint* vcp = vc->points + j;
            // Lever arms run from the centre of mass, not from the body origin, because the
            // angular terms below assume it.
            vcp->rA = worldManifold.points[j] - cA;
            vcp->rB = worldManifold.points[j] - cB;

            float rnA = p2Cross(vcp->rA, vc->normal);
            float rnB = p2Cross(vcp->rB, vc->normal);
            // The inverse of the mass that the contact point shows along the normal. With inverse
            // masses 1 and 0.5 and both arms parallel to the normal, kNormal is 1.5 and normalMass
            // about 0.67. Two bodies of zero inverse mass and inertia give zero, and the test then
            // yields no impulse in place of a division by zero.
            float kNormal = mA + mB + iA * rnA * rnA + iB * rnB * rnB;
            vcp->normalMass = kNormal > 0.0f ? 1.0f / kNormal : 0.0f;

            // WarmStart and the velocity solve build the tangent by the same expression. All three
            // must agree, or the stored tangent impulses would change direction.
            p2Vec2 tangent = p2Cross(vc->normal, 1.0f);
            float rtA = p2Cross(vcp->rA, tangent);
            float rtB = p2Cross(vcp->rB, tangent);
            float kTangent = mA + mB + iA * rtA * rtA + iB * rtB * rtB;
            vcp->tangentMass = kTangent > 0.0f ? 1.0f / kTangent : 0.0f;

            vcp->velocityBias = 0.0f;
            // Speed of B relative to A along the normal, negative while they approach. It has to
            // be measured before WarmStart changes the velocities.
            float vRel = p2Dot(vc->normal, vB + p2Cross(wB, vcp->rB) - vA - p2Cross(wA, vcp->rA));
            // Slow approaches get no bounce, which lets resting contacts settle. With restitution
            // 0.5 and an approach of -4, beyond the threshold, the bias is 2 and the solver aims
            // for a separating speed of 2.
            if (vRel < -p2_velocityThreshold)
                vcp->velocityBias = -vc->restitution * vRel;
        }

        if (vc->pointCount == 2)
        {
            const p2VelocityConstraintPoint* vcp1 = vc->points + 0;
            const p2VelocityConstraintPoint* vcp2 = vc->points + 1;
            float rn1A = p2Cross(vcp1->rA, vc->normal);
            float rn1B = p2Cross(vcp1->rB, vc->normal);
            float rn2A = p2Cross(vcp2->rA, vc->normal);
            float rn2B = p2Cross(vcp2->rB, vc->normal);

            float k11 = mA + mB + iA * rn1A * rn1A + iB * rn1B * rn1B;
            float k22 = mA + mB + iA * rn2A * rn2A + iB * rn2B * rn2B;
            // The coupling term: how far an impulse at one point changes the normal speed at the
            // other.
            float k12 = mA + mB + iA * rn1A * rn2A + iB * rn1B * rn2B;

            // Accepts the block only if its determinant is large enough against k11 squared. With
            // k11 = k22 = 2 and k12 = 1 the test is 4 < 3000 and passes; two points at the same
            // place make all three equal, the determinant is zero and it fails.
            if (k11 * k11 < p2_maxConditionNumber * (k11 * k22 - k12 * k12))
            {
                vc->K.ex.Set(k11, k12);
                vc->K.ey.Set(k12, k22);
                // Inverse of a symmetric 2x2 matrix. For the values 2, 2 and 1 the determinant is
                // 3, giving 2/3 on the diagonal and -1/3 off it.
                float det = k11 * k22 - k12 * k12;
                if (det != 0.0f)
                    det = 1.0f / det;
                vc->normalMass.ex.Set(det * k22, -det * k12);
                vc->normalMass.ey.Set(-det * k12, det * k11);
            }
            else
            {
                // Nearly redundant points: the block would amplify noise, so only the first is kept.
                vc->pointCount = 1;
            }
        }
    }
}

// Run once, after the velocity constraints are prepared and before the first iteration; a second
// call would apply the same impulses twice. It works through all contacts in order because they
// write to shared body velocities.
void p2ContactSolver::WarmStart()
{
    for (int i = 0; i < m_count; ++i)
    {
        const p2ContactVelocityConstraint* vc = m_velocityConstraints + i;
        float mA = vc->invMassA;
        float iA = vc->invIA;
        float mB = vc->invMassB;
        float iB = vc->invIB;

        p2Vec2 vA, vB;
        float wA, wB;
        ReadVelocities(m_velocities, vc, &vA, &wA, &vB, &wB);

        p2Vec2 normal = vc->normal;
        p2Vec2 tangent = p2Cross(normal, 1.0f);
        for (int j = 0; j < vc->pointCount; ++j)
        {
            const p2VelocityConstraintPoint* vcp = vc->points + j;
            p2Vec2 P = vcp->normalImpulse * normal + vcp->tangentImpulse * tangent;
            // A gets the opposite of what B gets, so momentum is kept. A body with zero inverse
            // mass and inertia does not change.
            wA -= iA * p2Cross(vcp->rA, P);
            vA -= mA * P;
            wB += iB * p2Cross(vcp->rB, P);
            vB += mB * P;
        }

        WriteVelocities(m_velocities, vc, vA, wA, vB, wB);
    }
}

// One iteration over all contacts. Solving one contact disturbs its neighbours on the same bodies,
// so repeated calls bring the whole set closer to a solution.
void p2ContactSolver::SolveVelocityConstraints()
{
    for (int i = 0; i < m_count; ++i)
    {
        p2ContactVelocityConstraint* vc = m_velocityConstraints + i;
        float mA = vc->invMassA;
        float iA = vc->invIA;
        float mB = vc->invMassB;
        float iB = vc->invIB;
        int pointCount = vc->pointCount;

        p2Vec2 vA, vB;
        float wA, wB;
        ReadVelocities(m_velocities, vc, &vA, &wA, &vB, &wB);

        p2Vec2 normal = vc->normal;
        p2Vec2 tangent = p2Cross(normal, 1.0f);
        float friction = vc->friction;

        // Friction first: its bound depends on the normal impulse of the previous iteration.
        for (int j = 0; j < pointCount; ++j)
        {
            p2VelocityConstraintPoint* vcp = vc->points + j;
            p2Vec2 dv = vB + p2Cross(wB, vcp->rB) - vA - p2Cross(wA, vcp->rA);
            // Friction works toward tangentSpeed and not toward rest, so a nonzero value drives
            // the surfaces past each other like a conveyor belt.
            float vt = p2Dot(dv, tangent) - vc->tangentSpeed;
            float lambda = vcp->tangentMass * (-vt);

            // The bound is not negative, given a friction that is not, since normal impulses are
            // kept at zero or above.
            float maxFriction = friction * vcp->normalImpulse;
            // The accumulated impulse is clamped, not the increment, so a later iteration can take
            // back what an earlier one gave too much of. With a bound of 2, an accumulated 1.5 and
            // a lambda of 1, the total becomes 2 and only 0.5 is applied.
            float newImpulse = Clamp(vcp->tangentImpulse + lambda, -maxFriction, maxFriction);
            lambda = newImpulse - vcp->tangentImpulse;
            vcp->tangentImpulse = newImpulse;

            p2Vec2 P = lambda * tangent;
            vA -= mA * P;
            wA -= iA * p2Cross(vcp->rA, P);
            vB += mB * P;
            wB += iB * p2Cross(vcp->rB, P);
        }

        if (pointCount == 1)
        {
            p2VelocityConstraintPoint* vcp = vc->points + 0;
            p2Vec2 dv = vB + p2Cross(wB, vcp->rB) - vA - p2Cross(wA, vcp->rA);
            float vn = p2Dot(dv, normal);
            // Zero once the normal speed equals the bias, which is the bounce speed or zero.
            float lambda = -vcp->normalMass * (vn - vcp->velocityBias);

            float newImpulse = vcp->normalImpulse + lambda;
            // A contact can push but not pull, so the total stays at zero or above, though a
            // single step may be negative. With 3 accumulated and a lambda of -5, the total
            // becomes 0 and -3 is applied.
            if (newImpulse < 0.0f)
                newImpulse = 0.0f;
            lambda = newImpulse - vcp->normalImpulse;
            vcp->normalImpulse = newImpulse;

            p2Vec2 P = lambda * normal;
            vA -= mA * P;
            wA -= iA * p2Cross(vcp->rA, P);
            vB += mB * P;
            wB += iB * p2Cross(vcp->rB, P);
        }
        else if (pointCount == 2)
        {
            // The two normal impulses as one linear complementarity problem, solved by trying each
            // active set in turn.
            p2VelocityConstraintPoint* cp1 = vc->points + 0;
            p2VelocityConstraintPoint* cp2 = vc->points + 1;
            // The accumulated impulses so far. The block is solved for new totals x and not for
            // increments.
            p2Vec2 a(cp1->normalImpulse, cp2->normalImpulse);

            p2Vec2 dv1 = vB + p2Cross(wB, cp1->rB) - vA - p2Cross(wA, cp1->rA);
            p2Vec2 dv2 = vB + p2Cross(wB, cp2->rB) - vA - p2Cross(wA, cp2->rA);
            float vn1 = p2Dot(dv1, normal);
            float vn2 = p2Dot(dv2, normal);

            p2Vec2 b(vn1 - cp1->velocityBias, vn2 - cp2->velocityBias);
            const p2Mat22& K = vc->K;
            // Takes the effect of the old impulses out of the speeds, so that K * x + b is the
            // speed error the new totals x would leave. A solution needs both impulses and both
            // errors at zero or above, and a point that pushes must have zero error.
            b.x -= K.ex.x * a.x + K.ey.x * a.y;
            b.y -= K.ex.y * a.x + K.ey.y * a.y;

            const p2Mat22& M = vc->normalMass;
            p2Vec2 x;
            bool accepted = false;

            // First case: both points push and both errors become zero, so x is minus the inverse
            // of K times b.
            x.x = -(M.ex.x * b.x + M.ey.x * b.y);
            x.y = -(M.ex.y * b.x + M.ey.y * b.y);
            if (x.x >= 0.0f && x.y >= 0.0f)
                accepted = true;

            if (!accepted)
            {
                // Second case: only point 1 pushes. It holds if point 2 is then left with no
                // approach beyond its target speed.
                x.x = -cp1->normalMass * b.x;
                x.y = 0.0f;
                vn2 = K.ex.y * x.x + b.y;
                if (x.x >= 0.0f && vn2 >= 0.0f)
                    accepted = true;
            }

            if (!accepted)
            {
                // Third case, the mirror of the second: only point 2 pushes and point 1 is
                // checked.
                x.x = 0.0f;
                x.y = -cp2->normalMass * b.y;
                vn1 = K.ey.x * x.y + b.x;
                if (x.y >= 0.0f && vn1 >= 0.0f)
                    accepted = true;
            }

            if (!accepted)
            {
                // Last case: neither point pushes, which holds only if the speeds are already high
                // enough without impulses.
                x.x = 0.0f;
                x.y = 0.0f;
                if (b.x >= 0.0f && b.y >= 0.0f)
                    accepted = true;
            }

            // If rounding lets no case pass, velocities and impulses stay as they are for this
            // iteration.
            if (accepted)
            {
                // The old totals are already in the velocities, so only the difference is applied.
                p2Vec2 d = x - a;
                p2Vec2 P1 = d.x * normal;
                p2Vec2 P2 = d.y * normal;
                vA -= mA * (P1 + P2);
                wA -= iA * (p2Cross(cp1->rA, P1) + p2Cross(cp2->rA, P2));
                vB += mB * (P1 + P2);
                wB += iB * (p2Cross(cp1->rB, P1) + p2Cross(cp2->rB, P2));
                cp1->normalImpulse = x.x;
                cp2->normalImpulse = x.y;
            }
        }

        // Written back before the next constraint is read, as it may share a body with this one.
        WriteVelocities(m_velocities, vc, vA, wA, vB, wB);
    }
}

void p2ContactSolver::StoreImpulses()
{
    StoreImpulses(0, m_count);
}

// Puts the totals where the next contact update looks for them when it matches points by key. Run
// it after the last velocity iteration; like the other range versions it touches only its own
// contacts.
void p2ContactSolver::StoreImpulses(int begin, int end)
{
    for (int i = begin; i < end; ++i)
    {
        const p2ContactVelocityConstraint* vc = m_velocityConstraints + i;
        p2Manifold* manifold = &m_contacts[vc->contactIndex]->m_manifold;
        for (int j = 0; j < vc->pointCount; ++j)
        {
            manifold->points[j].normalImpulse = vc->points[j].normalImpulse;
            manifold->points[j].tangentImpulse = vc->points[j].tangentImpulse;
        }
    }
}

// Works out one point's world normal, position and separation from the transforms given, so that a
// position iteration sees the overlap as it is now. In the three manifold types the normal ends up
// pointing from A to B.
void p2PositionSolverManifold::Initialize(const p2ContactPositionConstraint* pc, const p2Transform& xfA,
                                          const p2Transform& xfB, int index)
{
    switch (pc->type)
    {
    case p2Manifold::e_circles:
    {
        // There is just one point, so index is not used. With points at (0, 0) and (1.5, 0) and
        // both radii 1, the normal is (1, 0), the contact point (0.75, 0) and the separation -0.5.
        p2Vec2 pointA = p2Mul(xfA, pc->localPoint);
        p2Vec2 pointB = p2Mul(xfB, pc->localPoints[0]);
        normal = pointB - pointA;
        normal.Normalize();
        point = 0.5f * (pointA + pointB);
        separation = p2Dot(pointB - pointA, normal) - pc->radiusA - pc->radiusB;
        break;
    }
    case p2Manifold::e_faceA:
    {
        normal = p2Mul(xfA.q, pc->localNormal);
        p2Vec2 planePoint = p2Mul(xfA, pc->localPoint);
        p2Vec2 clipPoint = p2Mul(xfB, pc->localPoints[index]);
        // Distance of B's point from A's face plane, less both radii; negative means overlap.
        separation = p2Dot(clipPoint - planePoint, normal) - pc->radiusA - pc->radiusB;
        point = clipPoint;
        break;
    }
    case p2Manifold::e_faceB:
    {
        // The roles are swapped: the plane belongs to B and the clip points to A.
        normal = p2Mul(xfB.q, pc->localNormal);
        p2Vec2 planePoint = p2Mul(xfB, pc->localPoint);
        p2Vec2 clipPoint = p2Mul(xfA, pc->localPoints[index]);
        separation = p2Dot(clipPoint - planePoint, normal) - pc->radiusA - pc->radiusB;
        point = clipPoint;
        // Turned round only after the separation has been measured against B's outward normal;
        // turning it earlier would flip the sign of the distance.
        normal = -normal;
        break;
    }
    default:
        // A zero normal and separation lead to a zero correction in the position solve.
        normal.SetZero();
        point.SetZero();
        separation = 0.0f;
        break;
    }
}

namespace
{
// One position iteration; inverse masses of bodies outside the given pair count as zero when the pair
// is set (the time-of-impact solve moves only the two impacting bodies).
bool SolvePositions(const p2ContactPositionConstraint* constraints, int count, p2Position* positions, float baumgarte,
                    float solvedSeparation, bool onlyPair, int toiIndexA, int toiIndexB)
{
    // Starts at zero, so a set without overlap counts as solved.
    float minSeparation = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const p2ContactPositionConstraint* pc = constraints + i;
        int indexA = pc->indexA;
        int indexB = pc->indexB;
        p2Vec2 localCenterA = pc->localCenterA;
        p2Vec2 localCenterB = pc->localCenterB;
        int pointCount = pc->pointCount;

        // A body left at zero acts as immovable: it still takes part in the geometry, but its
        // position is written back unchanged.
        float mA = 0.0f, iA = 0.0f, mB = 0.0f, iB = 0.0f;
        if (!onlyPair || indexA == toiIndexA || indexA == toiIndexB)
        {
            mA = pc->invMassA;
            iA = pc->invIA;
        }
        if (!onlyPair || indexB == toiIndexA || indexB == toiIndexB)
        {
            mB = pc->invMassB;
            iB = pc->invIB;
        }

        p2Vec2 cA = positions[indexA].c;
        float aA = positions[indexA].a;
        p2Vec2 cB = positions[indexB].c;
        float aB = positions[indexB].a;

        for (int j = 0; j < pointCount; ++j)
        {
            p2Transform xfA, xfB;
            // Rebuilt for each point, because correcting the previous point has already moved and
            // turned the bodies.
            xfA.q.Set(aA);
            xfB.q.Set(aB);
            xfA.p = cA - p2Mul(xfA.q, localCenterA);
            xfB.p = cB - p2Mul(xfB.q, localCenterB);

            p2PositionSolverManifold psm;
            psm.Initialize(pc, xfA, xfB, j);
            p2Vec2 normal = psm.normal;
            p2Vec2 point = psm.point;
            float separation = psm.separation;

            p2Vec2 rA = point - cA;
            p2Vec2 rB = point - cB;
            // Records the overlap before this point is corrected, so the result describes the
            // state the iteration met and not the one it leaves.
            minSeparation = minSeparation < separation ? minSeparation : separation;

            // Leaves one slop of overlap so that contacts persist, and removes only a fraction of
            // the rest to avoid overshoot. With a factor of 0.2 and a separation of -3 slops, C is
            // -0.4 slops. The lower limit caps the move for deep overlap, and the upper limit of
            // zero keeps separated shapes from being pulled together.
            float C = Clamp(baumgarte * (separation + p2_linearSlop), -p2_maxLinearCorrection, 0.0f);
            float rnA = p2Cross(rA, normal);
            float rnB = p2Cross(rB, normal);
            float K = mA + mB + iA * rnA * rnA + iB * rnB * rnB;
            // C is zero or negative, so the impulse pushes the bodies apart. It changes positions
            // directly and adds no velocity.
            float impulse = K > 0.0f ? -C / K : 0.0f;

            p2Vec2 P = impulse * normal;
            cA -= mA * P;
            aA -= iA * p2Cross(rA, P);
            cB += mB * P;
            aB += iB * p2Cross(rB, P);
        }

        positions[indexA].c = cA;
        positions[indexA].a = aA;
        positions[indexB].c = cB;
        positions[indexB].a = aB;
    }
    return minSeparation >= solvedSeparation;
}
}

bool p2ContactSolver::SolvePositionConstraints()
{
    // True means that the overlap was within the limit, so the caller can stop iterating.
    return SolvePositions(m_positionConstraints, m_count, m_positions, p2_baumgarte, p2_discreteSolvedSeparation, false,
                          -1, -1);
}

// The two arguments are indices into the solver's position array, the same kind as the
// constraints' indexA and indexB.
bool p2ContactSolver::SolveTOIPositionConstraints(int toiIndexA, int toiIndexB)
{
    return SolvePositions(m_positionConstraints, m_count, m_positions, p2_toiBaumgarte, p2_toiSolvedSeparation, true,
                          toiIndexA, toiIndexB);
}
