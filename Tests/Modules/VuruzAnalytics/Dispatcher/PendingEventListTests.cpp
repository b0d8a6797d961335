/*
 * Checks the bound of PendingEventList and its use from several threads. Each record's text is its
 * own number, so the order of the handover shows which records were dropped.
 */
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include "Modules/VuruzAnalytics/Dispatcher/PendingEventList.h"
#include "Modules/VuruzAnalytics/Dispatcher/QueuedEventRecord.h"

namespace
{
QueuedEventRecord* Record(int n)
{
    QueuedEventRecord* record = QueuedEventRecord::Create();
    record->m_Line = std::to_string(n).c_str();
    return record;
}

TEST(PendingEventListTest, PastTheLimitTheOldestIsReleasedAndCounted)
{
    PendingEventList list;
    // Records 0 to 1002 pass the default limit of 1000 by three, so 0, 1 and 2 are dropped and 3
    // becomes the oldest.
    for (int i = 0; i < 1003; ++i)
        list.Add(Record(i));
    EXPECT_EQ(1000u, list.GetCount());
    EXPECT_EQ(3u, list.GetDroppedCount());
    std::vector<std::string> handed;
    list.HandOver([&](QueuedEventRecord& record) { handed.push_back(record.m_Line.c_str()); });
    ASSERT_EQ(1000u, handed.size());
    EXPECT_EQ("3", handed.front());
    EXPECT_EQ("1002", handed.back());
    EXPECT_EQ(0u, list.GetCount());
}

TEST(PendingEventListTest, ThreadsAddingTogetherLoseNothingBelowTheLimit)
{
    // The limit equals the 4 x 1000 records added, so one lost or dropped too early shows in the
    // counts below.
    PendingEventList list(4000);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&list, t] {
            for (int i = 0; i < 1000; ++i)
                list.Add(Record(t * 1000 + i));
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(4000u, list.GetCount());
    EXPECT_EQ(0u, list.GetDroppedCount());
    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
}
} // namespace
