// The task versions of the world step's stages. Jobs write only the items of their own range and their own
// lists; everything that changes shared structures happens here on the main thread after the fence.
#include <algorithm>
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2Settings.h"
#include "Modules/Physics2D/Solver/p2ClearContinuousFlagsTask.h"
#include "Modules/Physics2D/Solver/p2ClearFlagsTask.h"
#include "Modules/Physics2D/Solver/p2RangedTask.h"
#include "Modules/Physics2D/Solver/p2TimeOfImpact.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Modules/Physics2D/Solver/p2WorldCallbacks.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Jobs/ScheduleJobs.h"

namespace
{
// One deferred MoveProxy call, stored by value: a job fills it in while the tree is only read, and
// ApplyProxyMoves makes the call after the fence.
struct p2ProxyMove
{
    int proxyId;
    p2AABB aabb;
    p2Vec2 displacement;
};

// Compares ids alone. A sweep adds at most one move per proxy, so as long as no body is swept
// twice in a stage there are no ties and the sorted order is fully determined.
bool ProxyMoveLess(const p2ProxyMove& a, const p2ProxyMove& b)
{
    return a.proxyId < b.proxyId;
}

// Sorts in one job, so that a long sort does not hold the main thread's job slot; waited on at once.
template <typename T>
struct p2SortJob
{
    // Has the plain function form the scheduler takes; userData must be the p2SortJob itself.
    static void Run(void* userData)
    {
        p2SortJob* job = static_cast<p2SortJob*>(userData);
        std::sort(job->items->begin(), job->items->end(), job->less);
    }
    // Blocks until the items are sorted. The job works on this object and on an array it only
    // points to, both usually locals of the caller, so returning before the fence is reached would
    // let it sort dead memory.
    void SortAndWait()
    {
        // Without a job queue there is nothing to schedule on, so the same sort runs on the
        // calling thread.
        if (!JobQueueIsCreated())
        {
            Run(this);
            return;
        }
        JobFence fence;
        ScheduleJobDepends(fence, &Run, this, JobFence());
        SyncFence(fence);
    }
    // Borrowed; the caller sets both members before SortAndWait. The comparison must be strict, as
    // std::sort requires: a less-or-equal test would be undefined behaviour.
    dynamic_array<T>* items;
    bool (*less)(const T&, const T&);
};

// Per-range lists of deferred work, under the job label.
template <typename T>
struct p2RangeLists
{
    // The array's elements are default-constructed, so the label is set here, while the lists are
    // still empty.
    p2RangeLists()
    {
        for (dynamic_array<T>& list : lists)
            list.set_memory_label(kMemTempJobAlloc);
    }
    // Indexed by range number, so no two jobs push to the same list and no lock is needed. Reading
    // the lists from 0 upwards gives an order that does not depend on which job finished first.
    dynamic_array<T> lists[kMaxJobsPerParallelLoop];
};

// Zeroes the accumulated force and torque of one body array. The array is borrowed and indexed
// directly by the jobs, so it must not change between Execute and Sync.
class p2ClearBodyForcesTask : public p2RangedTask
{
public:
    p2ClearBodyForcesTask(p2World* world, const dynamic_array<p2Body*>* bodies)
        : p2RangedTask(world, p2_jobOptions.m_ClearBodyForcesPerJob), m_bodies(bodies)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_bodies->size()); }

protected:
    void ExecuteRange(int range) override
    {
        // The end is exclusive: with start 0 and end 64 the loop handles bodies 0 to 63, and body
        // 64 belongs to the next range.
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = (*m_bodies)[i];
            b->m_force.SetZero();
            b->m_torque = 0.0f;
        }
    }

private:
    const dynamic_array<p2Body*>* m_bodies;
};

// Removes two marks from each body, the island one and the created-asleep one, and leaves its
// other flag bits alone.
class p2ClearBodyIslandFlagsTask : public p2ClearFlagsTask
{
public:
    p2ClearBodyIslandFlagsTask(p2World* world, const dynamic_array<p2Body*>* bodies)
        : p2ClearFlagsTask(world, p2_jobOptions.m_ClearFlagsPerJob), m_bodies(bodies)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_bodies->size()); }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
            p2ClearFlags(&(*m_bodies)[i]->m_flags, p2Body::e_islandFlag | p2Body::e_createdAsleepFlag);
    }

private:
    const dynamic_array<p2Body*>* m_bodies;
};

