/*
 * Checks which solver fixtures the 2D colliders produce from their size, transform, body, material
 * and sprite. A test typically sets up a collider, changes it through a setter or by writing a
 * field and calling Recreate, and then reads the shape or the fixture's values. Colliders without
 * a rigidbody belong to the scene's ground body and have world-space shapes; with one, the shapes
 * are in the frame of that body. The remaining tests cover reading old serialized data, the convex
 * polygon check and the fitting of new colliders to a sprite.
 */
#include <cmath>
#include "Modules/Physics2D/Public/BoxCollider2D.h"
#include "Modules/Physics2D/Public/CapsuleCollider2D.h"
#include "Modules/Physics2D/Public/CircleCollider2D.h"
#include "Modules/Physics2D/Public/PolygonCollider2D.h"
#include "Modules/Physics2D/Solver/p2Body.h"
#include "Modules/Physics2D/Solver/p2CapsuleShape.h"
#include "Modules/Physics2D/Solver/p2CircleShape.h"
#include "Modules/Physics2D/Solver/p2Fixture.h"
#include "Modules/Physics2D/Solver/p2PolygonShape.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Tests/Modules/Physics2D/Components/Physics2DTestSupport.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"
#include "Tools/DataTool/Physics2D/Collider2DWriter.h"

namespace
{
class Colliders2D : public Physics2DTest
{
protected:
    // The position is set before the component is added, so the first fixture is already built at
    // the right place.
    template <class T> T& NewCollider(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", nullptr);
        gameObject.QueryComponent<Transform>()->SetPosition(position);
        AddComponent(gameObject, T::GetStaticType(), nullptr, nullptr);
        return *gameObject.QueryComponent<T>();
    }
    template <class T> T& AddTo(GameObject& gameObject)
    {
        AddComponent(gameObject, T::GetStaticType(), nullptr, nullptr);
        return *gameObject.QueryComponent<T>();
    }
    // Does not check the index, so a test has to assert the number of fixtures first. The callers
    // cast the result statically to the shape class that belongs to their collider.
    static const p2Shape& ShapeOf(const Collider2D& collider, size_t index = 0)
    {
        return *collider.GetFixtures()[index]->GetShape();
    }
};

TEST_F(Colliders2D, CircleTakesTheLargerScaleAxisAndItsCentreThroughTheMatrix)
{
    CircleCollider2D& circle = NewCollider<CircleCollider2D>("Ball", Vector3f(1.0f, 2.0f, 0.0f));
    circle.GetGameObject().QueryComponent<Transform>()->SetLocalScale(Vector3f(2.0f, -3.0f, 1.0f));
    circle.SetOffset(Vector2f(1.0f, 1.0f));
    ASSERT_EQ(1u, circle.GetFixtures().size());
    const p2CircleShape& shape = static_cast<const p2CircleShape&>(ShapeOf(circle));
    // The default radius of 0.5 times the larger absolute scale, |-3|, gives 1.5. The sign of the
    // scale does not reach the radius, but it does mirror the centre.
    EXPECT_FLOAT_EQ(1.5f, shape.m_radius);
    // On the ground body the shape is in world space: (1, 2) + (2, -3) * (1, 1).
    EXPECT_FLOAT_EQ(3.0f, shape.m_p.x);
    EXPECT_FLOAT_EQ(-1.0f, shape.m_p.y);
    EXPECT_EQ(DefaultScene().GetGroundBody(), circle.GetFixtures()[0]->GetBody());
}

TEST_F(Colliders2D, BoxShapesAreRoundedByTheSkinAndDegenerateBoxesHaveNone)
{
    BoxCollider2D& box = NewCollider<BoxCollider2D>("Crate");
    box.m_EdgeRadius = 0.1f;
    box.SetSize(Vector2f(2.0f, 1.0f));
    ASSERT_EQ(1u, box.GetFixtures().size());
    // The edge radius of 0.1 plus a skin of 0.01.
    EXPECT_FLOAT_EQ(0.11f, ShapeOf(box).m_radius);
    EXPECT_EQ(4, static_cast<const p2PolygonShape&>(ShapeOf(box)).m_count);

    // Written to the field directly, past the setter, as loaded data would be. CheckConsistency
    // lifts the zero width to 0.0001, which is a legal size but still too thin for a polygon, so
    // Recreate ends with no fixture at all.
    box.m_Size = Vector2f(0.0f, 5.0f);
    box.CheckConsistency();
    EXPECT_EQ(0.0001f, box.m_Size.x);
    box.Recreate(nullptr);
    EXPECT_TRUE(box.GetFixtures().empty());
}

TEST_F(Colliders2D, CapsuleShapesFollowTheSizeAndDirection)
{
    struct Case
    {
        Vector2f size;
        int32_t direction;
        bool hasShape;
        float radius;
        float halfLength;
    };
    // The radius is half the size across the capsule and the half length is what remains along it:
    // 1 x 3 upright gives 0.5 and 3 / 2 - 0.5 = 1. A 1 x 1 capsule would leave 0, but keeps a tiny
    // length so that its two end points differ. At a width of 0.004 there is no shape.
    const Case cases[] = {
        {Vector2f(1.0f, 1.0f), kCapsuleVertical, true, 0.5f, 0.00005f},
        {Vector2f(1.0f, 3.0f), kCapsuleVertical, true, 0.5f, 1.0f},
        {Vector2f(3.0f, 1.0f), kCapsuleHorizontal, true, 0.5f, 1.0f},
        {Vector2f(0.004f, 3.0f), kCapsuleVertical, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        CapsuleCollider2D& capsule = NewCollider<CapsuleCollider2D>("Pill");
        capsule.m_Size = c.size;
        capsule.m_Direction = c.direction;
        capsule.Recreate(nullptr);
        ASSERT_EQ(c.hasShape ? 1u : 0u, capsule.GetFixtures().size()) << c.size.x << "x" << c.size.y;
        if (!c.hasShape)
            continue;
        const p2CapsuleShape& shape = static_cast<const p2CapsuleShape&>(ShapeOf(capsule));
        EXPECT_FLOAT_EQ(c.radius, shape.m_radius);
        const p2Vec2 d = shape.m_vertex2 - shape.m_vertex1;
        EXPECT_NEAR(2.0f * c.halfLength, std::sqrt(d.x * d.x + d.y * d.y), 1e-5f);
    }
    CapsuleCollider2D& odd = NewCollider<CapsuleCollider2D>("Odd");
    // Neither of the two directions; the consistency check falls back to vertical.
    odd.m_Direction = 7;
    odd.CheckConsistency();
    EXPECT_EQ(kCapsuleVertical, odd.m_Direction);
}

TEST_F(Colliders2D, ColliderOnAChildOfARotatedBodyIsInTheBodysFrame)
{
    Rigidbody2D& body = NewBody("Arm", Vector2f(5.0f, 0.0f));
    // A quaternion holds half the angle, so the sine and cosine of a quarter of pi describe a turn
    // of 90 degrees about z.
    body.GetTransformPtr()->SetRotation(Quaternionf(0.0f, 0.0f, std::sin(0.25f * 3.14159265f), std::cos(0.25f * 3.14159265f)));
    GameObject& hand = CreateGameObject("Hand", "Transform", nullptr);
    hand.QueryComponent<Transform>()->SetParent(body.GetTransformPtr(), false);
    hand.QueryComponent<Transform>()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    // Added last, when parent and local position are in place. In the world the hand is at (5, 2),
    // since the turn carries its offset (2, 0) to (0, 2). The shape must still say (2, 0), because
    // the solver applies the body's own transform on top.
    CircleCollider2D& circle = AddTo<CircleCollider2D>(hand);
    ASSERT_EQ(1u, circle.GetFixtures().size());
    EXPECT_EQ(body.GetBody(), circle.GetFixtures()[0]->GetBody());
    const p2CircleShape& shape = static_cast<const p2CircleShape&>(ShapeOf(circle));
    EXPECT_NEAR(2.0f, shape.m_p.x, 1e-5f);
    EXPECT_NEAR(0.0f, shape.m_p.y, 1e-5f);
    EXPECT_EQ(&body, circle.GetAttachedRigidbody(false));
}

TEST_F(Colliders2D, RemovingTheRigidbodyMovesItsCollidersToTheGround)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    BoxCollider2D& box = AddTo<BoxCollider2D>(body.GetGameObject());
    ASSERT_EQ(body.GetBody(), box.GetFixtures()[0]->GetBody());
    // Deactivating the body as a removed component must not take the collider with it: the box
    // keeps one fixture, now on the ground body.
    body.Deactivate(kDeactivateComponentRemoved);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_EQ(DefaultScene().GetGroundBody(), box.GetFixtures()[0]->GetBody());
}

TEST_F(Colliders2D, DensityAndMaterialResolution)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    BoxCollider2D& box = AddTo<BoxCollider2D>(body.GetGameObject());
    box.SetDensity(5.0f);
    box.Recreate(nullptr);
    // Without auto mass, the collider's density of 5 is ignored and the fixture gets 1. The
    // friction of 0.4 and restitution of 0 are the values used when neither the collider nor the
    // body has a material.
    EXPECT_EQ(1.0f, box.GetFixtures()[0]->m_density);
    EXPECT_FLOAT_EQ(0.4f, box.GetFixtures()[0]->m_friction);
    EXPECT_EQ(0.0f, box.GetFixtures()[0]->m_restitution);
    body.SetUseAutoMass(true);
    box.Recreate(nullptr);
    EXPECT_EQ(5.0f, box.GetFixtures()[0]->m_density);

    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(
        Produce(&TypeRecords::PhysicsMaterial2D, &TypeRecords::PhysicsMaterial2D, 0, kMemDefault, kCreateObjectDefault));
    material->friction = 0.9f;
    material->bounciness = 0.5f;
    // The box has no material of its own, so it takes the one on its body. RefreshMaterial brings
    // the new values to the fixture.
    body.SetMaterial(PPtr<PhysicsMaterial2D>(material));
    box.RefreshMaterial();
    EXPECT_FLOAT_EQ(0.9f, box.GetFixtures()[0]->m_friction);
    EXPECT_FLOAT_EQ(0.5f, box.GetFixtures()[0]->m_restitution);
    // The reference is cleared before the material is deleted, so the body does not go on pointing
    // at an object that is gone.
    body.SetMaterial(PPtr<PhysicsMaterial2D>());
    DeleteObject(material);
}

