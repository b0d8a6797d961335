#include "Modules/Physics/Rigidbody.h"
#include <cmath>
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsSDKContext.h"
#include "Modules/Physics/PhysicsScene.h"
#include "Platform/PhysicsKit/PxPhysics.h"
#include "Platform/PhysicsKit/PxRigidActor.h"
#include "Platform/PhysicsKit/PxScene.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Logging/LogAssert.h"

namespace
{
const bool s_RigidbodyHooksSet = SetNativeClassHooks(
    TypeRecords::Rigidbody, NativeClassHooks{&NativeObjectFactory<Rigidbody>, static_cast<int32_t>(sizeof(Rigidbody)),
                                             nullptr, nullptr, nullptr});

// Rotations built by the maths of the engine stay within float rounding of unit length; anything
// further off is a caller's mistake.
constexpr float kUnitLengthTolerance = 1e-5f;

bool IsUnitLength(const Quaternionf& rotation)
{
    return std::fabs(Dot(rotation, rotation) - 1.0f) <= kUnitLengthTolerance;
}
} // namespace

Rigidbody::Rigidbody(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Position(0.0f, 0.0f, 0.0f), m_Rotation(Quaternionf::identity()),
      m_TargetPosition(0.0f, 0.0f, 0.0f), m_TargetRotation(Quaternionf::identity()), m_HasTargetPosition(false),
      m_HasTargetRotation(false), m_InPhysicsManager(false), m_Interpolate(kNoInterpolation), m_Actor(nullptr),
      m_SceneHandle(-1), m_DepthLink(this), m_InterpolationNode(this)
{
    (void)s_RigidbodyHooksSet;
}

Rigidbody::~Rigidbody()
{
    // Objects freed without the main-thread clean-up must not stay in the step either.
    ReleaseActor(true);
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

void Rigidbody::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    if (!m_InPhysicsManager)
    {
        GetPhysicsManager().AddBody(*this);
        m_InPhysicsManager = true;
    }
    if (m_Actor == nullptr && GetGameObjectPtr() != nullptr)
        CreateActor();
}

void Rigidbody::MainThreadCleanup()
{
    // The game object may have freed its transform already.
    ReleaseActor(true);
    LeavePhysicsManager();
    Vuruz::Component::MainThreadCleanup();
}

void Rigidbody::LeavePhysicsManager()
{
    if (!m_InPhysicsManager)
        return;
    GetPhysicsManager().RemoveBody(*this);
    m_InPhysicsManager = false;
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    m_TargetPosition = position;
    m_HasTargetPosition = true;
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!IsUnitLength(rotation))
    {
        ErrorStringObject("Rotation quaternions must be unit length.", GetInstanceID());
        return;
    }
    m_TargetRotation = rotation;
    m_HasTargetRotation = true;
}

void Rigidbody::ApplyKinematicTargets()
{
    if (m_HasTargetPosition)
        m_Position = m_TargetPosition;
    if (m_HasTargetRotation)
        m_Rotation = m_TargetRotation;
    m_HasTargetPosition = false;
    m_HasTargetRotation = false;
}

Transform* Rigidbody::GetTransformPtr() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
}

void Rigidbody::CreateActor()
{
    ReleaseActor();
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    Transform* transform = GetTransformPtr();
    PhysicsScene* scene =
        GetGameObjectPtr() != nullptr ? GetPhysicsManager().GetPhysicsSceneForGameObject(*GetGameObjectPtr()) : nullptr;
    if (context.m_Physics == nullptr || transform == nullptr || scene == nullptr || scene->GetKitScene() == nullptr)
        return;
    const Vector3f p = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    m_Actor = context.m_Physics->createRigidDynamic(
        physx::PxTransform(physx::PxVec3(p.x, p.y, p.z), physx::PxQuat(q.x, q.y, q.z, q.w)));
    m_Actor->userData = this;
    m_Actor->setSleepThreshold(GetPhysicsManager().GetSleepThreshold());
    scene->GetKitScene()->addActor(*m_Actor);
    m_SceneHandle = scene->GetHandle();
    scene->LinkBody(*this);
    LinkInterpolation();
    GetPhysicsManager().SetRigidbodyTransformInterest(*this, true);
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    Vuruz::Component::Deactivate(operation);
    ReleaseActor(operation == kDeactivateGameObjectDestroyed);
}

void Rigidbody::ReleaseActor(bool keepTransformInterest)
{
    m_DepthLink.Unlink();
    m_InterpolationNode.m_Link.Unlink();
    if (m_Actor == nullptr)
        return;
    if (!keepTransformInterest)
        GetPhysicsManager().SetRigidbodyTransformInterest(*this, false);
    // A released kit scene lets go of its actors, so the actor is ours to free either way.
    m_Actor->release();
    m_Actor = nullptr;
    m_SceneHandle = -1;
}

bool Rigidbody::IsSleeping() const
{
    return m_Actor != nullptr && m_Actor->isSleeping();
}

void Rigidbody::SetInterpolation(int mode)
{
    m_Interpolate = mode;
    LinkInterpolation();
}

void Rigidbody::LinkInterpolation()
{
    PhysicsScene* scene = GetPhysicsManager().GetPhysicsSceneFromHandle(m_SceneHandle);
    if (m_Actor != nullptr && scene != nullptr && (m_Interpolate == kInterpolate || m_Interpolate == kExtrapolate))
    {
        if (!m_InterpolationNode.m_Link.IsLinked())
            scene->GetInterpolationList().PushBack(m_InterpolationNode.m_Link);
    }
    else
        m_InterpolationNode.m_Link.Unlink();
}
