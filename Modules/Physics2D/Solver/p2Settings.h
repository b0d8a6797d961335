#pragma once

// Build-time tuning of the solver.
const int p2_maxManifoldPoints = 2;
const int p2_maxPolygonVertices = 8;
const float p2_aabbExtension = 0.1f;
const float p2_aabbMultiplier = 2.0f;
const float p2_linearSlop = 0.005f;
const float p2_angularSlop = 2.0f / 180.0f * 3.14159265359f;
const float p2_pi = 3.14159265359f;
// FLT_EPSILON squared: the smallest squared segment length treated as non-zero.
const float p2_epsilonSquared = 1.4210855e-14f;

// Process-wide tuning written from the 2D physics settings. p2_polygonRadius is the skin every new
// polygon, edge and capsule takes as its radius.
extern float p2_polygonRadius;
extern float p2_velocityThreshold;
extern float p2_maxLinearCorrection;
extern float p2_maxAngularCorrection;
extern float p2_maxTranslation;
extern float p2_maxTranslationSquared;
extern float p2_maxRotation;
extern float p2_maxRotationSquared;
extern float p2_baumgarte;
extern float p2_toiBaumgarte;
extern float p2_timeToSleep;
extern float p2_linearSleepTolerance;
extern float p2_angularSleepTolerance;

// The job options of the task-split step, a plain record copied whole from the 2D physics settings.
struct PhysicsJobOptions2D
{
    bool useMultithreading;
    bool useConsistencySorting;
    int m_InterpolationPosesPerJob;
    int m_NewContactsPerJob;
    int m_CollideContactsPerJob;
    int m_ClearFlagsPerJob;
    int m_ClearBodyForcesPerJob;
    int m_SyncDiscreteFixturesPerJob;
    int m_SyncContinuousFixturesPerJob;
    int m_FindNearestContactsPerJob;
    int m_UpdateTriggerContactsPerJob;
    int m_IslandSolverCostThreshold;
    int m_IslandSolverBodyCostScale;
    int m_IslandSolverContactCostScale;
    int m_IslandSolverJointCostScale;
    int m_IslandSolverBodiesPerJob;
    int m_IslandSolverContactsPerJob;
};
extern PhysicsJobOptions2D p2_jobOptions;

const float p2_defaultPolygonRadius = 0.01f;
// Puts every global back to its value before any settings were applied.
void p2ResetGlobals();
