#pragma once
#include "Modules/Physics2D/Joint2D.h"


// A joint with an anchor on each body; the connected anchor may be placed on the own one.
class AnchoredJoint2D : public Joint2D
{
public:
    AnchoredJoint2D(MemLabelId label, ObjectCreationMode mode);
    ~AnchoredJoint2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void CheckConsistency() override;
    void ResetFields() override;
    DECLARE_OBJECT_TRANSFER()

    virtual void SetAnchor(const Vector2f& anchor);
    virtual void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    // The two local anchors of the solver joint; false without the own body.
    bool ComputeAnchors(Vector2f& localAnchorA, Vector2f& localAnchorB);

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
    bool m_AutoConfigureConnectedAnchor;
};
