#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2FrictionJointDef : public p2JointDef
{
    p2FrictionJointDef() { type = e_frictionJoint; }
    // Local anchors from one world anchor.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    float maxForce = 0.0f;
    float maxTorque = 0.0f;
};

// Resists relative motion of the anchors and relative rotation up to a force and a torque: top-down
// friction.
class p2FrictionJoint : public p2Joint
{
public:
    explicit p2FrictionJoint(const p2FrictionJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    p2Vec2 m_linearImpulse;
    float m_angularImpulse;
    float m_maxForce;
    float m_maxTorque;

    p2Vec2 m_rA;
    p2Vec2 m_rB;
    p2Mat22 m_linearMass;
    float m_angularMass;
};
