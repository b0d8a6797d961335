/*
 * Builds a native analytics event out of a managed object and the pairs of a dictionary. The
 * constructor creates the native event and keeps its handle in m_Ptr; adding a dictionary then
 * walks the pairs and picks an engine call for each by the class of its boxed value. Dispose and
 * the finaliser share one teardown, and a zero handle marks an event that is already gone.
 * Parameters therefore belong between construction and disposal.
 */
#include "VuruzEngine/VuruzAnalyticsModule/CustomEventData.h"
#include <string>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/CorlibDecimal.h"
#include "Platform/VO2ROD/CorlibObject.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Platform/VO2ROD/ScriptingClass.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/VuruzAnalyticsModule/VuruzAnalyticsModuleImage.h"

namespace
{
ScriptingObjectPtr Self(VuruzEngine_Analytics_CustomEventData* self)
{
    return &self->header;
}

// Clearing the handle after the native destroy means that a second Dispose, or a finaliser that
// runs after one, finds zero and frees nothing twice.
void Destroy(VuruzEngine_Analytics_CustomEventData* self)
{
    if (self->m_Ptr == 0)
        return;
    Binding::Analytics_CustomEventData_Internal_Destroy::Call(self->m_Ptr);
    self->m_Ptr = 0;
}

// The fallback for an event that was not disposed, such as one abandoned when a parameter's type
// raised.
void CustomEventData_Finalize(VuruzEngine_Analytics_CustomEventData* self)
{
    Destroy(self);
}

// T must have the exact size and layout of the boxed value, since its bytes are read as they are,
// with no conversion. The cases below choose it by the element kind.
template <typename T> T Unboxed(ScriptingObject* value)
{
    return *static_cast<const T*>(scripting_object_unbox(value));
}

// What a pair of that value's class turns into; the engine answers false for a repeated key, which
// a dictionary cannot hold.
void AddValue(VuruzEngine_Analytics_CustomEventData* self, ScriptingString* key, ScriptingObject* value)
{
    ScriptingObjectPtr target = Self(self);
    // A null value has no class to read, so it is settled before klass is touched. It arrives as
    // the text "null" and its key is not lost.
    if (value == nullptr)
    {
        Binding::Analytics_CustomEventData_AddString::Call(target, key, scripting_string_new("null"));
        return;
    }
    ScriptingClass* klass = value->klass;
    if (klass == VO2ROD_CLASS(System_String))
    {
        Binding::Analytics_CustomEventData_AddString::Call(target, key, reinterpret_cast<ScriptingString*>(value));
        return;
    }
    // The primitives by their element kind: one switch instead of a dozen class comparisons.
    // Enums are not primitives and go on to their names below.
    if ((klass->kind & kClassKindPrimitive) != 0)
    {
        switch (klass->byvalType.kind)
        {
        case kTypeKindChar:
        {
            // A char is sent as a string of one UTF-16 unit: 'A' arrives as "A", not as the number
            // 65.
            const uint16_t unit = Unboxed<uint16_t>(value);
            Binding::Analytics_CustomEventData_AddString::Call(target, key, scripting_string_new_utf16(&unit, 1));
            return;
        }
        // The signed kinds up to 32 bits and the unsigned byte all widen to int32 without loss.
        // The unboxed type still matters: a byte of 200 arrives as 200, but read as int8_t it
        // would be -56.
        case kTypeKindI1:
            Binding::Analytics_CustomEventData_AddInt32::Call(target, key, Unboxed<int8_t>(value));
            return;
        case kTypeKindU1:
            Binding::Analytics_CustomEventData_AddInt32::Call(target, key, Unboxed<uint8_t>(value));
            return;
        case kTypeKindI2:
            Binding::Analytics_CustomEventData_AddInt32::Call(target, key, Unboxed<int16_t>(value));
            return;
        case kTypeKindI4:
            Binding::Analytics_CustomEventData_AddInt32::Call(target, key, Unboxed<int32_t>(value));
            return;
        // The remaining unsigned kinds up to 32 bits use the unsigned call, as a uint of
        // 4000000000 would not fit an int32.
        case kTypeKindU2:
            Binding::Analytics_CustomEventData_AddUInt32::Call(target, key, Unboxed<uint16_t>(value));
            return;
        case kTypeKindU4:
            Binding::Analytics_CustomEventData_AddUInt32::Call(target, key, Unboxed<uint32_t>(value));
            return;
        case kTypeKindI8:
            Binding::Analytics_CustomEventData_AddInt64::Call(target, key, Unboxed<int64_t>(value));
            return;
        case kTypeKindU8:
            Binding::Analytics_CustomEventData_AddUInt64::Call(target, key, Unboxed<uint64_t>(value));
            return;
        // Read as a byte and compared with zero, so that any nonzero value counts as true.
        case kTypeKindBoolean:
            Binding::Analytics_CustomEventData_AddBool::Call(target, key, Unboxed<uint8_t>(value) != 0);
            return;
        case kTypeKindR4:
        {
            // Through decimal, so the float's shortest digits arrive rather than its binary expansion.
            const System_Decimal rounded = Decimal_op_Explicit_FromSingle(Unboxed<float>(value));
            // For example, 0.1f arrives as 0.1, where widening it directly would give
            // 0.10000000149011612.
            Binding::Analytics_CustomEventData_AddDouble::Call(target, key, Decimal_op_Explicit_ToDouble(rounded));
            return;
        }
        case kTypeKindR8:
            Binding::Analytics_CustomEventData_AddDouble::Call(target, key, Unboxed<double>(value));
            return;
        default:
            break; // IntPtr and UIntPtr: other value types
        }
    }
    // Decimal is itself a value type, so it must be tested before the general branch, which would
    // send it as text. Whatever value types are left, enums and structs among them, go by their
    // own ToString, so an enum member called Easy arrives as "Easy" and not as its number.
    if (klass == VO2ROD_CLASS(System_Decimal))
        Binding::Analytics_CustomEventData_AddDouble::Call(
            target, key, Decimal_op_Explicit_ToDouble(Unboxed<System_Decimal>(value)));
    else if (klass->IsValueType())
        Binding::Analytics_CustomEventData_AddString::Call(target, key, VirtualToString(value));
    else
    {
        const std::string message = "Invalid type: " + klass->fullName + " passed to event parameter";
        vo2rod_collections::RaiseArgument(message.c_str());
    }
}
} // namespace

