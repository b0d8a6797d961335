/*
 * Builds tagged argument values and turns them into script objects. The factory functions set the
 * type together with the field that belongs to it; ConvertSendMessageValue switches on that type
 * and calls itself for the elements of an array. The depth counter that bounds this recursion is a
 * plain shared integer, so conversions must not run on two threads at once.
 */
#include "PlatformDependent/iPhonePlayer/SendMessageValue.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
constexpr int kMaxConversionDepth = 10;
// Values come from plug-ins; a deep nest must not run the main thread's stack out.
int s_ConversionDepth = 0;

// Counting in the constructor and destructor lowers the depth again on every return from the
// conversion, the early one included.
struct DepthScope
{
    DepthScope() { ++s_ConversionDepth; }
    ~DepthScope() { --s_ConversionDepth; }
};
} // namespace

SendMessageValue SendMessageValue::Integer(int32_t value)
{
    SendMessageValue result;
    result.type = kInteger;
    result.integerValue = value;
    return result;
}

SendMessageValue SendMessageValue::Float(float value)
{
    SendMessageValue result;
    result.type = kFloat;
    result.floatValue = value;
    return result;
}

SendMessageValue SendMessageValue::String(const char* text)
{
    SendMessageValue result;
    result.type = kString;
    // The fields a string does not use read as "unset".
    result.integerValue = -1;
    result.floatValue = -1.0f;
    if (text != nullptr)
        result.string = text;
    return result;
}

// The elements are taken by value and moved in, so a caller that passes a temporary avoids a deep
// copy of the nest.
SendMessageValue SendMessageValue::Array(std::vector<SendMessageValue> elements)
{
    SendMessageValue result;
    result.type = kArray;
    result.array = std::move(elements);
    return result;
}

ScriptingObjectPtr ConvertSendMessageValue(const SendMessageValue& value)
{
    DepthScope depth;
    // The outermost value counts as depth 1, so ten levels convert. A value on the eleventh
    // becomes a null element of its parent array, while the levels above it are still converted.
    if (s_ConversionDepth > kMaxConversionDepth)
        return nullptr;
    CommonScriptingClasses& classes = GetCommonScriptingClasses();
    switch (value.type)
    {
    case SendMessageValue::kInteger:
        return scripting_value_box(classes.int32, &value.integerValue);
    case SendMessageValue::kFloat:
        return scripting_value_box(classes.floatSingle, &value.floatValue);
    case SendMessageValue::kString:
        return reinterpret_cast<ScriptingObjectPtr>(scripting_string_new_len(value.string.data(), value.string.size()));
    case SendMessageValue::kArray:
    {
        // The slots hold object references, so one array can mix numbers, strings and further
        // arrays. An empty vector gives an array of length zero, not null.
        ScriptingArrayPtr array = scripting_array_new(classes.systemObject, sizeof(ScriptingObjectPtr), value.array.size());
        for (size_t i = 0; i < value.array.size(); ++i)
        {
            ScriptingObjectPtr element = ConvertSendMessageValue(value.array[i]);
            *static_cast<ScriptingObjectPtr*>(scripting_array_element_address(array, sizeof(ScriptingObjectPtr), i)) =
                element;
        }
        return reinterpret_cast<ScriptingObjectPtr>(array);
    }
    default:
        return nullptr;
    }
}
