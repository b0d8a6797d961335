#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2PrismaticJointDef : public p2JointDef
{
    p2PrismaticJointDef() : localAxisA(1.0f, 0.0f) { type = e_prismaticJoint; }
    // Anchors, axis and reference angle from a world anchor, a world axis and the bodies' current poses.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor, const p2Vec2& axis);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    p2Vec2 localAxisA;
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    bool enableMotor = false;
    float maxMotorForce = 0.0f;
    float motorSpeed = 0.0f;
};

// Body B slides along an axis fixed in body A without turning relative to it, optionally between
// translation limits and driven by a motor.
class p2PrismaticJoint : public p2Joint
{
public:
    explicit p2PrismaticJoint(const p2PrismaticJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    // Body B's anchor along the axis, measured from body A's anchor.
    float GetJointTranslation() const;
    int GetLimitState() const { return m_limitState; }

    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    p2Vec2 m_localXAxisA;
    p2Vec2 m_localYAxisA;
    float m_referenceAngle;
    p2Vec3 m_impulse;
    float m_motorImpulse;
    float m_lowerTranslation;
    float m_upperTranslation;
    float m_maxMotorForce;
    float m_motorSpeed;
    bool m_enableLimit;
    bool m_enableMotor;
    int m_limitState;

    p2Vec2 m_axis, m_perp;
    float m_s1, m_s2;
    float m_a1, m_a2;
    p2Mat33 m_K;
    float m_motorMass;
};
