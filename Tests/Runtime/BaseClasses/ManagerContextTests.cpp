/*
 * Checks the table of manager slots: which class record each slot takes, how slots are stored and
 * emptied, and how the two loading functions fill them from data files. The fixture empties the
 * slots and installs a fake loader, which turns a file and local identifier into an instance ID
 * and logs the request. A manager's local identifier is its slot number plus one, so the log shows
 * which slots were asked for and in what order. The loading functions return an empty string on
 * success and a failure text otherwise.
 */
#include "Runtime/BaseClasses/ManagerContext.h"
#include <gtest/gtest.h>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Tests/Runtime/BaseClasses/ManagerTestSupport.h"

namespace
{
const char* const kManagerFile = "globalgamemanagers";
const char* const kAssetFile = "globalgamemanagers.assets";

// Builds the expected text for any slot. The line breaks inside the sentence are part of the text
// being compared.
std::string FailureText(const char* className, int slot)
{
    return std::string("Failed to load ") + className + " (internal index #" + std::to_string(slot) +
           ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support "
           "versions.";
}
} // namespace

TEST_F(ManagerContextTest, SlotsTakeTheRecordsOfTheirClasses)
{
    // The position in this array is the slot number, so it must hold kManagerCount names in slot
    // order; the loop below indexes it without a check.
    const char* const names[] = {
        "PlayerSettings",
        "InputManager",
        "TagManager",
        "AudioManager",
        "ScriptMapper",
        "MonoManager",
        "GraphicsSettings",
        "TimeManager",
        "DelayedCallManager",
        "PhysicsManager",
        "BuildSettings",
        "QualitySettings",
        "ResourceManager",
        "NavMeshProjectSettings",
        "Physics2DSettings",
        "ClusterInputManager",
        "RuntimeInitializeOnLoadManager",
        "VuruzConnectSettings",
        "StreamingManager",
        "VFXManager",
        "OcclusionCullingSettings",
        "RenderSettings",
        "LightmapSettings",
        "NavMeshSettings",
    };
    const ManagerContext& context = GetManagerContext();
    for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        SCOPED_TRACE(names[slot]);
        EXPECT_STREQ(names[slot], GetManagerContextSlotClassName(slot));
        // These slots keep their class name but have no record. Slot 13, for example, still
        // answers NavMeshProjectSettings while its type is null.
        const bool absent = slot == 13 || slot == 15 || slot == 18 || slot == 19 || slot == 20 || slot == 23;
        if (absent)
        {
            EXPECT_EQ(nullptr, context.m_ManagerTypes[slot]);
            continue;
        }
        // A fatal check, because the next line reads the name through this pointer.
        ASSERT_NE(nullptr, context.m_ManagerTypes[slot]);
        EXPECT_STREQ(names[slot], context.m_ManagerTypes[slot]->GetName());
    }
    EXPECT_EQ(&TypeRecords::TimeManager, context.m_ManagerTypes[ManagerContext::kTimeManager]);
    // 24 is the first number past the table, whose last slot is 23.
    EXPECT_EQ(nullptr, GetManagerContextSlotClassName(24));
}

TEST_F(ManagerContextTest, SlotsHoldWhatIsStored)
{
    Object* manager = Make<FakeGlobalManager>(&TypeRecords::TimeManager);
    EXPECT_EQ(nullptr, GetManagerFromContext(13));
    EXPECT_FALSE(IsManagerContextSlotSet(7));
    // The slot takes the pointer as given, and both getters and the raw array must then show the
    // same object.
    SetManagerPtrInContext(7, manager);
    EXPECT_TRUE(IsManagerContextSlotSet(7));
    EXPECT_EQ(manager, GetManagerFromContext(7));
    EXPECT_EQ(manager, GetManagerPtrFromContext(7));
    EXPECT_EQ(manager, GetManagerContext().m_Managers[7]);
    // Storing null is how a slot is emptied; ClearSlots in the fixture relies on it.
    SetManagerPtrInContext(7, nullptr);
    EXPECT_FALSE(IsManagerContextSlotSet(7));

    // Outside the table: nothing stored, nothing found.
    for (int32_t slot : {-1, 24, 1000})
    {
        SetManagerPtrInContext(slot, manager);
        EXPECT_EQ(nullptr, GetManagerFromContext(slot));
        EXPECT_FALSE(IsManagerContextSlotSet(slot));
    }
}

