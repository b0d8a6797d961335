/*
 * Holds the 2D physics settings: defaults, validation, storage and the layer collision matrix. The
 * solver has global variables for these values, which ApplyToSolverGlobals fills from the fields,
 * turning angles from degrees to radians. AwakeFromLoad first clamps the fields, then hands
 * gravity to the physics manager and the rest to the solver, so a later change to a field reaches
 * those globals only when they are filled again. Class initialisation and cleanup also start and
 * stop the physics manager.
 */
#include "Modules/Physics2D/Physics2DSettings.h"
#include <cmath>
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// Runs at static initialisation and ties the class to its factory, instance size, and initialise
// and cleanup functions.
const bool s_Physics2DSettingsHooksSet = SetNativeClassHooks(
    TypeRecords::Physics2DSettings,
    NativeClassHooks{&NativeObjectFactory<Physics2DSettings>, static_cast<int32_t>(sizeof(Physics2DSettings)),
                     &Physics2DSettings::InitializeClass, nullptr, &Physics2DSettings::CleanupClass});

constexpr float kDegreesToRadians = 0.017453292f;
constexpr TransferMetaFlags kJobOptionsMetaFlags = 0x800000;
constexpr TransferMetaFlags kMatrixMetaFlags = 0x1;

// NaN fails both comparisons and would survive a plain clamp; it takes the lower bound.
float ClampSetting(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    // Positive infinity ends here as high; negative infinity has already become low.
    return value > high ? high : value;
}

// Keeps an option in 1 to 1000000: 0 and -3 become 1, and 5000000 becomes 1000000.
int32_t ClampJobOption(int32_t value)
{
    return value < 1 ? 1 : (value > 1000000 ? 1000000 : value);
}
} // namespace

// The one source of these defaults, shared by the constructor and ResetFields so the two agree.
PhysicsJobOptions2D DefaultPhysicsJobOptions2D()
{
    PhysicsJobOptions2D options;
    options.useMultithreading = false;
    options.useConsistencySorting = false;
    options.m_InterpolationPosesPerJob = 100;
    options.m_NewContactsPerJob = 30;
    options.m_CollideContactsPerJob = 100;
    options.m_ClearFlagsPerJob = 200;
    options.m_ClearBodyForcesPerJob = 200;
    options.m_SyncDiscreteFixturesPerJob = 50;
    options.m_SyncContinuousFixturesPerJob = 50;
    options.m_FindNearestContactsPerJob = 100;
    options.m_UpdateTriggerContactsPerJob = 100;
    options.m_IslandSolverCostThreshold = 100;
    options.m_IslandSolverBodyCostScale = 1;
    options.m_IslandSolverContactCostScale = 10;
    options.m_IslandSolverJointCostScale = 10;
    options.m_IslandSolverBodiesPerJob = 50;
    options.m_IslandSolverContactsPerJob = 50;
    return options;
}

