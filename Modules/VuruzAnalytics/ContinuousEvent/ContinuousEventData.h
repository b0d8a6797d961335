#pragma once
#include <cstdint>
#include <vector>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventCollector.h"
#include "Modules/VuruzAnalytics/Public/EventDataConfig.h"
#include "Runtime/Utilities/CoreString.h"

class JSONWrite;

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
class EventData;

class IEventDataDispatcher
{
public:
    virtual ~IEventDataDispatcher() = default;
    virtual void DispatchEvent(EventData& event) = 0;
};

// Running statistics of one configured event: sampled every interval, sent and started over every period.
class EventData : public RefCount
{
public:
    virtual void Update(IEventDataDispatcher& dispatcher, float deltaSeconds) = 0;
    // With full also the timers start over.
    virtual void Reset(bool full) = 0;
    // Nothing without samples; otherwise turns the sums into variance and mean collector time, then
    // hands the event to the dispatcher.
    virtual void Dispatch(IEventDataDispatcher& dispatcher) = 0;
    virtual void WriteToEvent(JSONWrite& params) = 0;
    // Name, switch, interval, period and custom flag; the statistics and timers stay.
    virtual void Configure(const core::string& name, bool enabled, const EventDataConfig& config);

    const core::string& GetName() const { return m_Name; }
    bool IsEnabled() const { return m_Enabled; }
    bool IsCustom() const { return m_Custom; }
    int32_t GetCount() const { return m_Count; }
    float GetDispatchTimer() const { return m_DispatchTimer; }

protected:
    core::string m_Name;
    float m_SampleTimer = 0.0f;
    float m_DispatchTimer = 0.0f;
    float m_Interval = 0.0f;
    float m_Period = 0.0f;
    bool m_Enabled = true;
    bool m_Custom = false;
    int32_t m_Count = 0;
};

// T is float, double, int32_t or uint64_t; the four are instantiated in the source file.
template <typename T> class EventDataT : public EventData
{
public:
    // Takes a reference to the collector.
    explicit EventDataT(CollectorT<T>* collector);
    ~EventDataT() override;

    void Update(IEventDataDispatcher& dispatcher, float deltaSeconds) override;
    void Reset(bool full) override;
    void Dispatch(IEventDataDispatcher& dispatcher) override;
    void WriteToEvent(JSONWrite& params) override;
    void Configure(const core::string& name, bool enabled, const EventDataConfig& config) override;

    // The type's lowest threshold, then the values sorted; count <= 0 or no values turns the histogram off.
    void SetHistogramThresholds(int32_t count, const T* values);
    void AddSample(T value);

    T GetMin() const { return m_Min; }
    T GetMax() const { return m_Max; }
    T GetMean() const { return m_Mean; }
    T GetSpread() const { return m_Spread; }
    const std::vector<T>& GetThresholds() const { return m_Thresholds; }
    const std::vector<int32_t>& GetBucketCounts() const { return m_BucketCounts; }

private:
    void AddToHistogram(T value);

    T m_Min;
    T m_Max;
    T m_Mean;
    T m_Spread;
    uint64_t m_CollectorTime = 0;
    CollectorT<T>* m_Collector;
    std::vector<T> m_Thresholds;
    std::vector<int32_t> m_BucketCounts;
};
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
