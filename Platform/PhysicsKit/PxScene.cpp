/*
 * Starts and ends simulation steps, keeps the scene's actors, and turns lost touches into reports
 * for the event callback. simulate submits a task that calls runStep, checkResults looks at or
 * waits for m_Finished under the mutex, and fetchResults closes the step and delivers the reports
 * on the calling thread. A step has to be fetched before the next simulate is accepted. Losses
 * caused by a removal are kept in separate lists and delivered ahead of the others.
 */
#include "Platform/PhysicsKit/PxScene.h"
#include <algorithm>
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxShape.h"

namespace physx
{
namespace
{
// The step as a kit task; its end hands the completion task on.
class StepTask : public PxBaseTask
{
public:
    explicit StepTask(PxScene& scene) : m_Scene(scene) {}
    void run() override { m_Scene.runStep(); }
    const char* getName() const override { return "PhysicsKit.Step"; }
    // simulate allocates each task with new, so the task frees itself here.
    void release() override { delete this; }

private:
    PxScene& m_Scene;
};
}

uint32_t PxContactPair::extractContacts(PxContactPairPoint* out, uint32_t capacity) const
{
    // A return value equal to capacity may mean that further points were left out.
    const uint32_t count = std::min<uint32_t>(capacity, static_cast<uint32_t>(points.size()));
    std::copy(points.begin(), points.begin() + count, out);
    return count;
}

PxScene::PxScene(const PxSceneDesc& desc)
    : m_Gravity(desc.gravity), m_BounceThreshold(desc.bounceThresholdVelocity), m_FrictionType(desc.frictionType),
      m_Flags(desc.flags), m_BroadPhaseType(desc.broadPhaseType), m_FilterShader(desc.filterShader),
      m_Callback(desc.simulationEventCallback), m_TaskManager(desc.cpuDispatcher)
{
    // The bytes are copied, so the caller's block need not outlive the constructor.
    if (desc.filterShaderData && desc.filterShaderDataSize)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(desc.filterShaderData);
        m_FilterConstants.assign(bytes, bytes + desc.filterShaderDataSize);
    }
}

PxScene::~PxScene()
{
    // A running step still uses this scene through its task, so it has to finish before the
    // members go. Reports of that step are delivered here as well.
    fetchResults(true);
    // Actors are not owned and live on; without the reset, their release would call into a deleted
    // scene.
    for (PxRigidActor* actor : m_Actors)
        actor->setScene(nullptr);
}

void PxScene::release()
{
    delete this;
}

void PxScene::addActor(PxRigidActor& actor)
{
    invalidateStaticQueries();
    if (actor.getScene())
    {
        PxReportError(eINVALID_OPERATION, __FILE__, __LINE__, "PxScene::addActor: the actor is already in a scene");
        return;
    }
    actor.setScene(this);
    m_Actors.push_back(&actor);
}

void PxScene::removeActor(PxRigidActor& actor, bool wakeOnLostTouch)
{
    invalidateStaticQueries();
    auto at = std::find(m_Actors.begin(), m_Actors.end(), &actor);
    if (at == m_Actors.end())
        return;
    // Pairs are dropped while the actor's shapes still point to it, since the reports take their
    // actors from the shapes.
    for (auto pair = m_Pairs.begin(); pair != m_Pairs.end();)
    {
        PxRigidActor* a = pair->second.shapes[0]->getActor();
        PxRigidActor* b = pair->second.shapes[1]->getActor();
        if (a != &actor && b != &actor)
        {
            ++pair;
            continue;
        }
        PxRigidActor* other = a == &actor ? b : a;
        // A body that rested on the removed actor has lost its support and must be simulated
        // again. Kinematic and static partners do not react to that.
        if (pair->second.touching && wakeOnLostTouch && other && other->isDynamic() && !other->isKinematic())
            other->wakeUp();
        const uint32_t removed = a == &actor ? eREMOVED_SHAPE_0 : eREMOVED_SHAPE_1;
        reportLost(pair->second, removed, true);
        pair = m_Pairs.erase(pair);
    }
    m_Actors.erase(at);
    actor.setScene(nullptr);
    // Targets can only be set inside a scene, so an old one must not carry over into the next.
    actor.clearKinematicTarget();
}

