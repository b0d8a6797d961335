#include <string>
#include <vector>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
std::vector<std::string> s_Messages;

void RecordLog(const LogRecord& record, LogType, bool)
{
    s_Messages.push_back(record.message);
}
} // namespace

TEST_F(TransformTest, SystemsTakeTheLowestFreeIndexUpTo64)
{
    // The fixture holds indices 0-3.
    std::vector<int32_t> systems;
    for (int i = 4; i < TransformChangeDispatch::kMaxSystems; ++i)
        systems.push_back(Dispatch().RegisterSystem("Filler", kTransformChangeRefresh));
    for (size_t i = 0; i < systems.size(); ++i)
        EXPECT_EQ(systems[i], static_cast<int32_t>(i) + 4);

    s_Messages.clear();
    GetGlobalCallbacks().logCallbacks.Register(&RecordLog);
    EXPECT_EQ(Dispatch().RegisterSystem("One too many", kTransformChangeWorldT), -1);
    GetGlobalCallbacks().logCallbacks.Unregister(&RecordLog);
    ASSERT_EQ(s_Messages.size(), 1u);
    EXPECT_EQ(s_Messages[0], "Only up to 64 systems are supported in TransformChangeDispatch");

    Dispatch().UnregisterSystem(systems[1]); // index 5
    EXPECT_EQ(systems[1], -1);
    int32_t again = Dispatch().RegisterSystem("Again", kTransformChangeWorldS);
    EXPECT_EQ(again, 5);
    EXPECT_NE(Dispatch().GetSystemsOfKinds(kTransformChangeWorldS) & Bit(5), 0u);
    EXPECT_EQ(Dispatch().GetSystemsOfKinds(kTransformChangeRefresh) & Bit(5), 0u);
    int32_t none = -1;
    Dispatch().UnregisterSystem(none); // nothing
    Dispatch().UnregisterSystem(again);
    for (int32_t& system : systems)
        Dispatch().UnregisterSystem(system);
    EXPECT_EQ(Dispatch().GetSystemsOfKinds(0x1FF),
              Bit(m_SelfLocal) | Bit(m_WorldT) | Bit(m_WorldR) | Bit(m_WorldS));
}

TEST_F(TransformTest, ChangedListHoldsHierarchiesWithPendingBitsOtherThanHasChanged)
{
    TransformHierarchy* a = CreateTransformHierarchy(1, kMemBaseObject);
    TransformHierarchy* b = CreateTransformHierarchy(1, kMemBaseObject);
    TransformHierarchy* c = CreateTransformHierarchy(1, kMemBaseObject);
    EXPECT_EQ(a->globalTSystems, Bit(m_WorldT));
    EXPECT_EQ(a->selfLocalSystems, Bit(m_SelfLocal));

    const uint64_t saved = Dispatch().GetHasChangedSystemMask();
    Dispatch().SetHasChangedSystemMask(Bit(m_WorldS));
    a->combinedSystemChanged = Bit(m_WorldS); // hasChanged alone: not listed
    Dispatch().QueueChangedHierarchy(*a);
    EXPECT_EQ(a->dispatchIndex, -1);
    EXPECT_NE(Dispatch().GetChangedSystems() & Bit(m_WorldS), 0u);

    for (TransformHierarchy* h : {a, b, c})
    {
        h->combinedSystemChanged |= Bit(m_WorldT);
        Dispatch().QueueChangedHierarchy(*h);
        Dispatch().QueueChangedHierarchy(*h); // listed once
    }
    EXPECT_EQ(Dispatch().GetChangedHierarchies().size(), 3u);
    EXPECT_EQ(c->dispatchIndex, 2);

    DestroyTransformHierarchy(a); // the last entry takes its place
    ASSERT_EQ(Dispatch().GetChangedHierarchies().size(), 2u);
    EXPECT_EQ(Dispatch().GetChangedHierarchies()[0], c);
    EXPECT_EQ(c->dispatchIndex, 0);
    EXPECT_EQ(b->dispatchIndex, 1);
    DestroyTransformHierarchy(b);
    DestroyTransformHierarchy(c);
    DestroyTransformHierarchy(nullptr);
    Dispatch().SetHasChangedSystemMask(saved);
}

TEST_F(TransformTest, InterestSwitchedOffAlsoClearsPendingChanges)
{
    TransformHierarchy* h = CreateTransformHierarchy(2, kMemBaseObject);
    h->systemInterested[1] = 0;
    h->systemChanged[1] = 0;
    h->combinedSystemInterested = 0;
    Dispatch().SetSystemInterested(*h, 1, m_WorldR, true);
    EXPECT_TRUE(Dispatch().GetSystemInterested(*h, 1, m_WorldR));
    EXPECT_EQ(h->combinedSystemInterested, Bit(m_WorldR));
    h->systemChanged[1] = Bit(m_WorldR);
    Dispatch().SetSystemInterested(*h, 1, m_WorldR, false);
    EXPECT_FALSE(Dispatch().GetSystemInterested(*h, 1, m_WorldR));
    EXPECT_EQ(h->systemChanged[1], 0u);
    DestroyTransformHierarchy(h);
}
