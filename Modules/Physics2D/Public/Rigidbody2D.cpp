/*
 * Keeps a component's serialized motion settings and its solver body in step, creating the body
 * from the settings and the transform and tearing it down again. Setters store the value first and
 * then push it to the body if there is one, so a change made without a body takes effect when
 * Create runs. AwakeFromLoad is where loaded values reach a live body. Changes of mass or type
 * lead back to UpdateConstraints, which rebuilds the hidden joints that hold a frozen axis. Body
 * creation and joint rebuilding are skipped while the solver world is locked, and m_PhysicsScene
 * is set and cleared together with the body.
 */
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include <algorithm>
#include <cmath>
#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Modules/Physics2D/PhysicsContacts2D.h"
#include "Modules/Physics2D/Public/Collider2D.h"
#include "Modules/Physics2D/Solver/p2Contact.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2WheelJoint.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Initialized for its side effect: the hooks are handed over during static initialization. The
// constructor names this constant so that it counts as used.
const bool s_Rigidbody2DHooksSet =
    SetNativeClassHooks(TypeRecords::Rigidbody2D,
                        NativeClassHooks{&NativeObjectFactory<Rigidbody2D>, static_cast<int32_t>(sizeof(Rigidbody2D)),
                                         &Rigidbody2D::InitializeClass, nullptr, nullptr});

constexpr float kMaxValue = 1000000.0f;

// NaN fails every comparison, so the negated test sends it to low instead of letting it through:
// with limits 0.0001 and 1000000, NaN gives 0.0001 and 2000000 gives 1000000.
float ClampRange(float value, float low, float high)
{
    if (!(value >= low))
        return low;
    return value > high ? high : value;
}

// Any value that is neither dynamic nor kinematic ends up as a static solver body, so an
// unexpected number cannot yield an invalid solver type.
p2BodyType SolverType(int32_t bodyType)
{
    return bodyType == kBodyDynamic ? p2_dynamicBody : (bodyType == kBodyKinematic ? p2_kinematicBody : p2_staticBody);
}

void OnLayersChanged(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    // The layer decides what the body collides with: its contacts are filtered again once it is awake.
    if (p2Body* body = static_cast<Rigidbody2D*>(receiver)->GetBody())
        body->Wake();
}

// The message carries a pointer to the motion data, and a null pointer is ignored. The cast of the
// receiver relies on InitializeClass registering this callback for the Rigidbody2D type.
void OnAnimatorMoveBuiltin(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    if (RootMotionData* motion = static_cast<RootMotionData*>(data.GetPointer()))
        static_cast<Rigidbody2D*>(receiver)->ApplyAnimatorMove(*motion);
}

// Clears the awake flag and every motion the body carries.
void PutToSleep(p2Body& body)
{
    body.SetAwake(false);
}
} // namespace

// Takes the turn about z from the quaternion in radians; x and y are ignored. A quaternion and its
// negative are the same rotation, so the sign is flipped to make w non-negative, which keeps the
// result between -pi and pi. For z = 0.7071 and w = -0.7071 the flip gives 2 * atan2(-0.7071,
// 0.7071), or -90 degrees; without it the answer would be 270.
float PlanarAngle2D(const Quaternionf& rotation)
{
    float z = rotation.z;
    float w = rotation.w;
    if (w < 0.0f)
    {
        z = -z;
        w = -w;
    }
    return 2.0f * std::atan2(z, w);
}

// No solver body is made here; m_Body stays null until Create succeeds, and the methods that touch
// the body test for that. The field defaults match those in ResetFields, so change both together.
Rigidbody2D::Rigidbody2D(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), m_Mass(1.0f), m_LinearDrag(0.0f), m_AngularDrag(0.05f), m_GravityScale(1.0f),
      m_Simulated(true), m_UseAutoMass(false), m_UseFullKinematicContacts(false), m_Constraints(0),
      m_Interpolate(kInterpolateNone), m_SleepingMode(kSleepStartAwake), m_CollisionDetection(kCollisionDiscrete),
      m_BodyType(kBodyDynamic), m_Material(), m_Body(nullptr), m_FreezePositionXJoint(nullptr),
      m_FreezePositionYJoint(nullptr), m_SceneNode(this), m_ParentRigidbody(nullptr), m_PhysicsScene(nullptr)
{
    (void)s_Rigidbody2DHooksSet;
    m_Interpolation.owner = this;
}

