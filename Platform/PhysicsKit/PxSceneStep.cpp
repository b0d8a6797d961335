// One simulation step of PxScene: forces, broad phase, filtering, contacts, solve, integration,
// sleeping and the step's reports.
#include <algorithm>
#include <cmath>
#include "Platform/PhysicsKit/ContactSolver.h"
#include "Platform/PhysicsKit/PxMaterial.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace
{
// One shape as the step sees it. World shape and reach are taken once, before the solver runs, so
// contacts are found at the poses the step began with.
struct Entry
{
    PxShape* shape;
    PxRigidActor* actor;
    WorldShape world;
    PxBounds3 reach;
    int32_t body;  // solver body, -1 when the actor does not move in this step
};

// Sleeping actors get no solver body but still enter the broad phase, so their pairs live on and
// they can be woken.
bool Moves(const PxRigidActor& actor)
{
    return actor.isDynamic() && !actor.isSleeping();
}

bool Simulated(const PxRigidActor& actor)
{
    return actor.isDynamic() && !actor.isKinematic();
}

uint32_t Attributes(const PxShape& shape, const PxRigidActor& actor)
{
    uint32_t attributes = actor.isDynamic() ? eFILTER_RIGID_DYNAMIC : eFILTER_RIGID_STATIC;
    if (actor.isKinematic())
        attributes |= eFILTER_KINEMATIC;
    if (shape.isTrigger())
        attributes |= eFILTER_TRIGGER;
    return attributes;
}

// Turns the inverse of the diagonal inertia from the mass frame into world axes as R * D * R^T. A
// zero component means no rotation about that axis: (2, 4, 0) inverts to (0.5, 0.25, 0) instead of
// dividing by zero.
PxMat33 WorldInverseInertia(const PxRigidActor& actor)
{
    const PxVec3 inertia = actor.getMassSpaceInertiaTensor();
    const PxVec3 inverse(inertia.x > 0 ? 1 / inertia.x : 0, inertia.y > 0 ? 1 / inertia.y : 0,
                         inertia.z > 0 ? 1 / inertia.z : 0);
    const PxMat33 r = PxMat33::fromQuat(actor.getGlobalPose().q * actor.getCMassLocalPose().q);
    return r * PxMat33::diagonal(inverse) * r.getTranspose();
}

// First-order step q + 0.5 * dt * w * q, with w in world axes. The sum is no longer of unit
// length, hence the normalization. From the identity, w.z = 2 and dt = 0.02 give (0, 0, 0.02, 1)
// before it, a turn of about 0.04 rad.
PxQuat Integrate(const PxQuat& q, const PxVec3& w, float dt)
{
    const PxQuat spin(w.x * 0.5f * dt, w.y * 0.5f * dt, w.z * 0.5f * dt, 0);
    const PxQuat delta = spin * q;
    return PxQuat(q.x + delta.x, q.y + delta.y, q.z + delta.z, q.w + delta.w).getNormalized();
}

// Measure compared with the sleep threshold. The spin is rotated into the mass frame, where the
// inertia is diagonal. Mass 2, speed 1, spin 2 about z and inertia z 0.5 give 0.5 * (1 + 4 * 0.5 /
// 2) = 1. The lower limit on mass avoids a division by zero.
float KineticEnergyPerMass(const PxRigidActor& actor)
{
    const PxVec3 inertia = actor.getMassSpaceInertiaTensor();
    const float mass = std::max(actor.getMass(), 1e-7f);
    const PxVec3 w = (actor.getGlobalPose().q * actor.getCMassLocalPose().q).rotateInv(actor.getAngularVelocity());
    return 0.5f * (actor.getLinearVelocity().magnitudeSquared() +
                   (w.x * w.x * inertia.x + w.y * w.y * inertia.y + w.z * w.z * inertia.z) / mass);
}
}

