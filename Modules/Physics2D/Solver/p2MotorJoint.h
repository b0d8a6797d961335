#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2MotorJointDef : public p2JointDef
{
    p2MotorJointDef() { type = e_motorJoint; }
    // Offsets that hold the bodies' current relative pose.
    void Initialize(p2Body* bA, p2Body* bB);

    p2Vec2 linearOffset;
    float angularOffset = 0.0f;
    float maxForce = 0.0f;
    float maxTorque = 0.0f;
    float correctionFactor = 0.0f;
};

// Drives body B's origin and angle, relative to body A, towards an offset with a limited force and torque.
class p2MotorJoint : public p2Joint
{
public:
    explicit p2MotorJoint(const p2MotorJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    p2Vec2 m_linearOffset;
    float m_angularOffset;
    p2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;
    float m_correctionFactor;

    p2Vec2 m_rA;
    p2Vec2 m_rB;
    p2Vec2 m_linearError;
    float m_angularError;
    p2Mat22 m_linearMass;
    float m_angularMass;
};
