#include "Runtime/BaseClasses/TagManager.h"
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"
#include "Tests/Runtime/BaseClasses/ManagerTestSupport.h"

namespace
{
class TagManagerTest : public ManagerContextTest
{
protected:
    void SetUp() override
    {
        ManagerContextTest::SetUp();
        m_Tags = static_cast<TagManager*>(
            Produce(&TypeRecords::TagManager, &TypeRecords::TagManager, 0, kMemManager, kCreateObjectDefault));
        ASSERT_NE(nullptr, m_Tags);
        m_Others.push_back(m_Tags->GetInstanceID());
        m_Tags->ResetFields();
        SetManagerPtrInContext(ManagerContext::kTagManager, m_Tags);
    }

    static dynamic_array<core::string> Names(std::initializer_list<const char*> names)
    {
        dynamic_array<core::string> result;
        for (const char* name : names)
            result.push_back(core::string(name));
        return result;
    }
    static SortingLayerEntry Entry(const char* name, uint32_t id)
    {
        SortingLayerEntry entry;
        entry.name = name;
        entry.uniqueID = id;
        return entry;
    }

    TagManager* m_Tags = nullptr;
};
} // namespace

TEST_F(TagManagerTest, IsTheManagerOfItsSlot)
{
    EXPECT_EQ(m_Tags, &GetTagManager());
    EXPECT_STREQ("TagManager", m_Tags->GetName());
    EXPECT_TRUE(m_Tags->GetFlagSlotB());
}

TEST_F(TagManagerTest, BuiltInTagsResolveBothWays)
{
    struct Case
    {
        int32_t index;
        const char* name;
    };
    const Case cases[] = {{0, "Untagged"},   {1, "Respawn"},        {2, "Finish"}, {3, "EditorOnly"},
                          {5, "MainCamera"}, {7, "GameController"}, {6, "Player"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.index, m_Tags->StringToTag(c.name)) << c.name;
        EXPECT_EQ(c.name, std::string(m_Tags->TagToString(c.index).c_str()));
    }
    EXPECT_TRUE(m_Tags->TagToString(4).empty());
    EXPECT_EQ(-1, m_Tags->StringToTag("player"));
    EXPECT_EQ(-1, m_Tags->StringToTag(""));
}

TEST_F(TagManagerTest, BuiltInLayersResolveBothWays)
{
    const char* const expected[8] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", ""};
    for (uint32_t layer = 0; layer < TagManager::kLayerCount; ++layer)
    {
        const char* name = layer < 8 ? expected[layer] : "";
        EXPECT_STREQ(name, m_Tags->LayerToName(layer).c_str()) << layer;
        if (name[0] != '\0')
        {
            EXPECT_EQ(static_cast<int32_t>(layer), m_Tags->NameToLayer(name));
        }
    }
    EXPECT_EQ(-1, m_Tags->NameToLayer("water"));
    EXPECT_EQ(-1, m_Tags->NameToLayer("Nothing"));
}

TEST_F(TagManagerTest, LayerPastTheLastLogsAnErrorAndAnswersEmpty)
{
    LogRecorder log;
    for (uint32_t layer : {32u, 1000u})
        EXPECT_TRUE(m_Tags->LayerToName(layer).empty());
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("Layer index out of bounds", log.entries[0].message);
    EXPECT_EQ(kLogModeError, log.entries[0].mode);
    EXPECT_TRUE(m_Tags->LayerToName(31).empty());
    EXPECT_EQ(2u, log.entries.size());

    // Registering past the table is refused the same way rather than writing beyond it.
    m_Tags->RegisterDefaultLayer(32, core::string("Outside"));
    ASSERT_EQ(3u, log.entries.size());
    EXPECT_EQ("Layer index out of bounds", log.entries[2].message);
    EXPECT_EQ(-1, m_Tags->NameToLayer("Outside"));
}

TEST_F(TagManagerTest, StoredTagsFollowTheBuiltInOnes)
{
    m_Tags->RegisterStoredTags(Names({"Enemy", "Pickup"}));
    EXPECT_EQ(20000, m_Tags->StringToTag("Enemy"));
    EXPECT_EQ(20001, m_Tags->StringToTag("Pickup"));
    EXPECT_EQ(-1, m_Tags->StringToTag("pickup"));
    EXPECT_STREQ("Pickup", m_Tags->TagToString(20001).c_str());

    dynamic_array<core::string> stored;
    m_Tags->GetStoredTags(stored, false);
    ASSERT_EQ(2u, stored.size());
    EXPECT_STREQ("Enemy", stored[0].c_str());
    EXPECT_STREQ("Pickup", stored[1].c_str());
}

