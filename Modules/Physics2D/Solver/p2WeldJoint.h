#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2WeldJointDef : public p2JointDef
{
    p2WeldJointDef() { type = e_weldJoint; }
    // Anchors and reference angle from a world anchor and the bodies' current poses.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    float referenceAngle = 0.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};

// Glues body B to body A at a shared point and a fixed relative angle; with a frequency the angle is
// held by a spring.
class p2WeldJoint : public p2Joint
{
public:
    explicit p2WeldJoint(const p2WeldJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    float m_frequencyHz;
    float m_dampingRatio;
    float m_bias;
    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    float m_referenceAngle;
    float m_gamma;
    p2Vec3 m_impulse;

    p2Vec2 m_rA;
    p2Vec2 m_rB;
    p2Mat33 m_mass;
};
