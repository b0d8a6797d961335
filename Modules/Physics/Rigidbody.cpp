#include "Modules/Physics/Rigidbody.h"
#include <cmath>
#include "Modules/Physics/PhysicsManager.h"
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
      m_HasTargetRotation(false), m_InPhysicsManager(false)
{
    (void)s_RigidbodyHooksSet;
}

Rigidbody::~Rigidbody()
{
    // Objects freed without the main-thread clean-up must not stay in the step either.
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
}

void Rigidbody::MainThreadCleanup()
{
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
