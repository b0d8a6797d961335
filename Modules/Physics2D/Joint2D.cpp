/*
 * Ties the life of one solver joint to its component: awake, manager and deactivation events lead
 * to ReCreate or DestroyJoint, and derived classes supply CreateJoint, with
 * CreateJointFromDefinition for the shared part. That part finds both bodies, falls back to the
 * scene's ground body when no rigid body is connected, and stores the result in m_Joint.
 * AddToManager must set m_PhysicsScene before a joint can be made. Joints with a finite break
 * limit are also registered with the scene.
 */
#include "Modules/Physics2D/Joint2D.h"
#include <cmath>
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/PhysicsScene2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2Joint.h"
#include "Modules/Physics2D/Solver/p2World.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IsPlaying.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/ObjectTransfer.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Serialize/FieldRenames.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/BinaryStreamWriteTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"
#include "Runtime/Utilities/Format.h"

namespace
{
// The class is abstract, so it is registered with the abstract factory and an instance size of 0.
const bool s_Joint2DHooksSet = SetNativeClassHooks(
    TypeRecords::Joint2D, NativeClassHooks{&AbstractClassFactory, 0, &Joint2D::InitializeClass, nullptr, nullptr});
} // namespace

Joint2D::Joint2D(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_ConnectedRigidBody(), m_EnableCollision(false), m_BreakForce(INFINITY),
      m_BreakTorque(INFINITY), m_ConnectedAnchorSet(false), m_Joint(nullptr), m_PhysicsScene(nullptr),
      m_LastConnectedBody(0), m_SceneNode(this)
{
    (void)s_Joint2DHooksSet;
}

Joint2D::~Joint2D()
{
    // Done here as well because DestroyJoint returns early, before its own removal, when there is
    // no joint or the world is locked.
    m_SceneNode.RemoveFromList();
    // In a destructor this call reaches Joint2D's version, not an override further down.
    DestroyJoint(true);
}

const Vuruz::Type* Joint2D::GetType() const
{
    return &TypeRecords::Joint2D;
}

const Vuruz::Type* Joint2D::GetStaticType()
{
    return &TypeRecords::Joint2D;
}

void Joint2D::InitializeClass()
{
    RegisterFieldRenameForDerived("Joint2D", "m_CollideConnected", "m_EnableCollision");
}

void Joint2D::ResetFields()
{
    Behaviour::ResetFields();
    m_ConnectedRigidBody = PPtr<Rigidbody2D>();
    m_LastConnectedBody = 0;
    m_EnableCollision = false;
    m_BreakForce = INFINITY;
    m_BreakTorque = INFINITY;
}

void Joint2D::CheckConsistency()
{
    Behaviour::CheckConsistency();
    // Written as a negated test so NaN is caught too: NaN and -5 become 0, while infinity passes.
    if (!(m_BreakForce > 0.0f))
        m_BreakForce = 0.0f;
    if (!(m_BreakTorque > 0.0f))
        m_BreakTorque = 0.0f;
}

// Field order is the stored layout, and Align pads after the single bool. Hidden connection fields
// are still transferred; only their meta flag changes.
template <class TransferFunction> void Joint2D::TransferFields(TransferFunction& transfer)
{
    Behaviour::TransferFields(transfer);
    const TransferMetaFlags connection = ShowsConnectionFields() ? kNoTransferMetaFlags : kHideInEditorMask;
    transfer.Transfer(m_EnableCollision, "m_EnableCollision", connection);
    transfer.Align();
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody", connection);
    transfer.Transfer(m_BreakForce, "m_BreakForce", kHideInEditorMask);
    transfer.Transfer(m_BreakTorque, "m_BreakTorque", kHideInEditorMask);
}

void Joint2D::Transfer(BinaryStreamWriteTransfer& transfer)
{
    TransferFields(transfer);
}
void Joint2D::Transfer(BinaryStreamReadTransfer& transfer)
{
    TransferFields(transfer);
}
// Only references matter when remapping, so the flag and break limits are left out.
void Joint2D::Transfer(PPtrRemapTransfer& transfer)
{
    Behaviour::TransferFields(transfer);
    transfer.Transfer(m_ConnectedRigidBody, "m_ConnectedRigidBody");
}
void Joint2D::Transfer(TypeTreeGenerateTransfer& transfer)
{
    TransferObjectRoot(*this, transfer);
    transfer.SetVersion(4);
    TransferFields(transfer);
    transfer.EndTransfer();
}
void Joint2D::Transfer(ConvertingReadTransfer& transfer)
{
    if (!TransferObjectRoot(*this, transfer))
        return;
    transfer.SetVersion(4);
    TransferFields(transfer);
    transfer.EndTransfer();
}
// The template body is in this .cpp, so a transfer type used by derived classes elsewhere needs
// its instantiation here.
template void Joint2D::TransferFields(BinaryStreamWriteTransfer&);
template void Joint2D::TransferFields(BinaryStreamReadTransfer&);
template void Joint2D::TransferFields(TypeTreeGenerateTransfer&);
template void Joint2D::TransferFields(ConvertingReadTransfer&);
template void Joint2D::TransferFields(PPtrRemapTransfer&);

Rigidbody2D* Joint2D::ResolveConnectedBody() const
{
    Object* object = m_ConnectedRigidBody.Dereference();
    // The reference may resolve to another kind of object or to none; both count as no connection,
    // and the joint then uses the ground body.
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Rigidbody2D) ? static_cast<Rigidbody2D*>(object)
                                                                                  : nullptr;
}