// Uses a plain read-modify-write where the body version calls p2ClearFlags. That holds only while
// no other thread writes the flags of the same contact before Sync.
class p2ClearContactIslandFlagsTask : public p2ClearFlagsTask
{
public:
    p2ClearContactIslandFlagsTask(p2World* world, const dynamic_array<p2Contact*>* contacts)
        : p2ClearFlagsTask(world, p2_jobOptions.m_ClearFlagsPerJob), m_contacts(contacts)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_contacts->size()); }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
            (*m_contacts)[i]->m_flags &= ~p2Contact::e_islandFlag;
    }

private:
    const dynamic_array<p2Contact*>* m_contacts;
};

class p2ClearContinuousBodyIslandFlagsTask : public p2ClearContinuousFlagsTask
{
public:
    p2ClearContinuousBodyIslandFlagsTask(p2World* world, const dynamic_array<p2Body*>* bodies)
        : p2ClearContinuousFlagsTask(world, p2_jobOptions.m_ClearFlagsPerJob), m_bodies(bodies)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_bodies->size()); }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = (*m_bodies)[i];
            p2ClearFlags(&b->m_flags, p2Body::e_islandFlag | p2Body::e_createdAsleepFlag);
            // Back at 0, the sweep covers the whole step again instead of starting from the point
            // an earlier impact had advanced it to.
            b->m_sweep.alpha0 = 0.0f;
            // -1 is no valid index, so a slot left over from an earlier island cannot pass for a
            // current one.
            b->m_islandIndex = -1;
        }
    }

private:
    const dynamic_array<p2Body*>* m_bodies;
};

// Puts contacts back to the state of having no impact computed: no island slots, no flags, a count
// of 0 and a time of 1, which is also the value the minimum search starts from.
class p2ClearContinuousContactIslandFlagsTask : public p2ClearContinuousFlagsTask
{
public:
    p2ClearContinuousContactIslandFlagsTask(p2World* world, const dynamic_array<p2Contact*>* contacts)
        : p2ClearContinuousFlagsTask(world, p2_jobOptions.m_ClearFlagsPerJob), m_contacts(contacts)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_contacts->size()); }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Contact* c = (*m_contacts)[i];
            c->m_islandIndexA = -1;
            c->m_islandIndexB = -1;
            c->m_flags &= ~(p2Contact::e_toiFlag | p2Contact::e_islandFlag);
            c->m_toiCount = 0;
            c->m_toi = 1.0f;
        }
    }

private:
    const dynamic_array<p2Contact*>* m_contacts;
};

// The built-in listener does nothing: listing every touching contact for it would leave the main thread
// a walk over the whole contact array for no effect.
bool HasListenerCalls(const p2ContactListener* listener)
{
    // Compares the address, not the behaviour: another plain p2ContactListener object would still
    // have its calls queued.
    return listener != nullptr && listener != &p2_defaultListener;
}

// The bits CarryOutRequests clears together once a contact is handled. A new request flag must be
// added here as well, or it would stay set and be carried out again the next time the contact is
// listed.
const uint32_t kRequestFlags = p2Contact::e_destroyRequestFlag | p2Contact::e_wakeRequestFlag |
                               p2Contact::e_beginRequestFlag | p2Contact::e_preSolveRequestFlag |
                               p2Contact::e_endRequestFlag;

// Updates contacts in two halves. ExecuteRange refreshes manifolds and touching state in jobs and
// notes the consequences as request bits; CarryOutRequests then destroys, wakes and calls the
// listener. Each path through the job's loop lists a contact at most once, so no request is
// carried out twice.
class p2ContactsCollideTask : public p2RangedTask
{
public:
    p2ContactsCollideTask(p2World* world, const dynamic_array<p2Contact*>* contacts)
        : p2RangedTask(world, p2_jobOptions.m_CollideContactsPerJob), m_contacts(contacts)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_contacts->size()); }

    // Main thread, after every collide job of the stage has finished.
    void CarryOutRequests()
    {
        p2ContactManager& cm = m_world->m_contactManager;
        p2ContactListener* listener = cm.m_contactListener;
        // Ranges are taken in order, so listener calls follow the order of the contact array and
        // not the timing of the jobs.
        for (int r = 0; r < m_rangeCount; ++r)
        {
            const dynamic_array<p2Contact*>& list = m_requests.lists[r];
            for (size_t i = 0; i < list.size(); ++i)
            {
                // The lists hold pointers, not array positions, so the swaps made by Destroy do
                // not upset the entries still to come.
                p2Contact* c = list[i];
                // Copied before the callbacks run, so a listener that changes the flags does not
                // alter which requests of this contact are carried out.
                const uint32_t flags = c->m_flags;
                if (flags & p2Contact::e_destroyRequestFlag)
                {
                    cm.Destroy(c);
                    // The contact must not be used after Destroy, so the remaining requests and
                    // the flag reset are skipped.
                    continue;
                }
                if (flags & p2Contact::e_wakeRequestFlag)
                {
                    // Both are woken because the job needs only one active body to process a
                    // contact; the other may be asleep.
                    c->m_fixtureA->GetBody()->Wake();
                    c->m_fixtureB->GetBody()->Wake();
                }
                // The default listener passes this test too, but the jobs set no listener bits for
                // it.
                if (listener != nullptr)
                {
                    if (flags & p2Contact::e_beginRequestFlag)
                        listener->BeginContact(c);
                    if (flags & p2Contact::e_preSolveRequestFlag)
                        listener->PreSolve(c, &c->m_oldManifold);
                    if (flags & p2Contact::e_endRequestFlag)
                        listener->EndContact(c);
                }
                // Works on the current flags, not on the copy above, so other bits a callback has
                // changed are kept.
                c->m_flags &= ~kRequestFlags;
            }
        }
    }