// Returns at once inside DestroyBody if Deactivate has already removed the body. Otherwise joints
// are told to forget their references, and the manager's transform interest is left as it is.
Rigidbody2D::~Rigidbody2D()
{
    DestroyBody(true, false);
}

const Vuruz::Type* Rigidbody2D::GetType() const
{
    return &TypeRecords::Rigidbody2D;
}

const Vuruz::Type* Rigidbody2D::GetStaticType()
{
    return &TypeRecords::Rigidbody2D;
}

void Rigidbody2D::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeRecords::Rigidbody2D, EngineMessages::OnLayersChanged, &OnLayersChanged,
                                    nullptr);
    handler.RegisterMessageCallback(&TypeRecords::Rigidbody2D, EngineMessages::OnAnimatorMoveBuiltin,
                                    &OnAnimatorMoveBuiltin, nullptr);
}

Transform* Rigidbody2D::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

// Resets the stored settings and leaves a live body untouched. The body picks them up when
// AwakeFromLoad pushes the fields or Create builds a new one.
void Rigidbody2D::ResetFields()
{
    Component::ResetFields();
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_Simulated = true;
    m_UseAutoMass = false;
    m_UseFullKinematicContacts = false;
    m_Constraints = 0;
    m_Interpolate = kInterpolateNone;
    m_SleepingMode = kSleepStartAwake;
    m_CollisionDetection = kCollisionDiscrete;
    m_BodyType = kBodyDynamic;
    m_Material = PPtr<PhysicsMaterial2D>();
}

// The enum checks cast to unsigned so that one comparison catches both ends: -1 becomes
// 4294967295, which is above the limit, and falls back to the default.
void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    m_Mass = ClampRange(m_Mass, 0.0001f, kMaxValue);
    m_LinearDrag = ClampRange(m_LinearDrag, 0.0f, kMaxValue);
    m_AngularDrag = ClampRange(m_AngularDrag, 0.0f, kMaxValue);
    m_GravityScale = ClampRange(m_GravityScale, -kMaxValue, kMaxValue);
    if (static_cast<uint32_t>(m_Interpolate) >= 3)
        m_Interpolate = kInterpolateNone;
    if (static_cast<uint32_t>(m_SleepingMode) >= 3)
        m_SleepingMode = kSleepStartAwake;
    if (static_cast<uint32_t>(m_CollisionDetection) >= 2)
        m_CollisionDetection = kCollisionDiscrete;
    if (static_cast<uint32_t>(m_BodyType) >= 3)
        m_BodyType = kBodyDynamic;
}

// The order of these calls is the layout of the binary stream, so reordering them would misread
// existing data. Align closes the run of three bools before the floats begin.
template <class TransferFunction> void Rigidbody2D::TransferFields(TransferFunction& transfer)
{
    Component::TransferFields(transfer);
    transfer.Transfer(m_BodyType, "m_BodyType", 0x800000);
    transfer.Transfer(m_Simulated, "m_Simulated");
    transfer.Transfer(m_UseFullKinematicContacts, "m_UseFullKinematicContacts");
    transfer.Transfer(m_UseAutoMass, "m_UseAutoMass");
    transfer.Align();
    transfer.Transfer(m_Mass, "m_Mass");
    transfer.Transfer(m_LinearDrag, "m_LinearDrag");
    transfer.Transfer(m_AngularDrag, "m_AngularDrag");
    transfer.Transfer(m_GravityScale, "m_GravityScale");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    transfer.Transfer(m_SleepingMode, "m_SleepingMode");
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
    transfer.Transfer(m_Constraints, "m_Constraints", 0xC00000);
}

void Rigidbody2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}

void Rigidbody2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}

// A remap is concerned with object references, and the material is the one reference among this
// class's transferred fields, so the plain values are skipped.
void Rigidbody2D::Transfer(PPtrRemapTransfer& transfer)
{
    Component::TransferFields(transfer);
    transfer.Transfer(m_Material, "m_Material");
}