TEST_F(ManagerContextTest, EngineManagersLoadInTheirOrder)
{
    // The order matters and is not ascending: slot 10 is loaded before slot 6. The loop below
    // compares the log with this array entry by entry.
    const int32_t slots[] = {0, 1, 10, 6, 11, 16};
    for (int32_t slot : slots)
        m_Loader.Place<FakeGlobalManager>(kManagerFile, slot + 1, GetManagerContext().m_ManagerTypes[slot]);

    EXPECT_EQ("", std::string(LoadGlobalManagersForEngine(kManagerFile).c_str()));
    ASSERT_EQ(6u, m_Loader.requests.size());
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(kManagerFile, m_Loader.requests[i].first);
        EXPECT_EQ(slots[i] + 1, m_Loader.requests[i].second);
        Object* manager = GetManagerFromContext(slots[i]);
        ASSERT_NE(nullptr, manager);
        EXPECT_EQ(m_Loader.IDFor(kManagerFile, slots[i] + 1), manager->GetInstanceID());
    }
    // The tag manager, slot 2, is not among the six, so this load leaves it empty.
    EXPECT_FALSE(IsManagerContextSlotSet(ManagerContext::kTagManager));
}

TEST_F(ManagerContextTest, EngineLoadStopsAtTheFirstMissingOrWrongManager)
{
    // One slot in each case is spoiled, either by placing nothing or by placing an object of
    // another class. Both must give the same failure text.
    struct Case
    {
        const char* label;
        int32_t badSlot;
        bool wrongClass; // else missing
        const char* className;
    };
    const Case cases[] = {
        {"BuildSettings missing", 10, false, "BuildSettings"},
        {"PlayerSettings missing", 0, false, "PlayerSettings"},
        {"InputManager of another class", 1, true, "InputManager"},
        {"RuntimeInitializeOnLoadManager missing", 16, false, "RuntimeInitializeOnLoadManager"},
    };
    const int32_t order[] = {0, 1, 10, 6, 11, 16};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case starts afresh by hand. TearDown must come first, because it finds the last
        // case's objects through the IDs in m_Loader; replacing the loader earlier would leave
        // them undeleted. SetUp then installs the loader again.
        TearDown();
        m_Loader = FakeManagerLoader();
        SetUp();
        for (int32_t slot : order)
        {
            if (slot == c.badSlot && !c.wrongClass)
                continue;
            // A TimeManager record in slot 1 gives an object that exists but does not fit the
            // slot.
            const Vuruz::Type* type =
                slot == c.badSlot ? &TypeRecords::TimeManager : GetManagerContext().m_ManagerTypes[slot];
            m_Loader.Place<FakeGlobalManager>(kManagerFile, slot + 1, type);
        }

        const core::string result = LoadGlobalManagersForEngine(kManagerFile);
        EXPECT_EQ(FailureText(c.className, c.badSlot), std::string(result.c_str()));
        if (c.badSlot == ManagerContext::kBuildSettings)
        {
            // Written out in full once, so that a mistake in FailureText cannot go unnoticed in
            // every case.
            EXPECT_STREQ("Failed to load BuildSettings (internal index #10).\r\nMost likely data file is corrupted, or "
                         "built with mismatching\r\neditor and platform support versions.",
                         result.c_str());
        }

        // Slots before the failure are loaded, none after it.
        bool reached = false;
        // Counts the requests up to and including the failing one. With slot 10 bad, 0, 1 and 10
        // are asked for, which makes three.
        size_t requested = 0;
        for (int32_t slot : order)
        {
            if (reached)
            {
                EXPECT_FALSE(IsManagerContextSlotSet(slot)) << slot;
            }
            else if (slot != c.badSlot)
            {
                EXPECT_TRUE(IsManagerContextSlotSet(slot)) << slot;
            }
            if (!reached)
                ++requested;
            reached = reached || slot == c.badSlot;
        }
        EXPECT_EQ(requested, m_Loader.requests.size());
    }
}

