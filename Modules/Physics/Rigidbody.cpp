/*
 * Gives a game object a simulated body: settings live in fields and are mirrored onto a kit actor
 * that this component owns. AwakeFromLoad registers the body, makes the actor through CreateActor,
 * pushes the settings and pose into it and has the colliders attach; Deactivate swaps it for one
 * outside the scene, and ReleaseActor frees it. Setters update the field first or last as their
 * comparison needs, and wait for pending physics jobs before they write to the actor. Without an
 * actor, values stay in the fields. m_Actor, m_InScene and m_SceneHandle change together in
 * CreateActor and ReleaseActor.
 */
#include "Modules/Physics/Rigidbody.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Modules/Physics/Collider.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxRigidBodyExt.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Platform/PhysicsKit/PxShape.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Runs during static initialisation, so the factory, the object size and InitializeClass are known
// before a body is created.
const bool s_RigidbodyHooksSet = SetNativeClassHooks(
    TypeRecords::Rigidbody, NativeClassHooks{&NativeObjectFactory<Rigidbody>, static_cast<int32_t>(sizeof(Rigidbody)),
                                             &Rigidbody::InitializeClass, nullptr, nullptr});

// The cast needs no check because InitializeClass registers this callback for the Rigidbody type.
// A null payload is ignored.
void OnAnimatorMoveBuiltin(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    if (RootMotionData* motion = static_cast<RootMotionData*>(data.GetPointer()))
        static_cast<Rigidbody*>(receiver)->ApplyRootMotion(*motion);
}

// The bodies right below `transform`: a child with a body is one, others are looked through.
void CollectChildBodies(Transform& transform, dynamic_array<Rigidbody*>& bodies)
{
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform& child = transform.GetChild(i);
        GameObject* gameObject = child.GetGameObjectPtr();
        Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        // The search stops at a body, since bodies further down have that one as their nearest
        // parent. With A over B over C over D, where only C and D have bodies, a search from A
        // gives C alone.
        if (body != nullptr)
            bodies.push_back(body);
        else
            CollectChildBodies(child, bodies);
    }
}

// SetMass clamps to these two limits; CheckConsistency applies only the lower one. kMinInertia is
// an exclusive bound in SetInertiaTensor.
constexpr float kMinMass = 1e-7f;
constexpr float kMaxMass = 1e9f;
constexpr float kMinInertia = 1.1920929e-7f;
constexpr TransferMetaFlags kConstraintsMetaFlags = 0xc00001;
constexpr TransferMetaFlags kCollisionDetectionMetaFlags = 0x800000;
constexpr const char* kKinematicContinuousWarning =
    "Kinematic body only supports Speculative Continuous collision detection";

// Rotations built by the maths of the engine stay within float rounding of unit length; anything
// further off is a caller's mistake.
constexpr float kUnitLengthTolerance = 1e-5f;

bool IsUnitLength(const Quaternionf& rotation)
{
    // Compares the squared length, which saves a root and makes the tolerance about half as wide
    // in length. A w of 1.001 with the rest zero gives 1.002001 and is refused; NaN fails the
    // comparison and is refused too.
    return std::fabs(Dot(rotation, rotation) - 1.0f) <= kUnitLengthTolerance;
}

physx::PxVec3 ToPx(const Vector3f& v)
{
    return physx::PxVec3(v.x, v.y, v.z);
}

physx::PxQuat ToPx(const Quaternionf& q)
{
    return physx::PxQuat(q.x, q.y, q.z, q.w);
}

Vector3f FromPx(const physx::PxVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf FromPx(const physx::PxQuat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}

bool SamePosition(const physx::PxVec3& a, const physx::PxVec3& b)
{
    // The bound is on the squared distance, so it stands for about 1e-5 units. Points 2e-5 apart
    // give 4e-10 and differ; points 5e-6 apart give 2.5e-11 and match.
    return (a - b).magnitudeSquared() <= 9.9999994e-11f;
}

// q and -q are the same rotation.
bool SameRotation(const physx::PxQuat& a, const physx::PxQuat& b)
{
    // The differences vanish for equal quaternions and the sums vanish for opposite ones. For w of
    // 1 against w of -1 the differences square to 4 but the sums to 0, so the rotations match.
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z, dw = a.w - b.w;
    const float sx = a.x + b.x, sy = a.y + b.y, sz = a.z + b.z, sw = a.w + b.w;
    return dx * dx + dy * dy + dz * dz + dw * dw <= 9.9999994e-11f ||
           sx * sx + sy * sy + sz * sz + sw * sw <= 9.9999994e-11f;
}

// xBit is the bit of the X axis; Y and Z take the next two, so one function serves the position
// and the rotation bits. With xBit 2 and constraints 6 the masks tried are 2, 4 and 8, and x and y
// become zero.
Vector3f ZeroFrozen(Vector3f v, uint32_t constraints, uint32_t xBit)
{
    for (int axis = 0; axis < 3; ++axis)
        if (constraints & (xBit << axis))
            v[axis] = 0.0f;
    return v;
}

// Jobs may still be working on the kit scene, so callers wait here before they touch an actor.
void CompleteJobs()
{
    GetPhysicsManager().CompletePendingJobs();
}

// The continuous bits every shape carries for the body's mode.
void SetShapeContinuous(physx::PxShape& shape, void* mode)
{
    // A shape without a collider is passed over. `mode` points to a local of the caller, which is
    // fine because ForEachShape finishes its visits before it returns.
    if (Collider* collider = static_cast<Collider*>(shape.userData))
        collider->SetContinuousMode(*static_cast<int*>(mode));
}

void SetShapeCollisionsDisabled(physx::PxShape& shape, void* disabled)
{
    if (Collider* collider = static_cast<Collider*>(shape.userData))
        collider->SetCollisionsDisabled(*static_cast<bool*>(disabled));
}
} // namespace

