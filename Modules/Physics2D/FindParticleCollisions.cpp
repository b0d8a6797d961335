/*
 * Finds the first collider each moving particle meets and turns the meeting into an event and,
 * where allowed, a push on a rigid body. Run makes one box around all the sweeps and queries the
 * world with it; the world calls back ReportProxy, which filters the shapes into the candidate
 * list. CollideParticles then narrows that list for each block of four, takes the earliest time of
 * impact for each particle, and uses a temporary solver contact to get the normal. The candidates
 * hold raw fixture pointers, so the world must not lose fixtures while a run is under way.
 */
#include "Modules/Physics2D/FindParticleCollisions.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2TimeOfImpact.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"

namespace
{
// Particles this small are treated as points that never collide.
const float kMinParticleRadius = 1e-4f;
const float kQueryMargin = 1e-5f;
const float kMinDirectionLength = 1e-5f;
// A manifold separation below this counts as penetration and is pushed out.
const float kPenetrationThreshold = 1.1920929e-6f;
const float kPi = 3.14159265f;

float Min(float a, float b)
{
    return a < b ? a : b;
}

float Max(float a, float b)
{
    return a > b ? a : b;
}

// A sweep that holds a body at its current transform for the whole interval.
p2Sweep StillSweep(const p2Body* body)
{
    p2Sweep sweep;
    // With a zero local centre the sweep follows the body's origin instead of its centre of mass,
    // so the origin of the current transform can be used as the position directly. Equal start and
    // end values make the body stand still at any time in the interval.
    sweep.localCenter.SetZero();
    sweep.c0 = body->GetTransform().p;
    sweep.c = sweep.c0;
    sweep.a0 = body->m_sweep.a;
    sweep.a = sweep.a0;
    sweep.alpha0 = 0.0f;
    return sweep;
}

// The temporary contact is removed without the wake that a world contact's removal gives its bodies:
// a particle passing by must not wake what it touched.
void DestroyTemporaryContact(p2Contact* contact, p2BlockAllocator* allocator)
{
    const p2ContactRegister& entry =
        p2Contact::GetRegister(contact->GetFixtureA()->GetType(), contact->GetFixtureB()->GetType());
    entry.destroyFcn(contact, allocator);
}
}

FindParticleCollisions::FindParticleCollisions(int particleCount, const ParticleCollisionSettings2D& settings)
    : m_ParticleCount(particleCount), m_Candidates(kMemTempAlloc), m_Settings(settings)
{
    m_QueryBox.lowerBound.SetZero();
    m_QueryBox.upperBound.SetZero();
}

FindParticleCollisions::~FindParticleCollisions() {}

void FindParticleCollisions::Run(p2World* world, float duration, const ParticleBlock2D* blocks, size_t blockCount,
                                 dynamic_array<ParticleCollisionEvent2D>* events,
                                 dynamic_array<ParticleForce2D>* forces)
{
    if (m_Settings.maxCollisionShapes <= 0 || blockCount == 0)
        return;

    // The world cannot report more shapes than it has proxies: a huge stored maximum reserves no more.
    m_Candidates.clear();
    const int proxyCount = world->m_contactManager.m_broadPhase.GetProxyCount();
    const int reserved = m_Settings.maxCollisionShapes < proxyCount ? m_Settings.maxCollisionShapes : proxyCount;
    if (reserved > 0)
        m_Candidates.reserve(static_cast<size_t>(reserved));

    ComputeQueryBox(blocks, blockCount);
    // This calls ReportProxy for the proxies that meet the box, so the candidate list is complete
    // when it returns.
    world->QueryProxyAABB(this, m_QueryBox);

    if (!m_Candidates.empty())
        CollideParticles(world, duration, blocks, blockCount, events, forces);
}

