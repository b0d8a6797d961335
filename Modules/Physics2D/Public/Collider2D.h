#pragma once
#include <memory>
#include <vector>
#include "Modules/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

class p2Body;
class p2Fixture;
class p2Shape;
class PhysicsScene2D;
class Rigidbody2D;
class Polygon2D;

// Solver shapes in body space, made by a collider for one rebuild.
typedef std::vector<std::unique_ptr<p2Shape>> ColliderShapes2D;

// Why a collider's fixtures go.
enum ColliderDestroyReason2D : int32_t
{
    kColliderRebuild = 0,
    kColliderDeactivated = 1,
    kColliderDisabled = 2,
    kColliderRebuildWithoutRigidbody = 3,
};

// The base of the collider kinds: owns the fixtures that stand for the collider in its scene's world.
class Collider2D : public Behaviour
{
public:
    Collider2D(MemLabelId label, ObjectCreationMode mode);
    ~Collider2D() override;

    const Vuruz::Type* GetType() const override;
    static const Vuruz::Type* GetStaticType();
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void ResetFields() override;
    void Deactivate(DeactivateOperation operation) override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    DECLARE_OBJECT_TRANSFER()

    virtual void DestroyShapes(int32_t reason, bool sendMessages);
    virtual void Recreate(const Rigidbody2D* excluded);
    virtual void SetOffset(const Vector2f& offset);
    virtual int GetCompositeCapability() const = 0;
    // Appends the collider's shapes in body space; false when it has none.
    virtual bool GenerateShapes(ColliderShapes2D& shapes, const Matrix4x4f& colliderToBody) = 0;
    virtual void SetFromPolygon2D(const Polygon2D&) {}

    bool CreateShapes(const Rigidbody2D* excluded);
    p2Body* FindBodyAndTransform(const Rigidbody2D* excluded, Matrix4x4f& colliderToBody);
    Rigidbody2D* GetAttachedRigidbody(bool search) const;
    void GetFrictionAndBounciness(float& friction, float& bounciness) const;
    void RefreshMaterial();
    void RefreshFixtureProperties();
    void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetDensity(float density) { m_Density = density; }
    void SetMaterial(PPtr<PhysicsMaterial2D> material) { m_Material = material; }
    void ReattachToRigidbody();
    void AttachToRigidbody();
    bool OverlapPoint(const Vector2f& point);
    // The transform moved, turned or was rescaled since the fixtures were built.
    bool NeedsRecreate();

    const dynamic_array<p2Fixture*>& GetFixtures() const { return m_Fixtures; }
    PhysicsScene2D* GetPhysicsScene() const { return m_PhysicsScene; }
    const Matrix4x4f& GetColliderTransform() const { return m_ColliderTransform; }
    const Vector3f& GetBodyScale() const { return m_BodyScale; }
    // The larger absolute x, y of the transform's approximate world scale.
    float GetLargestPlanarScale() const;

    PPtr<PhysicsMaterial2D> m_Material;
    Vector2f m_Offset;
    float m_Density;
    bool m_IsTrigger;
    bool m_UsedByEffector;
    bool m_UsedByComposite;

protected:
    bool HasActiveGameObject() const;
    // Older circle and box data kept the offset as "m_Center".
    template <class TransferFunction> void TransferOldCenter(TransferFunction& transfer);

private:
    dynamic_array<p2Fixture*> m_Fixtures;
    Matrix4x4f m_ColliderTransform;
    Vector3f m_BodyScale;
    PhysicsScene2D* m_PhysicsScene;
};

// The convex-polygon test shared by the box and polygon colliders (3 to 8 points after welding).
bool IsValidConvexPolygon(const Vector2f* points, int count, float squaredWeldDistance);
