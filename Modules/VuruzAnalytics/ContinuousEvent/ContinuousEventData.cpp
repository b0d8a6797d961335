#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventData.h"
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include "Modules/JSONSerialize/JsonWrite.h"
#include "Runtime/Utilities/StringUtilities.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
namespace
{
// Per value type: the reset values, the arithmetic of the running mean and the threshold texts.
template <typename T> struct Traits;

template <> struct Traits<float>
{
    static float Lowest() { return -std::numeric_limits<float>::max(); }
    static float Highest() { return std::numeric_limits<float>::max(); }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    static float Mul(float a, float b) { return a * b; }
    static float Div(float a, int32_t n) { return a / static_cast<float>(n); }
    static float Variance(float spread, int32_t n) { return Div(spread, n); }
    static float Parse(core::string_ref text) { return SimpleStringToFloat(text); }
    static std::string Key(float value)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%6.6f", static_cast<double>(value));
        return text;
    }
};

template <> struct Traits<double>
{
    static double Lowest() { return -std::numeric_limits<double>::max(); }
    static double Highest() { return std::numeric_limits<double>::max(); }
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Mul(double a, double b) { return a * b; }
    static double Div(double a, int32_t n) { return a / static_cast<double>(n); }
    static double Variance(double spread, int32_t n) { return Div(spread, n); }
    static double Parse(core::string_ref text) { return static_cast<double>(SimpleStringToFloat(text)); }
    static std::string Key(double value)
    {
        char text[352];
        std::snprintf(text, sizeof(text), "%6.6f", value);
        return text;
    }
};

// 32-bit arithmetic wraps: it is done unsigned and converted back, never overflowing a signed int.
template <> struct Traits<int32_t>
{
    static int32_t Lowest() { return -2147483647; }
    static int32_t Highest() { return 2147483647; }
    static int32_t Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static int32_t Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    static int32_t Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
    // The differences divided here are magnitudes, so an unsigned quotient is the truncated one.
    static int32_t Div(int32_t a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) / static_cast<uint32_t>(n)); }
    // The spread is a signed sum; n is at least 2, so the quotient cannot overflow.
    static int32_t Variance(int32_t spread, int32_t n) { return spread / n; }
    static int32_t Parse(core::string_ref text) { return StringToInt(text); }
    static std::string Key(int32_t value) { return std::to_string(value); }
};

template <> struct Traits<uint64_t>
{
    static uint64_t Lowest() { return 0; }
    static uint64_t Highest() { return std::numeric_limits<uint64_t>::max(); }
    static uint64_t Add(uint64_t a, uint64_t b) { return a + b; }
    static uint64_t Sub(uint64_t a, uint64_t b) { return a - b; }
    static uint64_t Mul(uint64_t a, uint64_t b) { return a * b; }
    static uint64_t Div(uint64_t a, int32_t n) { return a / static_cast<uint64_t>(n); }
    static uint64_t Variance(uint64_t spread, int32_t n) { return Div(spread, n); }
    static uint64_t Parse(core::string_ref text) { return StringToUInt64(text); }
    static std::string Key(uint64_t value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%" PRIu64, value);
        return text;
    }
};

uint64_t NowNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}
} // namespace

void EventData::Configure(const core::string& name, bool enabled, const EventDataConfig& config)
{
    m_Name = name;
    m_Enabled = enabled;
    m_Interval = config.m_Interval;
    m_Period = config.m_Period;
    m_Custom = config.m_Custom;
}

template <typename T> EventDataT<T>::EventDataT(CollectorT<T>* collector) : m_Collector(collector)
{
    m_Collector->Retain();
    Reset(false);
}

template <typename T> EventDataT<T>::~EventDataT()
{
    m_Collector->Release();
}

template <typename T> void EventDataT<T>::Reset(bool full)
{
    m_Min = Traits<T>::Highest();
    m_Max = Traits<T>::Lowest();
    m_Count = 0;
    m_Mean = T();
    m_Spread = T();
    m_CollectorTime = 0;
    std::fill(m_BucketCounts.begin(), m_BucketCounts.end(), 0);
    if (full)
    {
        m_SampleTimer = 0.0f;
        m_DispatchTimer = 0.0f;
    }
}

template <typename T> void EventDataT<T>::SetHistogramThresholds(int32_t count, const T* values)
{
    m_Thresholds.clear();
    m_BucketCounts.clear();
    if (count <= 0 || values == nullptr)
        return;
    m_Thresholds.reserve(static_cast<size_t>(count) + 1);
    m_Thresholds.push_back(Traits<T>::Lowest());
    m_Thresholds.insert(m_Thresholds.end(), values, values + count);
    std::sort(m_Thresholds.begin(), m_Thresholds.end());
    m_BucketCounts.assign(static_cast<size_t>(count) + 1, 0);
}