protected:
    void ExecuteRange(int range) override
    {
        const p2ContactManager& cm = m_world->m_contactManager;
        // ShouldCollide is called from several jobs at once, so an override must not depend on the
        // main thread or on unguarded shared state.
        p2ContactFilter* filter = cm.m_contactFilter;
        const bool hasListener = HasListenerCalls(cm.m_contactListener);
        dynamic_array<p2Contact*>& requests = m_requests.lists[range];
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Contact* c = (*m_contacts)[i];
            p2Fixture* fixtureA = c->m_fixtureA;
            p2Fixture* fixtureB = c->m_fixtureB;
            p2Body* bodyA = fixtureA->GetBody();
            p2Body* bodyB = fixtureB->GetBody();

            // Marks a pair whose filtering must be repeated. A rejected contact is listed for
            // destruction; an accepted one loses the flag, so the filter is not asked again on
            // each step.
            if (c->m_flags & p2Contact::e_filterFlag)
            {
                if (!bodyB->ShouldCollide(bodyA) || (filter != nullptr && !filter->ShouldCollide(fixtureA, fixtureB)))
                {
                    c->m_flags |= p2Contact::e_destroyRequestFlag;
                    requests.push_back(c);
                    continue;
                }
                c->m_flags &= ~p2Contact::e_filterFlag;
            }

            bool activeA = bodyA->IsAwake() && bodyA->m_type != p2_staticBody;
            bool activeB = bodyB->IsAwake() && bodyB->m_type != p2_staticBody;
            // With no awake, non-static body nothing can have moved, so the old manifold and
            // touching state stay valid. The test comes after filtering, so that a changed filter
            // also takes effect on sleeping pairs.
            if (!activeA && !activeB)
                continue;

            int proxyIdA = fixtureA->m_proxies[c->m_indexA].proxyId;
            int proxyIdB = fixtureB->m_proxies[c->m_indexB].proxyId;
            // Once the boxes in the broad phase have parted, the contact is dropped without
            // computing a manifold; a new one is made if the pair is found again.
            if (!cm.m_broadPhase.TestOverlap(proxyIdA, proxyIdB))
            {
                c->m_flags |= p2Contact::e_destroyRequestFlag;
                requests.push_back(c);
                continue;
            }

            // Must come before Evaluate overwrites the manifold: both the impulse matching below
            // and the PreSolve call need the previous one.
            c->m_oldManifold = c->m_manifold;
            // Enables the contact anew on each update, so a disable lasts beyond that only if
            // e_userDisabledFlag is set.
            if ((c->m_flags & p2Contact::e_userDisabledFlag) == 0)
                c->m_flags |= p2Contact::e_enabledFlag;
            // Read before the flag is rewritten below; the wake, begin and end requests all depend
            // on comparing the old state with the new one.
            const bool wasTouching = (c->m_flags & p2Contact::e_touchingFlag) != 0;
            const bool sensor = fixtureA->IsSensor() || fixtureB->IsSensor();
            const p2Shape* shapeA = fixtureA->GetShape();
            const p2Shape* shapeB = fixtureB->GetShape();
            bool touching;
            uint32_t request = 0;
            if (sensor)
            {
                touching = p2TestOverlap(shapeA, c->m_indexA, shapeB, c->m_indexB, bodyA->GetTransform(),
                                         bodyB->GetTransform());
                // A sensor only detects overlap. Without points it gives the solver nothing to
                // push against.
                c->m_manifold.pointCount = 0;
            }
            else
            {
                p2Manifold& manifold = c->m_manifold;
                const p2Manifold& oldManifold = c->m_oldManifold;
                manifold.m_radiusA = shapeA->m_radius;
                manifold.m_radiusB = shapeB->m_radius;
                c->Evaluate(&manifold, bodyA->GetTransform(), bodyB->GetTransform());
                touching = manifold.pointCount > 0;
                // Points that persist keep their impulses, so the solver can start close to the
                // last solution. If the old keys are 5 and 8 and the new ones 8 and 9, point 8
                // takes over its old impulses and point 9 starts from zero.
                for (int p = 0; p < manifold.pointCount; ++p)
                {
                    p2ManifoldPoint* point = manifold.points + p;
                    point->normalImpulse = 0.0f;
                    point->tangentImpulse = 0.0f;
                    for (int q = 0; q < oldManifold.pointCount; ++q)
                    {
                        const p2ManifoldPoint* oldPoint = oldManifold.points + q;
                        if (oldPoint->id.key == point->id.key)
                        {
                            point->normalImpulse = oldPoint->normalImpulse;
                            point->tangentImpulse = oldPoint->tangentImpulse;
                            break;
                        }
                    }
                }
                // Only a change wakes the bodies: one that has lost its support must start to
                // move, while steady contact must not keep a resting pair awake. Sensors never get
                // here, so they wake nothing.
                if (touching != wasTouching)
                    request |= p2Contact::e_wakeRequestFlag;
            }

            if (touching)
                c->m_flags |= p2Contact::e_touchingFlag;
            else
                c->m_flags &= ~p2Contact::e_touchingFlag;

            // For a solid pair, a first touch requests begin and pre-solve, a continued touch
            // pre-solve alone, and a separation end. A sensor gets begin and end but no pre-solve.
            // With no listener to call, a steady contact leaves the request at 0 and the main
            // thread never visits it.
            if (hasListener)
            {
                if (touching)
                {
                    if (!wasTouching)
                        request |= p2Contact::e_beginRequestFlag;
                    if (!sensor)
                        request |= p2Contact::e_preSolveRequestFlag;
                }
                else if (wasTouching)
                {
                    request |= p2Contact::e_endRequestFlag;
                }
            }
            if (request != 0)
            {
                c->m_flags |= request;
                requests.push_back(c);
            }
        }
    }