void Rigidbody2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// Reads data whose layout may differ from the current one. If the root cannot be opened the fields
// keep their values. Data of version 1 passes through both conversions below, since 1 is also at
// most 3.
void Rigidbody2D::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(kClassVersion);
    TransferFields(transfer);
    // The old single flags become the constraint bit and the body type; a missing one changes nothing.
    if (transfer.IsVersionAtMost(1))
    {
        // The local starts from the current bit, so when the old field is absent the same bit is
        // written back.
        bool fixedAngle = (m_Constraints & kFreezeRotation) != 0;
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        m_Constraints = fixedAngle ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation);
    }
    if (transfer.IsVersionAtMost(3))
    {
        bool isKinematic = m_BodyType == kBodyKinematic;
        const int32_t before = m_BodyType;
        transfer.Transfer(isKinematic, "m_IsKinematic");
        // A false flag must not turn every body dynamic: kinematic becomes dynamic, while a static
        // body stays static because before was not kinematic.
        if (isKinematic)
            m_BodyType = kBodyKinematic;
        else if (before == kBodyKinematic)
            m_BodyType = kBodyDynamic;
    }
    transfer.EndTransfer();
}

template void Rigidbody2D::TransferFields(BinaryStreamWriteTransfer&);
template void Rigidbody2D::TransferFields(BinaryStreamReadTransfer&);
template void Rigidbody2D::TransferFields(TypeTreeGenerateTransfer&);
template void Rigidbody2D::TransferFields(ConvertingReadTransfer&);

// Works from the record alone: previous and target are set to current, so no movement is left to
// interpolate between them. It does not read the transform, so a caller that needs a new pose must
// fill current first, as Create does.
void Rigidbody2D::TakeTransformPose()
{
    Rigidbody2DInterpolation& record = m_Interpolation;
    record.poseValid = false;
    record.previous = record.current;
    record.target = record.current;
}

// Safe to call repeatedly: with a body present it does nothing. Without a manager, a scene or an
// unlocked world it gives up silently and m_Body stays null; AwakeFromLoad tries again on its next
// call while the object is active.
void Rigidbody2D::Create()
{
    if (m_Body != nullptr)
        return;
    PhysicsManager2D* manager = GetPhysicsManager2D();
    if (manager == nullptr)
        return;
    PhysicsScene2D* scene = manager->GetPhysicsSceneForGameObject(GetGameObjectPtr());
    if (scene == nullptr || scene->GetWorld() == nullptr || scene->GetWorld()->IsLocked())
        return;
    m_PhysicsScene = scene;
    p2BodyDef def;
    def.type = SolverType(m_BodyType);
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    def.fixedRotation = (m_Constraints & kFreezeRotation) != 0;
    def.bullet = m_CollisionDetection == kCollisionContinuous;
    def.active = m_Simulated;
    def.userData = this;
    def.gravityScale = m_GravityScale;
    def.owner = this;
    // Static bodies start asleep whatever the sleeping mode says; the mode matters for the other
    // two types.
    if (def.type == p2_staticBody)
    {
        def.allowSleep = true;
        def.awake = false;
    }
    else
    {
        def.allowSleep = m_SleepingMode != kSleepNever;
        def.awake = m_SleepingMode != kSleepStartAsleep;
    }
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = GetTransformPtr();
    // Without an active object and a transform, the definition keeps its default pose. Position z
    // is kept in the record but has no place in the planar body.
    if (gameObject != nullptr && gameObject->IsActive() && transform != nullptr)
    {
        transform->GetPositionAndRotation(m_Interpolation.current.position, m_Interpolation.current.rotation);
        def.position = p2Vec2(m_Interpolation.current.position.x, m_Interpolation.current.position.y);
        def.angle = PlanarAngle2D(m_Interpolation.current.rotation);
    }
    // m_Body and m_PhysicsScene must both be set before the mass reset, because that reset calls
    // back into this class and UpdateConstraints needs the body and the scene's ground body to
    // build the freeze joints.
    m_Body = scene->GetWorld()->CreateBody(&def);
    m_Body->ResetMassData();
    TakeTransformPose();
    scene->AddRigidbody(*this);
    manager->AddRigidbodyTransformInterest(*this);
    UpdateParentRigidbody(nullptr);
}