template <typename T> void EventDataT<T>::AddToHistogram(T value)
{
    const size_t last = m_Thresholds.size() - 1;
    size_t bucket = 0;
    if (last >= 1)
    {
        bucket = last;
        for (size_t i = 0; i < last; ++i)
            if (value <= m_Thresholds[i])
            {
                bucket = i;
                break;
            }
    }
    ++m_BucketCounts[bucket];
}

template <typename T> void EventDataT<T>::AddSample(T v)
{
    m_Min = std::min(m_Min, v);
    m_Max = std::max(m_Max, v);
    const int32_t n = ++m_Count;
    // Welford's update in magnitudes, so no difference goes below zero.
    T d, e;
    if (v > m_Mean)
    {
        d = Traits<T>::Sub(v, m_Mean);
        m_Mean = Traits<T>::Add(m_Mean, Traits<T>::Div(d, n));
        e = Traits<T>::Sub(v, m_Mean);
    }
    else
    {
        d = Traits<T>::Sub(m_Mean, v);
        m_Mean = Traits<T>::Sub(m_Mean, Traits<T>::Div(d, n));
        e = Traits<T>::Sub(m_Mean, v);
    }
    m_Spread = Traits<T>::Add(m_Spread, Traits<T>::Mul(d, e));
    if (!m_Thresholds.empty())
        AddToHistogram(v);
}

template <typename T> void EventDataT<T>::Update(IEventDataDispatcher& dispatcher, float deltaSeconds)
{
    if (!m_Enabled)
        return;
    m_SampleTimer += deltaSeconds;
    m_DispatchTimer += deltaSeconds;
    if (m_SampleTimer >= m_Interval)
    {
        const uint64_t before = NowNanoseconds();
        const T value = m_Collector->Collect();
        m_CollectorTime += NowNanoseconds() - before;
        AddSample(value);
        m_SampleTimer -= m_Interval;
    }
    if (m_DispatchTimer >= m_Period)
    {
        Dispatch(dispatcher);
        Reset(false);
        m_DispatchTimer -= m_Period;
    }
}

template <typename T> void EventDataT<T>::Dispatch(IEventDataDispatcher& dispatcher)
{
    if (m_Count == 0)
        return;
    if (m_Count >= 3)
        m_Spread = Traits<T>::Variance(m_Spread, m_Count - 1);
    m_CollectorTime /= static_cast<uint64_t>(m_Count);
    dispatcher.DispatchEvent(*this);
}

template <typename T> void EventDataT<T>::WriteToEvent(JSONWrite& params)
{
    params.Transfer(m_Min, "min");
    params.Transfer(m_Max, "max");
    params.Transfer(m_Mean, "mean");
    params.Transfer(m_Spread, "variance");
    params.Transfer(m_Count, "count");
    params.Transfer(static_cast<uint64_t>(m_DispatchTimer * 1000.0f), "elapsed_time_ms");
    params.Transfer(m_CollectorTime, "collector_perf_ns");
    if (m_Thresholds.empty())
        return;
    // Ordered by their text; the first bucket of a repeated text wins.
    std::map<std::string, int32_t> members;
    for (size_t i = 0; i < m_Thresholds.size(); ++i)
        if (m_BucketCounts[i] != 0)
            members.emplace(Traits<T>::Key(m_Thresholds[i]), m_BucketCounts[i]);
    JSONWrite::Field field;
    if (!params.BeginField(field, 0))
        return;
    for (const auto& member : members)
        params.Transfer(member.second, member.first.c_str());
    params.EndField(field, "histogram");
}

template <typename T> void EventDataT<T>::Configure(const core::string& name, bool enabled, const EventDataConfig& config)
{
    EventData::Configure(name, enabled, config);
    if (config.m_HistogramThresholds.empty())
        return;
    std::vector<T> values;
    const core::string& text = config.m_HistogramThresholds;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t comma = text.find(',', start);
        if (comma == core::string::npos)
            comma = text.size();
        if (comma > start)
            values.push_back(Traits<T>::Parse(core::string_ref(text.c_str() + start, comma - start)));
        start = comma + 1;
    }
    SetHistogramThresholds(static_cast<int32_t>(values.size()), values.data());
}

template class EventDataT<float>;
template class EventDataT<double>;
template class EventDataT<int32_t>;
template class EventDataT<uint64_t>;
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