TEST_F(TagManagerTest, StoredTagsKeepEmptyNamesUnlessAskedNotTo)
{
    LogRecorder log;
    m_Tags->RegisterStoredTags(Names({"A", "", "B", ""}));
    EXPECT_TRUE(log.entries.empty()); // a repeated empty name is not a duplicate worth reporting
    EXPECT_EQ(20002, m_Tags->StringToTag("B"));
    dynamic_array<core::string> all;
    m_Tags->GetStoredTags(all, false);
    EXPECT_EQ(4u, all.size());
    dynamic_array<core::string> named;
    m_Tags->GetStoredTags(named, true);
    ASSERT_EQ(2u, named.size());
    EXPECT_STREQ("B", named[1].c_str());
}

TEST_F(TagManagerTest, DuplicateTagsAreReportedAndTheFirstStays)
{
    LogRecorder log;
    m_Tags->RegisterDefaultTag(9, core::string("Player"));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Default GameObject Tag: Player already registered", log.entries[0].message);
    EXPECT_EQ(kLogModeLog, log.entries[0].mode);
    EXPECT_EQ(6, m_Tags->StringToTag("Player"));
    EXPECT_STREQ("Player", m_Tags->TagToString(9).c_str());

    m_Tags->RegisterDefaultTag(5, core::string("Boss"));
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("Default GameObject Tag for name: Boss already registered", log.entries[1].message);
    EXPECT_STREQ("MainCamera", m_Tags->TagToString(5).c_str());
    EXPECT_EQ(5, m_Tags->StringToTag("Boss"));
}

TEST_F(TagManagerTest, OnlyUserPositionsOfStoredLayersNameLayers)
{
    dynamic_array<core::string> layers(40, core::string(), kMemDynamicArray);
    layers[3] = "Three";
    layers[9] = "Nine";
    layers[0] = "NotDefault";
    layers[35] = "PastTheEnd";
    m_Tags->RegisterStoredLayers(layers);
    EXPECT_EQ(-1, m_Tags->NameToLayer("Three"));
    EXPECT_TRUE(m_Tags->LayerToName(3).empty());
    EXPECT_EQ(9, m_Tags->NameToLayer("Nine"));
    EXPECT_STREQ("Nine", m_Tags->LayerToName(9).c_str());
    EXPECT_STREQ("Default", m_Tags->LayerToName(0).c_str());
    EXPECT_EQ(-1, m_Tags->NameToLayer("PastTheEnd"));

    // A short list names only what it reaches.
    m_Tags->ResetFields();
    m_Tags->RegisterStoredLayers(Names({"a", "b", "c", "d", "e", "f", "g", "h", "Eight"}));
    EXPECT_EQ(8, m_Tags->NameToLayer("Eight"));
    EXPECT_TRUE(m_Tags->LayerToName(9).empty());
}

TEST_F(TagManagerTest, DuplicateLayersAreReportedAndTheFirstStays)
{
    LogRecorder log;
    m_Tags->RegisterDefaultLayer(10, core::string("Water"));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Default GameObject BitMask: Water already registered", log.entries[0].message);
    EXPECT_EQ(kLogModeLog, log.entries[0].mode);
    EXPECT_EQ(4, m_Tags->NameToLayer("Water"));
    EXPECT_STREQ("Water", m_Tags->LayerToName(10).c_str());

    m_Tags->RegisterDefaultLayer(10, core::string("Ten"));
    ASSERT_EQ(2u, log.entries.size());
    EXPECT_EQ("Default GameObject BitMask for name: Ten already registered", log.entries[1].message);
    EXPECT_STREQ("Water", m_Tags->LayerToName(10).c_str());
    EXPECT_EQ(10, m_Tags->NameToLayer("Ten"));
}

