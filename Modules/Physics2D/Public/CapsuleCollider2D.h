#pragma once
#include "Modules/Physics2D/Public/Collider2D.h"

enum CapsuleDirection2D : int32_t
{
    kCapsuleVertical = 0,
    kCapsuleHorizontal = 1,
};

// A capsule filling the box of m_Size, its caps at the ends of m_Direction.
class CapsuleCollider2D : public Collider2D
{
public:
    CapsuleCollider2D(MemLabelId label, ObjectCreationMode mode);
    ~CapsuleCollider2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void CheckConsistency() override;
    void ResetFields() override;
    // Fits the collider to the game object's renderer, when it has one.
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()
    int GetCompositeCapability() const override { return 0; }
    bool GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& colliderToBody) override;

    Vector2f m_Size;
    int32_t m_Direction;
};
