/*
 * Declares a joint that turns about an anchor and carries a motor and a pair of angle limits, each
 * serialised as a small struct of its own. Its overrides plug into the steps of loading,
 * validation, and creation and destruction of the solver joint.
 */
#pragma once
#include "Modules/Physics2D/AnchoredJoint2D.h"

struct JointMotor2D
{
    float m_MotorSpeed;
    float m_MaximumMotorForce;

    static const char* GetTypeString() { return "JointMotor2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // Fields go through in this order, and the strings are the names they are stored under.
        transfer.Transfer(m_MotorSpeed, "m_MotorSpeed");
        transfer.Transfer(m_MaximumMotorForce, "m_MaximumMotorForce");
    }
};

struct JointAngleLimits2D
{
    float m_LowerAngle;
    float m_UpperAngle;

    static const char* GetTypeString() { return "JointAngleLimits2D"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_LowerAngle, "m_LowerAngle");
        transfer.Transfer(m_UpperAngle, "m_UpperAngle");
    }
};

// A revolute joint with an optional motor and angle limits (degrees at this interface).
class HingeJoint2D : public AnchoredJoint2D
{
public:
    HingeJoint2D(MemLabelId label, ObjectCreationMode mode);
    ~HingeJoint2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()
    void CreateJoint() override;
    void DestroyJoint(bool forgetReference) override;

    void SetMotor(const JointMotor2D& motor);
    void SetLimits(const JointAngleLimits2D& limits);

    JointMotor2D m_Motor;
    JointAngleLimits2D m_AngleLimits;
    // Both flags are separate from the values, so the motor or the limits can be off while their
    // numbers stay stored.
    bool m_UseMotor;
    bool m_UseLimits;

private:
    bool m_KeepReferenceAngle;
    float m_KeptReferenceAngle;
};