TEST_F(Colliders2D, TriggerToggleRebuildsAndTheSameValueDoesNot)
{
    BoxCollider2D& box = NewCollider<BoxCollider2D>("Zone");
    // The address serves as the mark of a rebuild: the same pointer afterwards means that the
    // fixture was left alone.
    p2Fixture* before = box.GetFixtures()[0];
    box.SetIsTrigger(false);
    EXPECT_EQ(before, box.GetFixtures()[0]);
    box.SetIsTrigger(true);
    ASSERT_EQ(1u, box.GetFixtures().size());
    EXPECT_TRUE(box.GetFixtures()[0]->IsSensor());
}

TEST_F(Colliders2D, OldDataKeepsTheOffsetUnderItsFirstName)
{
    CircleCollider2D& circle = NewCollider<CircleCollider2D>("Ball");
    circle.m_Offset = Vector2f(2.0f, 3.0f);
    circle.m_Radius = 0.75f;
    BoxCollider2D& box = NewCollider<BoxCollider2D>("Crate");
    // Only x is invalid, yet the whole offset is expected to come back as (0, 0); the good y of 2
    // is not kept.
    box.m_Offset = Vector2f(std::nanf(""), 2.0f);
    // Written in the layout of version 1 together with its type tree. ReadConverting uses that
    // tree to match the stored fields to the current ones, so the offset is found under its old
    // name.
    const ObjectBody circleBody = MakeCircleCollider2DBody(circle, 1);
    const ObjectBody boxBody = MakeBoxCollider2DBody(box, 1);
    CircleCollider2D* readCircle = static_cast<CircleCollider2D*>(
        Produce(&TypeRecords::CircleCollider2D, &TypeRecords::CircleCollider2D, 0, kMemDefault, kCreateObjectDefault));
    BoxCollider2D* readBox = static_cast<BoxCollider2D*>(
        Produce(&TypeRecords::BoxCollider2D, &TypeRecords::BoxCollider2D, 0, kMemDefault, kCreateObjectDefault));
    StoredBytes(circleBody.bytes).ReadConverting(*readCircle, *circleBody.tree);
    StoredBytes(boxBody.bytes).ReadConverting(*readBox, *boxBody.tree);
    EXPECT_EQ(2.0f, readCircle->m_Offset.x);
    EXPECT_EQ(3.0f, readCircle->m_Offset.y);
    EXPECT_EQ(0.75f, readCircle->m_Radius);
    EXPECT_EQ(0.0f, readBox->m_Offset.x);
    EXPECT_EQ(0.0f, readBox->m_Offset.y);
    // Made with Produce and not attached to a game object, so the test has to delete them itself.
    DeleteObject(readCircle);
    DeleteObject(readBox);
}