TEST_F(ManagerContextTest, EngineLoadWithoutLoaderFailsOnTheFirstSlot)
{
    // Without a loader the first slot in the order already fails, with the same text as a missing
    // object.
    SetGlobalManagerLoader(nullptr);
    EXPECT_EQ(FailureText("PlayerSettings", 0), std::string(LoadGlobalManagersForEngine(kManagerFile).c_str()));
}

TEST_F(ManagerContextTest, GraphicsLoadTakesMaskedSlotsThenPreloadsTheAssets)
{
    // Only slots 0 to 19 take part here; those without a class record get no object.
    for (int32_t slot = 0; slot < 20; ++slot)
    {
        const Vuruz::Type* type = GetManagerContext().m_ManagerTypes[slot];
        if (type != nullptr)
            m_Loader.Place<FakeGlobalManager>(kManagerFile, slot + 1, type);
    }
    m_Loader.Place<FakeTypedObject>(kAssetFile, 1, &TypeRecords::PreloadData);
    // These IDs name no objects. They only have to reach LoadObjects unchanged, in a single batch.
    m_Loader.preloadIDs = {41, 43, 45};

    // Bit 2 clear: the tag manager stays as it was.
    const uint32_t mask = ~(1u << ManagerContext::kTagManager);
    EXPECT_EQ("", std::string(LoadGlobalManagersForGraphics(kManagerFile, kAssetFile, mask).c_str()));
    for (int32_t slot = 0; slot < 20; ++slot)
    {
        const bool expected =
            GetManagerContext().m_ManagerTypes[slot] != nullptr && slot != ManagerContext::kTagManager;
        EXPECT_EQ(expected, IsManagerContextSlotSet(slot)) << slot;
    }
    // Classes the build lacks are not even asked for.
    for (const auto& request : m_Loader.requests)
    {
        // The log also holds the request for the preload data, which is not a manager slot.
        if (request.first != kManagerFile)
            continue;
        const int64_t slot = request.second - 1;
        EXPECT_TRUE(slot != 13 && slot != 15 && slot != 18 && slot != 19 && slot != 2) << slot;
    }
    // The preload data is asked for last, after the managers.
    EXPECT_EQ(kAssetFile, m_Loader.requests.back().first);
    EXPECT_EQ(1, m_Loader.requests.back().second);
    ASSERT_EQ(1u, m_Loader.batches.size());
    EXPECT_EQ(m_Loader.preloadIDs, m_Loader.batches[0]);
    ASSERT_EQ(1u, m_Loader.completelyLoaded.size());
    EXPECT_EQ(kAssetFile, m_Loader.completelyLoaded[0]);

    // A result other than zero from LoadFileCompletely must turn into the failure text, even
    // though all the objects are in place.
    m_Loader.loadFileResult = 1;
    EXPECT_EQ("PlayerInitEngineGraphics: Loading game manager assets failed",
              std::string(LoadGlobalManagersForGraphics(kManagerFile, kAssetFile, 0xFFFFFFFFu).c_str()));
}

TEST_F(ManagerContextTest, GraphicsLoadNeedsPreloadData)
{
    const char* const missing = "PreloadData is missing. It should always be there.";
    // No manager has been placed either, yet the text names only the preload data: unlike the
    // engine load, this one does not stop at a missing manager.
    EXPECT_EQ(missing, std::string(LoadGlobalManagersForGraphics(kManagerFile, kAssetFile, 0xFFFFFFFFu).c_str()));
    // Absent objects empty their slots.
    EXPECT_FALSE(IsManagerContextSlotSet(ManagerContext::kPlayerSettings));

    // An object of another class at the asset file's identifier 1 is not taken for it.
    m_Loader.Place<FakeTypedObject>(kAssetFile, 1, &TypeRecords::TextAsset);
    // A mask of zero selects no slot, so the result rests on the asset file alone.
    EXPECT_EQ(missing, std::string(LoadGlobalManagersForGraphics(kManagerFile, kAssetFile, 0u).c_str()));
    // The failure comes before anything is preloaded, so neither loading call may have been made.
    EXPECT_TRUE(m_Loader.batches.empty());
    EXPECT_TRUE(m_Loader.completelyLoaded.empty());
}