private:
    const dynamic_array<p2Contact*>* m_contacts;
    p2RangeLists<p2Contact*> m_requests;
};

// Tree query of one moved proxy, collecting (smaller id, larger id) pairs.
struct p2PairCollector
{
    bool QueryCallback(int proxyId)
    {
        // A moved proxy lies within its own query box and would otherwise be paired with itself.
        if (proxyId == queryProxyId)
            return true;
        p2Pair pair;
        // If 3 and 7 have both moved, the query for 3 finds 7 and the query for 7 finds 3. Both
        // give (3, 7), which is what lets duplicates be recognised.
        pair.proxyIdA = proxyId < queryProxyId ? proxyId : queryProxyId;
        pair.proxyIdB = proxyId < queryProxyId ? queryProxyId : proxyId;
        pairs->push_back(pair);
        // True keeps the query going, so it does not stop at the first overlap.
        return true;
    }
    dynamic_array<p2Pair>* pairs;
    int queryProxyId;
};

// Comparing field by field is enough only because the collector puts the smaller id first.
bool PairEqual(const p2Pair& a, const p2Pair& b)
{
    return a.proxyIdA == b.proxyIdA && a.proxyIdB == b.proxyIdB;
}

// Jobs turn moved proxies into candidate pairs, and CreateContacts turns those into contacts. It
// must run after Execute, while the proxy ids are still valid in the broad phase, since it looks
// them up again.
class p2FindNewContactsTask : public p2RangedTask
{
public:
    explicit p2FindNewContactsTask(p2World* world) : p2RangedTask(world, p2_jobOptions.m_NewContactsPerJob) {}
    void Execute() override
    {
        Start();
        Sync();
    }
    int GetItemCount() const override { return m_world->m_contactManager.m_broadPhase.GetMoveCount(); }

