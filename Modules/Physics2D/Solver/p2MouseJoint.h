#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2MouseJointDef : public p2JointDef
{
    p2MouseJointDef() { type = e_mouseJoint; }

    p2Vec2 target;
    p2Vec2 localAnchorB;
    float maxForce = 0.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};

// Pulls body B's anchor towards a world target with a soft, force-limited constraint. Body A only
// completes the pair; it is never solved.
class p2MouseJoint : public p2Joint
{
public:
    explicit p2MouseJoint(const p2MouseJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void ShiftOrigin(const p2Vec2& newOrigin) override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    // Moves the target; body B wakes so that it follows.
    void SetTarget(const p2Vec2& target);

    p2Vec2 m_localAnchorB;
    p2Vec2 m_targetA;
    float m_frequencyHz;
    float m_dampingRatio;
    float m_beta;
    p2Vec2 m_impulse;
    float m_maxForce;
    float m_gamma;

    p2Vec2 m_rB;
    p2Mat22 m_mass;
    p2Vec2 m_C;
};