// Takes everything attached to the body away before the body itself. The freeze joints go first
// through UpdateConstraints; their user data is null, so the loop over Joint2D objects would pass
// them by.
void Rigidbody2D::DestroyBody(bool forgetJointReferences, bool dropTransformInterest)
{
    if (m_Body == nullptr)
        return;
    UpdateConstraints(true);
    // Joints are gathered before any is destroyed, because destroying one unlinks its edge from
    // the list being walked.
    std::vector<Joint2D*> joints;
    for (p2JointEdge* edge = m_Body->m_jointList; edge != nullptr; edge = edge->next)
        if (Joint2D* joint = static_cast<Joint2D*>(edge->joint->m_userData))
            joints.push_back(joint);
    for (Joint2D* joint : joints)
        joint->DestroyJoint(forgetJointReferences);
    m_Body->GetWorld()->DestroyBody(m_Body);
    m_Body = nullptr;
    // The scene pointer is still needed for the removal here, so it is cleared last.
    if (m_PhysicsScene != nullptr)
        m_PhysicsScene->RemoveRigidbody(*this);
    PhysicsManager2D* manager = GetPhysicsManager2D();
    if (dropTransformInterest && manager != nullptr)
        manager->RemoveRigidbodyTransformInterest(*this);
    m_PhysicsScene = nullptr;
}

// Colliders are dealt with while the body still exists, since GetAttachedColliders finds them
// through its fixtures. If the whole object is gone or inactive their shapes are destroyed; if
// just this component goes, they are rebuilt with this body passed to Recreate. Joints keep their
// references when the object was merely made inactive.
void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    if (m_Body == nullptr || m_Body->GetWorld()->IsLocked())
        return;
    std::vector<Collider2D*> colliders;
    GetAttachedColliders(colliders);
    GameObject* gameObject = GetGameObjectPtr();
    const bool gone = gameObject == nullptr || !gameObject->IsActive();
    for (Collider2D* collider : colliders)
    {
        if (gone)
            collider->DestroyShapes(kColliderDeactivated, operation != kDeactivateGameObjectDestroyed);
        else
            collider->Recreate(this);
    }
    DestroyBody(operation != kDeactivateMadeInactive);
}

// The bits of mode select the stages. Mode 0 or 16 pushes the fields and refreshes the colliders,
// mode 8 pushes the fields and also sets the sleep state, and mode 4 skips the push but gathers
// colliders and refreshes them. The body is created first when it is missing, so the later stages
// have something to act on.
void Rigidbody2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Component::AwakeFromLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && m_Body == nullptr)
        Create();
    if ((mode & (1 | 2 | 4)) == 0)
    {
        if (m_Body != nullptr)
            m_Body->SetActive(m_Simulated);
        // The field already holds the loaded type, so SetBodyType would see no change; force makes
        // it update the solver anyway.
        SetBodyType(m_BodyType, true);
        // SetMass refuses with a warning under auto-mass, so that case resets the mass data
        // directly.
        if (m_UseAutoMass)
        {
            if (m_Body != nullptr)
                m_Body->ResetMassData();
        }
        else
            SetMass(m_Mass);
        m_LinearDrag = ClampRange(m_LinearDrag, 0.0f, kMaxValue);
        m_AngularDrag = ClampRange(m_AngularDrag, 0.0f, kMaxValue);
        // While a move is pending the solver's damping is left alone and just the stored value
        // changes; the same goes for rotation below.
        if (m_Body != nullptr && !m_Interpolation.movePositionPending)
            m_Body->m_linearDamping = m_LinearDrag;
        if (m_Body != nullptr && !m_Interpolation.moveRotationPending)
            m_Body->m_angularDamping = m_AngularDrag;
        SetGravityScale(m_GravityScale);
        TakeTransformPose();
        if (m_Body != nullptr)
            m_Body->SetBullet(m_CollisionDetection == kCollisionContinuous);
        SetSleepMode(m_SleepingMode);
        if (m_Body != nullptr && m_SleepingMode == kSleepNever)
            m_Body->Wake();
        else if ((mode & 8) != 0)
            SetAsleep(m_SleepingMode == kSleepStartAsleep);
    }
    if ((mode & 4) != 0 && gameObject != nullptr)
    {
        // Colliders that were placed on another body before this one existed move over.
        std::vector<Collider2D*> found;
        std::vector<Transform*> pending;
        if (Transform* transform = GetTransformPtr())
            pending.push_back(transform);
        // Walks the hierarchy with an explicit stack. Children of an inactive object are still
        // visited and tested on their own, and a nested body does not stop the walk. The list is
        // completed before the first collider is attached.
        while (!pending.empty())
        {
            Transform* transform = pending.back();
            pending.pop_back();
            GameObject* owner = transform->GetGameObjectPtr();
            if (owner != nullptr && owner->IsActive())
                for (size_t i = 0; i < owner->GetComponentCount(); ++i)
                {
                    Vuruz::Component* component = &owner->GetComponentAtIndex(i);
                    if (component->IsDerivedFrom(&TypeRecords::Collider2D) &&
                        static_cast<Collider2D*>(component)->IsAddedToManager())
                        found.push_back(static_cast<Collider2D*>(component));
                }
            for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
                pending.push_back(&transform->GetChild(i));
        }
        for (Collider2D* collider : found)
            collider->AttachToRigidbody();
    }
    if (mode == 0 || (mode & (4 | 16)) != 0)
    {
        RefreshColliders();
        UpdateParentRigidbody(nullptr);
    }
}