// The native event is created along with the managed object, and the handle stored here is the one
// that Destroy later gives back.
void CustomEventData_ctor(VuruzEngine_Analytics_CustomEventData* self, ScriptingString* name)
{
    self->m_Ptr = Binding::Analytics_CustomEventData_Internal_Create::Call(Self(self), name);
}

void CustomEventData_Dispose(VuruzEngine_Analytics_CustomEventData* self)
{
    Destroy(self);
    // Comes after the teardown: should the destroy raise, the finaliser is still in place to try
    // again. Once the handle is gone there is nothing left for it to do.
    scripting_gc_suppress_finalize(Self(self));
}

ScriptingClass* AnalyticsParametersClass()
{
    return DictionaryRecords<ScriptingString*, ScriptingObject*>::DictionaryClass();
}

bool CustomEventData_AddDictionary(VuruzEngine_Analytics_CustomEventData* self, AnalyticsParameters* parameters)
{
    // The enumerator starts before the first pair, so each read follows a MoveNext. An empty
    // dictionary adds nothing and also answers true; a value that cannot be sent leaves by
    // exception, not by a false result.
    DictionaryEnumerator<ScriptingString*, ScriptingObject*> pairs = Dictionary_GetEnumerator(parameters);
    while (DictionaryEnumerator_MoveNext(&pairs))
        AddValue(self, pairs.currentKey, pairs.currentValue);
    return true;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_Analytics_CustomEventData, VUZ_ANALYTICS_MODULE_IMAGE, "VuruzEngine.Analytics",
                   "CustomEventData", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(m_Ptr, "System.IntPtr", kFieldAttrPrivate);
    const uint32_t pub = kMethodAttrPublic;
    VO2ROD_METHOD(".ctor", CustomEventData_ctor, "System.Void", "System.String", pub | kMethodAttrSpecialName);
    // Finalize overrides the method of System.Object, while Dispose fulfils the System.IDisposable
    // named above; both have to be virtual for that.
    VO2ROD_METHOD("Finalize", CustomEventData_Finalize, "System.Void", "", kMethodAttrFamily | kMethodAttrVirtual);
    VO2ROD_METHOD("Dispose", CustomEventData_Dispose, "System.Void", "", pub | kMethodAttrVirtual);
    VO2ROD_METHOD("AddDictionary", CustomEventData_AddDictionary, "System.Boolean",
                  "System.Collections.Generic.Dictionary`2<System.String,System.Object>", pub);
VO2ROD_CLASS_END()