TEST_F(Colliders2D, ConvexPolygonTest)
{
    struct Case
    {
        std::vector<Vector2f> points;
        bool valid;
    };
    // A flat triangle only 0.001 high still counts as valid. Three points on one line, two points
    // alone, and an outline with three corners crowded within about 0.001 of each other do not. A
    // NaN coordinate in an otherwise good square does not make the check fail.
    const Case cases[] = {
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)}, true},
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(0.5f, 0.001f)}, true},
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0)}, false},
        {{Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(0, 0.001f), Vector2f(1, 1)}, false},
        {{Vector2f(0, 0), Vector2f(1, 0)}, false},
        {{Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, std::nanf("")), Vector2f(0, 1)}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.valid, IsValidConvexPolygon(c.points.data(), static_cast<int>(c.points.size()), 6.25e-6f))
            << c.points.size();
}

TEST_F(Colliders2D, TinyRescaleOfTheBodyDoesNotRebuild)
{
    Rigidbody2D& body = NewBody("Box", Vector2f(0.0f, 0.0f));
    BoxCollider2D& box = AddTo<BoxCollider2D>(body.GetGameObject());
    p2Fixture* before = box.GetFixtures()[0];
    // A change of one millionth is treated as no change, so SyncTransforms must keep the fixture.
    body.GetTransformPtr()->SetLocalScale(Vector3f(1.000001f, 1.0f, 1.0f));
    Manager().SyncTransforms();
    EXPECT_EQ(before, box.GetFixtures()[0]);
    body.GetTransformPtr()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    Manager().SyncTransforms();
    ASSERT_EQ(1u, box.GetFixtures().size());
    const p2PolygonShape& shape = static_cast<const p2PolygonShape&>(ShapeOf(box));
    // The default width of 1 scaled by 2 gives a half width of 1. The absolute value is taken
    // because the first vertex may be on either side.
    EXPECT_NEAR(1.0f, std::fabs(shape.m_vertices[0].x), 1e-5f);
}
} // namespace