// The type is stored even when there is no body, so a later Create uses it. Force is for callers
// that have already written the field.
void Rigidbody2D::SetBodyType(int32_t type, bool force)
{
    const bool changed = type != m_BodyType;
    m_BodyType = type;
    if ((!changed && !force) || m_Body == nullptr)
        return;
    std::vector<Collider2D*> colliders;
    // One list, taken up front, serves both loops, because rebuilding a collider changes the
    // fixtures it was read from. Contact pairs are marked while the old fixtures still exist.
    GetAttachedColliders(colliders);
    if (m_PhysicsScene != nullptr && m_PhysicsScene->GetContacts() != nullptr)
        for (Collider2D* collider : colliders)
            m_PhysicsScene->GetContacts()->MarkPairsForRebuild(*collider);
    for (Collider2D* collider : colliders)
        collider->Recreate(nullptr);
    m_Body->SetType(SolverType(type));
    TakeTransformPose();
    FinishMovePosition();
    FinishMoveRotation();
    // Depends on the type set above: a body turned static loses its freeze joints, and one turned
    // dynamic or kinematic gets them from the stored bits.
    UpdateConstraints(false);
    RefreshColliders();
    UpdateParentRigidbody(nullptr);
}

// Teleport counts only when switching on. Pending moves are finished and the body is placed at the
// transform before it becomes active, so it joins the simulation at its new pose and not where it
// was switched off.
void Rigidbody2D::SetSimulated(bool simulated, bool teleport)
{
    m_Simulated = simulated;
    if (m_Body == nullptr)
        return;
    if (simulated && teleport)
    {
        TakeTransformPose();
        FinishMovePosition();
        FinishMoveRotation();
        if (Transform* transform = GetTransformPtr())
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            m_Body->SetTransform(p2Vec2(position.x, position.y), PlanarAngle2D(rotation));
        }
    }
    m_Body->SetActive(simulated);
}

// Refused with a warning under auto-mass, leaving the stored mass unchanged. Otherwise the value
// is clamped, so SetMass(0) stores 0.0001 and a dynamic body never gets a zero mass from here.
void Rigidbody2D::SetMass(float mass)
{
    if (m_UseAutoMass)
    {
        WarningStringObject("Mass cannot be set on the rigid-body when it is using auto-mass.", GetInstanceID());
        return;
    }
    m_Mass = ClampRange(mass, 0.0001f, kMaxValue);
    if (m_Body != nullptr)
        m_Body->ResetMassData();
}

// The freeze joints are anchored at the centre of mass, which a mass reset can move, so they are
// rebuilt around the new centre.
void Rigidbody2D::OnMassChanged()
{
    if (m_Body != nullptr && m_Body->GetType() == p2_dynamicBody)
        UpdateConstraints(false);
}

// Differences up to 0.000001 are stored but not pushed, so repeated calls do not wake a resting
// body. A change to zero does not wake it either, as no new pull acts on it.
void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampRange(scale, -kMaxValue, kMaxValue);
    if (m_Body == nullptr || std::fabs(m_Body->m_gravityScale - m_GravityScale) <= 0.000001f)
        return;
    m_Body->m_gravityScale = m_GravityScale;
    if (m_GravityScale != 0.0f)
        m_Body->Wake();
}