// Makes no actor yet; AwakeFromLoad does. The applied copies start equal to the wanted values, and
// a scene handle of -1 means no scene. The hooks flag is read so that it counts as used.
Rigidbody::Rigidbody(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f), m_UseGravity(true),
      m_IsKinematic(false), m_Interpolate(kNoInterpolation), m_Constraints(0), m_CollisionDetection(kDiscrete),
      m_ImplicitCom(true), m_ImplicitTensor(true), m_DetectCollisions(true), m_AppliedDetectCollisions(true),
      m_AppliedCollisionDetection(kDiscrete), m_KinematicTargetFromTransform(false), m_InScene(false),
      m_Position(0.0f, 0.0f, 0.0f), m_Rotation(Quaternionf::identity()), m_TargetPosition(0.0f, 0.0f, 0.0f),
      m_TargetRotation(Quaternionf::identity()), m_HasTargetPosition(false), m_HasTargetRotation(false),
      m_InPhysicsManager(false), m_Actor(nullptr), m_SceneHandle(-1), m_DepthLink(this), m_InterpolationNode(this)
{
    (void)s_RigidbodyHooksSet;
}

Rigidbody::~Rigidbody()
{
    // Objects freed without the main-thread clean-up must not stay in the step either.
    ReleaseActor(true);
    // Does nothing after MainThreadCleanup, which has already cleared the membership flag.
    LeavePhysicsManager();
}

const Vuruz::Type* Rigidbody::GetType() const
{
    return &TypeRecords::Rigidbody;
}

const Vuruz::Type* Rigidbody::GetStaticType()
{
    return &TypeRecords::Rigidbody;
}

// --- Stored form --------------------------------------------------------------------------------

template <class TransferFunction> void Rigidbody::TransferFields(TransferFunction& transfer)
{
    // The order of these calls is the stored layout, so a field that is added, moved or dropped
    // changes the format for the plain binary reader and writer, which store no names to match.
    Vuruz::Component::TransferFields(transfer);
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_Drag, "m_Drag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_UseGravity, "m_UseGravity");
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // Pads after the byte-sized values so that the wider constraint field starts on an aligned
    // offset.
    transfer.Align();
    // Only the converting reader can meet data of an older version; the other transfers work on
    // the current layout, so the branch is settled at compile time.
    if constexpr (std::is_same<TransferFunction, ConvertingReadTransfer>::value)
    {
        // The first version froze rotation only, all three axes together.
        if (transfer.IsVersionAtMost(1))
        {
            bool freezeRotation = false;
            transfer.Transfer(freezeRotation, "m_FreezeRotation");
            // One old flag becomes three axis bits: true gives kFreezeRotation, false gives no
            // constraint at all.
            m_Constraints = freezeRotation ? uint32_t(kFreezeRotation) : 0u;
        }
        else
            transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    }
    else
        transfer.Transfer(m_Constraints, "m_Constraints", kConstraintsMetaFlags);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection", kCollisionDetectionMetaFlags);
}

void Rigidbody::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void Rigidbody::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

void Rigidbody::Transfer(PPtrRemapTransfer& transfer)
{
    // The body's own fields hold no object references, so remapping has to visit only those of the
    // base class.
    Vuruz::Component::TransferFields(transfer);
}

void Rigidbody::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    // Stamps the layout with the current version, which lets a later converting read tell it from
    // older data.
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void Rigidbody::Transfer(ConvertingReadTransfer& transfer)
{
    // If the root can't be matched, no field is read and the body keeps the values it has.
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// The template body exists only in this source file, so each transfer type that uses it must be
// instantiated here. The remap transfer is absent because it goes straight to the base class.
template void Rigidbody::TransferFields(BinaryStreamWriteTransfer&);
template void Rigidbody::TransferFields(BinaryStreamReadTransfer&);
template void Rigidbody::TransferFields(TypeTreeGenerateTransfer&);
template void Rigidbody::TransferFields(ConvertingReadTransfer&);

// --- Life cycle ---------------------------------------------------------------------------------

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // A reload can reach a body whose actor is in the running step, so the step has to end first.
    CompleteJobs();
    Vuruz::Component::AwakeFromLoad(mode);
    // The method can run many times for one body; the flag keeps it from being added to the
    // manager twice.
    if (!m_InPhysicsManager)
    {
        GetPhysicsManager().AddBody(*this);
        m_InPhysicsManager = true;
    }
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    // The walk up the hierarchy is left out when one of these mode bits is set or a live parent is
    // already known.
    if ((mode & 0x23) == 0 && GetParentBody() == nullptr)
        FindParentBody();
    // This body may now be the nearest one above its children, so they search again; null means
    // that no body is left out.
    if (mode & 4)
        RefindChildBodies(nullptr);
    const bool active = gameObject->IsActive();
    // Returns at once when an actor in the wanted scene state exists, so the steps below must also
    // suit an old actor.
    CreateActor(active);
    if (m_Actor == nullptr)
        return;
    GetPhysicsManager().SetRigidbodyTransformInterest(*this, active);
    // Fields may have been loaded over an existing actor, which then has to be brought in line
    // with them.
    if ((mode & 1) == 0)
        ApplySettingsToActor();
    // The loaded interpolation mode may differ from the one the list link was made for.
    LinkInterpolation();
    // An inactive body keeps its actor pose; it takes the transform's pose when it wakes active.
    if (active)
        SetPoseFromTransform();
    // Only a kinematic body follows targets, so a mark left from an earlier kinematic state must
    // go.
    if (!m_IsKinematic)
        m_KinematicTargetFromTransform = false;
    // CreateActor links only an actor it has just put in a scene; this also covers the one it left
    // alone.
    if (m_InScene)
        if (PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle))
            scene->LinkBody(*this);
    // Colliders made before the body hang on a static actor of their own until they move over.
    if (m_InScene)
        for (Collider* collider : Collider::CollidersOf(*gameObject))
            collider->RecreateIfActive(nullptr);
}

void Rigidbody::ApplySettingsToActor()
{
    // Kinematic comes first because the mass and collision steps below branch on it.
    // SetIsKinematic compares with the actor itself, so it writes only when the two differ.
    const bool kinematic = m_IsKinematic;
    m_IsKinematic = !kinematic;
    SetIsKinematic(kinematic);
    // Also brings in the constraints: for a dynamic body with an implicit tensor, SetMass goes
    // through UpdateMassDistribution, which applies them.
    SetMass(m_Mass);
    SetDrag(m_Drag);
    SetAngularDrag(m_AngularDrag);
    const bool gravity = m_UseGravity;
    // Turned round so that SetUseGravity sees a change from off to on and wakes the body.
    m_UseGravity = !gravity;
    SetUseGravity(gravity);
    const int detection = m_CollisionDetection;
    // No mode equals -1, so the early return in the setter can't be taken and the flags reach the
    // actor and its shapes.
    m_AppliedCollisionDetection = -1;
    SetCollisionDetectionMode(detection);
    const bool detect = m_DetectCollisions;
    // Made to differ from the wanted value for the same reason: the setter skips equal values.
    m_AppliedDetectCollisions = !detect;
    SetDetectCollisions(detect);
}

