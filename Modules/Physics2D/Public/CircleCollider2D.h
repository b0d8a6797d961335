#pragma once
#include "Modules/Physics2D/Public/Collider2D.h"

// A circle of m_Radius around the offset; under non-uniform scale the larger axis sets the radius.
class CircleCollider2D : public Collider2D
{
public:
    static constexpr int32_t kClassVersion = 2;

    CircleCollider2D(MemLabelId label, ObjectCreationMode mode);
    ~CircleCollider2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void CheckConsistency() override;
    void ResetFields() override;
    // Fits the collider to the game object's renderer, when it has one.
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()
    int GetCompositeCapability() const override { return 0; }
    bool GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& colliderToBody) override;

    void SetRadius(float radius);
    float m_Radius;
};
