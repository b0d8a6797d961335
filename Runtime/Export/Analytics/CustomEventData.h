#pragma once
#include <cstdint>
#include <cstring>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

class JSONWrite;

namespace VuruzEngine
{
namespace Analytics
{
enum CustomEventParameterKind : int32_t
{
    kParameterString,
    kParameterInt32,
    kParameterUInt32,
    kParameterInt64,
    kParameterUInt64,
    kParameterBool,
    kParameterDouble,
};

// One parameter of a custom event.
struct CustomEventParameter
{
    core::string key;
    core::string text;
    CustomEventParameterKind kind;
    // The integer, the boolean or the double's bits, by kind.
    uint64_t bits;
};
} // namespace Analytics
} // namespace VuruzEngine

template <> struct IsBitwiseRelocatable<VuruzEngine::Analytics::CustomEventParameter> : std::true_type
{
};

namespace VuruzEngine
{
namespace Analytics
{
// A custom analytics event in the making: its name, its parameters and the running byte total that
// the client's size limits are measured against. The first value given for a key is the one kept.
// The parameters become one JSON object when the event is written; they are not held as a JSON
// document, whose writer takes the thread's temporary memory, because an event lives across frames
// and its managed owner may release it from the finalizer thread. Main thread, except the release.
class CustomEventData
{
public:
    explicit CustomEventData(const core::string& name);
    CustomEventData(const CustomEventData&) = delete;
    CustomEventData& operator=(const CustomEventData&) = delete;

    const core::string& GetName() const { return m_Name; }
    // In bytes of UTF-8, as the name limits are given.
    size_t GetEventNameLength() const { return m_Name.size(); }
    bool HasParameter(const core::string& key) const;

    // False, and nothing changes, when the key is there already.
    bool AddString(const core::string& key, const core::string& value);
    bool AddInt32(const core::string& key, int32_t value);
    bool AddUInt32(const core::string& key, uint32_t value);
    bool AddInt64(const core::string& key, int64_t value);
    bool AddUInt64(const core::string& key, uint64_t value);
    bool AddBool(const core::string& key, bool value);
    bool AddDouble(const core::string& key, double value);

    // Key bytes plus value bytes of every parameter kept.
    uint64_t GetByteTotal() const { return m_ByteTotal; }
    size_t GetParameterCount() const { return m_Parameters.size(); }
    // Calls visitor(key, value) for each parameter in the order added, the value as the type it was
    // added with (const core::string&, int32_t, uint32_t, int64_t, uint64_t, bool or double). The
    // record printer reads the parameters this way, without a document in between.
    template <typename Visitor> void VisitParameters(Visitor&& visitor) const;
    // Each parameter as a member of the writer's current object, in the order added.
    void WriteParameters(JSONWrite& writer) const;
    // The parameters as one JSON object ("{}" for none).
    core::string GetParametersJSON() const;

private:
    template <typename T> static T FromBits(uint64_t bits)
    {
        T value;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
    bool Add(const core::string& key, CustomEventParameterKind kind, uint64_t bits, size_t valueBytes,
             const core::string* text = nullptr);

    core::string m_Name;
    dynamic_array<CustomEventParameter> m_Parameters;
    uint64_t m_ByteTotal;
};

// A bag for the scripting API's event object, which keeps the pointer: made and freed under the
// Default label. Null is ignored by the destroy.
CustomEventData* CreateCustomEventData(const core::string& name);
void DestroyCustomEventData(CustomEventData* event);

template <typename Visitor> void CustomEventData::VisitParameters(Visitor&& visitor) const
{
    for (const CustomEventParameter& parameter : m_Parameters)
    {
        switch (parameter.kind)
        {
        case kParameterString:
            visitor(parameter.key, parameter.text);
            break;
        case kParameterInt32:
            visitor(parameter.key, FromBits<int32_t>(parameter.bits));
            break;
        case kParameterUInt32:
            visitor(parameter.key, FromBits<uint32_t>(parameter.bits));
            break;
        case kParameterInt64:
            visitor(parameter.key, FromBits<int64_t>(parameter.bits));
            break;
        case kParameterUInt64:
            visitor(parameter.key, parameter.bits);
            break;
        case kParameterBool:
            visitor(parameter.key, parameter.bits != 0);
            break;
        case kParameterDouble:
            visitor(parameter.key, FromBits<double>(parameter.bits));
            break;
        }
    }
}
} // namespace Analytics
} // namespace VuruzEngine
