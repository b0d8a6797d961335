#pragma once
// A simulated world. simulate() starts a step (on the scene's CPU dispatcher when it has one) and
// fetchResults() waits for it and delivers the step's reports to the simulation-event callback on
// the calling thread. Between the two, only the completion task may be waited on: actors, shapes
// and queries belong to the step while it runs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>
#include "Platform/PhysicsKit/PxQueryTypes.h"
#include "Platform/PhysicsKit/PxSimulationEvents.h"
#include "Platform/PhysicsKit/PxTask.h"
#include "Platform/PhysicsKit/PxTolerancesScale.h"
#include "Platform/PhysicsKit/ContactGenerator.h"
#include "Platform/PhysicsKit/QueryTree.h"

namespace physx
{
class PxRigidActor;
class PxShape;
struct PxGeometryHolder;

enum PxSceneFlag : uint32_t
{
    eENABLE_ACTIVE_ACTORS = 1,
    eSCENE_ENABLE_CCD = 2,
    eDISABLE_CCD_RESWEEP = 4,
    eADAPTIVE_FORCE = 8,
    eENABLE_KINEMATIC_STATIC_PAIRS = 16,
    eENABLE_KINEMATIC_PAIRS = 32,
    eENABLE_PCM = 64,
    eEXCLUDE_KINEMATICS_FROM_ACTIVE_ACTORS = 128,
    eENABLE_ENHANCED_DETERMINISM = 256,
};

enum class PxBroadPhaseType : int32_t
{
    eSAP = 0,
    eMBP = 1,
};

enum class PxFrictionType : int32_t
{
    ePATCH = 0,
    eONE_DIRECTIONAL = 1,
    eTWO_DIRECTIONAL = 2,
};

struct PxSceneDesc
{
    explicit PxSceneDesc(const PxTolerancesScale& scale) : bounceThresholdVelocity(0.2f * scale.speed) {}
    PxVec3 gravity;
    PxSimulationFilterShader filterShader = nullptr;  // required
    const void* filterShaderData = nullptr;
    uint32_t filterShaderDataSize = 0;
    PxSimulationEventCallback* simulationEventCallback = nullptr;
    PxCpuDispatcher* cpuDispatcher = nullptr;  // null: steps run inside simulate()
    PxBroadPhaseType broadPhaseType = PxBroadPhaseType::eSAP;
    uint32_t flags = 0;
    float bounceThresholdVelocity;
    PxFrictionType frictionType = PxFrictionType::ePATCH;
    bool isValid() const { return filterShader != nullptr && gravity.isFinite(); }
};

struct PxBroadPhaseRegion
{
    PxBounds3 bounds;
    void* userData = nullptr;
};

struct PxSimulationStatistics
{
    uint32_t nbActiveConstraints = 0;
    uint32_t nbActiveDynamicBodies = 0;
    uint32_t nbActiveKinematicBodies = 0;
    uint32_t nbStaticBodies = 0;
    uint32_t nbDynamicBodies = 0;
    uint32_t nbKinematicBodies = 0;
    uint32_t nbShapes = 0;
    uint32_t nbPairs = 0;          // shape pairs whose boxes overlapped in the last step
    uint32_t nbContactPairs = 0;   // of those, touching
    uint32_t nbNewPairs = 0;
    uint32_t nbLostPairs = 0;
};

class PxPvdSceneClient;

class PxScene
{
public:
    explicit PxScene(const PxSceneDesc& desc);
    ~PxScene();
    void release();

    void addActor(PxRigidActor& actor);
    // Touching pairs of the actor's shapes are reported lost (with removed flags) at the next fetch.
    void removeActor(PxRigidActor& actor, bool wakeOnLostTouch = true);
    uint32_t getNbActors() const { return static_cast<uint32_t>(m_Actors.size()); }
    PxRigidActor* getActor(uint32_t i) const { return m_Actors[i]; }

    PxVec3 getGravity() const { return m_Gravity; }
    void setGravity(const PxVec3& g) { m_Gravity = g; }
    float getBounceThresholdVelocity() const { return m_BounceThreshold; }
    void setBounceThresholdVelocity(float v) { m_BounceThreshold = v; }
    PxFrictionType getFrictionType() const { return m_FrictionType; }
    void setFrictionType(PxFrictionType type) { m_FrictionType = type; }
    uint32_t getFlags() const { return m_Flags; }
    PxBroadPhaseType getBroadPhaseType() const { return m_BroadPhaseType; }
    PxSimulationEventCallback* getSimulationEventCallback() const { return m_Callback; }
    void setSimulationEventCallback(PxSimulationEventCallback* callback) { m_Callback = callback; }
    PxTaskManager* getTaskManager() { return &m_TaskManager; }
    PxPvdSceneClient* getScenePvdClient() const { return nullptr; }

