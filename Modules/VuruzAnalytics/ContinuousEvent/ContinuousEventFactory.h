#pragma once
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventData.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
// Makes the statistics of an event that samples the collector it stands for.
class Factory : public RefCount
{
public:
    virtual EventData* CreateEventData(const core::string& collectorName) = 0;
};

// A native collector function: each event gets its own collector over it.
template <typename T> class FactoryForFunctorT : public Factory
{
public:
    explicit FactoryForFunctorT(typename CollectorFunctorT<T>::Function function) : m_Function(function) {}
    EventData* CreateEventData(const core::string&) override
    {
        CollectorFunctorT<T>* collector = new CollectorFunctorT<T>(m_Function);
        EventData* event = new EventDataT<T>(collector);
        collector->Release();
        return event;
    }

private:
    typename CollectorFunctorT<T>::Function m_Function;
};
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
