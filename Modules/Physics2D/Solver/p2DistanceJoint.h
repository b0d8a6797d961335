#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2DistanceJointDef : public p2JointDef
{
    p2DistanceJointDef() { type = e_distanceJoint; }
    // Local anchors from two world anchors, and the length between them.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchorA, const p2Vec2& anchorB);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    float length = 1.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};

// The anchors keep a fixed distance; with a frequency the distance acts as a spring.
class p2DistanceJoint : public p2Joint
{
public:
    explicit p2DistanceJoint(const p2DistanceJointDef* def);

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
    float m_gamma;
    float m_impulse;
    float m_length;

    p2Vec2 m_u;
    p2Vec2 m_rA;
    p2Vec2 m_rB;
    float m_mass;
};