    // Regions are bookkeeping here: one sweep covers the whole scene whatever the regions.
    uint32_t addBroadPhaseRegion(const PxBroadPhaseRegion& region, bool populateRegion = false);
    bool removeBroadPhaseRegion(uint32_t handle);
    uint32_t getNbBroadPhaseRegions() const;

    // False when a step is already running or dt is not positive. The completion task, when given,
    // is referenced for the step and released when it ends.
    bool simulate(float dt, PxBaseTask* completionTask = nullptr, void* scratch = nullptr, uint32_t scratchSize = 0,
                  bool controlSimulation = true);
    bool checkResults(bool block = false);
    // Without a pending step returns false. Delivers the reports, then returns true.
    bool fetchResults(bool block = false, uint32_t* errorState = nullptr);
    void getSimulationStatistics(PxSimulationStatistics& out) const;

    bool raycast(const PxVec3& origin, const PxVec3& unitDir, float distance, PxRaycastCallback& hits,
                 uint32_t hitFlags = eHIT_DEFAULT, const PxQueryFilterData& filterData = PxQueryFilterData(),
                 PxQueryFilterCallback* filterCall = nullptr) const;
    // Box geometry only.
    bool overlap(const PxGeometryHolder& geometry, const PxTransform& pose, PxOverlapCallback& hits,
                 const PxQueryFilterData& filterData = PxQueryFilterData(),
                 PxQueryFilterCallback* filterCall = nullptr) const;
    // Sphere geometry only.
    bool sweep(const PxGeometryHolder& geometry, const PxTransform& pose, const PxVec3& unitDir, float distance,
               PxSweepCallback& hits, uint32_t hitFlags = eHIT_DEFAULT,
               const PxQueryFilterData& filterData = PxQueryFilterData(),
               PxQueryFilterCallback* filterCall = nullptr) const;

    // Kit-internal.
    void onShapeRemoved(PxShape& shape);
    // A static actor or one of its shapes moved or changed, or an actor came or went: the query
    // tree is stale.
    void invalidateStaticQueries() { m_StaticTreeValid.store(false, std::memory_order_release); }
    void runStep();

private:
    struct Pair
    {
        PxShape* shapes[2];
        uint32_t generations[2];
        uint32_t filterFlags = 0;
        uint32_t pairFlags = 0;
        bool trigger = false;
        bool touching = false;
        bool seen = false;
        std::vector<GeneratedContact> contacts;
        struct Warm
        {
            PxVec3 point;
            float impulse, tangent1, tangent2;
        };
        std::vector<Warm> warm;  // impulses of the last step, by contact point
    };
    struct ContactReport
    {
        PxContactPairHeader header;
        PxContactPair pair;
    };
    typedef std::pair<uint64_t, uint64_t> PairKey;

    void filterPair(Pair& pair) const;
    void reportLost(Pair& pair, uint32_t removedFlags, bool toPending);
    void deliverReports();
    // Candidates whose bounds pass `meets`, in actor order: statics through the tree, dynamic
    // actors one by one.
    void gatherCandidates(uint32_t queryFlags, QueryTree::BoundsTest meets, const void* context,
                          std::vector<std::pair<uint32_t, uint32_t>>& out) const;
    template <typename Hit, typename Test>
    bool runQuery(PxHitCallback<Hit>& hits, const PxQueryFilterData& filterData, PxQueryFilterCallback* filterCall,
                  QueryTree::BoundsTest meets, const void* context, Test test) const;

    PxVec3 m_Gravity;
    float m_BounceThreshold;
    PxFrictionType m_FrictionType;
    uint32_t m_Flags;
    PxBroadPhaseType m_BroadPhaseType;
    PxSimulationFilterShader m_FilterShader;
    std::vector<uint8_t> m_FilterConstants;
    PxSimulationEventCallback* m_Callback;
    PxTaskManager m_TaskManager;
    std::vector<PxRigidActor*> m_Actors;
    std::vector<bool> m_Regions;
    std::map<PairKey, Pair> m_Pairs;
    // Queries may run on several threads at once; the first to find the tree stale rebuilds it.
    mutable QueryTree m_StaticTree;
    mutable std::vector<uint32_t> m_DynamicActors;  // indices in m_Actors, kept with the tree
    mutable std::atomic<bool> m_StaticTreeValid{false};
    mutable std::mutex m_StaticTreeMutex;

    // Reports made by the running step, and by removals between steps, until the next fetch.
    std::vector<ContactReport> m_ContactReports;
    std::vector<PxTriggerPair> m_TriggerReports;
    std::vector<ContactReport> m_RemovalContactReports;
    std::vector<PxTriggerPair> m_RemovalTriggerReports;
    PxSimulationStatistics m_StepStatistics;

    float m_StepDt = 0;
    PxBaseTask* m_Completion = nullptr;
    bool m_Pending = false;
    mutable std::mutex m_StepMutex;
    std::condition_variable m_StepDone;
    bool m_Finished = false;
};
}
