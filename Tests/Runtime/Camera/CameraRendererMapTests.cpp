/*
 * Checks how a CameraRendererMap owns per-camera lists of renderers, using renderers that log
 * their ids when they are deleted. The log is shared by the tests, so each one clears it first.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Camera/CameraRendererMap.h"
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Tests/Runtime/Camera/FakeRenderer.h"

namespace
{
std::vector<int32_t> s_Destroyed;

class CountedRenderer : public FakeRenderer
{
public:
    explicit CountedRenderer(int32_t id) : FakeRenderer(2, 0, id) {}
    ~CountedRenderer() override { s_Destroyed.push_back(GetInstanceID()); }
};

// The map's list takes over the new renderers; nothing here deletes them.
void Fill(CameraRendererMap& map, int32_t camera, int32_t count, int32_t firstID)
{
    IntermediateRenderers& list = map.GetOrCreate(camera);
    for (int32_t i = 0; i < count; ++i)
        list.Add(new CountedRenderer(firstID + i), i);
}
} // namespace

TEST(CameraRendererMap, TrimDestroysTheRenderersPastTheCountAndLeavesOtherCameras)
{
    s_Destroyed.clear();
    CameraRendererMap map;
    // Trimming or removing an unknown camera must not create an entry for it.
    map.Trim(7, 0);
    map.Remove(7);
    EXPECT_EQ(nullptr, map.Find(7));
    EXPECT_EQ(0u, map.GetCameraCount());

    Fill(map, 1, 3, 10);
    Fill(map, 2, 2, 20);
    map.Trim(1, 1);
    EXPECT_EQ((std::vector<int32_t>{11, 12}), s_Destroyed);
    ASSERT_EQ(1u, map.Find(1)->GetCount());
    EXPECT_EQ(10, map.Find(1)->GetRenderer(0)->GetInstanceID());
    map.Trim(1, 5);
    EXPECT_EQ(1u, map.Find(1)->GetCount());

    // Emptying the lists keeps the cameras' entries; only Remove drops one.
    map.TrimAll();
    EXPECT_EQ(5u, s_Destroyed.size());
    EXPECT_EQ(2u, map.GetCameraCount());
    map.Remove(2);
    EXPECT_EQ(nullptr, map.Find(2));
    EXPECT_EQ(1u, map.GetCameraCount());
}

TEST(CameraRendererMap, DestroyingTheMapDestroysEveryListAndFreesItsIndex)
{
    s_Destroyed.clear();
    int32_t index = -1;
    {
        CameraRendererMap map;
        index = map.GetIndex();
        Fill(map, 4, 2, 40);
        Fill(map, 5, 1, 50);
    }
    EXPECT_EQ(3u, s_Destroyed.size());
    CameraRendererMap reused;
    // The first map's index is free again once its scope ends. The next map is still alive when
    // the third is made, so their indices must differ.
    EXPECT_EQ(index, reused.GetIndex());
    CameraRendererMap other;
    EXPECT_NE(index, other.GetIndex());
}
