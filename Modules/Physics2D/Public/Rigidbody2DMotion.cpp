// The script-facing motion of a rigid body: teleports, velocities, forces and one-step moves.
#include <cmath>
#include "Modules/Physics2D/Physics2DSettings.h"
#include "Modules/Physics2D/PhysicsManager2D.h"
#include "Modules/Physics2D/Public/Rigidbody2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Runtime/Animation/RootMotionData.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kMaxValue = 1000000.0f;

// The test is negated so that NaN, for which every comparison is false, also lands in the first
// branch and becomes -1000000 instead of reaching the solver.
float ClampCoordinate(float value)
{
    if (!(value >= -kMaxValue))
        return -kMaxValue;
    return value > kMaxValue ? kMaxValue : value;
}

void AutoSync()
{
    if (PhysicsManager2D* manager = GetPhysicsManager2D())
        manager->AutoSyncTransforms();
}

// The fallback gives the moves a positive step to divide by when there is no time manager.
float FixedStep()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedTimestep() : 0.02f;
}
} // namespace

Vector2f Rigidbody2D::GetPosition()
{
    AutoSync();
    if (m_Body != nullptr)
        return Vector2f(m_Body->GetPosition().x, m_Body->GetPosition().y);
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector3f position = transform->GetPosition();
    return Vector2f(position.x, position.y);
}

// A teleport: the angle is kept and the body is woken. A pending MovePosition ends here, because
// its velocity was worked out from the old place.
void Rigidbody2D::SetPosition(const Vector2f& position)
{
    if (m_Body == nullptr)
        return;
    m_Body->SetTransform(p2Vec2(ClampCoordinate(position.x), ClampCoordinate(position.y)), m_Body->GetAngle());
    m_Body->Wake();
    FinishMovePosition();
    // The recorded poses predate the jump, so they no longer count as valid.
    m_Interpolation.poseValid = false;
}

float Rigidbody2D::GetRotation()
{
    AutoSync();
    if (m_Body != nullptr)
        return m_Body->GetAngle() * kRadiansToDegrees;
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? PlanarAngle2D(transform->GetRotation()) * kRadiansToDegrees : 0.0f;
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (m_Body == nullptr)
        return;
    // The clamp works on degrees, before the conversion: 180 becomes about 3.14159 radians, and
    // anything above 1000000 degrees is cut to that.
    m_Body->SetTransform(m_Body->GetPosition(), ClampCoordinate(degrees) * kDegreesToRadians);
    m_Body->Wake();
    FinishMoveRotation();
    m_Interpolation.poseValid = false;
}

Vector2f Rigidbody2D::GetVelocity(bool autoSync)
{
    if (autoSync)
        AutoSync();
    if (m_Body == nullptr || m_BodyType == kBodyStatic)
        return Vector2f(0.0f, 0.0f);
    // During a move the solver body carries the velocity that takes it to the target. Callers get
    // the saved one instead: a body that had 3 units per second still reports 3 while the move
    // drives it at 50.
    if (m_Interpolation.movePositionPending)
        return m_Interpolation.pendingLinearVelocity;
    return Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
}

void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_BodyType == kBodyStatic)
    {
        // The type setting is tested before the body, so the warning appears even when no solver
        // body exists.
        WarningStringObject("Cannot use 'velocity' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    if (m_Interpolation.movePositionPending)
    {
        // Kept for FinishMovePosition to put on the body; writing it to the solver now would bend
        // the move away from its target.
        m_Interpolation.pendingLinearVelocity = velocity;
        return;
    }
    if (m_Body->GetType() == p2_staticBody)
        return;
    // A zero velocity does not wake a sleeping body.
    if (velocity.x != 0.0f || velocity.y != 0.0f)
        m_Body->Wake();
    m_Body->m_linearVelocity = p2Vec2(velocity.x, velocity.y);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr || m_BodyType == kBodyStatic)
        return 0.0f;
    // The saved value is in radians per second like the solver's, so one conversion serves both.
    const float radians =
        m_Interpolation.moveRotationPending ? m_Interpolation.pendingAngularVelocity : m_Body->GetAngularVelocity();
    return radians * kRadiansToDegrees;
}

