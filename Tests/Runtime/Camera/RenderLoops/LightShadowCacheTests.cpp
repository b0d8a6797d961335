/*
 * Stores fake textures in the shadow cache and records which ones it hands to the release
 * function. That function is global, so the fixture installs a recorder before each test and
 * resets it to null afterwards.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/RenderLoops/LightShadowCache.h"

namespace
{
std::vector<RenderTexture*> s_Released;

void CountRelease(RenderTexture* texture)
{
    s_Released.push_back(texture);
}

// The pointer serves only as an identity to compare; ids from 1 up give distinct non-null values,
// such as 128 for id 2.
RenderTexture* FakeTexture(uintptr_t id)
{
    return reinterpret_cast<RenderTexture*>(id * 64);
}

// The key is left at zero because storing fills it in.
LightShadowData DataWith(RenderTexture* texture, float value)
{
    LightShadowData data = {};
    data.shadowTexture = texture;
    data.values[0] = value;
    return data;
}

class LightShadowCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Released.clear();
        SetReleaseShadowTextureFunction(&CountRelease);
    }
    void TearDown() override { SetReleaseShadowTextureFunction(nullptr); }
};
} // namespace

TEST_F(LightShadowCacheTest, StoredDataIsFoundByKeyAndClearingReturnsEveryTexture)
{
    LightShadowCache* cache = CreateLightShadowCache();
    EXPECT_EQ(nullptr, FindLightShadowData(*cache, 3));
    StoreLightShadowData(*cache, 3, DataWith(FakeTexture(1), 0.5f));
    StoreLightShadowData(*cache, 9, DataWith(FakeTexture(2), 0.25f));
    const LightShadowData* found = FindLightShadowData(*cache, 3);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(3, found->key);
    EXPECT_EQ(0.5f, found->values[0]);
    EXPECT_TRUE(s_Released.empty());

    ClearLightShadowCache(*cache);
    EXPECT_EQ(nullptr, FindLightShadowData(*cache, 9));
    // Keys 3 and 9 were stored in ascending order, so this sequence fits both key order and
    // insertion order.
    EXPECT_EQ((std::vector<RenderTexture*>{FakeTexture(1), FakeTexture(2)}), s_Released);
    DestroyLightShadowCache(cache);
    EXPECT_EQ(2u, s_Released.size());
}

TEST_F(LightShadowCacheTest, ReplacingAKeysDataReturnsOnlyATextureThatChanged)
{
    LightShadowCache cache;
    cache.Store(1, DataWith(FakeTexture(1), 1.0f));
    // The entry still uses the same texture, so releasing it here would leave the cache with a
    // dead pointer.
    cache.Store(1, DataWith(FakeTexture(1), 2.0f));
    EXPECT_TRUE(s_Released.empty());
    cache.Store(1, DataWith(FakeTexture(5), 3.0f));
    EXPECT_EQ((std::vector<RenderTexture*>{FakeTexture(1)}), s_Released);
    EXPECT_EQ(3.0f, cache.Find(1)->values[0]);
    EXPECT_EQ(1u, cache.GetCount());
}
