#pragma once
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// A rigid body in the 3D physics world. This build's world has no dynamics: the body keeps its
// pose, set directly or reached through kinematic targets that the next physics step applies.
class Rigidbody : public Vuruz::Component
{
public:
    Rigidbody(MemLabelId label, ObjectCreationMode mode);
    ~Rigidbody() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    // Joins the physics manager's step.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void MainThreadCleanup() override;

    Vector3f GetPosition() const { return m_Position; }
    void SetPosition(const Vector3f& position) { m_Position = position; }
    Quaternionf GetRotation() const { return m_Rotation; }
    void SetRotation(const Quaternionf& rotation) { m_Rotation = rotation; }

    // Kinematic targets for the next step; a later call before the step replaces the earlier one.
    void MovePosition(const Vector3f& position);
    // A rotation that is not of unit length is refused with an error and changes nothing.
    void MoveRotation(const Quaternionf& rotation);
    // The step's part of the body: it takes its pending targets.
    void ApplyKinematicTargets();

private:
    void LeavePhysicsManager();

    Vector3f m_Position;
    Quaternionf m_Rotation;
    Vector3f m_TargetPosition;
    Quaternionf m_TargetRotation;
    bool m_HasTargetPosition;
    bool m_HasTargetRotation;
    bool m_InPhysicsManager;
};
