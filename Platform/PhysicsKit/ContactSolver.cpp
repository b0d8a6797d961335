/*
 * Turns each contact into one normal row and two friction rows, replays the impulses stored in the
 * contact, then sweeps all contacts once per iteration. Velocities in the shared body array change
 * in place, so a row sees the effect of the rows solved before it and contact order is part of the
 * result. The rows sit in a local array parallel to the contacts, and their accumulated impulses
 * are copied back at the end for the next warm start.
 */
#include "Platform/PhysicsKit/ContactSolver.h"
#include <algorithm>
#include <cmath>

namespace physx
{
namespace
{
// Penetration left alone, so resting contacts do not jitter, and the share of the rest pushed out per step.
constexpr float kSlop = 0.002f;
constexpr float kBaumgarte = 0.2f;

// One direction along which relative speed is driven towards target. Limits apply to accumulated,
// the running sum, and not to single corrections.
struct Row
{
    PxVec3 direction, rA, rB;
    float effectiveMass = 0;
    float target = 0;
    float accumulated = 0;
};

struct Prepared
{
    Row normal, tangent1, tangent2;
};

PxVec3 VelocityAt(const SolverBody* body, const PxVec3& r)
{
    return body ? body->v + body->w.cross(r) : PxVec3();
}

// The inverse of the speed change that a unit impulse causes along the row, so speed error times
// this value is the impulse that removes it. A static side adds nothing; with two static sides the
// result is 0 and the row stays idle.
float EffectiveMass(const SolverBody* a, const SolverBody* b, const Row& row)
{
    float k = 0;
    if (a)
        k += a->invMass + (a->invInertia * row.rA.cross(row.direction)).cross(row.rA).dot(row.direction);
    if (b)
        k += b->invMass + (b->invInertia * row.rB.cross(row.direction)).cross(row.rB).dot(row.direction);
    return k > 0 ? 1.0f / k : 0.0f;
}

void Apply(SolverBody* a, SolverBody* b, const Row& row, float lambda)
{
    const PxVec3 impulse = row.direction * lambda;
    if (a)
    {
        a->v += impulse * a->invMass;
        a->w += a->invInertia * row.rA.cross(impulse);
    }
    if (b)
    {
        b->v -= impulse * b->invMass;
        b->w -= b->invInertia * row.rB.cross(impulse);
    }
}

float RelativeSpeed(const SolverBody* a, const SolverBody* b, const Row& row)
{
    return (VelocityAt(a, row.rA) - VelocityAt(b, row.rB)).dot(row.direction);
}
}

void ContactSolver::solve(std::vector<SolverBody>& bodies, std::vector<SolverContact>& contacts,
                          uint32_t iterations) const
{
    std::vector<Prepared> rows(contacts.size());
    auto body = [&](int32_t index) { return index >= 0 ? &bodies[static_cast<size_t>(index)] : nullptr; };
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        const SolverContact& c = contacts[i];
        SolverBody *a = body(c.a), *b = body(c.b);
        Prepared& p = rows[i];
        const PxVec3 rA = a ? c.point - a->com : PxVec3(), rB = b ? c.point - b->com : PxVec3();
        const PxVec3 n = c.normal;
        // Picks a formula that cannot degenerate: 0.57735 is 1/sqrt(3), so when |n.x| is at most
        // that, y and z still hold two thirds of the squared length.
        const PxVec3 t1 = (std::fabs(n.x) > 0.57735f ? PxVec3(n.y, -n.x, 0) : PxVec3(0, n.z, -n.y)).getNormalized();
        const PxVec3 t2 = n.cross(t1);
        p.normal = {n, rA, rB};
        p.tangent1 = {t1, rA, rB};
        p.tangent2 = {t2, rA, rB};
        for (Row* row : {&p.normal, &p.tangent1, &p.tangent2})
            row->effectiveMass = EffectiveMass(a, b, *row);
        const float approach = RelativeSpeed(a, b, p.normal);
        // With a step of 1/60, a gap of 0.01 gives -0.6, so closing at up to 0.6 is left alone; a
        // penetration of 0.012 gives 0.2 * 0.010 * 60 = 0.12 of push-out speed.
        float target = c.separation > 0 ? -c.separation / m_Dt
                                        : kBaumgarte * std::max(-c.separation - kSlop, 0.0f) / m_Dt;
        if (approach < -m_BounceThreshold && c.restitution > 0)
            target = std::max(target, -c.restitution * approach);
        p.normal.target = target;
        p.normal.accumulated = std::max(c.impulse, 0.0f);
        p.tangent1.accumulated = c.tangentImpulse[0];
        p.tangent2.accumulated = c.tangentImpulse[1];
        for (const Row* row : {&p.normal, &p.tangent1, &p.tangent2})
            Apply(a, b, *row, row->accumulated);
    }
    for (uint32_t iteration = 0; iteration < iterations; ++iteration)
        for (size_t i = 0; i < contacts.size(); ++i)
        {
            SolverBody *a = body(contacts[i].a), *b = body(contacts[i].b);
            Prepared& p = rows[i];
            Row& n = p.normal;
            const float lambda = (n.target - RelativeSpeed(a, b, n)) * n.effectiveMass;
            // Clamping the sum lets a later iteration take back too large an impulse while the
            // total never pulls: 5 accumulated and a lambda of -7 give 0, so -5 is applied.
            const float total = std::max(n.accumulated + lambda, 0.0f);
            Apply(a, b, n, total - n.accumulated);
            n.accumulated = total;
            // Friction follows the normal impulse just updated, so the normal row must be solved
            // first.
            const float limit = contacts[i].friction * n.accumulated;
            for (Row* t : {&p.tangent1, &p.tangent2})
            {
                const float change = -RelativeSpeed(a, b, *t) * t->effectiveMass;
                const float clamped = std::min(std::max(t->accumulated + change, -limit), limit);
                Apply(a, b, *t, clamped - t->accumulated);
                t->accumulated = clamped;
            }
        }
    for (size_t i = 0; i < contacts.size(); ++i)
    {
        contacts[i].impulse = rows[i].normal.accumulated;
        contacts[i].tangentImpulse[0] = rows[i].tangent1.accumulated;
        contacts[i].tangentImpulse[1] = rows[i].tangent2.accumulated;
    }
}
}