    void CreateContacts()
    {
        p2ContactManager& cm = m_world->m_contactManager;
        const p2BroadPhase& broadPhase = cm.m_broadPhase;
        // Sorting makes the order of creation depend on the ids and not on how the moves were
        // split into ranges. Lists (2, 9), (3, 7) and (1, 4), (3, 7) become (1, 4), (2, 9), (3,
        // 7), (3, 7); equal pairs are now neighbours, so comparing with the previous one suffices
        // and three contacts are created.
        if (p2_jobOptions.useConsistencySorting)
        {
            dynamic_array<p2Pair> all(kMemTempJobAlloc);
            size_t total = 0;
            for (int r = 0; r < m_rangeCount; ++r)
                total += m_candidates.lists[r].size();
            all.reserve(total);
            for (int r = 0; r < m_rangeCount; ++r)
                all.insert(all.end(), m_candidates.lists[r].begin(), m_candidates.lists[r].end());
            p2SortJob<p2Pair> sort;
            sort.items = &all;
            sort.less = &p2PairLessThan;
            sort.SortAndWait();
            for (size_t i = 0; i < all.size(); ++i)
            {
                if (i > 0 && PairEqual(all[i], all[i - 1]))
                    continue;
                cm.CreateContact(Proxy(broadPhase, all[i].proxyIdA), Proxy(broadPhase, all[i].proxyIdB));
            }
            return;
        }
        // Unsorted, the contacts are created range by range, so their order varies with the split.
        for (int r = 0; r < m_rangeCount; ++r)
        {
            const dynamic_array<p2Pair>& list = m_candidates.lists[r];
            for (size_t i = 0; i < list.size(); ++i)
            {
                if (i > 0 && PairEqual(list[i], list[i - 1]))
                    continue;
                const p2FixtureProxy* proxyA = Proxy(broadPhase, list[i].proxyIdA);
                const p2FixtureProxy* proxyB = Proxy(broadPhase, list[i].proxyIdB);
                // Another range may have found the same pair and created its contact already.
                if (p2ContactManager::ContactExists(proxyA, proxyB))
                    continue;
                cm.CreateContact(proxyA, proxyB);
            }
        }
    }

protected:
    void ExecuteRange(int range) override
    {
        const p2ContactManager& cm = m_world->m_contactManager;
        const p2BroadPhase& broadPhase = cm.m_broadPhase;
        const int* moved = broadPhase.GetMoveBuffer();
        dynamic_array<p2Pair> pairs(kMemTempJobAlloc);
        p2PairCollector collector;
        collector.pairs = &pairs;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            // A slot of the move buffer can hold no proxy; there is then no box to query with.
            if (moved[i] == p2BroadPhase::e_nullProxy)
                continue;
            collector.queryProxyId = moved[i];
            broadPhase.GetTree().Query(&collector, broadPhase.GetFatAABB(moved[i]));
        }
        // Brings equal pairs together. A pair turns up twice in one range when both of its proxies
        // moved and fell into that range.
        std::sort(pairs.begin(), pairs.end(), p2PairLessThan);

        dynamic_array<p2Pair>& candidates = m_candidates.lists[range];
        for (size_t i = 0; i < pairs.size(); ++i)
        {
            if (i > 0 && PairEqual(pairs[i], pairs[i - 1]))
                continue;
            // Asked once per distinct pair of the range. The contact lists are only read here, so
            // jobs can test them side by side.
            if (cm.ShouldCreateContact(Proxy(broadPhase, pairs[i].proxyIdA), Proxy(broadPhase, pairs[i].proxyIdB)))
                candidates.push_back(pairs[i]);
        }
    }

private:
    // Relies on the user data of each proxy being its p2FixtureProxy; the cast is not checked.
    static const p2FixtureProxy* Proxy(const p2BroadPhase& broadPhase, int proxyId)
    {
        return static_cast<const p2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    }

    p2RangeLists<p2Pair> m_candidates;
};