namespace
{
// A 64 x 32 texel sprite at 100 pixels per unit with its pivot in the lower left corner, so that its
// bounds are 0.64 x 0.32 units with their centre at (0.32, 0.16).
Sprite& NewSprite(const SpritePaths* physicsShape)
{
    // The caller owns the sprite and must pass it to DeleteObject once the colliders have been
    // checked.
    Sprite& sprite = *static_cast<Sprite*>(
        Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0.0f, 0.0f), 0, kSpriteMeshTypeFullRect,
                      Vector4f(0, 0, 0, 0), false, 100.0f, 0.0f, nullptr, physicsShape, false);
    sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
    return sprite;
}

// Added colliders fit the sprite they are put next to, in the collider's own space.
TEST_F(Colliders2D, AddedCollidersFitTheSpriteRenderer)
{
    Sprite& sprite = NewSprite(nullptr);
    struct Case
    {
        const Vuruz::Type* type;
        Vector2f size;
        float radius;
    };
    // Box and capsule take the full bounds, while the circle takes half of the longer side, 0.64 /
    // 2 = 0.32. The field a collider type does not use is 0 and is not compared.
    const Case cases[] = {
        {BoxCollider2D::GetStaticType(), Vector2f(0.64f, 0.32f), 0.0f},
        {CapsuleCollider2D::GetStaticType(), Vector2f(0.64f, 0.32f), 0.0f},
        {CircleCollider2D::GetStaticType(), Vector2f(0.0f, 0.0f), 0.32f},
    };
    for (const Case& c : cases)
    {
        // Moved and scaled: world bounds come back into the collider's space unchanged.
        GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        Transform& transform = *gameObject.QueryComponent<Transform>();
        transform.SetPosition(Vector3f(5.0f, -1.0f, 0.0f));
        transform.SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
        gameObject.QueryComponent<SpriteRenderer>()->SetSprite(sprite.GetInstanceID());
        // The fit happens while the component is being added, so the transform and the sprite have
        // to be set before this.
        AddComponent(gameObject, c.type, nullptr, nullptr);
        const Collider2D& collider = *static_cast<Collider2D*>(gameObject.QueryComponentByType(c.type));
        const char* name = c.type->GetName();
        // In the world the sprite's centre is at (5 + 2 * 0.32, -1 + 3 * 0.16) = (5.64, -0.52) and
        // its size is 1.28 x 0.96. Undoing the scale and position gives back (0.32, 0.16) and 0.64
        // x 0.32.
        EXPECT_NEAR(0.32f, collider.GetOffset().x, 1e-5f) << name;
        EXPECT_NEAR(0.16f, collider.GetOffset().y, 1e-5f) << name;
        if (const BoxCollider2D* box = dynamic_cast<const BoxCollider2D*>(&collider))
        {
            EXPECT_NEAR(c.size.x, box->m_Size.x, 1e-5f);
            EXPECT_NEAR(c.size.y, box->m_Size.y, 1e-5f);
        }
        if (const CapsuleCollider2D* capsule = dynamic_cast<const CapsuleCollider2D*>(&collider))
        {
            EXPECT_NEAR(c.size.x, capsule->m_Size.x, 1e-5f);
            EXPECT_NEAR(c.size.y, capsule->m_Size.y, 1e-5f);
        }
        if (const CircleCollider2D* circle = dynamic_cast<const CircleCollider2D*>(&collider))
        {
            EXPECT_NEAR(c.radius, circle->m_Radius, 1e-5f);
        }
    }
    // Without a renderer nothing is fitted.
    BoxCollider2D& plain = NewCollider<BoxCollider2D>("Plain");
    EXPECT_EQ(1.0f, plain.m_Size.x);
    EXPECT_EQ(0.0f, plain.GetOffset().x);
    // An asset, not part of any game object: the scene's tear-down does not take it.
    DeleteObject(&sprite);
}