void Rigidbody2D::SetSleepMode(int32_t mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    // Clearing the auto-sleep flag does not rouse a body that is already asleep, hence the
    // explicit Wake in the other branch.
    if (mode != kSleepNever)
        m_Body->m_flags |= p2Body::e_autoSleepFlag;
    else
    {
        m_Body->m_flags &= ~p2Body::e_autoSleepFlag;
        m_Body->Wake();
    }
    if (mode == kSleepStartAsleep)
        m_Body->m_flags |= p2Body::e_createdAsleepFlag;
    else
        m_Body->m_flags &= ~p2Body::e_createdAsleepFlag;
    // Sleeping wipes the body's motion, so it is applied only to a body that is practically still.
    // The linear test compares the squared speed, which means a speed below about 0.000345, while
    // the angular test compares the plain value.
    if (mode == kSleepStartAsleep && p2Dot(m_Body->m_linearVelocity, m_Body->m_linearVelocity) < 1.1920929e-7f &&
        std::fabs(m_Body->m_angularVelocity) < 1.1920929e-7f)
        PutToSleep(*m_Body);
}

void Rigidbody2D::SetAsleep(bool asleep)
{
    if (m_Body == nullptr)
        return;
    if (asleep)
        PutToSleep(*m_Body);
    else
        m_Body->Wake();
}

// Without a body the answer is false, so false does not prove that the body is awake.
bool Rigidbody2D::IsSleeping() const
{
    return m_Body != nullptr && !m_Body->IsAwake();
}

// On a static body the bits are stored with a warning and no joint is made. They take effect if
// SetBodyType later makes the body dynamic or kinematic.
void Rigidbody2D::SetConstraints(int32_t constraints)
{
    if (constraints == m_Constraints)
        return;
    m_Constraints = constraints;
    if (m_Body != nullptr)
        UpdateConstraints(false);
    if (constraints != 0 && m_BodyType == kBodyStatic)
        WarningStringObject("Cannot use 'constraints' on a static body.", GetInstanceID());
}

void Rigidbody2D::SetFreezeRotation(bool freeze)
{
    SetConstraints(freeze ? (m_Constraints | kFreezeRotation) : (m_Constraints & ~kFreezeRotation));
}

// Drops both freeze joints and builds them anew from the constraint bits, so it can be called at
// any time outside a step. With destroying set, or for a static body, it stops after the removal.
// Rotation needs no joint, as a body flag handles it.
void Rigidbody2D::UpdateConstraints(bool destroying)
{
    if (m_Body == nullptr)
        return;
    p2World* world = m_Body->GetWorld();
    // The mass reset calls back here while the world steps; joints wait for the next call.
    if (world->IsLocked())
        return;
    m_Body->SetFixedRotation((m_Constraints & kFreezeRotation) != 0);
    if (m_FreezePositionXJoint != nullptr)
        world->DestroyJoint(m_FreezePositionXJoint);
    if (m_FreezePositionYJoint != nullptr)
        world->DestroyJoint(m_FreezePositionYJoint);
    m_FreezePositionXJoint = nullptr;
    m_FreezePositionYJoint = nullptr;
    if (destroying || m_BodyType == kBodyStatic || m_PhysicsScene == nullptr)
        return;
    p2Body* ground = m_PhysicsScene->GetGroundBody();
    // A wheel joint keeps the body's centre on a line through the ground body along the given
    // axis, and leaves it free to slide along that line and to turn. A frequency of zero switches
    // the spring off, so nothing pulls the body along the line.
    const auto makeJoint = [&](const p2Vec2& axis)
    {
        p2WheelJointDef def;
        def.Initialize(ground, m_Body, m_Body->GetWorldCenter(), axis);
        def.collideConnected = true;
        def.userData = nullptr;
        def.enableMotor = false;
        def.motorSpeed = 0.0f;
        def.maxMotorTorque = 0.0f;
        def.frequencyHz = 0.0f;
        def.dampingRatio = 0.7f;
        return world->CreateJoint(&def);
    };
    // The axis is the direction that stays free: freezing x passes (0, 1), which allows movement
    // in y alone. With both bits set the two lines cross at the centre and pin it there.
    if ((m_Constraints & kFreezePositionX) != 0)
        m_FreezePositionXJoint = makeJoint(p2Vec2(0.0f, 1.0f));
    if ((m_Constraints & kFreezePositionY) != 0)
        m_FreezePositionYJoint = makeJoint(p2Vec2(1.0f, 0.0f));
}

// Puts the body back at the origin and stops it, then recreates its joints, since they were set up
// for the earlier pose.
void Rigidbody2D::ResetInvalidPose()
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(p2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != p2_staticBody)
    {
        m_Body->m_linearVelocity = p2Vec2(0.0f, 0.0f);
        if ((m_Body->m_flags & p2Body::e_fixedRotationFlag) == 0)
            m_Body->m_angularVelocity = 0.0f;
    }
    RecreateAttachedJoints();
}