// The swept boxes of one body's proxies; moves the tree must make are deferred to the main thread.
void SweepBodyProxies(const p2Body* b, const p2BroadPhase& broadPhase, dynamic_array<p2ProxyMove>* moves)
{
    p2Transform xf1;
    xf1.q.Set(b->m_sweep.a0);
    // Turns the centre of mass at the start of the sweep into a body origin. With angle 0, c0 (5,
    // 2) and local centre (1, 0), the origin is (4, 2).
    xf1.p = b->m_sweep.c0 - p2Mul(xf1.q, b->m_sweep.localCenter);
    const p2Transform& xf2 = b->GetTransform();
    for (p2Fixture* f = b->m_fixtureList; f; f = f->m_next)
    {
        for (int i = 0; i < f->m_proxyCount; ++i)
        {
            p2FixtureProxy* proxy = f->m_proxies + i;
            p2AABB aabb1, aabb2;
            f->GetShape()->ComputeAABB(&aabb1, xf1, proxy->childIndex);
            f->GetShape()->ComputeAABB(&aabb2, xf2, proxy->childIndex);
            // Covers both ends of the motion, so that a fast body still meets what lies between. A
            // box spanning x 0 to 1 at the start and 3 to 4 at the end gives 0 to 4.
            proxy->aabb.Combine(aabb1, aabb2);
            // While the tree's enlarged box still holds the swept box, the tree can stay as it is.
            // The proxy's own box has been updated in either case.
            if (broadPhase.GetFatAABB(proxy->proxyId).Contains(proxy->aabb))
                continue;
            p2ProxyMove move;
            move.proxyId = proxy->proxyId;
            move.aabb = proxy->aabb;
            // Travel of the body origin, not of the centre of mass.
            move.displacement = xf2.p - xf1.p;
            moves->push_back(move);
        }
    }
}

// Refreshes the proxies of the bodies the solver has just moved. Execute also waits, so the lists
// in m_moves are complete when ApplyProxyMoves reads them.
class p2SynchronizeFixturesTask : public p2RangedTask
{
public:
    explicit p2SynchronizeFixturesTask(p2World* world)
        : p2RangedTask(world, p2_jobOptions.m_SyncDiscreteFixturesPerJob)
    {
    }
    void Execute() override
    {
        Start();
        Sync();
    }
    int GetItemCount() const override { return static_cast<int>(m_world->m_bodies.size()); }

    p2RangeLists<p2ProxyMove> m_moves;

protected:
    void ExecuteRange(int range) override
    {
        const p2BroadPhase& broadPhase = m_world->m_contactManager.m_broadPhase;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            const p2Body* b = m_world->m_bodies[i];
            // The island flag tells which bodies were solved, so it must not be cleared between
            // the solve and this stage.
            if (p2LoadFlags(&b->m_flags) & p2Body::e_islandFlag)
                SweepBodyProxies(b, broadPhase, &m_moves.lists[range]);
        }
    }
};

// The same sweep for the bodies of one impact island, given as an array. It also resets the flags
// of those bodies and of their contacts, so that the next search for an impact starts afresh.
class p2SynchronizeContinuousFixturesTask : public p2RangedTask
{
public:
    p2SynchronizeContinuousFixturesTask(p2World* world, p2Body** bodies, int count)
        : p2RangedTask(world, p2_jobOptions.m_SyncContinuousFixturesPerJob), m_bodies(bodies), m_count(count)
    {
    }
    void Execute() override
    {
        Start();
        Sync();
    }
    int GetItemCount() const override { return m_count; }

    p2RangeLists<p2ProxyMove> m_moves;

protected:
    void ExecuteRange(int range) override
    {
        const p2BroadPhase& broadPhase = m_world->m_contactManager.m_broadPhase;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Body* b = m_bodies[i];
            // Done before the type test, because bodies that are not dynamic can belong to the
            // island too and must lose the mark.
            p2ClearFlags(&b->m_flags, p2Body::e_islandFlag);
            if (b->m_type != p2_dynamicBody)
                continue;
            SweepBodyProxies(b, broadPhase, &m_moves.lists[range]);
            // Two island bodies of different ranges can share a contact.
            for (p2ContactEdge* ce = b->m_contactList; ce; ce = ce->next)
                p2ClearFlags(&ce->contact->m_flags, p2Contact::e_toiFlag | p2Contact::e_islandFlag);
        }
    }

private:
    p2Body** m_bodies;
    int m_count;
};

// Makes the deferred tree changes one after another. With consistency sorting they run in order of
// proxy id, so the shape of the tree does not depend on the split into ranges; otherwise they run
// range by range.
void ApplyProxyMoves(p2World* world, p2RangeLists<p2ProxyMove>& moves, int rangeCount)
{
    p2BroadPhase& broadPhase = world->m_contactManager.m_broadPhase;
    if (p2_jobOptions.useConsistencySorting)
    {
        dynamic_array<p2ProxyMove> all(kMemTempJobAlloc);
        for (int r = 0; r < rangeCount; ++r)
            all.insert(all.end(), moves.lists[r].begin(), moves.lists[r].end());
        // Saves scheduling and waiting for a sort of nothing.
        if (all.empty())
            return;
        p2SortJob<p2ProxyMove> sort;
        sort.items = &all;
        sort.less = &ProxyMoveLess;
        sort.SortAndWait();
        for (size_t i = 0; i < all.size(); ++i)
            broadPhase.MoveProxy(all[i].proxyId, all[i].aabb, all[i].displacement);
        return;
    }
    for (int r = 0; r < rangeCount; ++r)
    {
        const dynamic_array<p2ProxyMove>& list = moves.lists[r];
        for (size_t i = 0; i < list.size(); ++i)
            broadPhase.MoveProxy(list[i].proxyId, list[i].aabb, list[i].displacement);
    }
}

