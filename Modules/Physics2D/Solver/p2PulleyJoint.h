/*
 * Holds the setup data and solver state of a joint that trades rope length between two bodies. The
 * definition is filled first, by hand or from world points, and the joint's constructor copies it;
 * the setup of each step then refreshes the cached geometry that the velocity iterations read.
 */
#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2PulleyJointDef : public p2JointDef
{
    p2PulleyJointDef() { type = e_pulleyJoint; }
    // Local anchors and both lengths from world ground anchors and world body anchors.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& groundA, const p2Vec2& groundB, const p2Vec2& anchorA,
                    const p2Vec2& anchorB, float r);

    p2Vec2 groundAnchorA;
    p2Vec2 groundAnchorB;
    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    float lengthA = 0.0f;
    float lengthB = 0.0f;
    // Weight of side B: with ratio 2, one unit of rope taken in at B frees two units at A.
    float ratio = 1.0f;
};

// Two ropes over fixed ground anchors: lengthA + ratio × lengthB stays constant.
class p2PulleyJoint : public p2Joint
{
public:
    explicit p2PulleyJoint(const p2PulleyJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void ShiftOrigin(const p2Vec2& newOrigin) override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    p2Vec2 m_groundAnchorA;
    p2Vec2 m_groundAnchorB;
    float m_lengthA;
    float m_lengthB;
    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    float m_constant;
    float m_ratio;
    // Accumulated over the velocity iterations and carried into the next step when warm starting
    // is on.
    float m_impulse;

    p2Vec2 m_uA;
    p2Vec2 m_uB;
    p2Vec2 m_rA;
    p2Vec2 m_rB;
    float m_mass;
};