void Rigidbody::MainThreadCleanup()
{
    // The game object may have freed its transform already.
    ReleaseActor(true);
    // Comes after the actor is gone, and clears the flag that the destructor tests later.
    LeavePhysicsManager();
    Vuruz::Component::MainThreadCleanup();
}

void Rigidbody::CheckConsistency()
{
    Vuruz::Component::CheckConsistency();
    // Written as a negated comparison so that NaN is caught as well as zero and negative values.
    // The upper limit is left to SetMass.
    if (!(m_Mass > kMinMass))
        m_Mass = kMinMass;
}

void Rigidbody::ResetFields()
{
    Vuruz::Component::ResetFields();
    // With an actor the setters must be used, or the actor would keep the old values.
    if (m_Actor != nullptr)
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(kDiscrete);
    }
    else
    {
        m_Mass = 1.0f;
        m_AngularDrag = 0.05f;
        m_Drag = 0.0f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        // With no actor there is nothing to differ from, so wanted and applied values are set
        // together.
        m_CollisionDetection = m_AppliedCollisionDetection = kDiscrete;
        m_DetectCollisions = m_AppliedDetectCollisions = true;
    }
    m_Interpolate = kNoInterpolation;
}

// Can be called again at no cost: MainThreadCleanup and the destructor both use it, and only the
// first call removes the body.
void Rigidbody::LeavePhysicsManager()
{
    if (!m_InPhysicsManager)
        return;
    GetPhysicsManager().RemoveBody(*this);
    m_InPhysicsManager = false;
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    CompleteJobs();
    Vuruz::Component::Deactivate(operation);
    // For a destroyed object the actor goes for good, and the transform interest is left alone
    // because the transform may be gone.
    if (operation == kDeactivateGameObjectDestroyed)
    {
        // Must come before the release, which resets the scene flag and the handle this lookup
        // depends on.
        if (PhysicsScene* scene = m_InScene ? GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle) : nullptr)
            scene->DropTriggerPairsOfBody(*this);
        ReleaseActor(true);
        return;
    }
    GetPhysicsManager().SetRigidbodyTransformInterest(*this, false);
    if (PhysicsScene* scene = m_InScene ? GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle) : nullptr)
        scene->DropTriggerPairsOfBody(*this);
    if (operation != 2)
    {
        // The component still sits on its object at this point, so the children have to be told to
        // look past it to the next body up.
        RefindChildBodies(this);
        m_ParentBody = 0;
    }
    // Out of the scene but kept, so that velocities and settings survive re-activation.
    if (m_Actor != nullptr)
        CreateActor(false);
    // Replacing the actor has already unlinked the body; this covers a CreateActor call that
    // returned early.
    m_DepthLink.Unlink();
}

void Rigidbody::InitializeClass()
{
    // Ties the root motion message to this type, which is what lets the callback cast its
    // receiver.
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::Rigidbody, EngineMessages::OnAnimatorMoveBuiltin,
                                                &OnAnimatorMoveBuiltin,
                                                EngineMessages::OnAnimatorMoveBuiltin.GetParameterType());
}

void Rigidbody::ApplyRootMotion(RootMotionData& motion)
{
    // didApply is shared through the motion data, so one motion moves a body once even if the
    // message arrives again.
    if (m_Actor == nullptr || motion.didApply)
        return;
    if (m_IsKinematic)
    {
        // Brings waiting transform edits into the actor first; otherwise the delta would be added
        // to an old position.
        GetPhysicsManager().AutoSyncTransforms();
        const physx::PxVec3 p = m_Actor->getGlobalPose().p;
        // Teleporting sets both the target and the pose, so the rotation call after it finds the
        // new position in each of them.
        SetPositionWithFlags(Vector3f(p.x, p.y, p.z) + motion.deltaPosition, true, false);
        SetRotationWithFlags(motion.targetRotation, true, false);
    }
    else
    {
        const Quaternionf rotation = GetRotation();
        const Quaternionf inverse = Conjugate(rotation);
        const float weight = motion.gravityWeight;
        const TimeManager* time = GetTimeManagerPtr();
        // Turns a displacement into a speed: 0.1 units at an inverse step of 50 is 5 units a
        // second. Without a time manager the speed is zero.
        const Vector3f desired = motion.deltaPosition * (time != nullptr ? time->GetInvDeltaTime() : 0.0f);
        const Vector3f localDesired = RotateVectorByQuat(inverse, desired);
        const Vector3f localCurrent = RotateVectorByQuat(inverse, GetVelocity());
        // Sideways and forward speed come from the animation, while the body's own vertical speed
        // is blended in by weight. With weight 0.25, a current -4 and a desired 2 give -1 + 1.5 =
        // 0.5. The blend is done in the body's frame, so vertical means its own up axis.
        const Vector3f local(localDesired.x, weight * localCurrent.y + (1.0f - weight) * localDesired.y,
                             localDesired.z);
        if (!(m_Actor->getActorFlags() & physx::eDISABLE_GRAVITY))
            AddForce(GetPhysicsManager().GetSettings().m_Gravity * -(1.0f - weight), kForce);
        // SetVelocity still zeroes the frozen axes, so root motion can't push a body along them.
        SetVelocity(RotateVectorByQuat(rotation, local));
        MoveRotation(motion.targetRotation);
    }
    motion.didApply = true;
}

// The parent is kept as an instance ID and looked up each time, so no pointer to it has to be
// cleared when it is destroyed. Zero means no parent.
Rigidbody* Rigidbody::GetParentBody() const
{
    return m_ParentBody != 0 ? dynamic_cast<Rigidbody*>(InstanceIDToObject(m_ParentBody)) : nullptr;
}

void Rigidbody::FindParentBody(const Rigidbody* leaveOut)
{
    // Cleared first, so a search that finds nothing, or a body without a transform, ends with no
    // parent.
    m_ParentBody = 0;
    Transform* transform = GetGameObjectPtr() != nullptr ? GetTransformPtr() : nullptr;
    for (Transform* up = transform != nullptr ? transform->GetParent() : nullptr; up != nullptr; up = up->GetParent())
    {
        GameObject* gameObject = up->GetGameObjectPtr();
        Rigidbody* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
        // The walk goes upwards, so the first match is the nearest body. A null leaveOut excludes
        // nothing.
        if (body != nullptr && body != leaveOut)
        {
            m_ParentBody = body->GetInstanceID();
            return;
        }
    }
}

