/*
 * Declares the setup data and solver state of a one-sided distance limit, whose cached direction,
 * arms and mass are renewed in each step's setup before the solver passes use them.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2RopeJointDef : public p2JointDef
{
    p2RopeJointDef() { type = e_ropeJoint; }

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    // Left at 0, any gap between the anchors counts as overstretched.
    float maxLength = 0.0f;
};

// Keeps the anchors at most maxLength apart; closer than that they move freely.
class p2RopeJoint : public p2Joint
{
public:
    explicit p2RopeJoint(const p2RopeJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    int GetLimitState() const { return m_state; }

    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    float m_maxLength;
    float m_length;
    // Zero or negative after each velocity pass, since the rope can only pull.
    float m_impulse;

    p2Vec2 m_u;
    p2Vec2 m_rA;
    p2Vec2 m_rB;
    float m_mass;
    int m_state;
};