// detachShape calls this before it clears the shape's actor. Unlike removeActor, it wakes no
// partner.
void PxScene::onShapeRemoved(PxShape& shape)
{
    for (auto pair = m_Pairs.begin(); pair != m_Pairs.end();)
    {
        if (pair->second.shapes[0] != &shape && pair->second.shapes[1] != &shape)
        {
            ++pair;
            continue;
        }
        reportLost(pair->second, pair->second.shapes[0] == &shape ? eREMOVED_SHAPE_0 : eREMOVED_SHAPE_1, true);
        pair = m_Pairs.erase(pair);
    }
}

// Reports the end of a touch once: touching is cleared first, and a pair that is not touching
// yields nothing. Trigger pairs are reported whatever their pairFlags, contact pairs only with
// eNOTIFY_TOUCH_LOST. removal selects the list that the report joins.
void PxScene::reportLost(Pair& pair, uint32_t removedFlags, bool removal)
{
    if (!pair.touching)
        return;
    pair.touching = false;
    if (pair.trigger)
    {
        // The trigger may be either shape, so the removal bits are translated by role: when shape
        // 1 is the trigger, eREMOVED_SHAPE_1 becomes eREMOVED_SHAPE_TRIGGER.
        const bool firstIsTrigger = pair.shapes[0]->isTrigger();
        PxShape* trigger = firstIsTrigger ? pair.shapes[0] : pair.shapes[1];
        PxShape* other = firstIsTrigger ? pair.shapes[1] : pair.shapes[0];
        uint32_t flags = 0;
        if (removedFlags & (firstIsTrigger ? eREMOVED_SHAPE_0 : eREMOVED_SHAPE_1))
            flags |= eREMOVED_SHAPE_TRIGGER;
        if (removedFlags & (firstIsTrigger ? eREMOVED_SHAPE_1 : eREMOVED_SHAPE_0))
            flags |= eREMOVED_SHAPE_OTHER;
        (removal ? m_RemovalTriggerReports : m_TriggerReports)
            .push_back({trigger, trigger->getActor(), other, other->getActor(), eNOTIFY_TOUCH_LOST, flags});
        return;
    }
    if (!(pair.pairFlags & eNOTIFY_TOUCH_LOST))
        return;
    ContactReport report{};
    report.header.actors[0] = pair.shapes[0]->getActor();
    report.header.actors[1] = pair.shapes[1]->getActor();
    report.header.flags = ((removedFlags & eREMOVED_SHAPE_0) ? eREMOVED_ACTOR_0 : 0u) |
                          ((removedFlags & eREMOVED_SHAPE_1) ? eREMOVED_ACTOR_1 : 0u);
    report.pair.shapes[0] = pair.shapes[0];
    report.pair.shapes[1] = pair.shapes[1];
    report.pair.events = eNOTIFY_TOUCH_LOST;
    report.pair.flags = removedFlags | eACTOR_PAIR_LOST_TOUCH;
    report.pair.contactCount = 0;
    (removal ? m_RemovalContactReports : m_ContactReports).push_back(report);
}

uint32_t PxScene::addBroadPhaseRegion(const PxBroadPhaseRegion&, bool)
{
    // Other broad-phase types take no regions and get the all-ones value instead of a handle.
    if (m_BroadPhaseType != PxBroadPhaseType::eMBP)
        return 0xffffffffu;
    m_Regions.push_back(true);
    return static_cast<uint32_t>(m_Regions.size() - 1);
}

bool PxScene::removeBroadPhaseRegion(uint32_t handle)
{
    if (handle >= m_Regions.size() || !m_Regions[handle])
        return false;
    // The slot is marked rather than erased, so the other handles stay valid and none is reused:
    // after adding three and removing one, the next handle is 3.
    m_Regions[handle] = false;
    return true;
}