void Joint2D::AddToManager()
{
    PhysicsManager2D* manager = GetPhysicsManager2D();
    // Looked up first, since creation fails while m_PhysicsScene is null.
    m_PhysicsScene = manager != nullptr ? manager->GetPhysicsSceneForGameObject(GetGameObjectPtr()) : nullptr;
    ReCreate(false);
}

void Joint2D::RemoveFromManager()
{
    // The joint goes before the scene pointer, because DestroyJoint uses the scene to reset
    // contacts.
    DestroyJoint(false);
    m_PhysicsScene = nullptr;
}

void Joint2D::Deactivate(DeactivateOperation operation)
{
    m_ConnectedAnchorSet = false;
    // The flag is true only when the component is removed or its object destroyed; other
    // deactivations pass false.
    DestroyJoint(operation == kDeactivateComponentRemoved || operation == kDeactivateGameObjectDestroyed);
    Behaviour::Deactivate(operation);
}

void Joint2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeFromLoad(mode);
    const int32_t connected = m_ConnectedRigidBody.GetInstanceID();
    // A non-zero mode without the value 4 set only records the connected body and leaves the
    // solver joint alone: modes 1 and 3 stop here, modes 0 and 4 go on.
    if (mode != 0 && (mode & 4) == 0)
    {
        m_LastConnectedBody = connected;
        return;
    }
    m_ConnectedAnchorSet = false;
    // Passes true when the connected body differs from the last recorded one. The record is
    // updated afterwards, or the comparison would always match.
    ReCreate(connected != m_LastConnectedBody);
    m_LastConnectedBody = connected;
    if (mode == 0)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            if (Rigidbody2D* own = gameObject->QueryComponent<Rigidbody2D>())
                own->RefreshColliders();
        if (Rigidbody2D* other = ResolveConnectedBody())
            other->RefreshColliders();
    }
}

void Joint2D::ReCreate(bool forgetReference)
{
    // The old joint is dropped first, also when the component is inactive or disabled, in which
    // case no new one is made.
    DestroyJoint(forgetReference);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && GetEnabled())
        CreateJoint();
}