// Jobs only pick out the active sensor contacts. Update is handed the listener and may call user
// code, so it is left to UpdateListed.
class p2UpdateTriggerContactsTask : public p2RangedTask
{
public:
    p2UpdateTriggerContactsTask(p2World* world, const dynamic_array<p2Contact*>* contacts)
        : p2RangedTask(world, p2_jobOptions.m_UpdateTriggerContactsPerJob), m_contacts(contacts)
    {
    }
    int GetItemCount() const override { return static_cast<int>(m_contacts->size()); }

    void UpdateListed()
    {
        p2ContactListener* listener = m_world->m_contactManager.m_contactListener;
        for (int r = 0; r < m_rangeCount; ++r)
        {
            const dynamic_array<p2Contact*>& list = m_selected.lists[r];
            for (size_t i = 0; i < list.size(); ++i)
                list[i]->Update(listener);
        }
    }

protected:
    void ExecuteRange(int range) override
    {
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            p2Contact* c = (*m_contacts)[i];
            if (c->IsActiveSensor())
                m_selected.lists[range].push_back(c);
        }
    }

private:
    const dynamic_array<p2Contact*>* m_contacts;
    p2RangeLists<p2Contact*> m_selected;
};

// The best contact of one range. A null contact goes with an alpha of 1 and means that nothing in
// the range hit.
struct p2MinimumContact
{
    p2Contact* contact;
    float alpha;
};

// The time-of-impact search. Bodies can be shared by contacts of different ranges, so each contact aligns
// copies of its two sweeps; the bodies' own sweeps are only read here.
class p2FindMinimumContactTask : public p2RangedTask
{
public:
    explicit p2FindMinimumContactTask(p2World* world)
        : p2RangedTask(world, p2_jobOptions.m_FindNearestContactsPerJob)
    {
    }
    void Execute() override
    {
        Start();
        Sync();
    }
    int GetItemCount() const override { return static_cast<int>(m_world->m_contactManager.m_bulletContacts.size()); }

    // One slot per range, written by that range's job alone; slots from m_rangeCount upwards hold
    // no result.
    p2MinimumContact m_results[kMaxJobsPerParallelLoop];

protected:
    void ExecuteRange(int range) override
    {
        const dynamic_array<p2Contact*>& bullets = m_world->m_contactManager.m_bulletContacts;
        p2MinimumContact& result = m_results[range];
        result.contact = nullptr;
        result.alpha = 1.0f;
        for (int i = GetRangeStart(range); i < GetRangeEnd(range); ++i)
        {
            float alpha = 1.0f;
            if (!p2World::BulletContactAlpha(bullets[i], false, &alpha))
                continue;
            // Strict, so an alpha of exactly 1 counts as no hit, and of two equal alphas the
            // earlier contact stays.
            if (alpha < result.alpha)
            {
                result.contact = bullets[i];
                result.alpha = alpha;
            }
        }
    }
};
}

// Both tasks are started before either is waited on, so their ranges can run side by side. The
// task objects are locals used by the jobs, so both must be synced before returning.
void p2World::ClearForcesTasks()
{
    p2ClearBodyForcesTask dynamicTask(this, &m_bodies);
    p2ClearBodyForcesTask staticTask(this, &m_staticBodies);
    dynamicTask.Execute();
    staticTask.Execute();
    dynamicTask.Sync();
    staticTask.Sync();
}

void p2World::ClearIslandFlagsTasks()
{
    p2ClearBodyIslandFlagsTask dynamicTask(this, &m_bodies);
    p2ClearBodyIslandFlagsTask staticTask(this, &m_staticBodies);
    p2ClearContactIslandFlagsTask contactTask(this, &m_contactManager.m_contacts);
    p2ClearContactIslandFlagsTask bulletTask(this, &m_contactManager.m_bulletContacts);
    dynamicTask.Execute();
    staticTask.Execute();
    contactTask.Execute();
    bulletTask.Execute();
    // Joints form a linked list that cannot be split by index. The calling thread walks it while
    // the jobs run, which is possible because no job here touches a joint.
    for (p2Joint* j = m_jointList; j; j = j->m_next)
        j->m_islandFlag = false;
    dynamicTask.Sync();
    staticTask.Sync();
    contactTask.Sync();
    bulletTask.Sync();
}

