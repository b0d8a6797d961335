#include <gtest/gtest.h>
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "UI/EventSystems/ReflectionMethodsCache.h"

namespace
{
TEST(PhysicsQueryCacheTest, WithBothPhysicsModulesTheirQueriesAreFoundOnce)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    VuruzEngine_UI_ReflectionMethodsCache* cache = ReflectionMethodsCache_get_instance();
    EXPECT_EQ(cache, ReflectionMethodsCache_get_instance());
    EXPECT_NE(nullptr, cache->raycast3D);
    EXPECT_NE(nullptr, cache->raycast3DAll);
    EXPECT_NE(nullptr, cache->raycast2D);
    EXPECT_NE(nullptr, cache->rayIntersectionAll2D);
    EXPECT_NE(nullptr, cache->rayIntersectionNonAlloc2D);
    // The 3D API has no non-allocating ray cast yet.
    EXPECT_EQ(nullptr, cache->raycastNonAlloc3D);
    // The hit records' layouts are found the same way.
    EXPECT_EQ(44u, UIPhysicsHitLayoutOf("VuruzEngine.PhysicsModule.dll", "RaycastHit").size);
    EXPECT_EQ(36u, UIPhysicsHitLayoutOf("VuruzEngine.Physics2DModule.dll", "RaycastHit2D").size);
}
} // namespace
