/*
 * Feeds known samples through the continuous event manager and compares the event text it hands to
 * its owner. The samples sit in a file-wide list that NextSample reads in order: a test fills the
 * list, registers NextSample as a collector, configures an event on it and moves time with Update.
 * RecordingOwner takes the owner's place and keeps limits and queued events as strings. Two tests
 * also build an EventDataT directly around a collector of their own, without going through the
 * manager's sampling.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventManager.h"
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventScriptingCollector.h"
#include "Modules/VuruzAnalytics/Public/Events/BaseAnalyticsEventWithParam.h"

using namespace VuruzEngine::Analytics;
using namespace VuruzEngine::Analytics::ContinuousEvent;

namespace
{
// Records what the manager queues, as the event's parameter text.
class RecordingOwner : public IManagerOwner
{
public:
    // Zero lets an event through; a test sets another value to have its event refused.
    uint32_t CheckContinuousEventLimit(const core::string&) override { return refuse; }
    void SetContinuousEventLimit(const core::string& name, uint32_t perHour, uint32_t items) override
    {
        limits.push_back(std::string(name.c_str()) + " " + std::to_string(perHour) + " " + std::to_string(items));
    }
    void QueueContinuousEvent(BaseAnalyticsEvent& event, const char* prefix, uint32_t version) override
    {
        core::string text;
        // The cast is unchecked, so an event queued here has to be a BaseAnalyticsEventWithParam.
        static_cast<BaseAnalyticsEventWithParam&>(event).GetParamWriter().OutputToString(text);
        // Prefix "analytics", name "frames" and version 1 become "analytics.frames.v1 " followed
        // by the parameters.
        queued.push_back(std::string(prefix) + "." + event.GetName().c_str() + ".v" + std::to_string(version) + " " +
                         text.c_str());
    }
    const char* GetDefaultEventPrefix() const override { return "analytics"; }
    uint32_t GetDefaultEventVersion() const override { return 1; }

    uint32_t refuse = 0;
    std::vector<std::string> limits;
    std::vector<std::string> queued;
};

std::vector<uint64_t> s_Samples;
size_t s_Next = 0;
uint64_t NextSample()
{
    // Past the end this gives 0 and leaves s_Next alone, so s_Next is the number of listed samples
    // taken.
    return s_Next < s_Samples.size() ? s_Samples[s_Next++] : 0;
}

EventDataConfig Config(const char* collector, float interval, float period, const char* thresholds = "")
{
    EventDataConfig config;
    config.m_CollectorName = collector;
    config.m_Interval = interval;
    config.m_Period = period;
    config.m_HistogramThresholds = thresholds;
    return config;
}

class ContinuousEventTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list and its position outlive a test, so leftovers would otherwise feed the next
        // one.
        s_Samples.clear();
        s_Next = 0;
    }
    RecordingOwner m_Owner;
};

TEST_F(ContinuousEventTest, ThreeSamplesGoOutAsOneEventWithTheSampleVariance)
{
    // The mean is 20; the squared distances 100, 0 and 100 add to 200, and dividing by one less
    // than the count gives 200 / 2 = 100.
    s_Samples = {10, 20, 30};
    Manager manager(&m_Owner);
    manager.RegisterCollector("col", &NextSample);
    // An interval of 0 samples at each update, and three updates of one second fill the period of
    // 3, hence 3000 ms elapsed.
    ASSERT_NE(manager.ConfigureEvent("perf.sampled.v2", true, Config("col", 0.0f, 3.0f)), nullptr);
    EXPECT_EQ(m_Owner.limits, std::vector<std::string>{"perf.sampled.v2 10000 1000"});
    for (int frame = 0; frame < 3; ++frame)
        manager.Update(1.0f);
    ASSERT_EQ(m_Owner.queued.size(), 1u);
    const std::string& sent = m_Owner.queued[0];
    EXPECT_EQ(sent.find("perf.sampled.v2 {\"min\":10,\"max\":30,\"mean\":20,\"variance\":100,\"count\":3,"
                        "\"elapsed_time_ms\":3000,\"collector_perf_ns\":"),
              0u)
        << sent;
    // Statistics start over after the period; the next period has no samples left to give but zeros.
    EXPECT_EQ(manager.FindEventData("perf.sampled.v2")->GetCount(), 0);
}

TEST_F(ContinuousEventTest, TheHistogramFilesSamplesUnderTheirThresholdsInTextOrder)
{
    // A sample counts under the smallest threshold not below it: 9 goes to 11, 250 to 250 and 300
    // to 1000. 5000 lies above the last threshold and still goes to 1000, which makes two there.
    // Empty thresholds are left out of the text.
    s_Samples = {0, 9, 250, 300, 5000};
    Manager manager(&m_Owner);
    manager.RegisterCollector("col", &NextSample);
    manager.ConfigureEvent("frames", true, Config("col", 0.0f, 100.0f));
    const uint64_t thresholds[] = {1000, 250, 142, 66, 33, 22, 16, 11, 8};
    manager.SetEventHistogramThresholds("frames", 9, thresholds);
    // The cast fits because NextSample returns uint64_t, which sets the event's value type.
    EventDataT<uint64_t>* event = static_cast<EventDataT<uint64_t>*>(manager.FindEventData("frames"));
    EXPECT_EQ(event->GetThresholds(), (std::vector<uint64_t>{0, 8, 11, 16, 22, 33, 66, 142, 250, 1000}));
    for (int i = 0; i < 5; ++i)
        manager.Update(0.1f);
    // Five updates of 0.1 s are far from the period of 100 s, so it takes the flush to send
    // anything.
    manager.FlushAll();
    ASSERT_EQ(m_Owner.queued.size(), 1u);
    EXPECT_NE(m_Owner.queued[0].find("\"histogram\":{\"0\":1,\"1000\":2,\"11\":1,\"250\":1}"), std::string::npos)
        << m_Owner.queued[0];
    // A bare name goes out under the default prefix, version 1.
    EXPECT_EQ(m_Owner.queued[0].find("analytics.frames.v1 "), 0u);
}

TEST_F(ContinuousEventTest, ThresholdTextsSkipEmptyPiecesAndAnEmptyTextKeepsExplicitOnes)
{
    Manager manager(&m_Owner);
    manager.RegisterCollector("col", &NextSample);
    manager.ConfigureEvent("e", true, Config("col", 1.0f, 10.0f, "5,,10,"));
    EventDataT<uint64_t>* event = static_cast<EventDataT<uint64_t>*>(manager.FindEventData("e"));
    EXPECT_EQ(event->GetThresholds(), (std::vector<uint64_t>{0, 5, 10}));
    const uint64_t explicitOnes[] = {7};
    manager.SetEventHistogramThresholds("e", 1, explicitOnes);
    // The event pointer from the first configuration is read again below, so this relies on the
    // second call changing the same object.
    manager.ConfigureEvent("e", true, Config("col", 1.0f, 10.0f, ""));
    EXPECT_EQ(event->GetThresholds(), (std::vector<uint64_t>{0, 7}));
    // A count of zero removes the leading 0 as well, leaving no histogram at all.
    manager.SetEventHistogramThresholds("e", 0, explicitOnes);
    EXPECT_TRUE(event->GetThresholds().empty());
}

TEST_F(ContinuousEventTest, IntegerMeansWrapWithoutSignedOverflow)
{
    struct Fixed : CollectorT<int32_t>
    {
        // The index is not checked: four values allow for exactly the four updates below.
        int32_t Collect() override { return values[next++]; }
        std::vector<int32_t> values;
        size_t next = 0;
    };
    Fixed* collector = new Fixed;
    collector->values = {-5, 5, 2147483647, -2147483647};
    EventDataT<int32_t> event(collector);
    // The event goes on sampling after this, so it depends on holding a reference of its own.
    collector->Release();
    struct Sink : IEventDataDispatcher
    {
        void DispatchEvent(EventData&) override { ++dispatched; }
        int dispatched = 0;
    } sink;
    event.Configure("ints", true, Config("c", 0.0f, 100.0f));
    event.Update(sink, 0.1f);
    EXPECT_EQ(event.GetMean(), -5);
    event.Update(sink, 0.1f);
    EXPECT_EQ(event.GetMean(), 0);
    // Around the mean 0 the values -5 and 5 give 25 + 25 = 50.
    EXPECT_EQ(event.GetSpread(), 50);
    // Extremes stay defined (the sanitizer build would report a signed overflow here).
    event.Update(sink, 0.1f);
    event.Update(sink, 0.1f);
    EXPECT_EQ(event.GetMin(), -2147483647);
    EXPECT_EQ(event.GetMax(), 2147483647);
}

TEST_F(ContinuousEventTest, UnknownCollectorsParkTheirConfigurationOnce)
{
    Manager manager(&m_Owner);
    EXPECT_EQ(manager.ConfigureEvent("late", true, Config("missing", 1.0f, 10.0f)), nullptr);
    // 5e-8 is less than half the float step above 1 (about 1.19e-7), so the interval arrives as
    // 1.0f and no second record is added.
    EXPECT_EQ(manager.ConfigureEvent("late", true, Config("missing", 1.0f + 5e-8f, 10.0f)), nullptr);
    EXPECT_EQ(manager.GetPendingConfigCount(), 1u);
    // A different interval makes a record of its own, even under the same event name.
    manager.ConfigureEvent("late", true, Config("missing", 3.0f, 10.0f));
    EXPECT_EQ(manager.GetPendingConfigCount(), 2u);
    // Found once the collector is there; the pending records are never promoted on their own.
    manager.RegisterCollector("missing", &NextSample);
    EXPECT_EQ(manager.FindEventData("late"), nullptr);
    EXPECT_NE(manager.ConfigureEvent("late", true, Config("missing", 1.0f, 10.0f)), nullptr);
}

TEST_F(ContinuousEventTest, OneSamplePerUpdateAndARefusedEventIsDropped)
{
    s_Samples = {4, 4, 4};
    Manager manager(&m_Owner);
    manager.RegisterCollector("col", &NextSample);
    manager.ConfigureEvent("e", true, Config("col", 0.5f, 1.0f));
    m_Owner.refuse = 3;
    // A large step still takes one sample and sends at most once.
    manager.Update(10.0f);
    EXPECT_TRUE(m_Owner.queued.empty());
    // Ten seconds span twenty intervals and ten periods, yet one sample is taken. The count below
    // is 0 because a refusal also clears the statistics.
    EXPECT_EQ(s_Next, 1u);
    EXPECT_EQ(manager.FindEventData("e")->GetCount(), 0);
}
int32_t Five()
{
    return 5;
}

TEST_F(ContinuousEventTest, ManagedValueTypesMapToTheirVariantsAndALongOnlyToTheIntegerOne)
{
    Manager manager(&m_Owner);
    ScriptingObjectTypeToFactory* integers = manager.FindManagedType("System.Int32");
    ASSERT_NE(nullptr, integers);
    EXPECT_EQ(integers, manager.FindManagedType("System.Int64"));
    EXPECT_NE(nullptr, manager.FindManagedType("System.Single"));
    EXPECT_NE(nullptr, manager.FindManagedType("System.Double"));
    EXPECT_EQ(nullptr, manager.FindManagedType("System.UInt64"));
    // A variant only sets up events of its own type; no values switch the histogram off.
    CollectorFunctorT<int32_t>* collector = new CollectorFunctorT<int32_t>(&Five);
    EventDataT<int32_t> event(collector);
    collector->Release();
    const int32_t thresholds[] = {10, 20};
    event.SetHistogramThresholds(2, thresholds);
    // Zero values would clear the histogram, but the float variant leaves an integer event alone,
    // so 0, 10 and 20 remain.
    manager.FindManagedType("System.Single")->SetHistogramThresholds(event, 0, nullptr);
    EXPECT_EQ(3u, event.GetThresholds().size());
    // A null array clears the thresholds even though the count says 2.
    integers->SetHistogramThresholds(event, 2, nullptr);
    EXPECT_TRUE(event.GetThresholds().empty());
    manager.Clear();
    EXPECT_EQ(nullptr, manager.FindManagedType("System.Int32"));
}
} // namespace
