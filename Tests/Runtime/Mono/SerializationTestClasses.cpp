/*
 * Defines the managed classes that the serialization tests read, each as a native struct for the
 * memory layout and a registration block for the metadata. The block gives the managed name,
 * image, parent, attributes and field types, and the commands the tests expect follow from these.
 * Where a struct holds a plain ScriptingObject pointer, the type string in the block tells the
 * field's real class. Struct and block must change together, and the order of lines in a block
 * matters, because an attribute line belongs to the field registered just before it.
 */
#include "Tests/Runtime/Mono/SerializationTestClasses.h"
#include <cstddef>
#include "Platform/VO2ROD/CorlibDictionary.h"
#include "Platform/VO2ROD/CorlibList.h"

#define VUZ_SER_NS "SerTests"

// The plainest class that can nest: it gives "single:x" wherever it is nested. Classes start with
// the object header, while the enum and buffer structs below are values and have none.
struct SerTests_Inner
{
    ScriptingObject header;
    float x;
};
// next has the type of its own class and is dropped, so a field of this type gives "nested:node/1"
// followed by "single:id".
struct SerTests_Node
{
    ScriptingObject header;
    SerTests_Node* next;
    int32_t id;
};
// Has the same shape and flags as SerTests_Inner and differs in its image, which is what keeps it
// from nesting.
struct SerTests_Outside
{
    ScriptingObject header;
    float x;
};
// Differs from SerTests_Inner in the abstract flag, which is what keeps it from nesting.
struct SerTests_AbstractInner
{
    ScriptingObject header;
    float x;
};
struct SerTests_Mood
{
    int32_t value__;
};
// An enum over Int64 is refused with an error, while SerTests_Mood is handled as the Int32 it
// stands on.
struct SerTests_Wide
{
    int64_t value__;
};
// A delegate type with no fields of its own. SerTests_Fields holds one and SerTests_Arrays an
// array of them, and both fields are dropped.
struct SerTests_Callback
{
    System_MulticastDelegate base;
};

// Gives the list's element type its managed name before ManagedList and ListRecords are used with
// it. The name has to agree with the one inside the type string of SerTests_Holder's list field.
VO2ROD_MANAGED_TYPE(SerTests_Inner*, VUZ_SER_NS ".Inner", SerTests_Inner);

struct SerTests_Holder
{
    VuruzEngine_MonoBehaviour base;
    int32_t a;
    SerTests_Inner* b;
    ManagedList<SerTests_Inner*>* list;
    ScriptingObject* go;
    int32_t c;
};
struct SerTests_Fields
{
    VuruzEngine_MonoBehaviour base;
    int32_t publicInt;
    int32_t privateInt;
    int32_t privateMarked;
    int32_t readonlyInt;
    int32_t notSerialized;
    SerTests_Callback* callback;
    ScriptingObject* dict;
    SerTests_Fields* self;
    // Registered under a dotted name, which cannot be a C++ identifier, so the block passes the
    // name and the offset to builder.Field directly.
    int32_t explicitValue;
    // Values lie inline in the object and are not pointers, so the size of the enum struct shifts
    // the offsets of the members after it.
    SerTests_Wide wide;
    SerTests_Mood mood;
    SerTests_Node* node;
    SerTests_Outside* outside;
    SerTests_AbstractInner* abstractInner;
    ScriptingObject* error;
};
// Statics are not part of each object, so they have a struct of their own, which the registration
// names beside the field.
struct SerTests_Fields_StaticFields
{
    int32_t staticInt;
};
struct SerTests_PrivateFields
{
    VuruzEngine_MonoBehaviour base;
    int32_t hidden;
    int32_t shown;
};
struct SerTests_Arrays
{
    VuruzEngine_MonoBehaviour base;
    ScriptingArray* numbers;
    ScriptingArray* inners;
    ManagedList<int32_t>* ints;
    ScriptingArray* objects;
    ScriptingArray* moods;
    ScriptingArray* callbacks;
};
// Stands for a fixed-size buffer by its first element. The type of FixedElementField decides which
// table row applies: Int32 has a fixed-buffer function in the test table, and the Int64 of
// SerTests_LongBuffer has no row.
struct SerTests_IntBuffer
{
    int32_t FixedElementField;
};
struct SerTests_LongBuffer
{
    int64_t FixedElementField;
};
struct SerTests_Packed
{
    SerTests_IntBuffer data;
    SerTests_LongBuffer wide;
    int32_t count;
};
struct SerTests_BufferHolder
{
    VuruzEngine_MonoBehaviour base;
    SerTests_Packed packed;
};
struct SerTests_BaseScript
{
    VuruzEngine_MonoBehaviour base;
    int32_t baseValue;
};
struct SerTests_DerivedScript
{
    // The parent struct comes first, so baseValue keeps the offset that the block of
    // SerTests_BaseScript registers for it.
    SerTests_BaseScript base;
    int32_t ownValue;
};
struct SerTests_CycleA
{
    ScriptingObject header;
    // SerTests_CycleB is declared further down, so a plain object pointer is used here, and the
    // block names the class that closes the cycle.
    ScriptingObject* b;
};
struct SerTests_CycleB
{
    ScriptingObject header;
    SerTests_CycleA* a;
};
// Two fields lead into the same cycle, so both reach the depth limit, which lets a test check that
// one list gives one warning.
struct SerTests_CycleHolder
{
    VuruzEngine_MonoBehaviour base;
    SerTests_CycleA* first;
    SerTests_CycleA* second;
};

