#pragma once
#include "Modules/Physics2D/ColliderTilingExtension.h"
#include "Modules/Physics2D/Public/Collider2D.h"

// One convex quad of m_Size around the offset, rounded by m_EdgeRadius.
class BoxCollider2D : public Collider2D, public ColliderTilingExtension
{
public:
    static constexpr int32_t kClassVersion = 2;

    BoxCollider2D(MemLabelId label, ObjectCreationMode mode);
    ~BoxCollider2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    static void InitializeClass();
    void RecreateForTiling() override { Recreate(nullptr); }
    void CheckConsistency() override;
    void ResetFields() override;
    // Fits the collider to the game object's renderer, when it has one.
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()
    int GetCompositeCapability() const override { return 1; }
    bool GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& colliderToBody) override;

    // Sizes within 1e-5 of the current one change nothing; components are kept above 0.0001.
    void SetSize(const Vector2f& size);
    Vector2f m_Size;
    float m_EdgeRadius;
};
