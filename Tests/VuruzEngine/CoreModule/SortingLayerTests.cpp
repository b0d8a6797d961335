/*
 * Checks that a sorting layer's value is its index minus the index of the default layer, using a
 * temporary tag manager put into the manager context. The context is shared, so the test saves the
 * previous manager and puts it back.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/SortingLayerEntry.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "VuruzEngine/CoreModule/SortingLayer.h"

namespace
{
SortingLayerEntry Layer(const char* name, uint32_t id)
{
    SortingLayerEntry entry;
    entry.name = name;
    entry.uniqueID = id;
    return entry;
}
} // namespace

TEST(SortingLayerTest, ALayersValueIsItsPlaceFromTheDefaultLayer)
{
    ASSERT_TRUE(EnsureCoreModuleTestRuntime());
    Object* previous = GetManagerPtrFromContext(ManagerContext::kTagManager);
    TagManager& tags = *static_cast<TagManager*>(
        Produce(TagManager::GetStaticType(), TagManager::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    tags.ResetFields();
    dynamic_array<SortingLayerEntry> layers;
    layers.push_back(Layer("Far", 31));
    layers.push_back(Layer("Back", 11));
    layers.push_back(Layer("Default", 0));
    layers.push_back(Layer("Front", 22));
    tags.SetSortingLayers(layers);
    SetManagerPtrInContext(ManagerContext::kTagManager, &tags);
    // Default, with id 0, sits at index 2: Far at 0 gives 0 - 2 = -2 and Front at 3 gives 1. The
    // unknown id 99 gives 0, the same as the default layer.
    const struct
    {
        int32_t id;
        int32_t value;
    } cases[] = {{31, -2}, {11, -1}, {0, 0}, {22, 1}, {99, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, SortingLayer_GetLayerValueFromID(c.id)) << c.id;
    // With no tag manager even id 22, which gave 1 above, answers 0.
    SetManagerPtrInContext(ManagerContext::kTagManager, nullptr);
    EXPECT_EQ(0, SortingLayer_GetLayerValueFromID(22));
    // The context must stop pointing at the temporary manager before that manager is deleted.
    SetManagerPtrInContext(ManagerContext::kTagManager, previous);
    DeleteObject(&tags);
}