namespace
{
// Empty, because the tests look at where the callback commands stand in the list and not at what
// the callbacks do.
void Holder_OnBeforeSerialize(SerTests_Holder*)
{
}
void Holder_OnAfterDeserialize(SerTests_Holder*)
{
}

// The generic instances the fields name exist once compiled code uses them.
[[maybe_unused]] ScriptingClass* InstantiateCollections()
{
    // One line for each generic type named in a field below: the list in SerTests_Holder, ints in
    // SerTests_Arrays and dict in SerTests_Fields. A field with a new generic instance needs a
    // line here too.
    ListRecords<SerTests_Inner*>::ListClass();
    ListRecords<int32_t>::ListClass();
    return DictionaryRecords<ScriptingString*, int32_t>::DictionaryClass();
}
} // namespace

VO2ROD_DECLARE_CLASS(SerTests_Outside);
VO2ROD_DECLARE_CLASS(SerTests_AbstractInner);
VO2ROD_DECLARE_CLASS(SerTests_Mood);
VO2ROD_DECLARE_CLASS(SerTests_Wide);
VO2ROD_DECLARE_CLASS(SerTests_Callback);
VO2ROD_DECLARE_CLASS(SerTests_IntBuffer);
VO2ROD_DECLARE_CLASS(SerTests_LongBuffer);
VO2ROD_DECLARE_CLASS(SerTests_Packed);
VO2ROD_DECLARE_CLASS(SerTests_BaseScript);
VO2ROD_DECLARE_CLASS(SerTests_CycleA);

// For the types that are meant to be nested in a script. The script classes are registered without
// the serializable flag.
constexpr uint32_t kSerializableClass = kTypeAttrPublic | kTypeAttrSerializable;

