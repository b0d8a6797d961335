/*
 * Connects the managed analytics classes to their native objects. A managed event keeps the native
 * CustomEventData as an integer pointer: Create returns it, the Add calls resolve it from self and
 * store one parameter each, and Destroy frees it. The send calls look up the current
 * CustomEventSender each time and report a missing one as a result code. Strings are converted to
 * UTF-8 on the way in.
 */
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Export/Analytics/CustomEventSender.h"
#include "Runtime/Export/Analytics/CustomEventData.h"
#include "Runtime/Export/Analytics/RemoteConfigSettings.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingObjectWithIntPtrField.h"

using VuruzEngine::Analytics::CustomEventData;
using VuruzEngine::Analytics::CreateCustomEventData;
using VuruzEngine::Analytics::DestroyCustomEventData;

namespace
{
// Managed callers always pass a key; a null one is refused rather than stored as "".
template <typename T>
ScriptingBool AddParameter(ScriptingObjectPtr self, ScriptingStringPtr key, const T& value,
                           bool (CustomEventData::*add)(const core::string&, T))
{
    // The event is resolved before the key is checked, so that step runs for a null key as well. A
    // false result can mean a null key or one already present; the caller cannot tell which.
    CustomEventData& event = GetRequiredNativePointer<CustomEventData>(self);
    if (key == nullptr)
        return false;
    ScriptingStringArgument keyArgument(key);
    return (event.*add)(keyArgument.ToUTF8(), value);
}
} // namespace

// The caller takes over the new event and must pass the returned value to Internal_Destroy exactly
// once.
intptr_t InternalCalls::Analytics_CustomEventData_Internal_Create(ScriptingObjectPtr, ScriptingStringPtr name)
{
    ScriptingStringArgument nameArgument(name);
    return reinterpret_cast<intptr_t>(CreateCustomEventData(nameArgument.ToUTF8()));
}

void InternalCalls::Analytics_CustomEventData_Internal_Destroy(intptr_t ptr)
{
    // Zero needs no check here because DestroyCustomEventData ignores null.
    DestroyCustomEventData(reinterpret_cast<CustomEventData*>(ptr));
}

// Written out instead of going through AddParameter, because the value needs its own string
// conversion. Only the key is tested for null; the value goes to the conversion as it is.
ScriptingBool InternalCalls::Analytics_CustomEventData_AddString(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                 ScriptingStringPtr value)
{
    CustomEventData& event = GetRequiredNativePointer<CustomEventData>(self);
    if (key == nullptr)
        return false;
    ScriptingStringArgument keyArgument(key);
    ScriptingStringArgument valueArgument(value);
    return event.AddString(keyArgument.ToUTF8(), valueArgument.ToUTF8());
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddInt32(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                int32_t value)
{
    return AddParameter(self, key, value, &CustomEventData::AddInt32);
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddUInt32(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                 uint32_t value)
{
    return AddParameter(self, key, value, &CustomEventData::AddUInt32);
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddInt64(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                int64_t value)
{
    return AddParameter(self, key, value, &CustomEventData::AddInt64);
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddUInt64(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                 uint64_t value)
{
    return AddParameter(self, key, value, &CustomEventData::AddUInt64);
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddBool(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                               ScriptingBool value)
{
    // The cast makes the value a plain bool, so that T is deduced the same from the value and from
    // AddBool's signature.
    return AddParameter(self, key, static_cast<bool>(value), &CustomEventData::AddBool);
}

ScriptingBool InternalCalls::Analytics_CustomEventData_AddDouble(ScriptingObjectPtr self, ScriptingStringPtr key,
                                                                 double value)
{
    return AddParameter(self, key, value, &CustomEventData::AddDouble);
}

ScriptingBool InternalCalls::Analytics_Analytics_IsInitialized()
{
    // Tests the same pointer as the send calls, so false here means that sending an event would
    // return kAnalyticsNotEnabled.
    return GetCustomEventSender() != nullptr;
}

int32_t InternalCalls::Analytics_Analytics_SendCustomEventName(ScriptingStringPtr customEventName)
{
    CustomEventSender* analytics = GetCustomEventSender();
    if (analytics == nullptr)
        return kAnalyticsNotEnabled;
    ScriptingStringArgument name(customEventName);
    return analytics->SendUserCustomEventByName(name.ToUTF8());
}

// The event is checked before the sender, so a missing event gives kMissingEventData even when
// analytics is off. The event is not destroyed here; that is left to Internal_Destroy.
int32_t InternalCalls::Analytics_Analytics_SendCustomEvent(ScriptingObjectPtr eventData)
{
    CustomEventData* event = static_cast<CustomEventData*>(ScriptingObjectWithIntPtrField::GetPtr(eventData));
    if (event == nullptr)
        return kMissingEventData;
    CustomEventSender* analytics = GetCustomEventSender();
    if (analytics == nullptr)
        return kAnalyticsNotEnabled;
    return analytics->SendUserCustomEvent(*event);
}

void InternalCalls::RemoteConfigSettings_Internal_Destroy(intptr_t ptr)
{
    // Zero stands for an object that holds no settings and is skipped. The settings are deleted
    // under kMemDefault, so they must have been allocated under that label too.
    if (ptr != 0)
        VZ_DELETE(reinterpret_cast<RemoteConfigSettings*>(ptr), kMemDefault);
}