// Updates ordinary and bullet contacts together, then carries out their requests, ordinary ones
// first.
void p2World::CollideTasks()
{
    p2ContactManager& cm = m_contactManager;
    if (cm.m_contacts.empty() && cm.m_bulletContacts.empty())
        return;
    p2ContactsCollideTask contactTask(this, &cm.m_contacts);
    p2ContactsCollideTask bulletTask(this, &cm.m_bulletContacts);
    contactTask.Execute();
    bulletTask.Execute();
    // No request may be carried out while a collide job of either array still runs: destruction swaps
    // contacts within the arrays the jobs read.
    contactTask.Sync();
    bulletTask.Sync();
    contactTask.CarryOutRequests();
    bulletTask.CarryOutRequests();
}

// Finds and creates contacts for the proxies moved since the buffer was last cleared; without
// moves no new overlap can have arisen.
void p2World::FindNewContactsTasks()
{
    p2BroadPhase& broadPhase = m_contactManager.m_broadPhase;
    if (broadPhase.GetMoveCount() == 0)
        return;
    p2FindNewContactsTask task(this);
    task.Execute();
    task.CreateContacts();
    // Comes last, since the jobs read the buffer and take their item count from it.
    broadPhase.ClearMoveBuffer();
}

void p2World::SynchronizeFixturesTasks()
{
    // Static bodies are kept in an array of their own and are not swept, so a world with nothing
    // else has no work here.
    if (m_bodies.empty())
        return;
    p2SynchronizeFixturesTask task(this);
    task.Execute();
    ApplyProxyMoves(this, task.m_moves, task.m_rangeCount);
}

void p2World::SynchronizeContinuousFixturesTasks(p2Body** bodies, int count)
{
    p2SynchronizeContinuousFixturesTask task(this, bodies, count);
    task.Execute();
    ApplyProxyMoves(this, task.m_moves, task.m_rangeCount);
}

void p2World::UpdateTriggerContactsTasks()
{
    p2ContactManager& cm = m_contactManager;
    // As on the serial path: most worlds have no sensors.
    if (cm.m_sensorContactCount == 0)
        return;
    if (cm.m_contacts.empty() && cm.m_bulletContacts.empty())
        return;
    p2UpdateTriggerContactsTask contactTask(this, &cm.m_contacts);
    p2UpdateTriggerContactsTask bulletTask(this, &cm.m_bulletContacts);
    contactTask.Execute();
    bulletTask.Execute();
    contactTask.Sync();
    contactTask.UpdateListed();
    bulletTask.Sync();
    bulletTask.UpdateListed();
}

void p2World::ClearContinuousFlagsTasks()
{
    p2ClearContinuousBodyIslandFlagsTask dynamicTask(this, &m_bodies);
    p2ClearContinuousBodyIslandFlagsTask staticTask(this, &m_staticBodies);
    // Only bullet contacts are searched for impacts by FindMinimumContactTasks, so only their
    // array is reset here.
    p2ClearContinuousContactIslandFlagsTask bulletTask(this, &m_contactManager.m_bulletContacts);
    dynamicTask.Execute();
    staticTask.Execute();
    bulletTask.Execute();
    dynamicTask.Sync();
    staticTask.Sync();
    bulletTask.Sync();
}

// Returns the bullet contact with the earliest impact and its alpha, or null and 1 if none lies
// below 1.
p2Contact* p2World::FindMinimumContactTasks(float* minAlpha)
{
    p2FindMinimumContactTask task(this);
    task.Execute();
    p2Contact* minContact = nullptr;
    *minAlpha = 1.0f;
    // Ranges in array order, strictly smaller only: the first contact with the smallest alpha wins.
    for (int r = 0; r < task.m_rangeCount; ++r)
    {
        // With range results of 0.6, 0.4 and 0.4 the second range wins, and the third does not
        // replace it, so the choice does not depend on job timing.
        if (task.m_results[r].contact != nullptr && task.m_results[r].alpha < *minAlpha)
        {
            minContact = task.m_results[r].contact;
            *minAlpha = task.m_results[r].alpha;
        }
    }
    return minContact;
}
