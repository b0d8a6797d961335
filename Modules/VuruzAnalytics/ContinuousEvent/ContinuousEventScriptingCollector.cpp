/*
 * Lets managed delegates serve as collectors for continuous events. A factory holds the delegate
 * and makes one collector per event; the event samples it through Collect, which invokes the
 * delegate and copies the number out of the boxed result. The factory also remembers its
 * collectors by name, so UpdateCollector can swap the delegate beneath events that already exist.
 * The type mapping classes give untyped callers access to all this and check by dynamic_cast that
 * the object they get is of their own T.
 */
#include "Modules/VuruzAnalytics/ContinuousEvent/ContinuousEventScriptingCollector.h"
#include <cstring>
#include <vector>
#include "Runtime/Scripting/ScriptingInvocation.h"

namespace VuruzEngine
{
namespace Analytics
{
namespace ContinuousEvent
{
namespace
{
// 499 values of a 4-byte type, 249 of an 8-byte one.
const size_t kStackThresholdBytes = 1996;
} // namespace

template <typename T> CollectorScriptingObjectT<T>::CollectorScriptingObjectT(ScriptingObjectPtr delegate) : m_Invoke(nullptr)
{
    SetDelegate(delegate);
}

template <typename T> CollectorScriptingObjectT<T>::~CollectorScriptingObjectT()
{
    m_Delegate.Release();
}

template <typename T> void CollectorScriptingObjectT<T>::SetDelegate(ScriptingObjectPtr delegate)
{
    m_Delegate.Release();
    m_Delegate.AcquireStrong(delegate);
    // The method is looked up once per delegate and cached for Collect. A null delegate clears it
    // too, so that no method of the former delegate is left behind.
    m_Invoke = delegate != nullptr ? scripting_class_get_method_from_name(scripting_object_get_class(delegate), "Invoke", 0)
                                   : nullptr;
}

template <typename T> T CollectorScriptingObjectT<T>::Collect()
{
    ScriptingObjectPtr delegate = m_Delegate.Resolve();
    if (delegate == nullptr || m_Invoke == nullptr)
        return T(0);
    ScriptingInvocation invocation(delegate, m_Invoke);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    if (exception != nullptr || result == nullptr)
        return T(0);
    // Read only what the box holds: a 64-bit integer comes out through the 32-bit variant as its low half.
    ScriptingClassPtr klass = scripting_object_get_class(result);
    // The size check keeps the copy inside the box: with T as int32_t, a 2-byte value samples 0,
    // while an 8-byte one passes and gives its first 4 bytes.
    if (klass == nullptr || !scripting_class_is_valuetype(klass) || scripting_class_value_size(klass) < sizeof(T))
        return T(0);
    T value;
    std::memcpy(&value, scripting_object_unbox(result), sizeof(T));
    return value;
}

template <typename T> FactoryForScriptingObjectT<T>::FactoryForScriptingObjectT(ScriptingObjectPtr collector)
{
    m_Collector.AcquireStrong(collector);
}

template <typename T> FactoryForScriptingObjectT<T>::~FactoryForScriptingObjectT()
{
    // Gives back only the factory's references; an event that is still alive keeps its collector
    // through its own.
    for (auto& entry : m_Collectors)
        entry.second->Release();
    m_Collector.Release();
}

template <typename T> EventData* FactoryForScriptingObjectT<T>::CreateEventData(const core::string& collectorName)
{
    CollectorScriptingObjectT<T>* collector = new CollectorScriptingObjectT<T>(m_Collector.Resolve());
    // The reference from new goes to the map and the event takes another, so unlike in the functor
    // factory there is no Release here.
    m_Collectors.emplace(collectorName, collector);
    return new EventDataT<T>(collector);
}

template <typename T>
void FactoryForScriptingObjectT<T>::UpdateCollector(const core::string& collectorName, ScriptingObjectPtr collector)
{
    // The factory's own handle changes first, for events made later; the loop then reaches the
    // collectors already made under this name.
    m_Collector.Release();
    m_Collector.AcquireStrong(collector);
    const auto range = m_Collectors.equal_range(collectorName);
    for (auto it = range.first; it != range.second; ++it)
        it->second->SetDelegate(collector);
}

template <typename T> Factory* ScriptingObjectTypeToFactoryT<T>::CreateFactory(ScriptingObjectPtr collector)
{
    return new FactoryForScriptingObjectT<T>(collector);
}

template <typename T>
void ScriptingObjectTypeToFactoryT<T>::UpdateCollector(Factory& factory, const core::string& collectorName,
                                                       ScriptingObjectPtr collector)
{
    // A factory made for another T is left as it is.
    if (FactoryForScriptingObjectT<T>* own = dynamic_cast<FactoryForScriptingObjectT<T>*>(&factory))
        own->UpdateCollector(collectorName, collector);
}

template <typename T>
void ScriptingObjectTypeToFactoryT<T>::SetHistogramThresholds(EventData& event, int32_t count, ScriptingArrayPtr values)
{
    EventDataT<T>* own = dynamic_cast<EventDataT<T>*>(&event);
    if (own == nullptr)
        return;
    if (count <= 0 || values == nullptr)
    {
        own->SetHistogramThresholds(0, nullptr);
        return;
    }
    // Never past the array's end, whatever the count says.
    const int64_t length = scripting_array_length(values);
    // A count of 10 with an array of 4 gives 4. An empty array gives 0, which turns the histogram
    // off.
    const size_t n = static_cast<size_t>(count < length ? count : length);
    // A short list is converted on the stack.
    T onStack[kStackThresholdBytes / sizeof(T)];
    std::vector<T> onHeap;
    T* copy = onStack;
    // With a 4-byte T, 499 values still fit the stack buffer and 500 go to the heap.
    if (n > sizeof(onStack) / sizeof(T))
    {
        onHeap.resize(n);
        copy = onHeap.data();
    }
    // Elements are addressed in steps of sizeof(T), so the array's element type must have the size
    // of T.
    for (size_t i = 0; i < n; ++i)
        std::memcpy(&copy[i], scripting_array_element_address(values, sizeof(T), i), sizeof(T));
    own->SetHistogramThresholds(static_cast<int32_t>(n), copy);
}

// The templates' bodies are in this source file, so other sources can link only against the types
// listed here. A new managed type needs its lines here as well as an entry in the manager's
// constructor.
template class CollectorScriptingObjectT<float>;
template class CollectorScriptingObjectT<double>;
template class CollectorScriptingObjectT<int32_t>;
template class FactoryForScriptingObjectT<float>;
template class FactoryForScriptingObjectT<double>;
template class FactoryForScriptingObjectT<int32_t>;
template class ScriptingObjectTypeToFactoryT<float>;
template class ScriptingObjectTypeToFactoryT<double>;
template class ScriptingObjectTypeToFactoryT<int32_t>;
} // namespace ContinuousEvent
} // namespace Analytics
} // namespace VuruzEngine
