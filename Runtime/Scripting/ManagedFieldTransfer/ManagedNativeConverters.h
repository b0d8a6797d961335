#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Scripting/SerializationCommand.h"
#include "Runtime/Utilities/CoreString.h"

// Values moved between managed fields and their engine counterparts, shared by every transfer kind
// and the JSON transfer. Field helpers take the owner's context and the field's offset (the address
// rule of the field transfer); without an owner they read null and store nothing. An array is
// reused when its length is the count wanted, else a new array of the element class replaces it in
// the slot.

// A managed reference stored at an address that may be unaligned (a field or an array element).
ScriptingObjectPtr LoadScriptingObjectAt(const char* at);
void StoreScriptingObjectAt(char* at, ScriptingObjectPtr value);

// The managed object or string stored in a reference field.
ScriptingObjectPtr GetScriptingFieldObject(const TransferCommandContext& owner, uint32_t offset);
void SetScriptingFieldObject(const TransferCommandContext& owner, uint32_t offset, ScriptingObjectPtr value);

// Strings: a new managed string from every byte of the text (never null); a managed string array to
// engine strings (null elements and a null array give empty ones) and back.
void SetScriptingStringField(const TransferCommandContext& owner, uint32_t offset, const core::string& text);
void ScriptingStringArrayToStrings(const ManagedArraySlot& slot, std::vector<core::string>& texts);
void StringsToScriptingStringArray(const std::vector<core::string>& texts, ManagedArraySlot& slot,
                                   ScriptingClassPtr elementClass);

// Engine-object arrays: the instance ids of the wrappers (0 for null or destroyed) and back to the
// wrappers of the ids, found or loaded with the transfer's instruction flags.
void ScriptingObjectArrayToInstanceIDs(const ManagedArraySlot& slot, std::vector<int32_t>& ids);
void InstanceIDsToScriptingObjectArray(const std::vector<int32_t>& ids, ManagedArraySlot& slot,
                                       ScriptingClassPtr elementClass, uint32_t transferFlags);

// Managed objects that own an engine value through their first field: AnimationCurve, Gradient and
// RectOffset (T is AnimationCurve, Gradient or RectOffset).
//
// The value of a field's object. A null field gives the value of a new object of the class, built
// with its parameterless constructor only for that and not stored.
template <class T>
void GetNativeValueOfField(const TransferCommandContext& owner, uint32_t offset, ScriptingClassPtr klass, T& value);
// Copies the value into the field's object, first storing a new constructed one when the field is null.
template <class T>
void SetNativeValueOfField(const TransferCommandContext& owner, uint32_t offset, ScriptingClassPtr klass,
                           const T& value);
// Null elements give default values.
template <class T> void ScriptingArrayToNativeValues(const ManagedArraySlot& slot, std::vector<T>& values);
// Every element receives its value; missing elements are created with the parameterless constructor.
template <class T>
void NativeValuesToScriptingArray(const std::vector<T>& values, ManagedArraySlot& slot, ScriptingClassPtr elementClass);