// AwakeFromLoad passes null so that the children can find this body; Deactivate passes this body
// so that they settle on one above it.
void Rigidbody::RefindChildBodies(const Rigidbody* leaveOut)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return;
    dynamic_array<Rigidbody*> bodies(kMemTempAlloc);
    CollectChildBodies(*transform, bodies);
    for (Rigidbody* body : bodies)
        body->FindParentBody(leaveOut);
}

// Turns the messages an object listens for into contact report bits for the shapes' filter data.
// Stay is tested first because its value holds all the bits of the enter and exit value plus
// 0x800.
uint32_t Rigidbody::ContactReportBits(uint32_t messageMask)
{
    // Must match how the mask was built: the low five bits of the ID choose the bit, so an ID of
    // 35 uses bit 3.
    const auto bit = [](const EngineMessage& message) { return 1u << (message.GetMessageID() & 31); };
    if (messageMask & bit(EngineMessages::OnCollisionStay))
        return 0x21c00;
    if (messageMask & (bit(EngineMessages::OnCollisionEnter) | bit(EngineMessages::OnCollisionExit)))
        return 0x21400;
    return 0;
}

void Rigidbody::OnMessageMaskChanged(uint32_t newMask)
{
    if (m_Actor == nullptr)
        return;
    CompleteJobs();
    // Pairs that already overlap began without stay messages, so they have to be upgraded when a
    // listener appears.
    if (m_InScene && (newMask & (1u << (EngineMessages::OnTriggerStay.GetMessageID() & 31))))
        if (PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle))
            scene->UpgradeTriggerPairsToStay(*this);
    const uint32_t bits = ContactReportBits(newMask);
    for (physx::PxShape* shape : m_Actor->shapes())
    {
        physx::PxFilterData data = shape->getSimulationFilterData();
        // The low byte is kept and everything above it is replaced. A word of 0x21405 with new
        // bits 0x21c00 becomes 0x21c05.
        const uint32_t word0 = (data.word0 & 0xff) | bits;
        // Writing filter data makes the kit do work, so shapes whose bits stay the same are left
        // alone.
        if (word0 == data.word0)
            continue;
        data.word0 = word0;
        shape->setSimulationFilterData(data);
    }
}

Transform* Rigidbody::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// --- Actor --------------------------------------------------------------------------------------

void Rigidbody::CreateActor(bool inScene)
{
    CompleteJobs();
    // An actor in the wanted state is kept. Any other change of state is made by building a new
    // actor and copying the old one's state across.
    if (m_Actor != nullptr && m_InScene == inScene)
        return;
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    // Without the kit or a game object nothing changes, so callers must test m_Actor afterwards.
    if (context.m_Physics == nullptr || GetGameObjectPtr() == nullptr)
        return;
    PhysicsManager& manager = GetPhysicsManager();
    physx::PxRigidActor* actor = context.m_Physics->createRigidDynamic(physx::PxTransform());
    actor->setSolverIterationCounts(static_cast<uint32_t>(manager.GetSettings().m_DefaultSolverIterations),
                                    static_cast<uint32_t>(manager.GetSettings().m_DefaultSolverVelocityIterations));
    actor->setSleepThreshold(manager.GetSleepThreshold());
    actor->userData = this;
    // Both flags start cleared and at most one is set below. A kinematic body gets the speculative
    // kind, since the kit doesn't allow swept detection on kinematic actors.
    actor->setRigidBodyFlag(physx::eENABLE_CCD, false);
    actor->setRigidBodyFlag(physx::eENABLE_SPECULATIVE_CCD, false);
    if (m_CollisionDetection == kContinuous || m_CollisionDetection == kContinuousDynamic)
        actor->setRigidBodyFlag(m_IsKinematic ? physx::eENABLE_SPECULATIVE_CCD : physx::eENABLE_CCD, true);
    else if (m_CollisionDetection == kContinuousSpeculative)
        actor->setRigidBodyFlag(physx::eENABLE_SPECULATIVE_CCD, true);

    if (physx::PxRigidActor* previous = m_Actor)
    {
        // All state is read into locals here because the old actor is freed before the new one is
        // filled.
        const physx::PxTransform pose = previous->getGlobalPose();
        const physx::PxTransform massPose = previous->getCMassLocalPose();
        const physx::PxVec3 tensor = previous->getMassSpaceInertiaTensor();
        const physx::PxVec3 velocity = previous->getLinearVelocity();
        const physx::PxVec3 angular = previous->getAngularVelocity();
        uint32_t positionIterations = 0, velocityIterations = 0;
        previous->getSolverIterationCounts(positionIterations, velocityIterations);
        const float sleepThreshold = previous->getSleepThreshold();
        const float maxAngular = previous->getMaxAngularVelocity();
        const float maxDepenetration = previous->getMaxDepenetrationVelocity();
        const float mass = previous->getMass();
        const uint32_t actorFlags = previous->getActorFlags();
        const uint32_t bodyFlags = previous->getRigidBodyFlags();
        const float linearDamping = previous->getLinearDamping();
        const float angularDamping = previous->getAngularDamping();
        // The colliders are collected while the shapes still exist; the release frees the shapes
        // and tells the colliders to forget them.
        dynamic_array<Collider*> colliders(kMemTempAlloc);
        for (physx::PxShape* shape : previous->shapes())
            if (Collider* collider = static_cast<Collider*>(shape->userData))
                colliders.push_back(collider);
        // Resets m_Actor, m_InScene and the handle, so the new values can be assigned only
        // afterwards. The transform interest is kept because the body lives on.
        ReleaseActor(true);
        m_Actor = actor;
        m_InScene = inScene;
        // The false here and in the velocity calls below stops the copy from waking the actor.
        actor->setGlobalPose(pose, false);
        actor->setMass(mass);
        actor->setLinearDamping(linearDamping);
        actor->setAngularDamping(angularDamping);
        actor->setActorFlag(physx::eDISABLE_GRAVITY, (actorFlags & physx::eDISABLE_GRAVITY) != 0);
        actor->setRigidBodyFlag(physx::eKINEMATIC, (bodyFlags & physx::eKINEMATIC) != 0);
        actor->setMassSpaceInertiaTensor(tensor);
        // Tensor and mass frame belong together: the tensor is expressed along the axes of this
        // pose.
        actor->setCMassLocalPose(massPose);
        actor->setLinearVelocity(velocity, false);
        actor->setAngularVelocity(angular, false);
        // Replaces the defaults set at creation, since the counts live only on the actor and would
        // otherwise be lost.
        actor->setSolverIterationCounts(positionIterations, velocityIterations);
        actor->setSleepThreshold(sleepThreshold);
        actor->setMaxAngularVelocity(maxAngular);
        actor->setMaxDepenetrationVelocity(maxDepenetration);
        // Shapes are rebuilt on the new actor only when it is to be simulated; on re-activation
        // AwakeFromLoad makes the colliders do it.
        if (inScene)
            for (Collider* collider : colliders)
                collider->RecreateIfActive(nullptr);
    }
    else
    {
        m_Actor = actor;
        m_InScene = inScene;
        if (Transform* transform = GetTransformPtr())
            actor->setGlobalPose(physx::PxTransform(ToPx(transform->GetPosition()), ToPx(transform->GetRotation())),
                                 false);
        // A placeholder until UpdateMassDistribution can work out the inertia from the shapes.
        actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        actor->setMass(m_Mass);
        actor->setLinearDamping(m_Drag);
        actor->setAngularDamping(m_AngularDrag);
        actor->setActorFlag(physx::eDISABLE_GRAVITY, !m_UseGravity);
        actor->setRigidBodyFlag(physx::eKINEMATIC, m_IsKinematic);
        // The continuous flags were set from this mode above, so the record matches the actor.
        m_AppliedCollisionDetection = m_CollisionDetection;
    }
    if (inScene)
    {
        PhysicsScene* scene = manager.GetPhysicsSceneForGameObject(*GetGameObjectPtr());
        if (scene != nullptr && scene->GetKitScene() != nullptr)
        {
            scene->GetKitScene()->addActor(*actor);
            // LinkInterpolation finds its scene by this handle, so it has to be set before the
            // call at the end.
            m_SceneHandle = scene->GetHandle();
            scene->LinkBody(*this);
        }
        else
            m_InScene = false;
    }
    LinkInterpolation();
}

