#pragma once
#include <cstdint>
#include <map>
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventFactory.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
// A collector written in managed code: a delegate without arguments whose "Invoke" returns a T.
// The delegate is held through a strong handle. A call that throws (logged by the invocation), or
// a result that is not a boxed value of at least a T, samples 0.
template <typename T> class CollectorScriptingObjectT : public CollectorT<T>
{
public:
    explicit CollectorScriptingObjectT(ScriptingObjectPtr delegate);
    ~CollectorScriptingObjectT() override;
    // The delegate from now on; its "Invoke" is looked up again.
    void SetDelegate(ScriptingObjectPtr delegate);
    T Collect() override;

private:
    ScriptingGCHandle m_Delegate;
    ScriptingMethodPtr m_Invoke;
};

// Events over one managed collector object; the collectors it made, by collector name, so that a new
// delegate reaches them.
template <typename T> class FactoryForScriptingObjectT : public Factory
{
public:
    explicit FactoryForScriptingObjectT(ScriptingObjectPtr collector);
    ~FactoryForScriptingObjectT() override;
    EventData* CreateEventData(const core::string& collectorName) override;
    void UpdateCollector(const core::string& collectorName, ScriptingObjectPtr collector);
    size_t GetCollectorCount() const { return m_Collectors.size(); }

private:
    ScriptingGCHandle m_Collector;
    // One reference each.
    std::multimap<core::string, CollectorScriptingObjectT<T>*> m_Collectors;
};

// What a managed value type maps to: the factories and threshold set-up of one T.
class ScriptingObjectTypeToFactory : public RefCount
{
public:
    virtual Factory* CreateFactory(ScriptingObjectPtr collector) = 0;
    virtual void UpdateCollector(Factory& factory, const core::string& collectorName, ScriptingObjectPtr collector) = 0;
    // The first count elements of a managed array of T; fewer when the array is shorter.
    virtual void SetHistogramThresholds(EventData& event, int32_t count, ScriptingArrayPtr values) = 0;
};

template <typename T> class ScriptingObjectTypeToFactoryT : public ScriptingObjectTypeToFactory
{
public:
    Factory* CreateFactory(ScriptingObjectPtr collector) override;
    void UpdateCollector(Factory& factory, const core::string& collectorName, ScriptingObjectPtr collector) override;
    void SetHistogramThresholds(EventData& event, int32_t count, ScriptingArrayPtr values) override;
};
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
