#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2WheelJointDef : public p2JointDef
{
    p2WheelJointDef() : localAxisA(1.0f, 0.0f) { type = e_wheelJoint; }
    // Local anchors and axis from a world anchor and a world axis.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor, const p2Vec2& axis);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    p2Vec2 localAxisA;
    bool enableMotor = false;
    float maxMotorTorque = 0.0f;
    float motorSpeed = 0.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};

// Body B's anchor stays on a line through body A's anchor; an optional spring acts along the line and an
// optional motor turns body B.
class p2WheelJoint : public p2Joint
{
public:
    explicit p2WheelJoint(const p2WheelJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    p2Vec2 m_localXAxisA;
    p2Vec2 m_localYAxisA;
    float m_impulse;
    float m_motorImpulse;
    float m_springImpulse;
    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableMotor;

    p2Vec2 m_ax, m_ay;
    float m_sAx, m_sBx;
    float m_sAy, m_sBy;
    float m_mass;
    float m_motorMass;
    float m_springMass;
    float m_bias;
    float m_gamma;
};
