#pragma once
#include "Modules/Physics2D/Solver/p2Joint.h"

struct p2RevoluteJointDef : public p2JointDef
{
    p2RevoluteJointDef() { type = e_revoluteJoint; }
    // Anchors and reference angle from a world anchor and the bodies' current poses.
    void Initialize(p2Body* bA, p2Body* bB, const p2Vec2& anchor);

    p2Vec2 localAnchorA;
    p2Vec2 localAnchorB;
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    bool enableMotor = false;
    float motorSpeed = 0.0f;
    float maxMotorTorque = 0.0f;
};

// Body B turns about a point it shares with body A, optionally within angle limits and driven by a motor.
class p2RevoluteJoint : public p2Joint
{
public:
    explicit p2RevoluteJoint(const p2RevoluteJointDef* def);

    p2Vec2 GetAnchorA() const override;
    p2Vec2 GetAnchorB() const override;
    p2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void InitVelocityConstraints(const p2SolverData& data) override;
    void SolveVelocityConstraints(const p2SolverData& data) override;
    bool SolvePositionConstraints(const p2SolverData& data) override;

    void EnableMotor(bool flag);
    void SetMotorSpeed(float speed);
    void SetMaxMotorTorque(float torque);
    void EnableLimit(bool flag);
    void SetLimits(float lower, float upper);
    // Body B's angle relative to body A, less the reference angle.
    float GetJointAngle() const;
    int GetLimitState() const { return m_limitState; }

    p2Vec2 m_localAnchorA;
    p2Vec2 m_localAnchorB;
    p2Vec3 m_impulse;
    float m_motorImpulse;
    bool m_enableMotor;
    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableLimit;
    float m_referenceAngle;
    float m_lowerAngle;
    float m_upperAngle;

    p2Vec2 m_rA;
    p2Vec2 m_rB;
    p2Mat33 m_mass;
    float m_motorMass;
    int m_limitState;

private:
    void WakeBodies();
};
