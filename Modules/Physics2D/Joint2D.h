#pragma once
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector2.h"

class p2Body;
class p2Joint;
struct p2JointDef;
class PhysicsScene2D;
class Rigidbody2D;

// The base of the joint components: ties the own rigid body to a connected one (or the ground body)
// through one solver joint, which the scene may break.
class Joint2D : public Behaviour
{
public:
    Joint2D(MemLabelId label, ObjectCreationMode mode);
    ~Joint2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_TRANSFER()

    virtual void CreateJoint() = 0;
    virtual void DestroyJoint(bool forgetReference);
    virtual bool ConnectedBodyIsBodyA() const { return false; }
    virtual bool ShowsConnectionFields() const { return true; }

    void ReCreate(bool forgetReference);
    Vector2f GetReactionForce(float timeStep) const;
    float GetReactionTorque(float timeStep) const;
    void UpdateBreakRegistration();
    p2Joint* GetSolverJoint() const { return m_Joint; }
    ListNode<Joint2D>& GetSceneNode() { return m_SceneNode; }
    void SetConnectedBody(PPtr<Rigidbody2D> body) { m_ConnectedRigidBody = body; }
    PPtr<Rigidbody2D> GetConnectedBody() const { return m_ConnectedRigidBody; }

    // The class initialisation: the old name of the collision flag.
    static void InitializeClass();

    PPtr<Rigidbody2D> m_ConnectedRigidBody;
    bool m_EnableCollision;
    float m_BreakForce;
    float m_BreakTorque;

protected:
    // Fills in the bodies and makes the solver joint; false (with a warning where due) when it cannot.
    bool CreateJointFromDefinition(p2JointDef& definition);
    // The connected rigid body when the reference resolves to one.
    Rigidbody2D* ResolveConnectedBody() const;

    bool m_ConnectedAnchorSet;
    p2Joint* m_Joint;
    PhysicsScene2D* m_PhysicsScene;

private:
    int32_t m_LastConnectedBody;
    ListNode<Joint2D> m_SceneNode;
};