// The same values appear in ResetFields, so a changed default must be changed in both. The
// constructor neither sets layer matrix entries nor touches the solver globals.
Physics2DSettings::Physics2DSettings(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_DefaultMaterial(), m_Gravity(0.0f, -9.81f), m_VelocityIterations(8),
      m_PositionIterations(3), m_VelocityThreshold(1.0f), m_MaxLinearCorrection(0.2f), m_MaxAngularCorrection(8.0f),
      m_MaxTranslationSpeed(100.0f), m_MaxRotationSpeed(360.0f), m_DefaultContactOffset(0.01f),
      m_BaumgarteScale(0.2f), m_BaumgarteTimeOfImpactScale(0.75f), m_TimeToSleep(0.5f),
      m_LinearSleepTolerance(0.01f), m_AngularSleepTolerance(2.0f), m_QueriesHitTriggers(true),
      m_QueriesStartInColliders(true), m_CallbacksOnDisable(true), m_ReuseCollisionCallbacks(false),
      m_AutoSyncTransforms(false), m_AutoSimulation(true), m_JobOptions(DefaultPhysicsJobOptions2D()),
      m_LayerCollisionMatrix(label)
{
    (void)s_Physics2DSettingsHooksSet;
    (void)PhysicsMaterial2D::GetStaticType();
}

Physics2DSettings::~Physics2DSettings() = default;

const Vuruz::Type* Physics2DSettings::GetType() const
{
    return &TypeRecords::Physics2DSettings;
}

const Vuruz::Type* Physics2DSettings::GetStaticType()
{
    return &TypeRecords::Physics2DSettings;
}

void Physics2DSettings::InitializeClass()
{
    // Data stored under the older names loads into the current fields.
    RegisterFieldRename("Physics2DSettings", "m_RaycastsHitTriggers", "m_QueriesHitTriggers");
    RegisterFieldRename("Physics2DSettings", "m_RaycastsStartInColliders", "m_QueriesStartInColliders");
    RegisterFieldRename("Physics2DSettings", "m_MinPenetrationForPenalty", "m_DefaultContactOffset");
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->Initialize();
}

void Physics2DSettings::CleanupClass()
{
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->Cleanup();
}

void Physics2DSettings::ResetFields()
{
    m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    m_Gravity = Vector2f(0.0f, -9.81f);
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_VelocityThreshold = 1.0f;
    m_MaxLinearCorrection = 0.2f;
    m_MaxAngularCorrection = 8.0f;
    m_MaxTranslationSpeed = 100.0f;
    m_MaxRotationSpeed = 360.0f;
    m_DefaultContactOffset = 0.01f;
    m_BaumgarteScale = 0.2f;
    m_BaumgarteTimeOfImpactScale = 0.75f;
    m_TimeToSleep = 0.5f;
    m_LinearSleepTolerance = 0.01f;
    m_AngularSleepTolerance = 2.0f;
    m_QueriesHitTriggers = true;
    m_QueriesStartInColliders = true;
    m_CallbacksOnDisable = true;
    m_ReuseCollisionCallbacks = false;
    m_AutoSyncTransforms = false;
    m_AutoSimulation = true;
    m_JobOptions = DefaultPhysicsJobOptions2D();
    // Placed after the assignments because it copies the fields as they stand, job options
    // included.
    ApplyToSolverGlobals();
    // Every layer pair collides again: the loop also overwrites rows that were there before the
    // resize.
    m_LayerCollisionMatrix.resize_with_value(kLayerCount, 0xFFFFFFFFu, true);
    for (uint32_t& entry : m_LayerCollisionMatrix)
        entry = 0xFFFFFFFFu;
}

void Physics2DSettings::CheckConsistency()
{
    // Pointers let one loop clamp all the numeric options, so a new one needs an entry here. The
    // two bools need no range.
    int32_t* options[] = {&m_JobOptions.m_InterpolationPosesPerJob,    &m_JobOptions.m_NewContactsPerJob,
                          &m_JobOptions.m_CollideContactsPerJob,       &m_JobOptions.m_ClearFlagsPerJob,
                          &m_JobOptions.m_ClearBodyForcesPerJob,       &m_JobOptions.m_SyncDiscreteFixturesPerJob,
                          &m_JobOptions.m_SyncContinuousFixturesPerJob, &m_JobOptions.m_FindNearestContactsPerJob,
                          &m_JobOptions.m_UpdateTriggerContactsPerJob, &m_JobOptions.m_IslandSolverCostThreshold,
                          &m_JobOptions.m_IslandSolverBodyCostScale,   &m_JobOptions.m_IslandSolverContactCostScale,
                          &m_JobOptions.m_IslandSolverJointCostScale,  &m_JobOptions.m_IslandSolverBodiesPerJob,
                          &m_JobOptions.m_IslandSolverContactsPerJob};
    for (int32_t* option : options)
        *option = ClampJobOption(*option);
    // Only a lower bound applies: 0 or less becomes 1, and a large count is kept.
    if (m_VelocityIterations < 1)
        m_VelocityIterations = 1;
    if (m_PositionIterations < 1)
        m_PositionIterations = 1;
    // These share one range, 0.0001 to 1000000, so none can be zero, negative, NaN or infinite
    // afterwards.
    float* values[] = {&m_VelocityThreshold,     &m_MaxLinearCorrection, &m_MaxAngularCorrection,
                       &m_MaxTranslationSpeed,   &m_MaxRotationSpeed,    &m_BaumgarteScale,
                       &m_BaumgarteTimeOfImpactScale, &m_TimeToSleep,    &m_LinearSleepTolerance,
                       &m_AngularSleepTolerance};
    for (float* value : values)
        *value = ClampSetting(*value, 0.0001f, 1000000.0f);
    // The offset has a tighter ceiling: 5 becomes 1, and NaN becomes 0.0001.
    m_DefaultContactOffset = ClampSetting(m_DefaultContactOffset, 0.0001f, 1.0f);
    // Gravity is copied into every world; a non-finite one would poison every body.
    if (!std::isfinite(m_Gravity.x) || !std::isfinite(m_Gravity.y))
        m_Gravity = Vector2f(0.0f, -9.81f);
    CompleteLayerMatrix();
}

// Brings the matrix to kLayerCount rows. Stored rows are kept and added ones have all bits set, so
// a layer without a stored row reads as colliding with every layer; a longer matrix is cut. With 8
// rows stored, filling starts at index 8.
void Physics2DSettings::CompleteLayerMatrix()
{
    const size_t stored = m_LayerCollisionMatrix.size();
    if (stored == static_cast<size_t>(kLayerCount))
        return;
    // The new rows hold no defined value until the loop sets them.
    m_LayerCollisionMatrix.resize_uninitialized(kLayerCount, true);
    for (size_t i = stored; i < static_cast<size_t>(kLayerCount); ++i)
        m_LayerCollisionMatrix[i] = 0xFFFFFFFFu;
}

void Physics2DSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    // Must come before the two pushes below, or unclamped values would reach the manager and the
    // solver.
    CheckConsistency();
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->SetGravity(m_Gravity);
    ApplyToSolverGlobals();
}