// Unlinks the body from the scene's lists, frees the actor and resets the scene state. It may be
// called without an actor; the lists are still left, because their links are part of this object.
void Rigidbody::ReleaseActor(bool keepTransformInterest)
{
    m_DepthLink.Unlink();
    m_InterpolationNode.m_Link.Unlink();
    // No actor is left to lag behind, so the applied copies return to the wanted values.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_AppliedDetectCollisions = m_DetectCollisions;
    if (m_Actor == nullptr)
        return;
    // Callers pass true when the transform may be gone or when another actor follows at once.
    if (!keepTransformInterest)
        GetPhysicsManager().SetRigidbodyTransformInterest(*this, false);
    // The shapes go with the actor; their colliders must not keep pointers to them.
    for (physx::PxShape* shape : m_Actor->shapes())
        if (Collider* collider = static_cast<Collider*>(shape->userData))
            collider->ShapeGone();
    // A released kit scene lets go of its actors, so the actor is ours to free either way.
    m_Actor->release();
    // Cleared together, so a second release stops at the null test and lookups by handle find no
    // scene.
    m_Actor = nullptr;
    m_InScene = false;
    m_SceneHandle = -1;
}

// Walks the actor's own shape list, so a visitor must not add or remove shapes.
void Rigidbody::ForEachShape(void (*visit)(physx::PxShape&, void*), void* userData) const
{
    if (m_Actor == nullptr)
        return;
    for (physx::PxShape* shape : m_Actor->shapes())
        visit(*shape, userData);
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr)
        return;
    // Forces don't turn or push a kinematic body, so only its mass is kept current and no inertia
    // is derived.
    if (m_IsKinematic)
    {
        m_Actor->setMass(m_Mass);
        return;
    }
    // With both centre and tensor given by the caller there is nothing to derive; SetMass then
    // writes the mass itself.
    if (!m_ImplicitCom && !m_ImplicitTensor)
        return;
    const std::vector<physx::PxShape*>& shapes = m_Actor->shapes();
    // Triggers add no mass, so a body with only triggers is handled like one without shapes.
    const bool solid =
        std::any_of(shapes.begin(), shapes.end(), [](const physx::PxShape* shape) { return !shape->isTrigger(); });
    if (solid)
    {
        // Saved first because the kit call below overwrites the mass frame and the tensor.
        const physx::PxTransform massPose = m_Actor->getCMassLocalPose();
        const physx::PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        // A null centre asks the kit to compute one from the shapes; a given centre is kept and
        // the inertia is taken about it.
        physx::PxRigidBodyExt::setMassAndUpdateInertia(*m_Actor, m_Mass, m_ImplicitCom ? nullptr : &massPose.p);
        if (!m_ImplicitTensor)
        {
            physx::PxTransform pose = m_Actor->getCMassLocalPose();
            // The given tensor is valid only along its own axes, so its rotation is restored with
            // it while the newly computed centre stays.
            pose.q = massPose.q;
            m_Actor->setCMassLocalPose(pose);
            m_Actor->setMassSpaceInertiaTensor(tensor);
        }
    }
    else
    {
        // Nothing solid means no volume to measure, so the centre falls back to the body's origin
        // and the tensor to ones, each only if it is implicit.
        if (m_ImplicitCom)
        {
            physx::PxTransform pose = m_Actor->getCMassLocalPose();
            pose.p = physx::PxVec3();
            m_Actor->setCMassLocalPose(pose);
        }
        if (m_ImplicitTensor)
        {
            m_Actor->setMass(m_Mass);
            m_Actor->setMassSpaceInertiaTensor(physx::PxVec3(1.0f, 1.0f, 1.0f));
        }
    }
    // The new tensor has lost the zeros that freeze rotation, so they have to be put back.
    if (m_Constraints != 0)
        ApplyConstraints();
}

// --- Settings -----------------------------------------------------------------------------------