VO2ROD_CLASS_BEGIN(SerTests_Inner, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Inner", VO2ROD_DEF(System_Object),
                   kSerializableClass)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_Node, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Node", VO2ROD_DEF(System_Object),
                   kSerializableClass)
    VO2ROD_FIELD(next, VUZ_SER_NS ".Node", kFieldAttrPublic);
    VO2ROD_FIELD(id, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

// Serializable, but from an image the scripting manager does not list.
VO2ROD_CLASS_BEGIN(SerTests_Outside, "UnlistedSerializationTests.dll", VUZ_SER_NS, "Outside", VO2ROD_DEF(System_Object),
                   kSerializableClass)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_AbstractInner, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "AbstractInner",
                   VO2ROD_DEF(System_Object), kSerializableClass | kTypeAttrAbstract)
    VO2ROD_FIELD(x, "System.Single", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(SerTests_Mood, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Mood", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_ENUM_BEGIN(SerTests_Wide, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Wide", kTypeAttrPublic)
    builder.EnumUnderlyingType("System.Int64");
    VO2ROD_FIELD(value__, "System.Int64", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_Callback, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Callback",
                   VO2ROD_DEF(System_MulticastDelegate), kTypeAttrPublic | kTypeAttrSealed)
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_Holder, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Holder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.ISerializationCallbackReceiver");
    VO2ROD_FIELD(a, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(b, VUZ_SER_NS ".Inner", kFieldAttrPrivate);
    // Belongs to b, registered just above, and lets that private field through. c below is private
    // without it and gets no command.
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(list, "System.Collections.Generic.List`1<" VUZ_SER_NS ".Inner>", kFieldAttrPublic);
    VO2ROD_FIELD(go, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(c, "System.Int32", kFieldAttrPrivate);
    // These two methods go with the callback interface named above, which puts "callback:before"
    // and "callback:after" around this class's fields.
    VO2ROD_METHOD("OnBeforeSerialize", Holder_OnBeforeSerialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("OnAfterDeserialize", Holder_OnAfterDeserialize, "System.Void", "",
                  kMethodAttrPublic | kMethodAttrVirtual);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_Fields, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Fields",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(publicInt, "System.Int32", kFieldAttrPublic);
    // Differs from privateMarked in lacking SerializeField, so it is dropped while the other is
    // kept.
    VO2ROD_FIELD(privateInt, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(privateMarked, "System.Int32", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_STATIC_FIELD(SerTests_Fields_StaticFields, staticInt, "System.Int32", kFieldAttrPublic | kFieldAttrStatic);
    VO2ROD_FIELD(readonlyInt, "System.Int32", kFieldAttrPublic | kFieldAttrInitOnly);
    VO2ROD_FIELD(notSerialized, "System.Int32", kFieldAttrPublic | kFieldAttrNotSerialized);
    VO2ROD_FIELD(callback, VUZ_SER_NS ".Callback", kFieldAttrPublic);
    VO2ROD_FIELD(dict, "System.Collections.Generic.Dictionary`2<System.String,System.Int32>", kFieldAttrPublic);
    // Has its owner's class, as SerTests_Node's next does, but this class is an engine object. It
    // is therefore stored as a reference, "ref:self", and does not nest.
    VO2ROD_FIELD(self, VUZ_SER_NS ".Fields", kFieldAttrPublic);
    // The backing field of an explicit interface implementation.
    builder.Field(VUZ_SER_NS ".INamed.value", "System.Int32", static_cast<uint32_t>(offsetof(ThisStruct, explicitValue)),
                  kFieldAttrPublic);
    VO2ROD_FIELD(wide, VUZ_SER_NS ".Wide", kFieldAttrPublic);
    VO2ROD_FIELD(mood, VUZ_SER_NS ".Mood", kFieldAttrPublic);
    VO2ROD_FIELD(node, VUZ_SER_NS ".Node", kFieldAttrPublic);
    VO2ROD_FIELD(outside, VUZ_SER_NS ".Outside", kFieldAttrPublic);
    VO2ROD_FIELD(abstractInner, VUZ_SER_NS ".AbstractInner", kFieldAttrPublic);
    VO2ROD_FIELD(error, "System.Exception", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_PrivateFields, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "PrivateFields",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Attribute("VuruzEngine.SerializePrivateVariables");
    // Private and without SerializeField; the attribute on the whole class is what keeps it.
    VO2ROD_FIELD(hidden, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(shown, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_Arrays, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Arrays",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(numbers, "System.Int32[]", kFieldAttrPublic);
    // The elements are serializable classes, so the array gives "wrap:inners[classes]/1" and then
    // the element's own "single:x".
    VO2ROD_FIELD(inners, VUZ_SER_NS ".Inner[]", kFieldAttrPublic);
    VO2ROD_FIELD(ints, "System.Collections.Generic.List`1<System.Int32>", kFieldAttrPublic);
    // Elements are engine objects, so this is the one field of the class that remains in a
    // references-only list.
    VO2ROD_FIELD(objects, "VuruzEngine.GameObject[]", kFieldAttrPublic);
    VO2ROD_FIELD(moods, VUZ_SER_NS ".Mood[]", kFieldAttrPublic);
    // The element type is neither in the table, nor an engine object, nor a serializable class, so
    // the array gets no command.
    VO2ROD_FIELD(callbacks, VUZ_SER_NS ".Callback[]", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(SerTests_IntBuffer, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "IntBuffer", kTypeAttrPublic)
    VO2ROD_FIELD(FixedElementField, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(SerTests_LongBuffer, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "LongBuffer", kTypeAttrPublic)
    VO2ROD_FIELD(FixedElementField, "System.Int64", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(SerTests_Packed, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "Packed", kSerializableClass)
    VO2ROD_FIELD(data, VUZ_SER_NS ".IntBuffer", kFieldAttrPublic);
    // Marks data as a fixed-size buffer, which makes it one command, "fixed:data+8000000", and not
    // a nested range.
    builder.FieldAttribute("System.Runtime.CompilerServices.FixedBufferAttribute");
    VO2ROD_FIELD(wide, VUZ_SER_NS ".LongBuffer", kFieldAttrPublic);
    // Marked in the same way, but its Int64 element has no row, so wide yields nothing and packed
    // counts two sub-commands in a binary read: data and count.
    builder.FieldAttribute("System.Runtime.CompilerServices.FixedBufferAttribute");
    VO2ROD_FIELD(count, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_BufferHolder, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "BufferHolder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(packed, VUZ_SER_NS ".Packed", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_BaseScript, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "BaseScript",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(baseValue, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_DerivedScript, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "DerivedScript",
                   VO2ROD_DEF(SerTests_BaseScript), kTypeAttrPublic)
    VO2ROD_FIELD(ownValue, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_CycleA, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "CycleA", VO2ROD_DEF(System_Object),
                   kSerializableClass)
    VO2ROD_FIELD(b, VUZ_SER_NS ".CycleB", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_CycleB, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "CycleB", VO2ROD_DEF(System_Object),
                   kSerializableClass)
    VO2ROD_FIELD(a, VUZ_SER_NS ".CycleA", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(SerTests_CycleHolder, VUZ_SERIALIZATION_TEST_IMAGE, VUZ_SER_NS, "CycleHolder",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(first, VUZ_SER_NS ".CycleA", kFieldAttrPublic);
    VO2ROD_FIELD(second, VUZ_SER_NS ".CycleA", kFieldAttrPublic);
VO2ROD_CLASS_END()