TEST_F(Colliders2D, AddedPolygonTakesTheSpritesPhysicsShapeAndTheTilingState)
{
    const SpritePaths shape = {{Vector2f(0, 0), Vector2f(64, 0), Vector2f(32, 32)}};
    Sprite& sprite = NewSprite(&shape);
    // Guards the access to path 0 below. The polygon is compared with the sprite's own stored
    // shape and not with the points passed in, which are in texels.
    ASSERT_EQ(1u, sprite.GetPhysicsShape().size());
    GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
    SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
    renderer.SetSprite(sprite.GetInstanceID());
    // Set before the collider is added, because the polygon copies the renderer's tiling state at
    // that moment.
    renderer.SetDrawMode(kSpriteDrawModeSliced);
    AddComponent(gameObject, PolygonCollider2D::GetStaticType(), nullptr, nullptr);
    const PolygonCollider2D& polygon = *gameObject.QueryComponent<PolygonCollider2D>();
    ASSERT_EQ(1u, polygon.m_Points.GetPathCount());
    EXPECT_EQ(sprite.GetPhysicsShape()[0], polygon.m_Points.GetPath(0));
    SpriteTilingProperty expected;
    renderer.FillSpriteTilingProperty(expected);
    EXPECT_EQ(kSpriteDrawModeSliced, polygon.m_SpriteTilingProperty.drawMode);
    // The expected state goes through the same conversion as the message the collider receives, so
    // all compared fields are covered and not just the draw mode. Copying the state does not
    // switch auto tiling on.
    EXPECT_TRUE(TilingPropertyFromMessage2D(&expected) == polygon.m_SpriteTilingProperty);
    EXPECT_FALSE(polygon.m_AutoTiling);
    DeleteObject(&sprite);
}
} // namespace