void Rigidbody::SetMass(float mass)
{
    CompleteJobs();
    // NaN fails every ordinary comparison, hence the extra self test that sends it to the minimum.
    // Zero becomes 1e-7 and 5e9 becomes 1e9.
    m_Mass = mass < kMinMass || !(mass == mass) ? kMinMass : std::min(mass, kMaxMass);
    if (m_Actor == nullptr)
        return;
    // An implicit tensor depends on the mass and is computed again; a given one stays as it is.
    if (m_ImplicitTensor)
        UpdateMassDistribution();
    else
        m_Actor->setMass(m_Mass);
}

void Rigidbody::SetDrag(float drag)
{
    CompleteJobs();
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    CompleteJobs();
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetUseGravity(bool use)
{
    CompleteJobs();
    if (m_Actor != nullptr)
    {
        // A sleeping body would hang in the air when gravity returns, so it is woken. The test
        // needs the old value, which is why the field is written last.
        if (use && !m_UseGravity)
            WakeUp();
        m_Actor->setActorFlag(physx::eDISABLE_GRAVITY, !use);
    }
    m_UseGravity = use;
}

// Needs an actor; callers check. Clearing both flags first keeps a former mode from staying on
// beside the new one.
void Rigidbody::ApplyContinuousFlags(int mode)
{
    m_Actor->setRigidBodyFlag(physx::eENABLE_CCD, false);
    m_Actor->setRigidBodyFlag(physx::eENABLE_SPECULATIVE_CCD, false);
    if (mode == kContinuous || mode == kContinuousDynamic)
        m_Actor->setRigidBodyFlag(m_IsKinematic ? physx::eENABLE_SPECULATIVE_CCD : physx::eENABLE_CCD, true);
    else if (mode == kContinuousSpeculative)
        m_Actor->setRigidBodyFlag(physx::eENABLE_SPECULATIVE_CCD, true);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    // Stored before the early return, so a body without an actor remembers it and CreateActor can
    // use it.
    m_IsKinematic = kinematic;
    if (m_Actor == nullptr || m_Actor->isKinematic() == kinematic)
        return;
    CompleteJobs();
    // Must come before the kinematic flag is raised, because the kit refuses that flag while swept
    // detection is on.
    if (kinematic && (m_CollisionDetection == kContinuous || m_CollisionDetection == kContinuousDynamic))
    {
        WarningStringObject(kKinematicContinuousWarning, GetInstanceID());
        ApplyContinuousFlags(kContinuousSpeculative);
    }
    m_Actor->setRigidBodyFlag(physx::eKINEMATIC, kinematic);
    LinkInterpolation();
    // Mass is handled differently for the two kinds, so a body that turns dynamic needs its
    // inertia worked out here.
    UpdateMassDistribution();
    // Reads the result back, so the field tells what the actor accepted.
    m_IsKinematic = m_Actor->isKinematic();
    m_KinematicTargetFromTransform = kinematic;
    // The body may have nothing left to hold it up and must not stay asleep where it was.
    if (!kinematic)
        WakeUp();
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    CompleteJobs();
    if ((mode == kContinuous || mode == kContinuousDynamic) && m_IsKinematic)
    {
        WarningStringObject(kKinematicContinuousWarning, GetInstanceID());
        // The replaced mode is what gets stored below, so the field afterwards shows the
        // speculative mode too.
        mode = kContinuousSpeculative;
    }
    // Compares with what was applied, not with the field, because loading can change the field
    // without reaching the actor.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    ApplyContinuousFlags(mode);
    ForEachShape(&SetShapeContinuous, &mode);
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    CompleteJobs();
    if (detect == m_AppliedDetectCollisions)
        return;
    m_DetectCollisions = m_AppliedDetectCollisions = detect;
    // The colliders take the opposite sense, and the visitor needs an address to read it from.
    bool disabled = !detect;
    ForEachShape(&SetShapeCollisionsDisabled, &disabled);
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    CompleteJobs();
    if (constraints == m_Constraints)
        return;
    // True when an axis is set free: from 6 to 4 leaves 2 and wakes the body, while from 4 to 6
    // leaves 0 and lets it sleep.
    if ((m_Constraints & ~constraints) != 0)
        WakeUp();
    m_Constraints = constraints;
    // Uses the field just written. With an implicit tensor the inertia is computed afresh, so a
    // freed rotation axis gets its value back before the remaining ones are frozen.
    UpdateMassDistribution();
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    CompleteJobs();
    // Cleared before the update below, which would otherwise replace the given centre with a
    // computed one.
    m_ImplicitCom = false;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getCMassLocalPose();
    pose.p = ToPx(center);
    m_Actor->setCMassLocalPose(pose);
    // An implicit tensor has to be taken about the new centre.
    UpdateMassDistribution();
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    CompleteJobs();
    m_ImplicitTensor = false;
    // The negated form also refuses NaN. Zero is refused because the kit reads it as infinite
    // inertia, which is how ApplyConstraints freezes an axis.
    if (!(tensor.x > kMinInertia && tensor.y > kMinInertia && tensor.z > kMinInertia))
    {
        ErrorStringObject("Inertia tensor must be larger then zero in all coordinates.", GetInstanceID());
        return;
    }
    if (m_Actor != nullptr)
        m_Actor->setMassSpaceInertiaTensor(ToPx(tensor));
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    CompleteJobs();
    m_ImplicitTensor = false;
    if (m_Actor == nullptr)
        return;
    physx::PxTransform pose = m_Actor->getCMassLocalPose();
    // Only the axes of the tensor turn; the centre shares this pose and is kept.
    pose.q = ToPx(rotation);
    m_Actor->setCMassLocalPose(pose);
}

void Rigidbody::SetSolverIterations(int iterations)
{
    SetIterationCount(iterations, false);
}

void Rigidbody::SetSolverVelocityIterations(int iterations)
{
    SetIterationCount(iterations, true);
}

void Rigidbody::SetIterationCount(int iterations, bool velocityCount)
{
    CompleteJobs();
    if (m_Actor == nullptr)
        return;
    // The kit takes both counts in one call, so the current pair is read and one of them replaced.
    uint32_t counts[2] = {0, 0};
    m_Actor->getSolverIterationCounts(counts[0], counts[1]);
    // Limited to 1 to 255: 0 becomes 1 and 300 becomes 255.
    counts[velocityCount ? 1 : 0] = static_cast<uint32_t>(std::min(std::max(iterations, 1), 255));
    m_Actor->setSolverIterationCounts(counts[0], counts[1]);
}

void Rigidbody::WakeUp()
{
    // The kit allows waking only for a dynamic actor inside a scene, so the other cases are
    // filtered out here.
    if (m_Actor != nullptr && m_InScene && !m_Actor->isKinematic() && m_Actor->isSleeping())
        m_Actor->wakeUp();
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = static_cast<uint8_t>(mode);
    LinkInterpolation();
}

// Decides in one place whether the body belongs in the scene's interpolation list, so it is called
// after each change of actor, kind or mode and may be repeated.
void Rigidbody::LinkInterpolation()
{
    PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle);
    if (m_Actor != nullptr && m_InScene && scene != nullptr && m_Interpolate != kNoInterpolation)
    {
        if (!m_InterpolationNode.m_Link.IsLinked())
        {
            // A fresh entry carries the same mark as a body that has just jumped. It is set only
            // on linking, so repeated calls don't disturb a running entry.
            m_InterpolationNode.m_Skip = true;
            scene->GetInterpolationList().PushFront(m_InterpolationNode.m_Link);
        }
    }
    else
        m_InterpolationNode.m_Link.Unlink();
}