// The joints are copied out first because recreating one alters the body's joint list. Joints with
// null user data, such as the freeze joints, are not touched.
void Rigidbody2D::RecreateAttachedJoints()
{
    if (m_Body == nullptr)
        return;
    std::vector<Joint2D*> joints;
    for (p2JointEdge* edge = m_Body->m_jointList; edge != nullptr; edge = edge->next)
        if (Joint2D* joint = static_cast<Joint2D*>(edge->joint->m_userData))
            joints.push_back(joint);
    for (Joint2D* joint : joints)
        joint->ReCreate(!IsPlaying());
}

// Finds the nearest ancestor body, starting above this object, and stores null when there is none
// or this body is static. Unlike FindAttachedRigidbody it also accepts an ancestor whose object is
// inactive.
void Rigidbody2D::UpdateParentRigidbody(const Rigidbody2D* excluded)
{
    m_ParentRigidbody = nullptr;
    if (m_BodyType == kBodyStatic)
        return;
    Transform* transform = GetTransformPtr();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* gameObject = parent->GetGameObjectPtr();
        Rigidbody2D* found = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody2D>() : nullptr;
        if (found != nullptr && found != excluded)
        {
            m_ParentRigidbody = found;
            return;
        }
    }
}

// Leaves the solver body and m_PhysicsScene as they are and renews just the scene's entry for this
// component.
void Rigidbody2D::ReinsertInScene()
{
    if (m_PhysicsScene == nullptr)
        return;
    m_PhysicsScene->RemoveRigidbody(*this);
    m_PhysicsScene->AddRigidbody(*this);
}

// Looks at the object itself, then upwards, and returns the nearest body on an active object. An
// excluded body is passed over: if the parent's body is excluded and the grandparent has one, the
// grandparent's is returned. Null means no body qualifies.
Rigidbody2D* Rigidbody2D::FindAttachedRigidbody(GameObject* gameObject, const Rigidbody2D* excluded)
{
    if (gameObject == nullptr)
        return nullptr;
    Rigidbody2D* own = gameObject->QueryComponent<Rigidbody2D>();
    if (own != nullptr && own != excluded && gameObject->IsActive())
        return own;
    Transform* transform = gameObject->QueryComponent<Transform>();
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        GameObject* up = parent->GetGameObjectPtr();
        Rigidbody2D* found = up != nullptr ? up->QueryComponent<Rigidbody2D>() : nullptr;
        if (found != nullptr && found != excluded && up->IsActive())
            return found;
    }
    return nullptr;
}

// Appends to the caller's list without clearing it and returns the number added. A collider owns
// one fixture per convex piece, so one cut into three pieces is found three times; sorting and
// unique reduce that to one. The order follows addresses and may differ between runs.
int Rigidbody2D::GetAttachedColliders(std::vector<Collider2D*>& colliders) const
{
    if (m_Body == nullptr || m_Body->GetFixtureList() == nullptr)
        return 0;
    std::vector<Collider2D*> found;
    for (p2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        if (Collider2D* collider = static_cast<Collider2D*>(fixture->GetUserData()))
            found.push_back(collider);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    colliders.insert(colliders.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

void Rigidbody2D::RefreshColliders()
{
    std::vector<Collider2D*> colliders;
    if (GetAttachedColliders(colliders) == 0)
        return;
    for (Collider2D* collider : colliders)
    {
        // The check for empty fixtures also protects the access to the first fixture below.
        if (!collider->GetEnabled() || collider->m_UsedByEffector || collider->GetFixtures().empty())
            continue;
        collider->RefreshFixtureProperties();
        if (m_BodyType != kBodyStatic)
            continue;
        p2Body* body = collider->GetFixtures()[0]->GetBody();
        // A static body does not move, so bodies asleep against it would not notice changed
        // fixture properties. Both sides of each contact are woken, except for contacts flagged as
        // disabled by the user.
        for (p2ContactEdge* edge = body->m_contactList; edge != nullptr; edge = edge->next)
            if ((edge->contact->m_flags & p2Contact::e_userDisabledFlag) == 0)
            {
                edge->contact->GetFixtureA()->GetBody()->Wake();
                edge->contact->GetFixtureB()->GetBody()->Wake();
            }
    }
    m_Body->Wake();
}
