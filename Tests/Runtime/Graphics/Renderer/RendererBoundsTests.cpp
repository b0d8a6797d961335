/*
 * Checks two helpers that give a renderer's bounds, one in the space of its own transform and one
 * in world space. A sprite renderer of known size is moved, turned and scaled, and its local box
 * must come back unaffected while the world box grows. Where there is no GameObject, no renderer
 * or no sprite, zero bounds are expected.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Graphics/Renderer/RendererTestSupport.h"

namespace
{
class RendererBounds : public RendererTestBase
{
protected:
    // A 64 x 32 texel sprite at 100 pixels per unit, pivot in the lower left: local bounds centred on
    // (0.32, 0.16) with extents (0.32, 0.16, 0.1).
    static SpriteRenderer& NewSpriteRenderer()
    {
        Sprite& sprite = *static_cast<Sprite*>(
            Produce(&TypeRecords::Sprite, &TypeRecords::Sprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite.Initialize(nullptr, Rectf{0, 0, 64, 32}, Vector2f(0, 0), 0, kSpriteMeshTypeFullRect,
                          Vector4f(0, 0, 0, 0), false, 100.0f, 0.0f, nullptr, nullptr, false);
        // The sprite is made without a texture; the flag is set before the sprite is awoken and
        // handed to the renderer.
        sprite.GetRenderDataForWrite().settingsRaw |= kSpriteDrawWithoutTextureBit;
        sprite.AwakeFromLoad(kAwakeFromLoadCreatedAtRunTime);
        GameObject& gameObject = CreateGameObject("Sprite", "Transform", "SpriteRenderer", nullptr);
        SpriteRenderer& renderer = *gameObject.QueryComponent<SpriteRenderer>();
        renderer.SetSprite(sprite.GetInstanceID());
        return renderer;
    }
};

void ExpectBounds(const Vector3f& centre, const Vector3f& extent, const AABB& bounds)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(centre[i], bounds.center[i], 1e-5f) << i;
        EXPECT_NEAR(extent[i], bounds.extent[i], 1e-5f) << i;
    }
}

TEST_F(RendererBounds, TheLocalBoundsComeBackUnrotatedInTheTransformsSpace)
{
    SpriteRenderer& renderer = NewSpriteRenderer();
    Transform& transform = *renderer.GetGameObject().QueryComponent<Transform>();
    transform.SetLocalPosition(Vector3f(5, -1, 2));
    // 30 degrees about z: the world box is wider than the rotated sprite, the local one is not.
    transform.SetLocalRotation(Quaternionf(0, 0, std::sin(0.2617994f), std::cos(0.2617994f)));
    // Uneven scale on top of the rotation: turning the world box back into local space would give
    // a box larger than the sprite's own.
    transform.SetLocalScale(Vector3f(2, 3, 1));
    AABB bounds;
    ASSERT_TRUE(GetRendererBoundsInTransformSpace(&renderer.GetGameObject(), bounds));
    // 64 texels at 100 per unit are 0.64 wide, so the half width is 0.32 again, with position,
    // rotation and scale all gone.
    ExpectBounds(Vector3f(0.32f, 0.16f, 0), Vector3f(0.32f, 0.16f, 0.1f), bounds);

    AABB world;
    renderer.GetWorldAABB(world);
    const AABB fromRenderer = GetRendererWorldBoundsOrZero(&renderer);
    ExpectBounds(world.center, world.extent, fromRenderer);
    // Without the rotation the half width would be 0.32 * 2 = 0.64. Turned by 30 degrees it is
    // 0.64 * cos 30 + 0.48 * sin 30, about 0.79.
    EXPECT_GT(fromRenderer.extent.x, 0.64f);
}

TEST_F(RendererBounds, NoRendererOrEmptyBoundsGiveZero)
{
    GameObject& bare = CreateGameObject("Bare", "Transform", nullptr);
    GameObject& empty = CreateGameObject("Empty", "Transform", "SpriteRenderer", nullptr);
    // The cast gives all three entries the same type, which the braced list needs for its element
    // type to be deduced.
    for (GameObject* gameObject : {static_cast<GameObject*>(nullptr), &bare, &empty})
    {
        // Starts from values other than zero, so the zeros checked below must have been written by
        // the call.
        AABB bounds(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
        EXPECT_FALSE(GetRendererBoundsInTransformSpace(gameObject, bounds));
        ExpectBounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0), bounds);
    }
    ExpectBounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0), GetRendererWorldBoundsOrZero(nullptr));
}
} // namespace