TEST_F(TagManagerTest, ResetFieldsForgetsTheProjectEntries)
{
    m_Tags->RegisterStoredTags(Names({"Enemy"}));
    m_Tags->RegisterDefaultLayer(12, core::string("Twelve"));
    dynamic_array<SortingLayerEntry> sorting;
    sorting.push_back(Entry("Back", 7));
    m_Tags->SetSortingLayers(sorting);
    LogRecorder log;
    m_Tags->ResetFields();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(-1, m_Tags->StringToTag("Enemy"));
    EXPECT_TRUE(m_Tags->LayerToName(12).empty());
    EXPECT_EQ(6, m_Tags->StringToTag("Player"));
    ASSERT_EQ(1u, m_Tags->GetSortingLayers().size());
    EXPECT_STREQ("Default", m_Tags->GetSortingLayers()[0].name.c_str());
    EXPECT_EQ(0u, m_Tags->GetSortingLayers()[0].uniqueID);
}

TEST_F(TagManagerTest, StoredSortingLayersWithoutDefaultGetItInFront)
{
    dynamic_array<SortingLayerEntry> sorting;
    sorting.push_back(Entry("Background", 1111));
    sorting.push_back(Entry("Foreground", 2222));
    m_Tags->SetSortingLayers(sorting);
    ASSERT_EQ(3u, m_Tags->GetSortingLayers().size());
    EXPECT_STREQ("Default", m_Tags->GetSortingLayers()[0].name.c_str());
    EXPECT_EQ(0, m_Tags->GetDefaultSortingLayerPosition());
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromValue(0));
    EXPECT_EQ(1111u, m_Tags->GetSortingLayerUniqueIDFromValue(1));
    EXPECT_EQ(2222u, m_Tags->GetSortingLayerUniqueIDFromValue(2));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromValue(3));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromValue(-1));
}

TEST_F(TagManagerTest, SortingLayersResolveByValueIdAndName)
{
    dynamic_array<SortingLayerEntry> sorting;
    sorting.push_back(Entry("Sky", 50));
    sorting.push_back(Entry("Far", 60));
    sorting.push_back(Entry("Default", 0));
    sorting.push_back(Entry("Near", 70));
    sorting.push_back(Entry("Far", 80)); // a second layer of the same name
    m_Tags->SetSortingLayers(sorting);
    EXPECT_EQ(5u, m_Tags->GetSortingLayers().size());
    EXPECT_EQ(2, m_Tags->GetDefaultSortingLayerPosition());

    struct Case
    {
        int32_t value;
        uint32_t id;
    };
    const Case cases[] = {{-2, 50}, {-1, 60}, {0, 0}, {1, 70}, {2, 80}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.id, m_Tags->GetSortingLayerUniqueIDFromValue(c.value)) << c.value;
        EXPECT_EQ(c.value, m_Tags->GetSortingLayerValueFromUniqueID(c.id)) << c.id;
        EXPECT_TRUE(m_Tags->IsValidSortingLayerID(c.id));
    }
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromValue(-3));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromValue(3));
    EXPECT_EQ(0, m_Tags->GetSortingLayerValueFromUniqueID(99));
    EXPECT_FALSE(m_Tags->IsValidSortingLayerID(99));

    EXPECT_EQ(60u, m_Tags->GetSortingLayerUniqueIDFromName("Far"));
    EXPECT_EQ(70u, m_Tags->GetSortingLayerUniqueIDFromName("Near"));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromName("near"));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromName(""));
    EXPECT_EQ(0u, m_Tags->GetSortingLayerUniqueIDFromName("Default"));
}

TEST_F(TagManagerTest, TagFromStringAsksForTheRightException)
{
    m_Tags->RegisterStoredTags(Names({"Enemy"}));
    struct Case
    {
        const char* name;
        int32_t tag;
        ScriptingExceptionRequest::Kind kind;
        const char* message;
    };
    const Case cases[] = {
        {"Enemy", 20000, ScriptingExceptionRequest::kNone, ""},
        {"Untagged", 0, ScriptingExceptionRequest::kNone, ""},
        {"", -1, ScriptingExceptionRequest::kArgumentException, "Tag: tag name is null or empty."},
        {nullptr, -1, ScriptingExceptionRequest::kArgumentException, "Tag: tag name is null or empty."},
        {"enemy", -1, ScriptingExceptionRequest::kEngineException, "Tag: enemy is not defined."},
    };
    for (const Case& c : cases)
    {
        ScriptingExceptionRequest exception;
        EXPECT_EQ(c.tag, TagFromString(c.name, exception));
        EXPECT_EQ(c.kind, exception.kind);
        EXPECT_STREQ(c.message, exception.message.c_str());
    }
}