// Turns the target into the velocity that covers the distance in one fixed step: from x = 1 to x =
// 1.5 with a step of 0.02 gives 25. The body's own velocity and drag stay replaced until
// FinishMovePosition.
void Rigidbody2D::MovePosition(const Vector2f& target)
{
    AutoSync();
    if (m_BodyType == kBodyStatic)
    {
        WarningStringObject("Cannot use 'MovePosition' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    const float h = FixedStep();
    // Only the first move saves the velocity. A second call before the finish would otherwise save
    // the first move's velocity and leave the body with it afterwards.
    if (!m_Interpolation.movePositionPending)
        m_Interpolation.pendingLinearVelocity = Vector2f(m_Body->GetLinearVelocity().x, m_Body->GetLinearVelocity().y);
    if (m_Body->GetType() != p2_staticBody && h > 0.0f)
    {
        const p2Vec2 velocity((target.x - m_Body->GetPosition().x) / h, (target.y - m_Body->GetPosition().y) / h);
        if (velocity.x != 0.0f || velocity.y != 0.0f)
            m_Body->Wake();
        m_Body->m_linearVelocity = velocity;
    }
    // Damping would slow the body during the step and leave it short of the target.
    m_Body->m_linearDamping = 0.0f;
    m_Interpolation.movePositionPending = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    AutoSync();
    if (m_BodyType == kBodyStatic)
    {
        WarningStringObject("Cannot use 'MoveRotation' on a static body.", GetInstanceID());
        return;
    }
    if (m_Body == nullptr)
        return;
    const float h = FixedStep();
    const float target = degrees * kDegreesToRadians;
    const float a = m_Body->GetAngle();
    // Sine and cosine wrap the difference into -pi to pi, so the body takes the shorter way round:
    // from 350 to 10 degrees it turns by +20, not -340.
    const float delta = std::atan2(std::sin(target - a), std::cos(target - a));
    // As in MovePosition, a repeated call must not overwrite the velocity saved by the first.
    if (!m_Interpolation.moveRotationPending)
        m_Interpolation.pendingAngularVelocity = m_Body->GetAngularVelocity();
    // A body with fixed rotation gets no angular velocity, though the move is still marked pending
    // and its damping is restored at the finish.
    if (m_Body->GetType() != p2_staticBody && (m_Body->m_flags & p2Body::e_fixedRotationFlag) == 0 && h > 0.0f)
    {
        const float w = delta / h;
        if (w != 0.0f)
        {
            m_Body->m_flags |= p2Body::e_awakeFlag;
            m_Body->m_sleepTime = 0.0f;
        }
        m_Body->m_angularVelocity = w;
    }
    m_Body->m_angularDamping = 0.0f;
    m_Interpolation.moveRotationPending = true;
}

// Ends a pending move by giving the body back its saved velocity. Without a pending move it does
// nothing, so SetPosition can call it unconditionally.
void Rigidbody2D::FinishMovePosition()
{
    if (!m_Interpolation.movePositionPending)
        return;
    // Cleared before the body test, so a move whose body is gone is dropped and cannot be finished
    // on a later body.
    m_Interpolation.movePositionPending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != p2_staticBody)
    {
        const Vector2f& v = m_Interpolation.pendingLinearVelocity;
        if (v.x != 0.0f || v.y != 0.0f)
            m_Body->Wake();
        m_Body->m_linearVelocity = p2Vec2(v.x, v.y);
    }
    // Taken from the component's setting rather than a saved copy, so a drag changed during the
    // move takes effect here.
    m_Body->m_linearDamping = m_LinearDrag;
}

void Rigidbody2D::FinishMoveRotation()
{
    if (!m_Interpolation.moveRotationPending)
        return;
    m_Interpolation.moveRotationPending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != p2_staticBody && (m_Body->m_flags & p2Body::e_fixedRotationFlag) == 0)
    {
        const float w = m_Interpolation.pendingAngularVelocity;
        if (w != 0.0f)
            m_Body->m_flags |= p2Body::e_awakeFlag;
        m_Body->m_angularVelocity = w;
    }
    m_Body->m_angularDamping = m_AngularDrag;
}