void FindParticleCollisions::ComputeQueryBox(const ParticleBlock2D* blocks, size_t blockCount)
{
    // The box starts inside out, so the first particle replaces both corners.
    p2Vec2 lower(FLT_MAX, FLT_MAX);
    p2Vec2 upper(-FLT_MAX, -FLT_MAX);
    float largestRadius = 0.0f;
    for (size_t b = 0; b < blockCount; ++b)
    {
        const ParticleBlock2D& block = blocks[b];
        for (int i = 0; i < 4; ++i)
        {
            lower.x = Min(lower.x, Min(block.startX[i], block.endX[i]));
            lower.y = Min(lower.y, Min(block.startY[i], block.endY[i]));
            upper.x = Max(upper.x, Max(block.startX[i], block.endX[i]));
            upper.y = Max(upper.y, Max(block.startY[i], block.endY[i]));
            largestRadius = Max(largestRadius, block.radius[i]);
        }
    }
    // One margin serves all particles: with radii 0.1 and 0.5 the box grows by just over 0.5 on
    // each side, which is generous for the small one but never too tight.
    const float margin = largestRadius + kQueryMargin;
    m_QueryBox.lowerBound = lower - p2Vec2(margin, margin);
    m_QueryBox.upperBound = upper + p2Vec2(margin, margin);
}

// The return value tells the query whether to go on. Rejected shapes return it too without using
// up a place: with a maximum of 2, a sensor between two accepted shapes changes nothing, and the
// second accepted shape ends the query. Which shapes are kept at the limit therefore depends on
// the order in which the query reports them.
bool FindParticleCollisions::ReportProxy(p2FixtureProxy* proxy)
{
    const int maxShapes = m_Settings.maxCollisionShapes;
    p2Fixture* fixture = proxy->fixture;
    if (fixture->IsSensor())
        return static_cast<int>(m_Candidates.size()) < maxShapes;
    if (fixture->GetBody()->GetType() == p2_dynamicBody && !m_Settings.collidesWithDynamic)
        return static_cast<int>(m_Candidates.size()) < maxShapes;
    const Collider2D* collider = static_cast<const Collider2D*>(fixture->GetUserData());
    if (collider == nullptr)
        return static_cast<int>(m_Candidates.size()) < maxShapes;
    const GameObject* gameObject = collider->GetGameObjectPtr();
    // A collider without a game object gets layer 32, which the next test rejects before the
    // shift; shifting a 32-bit value by 32 would be undefined.
    const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 32u;
    if (layer >= 32u || (static_cast<uint32_t>(m_Settings.layerMask) & (1u << layer)) == 0)
        return static_cast<int>(m_Candidates.size()) < maxShapes;

    Candidate& candidate = m_Candidates.emplace_back();
    candidate.aabb = proxy->aabb;
    candidate.fixture = fixture;
    candidate.childIndex = proxy->childIndex;
    for (int i = 0; i < 4; ++i)
        candidate.mask[i] = 0;
    return static_cast<int>(m_Candidates.size()) < maxShapes;
}