// --- Poses and motion ---------------------------------------------------------------------------

Vector3f Rigidbody::GetPosition() const
{
    // Without an actor the stored pose answers; with one, transform edits are brought in first so
    // that the caller sees them.
    if (m_Actor == nullptr)
        return m_Position;
    GetPhysicsManager().AutoSyncTransforms();
    return FromPx(m_Actor->getGlobalPose().p);
}

Quaternionf Rigidbody::GetRotation() const
{
    if (m_Actor == nullptr)
        return m_Rotation;
    GetPhysicsManager().AutoSyncTransforms();
    return FromPx(m_Actor->getGlobalPose().q);
}

void Rigidbody::SetPositionWithFlags(const Vector3f& position, bool teleport, bool fromTransform)
{
    if (m_Actor == nullptr)
    {
        m_Position = position;
        return;
    }
    // Starts from the current pose so that the rotation stays as it was.
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.p = ToPx(position);
    ApplyPose(pose, true, teleport, fromTransform);
}

// Needs an actor. positionChanged tells which half of the pose is new, so that a kinematic body's
// pending target keeps its other half.
void Rigidbody::ApplyPose(const physx::PxTransform& pose, bool positionChanged, bool teleport, bool fromTransform)
{
    CompleteJobs();
    if (m_Actor->isKinematic())
    {
        if (positionChanged)
            SetKinematicTargetPosition(FromPx(pose.p));
        else
            SetKinematicTargetRotation(FromPx(pose.q));
        // Records whether the target came from the transform or from a direct call.
        m_KinematicTargetFromTransform = fromTransform;
    }
    else
        m_InterpolationNode.m_Skip = true;
    // Takes effect at once; a kinematic body without teleport has only its target and moves there
    // during the step.
    if (teleport)
        m_Actor->setGlobalPose(pose);
}

void Rigidbody::SetRotationWithFlags(const Quaternionf& rotation, bool teleport, bool fromTransform)
{
    // Checked before anything is stored, so a refused rotation leaves the body unchanged.
    if (!IsUnitLength(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
    {
        m_Rotation = rotation;
        return;
    }
    physx::PxTransform pose = m_Actor->getGlobalPose();
    pose.q = ToPx(rotation);
    ApplyPose(pose, false, teleport, fromTransform);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr)
    {
        // Held back with a flag until ApplyKinematicTargets, so GetPosition still gives the old
        // place.
        m_TargetPosition = position;
        m_HasTargetPosition = true;
        return;
    }
    CompleteJobs();
    if (m_Actor->isKinematic())
    {
        // A target lets the step move the body there and push what is in the way, which a direct
        // pose change doesn't do.
        SetKinematicTargetPosition(position);
        m_KinematicTargetFromTransform = false;
        return;
    }
    // Keeps the rotation and, unlike ApplyPose, leaves the interpolation entry unmarked.
    m_Actor->setGlobalPose(physx::PxTransform(ToPx(position), m_Actor->getGlobalPose().q));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!IsUnitLength(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    if (m_Actor == nullptr)
    {
        m_TargetRotation = rotation;
        m_HasTargetRotation = true;
        return;
    }
    CompleteJobs();
    if (m_Actor->isKinematic())
    {
        SetKinematicTargetRotation(rotation);
        m_KinematicTargetFromTransform = false;
        return;
    }
    m_Actor->setGlobalPose(physx::PxTransform(m_Actor->getGlobalPose().p, ToPx(rotation)));
}

// Serves bodies without an actor: targets set by MovePosition and MoveRotation become the stored
// pose. Clearing the flags makes each target count once, and a half that wasn't set stays as it
// is.
void Rigidbody::ApplyKinematicTargets()
{
    if (m_HasTargetPosition)
        m_Position = m_TargetPosition;
    if (m_HasTargetRotation)
        m_Rotation = m_TargetRotation;
    m_HasTargetPosition = false;
    m_HasTargetRotation = false;
}

void Rigidbody::SetKinematicTargetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    physx::PxTransform target;
    // A pending target is extended, not replaced, so a position and a rotation set before the same
    // step both count. With none pending, the actor's pose supplies the other half.
    if (!m_Actor->getKinematicTarget(target))
        target = m_Actor->getGlobalPose();
    target.p = ToPx(position);
    m_Actor->setKinematicTarget(target);
}

void Rigidbody::SetKinematicTargetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !m_InScene)
        return;
    physx::PxTransform target;
    if (!m_Actor->getKinematicTarget(target))
    {
        // The position half comes from the actor here, so waiting transform edits must reach it
        // first.
        GetPhysicsManager().AutoSyncTransforms();
        target = m_Actor->getGlobalPose();
    }
    target.q = ToPx(rotation);
    m_Actor->setKinematicTarget(target);
}

Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getLinearVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    CompleteJobs();
    // Frozen axes are zeroed here, so a caller can't set a body moving along them.
    if (m_Actor != nullptr)
        m_Actor->setLinearVelocity(ToPx(ZeroFrozen(velocity, m_Constraints, kFreezePositionX)));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? FromPx(m_Actor->getAngularVelocity()) : Vector3f(0.0f, 0.0f, 0.0f);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    CompleteJobs();
    if (m_Actor != nullptr)
        m_Actor->setAngularVelocity(ToPx(ZeroFrozen(velocity, m_Constraints, kFreezeRotationX)));
}