// Runs the filter shader for a new pair, or again when a shape's filter generation has changed.
// The generations stored here are what runStep() compares against to notice that change.
void PxScene::filterPair(Pair& pair) const
{
    PxShape* a = pair.shapes[0];
    PxShape* b = pair.shapes[1];
    pair.generations[0] = a->filterGeneration();
    pair.generations[1] = b->filterGeneration();
    // Together with the suppression below, this means a trigger pair that gets as far as contact
    // generation has exactly one trigger shape.
    pair.trigger = a->isTrigger() || b->isTrigger();
    uint32_t flags = 0;
    pair.filterFlags = m_FilterShader(Attributes(*a, *a->getActor()), a->getSimulationFilterData(),
                                      Attributes(*b, *b->getActor()), b->getSimulationFilterData(), flags,
                                      m_FilterConstants.empty() ? nullptr : m_FilterConstants.data(),
                                      static_cast<uint32_t>(m_FilterConstants.size()));
    pair.pairFlags = flags;
    // Trigger against trigger is never reported.
    if (a->isTrigger() && b->isTrigger())
        pair.filterFlags |= eSUPPRESS;
}

void PxScene::runStep()
{
    const float dt = m_StepDt;
    PxSimulationStatistics statistics;
    std::vector<SolverBody> bodies;
    std::vector<PxRigidActor*> bodyActors;

    // Velocities: kinematic targets, gravity, forces and damping.
    std::vector<int32_t> bodyOf(m_Actors.size(), -1);
    // Bodies are numbered in actor order. An index of -1 in bodyOf marks an actor that does not
    // move in this step, and bodyActors leads back from a body to its actor.
    for (size_t i = 0; i < m_Actors.size(); ++i)
    {
        PxRigidActor& actor = *m_Actors[i];
        if (!Moves(actor) || (actor.getActorFlags() & eDISABLE_SIMULATION))
            continue;
        PxVec3 v = actor.getLinearVelocity(), w = actor.getAngularVelocity();
        const PxTransform pose = actor.getGlobalPose();
        if (actor.isKinematic())
        {
            PxTransform target;
            v = w = PxVec3();
            if (actor.getKinematicTarget(target))
            {
                // The velocity that would reach the target in exactly one step, so contacts feel
                // the motion: 0.1 units in dt = 0.02 is a velocity of 5. Without a target it stays
                // zero.
                v = (target.p - pose.p) * (1.0f / dt);
                PxQuat delta = target.q * pose.q.getConjugate();
                // q and -q are the same rotation. Making w positive picks the shorter way round,
                // without which a small turn could come out as nearly a full one.
                if (delta.w < 0)
                    delta = PxQuat(-delta.x, -delta.y, -delta.z, -delta.w);
                // The vector part is axis * sin(angle / 2), so doubling it approximates the angle.
                // A turn of 0.2 rad in dt = 0.02 gives about 9.98 rather than 10.
                w = PxVec3(delta.x, delta.y, delta.z) * (2.0f / dt);
            }
        }
        else
        {
            PxVec3 dv, angularImpulse;
            actor.takeAccumulated(dt, dv, angularImpulse);
            if (!(actor.getActorFlags() & eDISABLE_GRAVITY))
                v += m_Gravity * dt;
            v += dv;
            w += WorldInverseInertia(actor) * angularImpulse;
            // Damping by division cannot flip the velocity's sign for damping of zero or more,
            // however long the step. With dt = 0.02 and damping 0.5 the factor is 1 / 1.01, about
            // 0.99.
            v *= 1.0f / (1.0f + dt * actor.getLinearDamping());
            w *= 1.0f / (1.0f + dt * actor.getAngularDamping());
        }
        SolverBody body;
        body.invMass = actor.getInvMass();
        // A zero inverse inertia keeps contact impulses from changing a kinematic body's spin.
        body.invInertia = actor.isKinematic() ? PxMat33::diagonal({0, 0, 0}) : WorldInverseInertia(actor);
        body.com = pose.transform(actor.getCMassLocalPose().p);
        body.v = v;
        body.w = w;
        bodyOf[i] = static_cast<int32_t>(bodies.size());
        bodies.push_back(body);
        bodyActors.push_back(&actor);
    }

    // Shapes in the world, their reach widened by the contact offset and this step's motion.
    std::vector<Entry> entries;
    // Actors with simulation disabled add no entries, so their existing pairs go unseen and are
    // ended below.
    for (size_t i = 0; i < m_Actors.size(); ++i)
    {
        PxRigidActor& actor = *m_Actors[i];
        if (actor.getActorFlags() & eDISABLE_SIMULATION)
            continue;
        // Uses the velocity from before the solve. With contact offset 0.02, speed 10 and dt =
        // 0.02 the reach grows by 0.22. Both shapes of a pair are widened, so two that approach
        // each other are found before they meet.
        const float motion = bodyOf[i] >= 0 ? bodies[static_cast<size_t>(bodyOf[i])].v.magnitude() * dt : 0.0f;
        for (PxShape* shape : actor.shapes())
        {
            if (!(shape->getFlags() & (eSIMULATION_SHAPE | eTRIGGER_SHAPE)))
                continue;
            Entry entry{shape, &actor, WorldShape(*shape, actor.getGlobalPose()), {}, bodyOf[i]};
            entry.reach = entry.world.bounds();
            entry.reach.fatten(shape->getContactOffset() + motion);
            entries.push_back(std::move(entry));
        }
    }

    // Box broad phase: a sweep along X over the reaches.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return entries[a].reach.minimum.x < entries[b].reach.minimum.x;
    });
    std::vector<std::pair<size_t, size_t>> candidates;
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = i + 1; j < order.size(); ++j)
        {
            const Entry& a = entries[order[i]];
            const Entry& b = entries[order[j]];
            // The order is by minimum X, so once one shape starts beyond a's maximum all later
            // ones do too.
            if (b.reach.minimum.x > a.reach.maximum.x)
                break;
            if (a.actor == b.actor || !a.reach.intersects(b.reach))
                continue;
            const bool aSimulated = Simulated(*a.actor), bSimulated = Simulated(*b.actor);
            // Two actors that the solver cannot push are paired only when a scene flag asks for
            // it. Two statics match neither case and are always skipped.
            if (!aSimulated && !bSimulated)
            {
                const bool kinematicPair = a.actor->isKinematic() && b.actor->isKinematic();
                const bool kinematicStatic = (a.actor->isKinematic() && !b.actor->isDynamic()) ||
                                             (b.actor->isKinematic() && !a.actor->isDynamic());
                if (!(kinematicPair && (m_Flags & eENABLE_KINEMATIC_PAIRS)) &&
                    !(kinematicStatic && (m_Flags & eENABLE_KINEMATIC_STATIC_PAIRS)))
                    continue;
            }
            // The smaller shape id goes first, so a pair has the same key in each step whichever
            // shape the sweep meets first.
            candidates.push_back(a.shape->id() < b.shape->id() ? std::make_pair(order[i], order[j])
                                                                : std::make_pair(order[j], order[i]));
        }
    // Sorting by id makes the order of filter calls, reports and solver contacts independent of
    // where the shapes lie along X.
    std::sort(candidates.begin(), candidates.end(), [&](const std::pair<size_t, size_t>& x, const std::pair<size_t, size_t>& y) {
        return std::make_pair(entries[x.first].shape->id(), entries[x.second].shape->id()) <
               std::make_pair(entries[y.first].shape->id(), entries[y.second].shape->id());
    });

    for (auto& pair : m_Pairs)
        pair.second.seen = false;
    std::vector<SolverContact> contacts;
    // These pointers hold because std::map does not move its elements, and the erasing loop below
    // removes only unseen pairs, while a solved pair has been seen.
    std::vector<std::pair<Pair*, size_t>> solved;  // pair and its first solver contact
    std::vector<std::pair<int32_t, int32_t>> touchingBodies;
    for (const auto& candidate : candidates)
    {
        const Entry& a = entries[candidate.first];
        const Entry& b = entries[candidate.second];
        const PairKey key(a.shape->id(), b.shape->id());
        auto found = m_Pairs.find(key);
        if (found == m_Pairs.end())
        {
            Pair pair;
            pair.shapes[0] = a.shape;
            pair.shapes[1] = b.shape;
            found = m_Pairs.emplace(key, std::move(pair)).first;
            filterPair(found->second);
            ++statistics.nbNewPairs;
        }
        else if (found->second.generations[0] != a.shape->filterGeneration() ||
                 found->second.generations[1] != b.shape->filterGeneration())
        {
            // The loss has to be reported before filterPair() overwrites the flags under which the
            // touch was found.
            reportLost(found->second, 0, false);
            filterPair(found->second);
        }
        Pair& pair = found->second;
        pair.seen = true;
        ++statistics.nbPairs;
        // Such a pair stays in the map marked as seen, so the filter is not asked again in each
        // step while the reaches overlap.
        if (pair.filterFlags & (eKILL | eSUPPRESS))
            continue;
        // Pairs where nothing moves keep their state without events.
        if (a.body < 0 && b.body < 0)
        {
            statistics.nbContactPairs += pair.touching ? 1 : 0;
            continue;
        }
        // A trigger counts as touched only at zero separation or less; other shapes already touch
        // within the sum of their contact offsets.
        const float touchDistance = pair.trigger ? 0.0f : a.shape->getContactOffset() + b.shape->getContactOffset();
        PxVec3 relative;
        if (a.body >= 0)
            relative += bodies[static_cast<size_t>(a.body)].v;
        if (b.body >= 0)
            relative -= bodies[static_cast<size_t>(b.body)].v;
        pair.contacts.clear();
        // The generator looks further than the touch distance, by the relative motion of this
        // step. With offsets of 0.02 each, relative speed 10 and dt = 0.02 it searches to 0.24. A
        // contact at 0.1 then goes to the solver ahead of the impact, but does not count as
        // touching.
        ContactGenerator(touchDistance + (pair.trigger ? 0.0f : relative.magnitude() * dt))
            .generate(a.world, b.world, pair.contacts);
        bool touching = false;
        for (const GeneratedContact& contact : pair.contacts)
            touching = touching || contact.separation <= touchDistance;
        const bool wasTouching = pair.touching;
        pair.touching = touching;
        statistics.nbContactPairs += touching ? 1 : 0;
        if (pair.trigger)
        {
            if (touching && !wasTouching)
            {
                // The report lists the trigger shape first, whichever of the two has the smaller
                // id.
                const bool firstIsTrigger = a.shape->isTrigger();
                const Entry& t = firstIsTrigger ? a : b;
                const Entry& o = firstIsTrigger ? b : a;
                m_TriggerReports.push_back({t.shape, t.actor, o.shape, o.actor, eNOTIFY_TOUCH_FOUND, 0});
            }
            else if (!touching && wasTouching)
            {
                // The flag was already updated above, so it is set back: reportLost() gets the
                // pair as it was while touching.
                pair.touching = true;
                reportLost(pair, 0, false);
            }
            continue;
        }
        if ((pair.pairFlags & eSOLVE_CONTACT) && !pair.contacts.empty())
        {
            const PxMaterial* ma = a.shape->getMaterial();
            const PxMaterial* mb = b.shape->getMaterial();
            const float friction = PxMaterial::combine(ma->getDynamicFriction(), ma->getFrictionCombineMode(),
                                                       mb->getDynamicFriction(), mb->getFrictionCombineMode());
            const float restitution = PxMaterial::combine(ma->getRestitution(), ma->getRestitutionCombineMode(),
                                                          mb->getRestitution(), mb->getRestitutionCombineMode());
            // Records where this pair's contacts start. They take up pair.contacts.size() places
            // in a row, so neither list may be reordered or resized until the impulses have been
            // read back.
            solved.emplace_back(&pair, contacts.size());
            for (const GeneratedContact& c : pair.contacts)
            {
                SolverContact contact{a.body, b.body, c.point, c.normal, c.separation, friction, restitution};
                // Warm start: each contact takes over the impulses of the closest point from the
                // last step, if one lies within 0.05. The limit is squared, and it shrinks with
                // each match: after a point at 0.03 (0.0009), one at 0.01 (0.0001) replaces it.
                float nearest = 0.05f * 0.05f;
                for (const Pair::Warm& w : pair.warm)
                    if ((w.point - c.point).magnitudeSquared() < nearest)
                    {
                        nearest = (w.point - c.point).magnitudeSquared();
                        contact.impulse = w.impulse;
                        contact.tangentImpulse[0] = w.tangent1;
                        contact.tangentImpulse[1] = w.tangent2;
                    }
                contacts.push_back(contact);
            }
            if (touching)
                touchingBodies.emplace_back(a.body, b.body);
        }
        // Reports of found and persisting touches; lost ones are made below with the pairs that end.
        uint32_t events = 0;
        if (touching && !wasTouching)
            events = eNOTIFY_TOUCH_FOUND;
        else if (touching)
            events = eNOTIFY_TOUCH_PERSISTS;
        else if (wasTouching)
            events = eNOTIFY_TOUCH_LOST;
        // The state is tracked for each pair, but a report is made only for events that the filter
        // shader asked for.
        if (events && (pair.pairFlags & events))
        {
            ContactReport report{};
            report.header.actors[0] = a.actor;
            report.header.actors[1] = b.actor;
            report.pair.shapes[0] = a.shape;
            report.pair.shapes[1] = b.shape;
            report.pair.events = events;
            report.pair.flags = events == eNOTIFY_TOUCH_FOUND ? eACTOR_PAIR_HAS_FIRST_TOUCH
                                : events == eNOTIFY_TOUCH_LOST ? eACTOR_PAIR_LOST_TOUCH : 0u;
            if (touching && (pair.pairFlags & eNOTIFY_CONTACT_POINTS))
                for (const GeneratedContact& c : pair.contacts)
                    if (c.separation <= touchDistance)
                        report.pair.points.push_back({c.point, c.separation, c.normal, 0xffffffffu, PxVec3(),
                                                      c.faceIndex});
            m_ContactReports.push_back(std::move(report));
        }
    }
    for (auto pair = m_Pairs.begin(); pair != m_Pairs.end();)
    {
        if (pair->second.seen)
        {
            ++pair;
            continue;
        }
        // An unseen pair is one whose reaches no longer overlap, or that dropped out of the
        // candidates for another reason. It is reported before erase() destroys it.
        reportLost(pair->second, 0, false);
        ++statistics.nbLostPairs;
        pair = m_Pairs.erase(pair);
    }

    // One count serves the whole scene: at least 8, or the largest sum of any moving body. 4 + 1
    // leaves it at 8, while 16 + 4 raises it to 20.
    uint32_t iterations = 8;
    for (const PxRigidActor* actor : bodyActors)
    {
        uint32_t position = 0, velocity = 0;
        actor->getSolverIterationCounts(position, velocity);
        iterations = std::max(iterations, position + velocity);
    }
    ContactSolver(dt, m_BounceThreshold).solve(bodies, contacts, iterations);
    statistics.nbActiveConstraints = static_cast<uint32_t>(contacts.size());
    // Cleared for every pair, including those not solved in this step, so impulses older than one
    // step are never reused.
    for (auto& pair : m_Pairs)
        pair.second.warm.clear();
    for (const auto& entry : solved)
        for (size_t c = entry.second; c < entry.second + entry.first->contacts.size(); ++c)
            entry.first->warm.push_back({contacts[c].point, contacts[c].impulse, contacts[c].tangentImpulse[0],
                                         contacts[c].tangentImpulse[1]});

    // Impulses into the reports of the pairs that asked for points.
    for (ContactReport& report : m_ContactReports)
    {
        if (report.pair.points.empty())
            continue;
        report.pair.flags |= eINTERNAL_HAS_IMPULSES;
        for (const auto& entry : solved)
        {
            if (entry.first->shapes[0] != report.pair.shapes[0] || entry.first->shapes[1] != report.pair.shapes[1])
                continue;
            for (PxContactPairPoint& point : report.pair.points)
                for (size_t c = entry.second; c < entry.second + entry.first->contacts.size(); ++c)
                    if ((contacts[c].point - point.position).magnitudeSquared() == 0)
                        point.impulse = point.normal * contacts[c].impulse;
        }
    }

    // Integration, kinematic targets and sleep.
    std::vector<bool> ready(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        PxRigidActor& actor = *bodyActors[i];
        SolverBody& body = bodies[i];
        const PxTransform pose = actor.getGlobalPose();
        const PxTransform cmass = actor.getCMassLocalPose();
        if (actor.isKinematic())
        {
            PxTransform target;
            // The pose is set to the target itself, so the approximated velocity leaves no drift.
            // The target is then cleared and lasts for one step only.
            if (actor.getKinematicTarget(target))
                actor.setPoseInternal(target);
            actor.clearKinematicTarget();
            actor.setVelocitiesInternal(PxVec3(), PxVec3());
            ready[i] = true;
            continue;
        }
        const float maxAngular = actor.getMaxAngularVelocity();
        if (body.w.magnitude() > maxAngular)
            body.w = body.w.getNormalized() * maxAngular;
        const PxVec3 com = body.com + body.v * dt;
        const PxQuat q = Integrate(pose.q, body.w, dt);
        // The body turns about its centre of mass, so the actor's position is derived from the
        // moved centre. With local centre (0, 1, 0), world centre (0, 1, 0) and a quarter turn
        // about z, the position becomes (1, 1, 0).
        actor.setPoseInternal(PxTransform(com - q.rotate(cmass.p), q));
        actor.setVelocitiesInternal(body.v, body.w);
        ready[i] = KineticEnergyPerMass(actor) < actor.getSleepThreshold();
    }
    // Needs `ready` for all bodies, hence a loop of its own. One restless body keeps a touching
    // neighbour awake too, so the lower part of a moving stack does not fall asleep first.
    for (const auto& touch : touchingBodies)
        if (touch.first >= 0 && touch.second >= 0 && !(ready[static_cast<size_t>(touch.first)] && ready[static_cast<size_t>(touch.second)]))
        {
            bodyActors[static_cast<size_t>(touch.first)]->wakeCounter() = 0.4f;
            bodyActors[static_cast<size_t>(touch.second)]->wakeCounter() = 0.4f;
        }
    for (size_t i = 0; i < bodies.size(); ++i)
    {
        PxRigidActor& actor = *bodyActors[i];
        if (actor.isKinematic())
            continue;
        float& counter = actor.wakeCounter();
        // A quiet body counts down and a restless one is held at 0.4 or more. With dt = 0.02 it
        // takes about 20 quiet steps in a row to fall asleep.
        counter = ready[i] ? counter - dt : std::max(counter, 0.4f);
        if (counter <= 0)
            actor.setSleepingInternal(true);
    }
    // A sleeping body that a moving body touches wakes for the next step.
    for (const auto& candidate : candidates)
    {
        const Entry& a = entries[candidate.first];
        const Entry& b = entries[candidate.second];
        // Each candidate was entered in the map and marked as seen above, so this lookup finds an
        // existing pair and adds none.
        const Pair& pair = m_Pairs[PairKey(a.shape->id(), b.shape->id())];
        if (!pair.touching || pair.trigger)
            continue;
        if (a.body >= 0 && !ready[static_cast<size_t>(a.body)] && b.actor->isSleeping())
            b.actor->wakeUp();
        if (b.body >= 0 && !ready[static_cast<size_t>(b.body)] && a.actor->isSleeping())
            a.actor->wakeUp();
    }

    m_StepStatistics = statistics;
    // Once finished is set the scene may go away: nothing of it is touched after the lock.
    PxBaseTask* completion = m_Completion;
    // Copied like the completion pointer, because submit() below runs when the scene may already
    // be gone.
    PxTaskManager manager = m_TaskManager;
    {
        std::lock_guard<std::mutex> lock(m_StepMutex);
        m_Finished = true;
        // Notified with the lock held, so a thread waiting on m_StepMutex cannot go on and destroy
        // the condition variable during the call.
        m_StepDone.notify_all();
    }
    // A light CPU task is held back by its reference count, so dropping the step's reference is
    // enough to let it go. Any other task is submitted directly.
    if (auto* light = dynamic_cast<PxLightCpuTask*>(completion))
        light->removeReference();
    else if (completion)
        manager.submit(*completion);
}
}