// The base ignores the flag; it is there for overrides.
void Joint2D::DestroyJoint(bool)
{
    if (m_Joint == nullptr)
        return;
    m_ConnectedAnchorSet = false;
    p2World* world = m_Joint->GetBodyA()->GetWorld();
    // While the world is locked the joint stays, along with m_Joint and its scene registration.
    if (world->IsLocked())
        return;
    world->DestroyJoint(m_Joint);
    m_Joint = nullptr;
    m_SceneNode.RemoveFromList();
    if (m_PhysicsScene != nullptr)
        if (PhysicsManager2D* manager = GetPhysicsManager2D())
            manager->ResetContactsWhenStopped(m_PhysicsScene->GetHandle());
}

bool Joint2D::CreateJointFromDefinition(p2JointDef& definition)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_PhysicsScene == nullptr ||
        m_PhysicsScene->GetWorld() == nullptr || m_PhysicsScene->GetWorld()->IsLocked())
        return false;
    Rigidbody2D* own = gameObject->QueryComponent<Rigidbody2D>();
    if (own == nullptr)
    {
        const core::string message = FormatString(
            "Cannot create 2D joint on '%s' because somehow the Joint2D is on a GameObject with no Rigidbody2D.\n",
            gameObject->GetName());
        WarningStringObject(message.c_str(), GetInstanceID());
        return false;
    }
    // Both rigid bodies are asked to create their solver body before it is read; a null one ends
    // in false without a warning.
    own->Create();
    p2Body* ownBody = own->GetBody();
    p2Body* connectedBody = m_PhysicsScene->GetGroundBody();
    if (Rigidbody2D* connected = ResolveConnectedBody())
    {
        connected->Create();
        connectedBody = connected->GetBody();
    }
    if (ownBody == nullptr || connectedBody == nullptr)
        return false;
    if (ownBody == connectedBody)
    {
        const core::string message =
            FormatString("Cannot create the 2D joint on '%s' because it connects to itself.\n", gameObject->GetName());
        WarningStringObject(message.c_str(), GetInstanceID());
        return false;
    }
    if (ownBody->GetWorld() != connectedBody->GetWorld())
    {
        const core::string message = FormatString("Cannot create the 2D joint on '%s' because it connects to a "
                                                  "Rigidbody2D in a different physics scene. This is not supported.\n",
                                                  gameObject->GetName());
        WarningStringObject(message.c_str(), GetInstanceID());
        return false;
    }
    definition.bodyA = ConnectedBodyIsBodyA() ? connectedBody : ownBody;
    definition.bodyB = ConnectedBodyIsBodyA() ? ownBody : connectedBody;
    definition.collideConnected = m_EnableCollision;
    definition.userData = this;
    m_Joint = ownBody->GetWorld()->CreateJoint(&definition);
    // Both ends wake so the new joint takes effect, except bodies flagged as created asleep.
    for (p2Body* body : {ownBody, connectedBody})
        if ((body->m_flags & p2Body::e_createdAsleepFlag) == 0)
            body->Wake();
    UpdateBreakRegistration();
    m_ConnectedAnchorSet = IsPlaying();
    return m_Joint != nullptr;
}

void Joint2D::UpdateBreakRegistration()
{
    if (m_PhysicsScene == nullptr)
        return;
    // A break force of 500 with infinite torque registers the joint; with both infinite it is
    // taken off the list.
    if (m_BreakForce != INFINITY || m_BreakTorque != INFINITY)
        m_PhysicsScene->AddJoint(*this);
    else
        m_PhysicsScene->RemoveJoint(*this);
}

Vector2f Joint2D::GetReactionForce(float timeStep) const
{
    // The negated test also rejects NaN. A step of 0.02 passes 50 to the solver, which is given
    // the inverse step.
    if (!(timeStep >= 0.0001f) || m_Joint == nullptr)
        return Vector2f(0.0f, 0.0f);
    const p2Vec2 force = m_Joint->GetReactionForce(1.0f / timeStep);
    return Vector2f(force.x, force.y);
}

float Joint2D::GetReactionTorque(float timeStep) const
{
    if (!(timeStep >= 0.0001f) || m_Joint == nullptr)
        return 0.0f;
    return m_Joint->GetReactionTorque(1.0f / timeStep);
}