namespace
{
// Reduces four modes to the two that addForceAtPos accepts, by scaling with mass. An acceleration
// of 3 on mass 2 becomes a force of 6; a velocity change of 5 becomes an impulse of 10, which the
// kit divides by the mass again. Unknown modes count as a force.
physx::PxForceMode ConvertForceMode(Vector3f& force, int mode, float mass)
{
    switch (mode)
    {
        case Rigidbody::kImpulse:
            return physx::PxForceMode::eIMPULSE;
        case Rigidbody::kVelocityChange:
            force = force * mass;
            return physx::PxForceMode::eIMPULSE;
        case Rigidbody::kAcceleration:
            force = force * mass;
            return physx::PxForceMode::eFORCE;
        default:
            return physx::PxForceMode::eFORCE;
    }
}
} // namespace

bool Rigidbody::PrepareForce(Vector3f& force, int mode, int& kitMode)
{
    // A zero force stops here, so it doesn't wake a sleeping body, and the wait for jobs is saved
    // as well.
    if (m_Actor == nullptr || !m_InScene || (force.x == 0.0f && force.y == 0.0f && force.z == 0.0f))
        return false;
    CompleteJobs();
    if (m_Actor->isKinematic())
        return false;
    // May scale `force` in place, which is why the callers pass a copy.
    kitMode = static_cast<int>(ConvertForceMode(force, mode, m_Mass));
    return true;
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    Vector3f converted = force;
    int kitMode = 0;
    if (PrepareForce(converted, mode, kitMode))
        m_Actor->addForce(ToPx(converted), static_cast<physx::PxForceMode>(kitMode));
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    Vector3f converted = force;
    int kitMode = 0;
    if (PrepareForce(converted, mode, kitMode))
        physx::PxRigidBodyExt::addForceAtPos(*m_Actor, ToPx(converted), ToPx(position),
                                             static_cast<physx::PxForceMode>(kitMode));
}

void Rigidbody::SetPoseFromTransform()
{
    CompleteJobs();
    Transform* transform = GetTransformPtr();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const physx::PxTransform pose(ToPx(transform->GetPosition()), ToPx(transform->GetRotation()));
    if (m_Actor->isKinematic())
    {
        // Target and pose are set to the same place, so the next step has no distance to cover and
        // gives the body no speed.
        if (m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_KinematicTargetFromTransform = true;
    }
    m_Actor->setGlobalPose(pose);
}

void Rigidbody::TransformChanged(bool teleport)
{
    Transform* transform = GetTransformPtr();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const physx::PxTransform pose(ToPx(transform->GetPosition()), ToPx(transform->GetRotation()));
    if (m_Actor->isKinematic())
    {
        physx::PxTransform current;
        // Compared with the pending target where there is one, since that is where the body is
        // already going.
        if (!m_Actor->getKinematicTarget(current))
            current = m_Actor->getGlobalPose();
        if ((!SamePosition(current.p, pose.p) || !SameRotation(current.q, pose.q)) && m_InScene)
            m_Actor->setKinematicTarget(pose);
        m_KinematicTargetFromTransform = true;
    }
    else
        m_InterpolationNode.m_Skip = true;
    const physx::PxTransform actorPose = m_Actor->getGlobalPose();
    // Setting a pose wakes the actor, so differences within rounding are ignored and a resting
    // body stays asleep.
    if (teleport && (!SamePosition(actorPose.p, pose.p) || !SameRotation(actorPose.q, pose.q)))
        m_Actor->setGlobalPose(pose);
}

void Rigidbody::ApplyConstraints()
{
    CompleteJobs();
    Transform* transform = GetTransformPtr();
    if (m_Actor == nullptr || transform == nullptr)
        return;
    const physx::PxTransform massPose = m_Actor->getCMassLocalPose();
    const physx::PxTransform transformPose(ToPx(transform->GetPosition()), ToPx(transform->GetRotation()));
    const physx::PxTransform actorPose = m_Actor->getGlobalPose();
    physx::PxVec3 velocity = m_Actor->getLinearVelocity();

    // Positions are held at the centre of mass: `center` is where the actor has it now, `held`
    // where the transform puts it. With Y frozen, a centre at (0.1, 4.9, 0) and a held one at (0,
    // 5, 0) give (0.1, 5, 0).
    physx::PxVec3 center = actorPose.transform(massPose.p);
    const physx::PxVec3 held = transformPose.transform(massPose.p);
    for (int axis = 0; axis < 3; ++axis)
        if (m_Constraints & (kFreezePositionX << axis))
        {
            center[axis] = held[axis];
            velocity[axis] = 0.0f;
        }
    // A kinematic actor takes no velocity, and the false keeps a sleeping body asleep.
    if (!m_Actor->isKinematic())
        m_Actor->setLinearVelocity(velocity, false);

    if (m_Constraints & kFreezeRotation)
    {
        // Freezing works in the mass frame: a zero inertia component is infinite inertia there.
        const physx::PxQuat frame = actorPose.q * massPose.q;
        // Brought into the mass frame so that its components line up with those of the tensor.
        physx::PxVec3 angular = frame.rotateInv(m_Actor->getAngularVelocity());
        physx::PxVec3 tensor = m_Actor->getMassSpaceInertiaTensor();
        bool changed = false;
        // An axis that is already zero is passed over, so a repeated call writes nothing and
        // doesn't wake the body.
        for (int axis = 0; axis < 3; ++axis)
            if ((m_Constraints & (kFreezeRotationX << axis)) && tensor[axis] > 0.0f)
            {
                tensor[axis] = 0.0f;
                angular[axis] = 0.0f;
                changed = true;
            }
        if (changed)
        {
            m_Actor->setMassSpaceInertiaTensor(tensor);
            if (!m_Actor->isKinematic())
                m_Actor->setAngularVelocity(frame.rotate(angular));
        }
    }
    // Goes back from the centre to the actor's origin: a centre at (0, 5, 0) with an offset of (0,
    // 1, 0) and no rotation gives (0, 4, 0).
    const physx::PxVec3 position = center - actorPose.q.rotate(massPose.p);
    // The rotation is left where it is; only turning on is prevented. Again the body isn't woken.
    m_Actor->setGlobalPose(physx::PxTransform(position, actorPose.q), false);
}