void Physics2DSettings::ApplyToSolverGlobals() const
{
    p2_polygonRadius = m_DefaultContactOffset;
    p2_velocityThreshold = m_VelocityThreshold;
    p2_maxLinearCorrection = m_MaxLinearCorrection;
    // 8 degrees becomes about 0.1396 radians.
    p2_maxAngularCorrection = m_MaxAngularCorrection * kDegreesToRadians;
    p2_maxTranslation = m_MaxTranslationSpeed;
    // The squares are stored beside their plain values, so both must be set together: 100 gives
    // 10000.
    p2_maxTranslationSquared = m_MaxTranslationSpeed * m_MaxTranslationSpeed;
    p2_maxRotation = m_MaxRotationSpeed * kDegreesToRadians;
    // Uses the global just set, already in radians: 360 degrees is about 6.2832, squared about
    // 39.48.
    p2_maxRotationSquared = p2_maxRotation * p2_maxRotation;
    p2_baumgarte = m_BaumgarteScale;
    p2_toiBaumgarte = m_BaumgarteTimeOfImpactScale;
    p2_timeToSleep = m_TimeToSleep;
    p2_linearSleepTolerance = m_LinearSleepTolerance;
    p2_angularSleepTolerance = m_AngularSleepTolerance * kDegreesToRadians;
    p2_jobOptions = m_JobOptions;
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layer1, int layer2) const
{
    // An out-of-range layer logs an error and answers false, the same answer as for a colliding
    // pair.
    if (layer1 < 0 || layer2 < 0 || layer1 >= kLayerCount || layer2 >= kLayerCount)
    {
        const core::string message =
            FormatString("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        ErrorString(message.c_str());
        return false;
    }
    // A matrix that was never completed still answers: missing entries collide.
    if (static_cast<size_t>(layer1) >= m_LayerCollisionMatrix.size())
        return false;
    // A set bit means the pair collides, so a clear one means ignore. With row 0xFFFFFFFB, layer2
    // 2 gives true and layer2 3 gives false. Only layer1's row is consulted.
    return (m_LayerCollisionMatrix[layer1] & (1u << layer2)) == 0;
}

// One routine serves reading, writing and type tree generation, so they cannot disagree on order
// or names. The order is the stored layout; moving a field changes it.
template <class TransferFunction> void Physics2DSettings::TransferFields(TransferFunction& transfer)
{
    GlobalGameManager::TransferFields(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    transfer.Transfer(m_VelocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_MaxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_MaxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_MaxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_MaxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_BaumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_BaumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_TimeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_LinearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_AngularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_DefaultContactOffset, "m_DefaultContactOffset");
    transfer.Transfer(m_JobOptions, "m_JobOptions", kJobOptionsMetaFlags);
    transfer.Align();
    transfer.Transfer(m_AutoSimulation, "m_AutoSimulation");
    transfer.Transfer(m_QueriesHitTriggers, "m_QueriesHitTriggers");
    transfer.Transfer(m_QueriesStartInColliders, "m_QueriesStartInColliders");
    transfer.Transfer(m_CallbacksOnDisable, "m_CallbacksOnDisable");
    transfer.Transfer(m_ReuseCollisionCallbacks, "m_ReuseCollisionCallbacks");
    transfer.Transfer(m_AutoSyncTransforms, "m_AutoSyncTransforms");
    // Pads after the run of six bools, so the matrix starts aligned.
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", kMatrixMetaFlags);
    transfer.Align();
    // Data with fewer rows is completed right after reading; when writing, the matrix goes out as
    // it is.
    if constexpr (IsReadingTransfer<TransferFunction>::value)
        CompleteLayerMatrix();
}

void Physics2DSettings::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void Physics2DSettings::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

void Physics2DSettings::Transfer(PPtrRemapTransfer& transfer)
{
    // The material is the only reference among these fields, so remapping visits nothing else.
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
}

void Physics2DSettings::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    // Both this and the converting read use kClassVersion, so a generated tree and the reader
    // agree on the version.
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void Physics2DSettings::Transfer(ConvertingReadTransfer& transfer)
{
    // If the root transfer fails, none of the fields below are read.
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    // Before version 4 queries always pushed transform changes first.
    if (transfer.IsVersionAtMost(3))
        m_AutoSyncTransforms = true;
    // Runs after the default above: a stored m_AutoSyncTransforms replaces it, while data lacking
    // the field keeps true.
    TransferFields(transfer);
    transfer.EndTransfer();
}

// PPtrRemapTransfer has no line here because its Transfer does not go through TransferFields.
template void Physics2DSettings::TransferFields(BinaryStreamWriteTransfer&);
template void Physics2DSettings::TransferFields(BinaryStreamReadTransfer&);
template void Physics2DSettings::TransferFields(TypeTreeGenerateTransfer&);
template void Physics2DSettings::TransferFields(ConvertingReadTransfer&);

// The result may be null, as the check in InterpolationPass2D's constructor allows for.
Physics2DSettings* GetPhysics2DSettingsPtr()
{
    return static_cast<Physics2DSettings*>(GetManagerFromContext(ManagerContext::kPhysics2DSettings));
}

Physics2DSettings& GetPhysics2DSettings()
{
    // Dereferences without a check, so call this only where the settings are known to exist.
    return *GetPhysics2DSettingsPtr();
}