void FindParticleCollisions::CollideParticles(p2World* world, float duration, const ParticleBlock2D* blocks,
                                              size_t blockCount, dynamic_array<ParticleCollisionEvent2D>* events,
                                              dynamic_array<ParticleForce2D>* forces)
{
    // The particle as a fixture of its own, so that the solver's contact functions can take it.
    p2CircleShape circle;
    p2Fixture particleFixture;
    particleFixture.Reset();
    particleFixture.m_shape = &circle;
    particleFixture.m_friction = 0.0f;
    particleFixture.m_restitution = 0.0f;
    particleFixture.m_isSensor = false;

    const bool playing = IsPlaying();
    // A duration of zero gives a zero velocity further down instead of a division by zero.
    const float invDuration = duration > 0.0f ? 1.0f / duration : 0.0f;
    const size_t candidateCount = m_Candidates.size();

    for (size_t b = 0; b < blockCount; ++b)
    {
        const ParticleBlock2D& block = blocks[b];
        // The largest radius of the block pads all four sweeps. This can only let extra candidates
        // through, and the time of impact test below uses each particle's own radius.
        float R = 0.0f;
        for (int i = 0; i < 4; ++i)
            R = Max(R, block.radius[i]);

        p2AABB swept[4];
        for (int i = 0; i < 4; ++i)
        {
            swept[i].lowerBound.Set(Min(block.startX[i], block.endX[i]) - R, Min(block.startY[i], block.endY[i]) - R);
            swept[i].upperBound.Set(Max(block.startX[i], block.endX[i]) + R, Max(block.startY[i], block.endY[i]) + R);
        }

        int32_t any[4] = {0, 0, 0, 0};
        // The masks are written again for each block, so the list gathered once serves them all.
        // Entry i of a mask is -1 when sweep i meets the box, and any[i] collects these over the
        // candidates, so a particle that meets no box is dropped with one test.
        for (size_t c = 0; c < candidateCount; ++c)
        {
            Candidate& candidate = m_Candidates[c];
            for (int i = 0; i < 4; ++i)
            {
                candidate.mask[i] = p2TestOverlap(swept[i], candidate.aabb) ? -1 : 0;
                any[i] |= candidate.mask[i];
            }
        }

        for (int i = 0; i < 4; ++i)
        {
            const float radius = block.radius[i];
            // An index outside 0 to m_ParticleCount - 1 marks an entry to pass over, whatever its
            // positions hold.
            if (any[i] == 0 || block.index[i] >= m_ParticleCount || block.index[i] < 0 || radius <= kMinParticleRadius)
                continue;

            const p2Vec2 start(block.startX[i], block.startY[i]);
            const p2Vec2 end(block.endX[i], block.endY[i]);
            circle.m_radius = radius;
            // The circle stays at its local origin; the sweep alone carries it from start to end.
            // The shape is shared by all particles, so its radius must be set before the proxy is
            // built from it.
            circle.m_p.SetZero();

            p2TOIInput input;
            input.proxyA.Set(&circle, 0);
            input.sweepA.localCenter.SetZero();
            input.sweepA.c0 = start;
            input.sweepA.c = end;
            input.sweepA.a0 = 0.0f;
            input.sweepA.a = 0.0f;
            input.sweepA.alpha0 = 0.0f;
            input.tMax = 1.0f;

            // Starting at 1 with a less-or-equal test below accepts a hit at the very end of the
            // move.
            float bestT = 1.0f;
            const Candidate* best = nullptr;
            for (size_t c = 0; c < candidateCount; ++c)
            {
                const Candidate& candidate = m_Candidates[c];
                if (candidate.mask[i] == 0)
                    continue;
                input.proxyB.Set(candidate.fixture->GetShape(), candidate.childIndex);
                input.sweepB = StillSweep(candidate.fixture->GetBody());
                p2TOIOutput output;
                p2TimeOfImpact(&output, &input);
                // Overlap counts as a hit, so a particle that starts inside a shape is reported
                // too. A failed or separated result is ignored.
                const bool hit = output.state == p2TOIOutput::e_overlapped || output.state == p2TOIOutput::e_touching;
                // Later candidates win ties.
                if (hit && output.t <= bestT)
                {
                    bestT = output.t;
                    best = &candidate;
                }
            }
            if (best == nullptr)
                continue;

            // The contact may hold the two fixtures in swapped order, since the solver registers
            // each pair of shape types one way round. The transforms, the radii and the sign of
            // the normal below all have to follow the contact's own order.
            p2Contact* contact = p2Contact::Create(&particleFixture, 0, best->fixture, best->childIndex,
                                                   &world->m_blockAllocator);
            if (contact == nullptr)
                continue;

            // The position at impact: moving from x = 0 to x = 4 with a hit at 0.25 gives x = 1.
            p2Vec2 centre = (1.0f - bestT) * start + bestT * end;
            const p2Transform particleXf(centre, p2Rot(0.0f));
            const p2Transform& colliderXf = best->fixture->GetBody()->GetTransform();
            const bool particleIsA = contact->GetFixtureA() == &particleFixture;
            const p2Transform& xfA = particleIsA ? particleXf : colliderXf;
            const p2Transform& xfB = particleIsA ? colliderXf : particleXf;

            p2Manifold manifold;
            contact->Evaluate(&manifold, xfA, xfB);
            if (manifold.pointCount > 0)
            {
                p2WorldManifold worldManifold;
                worldManifold.Initialize(&manifold, xfA, contact->GetFixtureA()->GetShape()->m_radius, xfB,
                                         contact->GetFixtureB()->GetShape()->m_radius);
                // The manifold normal points from fixture A to fixture B. Turning it round when
                // the particle is A makes it point from the collider towards the particle in both
                // cases, which the push-out and the angle factor rely on.
                const p2Vec2 normal = particleIsA ? -worldManifold.normal : worldManifold.normal;
                // Kept before the correction, because the force is applied where the particle
                // touched and not where it was pushed to.
                const p2Vec2 impactCentre = centre;
                const float separation = worldManifold.separations[0];
                if (separation < kPenetrationThreshold)
                {
                    // Penetration within the slop gives 0 and moves nothing. At three slops deep
                    // the push is -2 slops times the Baumgarte factor, limited to the largest
                    // correction; being negative, it moves the centre along the normal, out of the
                    // collider.
                    const float push = Min((separation + p2_linearSlop) * p2_baumgarte, 0.0f);
                    const float C = Max(push, -p2_maxLinearCorrection);
                    centre -= C * normal;
                }

                Collider2D* collider = static_cast<Collider2D*>(best->fixture->GetUserData());
                Rigidbody2D* rigidbody = collider->GetAttachedRigidbody(false);

                p2Vec2 delta = end - start;
                const float deltaLength = delta.Length();
                p2Vec2 direction = deltaLength > kMinDirectionLength ? (1.0f / deltaLength) * delta : p2Vec2();

                ParticleCollisionEvent2D& event = events->emplace_back();
                event.particleIndex = block.index[i];
                event.position = Vector3f(block.startX[i], block.startY[i], block.startZ[i]);
                event.direction = Vector3f(direction.x, direction.y, 0.0f);
                event.normal = Vector3f(normal.x, normal.y, 0.0f);
                // The reported point is the particle's centre after the push-out, with the depth
                // it started at, since the solver knows only x and y.
                event.point = Vector3f(centre.x, centre.y, block.startZ[i]);
                event.colliderInstanceID = collider->GetInstanceID();
                // A collider that belongs to a rigid body reports to that body; otherwise it
                // receives the event itself.
                event.receiverInstanceID =
                    rigidbody != nullptr ? rigidbody->GetInstanceID() : collider->GetInstanceID();

                // Events are recorded in any case, but forces only while playing and only for
                // dynamic bodies, as others do not respond to them.
                if (playing && rigidbody != nullptr && rigidbody->GetBodyType() == kBodyDynamic &&
                    m_Settings.colliderForce > 0.0f)
                {
                    const p2Vec2 velocity = invDuration * delta;
                    const float speed = velocity.Length();
                    const p2Vec2 unit = speed > 0.0f ? (1.0f / speed) * velocity : p2Vec2();
                    float force = m_Settings.colliderForce;
                    // A head-on hit has a dot product of -1 and keeps the full force; at 60
                    // degrees from the normal half is left, and a particle moving away from the
                    // surface gives none.
                    if (m_Settings.multiplyColliderForceByCollisionAngle)
                        force *= Max(0.0f, -p2Dot(unit, normal));
                    if (m_Settings.multiplyColliderForceByParticleSpeed)
                        force *= speed;
                    // The size factor is the area of the circle: radius 0.5 gives about 0.785.
                    if (m_Settings.multiplyColliderForceByParticleSize)
                        force *= kPi * radius * radius;
                    // From the centre back to the surface: centre (0, 1), radius 0.25 and normal
                    // (0, 1) give (0, 0.75).
                    const p2Vec2 point = impactCentre - radius * normal;

                    ParticleForce2D& push = forces->emplace_back();
                    push.force = Vector3f(unit.x * force, unit.y * force, 0.0f);
                    push.point = Vector3f(point.x, point.y, 0.0f);
                    push.rigidbody = rigidbody;
                }
            }
            // Outside the manifold test on purpose of pairing: each contact created above is
            // destroyed here, even with no manifold points, before the local fixture and circle it
            // refers to go away.
            DestroyTemporaryContact(contact, &world->m_blockAllocator);
        }
    }
}