// An impulse changes the velocity at once, scaled by the inverse mass: 6 on a body of mass 2 adds
// 3. Any other mode adds to the body's force sum and leaves the velocity untouched here.
void Rigidbody2D::AddForce(const Vector2f& force, int32_t mode)
{
    if (m_Body == nullptr || m_BodyType != kBodyDynamic || m_Body->GetType() != p2_dynamicBody)
        return;
    if (!m_Body->IsAwake())
        m_Body->Wake();
    if (mode == kForceModeImpulse)
    {
        m_Body->m_linearVelocity.x += m_Body->m_invMass * force.x;
        m_Body->m_linearVelocity.y += m_Body->m_invMass * force.y;
    }
    else
    {
        m_Body->m_force.x += force.x;
        m_Body->m_force.y += force.y;
    }
}

// Applies one animator step at most once, with didApply as the mark. A kinematic body is placed
// directly at its new pose, while a dynamic one gets a velocity and a one-step rotation so that
// the simulation carries it.
void Rigidbody2D::ApplyAnimatorMove(RootMotionData& motion)
{
    if (m_Body == nullptr || m_BodyType == kBodyStatic || motion.didApply)
        return;
    const Vector3f& delta = motion.deltaPosition;
    if (m_BodyType == kBodyKinematic)
    {
        const p2Vec2 origin = m_Body->GetPosition();
        m_Body->SetTransform(p2Vec2(origin.x + delta.x, origin.y + delta.y), PlanarAngle2D(motion.targetRotation));
    }
    else
    {
        Transform* transform = GetTransformPtr();
        const Quaternionf rotation =
            transform != nullptr ? transform->GetRotation() : Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        const TimeManager* time = GetTimeManagerPtr();
        // Without a time manager the animated velocity becomes zero.
        const float invDeltaTime = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const Vector3f animated(delta.x * invDeltaTime, delta.y * invDeltaTime, delta.z * invDeltaTime);
        const Vector2f own = GetVelocity();
        const float weight = motion.gravityWeight;
        // The animation's own fall replaces that share of gravity, so the same share is pushed back.
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (m_GravityScale > 0.0f && settings != nullptr)
        {
            const Vector2f gravity = settings->m_Gravity;
            // With weight 0.25, gravity scale 1 and mass 2 the scale is -1.5, so a gravity of
            // -9.81 gives a force of +14.715, three quarters of the body's weight. At weight 1 the
            // force is zero.
            const float scale = -(1.0f - weight) * m_GravityScale * m_Mass;
            AddForce(Vector2f(gravity.x * scale, gravity.y * scale), kForceModeForce);
        }
        if (m_Body->GetType() != p2_staticBody)
        {
            // Up is the transform's own up: the animation and the body share the vertical by the weight.
            const Quaternionf inverse = Conjugate(rotation);
            const Vector3f localAnimated = RotateVectorByQuat(inverse, animated);
            const Vector3f localOwn = RotateVectorByQuat(inverse, Vector3f(own.x, own.y, 0.0f));
            // Sideways motion comes from the animation alone. Upwards, an own speed of 4 and an
            // animated speed of 2 at weight 0.25 give 1 + 1.5 = 2.5.
            const Vector3f local(localAnimated.x, weight * localOwn.y + (1.0f - weight) * localAnimated.y,
                                 localAnimated.z);
            const Vector3f world = RotateVectorByQuat(rotation, local);
            if (world.x != 0.0f || world.y != 0.0f)
                m_Body->Wake();
            m_Body->m_linearVelocity = p2Vec2(world.x, world.y);
        }
        // MoveRotation takes degrees, while PlanarAngle2D returns radians.
        MoveRotation(PlanarAngle2D(motion.targetRotation) * kRadiansToDegrees);
    }
    m_Body->Wake();
    motion.didApply = true;
}