uint32_t PxScene::getNbBroadPhaseRegions() const
{
    return static_cast<uint32_t>(std::count(m_Regions.begin(), m_Regions.end(), true));
}

bool PxScene::simulate(float dt, PxBaseTask* completionTask, void*, uint32_t, bool)
{
    // The negated comparison refuses a NaN step as well as zero and negative ones.
    if (m_Pending || !(dt > 0))
    {
        PxReportError(eINVALID_OPERATION, __FILE__, __LINE__,
                      m_Pending ? "PxScene::simulate: the previous step has not been fetched"
                                : "PxScene::simulate: the time step must be positive");
        return false;
    }
    m_Pending = true;
    m_StepDt = dt;
    m_Completion = completionTask;
    // The cast gives null for a null task or one of another type, and then no reference is taken.
    if (auto* light = dynamic_cast<PxLightCpuTask*>(completionTask))
        light->addReference();
    {
        std::lock_guard<std::mutex> lock(m_StepMutex);
        // Reset before the submit: a quick step could otherwise set the flag first and have it
        // overwritten, leaving a blocking fetch waiting forever.
        m_Finished = false;
    }
    m_TaskManager.submit(*new StepTask(*this));
    return true;
}

bool PxScene::checkResults(bool block)
{
    std::unique_lock<std::mutex> lock(m_StepMutex);
    // The predicate covers a step that finished before the wait began, and spurious wake-ups.
    if (block)
        m_StepDone.wait(lock, [this] { return m_Finished; });
    return m_Finished;
}

bool PxScene::fetchResults(bool block, uint32_t* errorState)
{
    if (errorState)
        *errorState = 0;
    if (!m_Pending)
        return false;
    // A non-blocking call on an unfinished step ends here with the step still pending, so it can
    // be tried again.
    if (!checkResults(block))
        return false;
    // Cleared before delivery, so the step already counts as fetched while the callbacks run.
    m_Pending = false;
    deliverReports();
    return true;
}

void PxScene::deliverReports()
{
    std::vector<ContactReport> contacts;
    // The lists are emptied into locals before any callback runs. A callback that removes an actor
    // then adds to the member lists, not to the ones being walked, and its reports come with a
    // later fetch.
    contacts.swap(m_RemovalContactReports);
    contacts.insert(contacts.end(), m_ContactReports.begin(), m_ContactReports.end());
    m_ContactReports.clear();
    std::vector<PxTriggerPair> triggers;
    triggers.swap(m_RemovalTriggerReports);
    triggers.insert(triggers.end(), m_TriggerReports.begin(), m_TriggerReports.end());
    m_TriggerReports.clear();
    // Without a callback the reports are still dropped, so the lists do not grow from step to
    // step.
    if (!m_Callback)
        return;
    for (ContactReport& report : contacts)
    {
        report.pair.contactCount = static_cast<uint32_t>(report.pair.points.size());
        // Contacts arrive one pair per call, triggers together in a single call.
        m_Callback->onContact(report.header, &report.pair, 1);
    }
    if (!triggers.empty())
        m_Callback->onTrigger(triggers.data(), static_cast<uint32_t>(triggers.size()));
}

void PxScene::getSimulationStatistics(PxSimulationStatistics& out) const
{
    out = m_StepStatistics;
    // Body and shape counts are taken afresh from the present actors, so they include additions
    // and removals since the step; the other figures stay as stored in m_StepStatistics. Active
    // means not sleeping.
    out.nbStaticBodies = out.nbDynamicBodies = out.nbKinematicBodies = 0;
    out.nbActiveDynamicBodies = out.nbActiveKinematicBodies = out.nbShapes = 0;
    for (const PxRigidActor* actor : m_Actors)
    {
        out.nbShapes += actor->getNbShapes();
        if (!actor->isDynamic())
            ++out.nbStaticBodies;
        else if (actor->isKinematic())
            ++out.nbKinematicBodies, out.nbActiveKinematicBodies += actor->isSleeping() ? 0 : 1;
        else
            ++out.nbDynamicBodies, out.nbActiveDynamicBodies += actor->isSleeping() ? 0 : 1;
    }
}
}
