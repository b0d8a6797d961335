#include <gtest/gtest.h>
#include "Tests/Runtime/Export/UI/UITestFixture.h"
#include "VuruzEngine/UIModule/UIVertexListPool.h"

TEST_F(UITest, AVertexListComesBackEmptyFromItsOwnPool)
{
    ManagedList<VuruzEngine_UIVertex>* list = PooledList<VuruzEngine_UIVertex>::Get();
    List_Add(list, VuruzEngine_UIVertex{});
    PooledList<VuruzEngine_UIVertex>::Release(list);
    EXPECT_EQ(list, PooledList<VuruzEngine_UIVertex>::Get());
    EXPECT_EQ(0, List_get_Count(list));
    PooledList<VuruzEngine_UIVertex>::Release(list);
}
